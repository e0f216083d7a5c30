/*
 * Drives PageInputChecks through its two seams, page controls and feedback, with fakes that append
 * to one shared string list. Because both write to the same list, a test can compare the order of
 * effects across the two, such as a toast before or after the focus return. The fixture builds a
 * page of two inputs with the focus on the first, while most checks run on the second, so a moved
 * focus shows up. Globe holds process-wide state that steers the checks, which is why its flags
 * are reset for each test.
 */
#include "input/PageInputChecks.h"

#include "controls/PageInputControls.h"
#include "core/Globe.h"
#include "core/Tools.h"
#include "pagelink/ButtonEntity.h"
#include "pagelink/InputEntity.h"
#include "pagerunner/InputFeedback.h"

#include <QMap>
#include <QStringList>

#include <gtest/gtest.h>

// What a page does around a checked value: the order of focus return, scroll restore and toast,
// the hints of a left input and the bound buttons it presses. A fake page records every effect.

namespace {

class FakeControls : public PageInputControls {
public:
    explicit FakeControls(QStringList& log) : log_(log) {}

    QWidget* addInput(const QString& name, std::shared_ptr<InputEntity> entity) {
        QWidget* w = newWidget(name);
        inputs_.append(w);
        entities_[w] = std::move(entity);
        return w;
    }
    QWidget* addButton(const QString& name, int type, const QString& keyVal) {
        QWidget* w = newWidget(name);
        auto entity = std::make_shared<ButtonEntity>();
        entity->type = type;
        entity->keyVal = keyVal;
        buttons_.append(w);
        buttonEntities_[w] = entity;
        return w;
    }

    QMap<QWidget*, QString> texts;
    // Inputs listed here answer true to isScanCode(); a test adds one to take the scanned path.
    QList<QWidget*> scanned;

    QList<QWidget*> allInputs() const override { return inputs_; }
    QList<QWidget*> allButtons() const override { return buttons_; }
    // QMap::value() gives a null pointer for a widget that was not added, so a plain QWidget
    // passed by a test reads as "not an input".
    std::shared_ptr<InputEntity> inputEntity(QWidget* c) const override { return entities_.value(c); }
    std::shared_ptr<ButtonEntity> buttonEntity(QWidget* b) const override { return buttonEntities_.value(b); }
    QString inputText(QWidget* c) const override { return texts.value(c); }
    bool isScanCode(QWidget* c) const override { return scanned.contains(c); }
    void resignFirstResponder(QWidget* input) override { log_ << "resign " + input->objectName(); }
    void hDrectBorderStyle(QWidget* input) override { log_ << "border " + input->objectName(); }
    void restoreScrolView() override { log_ << "restore scroll"; }
    void buttonClickAction(QWidget* button) override { log_ << "press " + button->objectName(); }

private:
    // The vector owns the widgets, and the lists and maps hold raw pointers to them. Growing the
    // vector moves the unique_ptrs, not the widgets, so pointers handed out earlier stay valid
    // until the fake is destroyed.
    QWidget* newWidget(const QString& name) {
        widgets_.push_back(std::make_unique<QWidget>());
        widgets_.back()->setObjectName(name);
        return widgets_.back().get();
    }

