/*
 * Hands pages made of entity objects to a controller and checks the controls and state that come
 * out of them. Each test builds its entities with small helpers, passes them to arrive(), then
 * reads the controller, its list of controls, the shared globe() values and the TCPSocketClient
 * singleton. Part of the work ends only after arrive() returns, such as the swap of an image for
 * its placeholder or the deletion of an old list, so those checks wait for it. Several tests let a
 * second page arrive on the same controller to see what is dropped and what stays.
 */
#include "PageRunnerFixture.h"
#include "WindowPointer.h"

#include "controls/Combobox.h"
#include "controls/Grid.h"
#include "controls/HImage.h"
#include "controls/Input7Type.h"
#include "controls/ScrollView.h"
#include "controls/Select.h"
#include "controls/SelectRowsModel.h"
#include "controls/Text.h"
#include "controls/UIScanImageTapGestureRecognizer.h"
#include "core/DataRoot.h"
#include "core/Tools.h"
#include "devices/Print.h"
#include "pagelink/File.h"
#include "pagelink/FileEntity.h"
#include "pagelink/GridEntity.h"
#include "pagelink/ImageEntity.h"
#include "pagelink/OptionEntity.h"
#include "pagelink/OptionValueEntity.h"
#include "pagelink/PrintEntity.h"
#include "pagelink/SelectEntity.h"
#include "pagelink/TCPSocketClient.h"
#include "platform/PhotoBrowser.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QTableView>
#include <QTest>

namespace {

// Select lists, grids, comboboxes, images, files and print elements of a page.
class PageListsBuild : public PageRunnerTest {
protected:
    // The default is given either as "#9", the ninth option counted from one, or as an option's
    // text, such as "Option 3". Left out, it is empty and the first option is chosen.
    static std::shared_ptr<SelectEntity> select(int options, int perPage, const QString& sDefault = {}) {
        auto e = selectList(options, perPage);
        e->sDefault = sDefault;
        return e;
    }

    static std::shared_ptr<FileEntity> file(int type, int cache, const QString& name, const QString& source) {
        auto e = std::make_shared<FileEntity>();
        e->type = type;
        e->cache = cache;
        e->fileName = name;
        e->fileSrc = source;
        return e;
    }

    static std::shared_ptr<ImageEntity> image(const QString& name, int column, int row) {
        auto e = std::make_shared<ImageEntity>();
        e->name = name;
        e->x1 = column;
        e->y1 = row;
        return e;
    }

    // QImage::save and QFile::open do not create missing folders, so the folder is made here
    // first. mkpath also succeeds when the folder exists, so repeated calls do no harm.
    static QString downloadFolder() {
        const QString folder = DataRoot::documentsFolder(QStringLiteral("Download"));
        QDir().mkpath(folder);
        return folder;
    }

