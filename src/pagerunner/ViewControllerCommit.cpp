// ViewController: the page values a commit appends to its request, and the radio button and
// check box taps that set what it reads.
#include "pagerunner/ViewController.h"

#include "controls/CheckBox.h"
#include "controls/Combobox.h"
#include "controls/Grid.h"
#include "controls/Input.h"
#include "controls/Input7Type.h"
#include "controls/Input8Type.h"
#include "controls/InputControl.h"
#include "controls/RadioButton.h"
#include "core/Globe.h"
#include "core/RWFile.h"
#include "core/Tools.h"
#include "pagelink/GridEntity.h"
#include "pagelink/InputEntity.h"
#include "pagelink/MessageEntity.h"
#include "pagerunner/CheckBoxCounts.h"
#include "pagerunner/CommitText.h"
#include "pagerunner/InputValueChecks.h"
#include "script/JSCheckBox.h"
#include "script/JSRadioButton.h"

namespace {

// The upload value of the upload button that keeps camera pictures and file choices out of a
// commit.
constexpr int uploadOff = 2;

// Turns the last listed type number into a bit value: "3" gives 1 << 3, that is "8". Numbers
// outside 0 to 62 give an empty string, which keeps the shift within 64 bits. The list must not be
// empty, which commitInputs checks before the call.
QString symbologyBit(const QStringList& scanBarcodeType) {
    const int number = scanBarcodeType.last().toInt();
    return number >= 0 && number < 63 ? QString::number(quint64(1) << number) : QString();
}

} // namespace

// Builds the request from the url and the page's values: hidden inputs, inputs, cameras, radio
// buttons, check boxes, comboboxes and grids, in that order. The result is either the full text or
// RequestFlow::illegalRequest, never a partly filled request.
QString ViewController::setCommitParam(const QString& url) {
    // A request carries every input of the page.
    completePageBuild();
    // A refused commit sends nothing, so the upload records it built go with it: the next commit
    // builds its own and the server receives each file once.
    const qsizetype records = controls_.allFileUpload->size();
    const qsizetype inputs = controls_.allUploadInput.size();
    // Cuts both lists back to the sizes noted above. If two records were there and this attempt
    // added three, a refusal leaves the first two.
    const auto refused = [&] {
        controls_.allFileUpload->resize(records);
        controls_.allUploadInput.resize(inputs);
        return RequestFlow::illegalRequest;
    };
    CommitText text(url);
    const QVariantMap memory = Globe::getInstall()->previousBatchPageParams.get();
    for (const auto& hidden : std::as_const(controls_.allHinddleInputs)) {
        const auto& entity = hidden->inputEntity;
        // A default such as "=ORDER" names a value remembered from an earlier batch page: the sign
        // is cut off and ORDER is looked up. An unknown name still sends the parameter, with an
        // empty value. Defaults without the sign add nothing here.
        if (!entity->param.isEmpty() && entity->defaultValue.startsWith(QLatin1Char('=')))
            text.item(entity->param, text.encoded(memory.value(entity->defaultValue.mid(1)).toString()));
    }
    if (!commitInputs(text))
        return refused();
    // Without an upload value the fallback is 0, so files go along unless the button says
    // otherwise.
    const bool filesOn = uploadBtnUpload().value_or(0) != uploadOff;
    if (filesOn) {
        for (Input7Type* camera : liveControls(controls_.allInput7Type)) {
            const auto& entity = camera->inputEntity;
            if (!entity->param.isEmpty())
                text.item(text.encoded(entity->param),
                          text.encoded(entity->input7IamgeName.isEmpty() ? entity->defaultValue
                                                                         : entity->input7IamgeName));
        }
        if (!commitFileChoices())
            return refused();
    }
    // Date inputs went with the inputs above, each once, empty or not.
    commitRadioButtons(text);
    if (!controls_.allCheckboxes.isEmpty() && !validateCheckBox())
        return refused();
    commitCheckBoxes(text);
    commitComboboxes(text);
    commitGrids(text);
    // The steps since commitInputs do not test their encoding one by one, so the text is asked
    // once here, when everything is in.
    if (!text.refused())
        return text.text();
    refuseUnsendable({});
    return refused();
}

// Stops at the first input that fails. Each value passes the value check, the character check and
// the encoding before it is appended, so a refused value never enters the text.
bool ViewController::commitInputs(CommitText& text) {
    const bool reportTypes = Globe::getInstall()->isGetCodeType;
    for (QWidget* control : allInputs()) {
        const std::shared_ptr<InputEntity> entity = inputEntity(control);
        if (!entity)
            continue;
        const QString value = inputText(control);
        // The input holds its bad hint weakly, so it may be gone; doValidatorHint then runs with
        // no hint entity.
        const auto refusedWithHint = [this, &entity] {
            if (const auto bad = entity->badHintEntity.lock())
                disptachHint(bad);
            else
                doValidatorHint(nullptr);
            return false;
        };
        if (!valueChecks().validateInputValue(value, entity, control))
            return refusedWithHint();
        // Scan code inputs are exempt from the character check against the entity's format.
        if (!isScanCode(control) && !valueChecks().validateInputChar(entity->format, value, control))
            return false;
        const std::optional<QString> escaped = text.escaped(value);
        if (!escaped) {
            refuseUnsendable(CommitText::keyOf(entity->param));
            return refusedWithHint();
        }
        text.item(CommitText::keyOf(entity->param), *escaped);
        CommitText::rememberMarked(entity->param, value);
        const InputControl* input = InputControl::of(control);
        // Adds the barcode type as a second parameter: for the parameter "code" and a last type of
        // "3" this appends "&codect=8".
        if (reportTypes && input && !input->scanBarcodeType.isEmpty())
            text.append(QLatin1Char('&') + entity->param + QStringLiteral("ct=") +
                        symbologyBit(input->scanBarcodeType));
    }
    return true;
}

