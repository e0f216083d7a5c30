#pragma once

#include <QObject>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <functional>

// What is left to build of a long main page once its first screenful shows. The rest is built in
// page order on a later turn of the event loop, after the first screenful has painted, or at once
// when the operator's input or anything else that needs the whole page comes first. The
// application's input is watched only while a rest is held.
class PageBuildRest : public QObject {
    Q_OBJECT
public:
    // A build pauses after its first screenful only with more than this many entities left: a short
    // rest costs less than the extra turn.
    static constexpr qsizetype leastLeft = 256;

    PageBuildRest();
    ~PageBuildRest() override;

    // How long the rest waits for the paint of a shown page that does not paint.
    static constexpr int paintWaitMs = 100;

    static bool worthPausing(qsizetype left) { return left > leastLeft; }
    // Holds the build of the rest until the page shown in the widget has painted, then the event
    // loop turns; a rest held before is built first.
    void hold(QWidget* page, std::function<void()> buildRest);
    // Builds the held rest now. Nothing while none is held, also from inside the rest's own build.
    void complete();
    bool pending() const { return bool(rest_); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    std::function<void()> rest_;
    // The window whose paint the rest waits for; null once it painted or when it is hidden.
    QPointer<QWidget> window_;
    QTimer turn_;
};
