// TarvoJSPage: the finds that make a new mirror at every lookup; the control keeps the newest.
#include "script/TarvoJSPage.h"

#include "controls/CheckBox.h"
#include "controls/Combobox.h"
#include "controls/HImage.h"
#include "controls/PageControls.h"
#include "controls/RadioButton.h"
#include "controls/Text.h"
#include "devices/Print.h"
#include "pagelink/HintEntity.h"
#include "pagelink/ImageEntity.h"
#include "pagelink/InputEntity.h"
#include "pagelink/PrintEntity.h"
#include "pagelink/TextEntity.h"
#include "script/JSCheckBox.h"
#include "script/JSCombobox.h"
#include "script/JSExecute.h"
#include "script/JSHint.h"
#include "script/JSImage.h"
#include "script/JSPrint.h"
#include "script/JSRadioButton.h"
#include "script/JSText.h"
#include "script/PageScriptHost.h"
#include "script/ScriptMirrors.h"

#include <QJSEngine>

namespace {

// The first control of the list whose entity field holds the text.
template <typename Control, typename EntityOf>
Control* findFirst(const QList<QPointer<Control>>& controls, EntityOf entityOf, const QString& text) {
    // The caller passes a function rather than a field because each control type reaches its
    // entity through a member of its own. List order decides between equal texts, and the match is
    // exact.
    for (Control* control : liveControls(controls))
        if (entityOf(control) == text)
            return control;
    return nullptr;
}

// Every control of the list whose group parameter is the text, in page order.
template <typename Control>
QList<Control*> findGroup(const QList<QPointer<Control>>& controls, const QString& param) {
    // Unlike findFirst this keeps going after a match: controls with the same parameter form one
    // group, and the caller binds them together. No match gives an empty list, not null.
    QList<Control*> group;
    for (Control* control : liveControls(controls))
        if (control->entity()->param == param)
            group.append(control);
    return group;
}

// The counterpart of findFirst for lists that hold the entities themselves: the field is a member
// pointer, and null entries are passed over.
template <typename Entity, typename Field>
std::shared_ptr<Entity> findEntity(const QList<std::shared_ptr<Entity>>& entities, Field field,
                                   const QString& text) {
    for (const std::shared_ptr<Entity>& entity : entities)
        if (entity && (*entity).*field == text)
            return entity;
    return nullptr;
}

// The view of the image, else its placeholder, keeps its mirror.
QObject* imageOwner(const PageControls& page, const std::shared_ptr<ImageEntity>& entity) {
    // A mirror from an earlier lookup already knows its view, so that is tried first. The entity
    // itself must not be null.
    if (entity->jsImage && entity->jsImage->image)
        return entity->jsImage->image;
    // Without such a view, the placeholder is recognised by holding the very same entity object,
    // not one with equal contents.
    for (HImage* image : liveControls(page.allImages))
        if (image->imageEntity == entity)
            return image;
    // The page view is the last resort. With no controller in charge the result is null.
    PageScriptHost* host = TarvoJSPage::getViewController();
    return host ? host->pageView() : nullptr;
}

// The pointer is borrowed from the controller in charge at this moment, so each find asks for it
// anew and does not keep it after the call. Null means no controller, which the finds turn into
// undefined.
const PageControls* pageControls() {
    const PageScriptHost* host = TarvoJSPage::getViewController();
    return host ? &host->controls() : nullptr;
}

} // namespace

// All checkboxes with the parameter go into one bindTo call, so the script gets one value for the
// group instead of one per box. An empty group is passed on as an empty list.
QJSValue TarvoJSPage::findCheckboxByParam(const QJSValue& param) {
    const PageControls* page = pageControls();
    return page ? ScriptMirrors::toScript(
                      JSCheckBox::bindTo(findGroup(page->allCheckboxes, JSExecute::textOf(param))))
                : QJSValue();
}

