// ViewController: page button actions by kind and the requests they send, control actions, and
// what the server link and the input checks read of the page.
#include "pagerunner/ViewController.h"

#include "controls/Button.h"
#include "controls/HImage.h"
#include "controls/Input.h"
#include "controls/InputControl.h"
#include "controls/PopUpView.h"
#include "controls/RichBox.h"
#include "controls/ScrollView.h"
#include "controls/UIScanImageTapGestureRecognizer.h"
#include "controls/UIToast.h"
#include "core/Globe.h"
#include "core/Logging.h"
#include "core/MainThread.h"
#include "core/Tools.h"
#include "core/UserActivity.h"
#include "pagelink/BatchRstService.h"
#include "pagelink/ButtonEntity.h"
#include "pagelink/ImageEntity.h"
#include "pagelink/ImageMirror.h"
#include "pagelink/InputEntity.h"
#include "pagelink/OptionEntity.h"
#include "pagelink/TCPSocketClient.h"
#include "pagerunner/ButtonUrlChoice.h"
#include "pagerunner/InputValueChecks.h"
#include "platform/ProgressOverlay.h"
#include "script/JSExecute.h"

#include <QApplication>
#include <QDesktopServices>
#include <QUrl>

namespace {

// An unscoped enum, so the values compare directly with the int in ButtonEntity::type and must
// keep their numbers. A kind not listed here is still accepted: requestByKind takes off the
// highlight and sends nothing.
enum Kind {
    pageJump = 1,
    commit = 2,
    focusBack = 5,
    submit = 6,
    autoSendNextBatch = 17,
    cachePages = 18,
    boundCommit = 21,
    quietCommit = 22,
    typeText = 23,
    showScanValue = 25,
    closePopupKind = 31,
    cameraScan = 34,
    outsideApplication = 35,
    tagFinder = 37,
    telephone = 51,
    batchRecord = 66,
    batchMenu = 95,
    settings = 97,
    about = 100,
    colourCode = 123,
};

// Kinds 2 and 6 commit what batch mode may store while offline; 21 and 22 commit online only.
RequestPurpose purposeOf(int kind) {
    switch (kind) {
    case cachePages:
        return RequestPurpose::CacheRun;
    case commit:
    case submit:
        return RequestPurpose::Commit;
    case boundCommit:
    case quietCommit:
        return RequestPurpose::OnlineCommit;
    default:
        // Also the answer for kinds that send nothing, such as batchMenu, because
        // buttonRequestData needs a purpose for pressTurn before it sorts them out.
        return RequestPurpose::Page;
    }
}

// Kinds for which requestByKind must not dismiss an open popup beforehand: 31 closes it through
// closeByButton, 97 and 100 only hide it, and 34 leaves it as it is.
bool keepsPopup(int kind) {
    return kind == closePopupKind || kind == cameraScan || kind == settings || kind == about;
}

void dropHeld(QWidget* overlay) {
    if (overlay) {
        // deleteLater waits for the event loop, so the overlay is hidden first to vanish at once.
        overlay->hide();
        overlay->deleteLater();
    }
}

} // namespace

// The page's script is asked first; when buttonClicked returns true the press ends there and no
// request is built. The highlight is set before that, so a path that stays on the page has to take
// it off itself.
void ViewController::buttonClickAction(QWidget* widget) {
    auto* button = qobject_cast<Button*>(widget);
    if (!button || !button->buttonEntity)
        return;
    cancelLastControlsTheFocus(button);
    button->setButtonHighlighted();
    if (!scriptHooks->buttonClicked(button))
        buttonRequestData(button);
}

