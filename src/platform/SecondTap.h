#pragma once

#include "platform/ShownControls.h"

#include <QPoint>
#include <QtGlobal>

#include <optional>

class QInputDevice;

// A gloved tap often lands twice, and the bounce lands where the first tap landed, on what the first
// left there, which may be something the first brought (a page, a panel, a list or the keyboard
// came, went or moved, or the keyboard drew other keys) and would act on whatever lies there. A
// press by the same finger within a phone's double-tap window of the last tap that acted is that
// second tap when it lands within a finger's slop of the first and the control under it did not
// stand there, at that place, when the first acted, or, wherever it lands, when the first handed in
// a request (sent or stored): it acts on nothing. A press further off is a tap of its own however
// quick it comes, as the next key is after a key that drew the keyboard's other keys; the same
// control where it was takes each tap, a key or a checkbox as quick as the finger goes. Refused taps
// keep the window open, so a burst acts on nothing until the finger rests. The times are the
// events' own, as the finger gave them: a handling that keeps the second tap waiting in the queue,
// however long, does not let it through, and a tap after the window acts at once.
class SecondTap {
public:
    // A phone's double-tap timeout, from the first tap's lift to the second's press.
    static constexpr quint64 windowMilliseconds = 300;
    // How far from the first tap a bounce lands, some 2.5 mm: under half the width of a key of the
    // on-screen keyboard in a phone-sized window (some 37 points), so that the next key lies outside.
    static constexpr int slopPoints = 15;

    // A tap lifted at the time, at the global point, acts on what is shown now.
    void tapActs(const QInputDevice* finger, quint64 liftedAt, const QPoint& at);
    // The tap that acted last handed a request in.
    void requestHandedIn() { handedIn_ = true; }
    // A key pressed at the time handed a request in.
    void keySent(quint64 pressedAt) { keySentAt_ = pressedAt; }
    // A second tap acted on nothing; it lifted at the time.
    void refused(const QInputDevice* finger, quint64 liftedAt);
    // A drag ends the taps before it.
    void forget() { finger_ = nullptr; }
    // Whether a press that landed at the time, at the global point, is the second tap of a double tap.
    bool isSecondTap(const QInputDevice* finger, quint64 pressedAt, const QPoint& at) const;

private:
    bool withinWindow(const QInputDevice* finger, quint64 pressedAt) const;
    bool withinSlop(const QPoint& at) const;
    bool withinKeyWindow(quint64 pressedAt) const;

    // The finger of the last tap that acted, none before the first, where it lifted, and when it, or
    // a second tap after it, lifted.
    const QInputDevice* finger_ = nullptr;
    QPoint place_;
    quint64 liftedAt_ = 0;
    // What that tap acted on.
    ShownControls shown_;
    bool handedIn_ = false;
    // When the last key that handed a request in was pressed, until a tap acts after it.
    std::optional<quint64> keySentAt_;
};
