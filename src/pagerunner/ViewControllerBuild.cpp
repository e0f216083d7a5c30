// ViewController: page arrival and the build of a page from its entities.
#include "pagelink/RequestFlow.h"
#include "pagerunner/ViewController.h"

#include "controls/Button.h"
#include "controls/CheckBox.h"
#include "controls/ControlBlock.h"
#include "controls/DownloadedPicture.h"
#include "controls/FooterView.h"
#include "controls/HPopup.h"
#include "controls/HeaderView.h"
#include "controls/Input.h"
#include "controls/Input7Type.h"
#include "controls/Input8Type.h"
#include "controls/InputControlTable.h"
#include "controls/MessageController.h"
#include "controls/RadioButton.h"
#include "controls/RichBox.h"
#include "controls/Text.h"
#include "controls/UIScanImageTapGestureRecognizer.h"
#include "core/Globe.h"
#include "core/Logging.h"
#include "core/MainThread.h"
#include "core/Tools.h"
#include "devices/Print.h"
#include "pagelink/ButtonEntity.h"
#include "pagelink/FileEntity.h"
#include "pagelink/GridEntity.h"
#include "pagelink/HintEntity.h"
#include "pagelink/ImageEntity.h"
#include "pagelink/InputEntity.h"
#include "pagelink/MessageEntity.h"
#include "pagelink/PageArrivals.h"
#include "pagelink/PrintEntity.h"
#include "pagelink/SelectEntity.h"
#include "pagelink/SettingEntity.h"
#include "pagelink/SplashEntity.h"
#include "pagelink/SubXmlEntity.h"
#include "pagelink/TCPSocketClient.h"
#include "pagelink/TextEntity.h"
#include "pagelink/XMLEntity.h"
#include "pagerunner/DialogViewController.h"
#include "pagerunner/SubPagePopups.h"
#include "platform/ProgressOverlay.h"
#include "platform/ZbarReaderView.h"
#include "script/JSExecute.h"
#include "script/Setting.h"

#include <QScrollBar>

#include <cmath>

namespace {

template <typename T> std::shared_ptr<T> as(const std::shared_ptr<Component>& entity) {
    return std::dynamic_pointer_cast<T>(entity);
}

// The first XMLEntity in list order wins. A page without one gives null, so callers test the
// result before they read dialog or bgColor.
std::shared_ptr<XMLEntity> headerOf(const PageArray& page) {
    for (const auto& entity : page)
        if (auto header = as<XMLEntity>(entity))
            return header;
    return nullptr;
}

bool isBar(const QWidget* container) {
    return qobject_cast<const HeaderView*>(container) || qobject_cast<const FooterView*>(container);
}

} // namespace

// The page is copied into the closure, and the QPointer turns the call into nothing when the
// controller is destroyed before the main thread gets to it.
void ViewController::noticeInMainThread(const PageArray& page) {
    QPointer<ViewController> self(this);
    runOnMain([self, arrived = page] {
        if (self)
            self->notice(arrived);
    });
}

