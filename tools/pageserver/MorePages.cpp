/*
 * Builds a linked set of sample pages and picks one by name. Each page function starts a stream
 * with the shared header, adds entities made by the small helpers and returns the bytes. Buttons
 * and options lead from page to page by their urls, so a renamed page needs the same change in
 * every url that leads to it. The order of the add calls counts as well, since a sub-page and a
 * grid region take in what is added after them.
 */
#include "MorePages.h"

#include "PageStreamBuilder.h"

namespace {

constexpr int jumpButton = 1;
constexpr int commitButton = 2;
constexpr int findTagKind = 37;
constexpr int closeButton = 31;
constexpr int textInput = 1;
constexpr int anyTextFormat = 3;
constexpr const char* ink = "#102027";
constexpr const char* paper = "#ECEFF1";
constexpr const char* blue = "#1565C0";
constexpr const char* grey = "#546E7A";

TextEntity label(const QString& value, int column, int row) {
    TextEntity e;
    e.value = value;
    e.point_x = column;
    e.point_y = row;
    e.size = 1;
    e.fgColor = QLatin1String(ink);
    return e;
}

// The place gives column, row and width only; the height is 2 for each button. The text is white
// whatever the colour, so a colour passed here has to be dark enough to read it on.
ButtonEntity button(const QString& title, const QString& url, int type, MorePages::Place place,
                    const char* colour = blue) {
    ButtonEntity e;
    e.point_x = place.column;
    e.point_y = place.row;
    e.width = place.width;
    e.size = 1;
    e.height = 2;
    e.type = type;
    e.value = title;
    e.url = url;
    e.bgColor = QLatin1String(colour);
    e.fgColor = QStringLiteral("#FFFFFF");
    return e;
}

InputEntity input(const QString& param, MorePages::Place place) {
    InputEntity e;
    e.type = textInput;
    e.format = anyTextFormat;
    e.param = param;
    e.point_x = place.column;
    e.point_y = place.row;
    e.width = place.width;
    e.size = 1;
    e.len1 = 20;
    e.len2 = 1;
    e.len3 = 1;
    e.bgColor = QStringLiteral("#FFFFFF");
    e.fgColor = QLatin1String(ink);
    return e;
}

// Dialog 2 changes the background as well as the header's dialog value. The dialog width and
// height go into the header of ordinary pages too, where dialog is 0.
PageStreamBuilder& begin(PageStreamBuilder& builder, int dialog = 0) {
    XMLEntity header;
    header.bitmap = 1;
    header.bgColor = QLatin1String(dialog == 2 ? "#FFFDE7" : paper);
    header.fgColor = QLatin1String(ink);
    header.dialog = dialog;
    header.width = MorePages::dialogWidth;
    header.height = MorePages::dialogHeight;
    return builder.header(header);
}

// Most buttons jump to a page by name: "download" is answered by DownloadPages, and "index" leads
// out of this set. The find-tag button is of another kind, and its url holds the tag instead of a
// page name.
QByteArray menuPage() {
    PageStreamBuilder builder;
    return begin(builder)
        .add(button(QStringLiteral("Dialog page"), QStringLiteral("dialog"), jumpButton,
                    MorePages::dialogButton))
        .add(button(QStringLiteral("Sub-page pop-up"), QStringLiteral("subpages"), jumpButton,
                    MorePages::subPagesButton))
        .add(button(QStringLiteral("Select list"), QStringLiteral("select"), jumpButton,
                    MorePages::selectButton))
        .add(button(QStringLiteral("Grid"), QStringLiteral("grid"), jumpButton, MorePages::gridButton))
        .add(button(QStringLiteral("Swipes"), QStringLiteral("swipe"), jumpButton, MorePages::swipeButton))
        .add(button(QStringLiteral("Photos"), QStringLiteral("photo"), jumpButton, MorePages::photoButton))
        .add(button(QStringLiteral("Downloads and splash"), QStringLiteral("download"), jumpButton,
                    MorePages::downloadButton))
        .add(button(QStringLiteral("Back"), QStringLiteral("index"), jumpButton, {2, 39, 17}, grey))
        .add(button(QStringLiteral("Find tag 3034ABCD"), QStringLiteral("3034ABCD"), findTagKind,
                    MorePages::findTagButton))
        .data();
}

// Serves both steps of one chain: the OK of "dialog" leads to "dialog2", and the OK of that leads
// to "more". The url also decides the kind of the OK button: "dialog2" makes it a commit button,
// "more" a jump button. Close needs no url.
QByteArray dialogPage(const QString& question, const QString& okUrl) {
    PageStreamBuilder builder;
    return begin(builder, 2)
        .add(label(question, 2, 2))
        .add(input(QStringLiteral("checked"), MorePages::dialogInput))
        .add(button(QStringLiteral("OK"), okUrl, okUrl == QLatin1String("more") ? jumpButton : commitButton,
                    MorePages::dialogOk))
        .add(button(QStringLiteral("Close"), QString(), closeButton, MorePages::dialogClose, grey))
        .data();
}

// A page and its pop-up in one stream. The Details url names the pop-up and then the fields: qty
// is a param on both sides, while ref:batch pairs the page's ref with the pop-up's batch. Renaming
// one of these params means changing the url too.
QByteArray subPagesPage() {
    SubXmlEntity detail;
    // Has to equal the part of the Details url before the question mark.
    detail.name = QStringLiteral("DETAIL");
    detail.dialog = 2;
    detail.bitmap = 1;
    detail.width = 17;
    detail.height = 8;
    detail.bgColor = QStringLiteral("#FFFDE7");
    PageStreamBuilder builder;
    // The captions take their rows from the inputs, two rows higher, so an input moved in
    // MorePages takes its caption along. The entities added after detail make up the pop-up; put
    // before it, they would belong to the page itself.
    return begin(builder)
        .add(label(QStringLiteral("Quantity"), 2, MorePages::quantityInput.row - 2))
        .add(input(QStringLiteral("qty"), MorePages::quantityInput))
        .add(label(QStringLiteral("Reference"), 2, MorePages::referenceInput.row - 2))
        .add(input(QStringLiteral("ref"), MorePages::referenceInput))
        .add(button(QStringLiteral("Details"), QStringLiteral("DETAIL?qty&ref:batch"), jumpButton,
                    MorePages::detailsButton))
        .add(button(QStringLiteral("Send"), QStringLiteral("more"), commitButton, MorePages::subPagesSend))
        .add(
            button(QStringLiteral("Back"), QStringLiteral("more"), jumpButton, MorePages::subPagesBack, grey))
        .add(detail)
        .add(label(QStringLiteral("Details"), 2, 2))
        .add(input(QStringLiteral("qty"), {2, 5, 8}))
        .add(input(QStringLiteral("batch"), {2, 8, 8}))
        .add(button(QStringLiteral("Close"), QString(), closeButton, MorePages::detailClose, grey))
        .data();
}

QByteArray selectPage() {
    TextEntity counter = label(QStringLiteral("0/0"), 16, 2);
    counter.name = QStringLiteral("SELECTPAGE");
    SelectEntity list;
    list.point_x = MorePages::selectList.column;
    list.starty = MorePages::selectList.row;
    list.size = 1;
    list.pagesize = MorePages::selectPerPage;
    // The loop below adds as many options as are announced here, so both use the same constant.
    list.numberLow = MorePages::selectOptions;
    list.fgColor = QLatin1String(ink);
    list.bgColor = QStringLiteral("#FFFFFF");
    PageStreamBuilder builder;
    begin(builder).add(label(QStringLiteral("Pick an item"), 2, 2)).add(counter).add(list);
    // Counts from 1, so the first option reads "Item 1" and its url ends in item=1. The options
    // follow the list entity directly, before the page's other entities.
    for (int i = 1; i <= MorePages::selectOptions; ++i) {
        OptionEntity option;
        option.value = QStringLiteral("Item %1").arg(i);
        option.url = QStringLiteral("picked?item=%1").arg(i);
        option.fgColor = QLatin1String(ink);
        option.bgColor = QStringLiteral("#FFFFFF");
        builder.add(option);
    }
    return builder.add(label(QStringLiteral("Tap an item, then the enter"), 2, 13))
        .add(label(QStringLiteral("button on its row sends it."), 2, 15))
        .add(label(QStringLiteral("Swipe the list to turn its pages."), 2, 17))
        .add(label(QStringLiteral("Sent with it:"), 2, 20))
        .add(input(QStringLiteral("who"), {2, 22, 12}))
        .add(button(QStringLiteral("Back"), QStringLiteral("more"), jumpButton, MorePages::selectBack, grey))
        .data();
}

// The same page whichever item was picked; the item number in the url has no effect on it.
QByteArray pickedPage() {
    PageStreamBuilder builder;
    return begin(builder)
        .add(label(QStringLiteral("Picked."), 2, 4))
        .add(button(QStringLiteral("Back"), QStringLiteral("more"), jumpButton, {2, 8, 17}, grey))
        .data();
}

// Covers the cells from column x1, row y1 to column x2, row y2, both ends included and counted
// from 1: 1, 1, 3, 1 is the whole top row of a grid of three columns. The caller closes the
// region, after adding what lies in it.
GridCellsEntity region(int x1, int y1, int x2, int y2, const QString& value = {}) {
    GridCellsEntity e;
    e.x1 = x1;
    e.y1 = y1;
    e.x2 = x2;
    e.y2 = y2;
    e.editable = 1;
    e.value = value;
    e.bgColor = QStringLiteral("#FFFFFF");
    e.fgColor = QLatin1String(ink);
    return e;
}

// A sheet of three rows: one of headings and two of goods, each with a fixed name and two inputs.
QByteArray gridPage() {
    GridEntity grid;
    grid.point_x = MorePages::gridPlace.column;
    grid.point_y = MorePages::gridPlace.row;
    grid.cols = 3;
    grid.rows = 3;
    grid.cellwidth = 6;
    grid.cellheight = 2;
    grid.border = 1;
    grid.bordercolor = QLatin1String(grey);
    grid.param = QStringLiteral("sheet");
    grid.size = 1;
    grid.editable = 1;
    PageStreamBuilder builder;
    begin(builder).add(label(QStringLiteral("Count the goods"), 2, 2)).add(grid);
    // One region spans the heading row, and its value holds a part for each of the three columns,
    // split by colons.
    builder.add(region(1, 1, 3, 1, QStringLiteral("Item:Qty:Lot"))).closeRegion();
    const char* items[] = {"Bolts", "Nuts"};
    // Row 1 holds the headings, so row 2 takes items[0] and row 3 items[1]. Another row needs
    // another item and a larger grid.rows.
    for (int row = 2; row <= 3; ++row) {
        builder.add(region(1, row, 1, row, QString::fromLatin1(items[row - 2]))).closeRegion();
        for (int column = 2; column <= 3; ++column) {
            // Row 2 gives qty1 and lot1, row 3 qty2 and lot2, so no two inputs share a param. The
            // place is the same for each cell, as it counts from the cell's own corner, and the
            // width of 5 stays within the cell width of 6.
            InputEntity nested =
                input(QStringLiteral("%1%2").arg(column == 2 ? "qty" : "lot").arg(row - 1), {1, 1, 5});
            // The input goes in before the region is closed, which puts it into this cell.
            builder.add(region(column, row, column, row)).add(nested).closeRegion();
        }
    }
    return builder
        .add(button(QStringLiteral("Send"), QStringLiteral("more"), commitButton, MorePages::gridSend))
        .data();
}

// The url called left belongs to the Next button with the key value LJUMP, and right to the Back
// button with RJUMP, so a swipe to the left goes forward and a swipe to the right goes back.
QByteArray swipePage(const QString& text, const QString& left, const QString& right) {
    ButtonEntity forward = button(QStringLiteral("Next >"), left, jumpButton, {10, 10, 8});
    forward.keyVal = QStringLiteral("LJUMP:1");
    ButtonEntity back = button(QStringLiteral("< Back"), right, jumpButton, {1, 10, 8}, grey);
    back.keyVal = QStringLiteral("RJUMP:1");
    PageStreamBuilder builder;
    return begin(builder)
        .add(label(text, 2, 4))
        .add(label(QStringLiteral("Swipe left or right"), 2, 6))
        .add(back)
        .add(forward)
        .add(label(QStringLiteral("Count"), 2, 16))
        .add(input(QStringLiteral("count"), MorePages::swipeInput))
        .data();
}

} // namespace

// Compares the whole name, with case. A url such as "picked?item=3" finds its page only once the
// part from the question mark on is cut off; an unknown name gives nullopt.
std::optional<QByteArray> MorePages::page(const QString& name) {
    if (name == QLatin1String("more"))
        return menuPage();
    if (name == QLatin1String("dialog"))
        return dialogPage(QStringLiteral("Count checked?"), QStringLiteral("dialog2"));
    if (name == QLatin1String("dialog2"))
        return dialogPage(QStringLiteral("Saved. Done?"), QStringLiteral("more"));
    if (name == QLatin1String("subpages"))
        return subPagesPage();
    if (name == QLatin1String("select"))
        return selectPage();
    if (name == QLatin1String("picked"))
        return pickedPage();
    if (name == QLatin1String("grid"))
        return gridPage();
    if (name == QLatin1String("swipe"))
        return swipePage(QStringLiteral("First page"), QStringLiteral("swipe2"), QStringLiteral("more"));
    // Both directions lead back to the first page, so the two pages can be swiped round and round;
    // only the first leads on to the menu.
    if (name == QLatin1String("swipe2"))
        return swipePage(QStringLiteral("Second page"), QStringLiteral("swipe"), QStringLiteral("swipe"));
    return std::nullopt;
}
