/*
 * Makes a bar as wide as the screen for one sub-page and fills its background from the sub-page's
 * colour or picture. The grid it switches to is shared through Globe.
 */
#include "controls/PageBar.h"

#include "controls/DownloadedPicture.h"
#include "controls/PageLayout.h"
#include "core/Globe.h"
#include "core/Tools.h"
#include "pagelink/SubXmlEntity.h"

qreal PageBar::useBarGrid(const SubXmlEntity& entity) {
    PageLayout::useSubPageLayout(entity.bitmap);
    // The row height is read after the switch, or it would be that of the previous grid. Rows of
    // 30 and a height of 2 give 60.
    return Globe::getInstall()->clospan_height * entity.height;
}

PageBar::PageBar(std::shared_ptr<SubXmlEntity> entity, qreal top, qreal height, QWidget* parent)
    : ScrollView(parent), entity_(std::move(entity)) {
    const QRectF frame(0, top, Globe::getInstall()->screenWidth, height);
    setGeometry(frame.toRect());
    setContentSize(frame.size());
    setShowsScrollIndicators(false);
}

void PageBar::paintBarBackground(float barHeight) {
    const QString& background = entity_->bgColor;
    // A null string keeps the present background, an empty one clears it. isEmpty() is true for
    // both, so this test comes first.
    if (background.isNull())
        return;
    if (background.isEmpty()) {
        setBackground(Qt::transparent);
        return;
    }
    if (DownloadedPicture::namesPicture(background)) {
        const QSizeF size(Globe::getInstall()->screenWidth, barHeight);
        const QPixmap picture = DownloadedPicture::scaled(background, size);
        setBackground(picture.isNull() ? QBrush(Qt::transparent) : QBrush(picture));
        return;
    }
    setBackground(Tools::colorWithHexString(background).value_or(QColor(Qt::transparent)));
}
