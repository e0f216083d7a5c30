/*
 * Sets up an option button with the check box pictures and applies script changes to it, state and
 * title through a delayed timer, the enabled state at once.
 */
#include "controls/CheckBox.h"

#include <QTimer>

namespace {

constexpr int ScriptChangeDelayMs = 100;

} // namespace

CheckBox::CheckBox(std::shared_ptr<InputEntity> entity, bool selected, QWidget* parent)
    : OptionButton(std::move(entity), selected,
                   Kind{QStringLiteral("ckb_true.png"), QStringLiteral("ckb_false.png"), QStringLiteral(" "),
                        Qt::black},
                   parent) {}

void CheckBox::jsChangedCheck(bool flag, CheckBox* box) {
    // The box is the timer's context, so a box destroyed within the delay gets no call.
    QTimer::singleShot(ScriptChangeDelayMs, box, [box, flag] { box->setSelected(flag); });
}

void CheckBox::jsChangedValue(const QString& text, CheckBox* box) {
    QTimer::singleShot(ScriptChangeDelayMs, box, [box, text] {
        box->setText(text);
        box->update();
    });
}

void CheckBox::jsChangedDisable(bool flag, CheckBox* box) {
    box->setEnabled(flag);
}
