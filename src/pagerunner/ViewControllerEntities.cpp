// ViewController: the build of select lists, grids, images and files, and the select page counter.
#include "pagerunner/ViewController.h"

#include "controls/ControlBlock.h"
#include "controls/Grid.h"
#include "controls/GridGeometry.h"
#include "controls/HImage.h"
#include "controls/Input7Type.h"
#include "controls/ScrollView.h"
#include "controls/Select.h"
#include "controls/SelectRowsModel.h"
#include "controls/SwipeRecognizer.h"
#include "controls/Text.h"
#include "controls/UIScanImageTapGestureRecognizer.h"
#include "core/DataRoot.h"
#include "core/Globe.h"
#include "core/Logging.h"
#include "core/MainThread.h"
#include "core/RWFile.h"
#include "core/SafePath.h"
#include "core/Tools.h"
#include "pagelink/File.h"
#include "pagelink/FileEntity.h"
#include "pagelink/GridEntity.h"
#include "pagelink/ImageEntity.h"
#include "pagelink/InputEntity.h"
#include "pagelink/SelectEntity.h"
#include "pagelink/TextEntity.h"
#include "pagerunner/SelectPaging.h"

#include <QFile>
#include <QFontMetricsF>
#include <QScrollBar>
#include <QTableView>

#include <algorithm>

namespace {

// Builds the select list, grids, images and files of a page, and keeps the select's "page/pages"
// counter in step with its scrolling. Grids, images and files are registered in controls_, and
// later steps find them there by entity, name or source. An image that depends on a file gets a
// placeholder first and its picture only when showQRcodeWithImage is called with that file's name.
// The select's state (optionArrays, currentPage, selectPageValue) is set in buildSelect and then
// followed by the scroll handlers.
constexpr int downloadFile = 1;
constexpr int uploadSlot = 2;
constexpr int qrPicture = 4;
// Grids are tagged in build order from this number: the first is 100, the second 101.
constexpr int firstGridTag = 100;

// A QR code FILE entity whose source is the address of a picture to download, not a text to draw.
bool namesDownload(const FileEntity& file) {
    // Upper-casing the source first makes the prefix match in any letter case.
    return file.fileSrc.toUpper().startsWith(QLatin1String("!FILE#:"));
}

// Looks for the same object, not an equal one, and gives -1 when the list does not hold it.
qsizetype rowOf(const PageArray& rows, const std::shared_ptr<Component>& entity) {
    const auto at = std::find(rows.cbegin(), rows.cend(), entity);
    return at == rows.cend() ? -1 : at - rows.cbegin();
}

} // namespace

void ViewController::buildSelect(const std::shared_ptr<SelectEntity>& entity, ScrollView* container) {
    auto* select = new Select(entity, this, container);
    selectTable = select;
    const auto& options = entity->optionArrays;
    const int number = Select::getSelectDefault(*entity);
    // The default is counted from 1: with three options, 3 picks options[2], while 4 leaves chosen
    // null and the select URL empty.
    const std::shared_ptr<OptionEntity> chosen = number <= options.size() ? options[number - 1] : nullptr;
    selectNumber = static_cast<int>(options.size());
    selectTotalPages = Select::getSelectPages(*entity);
    Globe::getInstall()->selectUrl = chosen ? chosen->url : QString();
    if (entity->member != 0) {
        select->buildSelectData(*entity);
        optionArrays = select->dealwithSelectDefault(*entity, number);
    } else {
        optionArrays = select->buildSelectAllExpendData(*entity);
    }
    const int type = entity->type;
    // The styled rows replace optionArrays, so every row lookup below has to come after this step.
    if (type == 1 || type == 2 || type == 4 || type == 5)
        optionArrays = select->buildSelectDataWithStyle(optionArrays, type);
    if (type == 4 || type == 5 || type == 6)
        select->setStyleSheet(QStringLiteral("Select { border: 1px solid gray; }"));
    // Counted from 1 like the default, but over the displayed rows, which need not match the
    // option numbers. A chosen option without a row gives -1 + 1 = 0.
    selectPrevious = static_cast<int>(rowOf(optionArrays, chosen)) + 1;
    optionArrays = Select::changeColor(selectPrevious, optionArrays);
    const int perPage = Select::getSelectHeight(*entity);
    // This call also sets currentPage, which scrollViewDidScroll later compares with the page it
    // finds.
    selectPageValue = getDefaultSelectPage(number, selectTotalPages, perPage);
    selectPageSizeHeight = perPage;
    // Rows stand one grid row high, scaled by the list's text size; the list pages without bars.
    select->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    select->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    select->setUniformItemSizes(true);
    select->setGridSize(QSize(select->width(), qRound(Globe::getInstall()->clospan_height *
                                                      GridGeometry::sizeScale(entity->size))));
    showSelectRows();
    // Shown first, so that it scrolls in its own size: the list opens on the page of the default.
    showBuiltControl(select);
    // Integer division finds the first option of the default's page: with 5 per page and default
    // 12, (12 - 1) / 5 * 5 = 10, so the 11th option. Defaults within the first page, and a page
    // height of 0, start at 0.
    const int firstOfPage = perPage > 0 && number > perPage ? (number - 1) / perPage * perPage : 0;
    // The option is looked up again among the displayed rows. If it has no row, the -1 becomes row
    // 0 in the scroll below.
    const qsizetype top = firstOfPage < options.size() ? rowOf(optionArrays, options[firstOfPage]) : -1;
    select->scrollTo(select->rowsModel()->index(static_cast<int>(std::max<qsizetype>(top, 0))),
                     QAbstractItemView::PositionAtTop);
    // Connected only after the opening scroll, so scrollTo does not run these handlers and the
    // counter keeps the default's page. The hidden scroll bar still reports its value. The visible
    // cells therefore need one direct fill below.
    connect(select->verticalScrollBar(), &QScrollBar::valueChanged, this,
            &ViewController::scrollViewDidScroll);
    connect(select->verticalScrollBar(), &QScrollBar::valueChanged, this,
            &ViewController::fillVisibleSelectCells);
    fillVisibleSelectCells();
    connect(new SwipeRecognizer(select), &SwipeRecognizer::swiped, this, &ViewController::handleSwipeFrom);
}