    // The outer contentView() is the scrolling view; the inner one is the widget that carries the
    // page's controls, so parent checks must use this one.
    QWidget* page() const { return controller->contentView()->contentView(); }
};

// Ten options by four make three pages of 4, 4 and 2. Option 9 has index 8, and 8 / 4 = 2 full
// pages lie before it, so the list opens on page 3.
TEST_F(PageListsBuild, ASelectListOpensOnThePageOfItsDefaultOption) {
    auto counter = text(QStringLiteral("0/0"), 20, 1);
    // The controller is expected to find its counter by this name. The text starts as "0/0", which
    // no page count gives, so "3/3" below can only come from the build.
    counter->name = QStringLiteral("SelectPage");
    auto list = select(10, 4, QStringLiteral("#9"));
    arrive({header(), counter, list});

    Select* table = controller->selectTable;
    ASSERT_TRUE(table);
    EXPECT_EQ(table->parentWidget(), page());
    // The list reaches from column 1 to the right edge at 375 and is as high as one page of
    // options: 4 rows of 30, which is 120.
    EXPECT_EQ(table->geometry(),
              QRectF(Tools::getPointx(1, 0), Tools::getPointy(3, 0), 375 - Tools::getPointx(1, 0), 4 * 30)
                  .toRect());
    EXPECT_EQ(controller->selectNumber, 10);
    EXPECT_EQ(controller->selectTotalPages, 3);
    EXPECT_EQ(controller->selectPageSizeHeight, 4);
    // Pages and the chosen option are counted from one, while optionArrays is indexed from zero:
    // selectPrevious 9 is optionArrays[8].
    EXPECT_EQ(controller->currentPage, 3);
    EXPECT_EQ(controller->selectPrevious, 9);
    EXPECT_EQ(controller->selectPageValue, "3/3");
    EXPECT_EQ(globe()->selectUrl.get(), "pick9");
    EXPECT_EQ(table->rowsModel()->rows(), controller->optionArrays);
    ASSERT_EQ(controller->optionArrays.size(), 10);
    // The chosen row shows its colours swapped.
    EXPECT_EQ(controller->optionArrays[8]->fgColor, "#FFFFFF");
    // The row before the chosen one keeps its black text, so the swap has not spread to its
    // neighbour.
    EXPECT_EQ(controller->optionArrays[7]->fgColor, "#000000");
    ASSERT_TRUE(controller->selectPage);
    EXPECT_EQ(controller->selectPage->text(), "3/3");
}

// The counter follows the option at the top of the list as it scrolls: a whole page down, a part
// page, the last page, which a list of 10 options by 4 reaches from option 7, and back to the top.
TEST_F(PageListsBuild, ScrollingTheSelectListTurnsItsCounter) {
    auto counter = text(QStringLiteral("0/0"), 20, 1);
    counter->name = QStringLiteral("SelectPage");
    arrive({header(), counter, select(10, 4, QString())});
    Select* table = controller->selectTable;
    ASSERT_TRUE(table);
    // Rows 3, 4 and 5 give row / 4 + 1, that is pages 1, 2 and 2. Row 6 would give 2 as well, but
    // rows 6 to 9 then fill the view and the last option shows, so the counter reads 3. Each row
    // differs from the one before it, so each step really moves the list.
    const struct {
        int topRow;
        const char* counter;
    } cases[] = {{4, "2/3"}, {3, "1/3"}, {5, "2/3"}, {6, "3/3"}, {0, "1/3"}};
    for (const auto& c : cases) {
        table->scrollTo(table->rowsModel()->index(c.topRow), QAbstractItemView::PositionAtTop);
        // Read straight after the scroll with no wait: the counter has to change within scrollTo
        // itself, not in a later event.
        EXPECT_EQ(controller->selectPage->text(), c.counter) << c.topRow;
    }
}

// The pages arrive one after another on the same controller, so each case also starts from what
// the last one left behind.
TEST_F(PageListsBuild, SelectPagesAndDefaults) {
    struct Case {
        const char* name;
        int options;
        int perPage;
        QString sDefault;
        QString counter;
        int previous;
        QString url;
    };
    // "Option 3" has index 2, and with two a page 2 / 2 = 1 page lies before it: page 2 of 3.
    // Eight options by four make exactly two pages, with no empty third. Without options the
    // counter still reads "1/1", and the default "#2" finds nothing. That case stays last, because
    // its empty address then also shows that "pick1" from the case before is gone.
    const QList<Case> cases{
        {"last option on a full last page", 8, 4, "#8", "2/2", 8, "pick8"},
        {"default by text", 5, 2, "Option 3", "2/3", 3, "pick3"},
        {"no default takes the first", 3, 4, "", "1/1", 1, "pick1"},
        {"no options at all", 0, 4, "#2", "1/1", 0, ""},
    };
    for (const Case& c : cases) {
        arrive({header(), select(c.options, c.perPage, c.sDefault)});
        EXPECT_EQ(controller->selectPageValue, c.counter) << c.name;
        EXPECT_EQ(controller->selectPrevious, c.previous) << c.name;
        EXPECT_EQ(globe()->selectUrl.get(), c.url) << c.name;
    }
}

TEST_F(PageListsBuild, AGroupedListOpensTheGroupOfItsDefault) {
    auto list = select(3, 5, QStringLiteral("#2"));
    list->member = 1;
    for (const char* line : {"Line a", "Line b", "Line c"}) {
        auto value = std::make_shared<OptionValueEntity>();
        value->value = QString::fromLatin1(line);
        // The links go both ways: the line names its option here, and the option lists the line
        // below.
        value->parrentOption = list->optionArrays[1];
        list->optionArrays[1]->optionValueArrays << value;
    }
    arrive({header(), list});
    const PageArray& rows = controller->optionArrays;
    // Three options and three lines give five rows, not six, because the opened option shows its
    // first line itself. The order is option 1, option 2 with "Line a", "Line b", "Line c", option
    // 3.
    ASSERT_EQ(rows.size(), 5);
    EXPECT_EQ(rows[1], list->optionArrays[1]);
    EXPECT_TRUE(list->optionArrays[1]->isExpended);
    EXPECT_EQ(list->optionArrays[1]->value, "Line a");
    EXPECT_EQ(std::dynamic_pointer_cast<OptionValueEntity>(rows[2])->value, "Line b");
    // The choice is still counted in options, not in rows, so the lines put in between do not
    // shift it.
    EXPECT_EQ(controller->selectPrevious, 2);
    EXPECT_EQ(globe()->selectUrl.get(), "pick2");
}

TEST_F(PageListsBuild, TheSelectListShowsThePageOfItsDefault) {
    controller->show();
    arrive({header(), select(8, 4, QStringLiteral("#8"))});
    Select* table = controller->selectTable;
    ASSERT_TRUE(table);
    // The distance between two row tops is the row height however far the list has scrolled.
    EXPECT_EQ(table->visualRect(table->model()->index(1, 0)).top() -
                  table->visualRect(table->model()->index(0, 0)).top(),
              30);
    // Option 8 has index 7, and 7 / 4 = 1, so the second page starts at row 1 * 4 = 4. The point
    // lies just inside the top row, and the wait allows for a scroll that comes after the build.
    ASSERT_TRUE(waitUntil([&] { return table->indexAt(QPoint(2, 2)).row() == 4; }));
}

TEST_F(PageListsBuild, TheSelectListOfAnOldPageIsNotKeptAlive) {
    arrive({header(), select(3, 4)});
    // A QPointer turns null when its object is destroyed, so it can be checked after the list is
    // gone without touching freed memory.
    QPointer<Select> old = controller->selectTable;
    arrive({header(), text(QStringLiteral("next"))});
    ASSERT_TRUE(waitUntil([&] { return old.isNull(); }));
    EXPECT_FALSE(controller->selectTable);
    // Only the view goes with its page. A page without a select list leaves the three option rows
    // of the last one in the controller.
    EXPECT_EQ(controller->optionArrays.size(), 3);
}

// Both grids lie at the same place, so only their order on the page can decide their tags, which
// count up from 100.
TEST_F(PageListsBuild, GridsAreNumberedInPageOrder) {
    const auto grid = [](int rows, int cols) {
        auto e = std::make_shared<GridEntity>();
        e->rows = rows;
        e->cols = cols;
        e->cellwidth = 2;
        e->cellheight = 1;
        e->point_x = 1;
        e->point_y = 2;
        return e;
    };
    arrive({header(), grid(3, 4), grid(1, 2)});
    const auto& grids = controller->controls().allGrids;
    ASSERT_EQ(grids.size(), 2);
    EXPECT_TRUE(page()->isAncestorOf(grids[0]));
    EXPECT_EQ(grids[0]->collectionView->property("tag").toInt(), 100);
    EXPECT_EQ(grids[1]->collectionView->property("tag").toInt(), 101);
    // Four columns of cells 2 wide at 18.75 points make 150, and three rows of 30 make 90.
    EXPECT_EQ(grids[0]->contentSizeInPoints(), QSize(qRound(4 * 2 * 18.75), 3 * 30));
    EXPECT_EQ(grids[0]->pos(), QPointF(Tools::getPointx(1, 0), Tools::getPointy(2, 0)).toPoint());
}

// An input of type 6 becomes a combobox, with one option for each part between semicolons. It is
// kept apart from the plain inputs, so allInputs holds only "qty".
TEST_F(PageListsBuild, AComboboxIsBuiltAndTakesTheFocusView) {
    auto choice = input(QStringLiteral("colour"), 6);
    choice->strText = QStringLiteral("r:Red;g:Green");
    arrive({header(), choice, input(QStringLiteral("qty"))});
    const auto& boxes = controller->controls().allCombobox;
    ASSERT_EQ(boxes.size(), 1);
    Combobox* box = boxes.first();
    EXPECT_TRUE(page()->isAncestorOf(box));
    EXPECT_EQ(box->orderOptions.size(), 2);
    EXPECT_EQ(controller->focusView.data(), box);
    EXPECT_TRUE(box->isSelectedState());
    EXPECT_EQ(controller->controls().allInputs.size(), 1);
}

TEST_F(PageListsBuild, AnImageReplacesItsPlaceholderAfterTheBuild) {
    QImage picture(40, 20, QImage::Format_RGB32);
    picture.fill(Qt::red);
    // The picture has to be on disk before the page arrives, as the image is loaded from there by
    // its name.
    ASSERT_TRUE(picture.save(downloadFolder() + QStringLiteral("/logo.png")));
    auto logo = image(QStringLiteral("logo.png"), 2, 3);
    logo->url = QStringLiteral("detail?p=logo");
    arrive({header(), text(QStringLiteral("before")), logo, text(QStringLiteral("after"))});
    // This is a reference to the controller's own list, so after the swap the same name gives the
    // new image.
    const auto& images = controller->controls().allImages;
    ASSERT_EQ(images.size(), 1);
    QPointer<HImage> placeholder = images.first();
    ASSERT_TRUE(waitUntil([&] { return placeholder.isNull(); }));
    ASSERT_TRUE(images.first());
    HImage* shown = images.first();
    EXPECT_EQ(shown->imageEntity, logo);
    // The image entity sets no size, so the picture's own 40 by 20 pixels are used.
    EXPECT_EQ(shown->geometry(), QRect(int(Tools::getPointx(2, 0)), int(Tools::getPointy(3, 0)), 40, 20));
    EXPECT_TRUE(page()->isAncestorOf(shown));
    // The image takes its placeholder's place among the children, between the texts "before" and
    // "after". Qt draws siblings in this order, so an image added at the end would lie over the
    // controls that follow it.
    EXPECT_EQ(shown->parentWidget()->children().indexOf(shown), 1);
    const auto* tap = shown->findChild<UIScanImageTapGestureRecognizer*>();
    ASSERT_TRUE(tap);
    EXPECT_EQ(tap->relativeInput(), shown);
}

// A linked image under the finger or the mouse: a tap follows its link; resting on it opens its
// picture, and the lift that follows opens no link, as on a phone. A tap's request finds no server,
// so the tap goes last.
TEST_F(PageListsBuild, ALinkedImageTappedFollowsItsLinkAndHeldOpensItsPicture) {
    QImage picture(80, 60, QImage::Format_RGB32);
    picture.fill(Qt::red);
    ASSERT_TRUE(picture.save(downloadFolder() + QStringLiteral("/logo.png")));
    controller->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(controller));
    using By = WindowPointer::By;
    const struct {
        By by;
        bool held;
    } cases[] = {{By::Finger, true}, {By::Mouse, true}, {By::Mouse, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(WindowPointer::nameOf(c.by)) + (c.held ? " held" : " tapped"));
        auto logo = image(QStringLiteral("logo.png"), 2, 3);
        logo->url = QStringLiteral("detail?p=logo");
        arrive({header(), logo});
        const auto& images = controller->controls().allImages;
        ASSERT_EQ(images.size(), 1);
        const QPointer<HImage> placeholder = images.first();
        ASSERT_TRUE(waitUntil([&] { return placeholder.isNull() && images.first(); }));
        HImage* shown = images.first();
        // The link object is shared by all rounds. A request address left from an earlier one
        // would make the checks below pass or fail for the wrong reason.
        TCPSocketClient::getInstall()->currentRequestUrl.clear();
        globe()->isCommit = false;
        WindowPointer pointer(controller->windowHandle(), c.by);
        const QPoint at = shown->mapTo(controller, shown->rect().center());
        if (c.held) {
            // The press is held until the picture opens and only then released, so the release
            // arrives with the picture already up.
            pointer.press(at);
            EXPECT_TRUE(waitUntil([&] { return !shown->photoBrower.isNull(); }))
                << "a resting finger opens the picture";
            pointer.release(at);
            // Lets events queued by the release run, so that a link followed late would still be
            // seen by the next check.
            QCoreApplication::processEvents();
            EXPECT_TRUE(TCPSocketClient::getInstall()->currentRequestUrl.isEmpty())
                << TCPSocketClient::getInstall()->currentRequestUrl.toStdString();
            // The pointer may have become null with the release, hence the check. An open picture
            // must not stay over the window for the next round.
            if (shown->photoBrower)
                shown->photoBrower->dismiss();
        } else {
            pointer.tap(at);
            // Only the start is compared, as the request may carry more after the link.
            EXPECT_TRUE(
                TCPSocketClient::getInstall()->currentRequestUrl.startsWith(QStringLiteral("detail?p=logo")))
                << TCPSocketClient::getInstall()->currentRequestUrl.toStdString();
            EXPECT_TRUE(shown->photoBrower.isNull());
        }
    }
}

