/*
 * Checks that the navigation controller answers rotation questions for the screen on top and keeps
 * its stack in order. Pushing and popping change which screen is asked, and the root stays
 * whatever is popped.
 */
#include "controls/BaseNavigationController.h"

#include <QCoreApplication>
#include <QEvent>
#include <QPointer>

#include <gtest/gtest.h>

namespace {

// Gives its own rotation answers through ScreenRotation. The plain QWidget used as root has none,
// so the controller falls back to its defaults for it.
class PortraitOnlyScreen : public QWidget, public ScreenRotation {
public:
    bool shouldAutorotate() const override { return false; }
    int supportedInterfaceOrientations() const override { return InterfaceOrientationMask::portrait; }
};

TEST(BaseNavigationController, RotationFollowsTheScreenOnTop) {
    BaseNavigationController navi(new QWidget);
    EXPECT_TRUE(navi.shouldAutorotate());
    EXPECT_EQ(navi.supportedInterfaceOrientations(), InterfaceOrientationMask::allButUpsideDown);

    auto* refusing = new PortraitOnlyScreen;
    navi.pushViewController(refusing, true);
    EXPECT_EQ(navi.topViewController(), refusing);
    EXPECT_EQ(navi.currentWidget(), refusing);
    EXPECT_FALSE(navi.shouldAutorotate());
    EXPECT_EQ(navi.supportedInterfaceOrientations(), InterfaceOrientationMask::portrait);

    ASSERT_TRUE(navi.popViewControllerAnimated(true));
    EXPECT_TRUE(navi.shouldAutorotate());
    EXPECT_EQ(navi.supportedInterfaceOrientations(), InterfaceOrientationMask::allButUpsideDown);
}

TEST(BaseNavigationController, TheRootIsNeverPoppedAndPoppedScreensAreReleased) {
    auto* root = new QWidget;
    BaseNavigationController navi(root);
    EXPECT_FALSE(navi.popViewControllerAnimated(false));
    EXPECT_EQ(navi.topViewController(), root);

    QPointer<QWidget> pushed = new QWidget;
    navi.pushViewController(pushed, false);
    // Pushing the screen already on top adds nothing, so a single pop leads back to the root.
    navi.pushViewController(pushed, false);
    EXPECT_EQ(navi.viewControllers(), (QList<QWidget*>{root, pushed}));
    ASSERT_TRUE(navi.popViewControllerAnimated(false));
    EXPECT_EQ(navi.currentWidget(), root);
    // Popped screens are deleted later, not at once. No event loop runs here, so the deletion is
    // delivered by hand before the QPointer is checked.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(pushed.isNull());
}

} // namespace
