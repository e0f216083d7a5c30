/*
 * Builds an Input over an entity and checks what the entity's fields, the page state in globe()
 * and the configuration turn into: frame, keyboard, first text, value and colours. Most of that is
 * set before the widget is constructed; a few tests change it afterwards to show that it is read
 * late. Keys and focus changes go in as events, and a RecordingHooks object holds what the input
 * reported.
 */
#include "controls/Input.h"
#include "controls/InputKeyboard.h"

#include "InputFixture.h"

#include <QApplication>
#include <QClipboard>
#include <QFocusEvent>

#include <gtest/gtest.h>

// The one-line input: its frame on the grid, keyboard, first text, value, looks, and the edit
// hooks through which the input side sees every change.

namespace {

class InputTest : public ControlsTest {};

// Each byte is a digit counted from 1, so 1, 1, 1 is length 0. The row 3, 4, 5 gives 2 + 3 * 200 +
// 4 * 40000 = 160602. Bytes of 0 are not clamped: -1 - 200 - 40000 = -40201, so the result can be
// negative.
TEST_F(InputTest, MaximumLengthCountsTheThreeBytesAsBase200DigitsFromOne) {
    const struct {
        int len1, len2, len3, length;
    } rows[] = {
        {1, 1, 1, 0},         {6, 1, 1, 5},      {1, 2, 1, 200},    {1, 1, 2, 40000},
        {200, 200, 1, 39999}, {3, 4, 5, 160602}, {0, 0, 0, -40201},
    };
    for (const auto& row : rows) {
        auto entity = inputEntity(1);
        entity->len1 = row.len1;
        entity->len2 = row.len2;
        entity->len3 = row.len3;
        EXPECT_EQ(Input::getInputLength(*entity), row.length)
            << row.len1 << " " << row.len2 << " " << row.len3;
        EXPECT_EQ(Input::getInputLength(*entity),
                  (row.len1 - 1) + (row.len2 - 1) * 200 + (row.len3 - 1) * 40000);
    }
}

// Without a width or a length the input takes ten cells, 160 points. Length 5 gives six cells, 96,
// and a width of 4 cells outranks it with 64. Column 20 begins at 19 * 16 = 304, which leaves 375
// - 304 = 71 points; column 30 begins past the edge, at 464, and keeps its 160.
TEST_F(InputTest, WidthFollowsCellsLengthAndTheScreenEdge) {
    // Grid: cells of 16 points on a screen 375 points wide; a scan icon reserves one cell.
    const struct {
        // A bar of 2 or 12 brings the scan icon, 0 or 4 does not. The icon widens 160 to 176 at
        // column 1; at column 13, where 183 points are left, it ends the input one cell short of
        // the edge, at 167.
        int column, width, len1, bar;
        int expected;
    } rows[] = {
        {1, 0, 0, 0, 160},  {1, 0, 1, 0, 160},   {1, 0, 6, 0, 96},   {1, 4, 6, 0, 64},   {1, 0, 1, 2, 176},
        {20, 0, 1, 2, 39},  {20, 0, 1, 0, 71},   {13, 0, 1, 2, 167}, {13, 0, 1, 0, 160}, {30, 0, 1, 2, 160},
        {30, 0, 1, 0, 160}, {13, 0, 1, 12, 167}, {13, 0, 1, 4, 160},
    };
    for (const auto& row : rows) {
        auto entity = inputEntity(1, row.column, 1, row.width);
        entity->len1 = row.len1;
        entity->bar = row.bar;
        Input input(entity);
        EXPECT_EQ(input.width(), row.expected)
            << row.column << " " << row.width << " " << row.len1 << " " << row.bar;
    }
}

TEST_F(InputTest, ScanIconCellIsNotReservedWhenThePageHasAScanButton) {
    globe()->isExistFunc34Button = true;
    auto entity = inputEntity(1);
    entity->bar = 2;
    EXPECT_EQ(Input(entity).width(), 160);
}

// Column 3 puts the left edge at 2 * 16 = 32. The bottom edge, 80 + 60 = 140, becomes
// globe()->highestUI, so constructing an input also changes page state.
TEST_F(InputTest, HeightIsOneRowGrownWithTheFontAndRaisesThePageExtents) {
    auto entity = inputEntity(1, 3, 5);
    entity->size = 2;
    entity->height = 3;
    Input input(entity);
    EXPECT_EQ(input.geometry(), QRect(32, 80, 160, 60));
    EXPECT_FLOAT_EQ(globe()->highestUI, 140);
}

// The 0x80 bit selects a second reading of the low digits: 2 asks for AsciiCapable but 0x82 for
// Twitter, and 3 and 0x83 are the other way round.
TEST_F(InputTest, KeyboardKindByFormat) {
    const std::pair<int, KeyboardKind> rows[] = {
        {0, KeyboardKind::NumberPad},
        {1, KeyboardKind::NumberPad},
        {2, KeyboardKind::AsciiCapable},
        {4, KeyboardKind::AsciiCapable},
        {6, KeyboardKind::AsciiCapable},
        {3, KeyboardKind::Twitter},
        {5, KeyboardKind::Twitter},
        {8, KeyboardKind::Twitter},
        {7, KeyboardKind::PlatformDefault},
        {11, KeyboardKind::NumberPad},
        {0x80, KeyboardKind::PlatformDefault},
        {0x81, KeyboardKind::NumberPad},
        {0x82, KeyboardKind::Twitter},
        {0x8C, KeyboardKind::Twitter},
        {0x83, KeyboardKind::AsciiCapable},
        {0x85, KeyboardKind::NumbersAndPunctuation},
        {0x8F, KeyboardKind::NumbersAndPunctuation},
        {0xA9, KeyboardKind::Twitter},
        {0xA1, KeyboardKind::NumberPad},
    };
    for (const auto& [format, kind] : rows)
        EXPECT_EQ(InputKeyboard::kindForFormat(format), kind) << format;
}

// The kind found from the format has to reach Qt as hints. Format 1 is a NumberPad, hence digits
// only; format 2 is AsciiCapable, hence Latin only, and hides what is typed as well.
TEST_F(InputTest, KeyboardIsRecordedAsInputHints) {
    auto digits = inputEntity(1);
    digits->format = 1;
    const Qt::InputMethodHints digitHints = Input(digits).inputMethodHints();
    EXPECT_TRUE(digitHints.testFlag(Qt::ImhDigitsOnly));
    EXPECT_TRUE(digitHints.testFlag(Qt::ImhNoAutoUppercase));
    EXPECT_TRUE(digitHints.testFlag(Qt::ImhNoPredictiveText));

    auto password = inputEntity(2);
    password->format = 2;
    Input secret(password);
    EXPECT_EQ(secret.echoMode(), QLineEdit::Password);
    EXPECT_TRUE(secret.inputMethodHints().testFlag(Qt::ImhHiddenText));
    EXPECT_TRUE(secret.inputMethodHints().testFlag(Qt::ImhLatinOnly));
}

// Focus 3 and values from 7 up turn the system keyboard on; 0 to 8 covers both neighbours of 3 and
// both sides of the step at 7.
TEST_F(InputTest, FocusOptionsDecideOnTheSystemKeyboard) {
    for (int focus = 0; focus <= 8; ++focus) {
        auto entity = inputEntity(1);
        entity->focus = focus;
        Input input(entity);
        const bool keyboard = focus == 3 || focus >= 7;
        EXPECT_EQ(input.usesSystemKeyboard(), keyboard) << focus;
        EXPECT_EQ(input.testAttribute(Qt::WA_InputMethodEnabled), keyboard) << focus;
    }
}

// A default that begins with = is a key into previousBatchPageParams. A key that is not there
// gives an empty text, not the text =none itself.
TEST_F(InputTest, FirstTextComesFromThePreviousBatchPageThePopUpOrTheDefault) {
    globe()->previousBatchPageParams = QVariantMap{{QStringLiteral("qty"), QStringLiteral("5")}};
    auto entity = inputEntity(1);
    entity->defaultValue = QStringLiteral("=qty");
    EXPECT_EQ(Input(entity).shownText(), QStringLiteral("5"));
    entity->defaultValue = QStringLiteral("=none");
    EXPECT_EQ(Input(entity).shownText(), QString());

    globe()->isShowPopup = true;
    // An empty pop-up value counts as none, and the default shows. A filled one wins, but only
    // while isShowPopup is set: popupDict still holds p when the last check finds d again.
    globe()->popupDict = QVariantMap{{QStringLiteral("field"), QString()}};
    entity->defaultValue = QStringLiteral("d");
    EXPECT_EQ(Input(entity).shownText(), QStringLiteral("d"));
    globe()->popupDict = QVariantMap{{QStringLiteral("field"), QStringLiteral("p")}};
    EXPECT_EQ(Input(entity).shownText(), QStringLiteral("p"));
    globe()->isShowPopup = false;
    EXPECT_EQ(Input(entity).shownText(), QStringLiteral("d"));
}

// The separators stay in the widget and are dropped when text() is called. The format is read from
// the shared entity at that moment, so the change to format 1 below brings the commas back.
TEST_F(InputTest, ValueOfFormat11DropsThousandsSeparators) {
    auto entity = inputEntity(1);
    entity->format = 11;
    Input input(entity);
    input.setText(QStringLiteral("1,234,567"));
    EXPECT_EQ(input.text(), QStringLiteral("1234567"));
    entity->format = 1;
    EXPECT_EQ(input.text(), QStringLiteral("1,234,567"));
}

// A position of 1, 2 or 3 outranks the mode: mode 4 alone aligns right, but left with position 1.
// Position 0 leaves the choice to the mode.
TEST_F(InputTest, AlignmentFromModeAndPositionAndHiddenFlag) {
    const struct {
        int mode, position;
        Qt::Alignment horizontal;
    } rows[] = {
        {4, 0, Qt::AlignRight}, {5, 0, Qt::AlignHCenter}, {0, 0, Qt::AlignLeft},  {4, 1, Qt::AlignLeft},
        {0, 2, Qt::AlignRight}, {0, 3, Qt::AlignHCenter}, {4, 12, Qt::AlignLeft},
    };
    for (const auto& row : rows) {
        auto entity = inputEntity(1);
        entity->mode = row.mode;
        entity->position = row.position;
        Input input(entity);
        EXPECT_EQ(input.alignment() & Qt::AlignHorizontal_Mask, row.horizontal)
            << row.mode << " " << row.position;
        EXPECT_TRUE(input.alignment().testFlag(Qt::AlignTop));
    }
    auto hidden = inputEntity(1);
    hidden->visible = 1;
    EXPECT_TRUE(Input(hidden).isHidden());
}

TEST_F(InputTest, ColoursOfTheEntityAndOfTheFocus) {
    auto entity = inputEntity(1);
    entity->bgColor = QStringLiteral("#00FF00");
    entity->fgColor = QStringLiteral("nocolour");
    Input input(entity);
    EXPECT_EQ(input.look().background, QColor(0, 255, 0));
    EXPECT_EQ(input.look().text, QColor(Qt::black));
    EXPECT_EQ(input.look().cornerRadius, 2);

    setConfig(QStringLiteral("InputFocusBgColor"), QStringLiteral("#112233"));
    setConfig(QStringLiteral("InputFocusFgColor"), QStringLiteral("#445566"));
    input.hDrectBorderStyle();
    EXPECT_EQ(input.look().background, QColor(0x11, 0x22, 0x33));
    EXPECT_EQ(input.look().text, QColor(0x44, 0x55, 0x66));
    EXPECT_EQ(input.look().border, InputLook::orange);
    EXPECT_TRUE(input.look().glow);

    // Restoring brings back the entity's background but not the whole first look: the corner
    // radius was 2 after construction and is 0 now.
    input.restoreHDrectBorderStyle();
    EXPECT_EQ(input.look().background, QColor(0, 255, 0));
    EXPECT_EQ(input.look().border, InputLook::grey);
    EXPECT_FALSE(input.look().glow);
    EXPECT_EQ(input.look().cornerRadius, 0);

    // QColor itself would read this three-digit form as white; as a focus colour it gives a
    // transparent background.
    setConfig(QStringLiteral("InputFocusBgColor"), QStringLiteral("#FFF"));
    input.hDrectBorderStyle();
    EXPECT_EQ(input.look().background, QColor(Qt::transparent));
}

TEST_F(InputTest, BackgroundPictureFromTheDownloadFolder) {
    writePicture(QStringLiteral("bg.png"), Qt::red);
    auto entity = inputEntity(1);
    entity->bgColor = QStringLiteral("bg.png");
    EXPECT_FALSE(Input(entity).look().backgroundImage.isNull());
    entity->bgColor = QStringLiteral("../bg.png");
    EXPECT_TRUE(Input(entity).look().backgroundImage.isNull());
}

// The widget is disabled at once, but its colours change later, from the event loop. So white is
// checked first and the dark grey is waited for.
TEST_F(InputTest, DisabledInputTurnsDarkGreyAfterATenthOfASecond) {
    auto entity = inputEntity(1);
    entity->disable = 1;
    Input input(entity);
    EXPECT_FALSE(input.isEnabled());
    EXPECT_EQ(input.look().background, QColor(Qt::white));
    EXPECT_TRUE(waitUntil([&] { return input.look().background == InputLook::darkGrey; }));
    EXPECT_EQ(input.look().text, QColor(Qt::white));

    input.normalUse();
    EXPECT_TRUE(input.isEnabled());
    EXPECT_EQ(input.look().background, QColor(Qt::white));
    EXPECT_EQ(input.look().text, QColor(Qt::black));
}

TEST_F(InputTest, HooksSeeEveryTypedChangeAndMayRefuseIt) {
    RecordingHooks hooks;
    hooks.refused = QStringLiteral("x");
    auto entity = inputEntity(1);
    entity->format = 3;
    Input input(entity);
    input.setEditHooks(&hooks);
    type(input, Qt::Key_A, QStringLiteral("a"));
    type(input, Qt::Key_B, QStringLiteral("b"));
    type(input, Qt::Key_X, QStringLiteral("x"));
    EXPECT_EQ(input.shownText(), QStringLiteral("ab"));
    type(input, Qt::Key_Backspace, QString());
    EXPECT_EQ(input.shownText(), QStringLiteral("a"));
    // The refused x is recorded too, as the hook must see a change to refuse it: a, b, x and
    // Backspace make four. Backspace after ab removes one character at 1.
    ASSERT_EQ(hooks.changes.size(), 4);
    EXPECT_EQ(hooks.changes[1].start, 1);
    EXPECT_EQ(hooks.changes[1].replacement, QStringLiteral("b"));
    EXPECT_EQ(hooks.changes[3].start, 1);
    EXPECT_EQ(hooks.changes[3].length, 1);
    EXPECT_FALSE(hooks.changes[0].pasted);

    type(input, Qt::Key_Return, QStringLiteral("\r"));
    EXPECT_EQ(hooks.returns, 1);
}

TEST_F(InputTest, TabAndShiftTabGoToTheHooksAndTypeNothing) {
    RecordingHooks hooks;
    Input input(inputEntity(1));
    input.setEditHooks(&hooks);
    type(input, Qt::Key_Tab, QStringLiteral("\t"));
    type(input, Qt::Key_Backtab, QString(), Qt::ShiftModifier);
    EXPECT_EQ(hooks.tabs, (QList<bool>{true, false}));
    EXPECT_EQ(input.shownText(), QString());
    EXPECT_TRUE(hooks.changes.isEmpty());
}

TEST_F(InputTest, PasteIsReportedAsPasteAndOnlyWorksWithThePasteboardOn) {
    RecordingHooks hooks;
    Input input(inputEntity(1));
    input.setEditHooks(&hooks);
    QApplication::clipboard()->setText(QStringLiteral("pasted"));

    globe()->isPasteboardEnable = false;
    type(input, Qt::Key_V, QStringLiteral("v"), Qt::ControlModifier);
    EXPECT_EQ(input.shownText(), QString());
    EXPECT_FALSE(Input::canPerformAction());

    globe()->isPasteboardEnable = true;
    type(input, Qt::Key_V, QStringLiteral("v"), Qt::ControlModifier);
    // A platform may have no working clipboard. The check stands after the refused paste, so that
    // half of the test runs there too.
    if (QApplication::clipboard()->text() != QStringLiteral("pasted"))
        GTEST_SKIP() << "no clipboard on this platform";
    EXPECT_EQ(input.shownText(), QStringLiteral("pasted"));
    ASSERT_EQ(hooks.changes.size(), 1);
    EXPECT_TRUE(hooks.changes[0].pasted);
}

TEST_F(InputTest, FocusGivesTheFocusLookUnlessTheHooksVetoIt) {
    RecordingHooks hooks;
    globe()->viewController = &hooks;
    Input input(inputEntity(1));
    input.setEditHooks(&hooks);

    hooks.vetoFocus = true;
    QFocusEvent vetoed(QEvent::FocusIn);
    QCoreApplication::sendEvent(&input, &vetoed);
    EXPECT_EQ(hooks.began, 0);
    EXPECT_FALSE(input.look().glow);

    hooks.vetoFocus = false;
    QFocusEvent in(QEvent::FocusIn);
    QCoreApplication::sendEvent(&input, &in);
    EXPECT_EQ(hooks.began, 1);
    EXPECT_TRUE(input.look().glow);
    EXPECT_EQ(hooks.focused, &input);

    QFocusEvent out(QEvent::FocusOut);
    QCoreApplication::sendEvent(&input, &out);
    EXPECT_EQ(hooks.ended, 1);
    EXPECT_FALSE(input.look().glow);
    // hooks lives on the stack and globe() outlives it, so the pointer has to go before the test
    // ends.
    globe()->viewController = nullptr;
}

} // namespace