// The image is marked as depending on a file, and its name is on the shared list of awaited files,
// which no file on this page serves. It must then keep its entity and an empty size, even after
// some time has passed.
TEST_F(PageListsBuild, AnImageWaitingForItsFileStaysAPlaceholder) {
    auto waiting = image(QStringLiteral("later.png"), 1, 1);
    waiting->isRelativeToFile = true;
    globe()->allRelativeImageAndFile = QStringList{QStringLiteral("later.png")};
    arrive({header(), waiting});
    waitAndSeeNothing(50);
    ASSERT_EQ(controller->controls().allImageEntitys.size(), 1);
    ASSERT_EQ(controller->controls().allImages.size(), 1);
    EXPECT_EQ(controller->controls().allImages.first()->imageEntity, waiting);
    EXPECT_TRUE(controller->controls().allImages.first()->size().isEmpty());
}

TEST_F(PageListsBuild, FileEntitiesAreSortedByKind) {
    QFile kept(downloadFolder() + QStringLiteral("/kept.csv"));
    // An empty file is enough: what counts is that a file of this name is there.
    ASSERT_TRUE(kept.open(QIODevice::WriteOnly));
    kept.close();
    auto always = file(1, 2, QStringLiteral("data.csv"), QStringLiteral("get?f=data"));
    auto present = file(1, 1, QStringLiteral("kept.csv"), QStringLiteral("get?f=kept"));
    auto never = file(1, 0, QStringLiteral("none.csv"), QStringLiteral("get?f=none"));
    auto marked = file(4, 2, QStringLiteral("qr1.png"), QStringLiteral("!file#:get?f=qr1"));
    auto slot = file(2, 1, QStringLiteral("photo.jpg"), QStringLiteral("$cam"));
    auto noKey = file(2, 1, QStringLiteral("x.jpg"), QString());
    arrive({header(), always, present, never, marked, slot, noKey});

    const PageControls& c = controller->controls();
    EXPECT_EQ(c.allFiles.size(), 6);
    // Of six files two are queued, in page order. Both have cache 2, whether of type 1 or of type
    // 4 with a "!file#:" source. "kept.csv" with cache 1 is already on disk, and "none.csv" has
    // cache 0.
    ASSERT_EQ(c.allDownLoadFile->size(), 2);
    EXPECT_EQ(c.allDownLoadFile->at(0)->fileEntity, always);
    EXPECT_EQ(c.allDownLoadFile->at(1)->fileEntity, marked);
    // This map is keyed by the source, so the type 2 file without a source has no entry here,
    // though allFiles still counts it.
    EXPECT_EQ(c.allUnDownloadFile.keys(), QStringList{QStringLiteral("$cam")});
    EXPECT_EQ(always->fileComponent, "data.csv");
    EXPECT_TRUE(controller->hasFileDownload);
    // Both sides are pointers, so this asks for the very same list: the link works on the page's
    // own queue, not on a copy.
    EXPECT_TRUE(
        waitUntil([&] { return TCPSocketClient::getInstall()->allDownLoadFile == c.allDownLoadFile; }));
}

