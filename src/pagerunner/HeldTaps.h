#pragma once

#include <QObject>
#include <QPointer>

#include <functional>

class Button;

// A hint holds the page still while it sounds: its buttons are locked. A button tapped meanwhile
// is pressed once the hint ends, as a busy page takes a tap when it is free again, rather than
// going unheard.
class HeldTaps : public QObject {
public:
    HeldTaps(std::function<void(Button*)> press, QObject* parent);

    // The page's controls are locked from now on; the buttons among them keep their taps.
    void hold(const QList<QWidget*>& controls);
    // The lock is lifted: the first button tapped while it lasted is pressed, after the caller.
    void release();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    std::function<void(Button*)> press_;
    QList<QPointer<Button>> held_;
    QPointer<Button> tapped_;
};
