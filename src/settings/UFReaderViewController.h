#pragma once

#include "devices/UFXXXXBlueToothServiceDataSource.h"
#include "settings/SettingScreen.h"
#include "settings/UFReaderRules.h"

#include <QPointer>
#include <QStringList>

class ProgressOverlay;

// The pairing screen of a TEC UF reader model: lists the readers of the model that the TEC reader
// service finds, connects the one picked (off the main thread), and breaks the link again. The
// service owns the reader, the claim and the stored link; the screen shows them.
class UFReaderViewController : public SettingScreen, public UFXXXXBlueToothServiceDataSource {
    Q_OBJECT
public:
    static constexpr int overlayHideMilliseconds = 1500;

    explicit UFReaderViewController(const UFModel& model, QWidget* parent = nullptr);

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void backAction() override;

    void scanDeviceList(const QStringList& names, int result) override;
    void connectionDeviceOpenResult(int result) override;
    void equipmentShutDown() override;

    // The right bar button: opens the model and scans.
    void scanAction();
    void ScanningDevice();
    // Connects the reader of the row last tapped.
    void linkDevice();
    // Breaks the link of the row when it is the linked reader's.
    void breakDevice(int row);
    bool rowChecked(int row) const;

    int numberOfSections() const override { return 1; }
    int numberOfRows(int section) const override;
    QWidget* cellForRow(GroupedTable* table, int section, int row) override;
    void didSelectRow(int section, int row) override;

    const UFModel& model() const { return model_; }

    // The readers found, as the service reports them.
    QStringList dataArray;
    int selectIndexPath = 0;

private:
    void askToDisconnectOtherModel();
    void showRowAlert(int row);
    // The overlay goes and the screen takes touches again, a moment later.
    void becomeUsableLater();

    UFModel model_;
    QPointer<ProgressOverlay> overlay_;
};

class UF2200ViewController : public UFReaderViewController {
    Q_OBJECT
public:
    explicit UF2200ViewController(QWidget* parent = nullptr)
        : UFReaderViewController(UFModel::uf2200(), parent) {}
};

class UF3000ViewController : public UFReaderViewController {
    Q_OBJECT
public:
    explicit UF3000ViewController(QWidget* parent = nullptr)
        : UFReaderViewController(UFModel::uf3000(), parent) {}
};
