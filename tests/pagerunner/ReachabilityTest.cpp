/*
 * Checks what the page controller does when the network goes or comes back. A loss marks the
 * program offline and, when checking is switched on, starts a single network check; a return marks
 * it online and removes the loading overlay. The state lives in the shared globe, so each test
 * sets the flags it depends on before it reports the change.
 */
#include "PageRunnerFixture.h"

#include "platform/ProgressOverlay.h"

#include <QThread>

namespace {

using Reachability = PageRunnerTest;

TEST_F(Reachability, LosingTheNetworkGoesOfflineWithOneNetworkCheck) {
    globe()->isOpenCheckNetWork = true;
    globe()->isChickingNetWork = false;
    ViewController::reachabilityChanged(false);
    EXPECT_FALSE(globe()->isOnLine);
    EXPECT_TRUE(globe()->isChickingNetWork);
    const QPointer<QThread> first = globe()->netWorkCheckThread.get();
    // Without a first thread the comparison below would hold between two nulls and prove nothing.
    ASSERT_TRUE(first);
    ViewController::reachabilityChanged(false);
    EXPECT_EQ(globe()->netWorkCheckThread.get(), first);
}

TEST_F(Reachability, NoNetworkCheckWhenItIsSwitchedOff) {
    globe()->isOpenCheckNetWork = false;
    globe()->isChickingNetWork = false;
    ViewController::reachabilityChanged(false);
    EXPECT_FALSE(globe()->isOnLine);
    EXPECT_FALSE(globe()->isChickingNetWork);
}

TEST_F(Reachability, ComingBackOnlineTakesTheLoadingOverlayAway) {
    globe()->isOnLine = false;
    QPointer<ProgressOverlay> overlay = ProgressOverlay::showHUDAddedTo(controller, true);
    globe()->mProgress = QPointer<QWidget>(overlay.data());
    controller->reachabilityChangedInBackground(true);
    ASSERT_TRUE(waitUntil([&] { return overlay.isNull(); }));
    EXPECT_TRUE(globe()->isOnLine);
    EXPECT_FALSE(globe()->mProgress.get());
}

} // namespace
