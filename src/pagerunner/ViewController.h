#pragma once

#include "controls/BaseViewController.h"
#include "controls/InputEditHooks.h"
#include "controls/PageControllerControls.h"
#include "controls/PageControls.h"
#include "controls/PageInputControls.h"
#include "controls/PageRadioButtons.h"
#include "devices/Print.h"
#include "pagelink/DownloadSink.h"
#include "pagelink/PageRunnerLink.h"
#include "pagelink/RequestFlow.h"
#include "pagerunner/DownloadPause.h"
#include "pagerunner/InputFeedback.h"
#include "pagerunner/InputScriptHooks.h"
#include "pagerunner/PageBuildRest.h"
#include "pagerunner/PageColumns.h"
#include "pagerunner/ScanSink.h"
#include "pagerunner/ViewControllerScriptHost.h"
#include "platform/ImagePicker.h"

#include <QPointer>
#include <QRect>
#include <QTimer>
#include <QVariantMap>

#include <functional>
#include <memory>

class AlertPanel;
class ColorCodeViewController;
class Button;
class CommitText;
class HeldTaps;
class HintPlayer;
class File;
class Input8Type;
class MessageAlertDelegate;
class FooterView;
class Grid;
class QPushButton;
class HImage;
class HeaderView;
class Select;
class ScrollView;
class TCPSocketClient;
class TarvoJSPage;
class Text;
class UIScanImageTapGestureRecognizer;
class TecReaderSuite;
class InputValueChecks;
class PageInputChecks;
class PageReaders;
class ZbarReaderView;
struct PageScrollMetrics;
struct ZbarSymbol;
struct Component;
struct FileEntity;
struct GridEntity;
struct HintEntity;
struct ImageEntity;
struct MessageEntity;
struct InputEntity;
struct Notification;
struct ReaderBarcodeEntry;
struct SelectEntity;
struct SubXmlEntity;
struct XMLEntity;
using PageArray = QList<std::shared_ptr<Component>>;

// The frames of a page laid out for a screen size: the top offset (20 in portrait, the status
// bar's band), the header bar at the top, the page scroll view below it and the footer bar below
// that, at the new width. A missing bar has an empty frame; no height goes below 0.
struct PageRotationFrames {
    float startPos = 0;
    QRect header;
    QRect scroll;
    QRect footer;

    static PageRotationFrames forSize(int width, int height, int direction, const QRect& header,
                                      const QRect& footer);
};

