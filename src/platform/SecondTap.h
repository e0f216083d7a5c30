#pragma once

#include <QtGlobal>

class QInputDevice;

// A gloved tap often lands twice. When the first tap changed what is shown (a page came, an alert
// opened, a dialog page or a pop-up closed, ...), the second lands on what the first brought and
// would act on whatever lies there. A press by the same finger within the double-click interval of
// the last tap that acted, once what is shown changed since, is that second tap. The times are the
// events' own, as the finger gave them: a handling that keeps the second tap waiting in the queue,
// however long, does not let it through, and a tap after the interval acts at once.
class SecondTap {
public:
    // A tap lifted at the time acts; what is shown is what it lands on.
    void tapActs(const QInputDevice* finger, quint64 liftedAt);
    void shownChanged() { changed_ = true; }
    // Whether a press that landed at the time is the second tap of a double tap.
    bool isSecondTap(const QInputDevice* finger, quint64 pressedAt, int doubleClickIntervalMs) const;

private:
    // The finger of the last tap that acted, none before the first, and when it lifted.
    const QInputDevice* finger_ = nullptr;
    quint64 liftedAt_ = 0;
    // What is shown changed since that tap.
    bool changed_ = false;
};