    QStringList& log_;
    std::vector<std::unique_ptr<QWidget>> widgets_;
    QList<QWidget*> inputs_;
    QList<QWidget*> buttons_;
    QMap<QWidget*, std::shared_ptr<InputEntity>> entities_;
    QMap<QWidget*, std::shared_ptr<ButtonEntity>> buttonEntities_;
};

class FakeFeedback : public InputFeedback {
public:
    explicit FakeFeedback(QStringList& log) : log_(log) {}
    void showToast(const QString& message, int seconds) override {
        log_ << QStringLiteral("toast %1s %2").arg(seconds).arg(message);
    }
    void disptachHint(const std::shared_ptr<HintEntity>& hint) override { log_ << "hint " + hint->name; }
    // A null hint gets its own log entry, so tests can tell the default validation hint from a
    // named one.
    void doValidatorHint(const std::shared_ptr<HintEntity>& hint) override {
        log_ << (hint ? "validator hint " + hint->name : QStringLiteral("validator hint default"));
    }

private:
    QStringList& log_;
};

std::shared_ptr<HintEntity> hint(const QString& name) {
    auto h = std::make_shared<HintEntity>();
    h->name = name;
    return h;
}

// Builds the log entry FakeFeedback writes for a two-second toast. The suffix follows the
// localized text directly, as with the "3" after the length message.
QString toast(const QString& key, const QString& suffix = {}) {
    return "toast 2s " + Tools::getLocalizedString(key) + suffix;
}

class PageInputChecksTest : public ::testing::Test {
protected:
    PageInputChecksTest() {
        first = std::make_shared<InputEntity>();
        first->param = "first";
        second = std::make_shared<InputEntity>();
        // The second input carries the rules the tests break: "X" is excluded, four characters are
        // too long, and format 1 refuses letters.
        second->param = "qty";
        second->exclude = "X";
        second->len1 = 4; // three units at most
        second->len2 = second->len3 = 1;
        second->format = 1;
        second->goodHintEntiy = good;
        firstInput = controls.addInput("first", first);
        secondInput = controls.addInput("qty", second);
        // Globe outlives the fixture, so a flag set by one test would steer the next without this
        // reset. The QPointer turns null when the fake's widgets are destroyed, leaving no
        // dangling focus behind.
        Globe* globe = Globe::getInstall();
        globe->currentInput = QPointer<QWidget>(firstInput);
        for (std::atomic<bool>* flag : {&globe->isOpenZbarScan, &globe->isClickFunc1Bt, &globe->isClickOnBt,
                                        &globe->isExistFunc34Button, &globe->isKeyBoardShowed})
            *flag = false;
    }