// The main page controller: it runs the page loop. Its members are defined by concern: start and
// notifications in ViewControllerLife.cpp, page arrival and build in ViewControllerBuild.cpp, the
// initial focus in ViewControllerFocus.cpp, the control actions in ViewControllerActions.cpp and
// the input side in src/input/ViewControllerKeyboard.cpp.
class ViewController : public BaseViewController,
                       public PageRunnerLink,
                       public PageControllerControls,
                       public PageInputControls,
                       public InputFeedback,
                       public InputEditHooks,
                       public ScanSink,
                       public PrintResultSink,
                       public DownloadSink,
                       public PageRadioButtons {
    Q_OBJECT
public:
    explicit ViewController(QWidget* parent = nullptr);
    ~ViewController() override;

    // Start and life.
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void doWork();
    void send();
    virtual void addNSNotificationCenter();
    virtual void removeNSNotificationCenter();
    void menuSetting();
    void aboutButton();
    // The settings screens' navigation bar goes when the page shows (ViewControllerSettings.cpp).
    void hideNavigationBar();
    // The page's splash waits while a screen covers it; the page's return restarts it.
    void holdSplashForScreen();

    // Page arrival and build.
    void noticeInMainThread(const PageArray& page);
    virtual void notice(const PageArray& page);
    void releaseAllGlobeParam();
    void addHeaderView();
    void addFooterView();
    // False when a message entity ended the build, or a long main page left its rest for later.
    bool buildViewsArray(const PageArray& entities, ScrollView* container);
    // Builds what a long page left for later now (the page's work at load follows); the script,
    // the benchmarks and the tests meet the whole page through it.
    void completePageBuild() { buildRest_.complete(); }
    bool pageBuildPending() const { return buildRest_.pending(); }
    void landscapeAdapter() override;
    // Lays the page out for a new screen size (src/input/ViewControllerRotation.cpp).
    void screenRotation(float width, float height, int direction) override;
    // The layout index of a page header's bitmap: bitmap - 1 up to 4, then (bitmap - 1) modulo 4.
    static int layoutIndexOf(int bitmap);
    // Sets currentPage to the page of option `number` and answers the counter text "page/pages".
    QString getDefaultSelectPage(int number, int pages, int perPage);
    // Shows selectPageValue in the select list's page counter.
    void refreshSelectPage();
    void scrollViewDidScroll();
    // Shows the picture drawn for a QR code FILE entity in the image waiting for it.
    void showQRcodeWithImage(const QString& fileName);
    // The page's own work once its build is done: the page script, then the print.
    void doJSSettingmethod();
    void printAction();
    // The print result request: the element's URL with "_pr=" and the result.
    void printComplete(int result, const QString& url) override;
    // Requests the next file of the page's download list.
    void doFileDownload();
    // Starts the splash countdown once the page's downloads are done.
    void splashDelay();
    // Called by name from the SETTING applier.
    Q_INVOKABLE void loadJSFileWithFileName(const QString& name);
    Q_INVOKABLE void UF2200RfidChannel();
    Q_INVOKABLE void UF2200RfidConfig();
    // Copies changed server settings into Globe; answers whether any changed.
    bool reReadServerSettings();
    static constexpr int settingChangedAlertTag = 9001;
    // Network reachability, as the monitor reports it on the main thread.
    void reachabilityChangedInBackground(bool reachable);
    static void reachabilityChanged(bool reachable);

    // Control actions whose work belongs to later parts of the page runner.
    void buttonClickAction(QWidget* button) override;
    void clickRadioButton(RadioButton* button);
    void clickCheckBox(CheckBox* box);
    void openCamera(QWidget* input);
    void choiseImageFile(UIScanImageTapGestureRecognizer* tap);
    void openCalendar(UIScanImageTapGestureRecognizer* tap);

    // Uploads (ViewControllerUpload.cpp): the picker's answer for the camera input or file input
    // that opened it, and the upload record of a picture, a camera photo or a local file, appended
    // to data; false when none could be built.
    void imagePickerController(const ImagePickerInfo& info);
    bool buildFileUploadDataInputParam(const QString& param, QByteArray& data, bool isLibrary,
                                       const QImage& image, bool localFile, const QString& src);
    std::shared_ptr<InputEntity> currentCamera;
    QPointer<Input8Type> currentInput8Type;
    bool isPhotoLibrary = false;

    // Input side: the scan sink and the page's own submit, focus moves, editing and the page scroll
    // (src/input).
    // The camera reader strip (src/input/ViewControllerCamera.cpp). The sender is an input, the tap
    // on an input's scan icon, a multi-line input, or null.
    void scanButtonTapped(QObject* sender);
    void colseCarema();
    void openLight(QPushButton* button);
    void closeLight(QPushButton* button);
    void openLightForIOS7();
    void closeLightForIOS7();
    void restoreScrolViewWhenOpenZbar();
    void restoreScrolViewWhenCloseZbar();
    void resetJSInputScanBool();
    void jsOpenScanCarema() { scanButtonTapped(nullptr); }
    void jsCloseScanCarema() { colseCarema(); }
    // Whether the camera reader is open.
    bool jsCaremaISShow() const;
    static constexpr int scanViewTag = 212121;
    static constexpr int readerViewTag = 101010;
    // The open strip and its reader view; null while closed.
    QWidget* scanView() const;
    ZbarReaderView* readerView() const;
    QPointer<QWidget> scanInput;

    // Camera reads (src/input/ViewControllerCameraScan.cpp).
    void readerView(ZbarReaderView* view, const QList<ZbarSymbol>& symbols, const QImage& image);
    // Records the symbology of a scan with the input, as a list number and an index.
    void setInputscanBarcodeType(QWidget* input, const QString& barcodeName);
    void playZbarNoticeVoice(const std::shared_ptr<HintEntity>& hint);
    void playZbarCantScanNoticeVoice() override;
    // The page script's "onScan"; false without a page script.
    bool jsOnScanWithValue(const QString& value);
    void saveParamsValueToMemery(const QString& name, const QString& value);
    void changeScrolView() override;
    void restoreScrolView() override;
    // Whether an input inside one of the page's grids is being edited.
    bool currentUItextFieldTuneUpKeyboard() const;
    void setFocusView(QWidget* view);
    void barcodeData(const QString& text, int type) override;
    void readerScan(const ScanRead& read) override;
    void updateBarInput(const QString& text);
    void delayToRun(const QString& text);
    void delayBarJob();
    // "0": show the cached page the submitting button names; "1": store the page as a batch record.
    void cacheJob(const QString& flag);
    void toNextInput();
    bool textFieldShouldBeginEditing(QWidget* input);
    // The multi-line input's editing (its text view's delegate calls).
    bool textViewShouldBeginEditing(QWidget* input);
    void textViewDidBeginEditing(QWidget* input);
    void textViewDidEndEditing(QWidget* input);
    void textFieldDidBeginEditing(QWidget* input);
    void textFieldDidEndEditing(QWidget* input);
    void inputFocusBegin(QWidget* input);
    void inputFocusEnd(QWidget* input);
    void inputEditDone(QWidget* sender);
    // The typing filter: length characters from start are to be replaced by piece.
    bool textField(QWidget* input, int start, int length, const QString& piece);
    bool shouldBeginEditing(QWidget* input) override;
    bool shouldChangeCharacters(QWidget* input, int start, int length, const QString& replacement,
                                bool pasted) override;
    void editingBegan(QWidget* input) override;
    void editingEnded(QWidget* input) override;
    void returnPressed(QWidget* input) override;
    void tabPressed(QWidget* input, bool forward) override;
    void cancelLastControlsTheFocus(QWidget* control) override;
    // The keyboard notifications (src/input/ViewControllerKeyboardShow.cpp).
    void addKeyboardObservers();
    void keyboardWillShowOnDelay(const Notification& notification);
    // Without a notification the height is taken as unknown (0).
    void keyboardWillShow(const Notification* notification);
    void keyboardDidedShow(const Notification& notification);
    void keyboardWillHidden(const Notification& notification);
    void keyboardDidHidden(const Notification& notification);
    // The Done button over the number pad, which ends the focused input's editing.
    void configDoneButton();
    void removeDoneButtonInKeyBoard();
    // Keeps, stops or switches the TEC reader's reading when the focus may have moved
    // (src/input/ViewControllerTecScan.cpp).
    virtual void UF2200StopScan();
    // The window the keyboard lies over, and the keyboard's frame in it; kept until another is found.
    QPointer<QWidget> keyboardWindow;
    QRect foundKeyboard;
    // The page's camera reader was closed by the operator; until then a camera-scan input opens it.
    bool isCloseCarema = false;
    // The page's inputs stop calling this controller, which is going away.
    void releaseEditHooks();
    // Opens the tag finder of the linked reader for the EPC.
    void gotoExpSmpViewController(const QString& epc);
    // The page's script listeners; the defaults call the listeners the mirrors name.
    InputScriptHooks* scriptHooks = &defaultScriptHooks_;
    QString delayStr;
    // The next change longer than one unit is a paste.
    bool isCutPaster = false;
    // With "2": once stored batch records are sent, the last input's edit ends again.
    void delayToJumpPage(const QString& text);
    void delayInputDoneJumpPage();
    // The notice that stored batch data is being sent, shown once.
    void addNoticeInMainThrad();

    // What the server link reads.
    std::optional<int> uploadBtnUpload() const override;
    std::optional<QString> currentInputParam() const override;

    // The input checks' view of this page.
    QList<QWidget*> allInputs() const override;
    QList<QWidget*> allButtons() const override;
    std::shared_ptr<InputEntity> inputEntity(QWidget* control) const override;
    std::shared_ptr<ButtonEntity> buttonEntity(QWidget* button) const override;
    QString inputText(QWidget* control) const override;
    bool isScanCode(QWidget* control) const override;
    void resignFirstResponder(QWidget* input) override;
    void hDrectBorderStyle(QWidget* input) override;
    void showToast(const QString& message, int seconds) override;

    // Button kinds, commit, hints, error-dialog jobs.
    void buttonRequestData(Button* button);
    // The request text with the page's values appended, or exactly RequestFlow::illegalRequest.
    QString setCommitParam(const QString& url);
    bool validateCheckBox();
    void radioButtonClickChangeCheckState(RadioButton* button);
    void func5ButtonClick();
    void func23buttonWithinput(const QString& url);
    void toCacheMutiPages();
    void clickImage(UIScanImageTapGestureRecognizer* tap);
    void imageRequestUrlWithImageEtity(const std::shared_ptr<ImageEntity>& image);
    void setallinputsHint();
    void hintThreadFunc();
    void disptachHint(const std::shared_ptr<HintEntity>& hint) override;
    void jsHintExecute(const std::shared_ptr<HintEntity>& hint) { disptachHint(hint); }
    void doValidatorHint(const std::shared_ptr<HintEntity>& hint) override;
    void disableAllUi();
    void enableAllUi();
    void closeJOB();
    void doMessageCloseJob();
    void retryJob();
    void doCommitRetryJob();
    void doCommitBatchJob();
    void doCommitSetJob();
    void updateViewWhenSendBatchError(const std::shared_ptr<MessageEntity>& message);
    void progressHudRemove();
    void willPresentAlertView(AlertPanel* alert, bool settingsChangedAlert = false);
    void alertViewClickedButtonAtIndex(int index);
    void addErrorJobObservers();
    QPointer<AlertPanel> messageAlertView;
    bool isMessageShowed = false;
    QPointer<QWidget> delayDialog;
    QPointer<QWidget> settingChangeAlert;
    QPointer<QObject> alertDelegate;
    QPointer<Button> jumpPageSender;
    QString delayJumpPageStr;
    bool isClickInputAction = false;

private:
    void requestByKind(Button* button, const QString& url);
    void sendRequest(Button* button, const QString& request);

    // Where a page's request comes from: the one submit path differs only in these.
    enum class SubmitOrigin { Button, LastInput, Scan, Splash };
    struct PageSubmission {
        QString request;
        RequestPurpose purpose = RequestPurpose::Page;
        // The cached page, or the URLs of a cache run, as the page holds them.
        QString pageName;
        SubmitOrigin origin = SubmitOrigin::Button;
    };
    RequestRoute submitRequest(const PageSubmission& submission);
    void parkBehindGps(const PageSubmission& submission);
    void showSubmitOverlay(SubmitOrigin origin);
    void openCachedPage(const QString& name, bool storeCommitUrlInBatch);
    void storeBatchRecord(const QString& request);
    void openBatchMenu(const ButtonEntity& entity);
    // Takes the keyboard focus off the page body.
    void clearPageFocus();
    void dialTelephone(const QString& number);
    void findTag(const QString& url);
    void pushColorCode();
    void closePopup();
    bool focusedInputPasses();
    void showLoadingOverlay(QWidget* holder, const QString& label);
    // Removes the overlay in Globe.mProgress and forgets it.
    static void dropLoadingOverlay();
    bool commitInputs(CommitText& text);
    // Tells the operator that a value, of the input of this key when given, cannot be sent.
    void refuseUnsendable(const QString& key);
    void commitRadioButtons(CommitText& text);
    bool commitFileChoices();
    // The records of the page's local files and camera photos; false when a local file is missing
    // or a camera record is empty.
    bool appendCommitUploads();
    void presentImagePicker(ImagePicker::SourceType source);
    void cameraPhotoTaken(const ImagePickerInfo& info);
    void storeCameraPhoto(const QImage& picture, const QString& param);
    void libraryPicturePicked(const ImagePickerInfo& info);
    QString uploadFileName(const FileEntity& slot, bool isLibrary, bool localFile, int quality,
                           QString* localName);
    QByteArray localUploadData(const FileEntity& slot, const QString& name, const QString& localName,
                               bool localFile, int quality);
    // The picture as JPEG for quality 0, else its H.264 coding; empty when that fails.
    QByteArray pictureData(const QImage& picture, const QString& name, int quality);
    void commitCheckBoxes(CommitText& text);
    void commitComboboxes(CommitText& text);
    void commitGrids(CommitText& text);
    void showMessageAlert(const std::shared_ptr<MessageEntity>& message);
    void setUiLocked(bool locked);
    void lockUiForHint(bool locked);
    HintPlayer* hintPlayer();
    void playNextArrivalHint(const QList<std::shared_ptr<HintEntity>>& hints, int index);
    QPointer<HintPlayer> hintPlayer_;
    QPointer<HeldTaps> heldTaps_;
    QPointer<MessageAlertDelegate> messageDelegate_;

public:
    // Script-facing page operations (ViewControllerScript.cpp). The page script's file: the last
    // path component of the name in Documents/Download; empty for a name that has none.
    static QString getJSFilePath(const QString& name);
    void jsButtonRequest(Button* button);
    // A request as the press of a button of the kind would make it; kind 0 is kind 1.
    void jsRequestURL(const QString& url, int kind);
    void jsImageRequestUrl(const std::shared_ptr<ImageEntity>& image);
    // Starts the hint and returns; it does not wait for the hint's end.
    void jsPlayHint(const std::shared_ptr<HintEntity>& hint);
    void jsDownloadFile(const QList<std::shared_ptr<File>>& files);
    void jsChangeRadioButtonCheck(RadioButton* button) override;
    void setJsPage(TarvoJSPage* page);
    // The script page object, once this controller has loaded a page script.
    QPointer<TarvoJSPage> jsPage;

private:
    // What the page script reaches this controller through.
    ViewControllerScriptHost scriptHost_{*this};

public:
    // The tag of the select list's page counter among the page's texts.
    static constexpr int selectPageTag = 10000;

    ScrollView* contentView() const { return contentView_; }
    const PageControls& controls() const { return controls_; }

    // Page state (the fields other classes read through Globe.viewController).
    TCPSocketClient* socketClient = nullptr;
    QPointer<QWidget> progress;
    std::shared_ptr<SubXmlEntity> mHeaderEntity;
    std::shared_ptr<SubXmlEntity> mFooterEntity;
    QPointer<HeaderView> mHeaderView;
    QPointer<FooterView> mFooterView;
    float footer_position_y = 0;
    float contentMax_x = 0;
    float contentMax_y = 0;
    bool hasSplash = false;
    int splashTime = 0;
    QString splashurl;
    QPointer<QTimer> splashTimer;
    bool hasFileDownload = false;
    QString autoFunc6ButtonUrl;
    bool isExistFunc66Bt = false;
    QPointer<Button> uploadBtn;
    bool isExistBtn25 = false;
    bool isShowScanValue = true;
    bool isHint = false;
    bool isClickZbar = false;
    bool validateBool = false;
    bool isDelayBarMsgShowed = false;
    QPointer<QWidget> focusView;
    QPointer<QWidget> mPopup;
    float popupheight = 0;
    QString selectPageValue;
    QPointer<Text> selectPage;
    // The select list last built; kept across page arrivals, so held weakly.
    QPointer<Select> selectTable;
    PageArray optionArrays;
    int selectPrevious = 0;
    int selectNumber = 0;
    int selectPageSizeHeight = 0;
    int selectTotalPages = 0;
    int currentPage = 0;
    QPointer<Grid> currentGrid;
    QPointer<QWidget> doneButton;
    bool hasDoneButton = false;
    int UF2200Sanning = 0;

protected:
    // The controller becomes the one the pages, the scans and the server link answer to.
    void takeChargeOfPages();
    // The dialog page controller shows dialog pages itself instead of handing them over.
    virtual bool handsOverDialogPages() const { return true; }
    // The dialog page controller leaves its scroll view's frame where the dialog put it.
    virtual bool ownsPageFrame() const { return true; }
    // Only the main page controller drives the SP1 sled.
    virtual bool drivesSP1Sled() const { return true; }
    // The content size of the page scroll view for the one that the page build, a turn or the
    // keyboard's coming and going asks for.
    virtual QSizeF pageContentSize(const QSizeF& asked) const { return asked; }
    void createContentView();
    void registerPageArrival();

    PageControls controls_;

private:
    bool checkSI();
    void handOverDialogPage(const PageArray& page);
    void resetPageFlags();
    void clearPage();
    void removeBars();
    void applyLayoutSettings(const PageArray& page);
    void findBars(const PageArray& page);
    void prepareContainer(ScrollView* container, bool mainBuild);
    // One entity of a build pass; false when the build ends with it (a message).
    bool buildEntity(const std::shared_ptr<Component>& entity, ScrollView* container, bool inBar);
    enum class PassEnd { Whole, Paused, Message };
    // Builds entities from `at` on, moving `at`; with mayPause it stops once the controls pass the
    // container's visible height and enough entities are left.
    PassEnd buildPass(const PageArray& entities, qsizetype& at, ScrollView* container, bool mayPause);
    // Shows the first screenful of the main page and holds its rest for later.
    void holdBuildRest(const PageArray& entities, qsizetype at, ScrollView* container);
    // Builds from `at` on and ends the build with its tail; false when a message ended it or the
    // rest was held for later.
    bool buildFrom(const PageArray& entities, qsizetype at, ScrollView* container, bool mayPause);
    void useHeader(const XMLEntity& header, const PageArray& entities);
    void buildButton(const std::shared_ptr<ButtonEntity>& entity, QWidget* container);
    void buildInput(const std::shared_ptr<InputEntity>& entity, QWidget* container);
    void connectIcon(UIScanImageTapGestureRecognizer* tap, int type);
    void buildTail(const PageArray& entities, ScrollView* container, bool mainBuild);
    void setContentSize(ScrollView* container, bool mainBuild);
    void paintBackground(ScrollView* container, bool mainBuild);
    void startSplashTimer();
    void runPageStartTail();
    void buildSelect(const std::shared_ptr<SelectEntity>& entity, ScrollView* container);
    void buildGrid(const std::shared_ptr<GridEntity>& entity, QWidget* container);
    void buildImage(const std::shared_ptr<ImageEntity>& entity, QWidget* container);
    void buildFile(const std::shared_ptr<FileEntity>& entity);
    // Puts the real image of the entity in place of its placeholder, if the page still has it.
    void showImage(const std::shared_ptr<ImageEntity>& entity);
    HImage* makeImage(const std::shared_ptr<ImageEntity>& entity, QWidget* container);
    void deleteCachedUploadPictures();
    void noteDownloads();
    void showDrawnQRPictures();
    // An observer that runs the operation on the main thread while this controller lives.
    std::function<void(const Notification&)> onMainThread(void (ViewController::*operation)());
    void showHeldBackPage();
    // Stored batch records wait at the start: the batch sending screen comes first
    // (ViewControllerBatch.cpp).
    void openBatchSendScreen();
    void showSettingChangedAlert();
    void startGpsFileDataThreadInBackGroud();
    void startReachabilityMonitor();
    void watchReachability();
    // The initial focus of a build pass.
    void findInitialFocus(const PageArray& entities);
    // The form that stays on screen after an offline store takes its initial focus again.
    void focusKeptForm();
    void focusCurrentInput(bool firstInputMismatch);
    // Highlights the page's first combobox as the focus view; false when the page has none.
    bool focusFirstCombobox();

    ScrollView* contentView_ = nullptr;
    // The entities of the page last built in contentView_, for its initial focus taken again.
    PageArray pageEntities_;

    // Input side.
    void refuseScan();
    void parkScan(const QString& text);
    void acceptReaderBarcode(const ReaderBarcodeEntry& entry, const std::optional<QString>& text,
                             const QString& name);
    void acceptReaderTag(const QString& tag);
    void playBadHint(QWidget* input);
    void dismissBatchNotice();
    // Checks every intervalMs until stored batch records are sent, then takes the batch notice
    // down and runs the job once.
    void runWhenBatchSent(int intervalMs, std::function<void()> job);
    // Sends the page's own submit from its last input; the type decides whether the focus stays.
    void submitScannedPage(int type);
    // The request of the submitting button with the page's values; nothing when a value is refused.
    std::optional<QString> autoSubmitRequest();
    void dismissPopup();
    void showProgress(const QString& label);
    void scheduleCacheJob(const QString& flag);
    void submitEditedPage(QWidget* sender);
    bool sendThroughScript();
    void showLengthRefusal(QWidget* input, qint32 limit);
    void setInputText(QWidget* input, const QString& text);
    PageScrollMetrics scrollMetrics() const;
    void focusNextInput(QWidget* next, bool hadCurrent);
    bool leavingInputPasses(QWidget* left, bool checksDate);
    bool inputShouldBeginEditing(QWidget* input, bool checksDate);
    // What taking the focus does for both kinds of input; false when the input that was left
    // refused its value.
    bool beginEditingOn(QWidget* input);
    void openCameraInstead(QWidget* input);
    void scrollToInput(QWidget* input, bool nextInput);
    // The page at its arrival brings its focused input above the keyboard it shows, or the foot.
    void scrollToInitialFocus(QWidget* input, bool showsKeyboard);
    bool numberPadStep(bool didShow);
    bool settingsTakeKeyboard();
    void addDoneButton();
    void removeDoneButton();
    void prepareKeyboardFor(QWidget* input, const InputEntity& entity);
    QWidget* nextUsableInput(QWidget* after) const;
    // The first input from this one on in page order, step by step, that takes the focus.
    QWidget* usableInputBeside(QWidget* input, int step) const;
    InputScriptHooks defaultScriptHooks_{&jsPage};
    QString pageBackground_;
    // Camera reads.
    bool takesCameraRead(const ZbarSymbol& symbol, QWidget* input);
    void writeCameraRead(const ZbarSymbol& symbol, QWidget* input);
    void pauseReader(ZbarReaderView* view);
    // The strip's layout for the pop-up of a sub-page, when one shows.
    QWidget* popupPage() const;
    void reBuildRichBoxes();
    void addTorchButton(QWidget* strip);
    void layOutScanStrip();
    // Counts the page arrivals, so that work queued for one page never runs on the next.
    quint64 pageArrival_ = 0;
    // The page's columns over the screen width (src/input/ViewControllerRotation.cpp).
    PageColumns columns_;
    // The contents of the header bar, the page scroll view, the footer bar and an open sub-page pop-up
    // that the page has.
    QList<QWidget*> pageContents() const;

    // Dialog pages, sub-page pop-ups and parked presses, select and grid pages, swipes and outside
    // applications (ViewControllerPopup.cpp, ViewControllerSelect.cpp, ViewControllerGrid.cpp,
    // ViewControllerSwipe.cpp, ViewControllerOutside.cpp).
public:
    // Opens the sub-page the URL names as a pop-up filled from the page's inputs; false when the
    // page has no such sub-page.
    bool showPopup(const QString& url);
    void setJumpPageSender(Button* button);
    // The parked press once stored batch records are sent: the button pressed again.
    void delayJumpPage();
    // The select list: a tap on a row, the enter button, and a swipe that pages the list.
    void tableViewDidSelectRow(int row);
    void entButtonEventListener();
    void handleSwipeFrom(bool toLeft);
    // Builds an entity nested in a grid cell into the cell's view.
    void component(const std::shared_ptr<Component>& nested, QWidget* cellView);
    // Swipes over the page press its "LJUMP"/"RJUMP" button.
    void addSwipeGestureRecognizer();
    void swipeGesture(bool toLeft);
    void animationWithType(const QString& code, const QString& direction);
    void startApplication(const std::shared_ptr<ButtonEntity>& entity);
    // Shows the position "latitude:longitude" of the entity's URL on the map page.
    void openMap(const std::shared_ptr<ButtonEntity>& entity);

protected:
    // The dialog page controller sizes its box on the page header, and again on the grid of a new
    // screen size and as the keyboard comes and goes.
    virtual void placePageBox(const XMLEntity&) {}
    virtual void placePageBoxAgain() {}
    // A button of kind 31: the pop-up closes (the dialog page controller closes itself).
    virtual void closeByButton() { closePopup(); }
    // The controller whose navigation stack takes the settings and About screens.
    virtual ViewController* screenHost() { return this; }

private:
    enum class ParkedAction { None, PressButton, FinishInput };
    void parkPress(const QString& url);
    void runParkedPress();
    void showSelectRows();
    void fillVisibleSelectCells();
    void fillSelectCell(int row);
    void buildGridCells(Grid* grid);
    ParkedAction parkedAction_ = ParkedAction::None;
    quint64 parkedOnPage_ = 0;

    // The TEC UF readers (src/input/ViewControllerTecScan.cpp, ViewControllerTecSettings.cpp).
public:
    // Starts or keeps the reading the focused input wants; also called once a reader linked at start
    // is claimed.
    void UF2200StartScan();
    // The page goes out of sight: a running reading stops, whatever has the focus.
    void UF2200StopOnLeaving();
    // The tag IDs reported in this reading; present only while the same-tag filter is on.
    std::optional<QStringList> UF2200ScanDataArray;

private:
    bool tecTagInput(QWidget* input);
    bool tecReadingStillWanted(QWidget* input);
    void startTecTagReading();
    void startTecBarcodeReading();
    void askTecStop(bool thenSwitch);
    void tecReadingStopped(bool tags, bool thenSwitch);
    void tecTagsReported(const QVariantMap& report);
    void tecBarcodeReported(const QVariantMap& record);
    bool runsOnMainThread(void (ViewController::*operation)());
    void applyTecSetting(TecReaderSuite& tec, int position, const QString& field);
    // A stop was asked of the library and has not completed yet.
    bool tecStopPending_ = false;

    // Page file downloads and splash pages (ViewControllerDownloads.cpp, ViewControllerSplash.cpp).
public:
    void fileStored(const QString& name) override;
    void downloadsEnded() override;
    // The splash time has run out: the splash URL is requested, or its cached page shown.
    void splashDoingURL();

private:
    void requestDownload(const std::shared_ptr<File>& file);
    void giveUpDownloads();
    // Drops the upload records built by commits and keeps those of the file inputs' choices.
    void dropCommitRecords();
    // How long the page just arrived waits before its own downloads.
    DownloadPause downloadPause_;
    // The rest of a long main page, built after its first screenful.
    PageBuildRest buildRest_;
    // Asks again once the request in flight, which is not a download, has ended.
    void downloadWhenIdle();
    QTimer* startSplashCountdown();
    bool splashRunning() const;
    void stopSplashTimers();
    void resetSplash();
    void sendSplashRequest(const QString& url);
    void openSplashCachedPage(const QString& url);
    // The splash timer started by splashDelay, which a button press does not stop.
    QPointer<QTimer> delayedSplashTimer_;
    bool splashFired_ = false;

public:
    // The colour code screen (src/input/ViewControllerColorCode.cpp).
    static constexpr int colorCodeOpenDelayMs = 300;
    // Opens the colour code screen a moment later, unless one is open or on its way.
    void scanColorCode();
    void sendValueAndPlayZbarNoticeVoice(const std::shared_ptr<HintEntity>& hint);

private:
    bool colorCodeScreenOpen();
    ColorCodeViewController* newColorCodeScreen();
    void pushColorCodeScreen(ColorCodeViewController* screen, bool animated);

    // The parts of the input side (src/input), made on first use: the readers, one entry per reader
    // family, whose reads reach the page through the scan sink; and the input checks.
public:
    PageReaders& readers();
    PageInputChecks& inputChecks();
    InputValueChecks& valueChecks();
    // What the readers hear of this controller's life.
    enum class ReaderEvent {
        ControllerLoaded,
        PageArrived,
        PageScriptStarted,
        DialogHandedBack,
        DialogClosing
    };
    void tellReaders(ReaderEvent event);

protected:
    // The dialog page's sled entries: the scan is written into the focused input, then goes through
    // the scan sink with the type.
    void writeSledScanThroughSink(QString text, const QString& scanType, int sinkType);

private:
    // The parts that live in src/input, released where they are complete.
    struct InputParts;
    struct InputPartsRelease {
        void operator()(InputParts* parts) const;
    };
    std::unique_ptr<InputParts, InputPartsRelease> inputParts_;
    InputParts& inputParts();
};