// Needs a button with a non-null buttonEntity, which is read without a check; buttonClickAction
// tests for it and imageRequestUrlWithImageEtity builds one. The first three kinds are handled
// before pressTurn, so they work even when a request would be refused, and they leave
// mClickActionButton and the splash timer alone.
void ViewController::buttonRequestData(Button* button) {
    Globe* globe = Globe::getInstall();
    const ButtonEntity& entity = *button->buttonEntity;
    const int kind = entity.type;
    if (kind == telephone)
        return dialTelephone(entity.url);
    if (kind == tagFinder)
        return findTag(entity.url);
    if (kind == showScanValue) {
        isShowScanValue = true;
        return;
    }
    // While stored records go out, the request in flight is one of theirs, not this page's: the press
    // waits for them with the notice below rather than going unheard, and a commit is stored behind
    // them. Behind a GPS report its request waits for the report's answer.
    const RequestConditions conditions = RequestFlow::currentConditions();
    // The same conditions are used again for commitIsStored below, so the turn and the choice of
    // address rest on one reading of the state.
    const PressTurn turn = RequestFlow::pressTurn(purposeOf(kind), conditions);
    if (turn == PressTurn::Refused)
        return;
    if (splashTimer)
        splashTimer->stop();
    globe->mClickActionButton = QPointer<QWidget>(button);
    if (kind == cameraScan && globe->isOpenZbarScan)
        return;
    // No return here: kind 123 goes on to requestByKind, whose default case takes off the
    // highlight.
    if (kind == colourCode)
        pushColorCode();
    // A commit stored behind the records takes its offline road: a two-part address shows its stored
    // page again, as the same Save offline does.
    const ButtonUrlChoice choice = ButtonUrlChoice::choose(
        entity.url, globe->isOnLine && !RequestFlow::commitIsStored(purposeOf(kind), conditions));
    globe->batchFileOccurException = choice.batchFileOccurException;
    // Each press chooses its own commit to store with a cached page, or none: one left by an earlier
    // press, say one whose store failed, would be stored again with the next page's values.
    globe->commitUrlInBatch = choice.commitUrlInBatch;
    // On this road requestByKind is not entered, so at this point no input is checked, no commit
    // parameters are added and an open popup stays. The button and the chosen address are kept in
    // members instead.
    if (turn == PressTurn::AfterStoredRecords) {
        jumpPageSender = button;
        delayJumpPageStr = choice.url;
        delayToJumpPage(choice.url);
        runOnMainAndWait([this] { addNoticeInMainThrad(); });
        return;
    }
    requestByKind(button, choice.url);
}

// Does the preparation common to all kinds, then splits: a case that breaks goes on to
// sendRequest, a case that returns has finished its work locally or has been turned down.
void ViewController::requestByKind(Button* button, const QString& url) {
    Globe* globe = Globe::getInstall();
    const ButtonEntity& entity = *button->buttonEntity;
    const int kind = entity.type;
    // Focus may sit on the control or on its inner editor, so both are tested. This happens for
    // every kind, which is why func5ButtonClick finds its starting point from globe->currentInput
    // and not from the Qt focus.
    for (QWidget* input : allInputs())
        if (input->hasFocus() || (InputControl::of(input) && InputControl::of(input)->editor().hasFocus()))
            resignFirstResponder(input);
    if (!globe->isShowPopup && !JSExecute::getInstence()->dialogBOOL)
        restoreScrolView();
    isClickInputAction = false;
    UserActivity::note();
    globe->isApplicationBackground = false;
    globe->isNumberKeyboard = false;
    globe->isFirstRun = true;
    QString request = socketClient->setURL(url);
    if (mPopup && !keepsPopup(kind)) {
        globe->isShowPopup = false;
        colseCarema();
        if (auto* popup = qobject_cast<PopUpView*>(mPopup.data()))
            popup->dismiss();
    }
    // Both flags are written on every pass, so a true left by an earlier page jump does not carry
    // over to another kind.
    globe->isJustPageJump = kind == pageJump;
    globe->isClickFunc1Bt = kind == pageJump;
    switch (kind) {
    case pageJump:
        break;
    case cachePages:
        break;
    case commit:
    case boundCommit:
    case submit:
        // Kinds 2, 21 and 6 stop here when the focused input fails its check; kind 22 commits
        // without this check.
        if (!focusedInputPasses())
            return;
        // uploadBtnUpload reads uploadBtn, so the order around setCommitParam matters: for kinds 2
        // and 21 it already reports this button while the parameters are built, for kind 6 it
        // still reports the earlier one.
        if (kind != submit)
            uploadBtn = button;
        request = setCommitParam(request);
        if (kind == submit)
            uploadBtn = button;
        break;
    case quietCommit:
        request = setCommitParam(request);
        break;
    case typeText:
        // With an address the button types into inputs and sends nothing; with an empty one it
        // falls through to sendRequest as an ordinary page request.
        if (!entity.url.isEmpty())
            return func23buttonWithinput(entity.url);
        break;
    case focusBack:
        return func5ButtonClick();
    case closePopupKind:
        return closeByButton();
    case cameraScan:
        if (globe->isExistScanerInput)
            scanButtonTapped(nullptr);
        button->setCancelButtonHighlighted();
        return;
    case outsideApplication:
        return startApplication(button->buttonEntity);
    case batchMenu:
        return openBatchMenu(entity);
    case settings:
    case about:
        if (mPopup)
            mPopup->hide();
        return kind == settings ? screenHost()->menuSetting() : screenHost()->aboutButton();
    default:
        // The batch kinds are served by the page's other paths and keep their highlight.
        if (kind != autoSendNextBatch && kind != batchRecord)
            button->setCancelButtonHighlighted();
        return;
    }
    sendRequest(button, request);
}

