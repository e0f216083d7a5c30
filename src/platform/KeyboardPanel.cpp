#include "platform/KeyboardPanel.h"

#include "core/Logging.h"

#include <QEvent>
#include <QQuickItem>
#include <QQuickWindow>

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
    window->installEventFilter(this);
    place();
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

QRect KeyboardPanel::frame() const {
    return isVisible() ? geometry() : QRect();
}

void KeyboardPanel::keepAbove(QWidget* widget) {
    widget->setProperty(keptAbove, true);
}

bool KeyboardPanel::eventFilter(QObject* watched, QEvent* event) {
    if (watched == parentWidget() && event->type() == QEvent::Resize)
        place();
    return QQuickWidget::eventFilter(watched, event);
}

// The keyboard's height follows from its width, so the width is given first, to the keyboard itself:
// a hidden view passes its size on only when shown. The view never takes an empty size, at which it
// stops drawing.
void KeyboardPanel::place() {
    const QWidget* window = parentWidget();
    if (!window || !rootObject())
        return;
    rootObject()->setWidth(window->width());
    const int height = keyboardHeight();
    const QRect frame(0, window->height() - height, window->width(), height);
    if (height <= 0 || frame == geometry())
        return;
    setGeometry(frame);
    emit placed();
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
