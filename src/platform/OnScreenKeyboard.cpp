#include "platform/OnScreenKeyboard.h"

#include "core/Logging.h"
#include "core/NotificationCenter.h"
#include "platform/AfterFirstPage.h"
#include "platform/KeyboardNotifications.h"
#include "platform/KeyboardPanel.h"
#include "platform/PressUnderWay.h"
#include "platform/TypingInSight.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QInputMethod>
#include <QQuickWindow>
#include <QWidget>

namespace {

constexpr char virtualKeyboard[] = "qtvirtualkeyboard";

} // namespace

OnScreenKeyboard& OnScreenKeyboard::instance() {
    static OnScreenKeyboard* keyboard = new OnScreenKeyboard;
    return *keyboard;
}

// Qt Virtual Keyboard's own panel is a window of the screen's width at the screen's bottom; the
// terminal hosts the panel in its window instead.
void OnScreenKeyboard::chooseVirtualKeyboard() {
    if (!qEnvironmentVariableIsSet("QT_IM_MODULE"))
        qputenv("QT_IM_MODULE", virtualKeyboard);
    qputenv("QT_VIRTUALKEYBOARD_DESKTOP_DISABLE", "1");
}

bool OnScreenKeyboard::hostsPanel() {
    return qgetenv("QT_IM_MODULE") == virtualKeyboard;
}

void OnScreenKeyboard::attach(QWidget* window) {
    if (window_ != window)
        panel_ = nullptr;
    window_ = window;
    shownHeight_ = 0;
    frame_ = QRect();
    letGo_ = false;
    askedAgain_ = false;
    loadAfterFirstPage();
    if (connected_)
        return;
    connected_ = true;
    new TypingInSight(this);
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) { onFocusChanged(now); });
    QInputMethod* method = QGuiApplication::inputMethod();
    connect(method, &QInputMethod::visibleChanged, this, &OnScreenKeyboard::onPanelChanged);
    connect(method, &QInputMethod::keyboardRectangleChanged, this, &OnScreenKeyboard::onPanelChanged);
}

QRect OnScreenKeyboard::frame() const {
    return isShown() ? frame_ : QRect();
}

bool OnScreenKeyboard::isPanelLoaded() const {
    return panel_ != nullptr;
}

bool OnScreenKeyboard::takesKeyboard(const QWidget* widget) {
    return widget && widget->isEnabled() && widget->testAttribute(Qt::WA_InputMethodEnabled) &&
           widget->inputMethodQuery(Qt::ImEnabled).toBool();
}

OnScreenKeyboard::Posts OnScreenKeyboard::postsFor(const QRect& shown, const QRect& reported,
                                                   bool askedAgain) {
    using namespace KeyboardNotifications;
    if (reported.height() > 0 && (reported != shown || askedAgain))
        return {{keyboardWillShow}, {keyboardDidShow}};
    if (reported.height() <= 0 && shown.height() > 0)
        return {{keyboardWillHide}, {keyboardDidHide}};
    return {};
}

// A focus that comes before the panel is loaded does not wait for it: the panel shows once loaded.
void OnScreenKeyboard::requestShow() {
    if (!panel_ && hostsPanel()) {
        if (firstPage_)
            firstPage_->runSoon();
        return;
    }
    QGuiApplication::inputMethod()->show();
    // A panel already shown comes over what was raised since.
    if (panel_ && panel_->isVisible())
        panel_->setShown(true);
}

void OnScreenKeyboard::requestHide() {
    QGuiApplication::inputMethod()->hide();
}

// The focus that leaves an editor and reaches the next within one turn (a scan, a checked value)
// leaves the panel up; the show is reported all the same, for the page to fit itself, and the number
// pad its Done button, to the next editor.
void OnScreenKeyboard::onFocusChanged(QWidget* now) {
    if (!window_)
        return;
    if (takesKeyboard(now) && now->window() == window_->window()) {
        requestShow();
        if (letGo_) {
            askedAgain_ = true;
            onPanelChanged();
        }
    } else {
        requestHide();
        letGo_ = isShown();
        if (letGo_)
            onPanelChanged();
    }
}

// The panel reports its visibility and its rectangle apart; one report follows a turn of changes.
void OnScreenKeyboard::onPanelChanged() {
    if (reportQueued_)
        return;
    reportQueued_ = true;
    QMetaObject::invokeMethod(this, &OnScreenKeyboard::report, Qt::QueuedConnection);
}

// A press that ended the editing leaves the keyboard, and what it holds up, where they are until
// the finger lifts: its release lands on the control it pressed.
void OnScreenKeyboard::report() {
    reportQueued_ = false;
    const bool visible = QGuiApplication::inputMethod()->isVisible();
    if (!visible && isShown() && PressUnderWay::now())
        return PressUnderWay::afterLift(this, [this] { onPanelChanged(); });
    if (panel_)
        panel_->setShown(visible);
    const QRect shown = frame();
    frame_ = visible ? reportedFrame() : QRect();
    const int reported = frame_.height();
    const Posts posts = postsFor(shown, frame_, askedAgain_);
    letGo_ = false;
    askedAgain_ = false;
    const int height = reported > 0 ? reported : shownHeight_;
    shownHeight_ = std::max(reported, 0);
    for (const QString& name : posts.now)
        post(name, height);
    for (const QString& name : posts.later)
        QMetaObject::invokeMethod(
            this, [this, name, height] { post(name, height); }, Qt::QueuedConnection);
}

// The hosted panel's frame; another input method reports its rectangle on the screen.
QRect OnScreenKeyboard::reportedFrame() const {
    if (panel_)
        return panel_->frame();
    const QRect onScreen = QGuiApplication::inputMethod()->keyboardRectangle().toRect();
    if (!window_ || onScreen.isEmpty())
        return onScreen;
    return {window_->mapFromGlobal(onScreen.topLeft()), onScreen.size()};
}

void OnScreenKeyboard::post(const QString& name, int height) {
    qCDebug(lcPlatform) << name << height;
    NotificationCenter::defaultCenter().post(name, {}, {{KeyboardNotifications::keyboardHeightKey, height}});
}

// Loading the keyboard takes a while; done before the first page shows, it would hold that page back,
// and done at the first focus, it would hold that focus back.
void OnScreenKeyboard::loadAfterFirstPage() {
    delete firstPage_;
    if (hostsPanel() && window_)
        firstPage_ = new AfterFirstPage(
            window_, [this] { loadPanel(); }, this);
}

void OnScreenKeyboard::loadPanel() {
    if (panel_ || !window_)
        return;
    QElapsedTimer took;
    took.start();
    // The panel is drawn by the processor: no graphics context is needed for a few keys. Asked for
    // once, before Qt Quick starts; asking which one is in use would start it.
    static const bool software = [] {
        QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
        return true;
    }();
    Q_UNUSED(software);
    panel_ = new KeyboardPanel(window_);
    connect(panel_, &KeyboardPanel::placed, this, &OnScreenKeyboard::onPanelChanged);
    qCDebug(lcPlatform) << "keyboard panel loaded in" << took.elapsed() << "ms";
    QMetaObject::invokeMethod(panel_, &KeyboardPanel::prepareFirstShow, Qt::QueuedConnection);
    // The input method's state came with the panel: it learns now of the editor that took the focus
    // before, and of the keys that editor asks for, or its keys would type nothing until the focus
    // moved.
    QGuiApplication::inputMethod()->update(Qt::ImQueryAll);
    // A focus that asked for the panel before it was loaded asks again.
    onFocusChanged(QApplication::focusWidget());
}
