// ViewController: the page's file downloads, one at a time, and the images that wait for them.
#include "pagerunner/ViewController.h"

#include "core/Globe.h"
#include "core/Logging.h"
#include "core/Tools.h"
#include "pagelink/File.h"
#include "pagelink/FileEntity.h"
#include "pagelink/ImageEntity.h"
#include "pagelink/TCPSocketClient.h"

namespace {

constexpr int kIdleCheckMs = 300;

} // namespace

// One download at a time: while one is in flight its answer moves the chain on.
void ViewController::doFileDownload() {
    Globe* globe = Globe::getInstall();
    if (globe->isCommit) {
        if (!globe->isPreviousDownloadFileRequest)
            downloadWhenIdle();
        return;
    }
    QList<std::shared_ptr<File>>& files = *controls_.allDownLoadFile;
    while (!files.isEmpty() && !File::isFileNeedToDownload(*files.first()->fileEntity)) {
        files.removeFirst();
        enableAllUi();
        if (files.isEmpty()) {
            socketClient->endDownloadChain();
            return;
        }
        hasFileDownload = false;
    }
    if (files.isEmpty()) {
        enableAllUi();
        return;
    }
    requestDownload(files.takeFirst());
}

void ViewController::requestDownload(const std::shared_ptr<File>& file) {
    Globe* globe = Globe::getInstall();
    const FileEntity& entity = *file->fileEntity;
    hasFileDownload = true;
    socketClient->isDownload = true;
    globe->downloadFileName = entity.fileName;
    globe->currentDownloadFile = file;
    const QString request = socketClient->setURL(entity.fileSrc);
    if (!globe->isProgressAlertShow)
        socketClient->showProgressAlert(Tools::getLocalizedString(QStringLiteral("file_download_title")),
                                        entity.fileName, true);
    if (controls_.allDownLoadFile->isEmpty())
        enableAllUi();
    socketClient->sendDataToServer(request);
}

void ViewController::downloadWhenIdle() {
    const QPointer<ViewController> self(this);
    QTimer::singleShot(kIdleCheckMs, this, [self, arrival = pageArrival_] {
        if (self && self->pageArrival_ == arrival)
            self->doFileDownload();
    });
}

// Names match whatever their case.
void ViewController::fileStored(const QString& name) {
    const QList<std::shared_ptr<ImageEntity>> waiting = controls_.allImageEntitys;
    for (const std::shared_ptr<ImageEntity>& entity : waiting)
        if (entity->isRelativeToFile && entity->name.compare(name, Qt::CaseInsensitive) == 0)
            showImage(entity);
}

// Closing the message or error that answered a download: the files after it are not asked for,
// and the page goes on as after its last download (its splash counts from here).
void ViewController::giveUpDownloads() {
    controls_.allDownLoadFile->clear();
    socketClient->endDownloadChain();
}

void ViewController::downloadsEnded() {
    hasFileDownload = false;
}
