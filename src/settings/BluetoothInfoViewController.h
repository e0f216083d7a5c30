#pragma once

#include "settings/SettingScreen.h"

#include <QPointer>

class BluetoothInfoFooterView;

// Which Bluetooth reader is linked, with a panel that shows it while it is really connected and
// breaks the link on request. Its one row opens the reader type choice.
class BluetoothInfoViewController : public SettingScreen {
    Q_OBJECT
public:
    static constexpr int rotationDelayMilliseconds = 10;

    explicit BluetoothInfoViewController(QWidget* parent = nullptr);

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void backAction() override;
    void screenRotation(float width, float height, int direction) override;

    int numberOfSections() const override { return 1; }
    int numberOfRows(int section) const override;
    QWidget* cellForRow(GroupedTable* table, int section, int row) override;
    void didSelectRow(int section, int row) override;

    // Asks before it breaks the link.
    void breakDevice();
    void breakBluetoothDevice();
    // Fades the panel out; the TEC reader service calls it, by name, when its reader shuts down.
    Q_INVOKABLE void hiddenBluetoothDevice();

    QPointer<BluetoothInfoFooterView> footerView;

private:
    // Shows the panel with the connected reader, or hides it.
    void fillPanel();
    void placePanel(int width, int height);
    void breakScannerLink();
    void breakTecLink();
};
