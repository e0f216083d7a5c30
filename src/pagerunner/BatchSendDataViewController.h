#pragma once

#include "controls/BaseViewController.h"
#include "pagelink/BatchSendScreen.h"

#include <QPointer>

class QLabel;
class QPushButton;
class QTimer;
class ScreenMetrics;

// The screen a start with stored batch records opens: how many wait, the records sent one by one on
// request with the progress, the failure of a record the server answered with a message and its
// retry, and the way out to the stored pages ("Batch"). It stays portrait: a wide window lays the
// same rows out over its width.
class BatchSendDataViewController : public BaseViewController, public BatchSendScreen {
    Q_OBJECT
public:
    static constexpr int noticeTag = 4401;
    static constexpr int totalCountTag = 4402;
    static constexpr int startTag = 4403;
    static constexpr int batchTag = 4404;
    static constexpr int statusTag = 4001;
    static constexpr int progressTag = 4002;
    static constexpr int sendNextTag = 4004;
    static constexpr int endTag = 4005;
    static constexpr int startDelayMs = 1000;
    static constexpr int progressPauseMs = 300;

    explicit BatchSendDataViewController(QWidget* parent = nullptr);
    ~BatchSendDataViewController() override;

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    bool shouldAutorotate() const override { return false; }
    int supportedInterfaceOrientations() const override;
    void screenRotation(float width, float height, int direction) override;

    void startSendBatchDataJob();
    void toSendJob();
    void updateSendDataViewController(int recordNumber) override;
    void updateNowSendLabel(const QString& number);
    void sendNext();
    void willReturnNomalView();
    void returnNomalView();
    void alertViewInBatchController() override;
    void lastRecordAnswered() override;
    void retrySendBatchData();
    void batchJob();

    // The main page controller that opened the screen.
    QPointer<QWidget> viewController;
    int dataCount = 0;
    int currentCount = 0;
    int clickSendCount = 0;

private:
    // Where the sending stands; the timers and answers that come late act only in their phase.
    enum class Phase { Waiting, Sending, Failed, Ended };

    QLabel* label(int tag);
    QPushButton* button(int tag);
    void layOut(const ScreenMetrics& screen);
    void showRecordNumber(int number);
    void setStatus(const QString& text);
    void offerSendNext();
    void leaveForPageController();
    void afterDelay(int ms, void (BatchSendDataViewController::*step)());
    void progressPaused();

    Phase phase = Phase::Waiting;
    QPointer<QLabel> noticeLabel;
    QPointer<QLabel> totalCountLabel;
    QPointer<QPushButton> startSendDataButton;
    QPointer<QPushButton> batchButton;
    QPointer<QLabel> statusLabel;
    QPointer<QLabel> commiuncationLabel;
    QPointer<QPushButton> sendNextButton;
    QPointer<QPushButton> endButton;
};