// The counter follows the option whose row stands at the top of the list.
void ViewController::scrollViewDidScroll() {
    if (!selectTable || selectPageSizeHeight <= 0)
        return;
    // One pixel inside the corner, so the row that covers the top edge is found even when it is
    // partly scrolled away.
    const QModelIndex top = selectTable->indexAt(QPoint(1, 1));
    // A row can be something other than an option; the cast then gives null and the counter keeps
    // its last value.
    const auto option = top.isValid() && top.row() < optionArrays.size()
                            ? std::dynamic_pointer_cast<OptionEntity>(optionArrays[top.row()])
                            : nullptr;
    if (!option)
        return;
    // Pages are counted over the entity's own options, so the displayed row number cannot be used
    // here.
    const int g = static_cast<int>(selectTable->selectEntity->optionArrays.indexOf(option));
    const int page = SelectPaging::pageOfTop(g, selectPageSizeHeight, selectNumber, selectTotalPages);
    // Scrolling within one page ends here, without measuring and placing the counter text again.
    if (page == currentPage)
        return;
    currentPage = page;
    selectPageValue = QStringLiteral("%1/%2").arg(page).arg(selectTotalPages);
    refreshSelectPage();
}

QString ViewController::getDefaultSelectPage(int number, int pages, int perPage) {
    // Rounds up: with 5 per page, 10 gives 14 / 5 = 2 and 11 gives 15 / 5 = 3. A page height of 0
    // or less gives page 1 and avoids the division.
    currentPage = number <= perPage || perPage <= 0 ? 1 : (number + perPage - 1) / perPage;
    return QStringLiteral("%1/%2").arg(currentPage).arg(pages);
}

void ViewController::refreshSelectPage() {
    // A page need not have a counter text; selectPageValue is kept all the same.
    if (!selectPage)
        return;
    const TextEntity& e = *selectPage->textEntity;
    const float scale = GridGeometry::sizeScale(e.size);
    const Globe* globe = Globe::getInstall();
    const QFontMetricsF metrics(GridGeometry::font(globe->fontSize * scale));
    selectPage->setText(selectPageValue);
    // The width is measured from the new value, because "10/12" needs more room than "9/12".
    selectPage->setGeometry(QRectF(Tools::getPointx(e.point_x, e.adjustX),
                                   Tools::getPointy(e.point_y, e.adjustY),
                                   metrics.horizontalAdvance(selectPageValue), globe->clospan_height * scale)
                                .toAlignedRect()); // rounded out: a pixel short wraps the text
}

void ViewController::buildGrid(const std::shared_ptr<GridEntity>& entity, QWidget* container) {
    auto* grid = new Grid(entity, container);
    // The tag uses the list's size before the append, so it equals 100 plus the grid's index in
    // allGrids.
    grid->collectionView->setProperty("tag", firstGridTag + static_cast<int>(controls_.allGrids.size()));
    controls_.allGrids.append(grid);
    buildGridCells(grid);
    showBuiltControl(grid);
}

void ViewController::buildImage(const std::shared_ptr<ImageEntity>& entity, QWidget* container) {
    auto* placeholder = new HImage(container);
    placeholder->imageEntity = entity;
    controls_.allImages.append(placeholder);
    showBuiltControl(placeholder);
    // Such an image waits in allImageEntitys for showQRcodeWithImage. With no file names waiting
    // it is shown like any other image, so the names must be in the globe before this runs.
    if (entity->isRelativeToFile && !Globe::getInstall()->allRelativeImageAndFile.get().isEmpty()) {
        controls_.allImageEntitys.append(entity);
        return;
    }
    // The job may find the controller already destroyed, hence the guarded pointer.
    QPointer<ViewController> self(this);
    runOnMain([self, entity] {
        if (self)
            self->showImage(entity);
    });
}

