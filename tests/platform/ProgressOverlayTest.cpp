#include "platform/ProgressOverlay.h"
#include "EventWait.h"

#include <QCoreApplication>
#include <QEvent>
#include <QLineEdit>
#include <QPointer>
#include <QTest>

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
    PaintCounter viewCounter;
    view.installEventFilter(&viewCounter);
    view.show();
    ASSERT_TRUE(waitUntil([&] { return viewCounter.paints > 0; }));
    QPointer<ProgressOverlay> overlay = ProgressOverlay::showHUDAddedTo(&view, true);
    ASSERT_TRUE(overlay);
    PaintCounter counter;
    overlay->installEventFilter(&counter);
    EXPECT_TRUE(overlay->isVisible());

    QCoreApplication::processEvents();
    EXPECT_EQ(counter.paints, 0);
    EXPECT_TRUE(waitUntil([&] { return counter.paints > 0; }));
    // Hidden before its first step, it never paints at all.
    QPointer<ProgressOverlay> brief = ProgressOverlay::showHUDAddedTo(&view, true);
    PaintCounter briefCounter;
    brief->installEventFilter(&briefCounter);
    brief->hide(false);
    waitAndSeeNothing(100);
    EXPECT_EQ(briefCounter.paints, 0);
}

// Keys go to the window's focused editor as the screen gives them: beneath the overlay they go
// nowhere, while an editor of the overlay's own box, or one stacked above the overlay, takes them;
// once the overlay is hidden, or while one shows that lets touches through, the editor beneath takes
// them again.
TEST(ProgressOverlay, KeysForAnEditorBeneathGoNowhereWhileItShows) {
    QWidget view;
    view.resize(375, 667);
    auto* beneath = new QLineEdit(&view);
    view.show();
    QPointer<ProgressOverlay> overlay = ProgressOverlay::showHUDAddedTo(&view, false);
    ASSERT_TRUE(overlay);
    auto* inBox = new QLineEdit();
    overlay->setCustomView(inBox);
    auto* above = new QLineEdit(&view);
    above->show();
    above->raise();

    struct Case {
        const char* name;
        QLineEdit* editor;
        const char* typed;
    };
    for (const Case& c : {Case{"beneath", beneath, ""}, Case{"in the box", inBox, "ab"},
                          Case{"stacked above", above, "ab"}}) {
        c.editor->setFocus();
        ASSERT_EQ(view.focusWidget(), c.editor) << c.name;
        QTest::keyClick(view.windowHandle(), 'a');
        QTest::keyClick(view.windowHandle(), 'b');
        EXPECT_EQ(c.editor->text(), QLatin1String(c.typed)) << c.name;
    }

    overlay->hide(false);
    ProgressOverlay* notice = ProgressOverlay::showHUDAddedTo(&view, false);
    notice->setAttribute(Qt::WA_TransparentForMouseEvents);
    beneath->setFocus();
    QTest::keyClick(view.windowHandle(), 'c');
    EXPECT_EQ(beneath->text(), QStringLiteral("c"));
}

} // namespace
