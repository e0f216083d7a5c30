/*
 * Checks which control the page builder makes for an input entity, and what it sets around it.
 * kindFor decides from type, param and height alone; build then makes the control, adds an icon
 * with its tap recognizer where one is due, and changes page flags on globe(). Those flags are
 * shared by the whole page, so the tests set them to the opposite of the expected value before
 * building. Geometry is checked in cells 16 wide on a screen 375 wide.
 */
#include "controls/InputControlTable.h"
#include "controls/BundleImage.h"
#include "controls/CheckBox.h"
#include "controls/Input.h"
#include "controls/Input7Type.h"
#include "controls/Input8Type.h"
#include "controls/InputIcon.h"
#include "controls/RadioButton.h"
#include "controls/RichBox.h"
#include "controls/UIScanImageTapGestureRecognizer.h"

#include "InputFixture.h"

#include <QLabel>
#include <QMouseEvent>

#include <gtest/gtest.h>

// The page builder's table from an input entity to its control, with the icons and the page's
// keyboard and scan flags that the build sets.

namespace {

using Kind = InputControlTable::Kind;

class InputControlTableTest : public ControlsTest {
protected:
    InputControlTable::Built build(const std::shared_ptr<InputEntity>& entity) {
        return InputControlTable::build(entity, &window, nullptr, {});
    }

