// TCPSocketClient: a downloaded file's arrival, the chain of a page's downloads and their progress.
#include "pagelink/TCPSocketClient.h"

#include "core/Globe.h"
#include "core/Logging.h"
#include "core/NotificationCenter.h"
#include "core/RWFile.h"
#include "core/Tools.h"
#include "pagelink/DownloadSink.h"
#include "pagelink/File.h"
#include "pagelink/FileEntity.h"
#include "pagelink/ProgressAlert.h"
#include "pagelink/RequestFlow.h"

#include <QCoreApplication>
#include <QTimer>

namespace {

constexpr int kNextDownloadPauseMs = 300;

QString localized(const char* key) {
    return Tools::getLocalizedString(QString::fromLatin1(key));
}

} // namespace

// The name is copied first, as a listener may change Globe's. The completion flag is set before
// the listeners run, and the waiting list is read after them, so what they add to it is kept. A
// file that could not be stored does not stop the chain; it only suppresses the success text.
void TCPSocketClient::fileArrived(const QByteArray& answer) {
    Globe* globe = Globe::getInstall();
    const QString name = globe->downloadFileName;
    const bool stored = storeDownload(answer);
    globe->isCurrentFileDownloadComplete = true;
    runDownloadListeners();
    // The images that waited for this file; names match whatever their case.
    QStringList waiting = globe->allRelativeImageAndFile;
    // removeIf returns how many entries it dropped: for the name Logo.png, the entries logo.png
    // and LOGO.PNG both go and served is 2.
    const qsizetype served =
        waiting.removeIf([&](const QString& image) { return image.compare(name, Qt::CaseInsensitive) == 0; });
    globe->allRelativeImageAndFile = waiting;
    if (DownloadSink* sink = DownloadSink::inCharge(); sink && served > 0)
        sink->fileStored(name);
    RequestFlow::ended();
    if (allDownLoadFile && !allDownLoadFile->isEmpty())
        nextDownloadAfterPause(stored);
    else
        endDownloadChain();
}

// A coded picture is decoded and stored as its type says; any other file is stored as it came.
bool TCPSocketClient::storeDownload(const QByteArray& answer) {
    Globe* globe = Globe::getInstall();
    const QString name = globe->downloadFileName;
    // The upper half of the low byte is the picture type: an encode of 0x21 gives 2. The shift
    // binds tighter than the mask.
    const int pictureType = (hooks.currentDownloadEncode ? hooks.currentDownloadEncode() : 0) >> 4 & 0x0F;
    const std::shared_ptr<File> file = globe->currentDownloadFile.get();
    // The file entity can be used unchecked here while the constructor's hook is in place, since
    // that hook gives 0 when the entity is null.
    const bool stored = pictureType != 0 && file
                            ? file->fileDeDode264fileName(file->fileEntity->fileName, answer, pictureType)
                            : RWFile::getInstance()->saveFileToDocumentDir(answer, name);
    if (stored)
        return true;
    qCWarning(lcPageLink) << "cannot store the downloaded file" << name;
    // Else the picture is simply missing and a script later finds no file.
    Tools::showTextToast(localized("file_download_store_failed"));
    return false;
}

void TCPSocketClient::runDownloadListeners() {
    const std::shared_ptr<File> file = Globe::getInstall()->currentDownloadFile.get();
    if (!file || !file->jsFile)
        return;
    // A guarded pointer, because the first callback may delete the mirror; it is tested again
    // before the second.
    const QPointer<FileMirror> mirror = file->jsFile;
    if (!mirror->jsCallBackName.isEmpty())
        mirror->jsFileDownloadFinishedCallBack();
    if (mirror && !mirror->VrJSCallBackName.isEmpty())
        mirror->VrJSFileDownloadFinishedCallBack();
}

void TCPSocketClient::showDownloadSaved() {
    ProgressAlert* shown = progressAlert();
    if (!shown)
        return;
    shown->setTitle(localized("file_download_success"));
    shown->setMessage(localized("file_download_save"));
}

// The timer holds the list only weakly and compares it with the client's current one. If the chain
// is dropped or replaced during the pause, no notification goes out for the old chain.
void TCPSocketClient::nextDownloadAfterPause(bool lastStored) {
    if (lastStored)
        showDownloadSaved();
    downloadSize = 0;
    progressLable.clear();
    const std::weak_ptr<DownloadList> list = allDownLoadFile;
    QTimer::singleShot(kNextDownloadPauseMs, qApp, [list] {
        const std::shared_ptr<DownloadList> files = list.lock();
        if (!files || files != getInstall()->allDownLoadFile)
            return;
        NotificationCenter::defaultCenter().post(Globe::getInstall()->CURRENT_FILE_DOWNLOAD_COMPLETE);
    });
}

// Reached when no list is set or the list is empty. The alert goes first, then the sink, the
// waiting script object and the splash screen are told.
void TCPSocketClient::endDownloadChain() {
    dismissProgressAlert();
    if (DownloadSink* sink = DownloadSink::inCharge())
        sink->downloadsEnded();
    if (auto* waiter = dynamic_cast<DownloadChainWaiter*>(jsUtils.data())) {
        // Cleared before the call, so that the waiter is told once and an object the callback puts
        // into jsUtils is not wiped afterwards.
        jsUtils.clear();
        waiter->jsFileDownloadFinishedCallBack();
    }
    Globe* globe = Globe::getInstall();
    if (globe->hasSplash)
        NotificationCenter::defaultCenter().post(globe->ALL_FILE_DOWNLOADED_SPLASH);
}

// An alert already on screen is reused with the new file's name, so a chain of downloads does not
// open one per file.
void TCPSocketClient::showDownloadProgress() {
    const QString title = localized("file_download_title");
    const QString message = Globe::getInstall()->downloadFileName;
    ProgressAlert* shown = progressAlert();
    if (!isProgressViewShow || !shown) {
        showProgressAlert(title, message, true);
        return;
    }
    shown->setTitle(title);
    shown->setMessage(message);
}
