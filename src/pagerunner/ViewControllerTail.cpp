// ViewController: the end of a build pass, the page grid and the start of the page's own work.
#include "pagerunner/ViewController.h"

#include "controls/ControlBlock.h"
#include "controls/DownloadedPicture.h"
#include "controls/FooterView.h"
#include "controls/HPopup.h"
#include "controls/HeaderView.h"
#include "controls/Text.h"
#include "core/Globe.h"
#include "core/Logging.h"
#include "core/MainThread.h"
#include "core/NotificationCenter.h"
#include "core/Tools.h"
#include "pagelink/Component.h"
#include "pagelink/GridCellsEntity.h"
#include "pagelink/OptionEntity.h"
#include "pagelink/OptionValueEntity.h"
#include "pagelink/TCPSocketClient.h"
#include "pagelink/XMLEntity.h"

#include <algorithm>
#include <cmath>

namespace {

// An index outside the table gives the fallback. The callers pass the value in force, so a short
// table leaves that size as it was.
float tableEntry(const Globe::List& table, int index, float fallback) {
    const QVariantList values = table.get();
    return index >= 0 && index < values.size() ? values.at(index).toFloat() : fallback;
}

// The second entry decides, so a list with fewer than two entries means no adapting.
bool adaptsToDirection() {
    const QVariantList actions = Globe::getInstall()->act_Array.get();
    return actions.size() > 1 && actions.at(1).toInt() == 1;
}

// The first match in control order wins. With no match the result is null, and buildTail stores
// that too, so selectPage does not keep pointing at an earlier page's text.
Text* selectPageOf(ScrollView* container) {
    for (QWidget* control : ControlBlock::controlsOf(container->contentView()))
        if (auto* text = qobject_cast<Text*>(control);
            text && text->property("tag").toInt() == ViewController::selectPageTag)
            return text;
    return nullptr;
}

} // namespace

// A bitmap under 1 has no layout of its own and uses the first.
int ViewController::layoutIndexOf(int bitmap) {
    if (bitmap < 1)
        return 0;
    // Layouts count from 1 and wrap after the fourth: 4 gives index 3, 5 gives 0 and 6 gives 1.
    return bitmap <= 4 ? bitmap - 1 : (bitmap - 1) % 4;
}

// The order matters: xmlBitmap has to be set before landscapeAdapter, which looks the tables up by
// it and may replace the sizes taken here.
void ViewController::useHeader(const XMLEntity& header, const PageArray& entities) {
    Globe* globe = Globe::getInstall();
    const int index = layoutIndexOf(header.bitmap);
    globe->xmlBitmap = index;
    if (globe->Screen_Info_Array.get().isEmpty()) {
        globe->bitmap = tableEntry(globe->bitmaps, index, globe->bitmap);
        globe->fontSize = tableEntry(globe->fontSizes, index, globe->fontSize);
        globe->clospan_height = tableEntry(globe->clospan_heights, index, globe->clospan_height);
    }
    if (adaptsToDirection())
        landscapeAdapter();
    // Kept because paintBackground needs it only at the end of the main build pass.
    pageBackground_ = header.bgColor;
    // An entity without a text colour inherits the header's. The three kinds tested here are
    // passed over, so an empty colour of theirs stays empty.
    for (const auto& entity : entities) {
        const bool ownColours = std::dynamic_pointer_cast<OptionEntity>(entity) ||
                                std::dynamic_pointer_cast<OptionValueEntity>(entity) ||
                                std::dynamic_pointer_cast<GridCellsEntity>(entity);
        if (!ownColours && entity->fgColor.isEmpty())
            entity->fgColor = header.fgColor;
    }
    placePageBox(header);
}

// Fits the cell to the screen in one of two ways: with no row count it stretches the layout's
// table cell, otherwise it divides the screen by the row count.
void ViewController::landscapeAdapter() {
    Globe* globe = Globe::getInstall();
    const float width = globe->screenWidth;
    const float height = globe->screenHight;
    const float rows = globe->Screen_Info_rows;
    if (rows == 0) {
        // The cell is read from the tables again, so that a second call does not stretch a cell
        // that was already stretched.
        globe->bitmap = tableEntry(globe->bitmaps, globe->xmlBitmap, globe->bitmap);
        globe->clospan_height = tableEntry(globe->clospan_heights, globe->xmlBitmap, globe->clospan_height);
        // The counts are taken with the sides swapped and then spread over the real ones. On a 480
        // by 320 screen, an 8 by 16 cell gives 40 columns and 30 lines, so the cell becomes 12 by
        // about 10.7. A count of zero would divide by zero, hence the test below.
        const float columns = std::trunc(height / globe->bitmap);
        const float lines = std::trunc(width / globe->clospan_height);
        if (globe->UIDirection != 0 && columns > 0 && lines > 0) {
            globe->bitmap = width / columns;
            globe->clospan_height = height / lines;
        }
    } else {
        // Both sides of the cell come from the same row count. With 20 rows and a height of 480
        // the cell is 23 high when UIDirection is 0, and 24 otherwise.
        globe->bitmap = width / rows;
        globe->clospan_height = (globe->UIDirection != 0 ? height : height - 20) / rows;
    }
    // The font follows the final cell height, replacing the table's size: 16 gives 12, and
    // anything under 5 gives 1.
    globe->fontSize = std::max(globe->clospan_height - 4.0f, 1.0f);
}

