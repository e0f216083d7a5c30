#include "controls/ScrollIndicators.h"

#include <QAbstractScrollArea>
#include <QScrollBar>

namespace {

// The style's light thumb on its grey track read as a thumb at the other end; a dark one alone
// does not.
constexpr const char* thinLook =
    "QScrollBar:vertical { background: transparent; width: 7px; margin: 2px 1px 2px 0px; }"
    "QScrollBar:horizontal { background: transparent; height: 7px; margin: 0px 2px 1px 2px; }"
    "QScrollBar::handle { background: rgba(0, 0, 0, 115); border-radius: 3px; }"
    "QScrollBar::handle:vertical { min-height: 24px; }"
    "QScrollBar::handle:horizontal { min-width: 24px; }"
    "QScrollBar::add-line, QScrollBar::sub-line { width: 0px; height: 0px; }"
    "QScrollBar::add-page, QScrollBar::sub-page { background: none; }";

} // namespace

void ScrollIndicators::makeThin(QAbstractScrollArea* area) {
    for (QScrollBar* bar : {area->verticalScrollBar(), area->horizontalScrollBar()})
        bar->setStyleSheet(QString::fromLatin1(thinLook));
}
