#pragma once

#include "core/Globe.h"
#include "core/OwnedThread.h"
#include "core/ProcessInstance.h"
#include "pagelink/AesRoutines.h"
#include "pagelink/FrameAssembler.h"
#include "pagelink/OfflineServices.h"
#include "pagelink/PageStreamDecoder.h"
#include "pagelink/RequestFlow.h"
#include "pagelink/TCPPacketModel.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <mutex>
#include <optional>

class FrameChannel;
class ProgressAlert;
class QWidget;
class ServerConnection;
struct SocketError;
struct SubXmlEntity;

// The server link: the Request string, the frames of each request and the assembly of answers.
class TCPSocketClient {
public:
    // What the connection, progress, page arrival and error handling code plug in; an empty hook is
    // skipped.
    struct Hooks {
        std::function<void(qsizetype payloadLength)> uploadStarted;
        // The next-to-last frame of a downloaded file was seen.
        std::function<void()> downloadFramesComplete;
        // A download's answer is complete; the last byte of the chunk that completed it.
        std::function<void(char lastByte)> downloadAnswerComplete;
        // The `encode` of the FileEntity of Globe.currentDownloadFile.
        std::function<int()> currentDownloadEncode;
    };

    static TCPSocketClient* getInstall();
    // Shows the "Loading" overlay, or one of another label, over the page's content area, kept in
    // Globe.mProgress.
    static void showLoadingOverlay(const QString& label = QStringLiteral("Loading"));

    // Request string.
    QString setURL(const QString& url);
    QString setGPSRequestUrl(const QString& gpsUrl, const QString& record);
    QString appendDeviceConfig(QString& text) const;
    QString urlAppendDeviceName() const;
    QString urlAppendDeviceSystem() const;
    QString getSI() const;
    QString getUI() const;
    QString getGI() const;
    QString getCP() const;
    QString getCV() const;
    QString requestUrlAppendRi(const QString& text);
    QString retryURLexitErrorCode(QString& text) const;
    void addUrlErrorCode(const QString& code);
    QString addMessageCloseErrorCode(const QString& url) const;

    // Frames. write refuses (false, nothing written) a text the code page cannot hold, a payload too
    // long to frame, a failed encryption and a missing connection.
    bool write(const QString& text, bool advance);
    void fileEncodeAddAES();
    void read();
    // A chunk of the answer: once the answer is read it goes on to the page arrival, or to the
    // socket-error path when it cannot be read. True when the chunk ended an answer.
    bool readData1(const QByteArray& chunk);
    // Adds the chunk to the answer being read: the answer once its last frame is in or it was
    // refused; nothing while frames are still to come, and the next chunk is asked for.
    std::optional<FrameAssembler::Answer> readChunk(const QByteArray& chunk);
    bool parsePropertyPackage(const QByteArray& buffer);
    FrameAssembler::Answer dealwithAllReceiveCompletePartPackages();
    // Whether the answer is a file rather than a page stream.
    static bool isFileDream(const QByteArray& answer);

    int getAutoID();
    int getRequestID(bool advance);
    void setAutoID(int value) { autoID = value; }
    void setRequestID(int value) { requestID = value; }

    // Connection and sending. One request at a time: a request made while another is in flight is
    // parked in Globe.delayRequestUrl. Main thread only.
    void init(const QString& ip, int port, int timeoutSeconds);
    void notifyAddressAndPortIsChanged(const QString& ip, int port);
    bool connect();
    void sendDataToServer(const QString& url, RequestPurpose purpose = RequestPurpose::Page);
    // Sends Globe.mLastUrl again with the error code of the failed attempt.
    void sendDataToServer();
    void close();
    void socketDidWriteData(qint64 bytes);
    void socketDidReadData(const QByteArray& chunk);
    // Every failure of a request ends here: the connection's own errors and an unreadable answer.
    void socketDidDisconnect(const SocketError& error);
    // The request in flight when it is a commit, once: what a failure keeps for the batch.
    std::optional<QString> takeFailedCommit();

    // Socket errors: the jobs of the error dialog's buttons, the offline page and the network check.
    void commitRetryJob();
    void commitBatchJob();
    void commitSetJob();
    // The error dialog of the failure that ended the last request, shown again while that failure
    // stands (nothing sent or stored since): the operator came back from the settings it opened.
    // Nothing when the last request did not end in the dialog.
    void showFailureDialogAgain();
    void messageCloseJob(const QString& url);
    void batchJob();
    // The network check thread's body, with the thread's own copy of the check loop.
    static void checkNetWorkMode(const std::function<void()>& check);

    // Page arrival: the complete answer becomes a downloaded file, a cached page or a page array
    // handed to the page controllers (PageArrivals). blockFilled: a decrypted, not inflated answer
    // still ends in the cipher's zero fill.
    void readComplete(const QByteArray& answer, bool blockFilled = false);
    void sendEntitysToController(const PageArray& page);
    void cacheFileToLocal(const QByteArray& page);

