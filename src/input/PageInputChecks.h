#pragma once

#include "input/InputBoundButtons.h"
#include "pagerunner/InputValueChecks.h"

#include <QString>
#include <QWidget>

#include <memory>

class InputFeedback;
class PageInputControls;
struct InputEntity;

// The input checks of one page controller: the value rules and the character class of an input
// with their toast and focus return, the complete check when an input is left, the buttons bound
// to inputs and the date check. Each page controller (the full-screen one and the dialog one) holds
// its own, so each keeps its own last message; its members of the same names call these.
class PageInputChecks final : public InputValueChecks {
public:
    PageInputChecks(PageInputControls& controls, InputFeedback& feedback);

    // The message of the last failed value or character check; a character check also leaves the
    // message of its class here when a non-empty text passes.
    QString alertDialogValue;

    // Whether the value may stand in the input of this entity. On a refusal the focus goes back to
    // that input and the message shows as a toast; the value itself is never changed. The input
    // control is accepted for the callers' sake and not used.
    bool validateInputValue(const QString& value, const std::shared_ptr<InputEntity>& entity,
                            QWidget* input) override;
    // Whether the text (the whole text or one typed piece) fits the character class of format.
    bool validateInputChar(int format, const QString& text, QWidget* input) override;
    void noteRefusal(const QString& message) override { alertDialogValue = message; }
    // The complete check of an input whose editing ended: value rules, character class, then its
    // good or bad hint; a passing empty input presses its type-22 buttons.
    bool inputTextValidate(QWidget* control);
    // Ends the editing of the input a scan was just written into for its bound button, which the
    // scan sink presses with the text unchecked: this end of editing takes it as valid, as it takes
    // a scanned text; the text stays unmarked for the later checks.
    void endEditingAfterScan(QWidget* input);
    static QString countNumAndChangeformat(const QString& text);
    // The input of this entity becomes the current input with its focus border (on a page of two
    // inputs or more).
    void findCurrentInput(const std::shared_ptr<InputEntity>& entity);
    // The type-21 button bound to the input, or nothing.
    QWidget* dealWithFun21ButtonInput(QWidget* input) const;
    // Presses the type-22 buttons bound to the input when it is empty.
    void dealWithFun22ButtonInput(QWidget* input);
    // Whether the text is a date in the date format code; a toast tells the operator when not.
    bool CalendarValidate(const QString& text, int format);

private:
    void giveFocusBack(const std::shared_ptr<InputEntity>& entity);
    void showToast(const QString& message);
    void playRefusalHint(const InputEntity& entity);
    InputBoundButtons::Buttons buttonEntities(const QList<QWidget*>& buttons) const;

    PageInputControls& controls_;
    InputFeedback& feedback_;
    // The input endEditingAfterScan is ending the editing of, while it does.
    QWidget* scanHandedOff_ = nullptr;
};