// A value the code page cannot hold would reach the server changed, so the commit sends nothing and
// says why.
void ViewController::refuseUnsendable(const QString& key) {
    const QString message = CommitText::unsendableMessage(key);
    valueChecks().noteRefusal(message);
    showToast(message, 2);
}

// The records of local files and camera photos go with the commit; the file inputs' choices must
// be there, their records made when they were chosen.
bool ViewController::commitFileChoices() {
    const auto refuse = [this](const QString& text) {
        auto message = std::make_shared<MessageEntity>();
        message->value = text;
        showMessageAlert(message);
        return false;
    };
    const QString notFound = Tools::getLocalizedString(QStringLiteral("file_notfound_page"));
    // Runs before the file inputs are checked, so a refusal below leaves new records behind;
    // setCommitParam trims them.
    if (!appendCommitUploads())
        return false;
    for (Input8Type* input : liveControls(controls_.allInput8Type)) {
        if (input->text().isEmpty())
            return refuse(Tools::getLocalizedString(QStringLiteral("filename_cannot_null")));
        if (!input->hasData())
            return refuse(notFound);
    }
    return true;
}

// Only selected buttons are sent, so a group without a choice leaves no trace in the request.
void ViewController::commitRadioButtons(CommitText& text) {
    for (RadioButton* radio : liveControls(controls_.allRadioButton)) {
        if (!radio->isSelected())
            continue;
        const QString& param = radio->radioButtonEntity()->param;
        const QString id = text.encoded(radio->option()->optionId);
        text.item(param, id);
        CommitText::rememberMarked(param, id);
    }
}

// Neighbouring selected boxes with the same parameter share one item: ids 1 and 3 become "1;3"
// under one key. This relies on the list order, as a selected box of another parameter in between
// starts a new item.
void ViewController::commitCheckBoxes(CommitText& text) {
    QString previous;
    for (CheckBox* box : liveControls(controls_.allCheckboxes)) {
        if (!box->isSelected())
            continue;
        const auto& entity = box->checkBoxEntity();
        const QString& id = box->option()->optionId;
        // Only boxes whose text contains a colon have their id encoded; other ids go out as they
        // are.
        const QString value = entity->strText.contains(QLatin1Char(':')) ? text.encoded(id) : id;
        if (!previous.isEmpty() && entity->param == previous)
            text.append(QLatin1Char(';') + value);
        else
            text.item(CommitText::keyOf(entity->param), value);
        previous = entity->param;
        CommitText::rememberMarked(entity->param, id);
    }
}

// Unlike radio buttons, a combobox without a choice is still sent, with an empty id.
void ViewController::commitComboboxes(CommitText& text) {
    for (Combobox* box : liveControls(controls_.allCombobox)) {
        const QString& param = box->inputEntity->param;
        const auto chosen = box->selectOption();
        const QString id = text.encoded(chosen ? chosen->optionId.trimmed() : QString());
        text.item(CommitText::keyOf(param), id);
        CommitText::rememberMarked(param, id);
    }
}

void ViewController::commitGrids(CommitText& text) {
    for (Grid* grid : liveControls(controls_.allGrids))
        text.item(grid->gridEntity->param, grid->valueText());
}

// The counts are gathered from the same snapshot as boxes and in the same order, because the
// result names the failing group by an index into that list.
bool ViewController::validateCheckBox() {
    const QList<CheckBox*> boxes = liveControls(controls_.allCheckboxes);
    QList<CheckBoxCounts::Box> counted;
    for (CheckBox* box : boxes) {
        const auto& entity = box->checkBoxEntity();
        counted.append({entity->param, entity->min, entity->max, box->isSelected()});
    }
    const CheckBoxCounts::Result result = CheckBoxCounts::check(counted);
    if (result.passed)
        return true;
    const auto& entity = boxes[result.lastBoxOfGroup]->checkBoxEntity();
    const auto bad = entity->badHintEntity.lock();
    // The hint is marked bad before doValidatorHint receives it. It may be null, and is then
    // passed on as null.
    if (bad)
        bad->badOrGood = false;
    doValidatorHint(bad);
    const QString refusal = Tools::getLocalizedString(result.messageKey);
    valueChecks().noteRefusal(refusal);
    showToast(refusal, 2);
    return false;
}

// The group's selection changes before the script callback runs, so the script sees the new state.
void ViewController::clickRadioButton(RadioButton* button) {
    radioButtonClickChangeCheckState(button);
    if (button->jsRadioButton)
        button->jsRadioButton->jsCheckedChangeCallBackMethod(button);
}

void ViewController::radioButtonClickChangeCheckState(RadioButton* button) {
    RadioButton::selectInGroup(liveControls(controls_.allRadioButton), button);
}

void ViewController::clickCheckBox(CheckBox* box) {
    // Flipped first, so the callback is given the state after the tap.
    box->flip();
    if (box->jsCheckbox)
        box->jsCheckbox->jsCheckedChangeCallBackMethod(box, box->isSelected());
}