    // Sends both halves of a click straight to the view, so a recognizer on it reacts before this
    // returns and the window need not be shown.
    static void tap(QWidget* view) {
        const QPointF inside(1, 1);
        QMouseEvent press(QEvent::MouseButtonPress, inside, view->mapToGlobal(inside), Qt::LeftButton,
                          Qt::LeftButton, Qt::NoModifier);
        QMouseEvent release(QEvent::MouseButtonRelease, inside, view->mapToGlobal(inside), Qt::LeftButton,
                            Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(view, &press);
        QCoreApplication::sendEvent(view, &release);
    }
};

TEST_F(InputControlTableTest, KindByTypeParamAndHeight) {
    // Types 1 and 2 need a param and turn from Input to RichBox at height 2. Types 4 and 9 get
    // their kind even with an empty param. Types 0, 3 and 11 have no kind.
    const struct {
        int type;
        const char* param;
        int height;
        Kind kind;
    } rows[] = {
        {1, "p", 0, Kind::Input},    {2, "p", 1, Kind::Input},        {1, "p", 2, Kind::RichBox},
        {2, "p", 5, Kind::RichBox},  {1, "", 0, Kind::None},          {2, "", 3, Kind::None},
        {3, "p", 0, Kind::None},     {4, "", 0, Kind::RadioButton},   {5, "p", 0, Kind::CheckBox},
        {6, "p", 0, Kind::Combobox}, {7, "p", 0, Kind::CameraInput},  {8, "p", 0, Kind::FileInput},
        {9, "", 0, Kind::DateInput}, {10, "p", 0, Kind::HiddenInput}, {11, "p", 0, Kind::None},
        {0, "p", 0, Kind::None},
    };
    for (const auto& row : rows) {
        auto entity = inputEntity(row.type);
        entity->param = QString::fromLatin1(row.param);
        entity->height = row.height;
        EXPECT_EQ(InputControlTable::kindFor(*entity), row.kind)
            << row.type << " " << row.param << " " << row.height;
    }
}

TEST_F(InputControlTableTest, EveryKindBuildsItsControl) {
    const std::pair<int, const char*> rows[] = {
        {1, "Input"},      {4, "RadioButton"}, {5, "CheckBox"}, {7, "Input7Type"},
        {8, "Input8Type"}, {9, "Input"},       {10, "Input"},
    };
    for (const auto& [type, className] : rows) {
        const auto built = build(inputEntity(type));
        ASSERT_NE(built.control, nullptr) << type;
        EXPECT_STREQ(built.control->metaObject()->className(), className) << type;
        // A hidden input gets no parent, so nobody else deletes it and the test has to. The other
        // controls belong to the window.
        EXPECT_EQ(built.control->parentWidget(), type == 10 ? nullptr : &window) << type;
        if (type == 10) {
            EXPECT_FALSE(built.control->isVisible()) << "a hidden input opens no window";
            delete built.control;
        }
    }
    auto tall = inputEntity(1);
    tall->height = 2;
    EXPECT_NE(qobject_cast<RichBox*>(build(tall).control), nullptr);
    // kindFor names a kind for type 6, yet build returns no control for it, so a caller must be
    // ready for null.
    EXPECT_EQ(build(inputEntity(6)).control, nullptr);
}

TEST_F(InputControlTableTest, ScanInputGetsTheScanIconInItsIconCellAndClearsTheKeyboardFlag) {
    globe()->isKeyBoardShowed = true;
    auto entity = inputEntity(1);
    entity->bar = 2;
    const auto built = build(entity);
    ASSERT_NE(built.iconTap, nullptr);
    EXPECT_EQ(built.iconTap->relativeInput(), built.control);
    EXPECT_EQ(built.control->width(), 160 + 16) << "ten cells and the icon cell";
    // The icon's view is 40 by 40 and a child of the input, flush with its right edge: x = 176 -
    // 40 = 136.
    EXPECT_EQ(built.iconTap->view()->geometry(), QRect(built.control->width() - 40, 0, 40, 40));
    EXPECT_TRUE(globe()->isExistScanerInput);
    EXPECT_FALSE(globe()->isKeyBoardShowed);

    QWidget* tapped = nullptr;
    QObject::connect(
        built.iconTap, &UIScanImageTapGestureRecognizer::tapped,
        [&](UIScanImageTapGestureRecognizer* recognizer) { tapped = recognizer->relativeInput(); });
    tap(built.iconTap->view());
    EXPECT_EQ(tapped, built.control);
}

TEST_F(InputControlTableTest, InputsNearTheRightEdgeShowTheirIconsWholeOnTheScreen) {
    // From x 176: eleven cells end at 352, which leaves no room for the icon cell and a spare one;
    // twelve cells end at 368.
    const struct {
        const char* what;
        int type;
        int bar;
        int cells;
        int right;
    } rows[] = {
        {"scan input", 1, 2, 11, 375 - 16},
        {"scan input reaching the edge", 1, 3, 30, 375 - 32},
        {"date input widened up to the edge", 9, 0, 12, 375},
    };
    for (const auto& row : rows) {
        auto entity = inputEntity(row.type, 12, 1, row.cells);
        entity->bar = row.bar;
        const auto built = build(entity);
        ASSERT_NE(built.iconTap, nullptr) << row.what;
        const QRect field = built.control->geometry();
        // Adds x and width because QRect::right() is one less than their sum.
        EXPECT_EQ(field.x() + field.width(), row.right) << row.what;
        // The icon's geometry is relative to the field, so it is moved into the window's
        // coordinates before the two are compared.
        const QRect icon = built.iconTap->view()->geometry().translated(field.topLeft());
        EXPECT_TRUE(field.contains(icon)) << row.what;
    }
}

TEST_F(InputControlTableTest, PageScanButtonLeavesTheInputWithoutIcon) {
    globe()->isExistFunc34Button = true;
    globe()->isKeyBoardShowed = true;
    auto entity = inputEntity(1);
    entity->bar = 3;
    const auto built = build(entity);
    EXPECT_EQ(built.iconTap, nullptr);
    // The page is still marked as having a scan input although this one has no icon. The keyboard
    // flag is cleared only together with the icon, so here it stays set.
    EXPECT_TRUE(globe()->isExistScanerInput);
    EXPECT_TRUE(globe()->isKeyBoardShowed);
}

TEST_F(InputControlTableTest, KeyboardFlagByFormatAndScanMode) {
    const struct {
        int format, bar;
        bool keyboardShowed;
        bool systemKeyboard;
    } rows[] = {{1, 0, true, true},  {7, 0, false, false}, {128, 0, false, false},
                {1, 4, false, true}, {1, 22, false, true}, {1, 1, true, true}};
    for (const auto& row : rows) {
        // Set again in each round, because a build that clears the flag would otherwise decide the
        // result of the next row.
        globe()->isKeyBoardShowed = true;
        auto entity = inputEntity(1);
        entity->format = row.format;
        entity->bar = row.bar;
        auto* input = static_cast<Input*>(build(entity).control);
        EXPECT_EQ(globe()->isKeyBoardShowed, row.keyboardShowed) << row.format << " " << row.bar;
        EXPECT_EQ(input->usesSystemKeyboard(), row.systemKeyboard) << row.format << " " << row.bar;
    }
}

TEST_F(InputControlTableTest, DateAndFileInputsCarryTheirIcons) {
    const auto date = build(inputEntity(9));
    ASSERT_NE(date.iconTap, nullptr);
    // The date input grows by the width of its calendar picture, while the file input below keeps
    // its ten cells, 160, and has its icon within them.
    EXPECT_EQ(date.control->width(), 160 + BundleImage::pixmap(InputIcon::calendarImage).width());

    const auto file = build(inputEntity(8));
    ASSERT_NE(file.iconTap, nullptr);
    EXPECT_EQ(file.control->width(), 160);
    EXPECT_EQ(file.iconTap->relativeInput(), file.control);
}

TEST_F(InputControlTableTest, MultiLineScanInputTapsOnItsImageView) {
    auto entity = inputEntity(1);
    entity->height = 3;
    entity->bar = 2;
    const auto built = build(entity);
    auto* box = qobject_cast<RichBox*>(built.control);
    ASSERT_NE(box, nullptr);
    ASSERT_NE(built.iconTap, nullptr);
    EXPECT_EQ(built.iconTap->view(), static_cast<QWidget*>(box->imageView));
    // For a multi-line input the recognizer points to a child of the box and not to the box
    // itself, so code that compares relativeInput with the built control does not find a match
    // here.
    EXPECT_EQ(built.iconTap->relativeInput()->parentWidget(), box);
}

} // namespace