// Runs for the page itself and for partial builds, such as a header or footer bar. Steps that
// concern the whole page, such as its background and splash, depend on mainBuild.
void ViewController::buildTail(const PageArray& entities, ScrollView* container, bool mainBuild) {
    Globe* globe = Globe::getInstall();
    selectPage = selectPageOf(container);
    refreshSelectPage();
    if (mainBuild)
        setContentSize(container, true);
    setallinputsHint();
    if (mainBuild)
        hintThreadFunc();
    // Has to come before the splash test below, which reads the hasFileDownload flag set here.
    noteDownloads();
    if (globe->isOpenZbarScan && mainBuild && !globe->isExistScanerInput)
        colseCarema();
    const bool bar = qobject_cast<HeaderView*>(container) || qobject_cast<FooterView*>(container);
    if (!globe->isShowPopup && !bar)
        restoreScrolView();
    // The focus, and the scroll that brings it in sight, come once the page is fitted.
    if (mainBuild)
        pageEntities_ = entities;
    findInitialFocus(entities);
    paintBackground(container, mainBuild);
    if (mPopup)
        globe->isClickInput = false;
    if (mFooterView)
        mFooterView->setFootViewBg();
    if (mHeaderView)
        mHeaderView->setHeaderViewBg();
    // Only a page with nothing to download starts its count here; otherwise splashDelay starts it
    // when the downloads are reported done.
    if (mainBuild && hasSplash && !hasFileDownload && controls_.allDownLoadFile->isEmpty())
        startSplashTimer();
    showDrawnQRPictures();
    UF2200StopScan();
}

// With files to download, a splash counts from the end of the downloads.
void ViewController::noteDownloads() {
    if (controls_.allDownLoadFile->isEmpty())
        return;
    hasFileDownload = true;
    if (!hasSplash)
        return;
    const QString downloaded = Globe::getInstall()->ALL_FILE_DOWNLOADED_SPLASH;
    NotificationCenter& center = NotificationCenter::defaultCenter();
    // Removing first keeps one registration however many build passes the page has.
    center.removeObserver(this, downloaded);
    center.addObserver(this, downloaded, onMainThread(&ViewController::splashDelay));
}

void ViewController::setContentSize(ScrollView* container, bool mainBuild) {
    Globe* globe = Globe::getInstall();
    if (!mainBuild) {
        const float extent = qobject_cast<HeaderView*>(container)   ? globe->headerHighestUI
                             : qobject_cast<FooterView*>(container) ? globe->footerHighestUI
                                                                    : globe->highestUI;
        // Within a bordered panel, content of the panel's own size would scroll by the border.
        const QSize inside = container->contentsRect().size();
        container->setContentSize(QSizeF(std::max<qreal>(globe->widthestUI, inside.width()),
                                         std::max<qreal>(inside.height(), extent)));
        return;
    }
    // Content narrower than the view is widened to the view; wider content gets the screen width,
    // not its own.
    const float viewWidth = static_cast<float>(width());
    const float width = globe->widthestUI < viewWidth ? viewWidth : static_cast<float>(globe->screenWidth);
    const float screen = globe->screenHight - (globe->isIOS7 ? globe->ios7StartPos.load() : 0.0f);
    float height = globe->highestUI < screen ? screen : globe->highestUI.load();
    // The bars lie outside the scrolled area. With a screen of 460, content of 300, a header of 40
    // and a footer of 50, the height is 460 - 90 = 370.
    for (const float bar : {globe->mHeaderViewHeight.load(), globe->mFooterViewHeight.load()})
        if (bar > 0)
            height -= bar;
    container->setContentSize(pageContentSize(QSizeF(width, height)));
}

// A partial build only gets its content size here, since buildTail sized the main page earlier.
// For the main page, a missing, unreadable or invalid background ends up black.
void ViewController::paintBackground(ScrollView* container, bool mainBuild) {
    if (!mainBuild) {
        setContentSize(container, false);
        return;
    }
    Globe* globe = Globe::getInstall();
    if (pageBackground_.isEmpty()) {
        container->setBackground(Qt::black);
    } else if (DownloadedPicture::namesPicture(pageBackground_)) {
        const QSizeF size(globe->screenWidth, globe->highestUI + globe->systemStatusBarHight);
        const QPixmap picture = DownloadedPicture::scaled(pageBackground_, size);
        container->setBackground(picture.isNull() ? QBrush(Qt::black) : QBrush(picture));
    } else {
        container->setBackground(Tools::colorWithHexString(pageBackground_).value_or(QColor(Qt::black)));
    }
}

// Once per page arrival, after its last build pass: the page script and print, then the downloads.
void ViewController::runPageStartTail() {
    const Globe* globe = Globe::getInstall();
    const std::chrono::milliseconds pause =
        downloadPause_.next(globe->isPreviousDownloadFileRequest || globe->isFileDownException);
    QPointer<ViewController> self(this);
    runOnMain([self, arrival = pageArrival_, pause] {
        // The work is queued, so by the time it runs the controller may be deleted or may show
        // another page; either way it must do nothing.
        if (!self || self->pageArrival_ != arrival)
            return;
        self->doJSSettingmethod();
        // The script sets the inputs' listeners, which the readers' modes depend on.
        self->tellReaders(ReaderEvent::PageScriptStarted);
        self->socketClient->setAllDownLoadFile(self->controls_.allDownLoadFile);
        // Without files there is nothing to hold back, so the pause is skipped, but doFileDownload
        // still runs.
        if (pause.count() == 0 || self->controls_.allDownLoadFile->isEmpty())
            return self->doFileDownload();
        // The page can change during the pause as well, so the same test is made again.
        QTimer::singleShot(pause, self, [self, arrival] {
            if (self && self->pageArrival_ == arrival)
                self->doFileDownload();
        });
    });
}