    // The order of these members matters: the fakes keep references to log, and checks is built
    // from both fakes, so each must be declared after what it uses.
    QStringList log;
    FakeControls controls{log};
    FakeFeedback feedback{log};
    PageInputChecks checks{controls, feedback};
    std::shared_ptr<HintEntity> good = hint("good");
    std::shared_ptr<HintEntity> bad = hint("bad");
    std::shared_ptr<InputEntity> first;
    std::shared_ptr<InputEntity> second;
    QWidget* firstInput = nullptr;
    QWidget* secondInput = nullptr;
};

// In the log, "resign first" names the input that had the focus, not a step number. The order is
// old focus released, scroll restored, new input marked, toast shown. The excluded text is
// appended to the message, both in the toast and in alertDialogValue.
TEST_F(PageInputChecksTest, ARefusedValueReturnsTheFocusToItsInputThenShowsTheToast) {
    EXPECT_FALSE(checks.validateInputValue("aXb", second, secondInput));
    EXPECT_EQ(log,
              (QStringList{"resign first", "restore scroll", "border qty", toast("input_exclude", "X")}));
    EXPECT_EQ(checks.alertDialogValue, Tools::getLocalizedString("input_exclude") + "X");
    EXPECT_EQ(Globe::getInstall()->currentInput.get(), secondInput);
}

// With len1 at 4 the limit is 3, so "1234" is one too long and the message ends in 3. This refusal
// shows its toast first, the reverse of the excluded-text case.
TEST_F(PageInputChecksTest, ATooLongValueShowsTheToastBeforeTheFocusReturns) {
    EXPECT_FALSE(checks.validateInputValue("1234", second, secondInput));
    EXPECT_EQ(log,
              (QStringList{toast("input_length_more", "3"), "resign first", "restore scroll", "border qty"}));
}

// The camera flag drops "restore scroll" and the function 1 flag drops the toast, yet
// alertDialogValue is still set. The first refusal moves the focus to qty, so the second one
// resigns qty instead of first.
TEST_F(PageInputChecksTest, TheCameraReaderKeepsTheScrollAndAFunction1TouchSilencesTheToast) {
    Globe::getInstall()->isOpenZbarScan = true;
    Globe::getInstall()->isClickFunc1Bt = true;
    EXPECT_FALSE(checks.validateInputValue("X", second, secondInput));
    EXPECT_FALSE(checks.validateInputValue("12345", second, secondInput));
    EXPECT_EQ(log, (QStringList{"resign first", "border qty", "resign qty", "border qty"}));
    EXPECT_EQ(checks.alertDialogValue, Tools::getLocalizedString("input_length_more") + "3");
}

TEST_F(PageInputChecksTest, AnAcceptedValueChangesNothing) {
    checks.alertDialogValue = "earlier";
    EXPECT_TRUE(checks.validateInputValue("123", second, secondInput));
    // A null entity means there are no rules to break, so the value passes without the widget
    // being touched.
    EXPECT_TRUE(checks.validateInputValue("anything", nullptr, nullptr));
    EXPECT_TRUE(log.isEmpty());
    EXPECT_EQ(checks.alertDialogValue, "earlier");
    EXPECT_EQ(Globe::getInstall()->currentInput.get(), firstInput);
}

// Inputs are matched by entity identity, not by content, and a page with a single input is left
// alone. In that second part the focus stays on the fixture's first input, although the lone input
// shares its entity.
TEST_F(PageInputChecksTest, FindCurrentInputNeedsTwoInputsAndTheSameEntity) {
    checks.findCurrentInput(std::make_shared<InputEntity>(*second)); // an equal copy is not the entity
    EXPECT_TRUE(log.isEmpty());

    QStringList singleLog;
    FakeControls single(singleLog);
    QWidget* only = single.addInput("only", first);
    PageInputChecks singleChecks(single, feedback);
    singleChecks.findCurrentInput(first);
    EXPECT_TRUE(singleLog.isEmpty());
    EXPECT_NE(Globe::getInstall()->currentInput.get(), only);
}

// A character refusal differs from a value refusal: it restores the scroll despite the camera
// flag, shows its toast despite the function 1 flag, resigns no input and clears isKeyBoardShowed.
TEST_F(PageInputChecksTest, ARefusedCharacterRestoresTheScrollEvenUnderTheCameraAndShowsTheClassMessage) {
    Globe::getInstall()->isOpenZbarScan = true;
    Globe::getInstall()->isClickFunc1Bt = true;
    Globe::getInstall()->isKeyBoardShowed = true;
    EXPECT_FALSE(checks.validateInputChar(1, "a", secondInput));
    EXPECT_EQ(log, (QStringList{"restore scroll", "border qty", toast("input_num")}));
    EXPECT_FALSE(Globe::getInstall()->isKeyBoardShowed);
    EXPECT_EQ(checks.alertDialogValue, Tools::getLocalizedString("input_num"));
}

// The class message is stored before the text is judged, so it stays behind even after a pass.
// Empty text returns earlier and keeps the old message, except with format 0x80, which stores the
// camera message for empty text too.
TEST_F(PageInputChecksTest, APassingCharacterCheckLeavesItsClassMessageAndAnEmptyTextLeavesItAlone) {
    checks.alertDialogValue = "earlier";
    EXPECT_TRUE(checks.validateInputChar(4, "", firstInput));
    EXPECT_EQ(checks.alertDialogValue, "earlier");
    EXPECT_TRUE(checks.validateInputChar(4, "abc", firstInput));
    EXPECT_EQ(checks.alertDialogValue, Tools::getLocalizedString("input_char"));
    EXPECT_TRUE(checks.validateInputChar(0x80, "", firstInput));
    EXPECT_EQ(checks.alertDialogValue, Tools::getLocalizedString("input_camrea"));
    EXPECT_TRUE(log.isEmpty());
}

// Format 9 is refused even for empty text. The toast bypasses alertDialogValue, so a caller
// reading that field still sees the message of an earlier check.
TEST_F(PageInputChecksTest, AFormatWithoutAClassRefusesWithItsOwnToastAndKeepsTheLastMessage) {
    checks.alertDialogValue = "another input's message";
    EXPECT_FALSE(checks.validateInputChar(9, "", secondInput));
    EXPECT_EQ(log.last(), toast("input_format_invalid"));
    EXPECT_EQ(checks.alertDialogValue, "another input's message");
}

// A button's keyVal is a list of input names split at semicolons, and each match presses it:
// "qty;qty" gives two presses. Once the input holds "12" the hint still plays, but the type 22
// button is not pressed.
TEST_F(PageInputChecksTest, LeavingAValidEmptyInputPlaysItsGoodHintThenPressesItsType22Buttons) {
    controls.addButton("clear", 22, "qty;qty");
    controls.addButton("other", 22, "first");
    EXPECT_TRUE(checks.inputTextValidate(secondInput));
    EXPECT_EQ(log, (QStringList{"hint good", "press clear", "press clear"}));

    log.clear();
    controls.texts[secondInput] = "12";
    EXPECT_TRUE(checks.inputTextValidate(secondInput));
    EXPECT_EQ(log, QStringList{"hint good"});
}

// The flags pile up through the four steps. With a bad hint it is played; without one the default
// validation hint stands in; isClickOnBt leaves the toast as the last effect.
TEST_F(PageInputChecksTest, LeavingARefusedInputPlaysItsBadHintOrTheValidationHint) {
    controls.texts[secondInput] = "a";
    second->badHintEntity = bad;
    EXPECT_FALSE(checks.inputTextValidate(secondInput));
    EXPECT_EQ(log.last(), "hint bad");

    second->badHintEntity.reset();
    log.clear();
    EXPECT_FALSE(checks.inputTextValidate(secondInput));
    EXPECT_EQ(log.last(), "validator hint default");

    Globe::getInstall()->isClickOnBt = true;
    log.clear();
    EXPECT_FALSE(checks.inputTextValidate(secondInput));
    EXPECT_EQ(log.last(), toast("input_num"));

    Globe::getInstall()->isClickFunc1Bt = true;
    second->badHintEntity = bad;
    // The value changes to "X" because the function 1 flag silences only the value checks; a
    // letter refused by its format would still show a toast. The focus return is still logged, so
    // log.last() has an entry to read.
    controls.texts[secondInput] = "X";
    log.clear();
    EXPECT_FALSE(checks.inputTextValidate(secondInput));
    EXPECT_FALSE(log.contains("hint bad"));
    EXPECT_FALSE(log.last().startsWith("toast"));
}

// A scanned value is accepted unchecked and still plays the good hint. Setting bar overrides that
// and refuses silently, as does a min of "0" while isExistFunc34Button is set. A widget without an
// entity passes, and none of these last three logs anything.
TEST_F(PageInputChecksTest, InputsThatSkipTheChecksWhenLeft) {
    controls.texts[secondInput] = "X"; // would fail the excluded text
    controls.scanned << secondInput;
    EXPECT_TRUE(checks.inputTextValidate(secondInput));
    EXPECT_EQ(log, QStringList{"hint good"});

    log.clear();
    second->bar = 1;
    EXPECT_FALSE(checks.inputTextValidate(secondInput));
    first->min = "0";
    Globe::getInstall()->isExistFunc34Button = true;
    EXPECT_FALSE(checks.inputTextValidate(firstInput));
    QWidget notAnInput;
    EXPECT_TRUE(checks.inputTextValidate(&notAnInput));
    EXPECT_TRUE(log.isEmpty());
}

// The name must match and so must the type: submitAll is bound to qty but has type 1, so the
// search passes over it. The type 22 button is pressed only once the text is empty.
TEST_F(PageInputChecksTest, BoundButtonsAreFoundAmongThePageButtons) {
    controls.addButton("submitAll", 1, "qty");
    QWidget* forQty = controls.addButton("forQty", 21, "first;qty");
    EXPECT_EQ(checks.dealWithFun21ButtonInput(secondInput), forQty);
    EXPECT_EQ(checks.dealWithFun21ButtonInput(nullptr), nullptr);
    QWidget notAnInput;
    EXPECT_EQ(checks.dealWithFun21ButtonInput(&notAnInput), nullptr);

    controls.addButton("empty", 22, "qty");
    controls.texts[secondInput] = "5";
    checks.dealWithFun22ButtonInput(secondInput);
    EXPECT_TRUE(log.isEmpty());
    controls.texts[secondInput].clear();
    checks.dealWithFun22ButtonInput(secondInput);
    EXPECT_EQ(log, QStringList{"press empty"});
}

// Month and day need their leading zeros: "2024/02/05" passes, while "2024/2/5" names the same day
// and is refused.
TEST_F(PageInputChecksTest, AnInvalidDateShowsTheDateToast) {
    EXPECT_TRUE(checks.CalendarValidate("2024/02/05", 3));
    EXPECT_TRUE(log.isEmpty());
    EXPECT_FALSE(checks.CalendarValidate("2024/2/5", 3));
    EXPECT_EQ(log, QStringList{"toast 2s 日历格式不正确"});
}

// The base classes can be used directly, and null widgets must be tolerated throughout. Refusals
// still return false here, so the result does not depend on a page being there to show them.
TEST(PageInputDefaults, TheDefaultSeamsStandForAPageWithoutControlsAndOnlyLog) {
    PageInputControls controls;
    InputFeedback feedback;
    PageInputChecks checks(controls, feedback);
    auto entity = std::make_shared<InputEntity>();
    entity->exclude = "X";
    EXPECT_FALSE(checks.validateInputValue("X", entity, nullptr));
    EXPECT_FALSE(checks.validateInputChar(1, "a", nullptr));
    EXPECT_TRUE(checks.inputTextValidate(nullptr));
    EXPECT_EQ(checks.dealWithFun21ButtonInput(nullptr), nullptr);
    EXPECT_FALSE(checks.CalendarValidate("x", 2));
}

} // namespace
