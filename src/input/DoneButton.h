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

    ~DoneButton() override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    // Tells the keyboard in the window whether a Done key lies over it, this one left out while it
    // goes: an old key goes after the new one has come.
    void tellKeyboard(const DoneButton* leaving = nullptr) const;
};
