#include "InputSideFixture.h"

#include "core/Tools.h"

#include <QAbstractScrollArea>
#include <QClipboard>
#include <QDropEvent>
#include <QInputMethodEvent>
#include <QMimeData>
#include <QTest>

// Typing into a real input of a page: the maximum length and the character class stop a change
// with their toast and bad hint, pastes and multi-character input are cut to fit, an input
// whose script watches the typing takes every change, and typing into a tapped input replaces its
// text unless the input keeps it.

namespace {

void type(QWidget* input, const QString& text) {
    QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, text);
    QCoreApplication::sendEvent(input, &press);
}

void commitText(QWidget* input, const QString& text) {
    QInputMethodEvent event;
    event.setCommitString(text);
    QCoreApplication::sendEvent(input, &event);
}

class Typing : public InputSideTest {
protected:
    Input* pageWithLimit(int limit, const QString& text, int format = digitsLettersSymbols) {
        PageArray page = threeInputs();
        limitTo(*a, limit);
        a->format = format;
        a->defaultValue = text;
        a->focus = 0x04; // no select-all, so typing adds to the text
        bad = std::make_shared<HintEntity>();
        a->badHintEntity = bad;
        arrive(page);
        focus(field(0));
        field(0)->end(false);
        return field(0);
    }

    QString lengthMessage(int limit) const {
        return Tools::getLocalizedString(QStringLiteral("input_length_more")) + QString::number(limit);
    }

    std::shared_ptr<HintEntity> bad;
};

TEST_F(Typing, TypingStopsAtTheMaximumLengthWhileDeletionStillWorks) {
    Input* input = pageWithLimit(3, QStringLiteral("abc"));
    type(input, QStringLiteral("d"));
    EXPECT_EQ(input->text(), QStringLiteral("abc"));
    EXPECT_EQ(recorder->toasts, QStringList{lengthMessage(3)});
    EXPECT_EQ(recorder->validatorHints, QList<std::shared_ptr<HintEntity>>{bad});
    EXPECT_EQ(current(), input);

    focus(input);
    input->end(false);
    QKeyEvent backspace(QEvent::KeyPress, Qt::Key_Backspace, Qt::NoModifier);
    QCoreApplication::sendEvent(input, &backspace);
    EXPECT_EQ(input->text(), QStringLiteral("ab"));
}