// Checks the current input only, not the whole page. A control without an InputEntity passes, as
// there are no rules to hold it to.
bool ViewController::focusedInputPasses() {
    QWidget* current = Globe::getInstall()->currentInput.get();
    const std::shared_ptr<InputEntity> entity = inputEntity(current);
    return !entity || valueChecks().validateInputValue(inputText(current), entity, current);
}

void ViewController::sendRequest(Button* button, const QString& request) {
    const ButtonEntity& entity = *button->buttonEntity;
    if (entity.url.isEmpty() && hasDoneButton)
        Globe::getInstall()->isNumberKeyboard = false;
    // A button naming one of the page's sub-pages opens it instead of asking the server.
    if (!request.startsWith(RequestFlow::illegalRequest) && showPopup(entity.url))
        return;
    // A request that starts with illegalRequest skips the sub-page lookup above but is still
    // handed on here. The button's raw address travels beside the built request.
    submitRequest({request, purposeOf(entity.type), entity.url, SubmitOrigin::Button});
}

// With neither a menu file nor an address, the cache list is shown, and batch mode stays on
// exactly when the program is offline. Otherwise batch mode is switched off before the stored menu
// page is read and shown.
void ViewController::openBatchMenu(const ButtonEntity& entity) {
    Globe* globe = Globe::getInstall();
    BatchRstService* service = BatchRstService::getInstall();
    RequestFlow::setBatchMode(!globe->isOnLine);
    if (!service->isExistBatchMenuFile() && entity.url.isEmpty()) {
        if (!service->showCacheList())
            service->showCacheDialog(4);
        return;
    }
    RequestFlow::setBatchMode(false);
    const std::optional<QByteArray> menu = service->readBatchMenu(globe->batchMenuPath.get());
    // The test for a missing menu comes first, so the optional is dereferenced only when it holds
    // a page. Both failures end in the same dialog.
    if (!menu || !service->showCachePage(*menu))
        service->showCacheDialog(3);
}

// Sends only the first address of the list and does not remove it. The request goes straight to
// the socket client, past submitRequest and its purposes.
void ViewController::toCacheMutiPages() {
    Globe* globe = Globe::getInstall();
    const QStringList urls = globe->allCacheUrls.get();
    if (urls.isEmpty())
        return;
    globe->cacheRequestUrl = urls.first();
    socketClient->sendDataToServer(socketClient->setURL(urls.first()));
}

void ViewController::closePopup() {
    Globe* globe = Globe::getInstall();
    if (mPopup) {
        colseCarema();
        if (auto* popup = qobject_cast<PopUpView*>(mPopup.data()))
            popup->dismiss();
    }
    // Cleared even when no popup exists, because requestByKind skips restoreScrolView while this
    // flag is set.
    globe->isShowPopup = false;
}

// Focus outside the content view is left alone, so controls elsewhere in the window keep theirs.
void ViewController::clearPageFocus() {
    if (QWidget* focused = QApplication::focusWidget();
        focused && contentView_ && contentView_->isAncestorOf(focused))
        focused->clearFocus();
}

