#include "platform/ProgressOverlay.h"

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

} // namespace
