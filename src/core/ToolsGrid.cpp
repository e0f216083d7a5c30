#include "core/Globe.h"
#include "core/Tools.h"

#include <QFontMetricsF>
#include <QGuiApplication>

#include <algorithm>
#include <cmath>

namespace {

// Codes 0 to 9 move forward and 128 to 137 back by tenths of a cell or row.
double adjustFraction(int code) {
    if (code >= 0 && code <= 9)
        return code / 10.0;
    if (code >= 128 && code <= 137)
        return -(code - 128) / 10.0;
    return 0;
}

} // namespace

double Tools::getPointx(int column, int adjust) {
    const double cell = Globe::getInstall()->bitmap;
    const int cellsBefore = std::max(column, 1) - 1;
    return std::trunc(cell * cellsBefore) + adjustFraction(adjust) * cell;
}

// Rows count in half rows unless the page's HALFROWMODE is 2 or more (or negative).
double Tools::getPointy(int row, int adjust) {
    const Globe* globe = Globe::getInstall();
    const double rowHeight = globe->clospan_height;
    const int mode = globe->HalfRowMode;
    const double divisor = (mode == 0 || mode == 1) ? 2 : 1;
    const int rowsBefore = std::max(row, 1) - 1;
    return std::trunc(rowHeight * rowsBefore / divisor) + adjustFraction(adjust) * rowHeight;
}

QFont Tools::getCurrentFont() {
    return QGuiApplication::font();
}

double Tools::getTextContentWidth(const QString& text) {
    QFont font = QGuiApplication::font();
    font.setBold(true);
    font.setPointSizeF(std::max(1.0, static_cast<double>(Globe::getInstall()->fontSize)));
    return QFontMetricsF(font).horizontalAdvance(text);
}

bool Tools::isTextContentOutOfScreen(double x, double width) {
    return x + width + 0.5 > Globe::getInstall()->screenWidth;
}