TEST_F(PageListsBuild, AQRCodeIsDrawnAndShownInTheImageWaitingForIt) {
    // Called only to make the folder, so that the drawn code can be written into it.
    downloadFolder();
    auto code = file(4, 2, QStringLiteral("qr.png"), QStringLiteral("LOT-4711"));
    auto shows = image(QStringLiteral("qr.png"), 2, 2);
    shows->isRelativeToFile = true;
    globe()->allRelativeImageAndFile = QStringList{QStringLiteral("qr.png")};
    // The image stands before the code it shows, so it is first built without a picture and filled
    // once the code has been drawn.
    arrive({header(), shows, code});

    EXPECT_TRUE(QFile::exists(downloadFolder() + QStringLiteral("/qr.png")));
    EXPECT_TRUE(globe()->allRelativeImageAndFile.get().isEmpty());
    // A placeholder with no size may still be a child of the page, so only images with a size are
    // counted.
    QList<HImage*> shown;
    for (HImage* i : page()->findChildren<HImage*>())
        if (!i->size().isEmpty())
            shown << i;
    ASSERT_EQ(shown.size(), 1);
    EXPECT_EQ(shown.first()->imageEntity, shows);
    // A type 4 file with plain text as its source is drawn on the spot and needs no download,
    // unlike the "!file#:" one in the test above.
    EXPECT_FALSE(controller->hasFileDownload);
}

