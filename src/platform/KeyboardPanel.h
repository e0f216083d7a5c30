#pragma once

#include <QQuickWidget>
#include <QRect>

#include <functional>

// Qt Virtual Keyboard's panel inside a window: at the window's bottom, as wide as the window, as tall
// as the keyboard's style makes it for that width and never lower than the device's default keyboard
// (Globe.mDefaultKeyBoardHeight). It shows while the input method's panel is visible, over the page
// and every panel of the window shown or raised meanwhile, and under the widgets kept above the
// keyboard. It never takes the focus, so its keys type into the focused editor of the window.
class KeyboardPanel : public QQuickWidget {
    Q_OBJECT
public:
    explicit KeyboardPanel(QWidget* window);

    // Shown: at the bottom of the window and over the page.
    void setShown(bool shown);
    // The panel's frame in the window; empty while it is hidden.
    QRect frame() const;

    // The first show was prepared, or came before it could be.
    bool isPrepared() const { return prepared_; }

    // A widget of the window that stays over the panel (toasts, alerts, the Done button).
    static void keepAbove(QWidget* widget);
    // The Done key shows over the keyboard's lower left: the key it lies on gives it its place.
    void setDoneKeyShown(bool shown);

public slots:
    // Does, hidden and in idle time, what the first show of the number pad would otherwise do:
    // builds it, then brings back the layout for the focused editor a turn later.
    void prepareFirstShow();

private slots:
    // Another layout puts other keys under the finger, though the panel stays where it was.
    void tellLayoutShown();

signals:
    // The panel took another place, after a size change of the window or of the keyboard.
    void placed();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void place();
    bool liesOverKeys(const QObject* watched) const;
    void stackUnderKeptWidgets();
    int keyboardHeight() const;
    void nextTurn(const std::function<void()>& step);
    void dropGarbage();
    void finishPreparing();
    void layOutKeysAfterNextFrame();
    void layOutKeysAgain();

    bool prepared_ = false;
    bool placing_ = false;
    // The width changed since the keys were last laid out anew; they are, after the next frame.
    bool keysStale_ = false;
};
