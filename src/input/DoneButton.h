#pragma once

#include <QAbstractButton>
#include <QPointer>

// The Done key laid over the on-screen number pad. The panel is a window above the main window,
// so the key is a small window of its own above the panel; it never takes the focus, and its
// frame is given in the coordinates of the window the panel lies over.
class DoneButton : public QAbstractButton {
    Q_OBJECT
public:
    explicit DoneButton(QWidget* keyboardWindow);

    void setFrameInWindow(const QRect& frame);
    QRect frameInWindow() const { return frame_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QPointer<QWidget> window_;
    QRect frame_;
};