TEST_F(PageListsBuild, ThePageKeepsItsLastPrintElementOutsideTheBars) {
    const auto print = [](const QString& url) {
        auto e = std::make_shared<PrintEntity>();
        e->url = url;
        return e;
    };
    auto head = bar(QStringLiteral("HEAD"), {print(QStringLiteral("inBar"))});
    // Of the two elements on the page itself the later one replaces the earlier, and the one
    // inside the bar is not counted at all.
    arrive({header(), head, print(QStringLiteral("first")), print(QStringLiteral("second"))});
    const auto& prints = controller->controls().allPrint;
    ASSERT_EQ(prints.size(), 1);
    EXPECT_EQ(prints.first()->printEntity->url, "second");
    EXPECT_EQ(prints.first()->controller.data(), static_cast<QObject*>(controller));
}

TEST_F(PageListsBuild, SubPagesCollectUntilTheNextRequest) {
    TCPSocketClient* link = TCPSocketClient::getInstall();
    auto head = bar(QStringLiteral("HEAD"), {text(QStringLiteral("t"))});
    auto popup = bar(QStringLiteral("more"), {text(QStringLiteral("p"))});
    arrive({header(), head, popup});
    arrive({header(), text(QStringLiteral("next"))});
    // No request is sent between the two pages, so the bars of the first are still there after the
    // second has arrived, in their page order.
    ASSERT_EQ(link->allSubXmlEntitys.size(), 2);
    EXPECT_EQ(link->allSubXmlEntitys[1], popup);
}

