/*
 * Opens the photo library chooser over a phone-sized window and checks its layout and its answers.
 * The fixture presents the picker, collects what its callback delivers and finds the file dialog
 * among the window's children. The tests then measure or click the dialog's own buttons, so they
 * cover what a user can reach on the screen. A cancel has to arrive as one answer without a value,
 * also after the window has been turned.
 */
#include "EventWait.h"
#include "platform/ImagePicker.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// The album chooser over a phone-sized window.
class AlbumChooserTest : public ::testing::Test {
protected:
    void SetUp() override {
        window.resize(375, 667);
        window.show();
        picker.present(&window, ImagePicker::SourceType::PhotoLibrary,
                       [this](const std::optional<ImagePickerInfo>& answer) { answers.append(answer); });
        // Remains null if the picker opened no dialog inside the window, so each test checks it
        // before using button().
        chooser = window.findChild<QFileDialog*>();
    }

    QPushButton* button(QDialogButtonBox::StandardButton which) const {
        auto* box = chooser->findChild<QDialogButtonBox*>();
        return box ? box->button(which) : nullptr;
    }
    bool onScreen(QWidget* widget) const {
        // The button's position is mapped into window coordinates first, as its own is relative to
        // its parent. The whole rectangle has to fit: a button 100 wide starting at x 300 would
        // stick out of a window 375 wide.
        return window.rect().contains(QRect(widget->mapTo(&window, QPoint(0, 0)), widget->size()));
    }

    QWidget window;
    SystemImagePicker picker;
    QFileDialog* chooser = nullptr;
    QList<std::optional<ImagePickerInfo>> answers;
};

TEST_F(AlbumChooserTest, FillsTheNarrowScreenWithItsButtonsOnIt) {
    ASSERT_NE(chooser, nullptr);
    EXPECT_EQ(chooser->geometry(), window.rect());
    for (auto which : {QDialogButtonBox::Open, QDialogButtonBox::Cancel}) {
        QPushButton* shown = button(which);
        ASSERT_NE(shown, nullptr) << which;
        EXPECT_TRUE(onScreen(shown)) << which;
    }
    // A focused name field would bring up the keyboard over the buttons.
    EXPECT_EQ(qobject_cast<QLineEdit*>(QApplication::focusWidget()), nullptr);
}

TEST_F(AlbumChooserTest, CancelAnswersNothingOnce) {
    ASSERT_NE(chooser, nullptr);
    QPushButton* cancel = button(QDialogButtonBox::Cancel);
    ASSERT_NE(cancel, nullptr);
    QTest::mouseClick(cancel, Qt::LeftButton, {}, cancel->rect().center());
    ASSERT_EQ(answers.size(), 1);
    EXPECT_FALSE(answers[0].has_value());
    // The dialog goes away after the answer, not with it. Counting again once it is gone shows
    // that closing does not answer a second time.
    EXPECT_TRUE(waitUntil([&] { return window.findChild<QFileDialog*>() == nullptr; }));
    EXPECT_EQ(answers.size(), 1);
}

// The window turns and turns back while the chooser is open: the chooser covers the whole window at
// every size, so the page below takes no click, and its buttons lie on it and take one.
TEST_F(AlbumChooserTest, ATurnKeepsItOverTheWholeWindowWithItsButtonsInReach) {
    ASSERT_NE(chooser, nullptr);
    // The sizes go through wide, large and tall and end at the starting size, so shrinking is
    // covered as well as growing.
    for (const QSize size : {QSize(667, 375), QSize(1280, 800), QSize(800, 1280), QSize(375, 667)}) {
        const std::string what = std::to_string(size.width()) + "x" + std::to_string(size.height());
        window.resize(size);
        EXPECT_TRUE(waitUntil([&] { return chooser->geometry() == window.rect(); })) << what;
        for (auto which : {QDialogButtonBox::Open, QDialogButtonBox::Cancel}) {
            QPushButton* shown = button(which);
            ASSERT_NE(shown, nullptr) << what;
            EXPECT_TRUE(onScreen(shown)) << what << " " << which;
            // childAt gives the topmost widget at that point, so this fails if anything covers the
            // middle of the button even though its geometry is right.
            EXPECT_EQ(window.childAt(shown->mapTo(&window, shown->rect().center())), shown)
                << what << " " << which;
        }
    }
    QPushButton* cancel = button(QDialogButtonBox::Cancel);
    QTest::mouseClick(cancel, Qt::LeftButton, {}, cancel->rect().center());
    ASSERT_EQ(answers.size(), 1);
    EXPECT_FALSE(answers[0].has_value());
}

} // namespace
