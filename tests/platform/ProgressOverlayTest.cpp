#include "platform/ProgressOverlay.h"
#include "EventWait.h"

#include <QCoreApplication>
#include <QEvent>
#include <QPointer>

#include <gtest/gtest.h>

namespace {

TEST(ProgressOverlay, CoversItsViewUntilHidden) {
    QWidget view;
    view.resize(375, 667);
    view.show();
    EXPECT_FALSE(ProgressOverlay::hideHUDForView(&view, false));

    QPointer<ProgressOverlay> overlay = ProgressOverlay::showHUDAddedTo(&view, false);
    ASSERT_TRUE(overlay);
    overlay->setLabelText("Loading");
    EXPECT_TRUE(overlay->isVisible());
    EXPECT_EQ(overlay->geometry(), view.rect());
    view.resize(667, 375);
    EXPECT_EQ(overlay->geometry(), view.rect());

    EXPECT_TRUE(ProgressOverlay::hideHUDForView(&view, false));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(overlay.isNull());
    EXPECT_FALSE(ProgressOverlay::hideHUDForView(&view, false));
}

// Counts the paint events of the widget it watches.
class PaintCounter : public QObject {
public:
    int paints = 0;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        paints += event->type() == QEvent::Paint ? 1 : 0;
        return QObject::eventFilter(watched, event);
    }
};

TEST(ProgressOverlay, AFadingOverlayPaintsFromItsFirstVisibleStepOnly) {
    QWidget view;
    view.resize(375, 667);
    view.show();
    waitUntil([] { return false; }, 50);
    QPointer<ProgressOverlay> overlay = ProgressOverlay::showHUDAddedTo(&view, true);
    ASSERT_TRUE(overlay);
    PaintCounter counter;
    overlay->installEventFilter(&counter);
    EXPECT_TRUE(overlay->isVisible());

    QCoreApplication::processEvents();
    EXPECT_EQ(counter.paints, 0);
    EXPECT_TRUE(waitUntil([&] { return counter.paints > 0; }, 1000));
    // Hidden before its first step, it never paints at all.
    QPointer<ProgressOverlay> brief = ProgressOverlay::showHUDAddedTo(&view, true);
    PaintCounter briefCounter;
    brief->installEventFilter(&briefCounter);
    brief->hide(false);
    waitUntil([] { return false; }, 100);
    EXPECT_EQ(briefCounter.paints, 0);
}

} // namespace
