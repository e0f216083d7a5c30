// ViewController: the page laid out again for a new screen size: the header bar at the top, the
// page scroll view below it and the footer bar below that, all at the new width, with an open
// sub-page pop-up and the camera strip.
#include "pagerunner/DialogViewController.h"

#include "controls/FooterView.h"
#include "controls/HPopup.h"
#include "controls/HeaderView.h"
#include "controls/ScrollView.h"
#include "core/Globe.h"
#include "platform/MainScreen.h"

#include <algorithm>

namespace {

constexpr float statusBand = 20;

QRect frameOf(const QWidget* bar) {
    return bar ? bar->geometry() : QRect();
}

} // namespace

PageRotationFrames PageRotationFrames::forSize(int width, int height, int direction, const QRect& header,
                                               const QRect& footer) {
    PageRotationFrames frames;
    frames.startPos = direction == BaseViewController::portrait ? statusBand : 0;
    const int start = qRound(frames.startPos);
    frames.header = QRect(0, start, width, header.height());
    const int headerBottom = header.isEmpty() ? 0 : frames.header.y() + frames.header.height();
    const int top = headerBottom != 0 ? headerBottom : start;
    frames.scroll = QRect(0, top, width, std::max(0, height - start - header.height() - footer.height()));
    frames.footer = QRect(0, frames.scroll.y() + frames.scroll.height(), width, footer.height());
    return frames;
}

QList<QWidget*> ViewController::pageContents() const {
    QList<QWidget*> contents;
    for (const ScrollView* container :
         {static_cast<const ScrollView*>(mHeaderView.data()), static_cast<const ScrollView*>(contentView_),
          static_cast<const ScrollView*>(mFooterView.data())})
        if (container)
            contents.append(container->contentView());
    // The controls of an open sub-page pop-up belong to the page.
    if (const auto* popup = qobject_cast<const ScrollView*>(popupPage()))
        contents.append(popup->contentView());
    return contents;
}

void ViewController::screenRotation(float width, float height, int direction) {
    // The new layout is laid over every control of the page.
    completePageBuild();
    const PageRotationFrames frames = PageRotationFrames::forSize(qRound(width), qRound(height), direction,
                                                                  frameOf(mHeaderView), frameOf(mFooterView));
    Globe::getInstall()->ios7StartPos = frames.startPos;
    if (mHeaderView) {
        mHeaderView->setGeometry(frames.header);
        mHeaderView->setContentSize(frames.header.size());
    }
    if (ownsPageFrame()) {
        if (contentView_)
            contentView_->setGeometry(frames.scroll);
        columns_.spread(pageContents(), frames.scroll.width());
    } else {
        // A dialog page's box stands on the new grid, centred, and its controls spread with it.
        placePageBoxAgain();
        columns_.spread(pageContents(), frames.scroll.width(), PageColumns::CellWidths::Stay);
    }
    if (auto* popup = qobject_cast<HPopup*>(popupPage()))
        popup->layOutFor(MainScreen::applicationFrame());
    else if (Globe::getInstall()->isOpenZbarScan)
        layOutScanStrip();
    const QRect scroll = contentView_ ? contentView_->geometry() : frames.scroll;
    if (mFooterView) {
        mFooterView->setGeometry(0, scroll.y() + scroll.height(), frames.footer.width(),
                                 frames.footer.height());
        mFooterView->setContentSize(frames.footer.size());
    }
    if (contentView_)
        contentView_->setContentSize(
            pageContentSize(QSizeF(scroll.width(), contentView_->contentSize().height())));
    // The focused input stays above the keyboard at the new size.
    if (Globe::getInstall()->isKeyBoardShowed && Globe::getInstall()->currentInput.get())
        changeScrolView();
    // A dialog page over this one is laid out with it.
    for (auto* dialog : findChildren<DialogViewController*>(Qt::FindDirectChildrenOnly)) {
        dialog->setGeometry(0, 0, qRound(width), qRound(height));
        dialog->viewWillTransitionToSize(QSize(qRound(width), qRound(height)));
    }
}
