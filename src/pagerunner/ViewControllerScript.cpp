// ViewController: the operations the page script calls on the page, and the loading of the page
// script itself.
#include "pagerunner/ViewController.h"

#include "controls/AlertPanel.h"
#include "controls/Button.h"
#include "controls/ScrollView.h"
#include "core/DataRoot.h"
#include "core/Globe.h"
#include "core/Logging.h"
#include "core/Tools.h"
#include "pagelink/ButtonEntity.h"
#include "pagelink/TCPSocketClient.h"
#include "script/JSExecute.h"
#include "script/LoadJSFile.h"
#include "script/TarvoJSPage.h"

#include <QFileInfo>

namespace {

// How often a script's request that waits for a download looks again.
constexpr int downloadCheckMs = 300;

void showScriptAlert(QWidget* host, const QString& title, const QString& message, const QString& button) {
    auto* alert = new AlertPanel(title, message);
    alert->addAction(button, [] {});
    alert->present(host);
}

} // namespace

QString ViewController::getJSFilePath(const QString& name) {
    const std::optional<QString> file = LoadJSFile::scriptFileName(name);
    return file ? DataRoot::documentsFolder(QStringLiteral("Download")) + QLatin1Char('/') + *file
                : QString();
}

// A load asked for while a script runs (the script set SCRIPTFILE) waits until that call has
// returned, so that no engine goes away under its own running script.
void ViewController::loadJSFileWithFileName(const QString& name) {
    JSExecute* holder = JSExecute::getInstence();
    if (holder->isCalling()) {
        const QPointer<ViewController> self(this);
        holder->afterCalls([self, name] {
            if (self)
                self->loadJSFileWithFileName(name);
        });
        return;
    }
    const QString path = getJSFilePath(name);
    if (path.isEmpty() || !QFileInfo(path).isFile()) {
        qCWarning(lcScript) << "no page script at" << path << "for" << name;
        return showScriptAlert(this, Tools::getLocalizedString(QStringLiteral("js_file_notExist_title")),
                               Tools::getLocalizedString(QStringLiteral("js_file_notExist_subTitle")),
                               Tools::getLocalizedString(QStringLiteral("js_alert_sureButton")));
    }
    const bool loaded = holder->getJSContextWithFileName(path);
    if (holder->jsPage())
        setJsPage(holder->jsPage());
    if (!loaded)
        showScriptAlert(this, QStringLiteral("Load File Failed"), QStringLiteral("Load JS File Failed"),
                        QStringLiteral("OK"));
}

void ViewController::setJsPage(TarvoJSPage* page) {
    jsPage = page;
}

void ViewController::jsButtonRequest(Button* button) {
    if (button)
        buttonRequestData(button);
}

// The button lives on the page like the page's own, so that what the request keeps of it goes
// with the page. The link takes one request at a time: made while one of the page's downloads is
// out, the request waits for it, as the page's downloads wait for a page request; a new page drops
// it.
void ViewController::jsRequestURL(const QString& url, int kind) {
    const Globe* globe = Globe::getInstall();
    if (globe->isCommit && globe->isPreviousDownloadFileRequest) {
        qCInfo(lcPageRunner) << "the script's request for" << url << "waits for the download in flight";
        QTimer::singleShot(downloadCheckMs, this, [this, url, kind, arrival = pageArrival_] {
            if (pageArrival_ == arrival)
                jsRequestURL(url, kind);
        });
        return;
    }
    auto entity = std::make_shared<ButtonEntity>();
    entity->type = kind == 0 ? 1 : kind;
    entity->url = url;
    entity->visible = 1;
    auto* button =
        new Button(entity, contentView_ ? contentView_->contentView() : static_cast<QWidget*>(this));
    buttonRequestData(button);
}

void ViewController::jsImageRequestUrl(const std::shared_ptr<ImageEntity>& image) {
    imageRequestUrlWithImageEtity(image);
}

void ViewController::jsPlayHint(const std::shared_ptr<HintEntity>& hint) {
    jsHintExecute(hint);
}

void ViewController::jsDownloadFile(const QList<std::shared_ptr<File>>& files) {
    *controls_.allDownLoadFile += files;
    doFileDownload();
}

void ViewController::jsChangeRadioButtonCheck(RadioButton* button) {
    radioButtonClickChangeCheckState(button);
}

bool ViewController::jsCaremaISShow() const {
    return Globe::getInstall()->isOpenZbarScan;
}