void ViewController::dialTelephone(const QString& number) {
    clearPageFocus();
    // Encoding keeps characters with a meaning in URLs inside the number: "*100#" becomes
    // "tel:%2A100%23", where a bare # would start a fragment and be cut from the number.
    const QUrl url(QStringLiteral("tel:") + QString::fromLatin1(QUrl::toPercentEncoding(number)));
    if (!QDesktopServices::openUrl(url))
        qCInfo(lcPageRunner) << "no program takes telephone calls here";
}

// Takes three forms of address: text without a $ is the code itself, "$select" means the first
// expanded option, and "$" followed by a param name means the text of that input. An empty address
// matches none of them and opens nothing.
void ViewController::findTag(const QString& url) {
    clearPageFocus();
    QString code;
    if (!url.isEmpty() && !url.contains(QLatin1Char('$'))) {
        code = url;
    } else if (url == QLatin1String("$select")) {
        // Rows of other types fail the dynamic cast and are passed over, which is what lets the
        // static cast below hold.
        const auto expanded = std::find_if(optionArrays.cbegin(), optionArrays.cend(), [](const auto& row) {
            const auto option = std::dynamic_pointer_cast<OptionEntity>(row);
            return option && option->isExpended;
        });
        if (expanded == optionArrays.cend())
            return;
        // Keeps the part after the last dot: "a.b.12" gives "12", and a value without a dot is
        // used whole.
        code = std::static_pointer_cast<OptionEntity>(*expanded)->value.section(QLatin1Char('.'), -1);
    } else {
        for (QWidget* input : allInputs()) {
            const auto entity = inputEntity(input);
            if (entity && QLatin1Char('$') + entity->param == url) {
                code = inputText(input);
                break;
            }
        }
        // Tests for null and not for empty: code stays null when no input matches, while a matched
        // input with empty but non-null text still opens the view.
        if (code.isNull())
            return;
    }
    gotoExpSmpViewController(code);
}

// Moves focus one input back in the order of allInputs. Nothing happens with fewer than two inputs
// or when the current input is not among them.
void ViewController::func5ButtonClick() {
    Globe* globe = Globe::getInstall();
    const QList<QWidget*> inputs = allInputs();
    if (inputs.size() < 2)
        return;
    QWidget* current = globe->currentInput.get();
    const qsizetype at = inputs.indexOf(current);
    if (at < 0)
        return;
    resignFirstResponder(current);
    if (InputControl* control = InputControl::of(current))
        control->restoreHDrectBorderStyle();
    // Wraps at the start: with three inputs, index 0 goes to 2 and index 2 goes to 1.
    QWidget* previous = inputs[at == 0 ? inputs.size() - 1 : at - 1];
    if (InputControl* control = InputControl::of(previous))
        control->editor().setFocus();
    globe->currentInput = QPointer<QWidget>(previous);
    hDrectBorderStyle(previous);
}

// The address is the text to type, a colon, then param names split by semicolons: "5:qty;price"
// types 5 into qty and price. Anything after a second colon is ignored, and without a colon
// nothing is typed.
void ViewController::func23buttonWithinput(const QString& url) {
    const qsizetype colon = url.indexOf(QLatin1Char(':'));
    if (colon < 0)
        return;
    const QString typed = url.left(colon);
    const QStringList names = url.mid(colon + 1).section(QLatin1Char(':'), 0, 0).split(QLatin1Char(';'));
    for (const QString& name : names) {
        for (QWidget* control : allInputs()) {
            const auto entity = inputEntity(control);
            // Each control checks the text against its own format, so one may take it while
            // another refuses. The loop does not stop at a match: every input sharing the name
            // gets the text, added at the end of what it holds.
            if (!entity || entity->param != name ||
                !valueChecks().validateInputChar(entity->format, typed, control))
                continue;
            if (auto* input = qobject_cast<Input*>(control))
                input->setText(input->text() + typed);
            else if (auto* box = qobject_cast<RichBox*>(control))
                box->setText(box->text() + typed);
        }
    }
}

void ViewController::clickImage(UIScanImageTapGestureRecognizer* tap) {
    auto* image = qobject_cast<HImage*>(tap->relativeInput());
    if (!image)
        return;
    // A script method on the image takes the place of its request; the address is used only when
    // there is none.
    if (image->jsImage && !image->jsImage->callJSMethodName.isEmpty()) {
        image->jsImage->jsImageClickCallBack();
        return;
    }
    imageRequestUrlWithImageEtity(image->imageEntity);
}

