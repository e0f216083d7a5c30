/*
 * Places the footer bar at screen height minus its own height and records that height in the
 * shared install data.
 */
#include "controls/FooterView.h"

#include "core/Globe.h"

// The pointer is copied, not moved, because the neighbouring argument dereferences it; it must not
// be null.
FooterView::FooterView(std::shared_ptr<SubXmlEntity> footerEntity, QWidget* parent)
    : FooterView(footerEntity, useBarGrid(*footerEntity), parent) {}

FooterView::FooterView(std::shared_ptr<SubXmlEntity> footerEntity, qreal height, QWidget* parent)
    : PageBar(std::move(footerEntity), Globe::getInstall()->screenHight - height, height, parent) {
    Globe::getInstall()->mFooterViewHeight = static_cast<float>(height);
}

void FooterView::setFootViewBg() {
    paintBarBackground(Globe::getInstall()->mFooterViewHeight);
}