// A text that a refused value left longer than the limit is selected when the focus comes back:
// typing over it replaces it, as typing over any selection does.
TEST_F(Typing, TypingOverASelectionReplacesIt) {
    const struct {
        const char* what;
        int limit;
        QString text;
        int start;
        int length;
        QString typed;
    } cases[] = {
        {"one character of a full text", 3, QStringLiteral("abc"), 2, 1, QStringLiteral("abx")},
        {"a whole text past the limit", 5, QStringLiteral("abcdefghijk"), 0, 11, QStringLiteral("x")},
        {"the end of a text past the limit", 5, QStringLiteral("abcdefg"), 3, 4, QStringLiteral("abcx")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Input* input = pageWithLimit(c.limit, c.text);
        recorder->toasts.clear();
        input->setSelection(c.start, c.length);
        type(input, QStringLiteral("x"));
        EXPECT_EQ(input->text(), c.typed);
        EXPECT_TRUE(recorder->toasts.isEmpty());
    }
}

// The clipboard is not there on every platform: the paste comes as the input reports one.
TEST_F(Typing, APasteIsCutToTheRoomLeftAndRefused) {
    Input* input = pageWithLimit(5, QStringLiteral("abc"));
    EXPECT_FALSE(controller->shouldChangeCharacters(input, 3, 0, QStringLiteral("xyz12"), true));
    EXPECT_EQ(input->text(), QStringLiteral("abcxy"));
    EXPECT_EQ(recorder->toasts, QStringList{lengthMessage(5)});
}

TEST_F(Typing, MultiCharacterInputWithinTheLimitStandsAndOverItIsCut) {
    Input* input = pageWithLimit(5, QStringLiteral("abc"));
    commitText(input, QStringLiteral("xyz12"));
    EXPECT_EQ(input->text(), QStringLiteral("abcxyz12"));
    EXPECT_TRUE(recorder->toasts.isEmpty());

    focus(input);
    input->end(false);
    commitText(input, QStringLiteral("pq"));
    EXPECT_EQ(input->text(), QStringLiteral("abcxy"));
    EXPECT_EQ(recorder->toasts, QStringList{lengthMessage(5)});
}

TEST_F(Typing, RefusedCharactersShowTheClassMessageAndTypedDigitsClearTheScanMark) {
    Input* input = pageWithLimit(10, QStringLiteral("12"), 1);
    input->isScanCode = true;
    type(input, QStringLiteral("5"));
    EXPECT_EQ(input->text(), QStringLiteral("125"));
    EXPECT_FALSE(input->isScanCode);

    type(input, QStringLiteral("x"));
    EXPECT_EQ(input->text(), QStringLiteral("125"));
    ASSERT_EQ(recorder->toasts.size(), 1);
    EXPECT_EQ(recorder->toasts.first(), Tools::getLocalizedString(QStringLiteral("input_num")));
    EXPECT_EQ(recorder->validatorHints, QList<std::shared_ptr<HintEntity>>{bad});
}

TEST_F(Typing, AScriptWatchingTheTypingTakesEveryChange) {
    Input* input = pageWithLimit(3, QStringLiteral("abc"), 1);
    scripts.editingListener = true;
    type(input, QStringLiteral("z"));
    EXPECT_EQ(input->text(), QStringLiteral("abcz"));
    ASSERT_EQ(scripts.editing.size(), 1);
    EXPECT_EQ(scripts.editing.first().second, QStringLiteral("z"));
    EXPECT_TRUE(recorder->toasts.isEmpty());
}

// Length bytes 1, 1, 1 give 0, and bytes below 1 a negative length: neither limits.
TEST_F(Typing, WithoutALimitNothingIsRefusedForItsLength) {
    for (const int limit : {0, -1}) {
        Input* input = pageWithLimit(limit, QStringLiteral("abcdef"));
        type(input, QStringLiteral("g"));
        EXPECT_TRUE(controller->shouldChangeCharacters(input, 7, 0, QStringLiteral("0123456789"), true));
        commitText(input, QStringLiteral("0123456789"));
        EXPECT_EQ(input->text(), QStringLiteral("abcdefg0123456789")) << limit;
        EXPECT_TRUE(recorder->toasts.isEmpty()) << limit;
    }
}

// The middle button pastes the X selection: the paste meets the checks of a paste from the menu, and
// on a page that takes no paste it pastes nothing, into a one-line and a multi-line input alike.
TEST_F(Typing, AMiddleButtonPasteMeetsTheChecksOfAPaste) {
    if (!QApplication::clipboard()->supportsSelection())
        GTEST_SKIP() << "no X selection on this platform";
    struct Case {
        const char* what;
        int rows;
        int format;
        int limit;
        bool pasteboard;
        QString selection;
        QString text;
        QString toast;
    };
    const QString digitsOnly = Tools::getLocalizedString(QStringLiteral("input_num"));
    const Case cases[] = {
        {"letters into digits", 1, 1, 20, true, QStringLiteral("abc"), QStringLiteral("12"), digitsOnly},
        {"digits into digits", 1, 1, 20, true, QStringLiteral("345"), QStringLiteral("12345"), QString()},
        {"past the limit", 1, digitsLettersSymbols, 5, true, QStringLiteral("abcdefghijk"),
         QStringLiteral("12abc"), lengthMessage(5)},
        {"no paste on the page", 1, digitsLettersSymbols, 20, false, QStringLiteral("abc"),
         QStringLiteral("12"), QString()},
        {"multi-line, no paste on the page", 2, digitsLettersSymbols, 20, false, QStringLiteral("abc"),
         QStringLiteral("12"), QString()},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.what);
        PageArray page = threeInputs();
        limitTo(*a, row.limit);
        a->format = row.format;
        a->height = row.rows;
        a->defaultValue = QStringLiteral("12");
        a->focus = 0x04;
        arrive(page);
        globe()->isPasteboardEnable = row.pasteboard;
        recorder->toasts.clear();
        globe()->isUIToastShow = false;
        InputControl* input = InputControl::of(controller->allInputs().value(0));
        ASSERT_TRUE(input);
        QWidget& editor = input->editor();
        editor.setFocus();
        ASSERT_TRUE(waitUntil([&editor] { return editor.hasFocus(); }));
        QApplication::clipboard()->setText(row.selection, QClipboard::Selection);
        auto* area = qobject_cast<QAbstractScrollArea*>(&editor);
        QWidget* clicked = area ? area->viewport() : &editor;
        QTest::mouseClick(clicked, Qt::MiddleButton, Qt::NoModifier,
                          clicked->rect().bottomRight() - QPoint(4, 4));
        EXPECT_EQ(controller->inputText(&input->control()).toStdString(), row.text.toStdString());
        EXPECT_EQ(recorder->toasts, row.toast.isEmpty() ? QStringList() : QStringList{row.toast});
    }
}

// The tap's press comes after the focus it brings: the text selected as the editing began stays
// selected through it, in a one-line input and in a multi-line input's text view alike. Ctrl+A
// selects the text whatever the page's paste setting.
TEST_F(Typing, TypingIntoATappedInputReplacesItsTextUnlessTheInputKeepsIt) {
    struct Case {
        const char* what;
        int rows;
        int focus;
        bool ctrlA;
        QString typed;
    };
    const Case cases[] = {
        {"selected when the tap begins the editing", 1, 3, false, QStringLiteral("B2")},
        {"kept unselected by focus bit 0x04", 1, 7, false, QStringLiteral("A1B2")},
        {"selected by Ctrl+A", 1, 7, true, QStringLiteral("B2")},
        {"multi-line, selected when the tap begins the editing", 2, 3, false, QStringLiteral("B2")},
        {"multi-line, kept unselected by focus bit 0x04", 2, 7, false, QStringLiteral("A1B2")},
        {"multi-line, selected by Ctrl+A", 2, 7, true, QStringLiteral("B2")},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.what);
        PageArray page = threeInputs();
        a->defaultValue = QStringLiteral("A1");
        a->focus = row.focus;
        a->height = row.rows;
        b->defaultValue = QStringLiteral("Q");
        b->focus = 3;
        globe()->isPasteboardEnable = false;
        arrive(page);
        ASSERT_TRUE(waitUntil([this] { return field(1)->hasFocus(); }));

        InputControl* tapped = InputControl::of(controller->allInputs().value(0));
        ASSERT_TRUE(tapped);
        QWidget& editor = tapped->editor();
        // A multi-line input takes its presses on its text view's viewport.
        auto* area = qobject_cast<QAbstractScrollArea*>(&editor);
        QWidget* pressed = area ? area->viewport() : &editor;
        QTest::mouseClick(pressed, Qt::LeftButton, Qt::NoModifier, pressed->rect().center());
        ASSERT_TRUE(editor.hasFocus());
        if (row.ctrlA)
            QTest::keyClick(&editor, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(&editor, QStringLiteral("B2"));
        EXPECT_EQ(controller->inputText(&tapped->control()).toStdString(), row.typed.toStdString());
    }
}

} // namespace