// Wraps the address in a hidden button of kind 2, so an image press takes the same road as a
// commit button, with its turn, input check and parameters.
void ViewController::imageRequestUrlWithImageEtity(const std::shared_ptr<ImageEntity>& image) {
    if (!image)
        return;
    auto entity = std::make_shared<ButtonEntity>();
    entity->type = commit;
    entity->url = image->url;
    auto* button = new Button(entity, this);
    button->hide();
    buttonRequestData(button);
    // Deletion waits for the event loop because mClickActionButton still points to this button on
    // return; being a QPointer, it turns null once the button is gone.
    button->deleteLater();
}

void ViewController::dropLoadingOverlay() {
    Globe* globe = Globe::getInstall();
    dropHeld(globe->mProgress.get());
    // Cleared by hand, since the overlay lives until the event loop deletes it and the QPointer
    // would go on naming it until then.
    globe->mProgress = QPointer<QWidget>();
}

void ViewController::showLoadingOverlay(QWidget* holder, const QString& label) {
    if (!holder)
        return;
    ProgressOverlay* overlay = ProgressOverlay::showHUDAddedTo(holder, true);
    overlay->setLabelText(label);
    // One overlay is held at a time, so dropLoadingOverlay reaches only the one shown last.
    Globe::getInstall()->mProgress = QPointer<QWidget>(overlay);
}

// An empty result means there is no upload button or it has no entity, which keeps that apart from
// an upload value of 0.
std::optional<int> ViewController::uploadBtnUpload() const {
    if (!uploadBtn || !uploadBtn->buttonEntity)
        return std::nullopt;
    return uploadBtn->buttonEntity->upload;
}

std::optional<QString> ViewController::currentInputParam() const {
    const auto entity = inputEntity(Globe::getInstall()->currentInput.get());
    if (!entity)
        return std::nullopt;
    return entity->param;
}

// The order of this list is what func5ButtonClick walks when it steps back.
QList<QWidget*> ViewController::allInputs() const {
    return liveControls(controls_.allInputs);
}

QList<QWidget*> ViewController::allButtons() const {
    return liveControls<QWidget>(controls_.allButtons);
}

// Null for a widget that is not an input control or has no entity, so callers test the result
// before reading it.
std::shared_ptr<InputEntity> ViewController::inputEntity(QWidget* control) const {
    const InputControl* input = InputControl::of(control);
    return input ? input->inputEntity : nullptr;
}

std::shared_ptr<ButtonEntity> ViewController::buttonEntity(QWidget* button) const {
    const auto* control = qobject_cast<Button*>(button);
    return control ? control->buttonEntity : nullptr;
}

// Only Input and RichBox yield text. Other widgets give a null string, which findTag treats as no
// code found.
QString ViewController::inputText(QWidget* control) const {
    if (const auto* input = qobject_cast<Input*>(control))
        return input->text();
    if (const auto* box = qobject_cast<RichBox*>(control))
        return box->text();
    return {};
}

bool ViewController::isScanCode(QWidget* control) const {
    const InputControl* input = InputControl::of(control);
    return input && input->isScanCode;
}

// Clears the inner editor's focus and does not write globe->currentInput.
void ViewController::resignFirstResponder(QWidget* input) {
    if (InputControl* control = InputControl::of(input))
        control->editor().clearFocus();
}

void ViewController::hDrectBorderStyle(QWidget* input) {
    if (InputControl* control = InputControl::of(input))
        control->hDrectBorderStyle();
}

void ViewController::showToast(const QString& message, int seconds) {
    UIToast::initWithWindow(window(), message, seconds)->show();
}

// The view left behind loses its highlight only if it is a Button; setting the same view again
// leaves its highlight on. The new view is recorded but not highlighted here.
void ViewController::setFocusView(QWidget* view) {
    if (focusView && focusView != view)
        if (auto* button = qobject_cast<Button*>(focusView.data()))
            button->setCancelButtonHighlighted();
    focusView = view;
}
