/*
 * Gives the answers of a page that has no controls: the queries return empty lists, null entities,
 * empty text or false, and the actions only write to the input log. A subclass overrides the calls
 * it can really serve. Code that asks through this interface must therefore be ready for a null
 * entity.
 */
#include "controls/PageInputControls.h"

#include "core/Logging.h"
#include "pagelink/ButtonEntity.h"
#include "pagelink/InputEntity.h"

QList<QWidget*> PageInputControls::allInputs() const {
    return {};
}

QList<QWidget*> PageInputControls::allButtons() const {
    return {};
}

std::shared_ptr<InputEntity> PageInputControls::inputEntity(QWidget*) const {
    return nullptr;
}

std::shared_ptr<ButtonEntity> PageInputControls::buttonEntity(QWidget*) const {
    return nullptr;
}

QString PageInputControls::inputText(QWidget*) const {
    return {};
}

bool PageInputControls::isScanCode(QWidget*) const {
    return false;
}

void PageInputControls::resignFirstResponder(QWidget* input) {
    qCInfo(lcInput) << "input gives up the keyboard:" << input;
}

void PageInputControls::hDrectBorderStyle(QWidget* input) {
    qCInfo(lcInput) << "input draws its focus border:" << input;
}

void PageInputControls::restoreScrolView() {
    qCInfo(lcInput) << "page scroll view back to its place";
}

void PageInputControls::buttonClickAction(QWidget* button) {
    qCInfo(lcInput) << "bound button pressed:" << button;
}