void ViewController::showImage(const std::shared_ptr<ImageEntity>& entity) {
    auto& images = controls_.allImages;
    // The placeholder is found by its entity. If it has been destroyed or its page's list
    // replaced, nothing is shown.
    const auto at = std::find_if(images.begin(), images.end(), [&](const QPointer<HImage>& image) {
        return image && image->imageEntity == entity;
    });
    if (at == images.end())
        return;
    HImage* placeholder = *at;
    HImage* image = makeImage(entity, placeholder->parentWidget());
    // stackUnder works only between siblings, which is why the image was made in the placeholder's
    // parent. It takes over the placeholder's depth and its entry in allImages before the
    // placeholder goes.
    image->stackUnder(placeholder);
    *at = image;
    placeholder->hide();
    placeholder->deleteLater();
}

HImage* ViewController::makeImage(const std::shared_ptr<ImageEntity>& entity, QWidget* container) {
    auto* image = new HImage(entity, container);
    // Only an image with a URL reacts to taps.
    if (!entity->url.isEmpty()) {
        auto* tap = new UIScanImageTapGestureRecognizer(image);
        tap->setRelativeInput(image);
        connect(tap, &UIScanImageTapGestureRecognizer::tapped, this, &ViewController::clickImage);
    }
    showBuiltControl(image);
    return image;
}

void ViewController::showQRcodeWithImage(const QString& fileName) {
    Globe* globe = Globe::getInstall();
    // A working copy of the globe's list. It is written back only at the end, so an early return
    // leaves the name waiting for another call.
    QStringList waiting = globe->allRelativeImageAndFile;
    if (!waiting.contains(fileName))
        return;
    const auto& entities = controls_.allImageEntitys;
    const auto entity =
        std::find_if(entities.cbegin(), entities.cend(),
                     [&](const std::shared_ptr<ImageEntity>& e) { return e->name == fileName; });
    if (entity == entities.cend())
        return;
    const auto& images = controls_.allImages;
    const auto placeholder = std::find_if(images.cbegin(), images.cend(), [&](const QPointer<HImage>& image) {
        return image && image->imageEntity == *entity;
    });
    // The picture goes under its placeholder, so beside it in the same block.
    QWidget* content = contentView_->contentView();
    // If the placeholder no longer exists, the picture gets a holder from the page body instead.
    QWidget* holder =
        placeholder != images.cend() ? (*placeholder)->parentWidget() : ControlBlock::holderFor(content);
    HImage* image = makeImage(*entity, holder);
    if (placeholder != images.cend())
        image->stackUnder(*placeholder);
    ControlBlock::showBlocks(content);
    // With its name removed, a repeated call for the same file returns at the first check and adds
    // no second picture.
    waiting.removeOne(fileName);
    globe->allRelativeImageAndFile = waiting;
}

void ViewController::buildFile(const std::shared_ptr<FileEntity>& entity) {
    auto file = std::make_shared<File>(entity);
    controls_.allFiles.append(file);
    // A QR picture is downloaded only when its source has the file prefix; otherwise its source is
    // the text drawn below.
    const bool download =
        entity->type == downloadFile || (entity->type == qrPicture && namesDownload(*entity));
    if (download && Tools::isFileNeedToDownload(*entity))
        controls_.allDownLoadFile->append(file);
    if (entity->type == qrPicture && !namesDownload(*entity) &&
        !Tools::creatQRcode(entity->fileSrc, entity->fileName))
        showToast(Tools::getLocalizedString(QStringLiteral("creat_QRCode_failed")), 2);
    // Keyed by source so that a camera input can find its slot: deleteCachedUploadPictures looks
    // up "$" plus the input's param, so param "photo" finds source "$photo".
    if (entity->type == uploadSlot && !entity->fileSrc.isEmpty())
        controls_.allUnDownloadFile.insert(entity->fileSrc, file);
}

void ViewController::showDrawnQRPictures() {
    for (const auto& file : std::as_const(controls_.allFiles)) {
        const FileEntity& e = *file->fileEntity;
        // A code that could not be drawn has no local file unless an earlier one exists, and its
        // image then keeps waiting.
        if (e.type == qrPicture && !namesDownload(e) && RWFile::getInstance()->localFileExist(e.fileName))
            showQRcodeWithImage(e.fileName);
    }
}

// Pictures taken for the page's camera inputs and kept only for this page go with it.
void ViewController::deleteCachedUploadPictures() {
    if (Globe::getInstall()->hasMessage || controls_.allUnDownloadFile.isEmpty())
        return;
    for (const auto& camera : std::as_const(controls_.allInput7Type)) {
        if (!camera)
            continue;
        // An unknown key gives a null pointer, which the next check skips.
        const auto slot = controls_.allUnDownloadFile.value(QLatin1Char('$') + camera->inputEntity->param);
        // Only a slot with cache equal to 1 and a recorded path loses its picture.
        if (!slot || slot->fileEntity->cache != 1 || slot->fileEntity->releayPath.isEmpty())
            continue;
        const QString& path = slot->fileEntity->releayPath;
        // The path comes from the entity, so it is checked against the Documents folder before
        // anything is removed.
        if (SafePath::isInside(DataRoot::documentsPath(), path))
            QFile::remove(path);
        else
            qCWarning(lcPageRunner) << "a cached picture outside the Documents folder is left alone:" << path;
    }
}