TEST_F(PageListsBuild, PicturesOfCameraInputsCachedForThePageGoWithIt) {
    const QString inside = DataRoot::documentsFolder(QStringLiteral("camera"));
    QDir().mkpath(inside);
    const QString picture = inside + QStringLiteral("/cam.jpg");
    // The temporary QFile closes at the end of the statement, so no open handle hinders the later
    // removal.
    QFile(picture).open(QIODevice::WriteOnly);
    auto slot = file(2, 1, QStringLiteral("cam.jpg"), QStringLiteral("$cam"));
    arrive({header(), input(QStringLiteral("cam"), 7), slot});
    ASSERT_EQ(controller->controls().allInput7Type.size(), 1);
    // The path is set once the page stands, so it is the arrival of the next page that reads it
    // and deletes the file.
    slot->releayPath = picture;
    arrive({header(), text(QStringLiteral("next"))});
    EXPECT_FALSE(QFile::exists(picture));
}

TEST_F(PageListsBuild, TheSettingApplierReachesThePageByName) {
    // invokeMethod looks the method up by its text at run time and returns false if it is not a
    // slot or marked invokable. A renamed method would still compile, and only this check would
    // show it.
    for (const char* operation : {"UF2200RfidChannel", "UF2200RfidConfig"})
        EXPECT_TRUE(QMetaObject::invokeMethod(controller, operation)) << operation;
    // The argument's type is part of the lookup, so the parameter has to stay a QString.
    EXPECT_TRUE(QMetaObject::invokeMethod(controller, "loadJSFileWithFileName", Q_ARG(QString, "page.js")));
}

} // namespace