// Takes an arrived page from teardown to built controls: pop-ups close, flags and bars reset, then
// layout settings, bars and contents follow in that order. A header with dialog == 2 sends the
// page to a DialogViewController instead, if this controller hands such pages over. While
// hasMessage is set, the page on screen stays: clearPage and the building of bars are skipped.
void ViewController::notice(const PageArray& page) {
    // The next page, a message over this one included, finds the whole of this one.
    completePageBuild();
    Globe* globe = Globe::getInstall();
    dropLoadingOverlay();
    if (mPopup) {
        colseCarema();
        dropWidget(mPopup);
    }
    SubPagePopups::dropAll(this);
    // An empty page has closed the overlay and pop-ups by now, but it stops here, before the page
    // flags, the bars or pageArrival_ change.
    if (page.isEmpty())
        return;
    const std::shared_ptr<XMLEntity> header = headerOf(page);
    if (header && header->dialog == 2 && handsOverDialogPages()) {
        handOverDialogPage(page);
        return;
    }
    // prepareContainer reads dialogBOOL. Left true on a controller that hands dialogs over, it
    // would keep the old controls from being released and the containers from being framed.
    if (header && handsOverDialogPages())
        JSExecute::getInstence()->dialogBOOL = false;
    globe = Globe::getInstall();
    globe->viewController = QPointer<QObject>(this);
    tellReaders(ReaderEvent::PageArrived);
    // Delayed work compares this number: downloadWhenIdle keeps the value it saw, and its timer
    // does nothing once a later page has raised it.
    ++pageArrival_;
    // A read of the last page still in zbar's hands must not reach this one.
    if (ZbarReaderView* reader = readerView(); reader && reader->isStarted()) {
        reader->stop();
        reader->start();
    }
    resetPageFlags();
    if (!globe->hasMessage)
        clearPage();
    RequestFlow::pageBuilt();
    // A refusal's message leaves the form as it was, and with it the stored page its button names
    // for a Retry that finds the server gone.
    if (!globe->hasMessage)
        globe->batchFileOccurException = QString();
    globe->batchCommitUrl = QString();
    isExistFunc66Bt = false;
    // Focus has to go while currentInput still points at the old input; the pointer is emptied a
    // few lines below.
    if (QWidget* input = globe->currentInput.get())
        input->clearFocus();
    globe->isFirstRun = true;
    globe->isFirstRequest = false;
    if (QWidget* done = globe->mDoneButton.get()) {
        // Hiding and detaching take the button off the screen at once, while deleteLater leaves
        // the deletion to the event loop, so handlers still running on it can return.
        done->hide();
        done->setParent(nullptr);
        done->deleteLater();
    }
    globe->mDoneButton = QPointer<QWidget>();
    hasDoneButton = false;
    globe->hasDoneButton = false;
    doneButton.clear();
    globe->currentInput = QPointer<QWidget>();
    dropWidget(progress);
    dropLoadingOverlay();
    globe->headerHighestUI = 0;
    globe->footerHighestUI = 0;
    // prepareContainer subtracts both heights from the content frame, so a page without bars must
    // not inherit those of the page before.
    globe->mHeaderViewHeight = 0;
    globe->mFooterViewHeight = 0;
    footer_position_y = 0;
    // Gives UIBefore every setting of the page ahead of the bars and controls; buildEntity meets
    // the same settings again later, in their place among the other entities.
    applyLayoutSettings(page);
    findBars(page);
    for (const auto& entity : page)
        if (auto sub = as<SubXmlEntity>(entity))
            socketClient->allSubXmlEntitys.append(sub);
    if (!globe->hasMessage) {
        if (mHeaderEntity) {
            // The fallback colour is written into the entity itself, and before addHeaderView,
            // because the view is constructed from that entity.
            if (mHeaderEntity->bgColor.isEmpty() && header)
                mHeaderEntity->bgColor = header->bgColor;
            addHeaderView();
        }
        if (mFooterEntity) {
            if (mFooterEntity->bgColor.isEmpty() && header)
                mFooterEntity->bgColor = header->bgColor;
            addFooterView();
        }
    }
    // Pages with dialog == 2 left earlier through handOverDialogPage, so this stops those with 3
    // or more, after their sub-pages are stored and their bars built but before any main content.
    if (header && header->dialog > 1 && handsOverDialogPages())
        return;
    // Also covers a page without an XMLEntity, which the earlier reset passes over.
    if (handsOverDialogPages())
        JSExecute::getInstence()->dialogBOOL = false;
    // False can mean that the rest of the build is on hold; the callback in holdBuildRest then
    // runs the start tail itself, once that rest is built.
    if (buildViewsArray(page, contentView_))
        runPageStartTail();
}

// dialogBOOL goes up first, which makes prepareContainer on this controller leave its page alone
// while the dialog is in use. The page is posted last, when the dialog has loaded its view and
// been shown and raised.
void ViewController::handOverDialogPage(const PageArray& page) {
    JSExecute::getInstence()->dialogBOOL = true;
    removeNSNotificationCenter();
    auto* dialog = new DialogViewController(this);
    dialog->setGeometry(0, 0, width(), height());
    dialog->loadViewIfNeeded();
    dialog->show();
    dialog->raise();
    PageArrivals::shared().post(page);
}

