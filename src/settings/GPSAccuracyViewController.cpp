#include "settings/GPSAccuracyViewController.h"

#include "core/Globe.h"
#include "settings/SettingStore.h"

#include <QLabel>

namespace {

// The GPS settings screen is the third screen of the stack.
constexpr int gpsScreenPosition = 2;

} // namespace

GPSAccuracyViewController::GPSAccuracyViewController(QWidget* parent)
    : MutiOptionController(QStringLiteral("setting_gps_title"), gpsScreenPosition, parent) {
    setObjectName(QStringLiteral("GPSAccuracyViewController"));
}

int GPSAccuracyViewController::numberOfRows(int section) const {
    return std::min(MutiOptionController::numberOfRows(section), maximumRows);
}

void GPSAccuracyViewController::didSelectRow(int section, int row) {
    if (row < 0 || row >= numberOfRows(section))
        return;
    const QString chosen = dataArray.at(row);
    // A choice the file did not take is not shown as made.
    if (!SettingStore::write(QStringLiteral("gps_accuracy_curent"), chosen))
        return;
    Globe::getInstall()->gpsAccuracy = chosen;
    MutiOptionController::didSelectRow(section, row);
}
