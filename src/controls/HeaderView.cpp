/*
 * Builds the header bar and records its height in Globe, where the background painting reads it
 * back.
 */
#include "controls/HeaderView.h"

#include "core/Globe.h"

// Copied, not moved: the argument beside it still dereferences headerEntity, and the order of
// evaluation is unspecified.
HeaderView::HeaderView(std::shared_ptr<SubXmlEntity> headerEntity, QWidget* parent)
    : HeaderView(headerEntity, useBarGrid(*headerEntity), parent) {}

HeaderView::HeaderView(std::shared_ptr<SubXmlEntity> headerEntity, qreal height, QWidget* parent)
    : PageBar(std::move(headerEntity), Globe::getInstall()->ios7StartPos, height, parent) {
    Globe::getInstall()->mHeaderViewHeight = static_cast<float>(height);
}

void HeaderView::setHeaderViewBg() {
    paintBarBackground(Globe::getInstall()->mHeaderViewHeight);
}
