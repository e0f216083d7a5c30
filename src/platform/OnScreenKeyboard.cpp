#include "platform/OnScreenKeyboard.h"

#include "core/Logging.h"
#include "core/NotificationCenter.h"
#include "input/KeyboardNotifications.h"

#include <QApplication>
#include <QEvent>
#include <QInputMethod>
#include <QUrl>
#include <QWidget>
#include <QWindow>

namespace {

// The window in which Qt Virtual Keyboard shows its panel on a desktop.
constexpr char panelWindowClass[] = "QtVirtualKeyboard::InputView";

} // namespace

OnScreenKeyboard& OnScreenKeyboard::instance() {
    static OnScreenKeyboard* keyboard = new OnScreenKeyboard;
    return *keyboard;
}

void OnScreenKeyboard::attach(QWidget* window) {
    window_ = window;
    shownHeight_ = 0;
    if (connected_)
        return;
    connected_ = true;
    qAddPostRoutine(&OnScreenKeyboard::releasePanel);
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) { onFocusChanged(now); });
    QInputMethod* method = QGuiApplication::inputMethod();
    connect(method, &QInputMethod::visibleChanged, this, &OnScreenKeyboard::onPanelChanged);
    connect(method, &QInputMethod::keyboardRectangleChanged, this, &OnScreenKeyboard::onPanelChanged);
}

// The panel reports its rectangle on the screen.
QRect OnScreenKeyboard::frame() const {
    if (!isShown() || !window_)
        return {};
    return {window_->mapFromGlobal(panelRect_.topLeft()), panelRect_.size()};
}

bool OnScreenKeyboard::takesKeyboard(const QWidget* widget) {
    return widget && widget->isEnabled() && widget->testAttribute(Qt::WA_InputMethodEnabled) &&
           widget->inputMethodQuery(Qt::ImEnabled).toBool();
}

OnScreenKeyboard::Posts OnScreenKeyboard::postsFor(int shownHeight, int reportedHeight) {
    using namespace KeyboardNotifications;
    if (reportedHeight > 0 && reportedHeight != shownHeight)
        return {{keyboardWillShow}, {keyboardDidShow}};
    if (reportedHeight <= 0 && shownHeight > 0)
        return {{keyboardWillHide}, {keyboardDidHide}};
    return {};
}

void OnScreenKeyboard::requestShow() {
    keepPanelFromFocus();
    QGuiApplication::inputMethod()->show();
}

void OnScreenKeyboard::requestHide() {
    QGuiApplication::inputMethod()->hide();
}

void OnScreenKeyboard::onFocusChanged(QWidget* now) {
    if (!window_)
        return;
    if (takesKeyboard(now) && now->window() == window_->window())
        requestShow();
    else
        requestHide();
}

// The panel reports its visibility and its rectangle apart; one report follows a turn of changes.
void OnScreenKeyboard::onPanelChanged() {
    if (reportQueued_)
        return;
    reportQueued_ = true;
    QMetaObject::invokeMethod(this, &OnScreenKeyboard::report, Qt::QueuedConnection);
}

void OnScreenKeyboard::report() {
    reportQueued_ = false;
    const QInputMethod* method = QGuiApplication::inputMethod();
    panelRect_ = method->isVisible() ? method->keyboardRectangle().toRect() : QRect();
    const int reported = panelRect_.height();
    const Posts posts = postsFor(shownHeight_, reported);
    const int height = reported > 0 ? reported : shownHeight_;
    shownHeight_ = std::max(reported, 0);
    for (const QString& name : posts.now)
        post(name, height);
    for (const QString& name : posts.later)
        QMetaObject::invokeMethod(
            this, [this, name, height] { post(name, height); }, Qt::QueuedConnection);
}

void OnScreenKeyboard::post(const QString& name, int height) {
    qCDebug(lcPlatform) << name << height;
    NotificationCenter::defaultCenter().post(name, {}, {{KeyboardNotifications::keyboardHeightKey, height}});
}

// The offscreen platform activates every window it shows but tool tips; the panel, which never
// takes the focus, is shown as one there.
void OnScreenKeyboard::keepPanelFromFocus() {
    QWindow* panel = panelWindow();
    if (panel && QGuiApplication::platformName() == QLatin1String("offscreen") &&
        panel->type() != Qt::ToolTip)
        panel->setFlags((panel->flags() & ~Qt::WindowType_Mask) | Qt::ToolTip);
}

// The panel's items go while the application still stands: left to the platform's end, they reach
// for a cursor after it has gone (seen on the offscreen platform).
void OnScreenKeyboard::releasePanel() {
    if (QWindow* panel = panelWindow())
        QMetaObject::invokeMethod(panel, "setSource", Q_ARG(QUrl, QUrl()));
}

QWindow* OnScreenKeyboard::panelWindow() {
    for (QWindow* window : QGuiApplication::allWindows())
        if (qstrcmp(window->metaObject()->className(), panelWindowClass) == 0)
            return window;
    return nullptr;
}
