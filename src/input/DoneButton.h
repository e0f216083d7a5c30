#pragma once

#include <QAbstractButton>

// The Done key laid over the on-screen number pad, which lies inside the window: the key is a child
// of the window, kept above the keyboard's panel. It never takes the focus; its frame is given in
// the window's coordinates.
class DoneButton : public QAbstractButton {
    Q_OBJECT
public:
    explicit DoneButton(QWidget* keyboardWindow);

    void setFrameInWindow(const QRect& frame);
    QRect frameInWindow() const { return geometry(); }

protected:
    void paintEvent(QPaintEvent* event) override;
};
