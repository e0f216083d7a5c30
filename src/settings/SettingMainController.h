#pragma once

#include "input/SettingKeyboardScroll.h"
#include "platform/ZbarReaderView.h"
#include "settings/SettingScreen.h"

#include <QPointer>
#include <QSet>

class QLabel;

// The hub of the settings: one row per settings area, the configuration QR code reader and the
// batch folder. While the keyboard shows, the list scrolls on over it, so that the batch folder at
// its foot stands above the keys. Leaving it stores the chosen code page, restarts changed GPS timers
// and may bring back the error dialog that opened it (SettingMainControllerLeave.cpp).
class SettingMainController : public SettingScreen,
                              public SettingKeyboardScroll,
                              public ZbarReaderViewDelegate {
    Q_OBJECT
public:
    static constexpr int qrReaderTag = 101010;
    static constexpr int batchPathTag = 21104;
    static constexpr int readerWidth = 200;
    static constexpr int readerHeight = 266;
    static constexpr int closeQRDelayMilliseconds = 200;
    enum Row { communication, codePage, gps, identifiers, bluetooth, qrSetting };

    explicit SettingMainController(QWidget* parent = nullptr);

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void backAction() override;
    void screenRotation(float width, float height, int direction) override;
    ScrollView* settingScrollView() override { return SettingScreen::settingScrollView(); }
    void handleSingleTap();

    int numberOfSections() const override { return 2; }
    int numberOfRows(int section) const override;
    QWidget* cellForRow(GroupedTable* table, int section, int row) override;
    int heightForHeader(int section) const override;
    QString titleForHeader(int section) const override;
    QWidget* viewForHeader(GroupedTable* table, int section) override;
    QString titleForFooter(int section) const override;
    void didSelectRow(int section, int row) override;

    void configQRScan();
    void readerView(ZbarReaderView* view, const QList<ZbarSymbol>& symbols, const QImage& image) override;
    static bool validationQRCode(const QString& text);
    void closeQRScan();
    // The torch label: "on" switches the torch on and reads "off", and back.
    void torch(QLabel* label);
    ZbarReaderView* qrReader() const;

    QPointer<QLabel> mCodeValueLabel;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyboardChanged(int height) override;

private:
    void openCodePageList();
    void openCommunication();
    void refuse(const QString& code);

    // The codes refused while the reader is open: a code held in front of the camera is read in
    // every frame, and its toast, which takes the touches while it shows, comes once.
    QSet<QString> refusedCodes_;
    // A code was taken; the reader reads nothing more until it closes.
    bool codeTaken_ = false;
};
