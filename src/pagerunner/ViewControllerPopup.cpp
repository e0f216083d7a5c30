// ViewController: sub-page pop-ups and the presses parked while stored batch records are sent.
#include "pagerunner/ViewController.h"

#include "controls/Button.h"
#include "controls/CheckBox.h"
#include "controls/Combobox.h"
#include "controls/Grid.h"
#include "controls/HImage.h"
#include "controls/HPopup.h"
#include "controls/Input.h"
#include "controls/Input7Type.h"
#include "controls/Input8Type.h"
#include "controls/PopUpView.h"
#include "controls/RadioButton.h"
#include "controls/Text.h"
#include "core/Globe.h"
#include "core/Logging.h"
#include "pagelink/InputEntity.h"
#include "pagelink/SubXmlEntity.h"
#include "pagelink/TCPSocketClient.h"
#include "pagerunner/SubPagePopups.h"
#include "pagerunner/SubPageRequest.h"

namespace {

constexpr int parkedCheckMs = 500;
const QString inputDone = QStringLiteral("2");

// The page lists forget the controls inside a container that goes before the event loop deletes it.
// Hidden inputs belong to no view: those of the sub-page are known by their entities.
void forgetControls(PageControls& controls, const QWidget* container, const SubXmlEntity& sub) {
    const auto forget = [container](auto& list) {
        list.removeIf([container](const auto& control) { return container->isAncestorOf(control.data()); });
    };
    forget(controls.allButtons);
    forget(controls.allInputs);
    forget(controls.allTexts);
    forget(controls.allRadioButton);
    forget(controls.allCheckboxes);
    forget(controls.allCombobox);
    forget(controls.allGrids);
    forget(controls.allInput7Type);
    forget(controls.allInput8Type);
    forget(controls.allImages);
    controls.allHinddleInputs.removeIf([&sub](const std::shared_ptr<Input>& hidden) {
        return sub.allSubEntity.contains(hidden->inputEntity);
    });
}

// A file input of a sub-page opened again takes the choice of its closed twin: it shows the
// picture's name, and the picture's record becomes its own, so that a new choice replaces it and the
// slot goes once, with the picture last chosen.
void carryFileChoices(PageControls& controls, const QWidget* replaced, const QWidget* container) {
    for (QPointer<QWidget>& owner : controls.allUploadInput) {
        auto* chosen = qobject_cast<Input8Type*>(owner.data());
        if (!chosen || !replaced->isAncestorOf(chosen))
            continue;
        for (Input8Type* twin : liveControls(controls.allInput8Type)) {
            if (container->isAncestorOf(twin) && twin->inputEntity == chosen->inputEntity) {
                twin->setText(chosen->text());
                twin->setHasData(chosen->hasData());
                owner = twin;
            }
        }
    }
}

// The page's own extents, which the build of a pop-up counts afresh.
struct PageExtents {
    float width = 0;
    float height = 0;
};

// Closed, the pop-up gives the page back its extents, and the page fits itself to the keyboard as it
// is now: what the keyboard did while the pop-up showed left the page alone.
void fitPageAgain(ViewController& page, PageExtents extents) {
    Globe* globe = Globe::getInstall();
    globe->widthestUI = extents.width;
    globe->highestUI = extents.height;
    if (globe->isKeyBoardShowed)
        page.changeScrolView();
    else
        page.restoreScrolView();
}

// A closed pop-up's values go with a later commit of the page; a sub-page opened again takes the
// place of its closed pop-up, so each of its keys goes once, with the value last given. Once
// dismissed, and again once faded out, its input no longer takes scans; faded out, it is no longer
// the open pop-up. Answers the pop-up replaced, which stays until the event loop turns.
QPointer<PopUpView> keepUntilNextPage(ViewController& page, PageControls& controls, const SubXmlEntity& sub,
                                      PopUpView* container, PageExtents extents) {
    const QPointer<PopUpView> replaced = SubPagePopups::of(&page).keep(sub.name, container);
    if (replaced)
        forgetControls(controls, replaced, sub);
    const auto releaseInput = [container] {
        Globe* globe = Globe::getInstall();
        if (QWidget* input = globe->currentInput.get(); input && container->isAncestorOf(input))
            globe->currentInput = QPointer<QWidget>();
    };
    QObject::connect(container, &PopUpView::dismissed, &page, [&page, releaseInput, extents] {
        releaseInput();
        fitPageAgain(page, extents);
    });
    QObject::connect(container, &PopUpView::fadedOut, &page, [&page, container, releaseInput] {
        if (page.mPopup == container)
            page.mPopup.clear();
        releaseInput();
    });
    return replaced;
}

} // namespace

bool ViewController::showPopup(const QString& url) {
    QList<SubPageRequest::PageInput> inputs;
    for (QWidget* input : allInputs())
        if (const std::shared_ptr<InputEntity> entity = inputEntity(input))
            inputs.append({entity->param, inputText(input)});
    const std::optional<SubPageRequest> request = SubPageRequest::parse(url, inputs);
    if (!request)
        return false;
    const auto& subPages = socketClient->allSubXmlEntitys;
    const auto sub = std::find_if(subPages.cbegin(), subPages.cend(),
                                  [&](const auto& page) { return page && page->name == request->name; });
    if (sub == subPages.cend())
        return false;
    Globe* globe = Globe::getInstall();
    const PageExtents extents{globe->widthestUI, globe->highestUI};
    globe->widthestUI = 0;
    globe->highestUI = 0;
    globe->isShowPopup = true;
    globe->popupDict = request->values;
    HPopup* panel = HPopup::initBuildHPopup(*sub);
    mPopup = panel->popupView.data();
    const QPointer<PopUpView> replaced =
        keepUntilNextPage(*this, controls_, **sub, panel->popupView, extents);
    globe->isClickInput = false;
    clearPageFocus();
    buildViewsArray((*sub)->allSubEntity, panel);
    if (replaced && panel->popupView)
        carryFileChoices(controls_, replaced, panel->popupView);
    if (panel->popupView)
        panel->popupView->show();
    return true;
}

// One wait however many presses: the latest button is pressed, but a parked input end stays the
// action once parked. The press belongs to its page; a new page drops it.
void ViewController::parkPress(const QString& url) {
    const bool waiting = parkedAction_ != ParkedAction::None;
    if (url == inputDone)
        parkedAction_ = ParkedAction::FinishInput;
    else if (!waiting)
        parkedAction_ = ParkedAction::PressButton;
    parkedOnPage_ = pageArrival_;
    if (!waiting)
        runWhenBatchSent(parkedCheckMs, [this] { runParkedPress(); });
}

void ViewController::delayToJumpPage(const QString& text) {
    parkPress(text);
}

void ViewController::runParkedPress() {
    const ParkedAction action = parkedAction_;
    parkedAction_ = ParkedAction::None;
    if (parkedOnPage_ != pageArrival_) {
        qCInfo(lcPageRunner) << "a press parked during batch sending belonged to an earlier page";
        return;
    }
    if (action == ParkedAction::FinishInput)
        delayInputDoneJumpPage();
    else if (action == ParkedAction::PressButton)
        delayJumpPage();
}

void ViewController::setJumpPageSender(Button* button) {
    jumpPageSender = button;
}

void ViewController::delayJumpPage() {
    if (jumpPageSender)
        buttonClickAction(jumpPageSender);
}