void ViewController::resetPageFlags() {
    Globe* globe = Globe::getInstall();
    for (Globe::Flag* flag :
         {&globe->isCommit, &globe->isInitionError, &globe->isShowPopup, &globe->isClickInput,
          &globe->isClickOnBt, &globe->isHeaderSubView, &globe->isFooterSubView, &globe->isPasteboardEnable})
        *flag = false;
    // Unlike the flags in the loop, this one starts each page set.
    globe->isNeedClearInput = true;
    uploadBtn.clear();
    isClickZbar = false;
    isHint = false;
}

// Called for a page that replaces the one on screen, not for a message over it, since it drops
// every control and value the form holds.
void ViewController::clearPage() {
    Globe* globe = Globe::getInstall();
    globe->isSendFirstRequest = false;
    globe->isExistFunc6Button = false;
    if (globe->isConfigChanged) {
        if (QWidget* input = globe->currentInput.get())
            input->clearFocus();
        restoreScrolView();
        globe->isConfigChanged = false;
    }
    releaseAllGlobeParam();
    hasFileDownload = false;
    hasSplash = false;
    splashurl.clear();
    autoFunc6ButtonUrl.clear();
    selectPageValue.clear();
    globe->isHasGPSIntreTime = false;
    contentMax_x = 0;
    contentMax_y = 0;
    globe->isKeyBoardShowed = false;
    globe->isExistScanerInput = false;
    globe->isGPSSetting = false;
    globe->uploadFilePath = QString();
    removeBars();
}

// The entities are reset along with the widgets: prepareContainer tests mHeaderEntity to decide
// whether the content starts below a header.
void ViewController::removeBars() {
    for (QWidget* bar :
         {static_cast<QWidget*>(mHeaderView.data()), static_cast<QWidget*>(mFooterView.data())}) {
        if (bar) {
            bar->hide();
            bar->setParent(nullptr);
            bar->deleteLater();
        }
    }
    mHeaderView.clear();
    mFooterView.clear();
    mHeaderEntity.reset();
    mFooterEntity.reset();
}

void ViewController::releaseAllGlobeParam() {
    resetSplash();
    deleteCachedUploadPictures();
    controls_ = PageControls();
    // Replacing controls_ replaces its upload and download lists too, so the socket client is
    // pointed at the new ones; otherwise it would go on with the lists of the released page.
    socketClient->setAllFileUpload(controls_.allFileUpload);
    socketClient->setAllDownLoadFile(controls_.allDownLoadFile);
    selectPageValue.clear();
}

void ViewController::applyLayoutSettings(const PageArray& page) {
    for (const auto& entity : page)
        if (const auto setting = as<SettingEntity>(entity))
            Setting::UIBefore(*setting, page);
}

// A bar is a sub-page with dialog 5 whose name is HEAD or FOOT in any case, so "Head" matches. The
// first match wins, later ones are ignored, and without a match the entity becomes null and notice
// builds no bar.
void ViewController::findBars(const PageArray& page) {
    const auto firstBar = [&page](QLatin1String name) -> std::shared_ptr<SubXmlEntity> {
        for (const auto& entity : page)
            if (const auto sub = as<SubXmlEntity>(entity);
                sub && sub->dialog == 5 && sub->name.toUpper() == name)
                return sub;
        return nullptr;
    };
    mHeaderEntity = firstBar(QLatin1String("HEAD"));
    mFooterEntity = firstBar(QLatin1String("FOOT"));
}

void ViewController::addHeaderView() {
    Globe* globe = Globe::getInstall();
    mHeaderView = new HeaderView(mHeaderEntity, this);
    mHeaderView->show();
    // Set before the sub-entities are built, so that code run by that build can tell which bar is
    // being filled; at most one of the two flags is up.
    globe->isHeaderSubView = true;
    globe->isFooterSubView = false;
    buildViewsArray(mHeaderEntity->allSubEntity, mHeaderView);
}

void ViewController::addFooterView() {
    Globe* globe = Globe::getInstall();
    mFooterView = new FooterView(mFooterEntity, this);
    mFooterView->show();
    globe->isHeaderSubView = false;
    globe->isFooterSubView = true;
    buildViewsArray(mFooterEntity->allSubEntity, mFooterView);
}

