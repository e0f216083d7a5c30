// ViewController: sub-page pop-ups and the presses parked while stored batch records are sent.
#include "pagerunner/ViewController.h"

#include "controls/Button.h"
#include "controls/HPopup.h"
#include "controls/PopUpView.h"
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

// A closed pop-up's values go with a later commit of the page. Once faded out it is no longer
// the open pop-up, and its input no longer takes scans or typing.
void keepUntilNextPage(ViewController& page, PopUpView* container) {
    SubPagePopups::of(&page).keep(container);
    QObject::connect(container, &PopUpView::fadedOut, &page, [&page, container] {
        if (page.mPopup == container)
            page.mPopup.clear();
        Globe* globe = Globe::getInstall();
        if (QWidget* input = globe->currentInput.get(); input && container->isAncestorOf(input))
            globe->currentInput = QPointer<QWidget>();
    });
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
    globe->widthestUI = 0;
    globe->highestUI = 0;
    globe->isShowPopup = true;
    globe->popupDict = request->values;
    HPopup* panel = HPopup::initBuildHPopup(*sub);
    mPopup = panel->popupView.data();
    keepUntilNextPage(*this, panel->popupView);
    globe->isClickInput = false;
    clearPageFocus();
    buildViewsArray((*sub)->allSubEntity, panel);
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
