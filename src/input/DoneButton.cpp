/*
 * Draws an image key over the keyboard and keeps the window's KeyboardPanel told whether such a
 * key is there. Showing, hiding and destroying a key all end in tellKeyboard, which looks through
 * the window's keys afresh instead of keeping a count. The panel and the keys must be direct
 * children of the same window; without a panel nothing is told.
 */
#include "input/DoneButton.h"

#include "controls/BundleImage.h"
#include "platform/KeyboardPanel.h"

#include <QPainter>

#include <algorithm>

DoneButton::DoneButton(QWidget* keyboardWindow) : QAbstractButton(keyboardWindow) {
    setFocusPolicy(Qt::NoFocus);
    setObjectName(QStringLiteral("doneButton"));
    KeyboardPanel::keepAbove(this);
}

DoneButton::~DoneButton() {
    // The key is still a child of the window at this point, so the search would find it; it is
    // passed along to be left out.
    tellKeyboard(this);
}

void DoneButton::setFrameInWindow(const QRect& frame) {
    setGeometry(frame);
}

// The image is not dimmed while pressed: the pressed state has an image of its own.
void DoneButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const QPixmap image =
        BundleImage::pixmap(isDown() ? QStringLiteral("done_down.png") : QStringLiteral("done_up.png"));
    painter.drawPixmap(rect(), image);
}

void DoneButton::showEvent(QShowEvent* event) {
    QAbstractButton::showEvent(event);
    tellKeyboard();
}

void DoneButton::hideEvent(QHideEvent* event) {
    QAbstractButton::hideEvent(event);
    tellKeyboard();
}

void DoneButton::tellKeyboard(const DoneButton* leaving) const {
    QWidget* window = parentWidget();
    auto* keyboard =
        window ? window->findChild<KeyboardPanel*>(QString(), Qt::FindDirectChildrenOnly) : nullptr;
    if (!keyboard)
        return;
    const QList<DoneButton*> keys = window->findChildren<DoneButton*>(QString(), Qt::FindDirectChildrenOnly);
    keyboard->setDoneKeyShown(std::any_of(keys.begin(), keys.end(), [leaving](const DoneButton* key) {
        // isHidden reads the key's own state, so a key that was shown still counts while its
        // window is hidden.
        return key != leaving && !key->isHidden();
    }));
}
