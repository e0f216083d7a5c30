#include "platform/KeyboardPanel.h"

#include "core/Globe.h"
#include "core/Logging.h"
#include "core/ScreenLayout.h"
#include "platform/ShownControls.h"

#include <QCoreApplication>
#include <QEvent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QScopedValueRollback>

namespace {

const QUrl panelSource(QStringLiteral("qrc:/keyboard/KeyboardPanel.qml"));
constexpr char keptAbove[] = "tarvoKeptAboveKeyboard";

} // namespace

KeyboardPanel::KeyboardPanel(QWidget* window) : QQuickWidget(window) {
    setFocusPolicy(Qt::NoFocus);
    setAttribute(Qt::WA_AcceptTouchEvents);
    setResizeMode(QQuickWidget::SizeRootObjectToView);
    hide();
    setSource(panelSource);
    if (status() != QQuickWidget::Ready) {
        qCWarning(lcPlatform) << "the keyboard panel did not load:" << errors();
        return;
    }
    connect(rootObject(), &QQuickItem::implicitHeightChanged, this, &KeyboardPanel::place);
    connect(rootObject(), SIGNAL(layoutShownChanged()), this, SLOT(tellLayoutShown()));
    tellLayoutShown();
    window->installEventFilter(this);
    // A panel of the window shown or raised while the keyboard shows: the keyboard stays over it.
    QCoreApplication::instance()->installEventFilter(this);
    place();
}

void KeyboardPanel::tellLayoutShown() {
    ShownControls::setDrawnSet(this, rootObject()->property("layoutShown"));
}

void KeyboardPanel::setShown(bool shown) {
    if (!shown) {
        hide();
        return;
    }
    place();
    show();
    stackUnderKeptWidgets();
    // The scene was last drawn while hidden, if ever.
    quickWindow()->update();
}

// The keyboard builds a layout the first time an editor asks for it, and the first build of one
// costs far more than the next; done here, the first number input that brings the keyboard up costs
// about what the later ones do. The panel is not drawn here: its image would be held before the
// keyboard ever shows.
void KeyboardPanel::prepareFirstShow() {
    if (prepared_ || !rootObject())
        return;
    if (isVisible())
        return finishPreparing();
    if (!rootObject()->property("hasLayout").toBool()) {
        // Once the keyboard is done with its own change.
        connect(rootObject(), SIGNAL(hasLayoutChanged()), this, SLOT(prepareFirstShow()),
                Qt::ConnectionType(Qt::QueuedConnection | Qt::UniqueConnection));
        return;
    }
    disconnect(rootObject(), SIGNAL(hasLayoutChanged()), this, SLOT(prepareFirstShow()));
    QVariant built;
    QMetaObject::invokeMethod(rootObject(), "buildNumberPad", Q_RETURN_ARG(QVariant, built));
    if (!built.toBool())
        return finishPreparing();
    // Each step comes once the layout dropped before it is deleted. A focus that comes meanwhile
    // shows the panel after them, queued as its report is.
    nextTurn([this] {
        dropGarbage();
        QMetaObject::invokeMethod(rootObject(), "restoreLayout");
        nextTurn([this] {
            dropGarbage();
            finishPreparing();
        });
    });
}

void KeyboardPanel::nextTurn(const std::function<void()>& step) {
    QMetaObject::invokeMethod(this, step, Qt::QueuedConnection);
}

// The layouts dropped here leave their scripts' garbage, collected now rather than during a show.
void KeyboardPanel::dropGarbage() {
    engine()->collectGarbage();
}

void KeyboardPanel::finishPreparing() {
    prepared_ = true;
    qCDebug(lcPlatform) << "keyboard panel prepared for its first show";
}

QRect KeyboardPanel::frame() const {
    return isVisible() ? geometry() : QRect();
}

void KeyboardPanel::keepAbove(QWidget* widget) {
    widget->setProperty(keptAbove, true);
}

void KeyboardPanel::setDoneKeyShown(bool shown) {
    if (rootObject())
        rootObject()->setProperty("doneKeyShown", shown);
}

bool KeyboardPanel::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    if (watched == parentWidget() && type == QEvent::Resize)
        place();
    else if ((type == QEvent::Show || type == QEvent::ZOrderChange) && liesOverKeys(watched))
        stackUnderKeptWidgets();
    return QQuickWidget::eventFilter(watched, event);
}

// A shown widget of the window, stacked over the shown keyboard, that is not kept above it.
bool KeyboardPanel::liesOverKeys(const QObject* watched) const {
    if (!isVisible() || watched == this || !watched->isWidgetType() || watched->parent() != parentWidget())
        return false;
    const auto* widget = static_cast<const QWidget*>(watched);
    const QObjectList& stack = parentWidget()->children();
    return widget->isVisible() && !widget->property(keptAbove).toBool() &&
           stack.indexOf(widget) > stack.indexOf(this);
}

// The keyboard's height follows from its width, so the width is given first, to the keyboard itself:
// a hidden view passes its size on only when shown. A narrow window's keyboard is as tall as the
// device's default keyboard, whose height the page fitting takes before the keyboard reports its
// own. The keyboard's height changes while it is fitted; the place is taken once, after. The view
// never takes an empty size, at which it stops drawing.
void KeyboardPanel::place() {
    const QWidget* window = parentWidget();
    if (!window || !rootObject() || placing_)
        return;
    const QScopedValueRollback<bool> placing(placing_, true);
    QMetaObject::invokeMethod(rootObject(), "fit", Q_ARG(QVariant, window->width()),
                              Q_ARG(QVariant, ScreenLayout::defaultKeyboardHeight(window->size())));
    const int height = keyboardHeight();
    const QRect frame(0, window->height() - height, window->width(), height);
    if (height <= 0 || frame == geometry())
        return;
    if (frame.width() != geometry().width())
        layOutKeysAfterNextFrame();
    setGeometry(frame);
    emit placed();
}

// A row of keys laid out for a new width keeps the widths of the last one where its keys' faces
// were drawn at the old size; laid out once more after the first drawing at the new width, every key
// takes its place for that width and is tapped where it is drawn. A panel resized while hidden
// draws its next frame when it shows again.
void KeyboardPanel::layOutKeysAfterNextFrame() {
    if (keysStale_)
        return;
    keysStale_ = true;
    connect(quickWindow(), &QQuickWindow::afterRendering, this, &KeyboardPanel::layOutKeysAgain,
            Qt::ConnectionType(Qt::QueuedConnection | Qt::SingleShotConnection));
}

void KeyboardPanel::layOutKeysAgain() {
    keysStale_ = false;
    if (isVisible())
        QMetaObject::invokeMethod(rootObject(), "layOutKeysAgain");
    else
        layOutKeysAfterNextFrame();
}

int KeyboardPanel::keyboardHeight() const {
    return qRound(rootObject()->implicitHeight());
}

void KeyboardPanel::stackUnderKeptWidgets() {
    raise();
    // Raising reorders the children: the order as it was is walked.
    const QObjectList siblings = parentWidget()->children();
    for (QObject* sibling : siblings) {
        auto* widget = qobject_cast<QWidget*>(sibling);
        if (widget && widget->property(keptAbove).toBool())
            widget->raise();
    }
}
