/*
 * Carries out what a page script asks of its page: finding controls, moving the focus, showing
 * hints, dialogs and toasts, keeping session values and applying settings. Methods that need the
 * page go through getViewController, which has the host in charge finish its page build, and then
 * search that host's control lists. Controls found for the script are returned as mirrors. Hints,
 * dialogs, toasts, page requests and focus moves turn their script arguments into plain values
 * first and then go to runOnMain.
 */
#include "script/TarvoJSPage.h"

#include "controls/AlertPanel.h"
#include "controls/Button.h"
#include "controls/Combobox.h"
#include "controls/Input7Type.h"
#include "controls/Input8Type.h"
#include "controls/InputControl.h"
#include "controls/PageControls.h"
#include "controls/UIToast.h"
#include "core/Globe.h"
#include "core/Logging.h"
#include "core/MainThread.h"
#include "pagelink/ButtonEntity.h"
#include "pagelink/HintEntity.h"
#include "pagelink/InputEntity.h"
#include "pagelink/SettingEntity.h"
#include "script/JSButton.h"
#include "script/JSExecute.h"
#include "script/JSGps.h"
#include "script/JSInput.h"
#include "script/PageScriptHost.h"
#include "script/ScriptMirrors.h"
#include "script/Setting.h"

#include <QJSEngine>
#include <QTimer>

#include <functional>

namespace {

using ButtonField = QString ButtonEntity::*;
using InputField = QString InputEntity::*;

// The field is a pointer to member, so one search serves both the key and the ID lookup. Buttons
// without an entity are skipped, and the first match in list order wins when several carry the
// same text.
Button* findButton(const PageScriptHost* host, ButtonField field, const QString& text) {
    if (host)
        for (Button* button : liveControls(host->controls().allButtons))
            if (button->buttonEntity && (*button->buttonEntity).*field == text)
                return button;
    return nullptr;
}

// The text inputs first, then the camera inputs, then the file inputs.
QWidget* findInput(const PageScriptHost* host, InputField field, const QString& text) {
    if (!host)
        return nullptr;
    const PageControls& page = host->controls();
    // The order of joining decides between duplicates: a text input hides a camera or file input
    // with the same ID or parameter.
    QList<QWidget*> inputs = liveControls(page.allInputs);
    inputs += liveControls<QWidget>(page.allInput7Type);
    inputs += liveControls<QWidget>(page.allInput8Type);
    for (QWidget* input : inputs) {
        const std::shared_ptr<InputEntity> entity = JSInput::entityOf(input);
        if (entity && (*entity).*field == text)
            return input;
    }
    return nullptr;
}

QWidget* viewOf(PageScriptHost* host) {
    return host ? host->pageView() : nullptr;
}

} // namespace

TarvoJSPage::TarvoJSPage() {
    // Without this the script engine could take ownership of the parentless object and delete it
    // during garbage collection while C++ still uses it.
    QJSEngine::setObjectOwnership(this, QJSEngine::CppOwnership);
}

// The script meets the whole page, also while a long one is still being built.
PageScriptHost* TarvoJSPage::getViewController() {
    PageScriptHost* host = PageScriptHost::inCharge();
    if (host)
        host->completePageBuild();
    return host;
}

QJSValue TarvoJSPage::findButtonByKey(const QJSValue& key) {
    return ScriptMirrors::toScript(
        JSButton::mirrorOf(findButton(getViewController(), &ButtonEntity::keyVal, JSExecute::textOf(key))));
}

QJSValue TarvoJSPage::findButtonByID(const QJSValue& id) {
    return ScriptMirrors::toScript(
        JSButton::mirrorOf(findButton(getViewController(), &ButtonEntity::entityID, JSExecute::textOf(id))));
}

QJSValue TarvoJSPage::findAllButtons() {
    const PageScriptHost* host = getViewController();
    QJSEngine* engine = JSExecute::getInstence()->runningEngine();
    const QList<Button*> buttons = host ? liveControls(host->controls().allButtons) : QList<Button*>();
    // A page without buttons gives undefined and not an empty array, so a script has to test the
    // result before it reads the length. The engine is needed because it creates the array.
    if (buttons.isEmpty() || !engine)
        return QJSValue();
    QJSValue array = engine->newArray(buttons.size());
    for (int i = 0; i < buttons.size(); ++i)
        array.setProperty(i, ScriptMirrors::toScript(JSButton::mirrorOf(buttons[i])));
    return array;
}

QJSValue TarvoJSPage::findInputByID(const QJSValue& id) {
    return ScriptMirrors::toScript(
        JSInput::mirrorOf(findInput(getViewController(), &InputEntity::entityID, JSExecute::textOf(id))));
}

QJSValue TarvoJSPage::findInputByParam(const QJSValue& param) {
    return ScriptMirrors::toScript(
        JSInput::mirrorOf(findInput(getViewController(), &InputEntity::param, JSExecute::textOf(param))));
}

int TarvoJSPage::hint(const QJSValue& method, const QJSValue& time, const QJSValue& delay,
                      const QJSValue& count) {
    auto entity = std::make_shared<HintEntity>();
    // toInt follows the script language's conversion: a value that is no number, such as "abc" or
    // undefined, becomes 0.
    entity->method = method.toInt();
    entity->time = time.toInt();
    entity->delay = delay.toInt();
    entity->count = count.toInt();
    // The page is fixed at the time of the call, so the hint cannot land on a page that takes over
    // later. The QPointer turns null if the view is destroyed before the lambda runs.
    const QPointer<QWidget> page(viewOf(getViewController()));
    runOnMain([page, entity] {
        if (PageScriptHost* host = PageScriptHost::of(page))
            host->jsPlayHint(entity);
    });
    return 0;
}

