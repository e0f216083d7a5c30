// ViewController: the page scroll view, fitted to the page and lifting the focused input above the
// keyboard.
#include "pagerunner/ViewController.h"

#include "controls/FooterView.h"
#include "controls/Grid.h"
#include "controls/HeaderView.h"
#include "controls/RichBox.h"
#include "controls/ScrollView.h"
#include "core/Globe.h"
#include "core/Logging.h"
#include "core/Tools.h"
#include "input/PageScrollFit.h"
#include "pagelink/InputEntity.h"

#include <QLineEdit>
#include <QScrollBar>

#include <algorithm>

namespace {

constexpr int cameraScanned = 23;

void scrollTo(QWidget* view, float y) {
    if (auto* area = qobject_cast<QAbstractScrollArea*>(view))
        area->verticalScrollBar()->setValue(qRound(y));
}

// An input's top on the page: its grid point, or, for an input nested in a grid, whose point is
// its cell's own, where its cell puts it.
double inputTop(const QWidget* input, const InputEntity& entity, const ScrollView* page) {
    const QWidget* content = page ? page->contentView() : nullptr;
    if (content && content->isAncestorOf(input))
        for (const QWidget* up = input->parentWidget(); up != content; up = up->parentWidget())
            if (qobject_cast<const Grid*>(up))
                return input->mapTo(content, QPoint(0, 0)).y();
    return Tools::getPointy(entity.point_y, entity.adjustY);
}

// A multi-line input is as many rows high as its entity says; a one-line input is one row.
int rowsOf(const QWidget* input, const InputEntity& entity) {
    return qobject_cast<const RichBox*>(input) ? entity.height : 1;
}

} // namespace

PageScrollMetrics ViewController::scrollMetrics() const {
    PageScrollMetrics m = PageScrollMetrics::fromGlobe();
    m.headerFrameHeight = mHeaderView ? float(mHeaderView->height()) : 0;
    m.footerFrameHeight = mFooterView ? float(mFooterView->height()) : 0;
    m.hasHeaderPage = mHeaderEntity != nullptr;
    m.hasFooterPage = mFooterEntity != nullptr;
    if (contentView_ && window())
        m.contentTop = float(contentView_->mapTo(window(), QPoint(0, 0)).y());
    return m;
}

void ViewController::changeScrolView() {
    Globe* globe = Globe::getInstall();
    if (globe->isShowPopup || !contentView_)
        return;
    const std::shared_ptr<InputEntity> entity = inputEntity(globe->currentInput.get());
    if (entity && entity->bar == cameraScanned)
        return;
    // A dialog page's view lies over the page behind it, which must stay in sight.
    if (ownsPageFrame()) {
        QPalette page = palette();
        page.setBrush(QPalette::Window, globe->isIOS7 ? QBrush(Qt::black) : contentView_->background());
        setPalette(page);
        setAutoFillBackground(true);
    }
    placePageBoxAgain();
    const PageScrollMetrics m = scrollMetrics();
    contentView_->setContentSize(
        pageContentSize(QSizeF(contentView_->width(), PageScrollFit::keyboardContentHeight(m))));
    if (!entity)
        return;
    const double top = inputTop(globe->currentInput.get(), *entity, contentView_);
    const int rows = rowsOf(globe->currentInput.get(), *entity);
    if (const std::optional<float> offset = PageScrollFit::keyboardOffset(m, top, entity->size, rows))
        scrollTo(globe->contentView.get().data(), *offset);
}

void ViewController::restoreScrolView() {
    Globe* globe = Globe::getInstall();
    if (globe->isShowPopup || !contentView_)
        return;
    if (!globe->isOpenZbarScan && ownsPageFrame()) {
        const float top = globe->ios7StartPos + (mHeaderEntity ? globe->mHeaderViewHeight.load() : 0.0f);
        const float height =
            globe->screenHight - globe->ios7StartPos - globe->mHeaderViewHeight - globe->mFooterViewHeight;
        contentView_->setGeometry(0, qRound(top), globe->screenWidth, std::max(0, qRound(height)));
    }
    placePageBoxAgain();
    if (!currentUItextFieldTuneUpKeyboard())
        contentView_->glideToContentSize(
            pageContentSize(QSizeF(width(), PageScrollFit::restoredContentHeight(scrollMetrics()))),
            PageScrollFit::restoreMilliseconds, PageScrollFit::restoreCurve());
}

bool ViewController::currentUItextFieldTuneUpKeyboard() const {
    for (const auto& view : controls_.allGrids) {
        const auto* grid = qobject_cast<Grid*>(view.data());
        if (!grid)
            continue;
        for (const auto& field : grid->allInputArray)
            if (field && field->hasFocus())
                return true;
    }
    return false;
}

// The offset may lie past the page's end, under the keyboard's band: the page keeps room for it, so
// that the input stays where the keyboard leaves it in sight.
void ViewController::scrollToInitialFocus(QWidget* input, bool showsKeyboard) {
    const std::shared_ptr<InputEntity> entity = inputEntity(input);
    if (!entity || !contentView_)
        return;
    const PageScrollMetrics m = scrollMetrics();
    const double top = inputTop(input, *entity, contentView_);
    const float band = showsKeyboard ? PageScrollFit::keyboardBand(m) : 0;
    const std::optional<float> offset = PageScrollFit::arrivalOffset(m, top, entity->size, band);
    if (!offset)
        return;
    const QSizeF content = contentView_->contentSize();
    const qreal reach = *offset + contentView_->viewport()->height();
    if (content.height() < reach)
        contentView_->setContentSize(pageContentSize(QSizeF(content.width(), reach)));
    scrollTo(contentView_, *offset);
}

void ViewController::scrollToInput(QWidget* input, bool nextInput) {
    const std::shared_ptr<InputEntity> entity = inputEntity(input);
    if (!entity)
        return;
    const PageScrollMetrics m = scrollMetrics();
    const double top = inputTop(input, *entity, contentView_);
    if (nextInput) {
        const int rows = rowsOf(input, *entity);
        if (const std::optional<ScrollOffset> offset =
                PageScrollFit::nextInputOffset(m, top, entity->size, rows))
            scrollTo(offset->onGlobeView ? Globe::getInstall()->contentView.get().data() : contentView_,
                     offset->y);
    } else if (const std::optional<float> offset = PageScrollFit::editingOffset(m, top, entity->size)) {
        scrollTo(contentView_, *offset);
    }
}