// Builds a list of entities into a page, bar or pop-up. It returns true only when the whole list
// was built and its tail has run; an empty list, a missing container, a message and a paused build
// all give false.
bool ViewController::buildViewsArray(const PageArray& entities, ScrollView* container) {
    Globe* globe = Globe::getInstall();
    for (Globe::Flag* flag : {&globe->isClickFunc1Bt, &globe->isComitDeviceName, &globe->isComitDeviceSystem,
                              &globe->isGetCodeType, &globe->isComitInputParam})
        *flag = false;
    // A sub-page pop-up and a server message belong to the page on screen, splash included.
    if (!qobject_cast<HPopup*>(container) && !globe->hasMessage)
        globe->hasSplash = false;
    dropLoadingOverlay();
    if (QWidget* top = window(); top && top != this)
        if (auto* overlay = top->findChild<ProgressOverlay*>())
            overlay->hide(false);
    if (entities.isEmpty() || !container)
        return false;
    if (qobject_cast<HPopup*>(container)) {
        popupheight = container->height();
        colseCarema();
    }
    const bool mainBuild = container == contentView_;
    prepareContainer(container, mainBuild);
    // Only a page of its own on the main page controller shows its first screenful first.
    const bool mayPause = mainBuild && handsOverDialogPages() && !globe->hasMessage;
    return buildFrom(entities, 0, container, mayPause);
}

// Serves both the first pass and the held continuation. buildPass moves the index by reference: if
// 40 entities pause after the twelfth, holdBuildRest receives 12 and the continuation starts at
// entities[12]. It passes mayPause as false, so a page pauses at most once.
bool ViewController::buildFrom(const PageArray& entities, qsizetype at, ScrollView* container,
                               bool mayPause) {
    const PassEnd end = buildPass(entities, at, container, mayPause);
    // Comes before the outcome is examined, so controls built ahead of a pause or a message are
    // shown as well.
    ControlBlock::showBlocks(container->contentView());
    if (end == PassEnd::Paused) {
        holdBuildRest(entities, at, container);
        return false;
    }
    if (end == PassEnd::Message)
        return false;
    buildTail(entities, container, container == contentView_);
    return true;
}

// The index names the next entity to build, and on return it stands just past the last one
// handled.
ViewController::PassEnd ViewController::buildPass(const PageArray& entities, qsizetype& at,
                                                  ScrollView* container, bool mayPause) {
    Globe* globe = Globe::getInstall();
    const bool inBar = isBar(container);
    const float visible = static_cast<float>(container->height());
    while (at < entities.size()) {
        const std::shared_ptr<Component>& entity = entities.at(at++);
        // Inside a bar an XMLEntity does not act as page header; it goes on to buildEntity, which
        // passes over it.
        if (const auto header = as<XMLEntity>(entity); header && !inBar) {
            if (!globe->hasMessage)
                useHeader(*header, entities);
        } else if (!buildEntity(entity, container, inBar)) {
            return PassEnd::Message;
        }
        // The index is already past the entity just built, so the subtraction gives what remains.
        // With a container 600 high, the pass can pause once highestUI reaches 640, provided
        // worthPausing finds the remainder large enough.
        if (mayPause && globe->highestUI > visible && PageBuildRest::worthPausing(entities.size() - at))
            return PassEnd::Paused;
    }
    return PassEnd::Whole;
}

// The first screenful paints with the page's background while the rest waits for that paint.
void ViewController::holdBuildRest(const PageArray& entities, qsizetype at, ScrollView* container) {
    paintBackground(container, true);
    setContentSize(container, true);
    QPointer<ScrollView> page(container);
    // The entities are copied because the caller's list may be gone by then, and the QPointer
    // stops the work if the container was destroyed meanwhile.
    buildRest_.hold(container, [this, page, entities, at] {
        if (page && buildFrom(entities, at, page, false))
            runPageStartTail();
    });
}