    // The transfer progress alert (TCPSocketClientProgress.cpp): a title, a message, a bar and a
    // label; for a download the bar sits lower, under the file's name.
    void showProgressAlert(const QString& title, const QString& message, bool download);
    void dismissProgressAlert();
    // The label shows progressLable, the bar the fraction (0 to 1).
    void updateProgress(double fraction);
    void setAllFileUpload(std::shared_ptr<QList<QByteArray>> records) { allFileUpload = std::move(records); }

    // The text to show and the message code of a server message, or an empty list.
    QStringList messageValueSwitch(QByteArrayView message);

    int defaultPacketSize = 65535;
    int aes = 6;
    aes_context aeskey;
    int autoID = 0;
    int requestID = 0;
    bool isFileUpload = false;
    bool isDownload = false;
    // The upload records of the page in charge: the page controller's own list.
    std::shared_ptr<QList<QByteArray>> allFileUpload = std::make_shared<QList<QByteArray>>();
    // The transfer progress alert while it shows (a ProgressAlert).
    QPointer<QWidget> progressAlertView;
    ProgressAlert* progressAlert() const;
    bool isProgressViewShow = false;
    int sendMsgTotalPackage = 0;
    qsizetype fileUploadTotalSize = 0;
    // recevierDataArray, saveCompleteData and totalPackage of the answer being read.
    FrameAssembler reception;
    // The code of the last server message that had one.
    QString errorCode;
    FrameChannel* channel = nullptr;
    Hooks hooks;

    QString serverIP;
    int serverPort = 0;
    int timeout = 18;
    QString currentRequestUrl;
    bool isClickRetry = false;
    bool isCacheDialog = false;
    QString alertMessageTitle;
    QString alertMessageValue;
    qint64 currentUploadSize = 0;
    bool downloadFileParseLengthFlag = false;
    int downloadTotalPackage = 0;
    qint64 currentDownloadFileSize = 0;
    qint64 downloadSize = 0;
    QString progressLable;
    double sendTime = 0;
    double reciveTime = 0;
    double totalTime = 0;
    int sendIndex = 0;
    PageArray sendEntityArrrays;
    // The sub-pages of the pages shown since the last request was sent; pop-ups look theirs up here.
    QList<std::shared_ptr<SubXmlEntity>> allSubXmlEntitys;
    PageStreamDecoder pageDecoder;
    std::unique_ptr<ServerConnection> socket;
    OfflineServices offlineServices;
    OwnedThread networkCheck;
    // The batch sending loop.
    OwnedThread batchSending;

private:
    friend class ProcessInstance<TCPSocketClient>;
    TCPSocketClient();
    ~TCPSocketClient();
    std::optional<QByteArray> requestPayload(const QString& text);
    void stampFrame(TCPPacketModel& packet, bool advance);
    int frameTimeout() const;
    FrameAssembler::Answer answerComplete(char lastByte);
    void answerRead(const FrameAssembler::Answer& answer);

    void writeRequest(const QString& url);
    void prepareReception();
    void noteUploadWritten(qint64 bytes);
    void noteDownloadChunk(const QByteArray& chunk);
    void fileArrived(const QByteArray& answer);
    void pageArrived(const QByteArray& answer);
    void markImagesOfFiles(const PageArray& page);
    void settleGpsReport();
    void settleBatchRecord();
    // The open batch sending screen shows the failure of the record just answered.
    static void batchMessage();
    // Stored GPS records go out once the last batch record was answered.
    void startGpsFileDataThreadInBackGroud();
    void sendParkedRequest();
    // Ends a cache run with its result alert (1 stored, 2 failed) when its overlay shows.
    void endCacheRun(int result);
    friend class SocketErrorHandler;
    // Hides the "Loading" overlay; drops it as well when asked to.
    static void removeLoadingOverlay(bool drop);

    std::recursive_mutex sendLock_;
    // What the page handed currentRequestUrl in for.
    RequestPurpose currentRequestPurpose_ = RequestPurpose::Page;
    // The last request ended in the error dialog; the next request ends that.
    bool endedInFailureDialog_ = false;

    // Page file downloads (TCPSocketClientDownloads.cpp).
public:
    using DownloadList = QList<std::shared_ptr<File>>;
    // The page's list of files still to download: the page controller's own list, not a copy.
    void setAllDownLoadFile(std::shared_ptr<DownloadList> files) { allDownLoadFile = std::move(files); }
    // The object (a DownloadChainWaiter) told once when the current chain of downloads has ended.
    void setJsUtils(QObject* utils) { jsUtils = utils; }
    // The chain's end, however it ends: the progress alert goes, the page and a waiting script
    // utility object are told, and a splash page may count down.
    void endDownloadChain();
    std::shared_ptr<DownloadList> allDownLoadFile = std::make_shared<DownloadList>();
    QPointer<QObject> jsUtils;

private:
    // False when the file is not stored; the operator is told.
    bool storeDownload(const QByteArray& answer);
    void runDownloadListeners();
    // The next file is asked for after a short pause, unless the page has been replaced by then.
    void nextDownloadAfterPause(bool lastStored);
    // The progress alert shows the file being downloaded, opened if it is not up.
    void showDownloadProgress();
    void showDownloadSaved();
};
