#include "InputSideFixture.h"

#include "core/Tools.h"

#include <QAbstractScrollArea>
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

TEST_F(Typing, TypingOverASelectionAtTheLimitIsAccepted) {
    Input* input = pageWithLimit(3, QStringLiteral("abc"));
    input->setSelection(2, 1);
    type(input, QStringLiteral("x"));
    EXPECT_EQ(input->text(), QStringLiteral("abx"));
    EXPECT_TRUE(recorder->toasts.isEmpty());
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