// Frames the container and scrolls it back to its origin. The main content also loses its old
// controls and has its extents zeroed. Pop-ups keep the frame they came with, and under a message
// nothing is touched.
void ViewController::prepareContainer(ScrollView* container, bool mainBuild) {
    Globe* globe = Globe::getInstall();
    // The dialog page controller clears and frames its own box like a page.
    const bool ownPage =
        (!JSExecute::getInstence()->dialogBOOL || !handsOverDialogPages()) && !globe->hasMessage;
    if (ownPage && mainBuild) {
        ControlBlock::releaseChildren(container->contentView());
        globe->highestUI = 0;
        globe->widthestUI = 0;
    }
    if (!ownPage || qobject_cast<HPopup*>(container))
        return;
    const float top = globe->ios7StartPos;
    if (qobject_cast<HeaderView*>(container)) {
        container->setGeometry(0, qRound(top), globe->screenWidth, qRound(globe->mHeaderViewHeight.load()));
    } else if (qobject_cast<FooterView*>(container)) {
        const float height = globe->mFooterViewHeight;
        container->setGeometry(0, qRound(globe->screenHight - height), globe->screenWidth, qRound(height));
    } else {
        // With a screen height of 800, a top of 20, a header of 50 and a footer of 60, the content
        // starts at 70 and is 670 high. footer_position_y becomes 740, the same place where the
        // footer's own frame starts (800 - 60).
        const float y = top + (mHeaderEntity ? globe->mHeaderViewHeight.load() : 0.0f);
        const float height = globe->screenHight - top - globe->mHeaderViewHeight - globe->mFooterViewHeight;
        container->setGeometry(0, qRound(y), globe->screenWidth, qRound(height));
        footer_position_y = y + height;
    }
    container->horizontalScrollBar()->setValue(0);
    container->verticalScrollBar()->setValue(0);
    // The page's own background comes with its tail; keeping the old one until then spares a palette
    // change through every new control when it stays the same.
    if (!mainBuild)
        container->setBackground(Qt::transparent);
}

// Makes the control for one entity or files it in the page's lists. Only a message returns false,
// which ends the pass; an entity of a kind not handled here is skipped and the build goes on.
bool ViewController::buildEntity(const std::shared_ptr<Component>& entity, ScrollView* container,
                                 bool inBar) {
    Globe* globe = Globe::getInstall();
    QWidget* page = ControlBlock::holderFor(container->contentView());
    if (const auto message = as<MessageEntity>(entity)) {
        MessageController::initMessage(message);
        return false;
    }
    if (const auto text = as<TextEntity>(entity)) {
        auto* control = new Text(text, page);
        controls_.allTexts.append(control);
        if (text->name.toUpper() == QLatin1String("SELECTPAGE"))
            control->setProperty("tag", ViewController::selectPageTag);
        showBuiltControl(control);
    } else if (const auto button = as<ButtonEntity>(entity)) {
        buildButton(button, page);
    } else if (const auto image = as<ImageEntity>(entity)) {
        buildImage(image, page);
    } else if (const auto file = as<FileEntity>(entity)) {
        buildFile(file);
    } else if (inBar) {
        // The order of the tests matters: texts, buttons, images and files are tried above this
        // branch and so work in bars, while the kinds below it are ignored there.
        return true;
    } else if (const auto input = as<InputEntity>(entity)) {
        buildInput(input, page);
    } else if (const auto hint = as<HintEntity>(entity)) {
        controls_.allHints.append(hint);
    } else if (const auto setting = as<SettingEntity>(entity)) {
        // The script file is only kept, and the assignment replaces the list, so the last one on
        // the page counts. Any other named setting does its work in the constructor of the
        // short-lived Setting object.
        if (setting->name.toUpper() == QLatin1String("SCRIPTFILE"))
            controls_.jsSetting = {setting};
        else if (!setting->name.isEmpty())
            Setting job(setting);
    } else if (const auto splash = as<SplashEntity>(entity)) {
        splashTime = splash->time;
        splashurl = splash->url;
        hasSplash = true;
        globe->hasSplash = true;
    } else if (const auto select = as<SelectEntity>(entity)) {
        buildSelect(select, container);
    } else if (const auto grid = as<GridEntity>(entity)) {
        buildGrid(grid, page);
    } else if (const auto print = as<PrintEntity>(entity)) {
        // Assigned, not appended: a later PrintEntity replaces an earlier one.
        controls_.allPrint = {std::make_shared<Print>(this, print)};
    }
    return true;
}
