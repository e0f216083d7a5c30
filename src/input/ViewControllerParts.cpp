// ViewController: the parts of the input side it owns, made on first use.
#include "pagerunner/ViewController.h"

#include "input/PageInputChecks.h"
#include "input/PageReaders.h"
#include "input/PageTabKeys.h"

// Bundles the input checks, readers and tab keys of one page and builds them together when one is
// first asked for. The accessors all go through inputParts(), so they share one set per
// controller. tellReaders turns page events into reader calls by the same way, so even a closing
// event builds the set if none exists.
struct ViewController::InputParts {
    explicit InputParts(ViewController& page) : checks(page, page), readers(page), tabKeys(page) {}

    PageInputChecks checks;
    PageReaders readers;
    PageTabKeys tabKeys;
};

// InputParts is complete only in this file, so its deletion has to be compiled here.
void ViewController::InputPartsRelease::operator()(InputParts* parts) const {
    std::default_delete<InputParts>()(parts);
}

ViewController::InputParts& ViewController::inputParts() {
    // The pointer is set only after the constructor returns; a part that asked for inputParts()
    // while being built would recurse.
    if (!inputParts_)
        inputParts_.reset(new InputParts(*this));
    return *inputParts_;
}

PageReaders& ViewController::readers() {
    return inputParts().readers;
}

PageInputChecks& ViewController::inputChecks() {
    return inputParts().checks;
}

InputValueChecks& ViewController::valueChecks() {
    return inputParts().checks;
}

void ViewController::tellReaders(ReaderEvent event) {
    switch (event) {
    case ReaderEvent::ControllerLoaded:
        readers().controllerLoaded(handsOverDialogPages());
        return;
    case ReaderEvent::PageArrived:
        readers().pageArrived(handsOverDialogPages());
        return;
    case ReaderEvent::PageScriptStarted:
        readers().pageScriptStarted(drivesSP1Sled());
        return;
    case ReaderEvent::DialogHandedBack:
        readers().takeBackFromDialog();
        return;
    case ReaderEvent::DialogClosing:
        readers().closeScannerEntries();
        return;
    }
}