void TarvoJSPage::requestUrl(const QJSValue& url, const QJSValue& code) {
    // The captures are a QString and an int because a QJSValue is tied to its engine and must not
    // be used from another thread. Unlike hint, this looks up the host when the lambda runs.
    runOnMain([url = JSExecute::textOf(url), kind = code.toInt()] {
        if (PageScriptHost* host = getViewController())
            host->jsRequestURL(url, kind);
    });
    // The request has already been handed to runOnMain at this point; stopping the script first
    // could keep it from being passed on.
    JSExecute::getInstence()->TerminateTheJSProcess();
}

void TarvoJSPage::showDialog(const QJSValue& title, const QJSValue& message) {
    runOnMain([title = JSExecute::textOf(title), message = JSExecute::textOf(message)] {
        auto* alert = new AlertPanel(title, message);
        alert->addAction(QStringLiteral("OK"), [] {});
        // The page is looked up when the lambda runs, so the dialog goes to whichever page is in
        // charge then.
        alert->present(viewOf(getViewController()));
    });
}

// Tenths of a second, shown in whole seconds; under one second the toast's own 2 seconds.
void TarvoJSPage::showTextMessage(const QJSValue& message, const QJSValue& duration) {
    // The integer division drops the remainder: 35 becomes 3 seconds, and 9 becomes 0, which
    // selects the toast's own time.
    runOnMain([message = JSExecute::textOf(message), seconds = duration.toInt() / 10] {
        QWidget* page = viewOf(getViewController());
        UIToast::initWithWindow(page ? page->window() : nullptr, message, seconds)->show();
    });
}

void TarvoJSPage::putSession(const QJSValue& key, const QJSValue& value) {
    // Both sides are stored as text, so a number put in comes back as a string. A second put under
    // the same key replaces the first.
    sessionDic.insert(JSExecute::textOf(key), JSExecute::textOf(value));
}

QJSValue TarvoJSPage::getSession(const QJSValue& key) {
    const auto found = sessionDic.constFind(JSExecute::textOf(key));
    // An unknown key gives undefined, while a stored empty text comes back as a string, so a
    // script can tell the two apart.
    return found == sessionDic.constEnd() ? QJSValue() : QJSValue(*found);
}

QString TarvoJSPage::getFocus() {
    const PageScriptHost* host = getViewController();
    QWidget* focused = host ? host->focusView() : nullptr;
    // Each test needs the control and its entity. A control without an entity falls through to the
    // end and gives an empty string, as does a page with nothing focused.
    if (InputControl* input = InputControl::of(focused); input && input->inputEntity)
        return input->inputEntity->entityID;
    if (auto* button = qobject_cast<Button*>(focused); button && button->buttonEntity)
        return button->buttonEntity->entityID;
    if (auto* combobox = qobject_cast<Combobox*>(focused); combobox && combobox->inputEntity)
        return combobox->inputEntity->entityID;
    return QString();
}

void TarvoJSPage::setFocus(const QJSValue& id) {
    Globe::getInstall()->JSSetFocusBool = true;
    // The flag is raised before any focus moves. The zero timer lowers it once control returns to
    // the event loop of this object's thread, so code that runs on that thread before then sees it
    // set.
    QTimer::singleShot(0, this, &TarvoJSPage::resetJSSetFocusBool);
    const QString entityID = JSExecute::textOf(id);
    QWidget* found = findInput(getViewController(), &InputEntity::entityID, entityID);
    // An ID that leads to no InputControl goes on to the search among comboboxes and buttons
    // below.
    if (InputControl* input = InputControl::of(found)) {
        // The editor can be destroyed before the lambda runs; the QPointer then reads as null and
        // the focus stays where it is.
        QPointer<QWidget> editor(&input->editor());
        runOnMain([editor] {
            if (editor)
                editor->setFocus();
        });
        return;
    }
    runOnMain([entityID] { focusComboboxOrButton(entityID); });
}

// Comboboxes are searched before buttons, so a combobox wins when both carry the ID. The host is
// given the new control before that control is highlighted. An ID that matches neither changes
// nothing.
void TarvoJSPage::focusComboboxOrButton(const QString& id) {
    PageScriptHost* host = getViewController();
    if (!host)
        return;
    for (Combobox* combobox : liveControls(host->controls().allCombobox)) {
        if (combobox->inputEntity && combobox->inputEntity->entityID == id) {
            host->cancelLastControlsTheFocus(combobox);
            return combobox->setComboboxHighlight();
        }
    }
    if (Button* button = findButton(host, &ButtonEntity::entityID, id)) {
        host->cancelLastControlsTheFocus(button);
        button->setButtonHighlighted();
    }
}

void TarvoJSPage::setConfig(const QJSValue& name, const QJSValue& value) {
    auto entity = std::make_shared<SettingEntity>();
    entity->name = JSExecute::textOf(name);
    entity->value = JSExecute::textOf(value);
    // The name is offered to both halves of Setting: the layout names here, with an empty list
    // because no page is being built from this entity, then the job names. The local object exists
    // for its constructor, which applies the job at once.
    Setting::UIBefore(*entity, {});
    Setting job(entity);
}

bool TarvoJSPage::jsScanValueCallBackMethod(const QString& value) {
    // The name onScan is a contract with the page scripts: renaming it here would leave their
    // handlers uncalled. The scanned value is its single argument.
    return JSExecute::goesOn(JSExecute::getInstence()->executeJSMethod(QStringLiteral("onScan"), {value}));
}

void TarvoJSPage::resetJSSetFocusBool() {
    Globe::getInstall()->JSSetFocusBool = false;
}

// Without a parent the new object is the script's, collected when the script drops it.
QObject* TarvoJSPage::getGpsManager() {
    return new JSGps();
}
