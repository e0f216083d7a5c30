#pragma once

#include "controls/BaseViewController.h"
#include "platform/TecReaderSuite.h"

#include <QPointer>
#include <QVariantList>

#include <memory>

class ExpSmpBottomView;
class QPushButton;
class TecRadarView;

// What the search is started with: the two powers, and the search object's settings.
struct ExpSmpSearchSetup {
    int startPower = 26;
    int findPower = 9;
    TecSearchSettings settings;
};

// The TEC tag finder: hands one tag's EPC to the reader library's tag search, which steps the read
// power by the signal it sees, and draws each RSSI report on the radar. The screen keeps the layout
// of the direction Globe holds, over the window's width and height of the moment.
class ExpSmpViewController : public BaseViewController, public TecTagSearchDelegate {
    Q_OBJECT
public:
    static constexpr int defaultStartPower = 26;
    static constexpr int defaultFindPower = 9;
    static constexpr int searchOffset = 32;
    static constexpr int radarTop = 50;

    explicit ExpSmpViewController(QWidget* parent = nullptr);
    ~ExpSmpViewController() override;

    void setEpcCode(const QString& epc) { epcCode = epc; }

    void viewDidLoad() override;
    void viewWillDisappear(bool animated) override;
    bool shouldAutorotate() const override { return false; }
    void screenRotation(float width, float height, int direction) override;

    void StarButton();
    void StopButton();
    void backButton();
    void showErrorDialog(const QString& message);

    // The search's reports, on the library's thread.
    void rssiEvent(int rssi, float power, float directionDisplacement) override;
    void findSignal() override;
    void rssiRawEvent(int rssi, float power, float direction) override;

    // The fixed settings with "RFID.SEARCH_CONFIG" over them; an empty or unreadable entry keeps
    // its default.
    static ExpSmpSearchSetup settingFixFinderLiblary(const QVariantList& config);

    bool ScanBOOL = false;
    int POW_START_Int = defaultStartPower;
    int POW_END_Int = defaultFindPower;
    QString epcCode;
    QPointer<TecRadarView> pickRadarView;
    QPointer<ExpSmpBottomView> bottomView;
    QPointer<QPushButton> backBtn;

private:
    void customViewCommonInit();
    void layoutViews(const QSize& screen);
    void triggeredOn();
    // Ends every report of the search to this screen and stops it.
    void leaveSearch();

    std::shared_ptr<TecTagSearch> search_;
};
