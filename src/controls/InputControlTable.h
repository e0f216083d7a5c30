#pragma once

#include <QList>

#include <memory>

class Input;
class InputEditHooks;
class QWidget;
class RadioButton;
class RichBox;
class UIScanImageTapGestureRecognizer;
struct InputEntity;

// Which control the page builder makes for an InputEntity, and the making of it with its icon and
// the page's keyboard and scan flags. Adding the control to the page's lists and connecting its
// taps and icon to the page controller stay with the page controller.
class InputControlTable {
public:
    enum class Kind {
        None,
        Input,
        RichBox,
        RadioButton,
        CheckBox,
        Combobox,
        CameraInput,
        FileInput,
        DateInput,
        HiddenInput,
    };

    struct Built {
        Kind kind = Kind::None;
        // Owned by the container, or by the caller for a hidden input; null for None and for the
        // combobox, which its own class builds.
        QWidget* control = nullptr;
        // The tap on the scan, calendar or file icon; null when the control has none.
        UIScanImageTapGestureRecognizer* iconTap = nullptr;
    };

    InputControlTable() = delete;

    static Kind kindFor(const InputEntity& entity);
    // Builds the control into the container. Selected radio buttons unselect the earlier members
    // of their group among radioButtons, the page's radio buttons built so far.
    static Built build(const std::shared_ptr<InputEntity>& entity, QWidget* container, InputEditHooks* hooks,
                       const QList<RadioButton*>& radioButtons);

private:
    static UIScanImageTapGestureRecognizer* finishTextInput(Input* input);
    static UIScanImageTapGestureRecognizer* finishRichBox(RichBox* box);
    static UIScanImageTapGestureRecognizer* finishDateInput(Input* input);
    static void showDoneButton();
};
