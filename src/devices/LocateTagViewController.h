#pragma once

#include "controls/BaseViewController.h"
#include "devices/LocateImageView.h"
#include "devices/LocateReaderSettings.h"
#include "devices/TonePlayer.h"
#include "devices/UiiInput.h"
#include "platform/SledLibrary.h"

#include <QLocale>
#include <QPointer>
#include <QSettings>
#include <QTimer>

#include <memory>
#include <optional>

class DropDownTextField;
class LoadingView;
class LocatePickerPanel;
class QLabel;
class QLineEdit;
class QPushButton;
class ScreenMetrics;
class UiiTextView;

// The SP1 sled's tag-locating screen. Reading mode reads the UII of one nearby tag into the UII
// box; search mode reads the one tag of that UII again and again and shows how near it is on a
// radar, with a signal text and a looping tone. The sled is reached only through the scanner and
// RFID reader that the SP1 sled service holds.
class LocateTagViewController : public BaseViewController {
    Q_OBJECT
public:
    static constexpr int powerPickerTag = 1;
    static constexpr int uiiPickerTag = 2;
    static constexpr int searchIntervalMs = 1000;

    explicit LocateTagViewController(QWidget* parent = nullptr,
                                     TonePlayerSource tones = TonePlayerSource::bundle());
    ~LocateTagViewController() override;

    QString OCEPCDataString() const { return OCEPCDataString_; }
    void setOCEPCDataString(const QString& epc) { OCEPCDataString_ = epc; }

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated);
    void viewWillDisappear(bool animated) override;
    bool shouldAutorotate() const override { return false; }
    void screenRotation(float width, float height, int direction) override;

    void backButtonEvent();
    void pressReadingScanner();
    void pressSearchUII();
    void tapUIIButton();
    void donePowerReadAction();
    void doneUIIAction();
    void cancelAction();
    void dismissKeyboard();
    void appMovedToForeground() {}
    void OnRFIDDataReceived(SledScanner* scanner, const QList<SledTagRecord>& records);
    void handleTimerInSearching();

    bool textFieldShouldBeginEditing();
    bool textViewShouldBeginEditing();
    void textViewDidBeginEditing();
    void textViewDidEndEditing();
    UiiInput::Edit textViewShouldChangeText(const QString& replacement);
    void textViewDidChange();
    int numberOfRowsInComponent(int tag) const;
    QString titleForRow(int tag, int row) const;
    void didSelectRow(int tag, int row);

    // Outlets.
    DropDownTextField* powerReadTextField = nullptr;
    QPushButton* readButton = nullptr;
    QPushButton* searchButton = nullptr;
    QPushButton* uiiButton = nullptr;
    UiiTextView* uiiTextView = nullptr;
    QLineEdit* uiiTextField = nullptr;
    LocateImageView* radarBGView = nullptr;
    LocateImageView* radarView = nullptr;
    LocateImageView* finalResultImg = nullptr;
    QLabel* finalResultLabel = nullptr;

    LocatePickerPanel* pickerViewPowerRead = nullptr;
    LocatePickerPanel* pickerViewUII = nullptr;
    QWidget* titleRow = nullptr;
    QLabel* titleLabel = nullptr;
    QPushButton* backButton = nullptr;
    QPointer<LoadingView> loadingView;

    std::shared_ptr<SledScanner> scanner;
    std::shared_ptr<SledRfidReader> rfidReader;
    TonePlayers players;
    QTimer searchTimer;
    QStringList uiiArr;
    int inventoryPickerValue = 4;
    QString uiiPickerValue;
    float rssiValue = 0.0F;
    float rssiSounding = 0.0F;
    QSettings userDefs;
    // Whose language picks the radar images; the device's unless a test says otherwise.
    QLocale locale = QLocale::system();
    bool isReading = false;
    bool isSearching = false;
    std::optional<RotationAnimation> rotationAnimation;
    QImage radarSearchingImg;
    std::optional<QImage> radarResultLevelOneImg;
    std::optional<QImage> radarResultLevelTwoImg;
    std::optional<QImage> radarResultLevelThreeImg;
    std::optional<QImage> radarResultLevelFourImg;
    std::optional<QImage> radarResultLevelFiveImg;
    QImage radarResultBGImg;
    LocateOriginParams originParams;

    // The sled library's data delegate, which hands the tag events to the screen.
    SledListener* rfidDataDelegate() const { return rfidListener_; }
    // Runs the queued leave clean-up: stop the tones, put the sled's settings back.
    void leaveCleanup();

    // A bundle image by name, or nothing when the bundle has none.
    static std::optional<QImage> bundleImage(const QString& name);

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void makeOutlets();
    void layOut(const ScreenMetrics& screen);
    void setUpPickers();
    void setUpRadarImages();
    void reloadUIIHistory();
    void setControlsBusy(bool busy);
    void setSearchButtonActive(bool active);
    void setTitleRowTouches(bool on);
    bool closeReader();
    enum class BuzzerChoice { on, asBefore };
    void setBuzzer(const std::shared_ptr<SledScanner>& sledScanner, BuzzerChoice choice);
    bool startReading();
    std::optional<int> pickedPower() const;
    void showAlert(const QString& key);
    void startRotation();
    void stopRotation();
    void stopTones();
    bool startSearching();
    void stopSearching();
    void addToUIIHistory(const QString& uii);
    void handleTagRead(const SledTagRecord& record, const QString& uii);
    void handleSearchRead(const SledTagRecord& record);
    QImage resultPicture(float rssi) const;
    void playTone(float rssi);

    QString OCEPCDataString_;
    TonePlayerSource tones_;
    SledListener* rfidListener_;
};
