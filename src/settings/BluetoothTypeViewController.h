#pragma once

#include "settings/SettingScreen.h"

#include <QStringList>

// The three kinds of Bluetooth reader the terminal can link; a row opens the pairing screen of its
// kind.
class BluetoothTypeViewController : public SettingScreen {
    Q_OBJECT
public:
    enum Row { universalScanner, uf2200, uf3000 };

    explicit BluetoothTypeViewController(QWidget* parent = nullptr);

    void viewDidLoad() override;
    void backAction() override;

    int numberOfSections() const override { return 1; }
    int numberOfRows(int section) const override;
    QWidget* cellForRow(GroupedTable* table, int section, int row) override;
    void didSelectRow(int section, int row) override;

    // The row titles.
    QStringList dataArray;
};