// Works by group as findCheckboxByParam does, over the page's radio buttons.
QJSValue TarvoJSPage::findRadioButtonByParam(const QJSValue& param) {
    const PageControls* page = pageControls();
    return page ? ScriptMirrors::toScript(
                      JSRadioButton::bindTo(findGroup(page->allRadioButton, JSExecute::textOf(param))))
                : QJSValue();
}

// A combobox is bound singly, not as a group: if two share the parameter, the script reaches the
// first one in the list.
QJSValue TarvoJSPage::findComboboxByParam(const QJSValue& param) {
    const PageControls* page = pageControls();
    const auto byParam = [](Combobox* box) { return box->inputEntity->param; };
    return page ? ScriptMirrors::toScript(
                      JSCombobox::bindTo(findFirst(page->allCombobox, byParam, JSExecute::textOf(param))))
                : QJSValue();
}

// Differs from findComboboxByParam only in the entity field compared.
QJSValue TarvoJSPage::findComboboxByID(const QJSValue& id) {
    const PageControls* page = pageControls();
    const auto byID = [](Combobox* box) { return box->inputEntity->entityID; };
    return page ? ScriptMirrors::toScript(
                      JSCombobox::bindTo(findFirst(page->allCombobox, byID, JSExecute::textOf(id))))
                : QJSValue();
}

// The text is compared with the entity's ID, not with what the label displays.
QJSValue TarvoJSPage::findTextByID(const QJSValue& id) {
    const PageControls* page = pageControls();
    const auto byID = [](Text* label) { return label->textEntity->entityID; };
    return page ? ScriptMirrors::toScript(
                      JSText::bindTo(findFirst(page->allTexts, byID, JSExecute::textOf(id))))
                : QJSValue();
}

// Names may repeat on a page; the first label in the list is the one found.
QJSValue TarvoJSPage::findTextByName(const QJSValue& name) {
    const PageControls* page = pageControls();
    const auto byName = [](Text* label) { return label->textEntity->name; };
    return page ? ScriptMirrors::toScript(
                      JSText::bindTo(findFirst(page->allTexts, byName, JSExecute::textOf(name))))
                : QJSValue();
}

QJSValue TarvoJSPage::findHintByName(const QJSValue& name) {
    const PageControls* page = pageControls();
    // Hints are searched as entities, with no control involved. No page and no match both end as a
    // null hint.
    const std::shared_ptr<HintEntity> hint =
        page ? findEntity(page->allHints, &HintEntity::name, JSExecute::textOf(name)) : nullptr;
    // A JSHint is made only for a hint that was found, so a miss gives undefined and allocates
    // nothing.
    return hint ? ScriptMirrors::handOver(new JSHint(hint)) : QJSValue();
}

QJSValue TarvoJSPage::findPrintByID(const QJSValue& id) {
    const PageControls* page = pageControls();
    if (!page)
        return QJSValue();
    // Converted once before the loop, so the script value is not read again for each printer.
    const QString wanted = JSExecute::textOf(id);
    for (const std::shared_ptr<Print>& print : page->allPrint)
        if (print && print->printEntity->entityID == wanted)
            return ScriptMirrors::toScript(JSPrint::bindTo(print));
    return QJSValue();
}

// The images still waiting for their download, each with a new mirror.
QJSValue TarvoJSPage::findAllImage() {
    const PageControls* page = pageControls();
    // The page object is shared by two engines, and a script array belongs to the engine that
    // makes it, so the array comes from the one now running.
    QJSEngine* engine = JSExecute::getInstence()->runningEngine();
    // With no images waiting the script gets undefined, not an empty array, so it must test the
    // result before reading its length.
    if (!page || page->allImageEntitys.isEmpty() || !engine)
        return QJSValue();
    // Index i of the array matches index i of allImageEntitys, so the script sees the images in
    // list order.
    QJSValue array = engine->newArray(page->allImageEntitys.size());
    for (int i = 0; i < page->allImageEntitys.size(); ++i)
        array.setProperty(i, ScriptMirrors::toScript(JSImage::bindTo(
                                 page->allImageEntitys[i], imageOwner(*page, page->allImageEntitys[i]))));
    return array;
}
