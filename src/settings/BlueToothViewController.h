#pragma once

#include "devices/BlueToothService.h"
#include "settings/SettingScreen.h"

#include <QPointer>

class ActivityIndicatorView;

// The pairing screen of the generic Bluetooth LE scanner: the named peripherals the scanner service
// finds, each with its connection state. A tap connects a row; the connected row asks before it
// disconnects. The service owns the list and the link; the screen shows them.
class BlueToothViewController : public SettingScreen, public BlueToothDeciveNameDelegate {
    Q_OBJECT
public:
    static constexpr int activitySide = 45;

    explicit BlueToothViewController(QWidget* parent = nullptr);
    ~BlueToothViewController() override;

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void backAction() override;

    void reloadBlueToothDeviceNameAndState(const QList<BlePeripheralEntry>& peripheralArray) override;
    void startActivityLoading();
    void stopActivityLoading();
    void showAlertView();

    int numberOfSections() const override { return 1; }
    int numberOfRows(int section) const override;
    QWidget* cellForRow(GroupedTable* table, int section, int row) override;
    void didSelectRow(int section, int row) override;

    // The detail text of a row in the state, or nothing for an unknown state.
    static QString stateText(const QString& state);

    QPointer<ActivityIndicatorView> activity;
    // The last list the service handed over.
    QList<BlePeripheralEntry> blueToothDevice;

private:
    bool hasConnectedRow() const;
};
