/*
 * Builds the built-in pages as page stream bytes, one function for each, chosen by name in
 * SamplePages::page. A page function calls begin for the page header, adds its entities in stream
 * order, and calls finish last, which appends the header bar and returns the bytes. Small helpers
 * fill in the fields that labels, inputs and buttons have in common. Pages lead to one another
 * through the names in their buttons, so a name changed in SamplePages::page has to change in
 * those buttons too.
 */
#include "SamplePages.h"

#include "MorePages.h"
#include "PageStreamBuilder.h"

namespace {

constexpr int jumpButton = 1;
constexpr int commitButton = 2;
constexpr int textInput = 1;
constexpr int passwordInput = 2;
constexpr int radioInput = 4;
constexpr int cameraInput = 7;
constexpr int fileInput = 8;
constexpr int dateInput = 9;
constexpr int uploadSlotType = 2;
constexpr int jpegUpload = 0x00;
constexpr int h264Upload = 0x01;
constexpr int yearMonthDay = 2;
constexpr int digitsFormat = 1;
// Scan modes and entries of the symbology lists.
constexpr int cameraScanned = 23;
// Entries are bit positions, not values: scanPage shifts 1 by them to make the list of symbologies
// an input accepts.
constexpr int ean13Entry = 4;
constexpr int qrEntry = 13;
// A button that the last input's edit presses by itself.
constexpr int submitButton = 6;
constexpr int anyTextFormat = 3;
constexpr const char* ink = "#102027";

TextEntity label(const QString& value, int column, int row, const QString& colour = QLatin1String(ink)) {
    TextEntity e;
    e.value = value;
    e.point_x = column;
    e.point_y = row;
    e.size = 1;
    e.fgColor = colour;
    return e;
}

// The entity type cannot be deduced from the arguments, so callers name it, as in
// placed<InputEntity>(place). It fits entities with point_x, point_y, width and size.
template <typename Entity> Entity placed(SamplePages::Place place) {
    Entity e;
    e.point_x = place.column;
    e.point_y = place.row;
    e.width = place.width;
    e.size = 1;
    return e;
}

// The height is left as the entity has it; a taller input sets it on the result, as nextPage does.
InputEntity input(const QString& param, SamplePages::Place place, int type, int format) {
    auto e = placed<InputEntity>(place);
    e.type = type;
    e.format = format;
    e.param = param;
    e.bgColor = QStringLiteral("#FFFFFF");
    e.fgColor = QLatin1String(ink);
    return e;
}

// An input that also takes barcodes of any symbology from the readers.
InputEntity scannable(InputEntity e) {
    e.bar = 3;
    e.barcode = QStringLiteral("");
    return e;
}

InputEntity grade(const QString& choice, int row, bool chosen) {
    SamplePages::Place place = SamplePages::gradeChoice;
    // Only the row differs from the first choice. Rows count in halves, so the second choice, at
    // 14 + 2 = 16, stands one whole row lower.
    place.row = row;
    InputEntity e = input(QStringLiteral("grade"), place, radioInput, anyTextFormat);
    e.strText = choice;
    e.defaultValue = chosen ? QStringLiteral("2") : QString();
    // Undoes the white background that input has set, so it has to come after that call.
    e.bgColor.clear();
    return e;
}

ButtonEntity button(const QString& title, const QString& url, int type, SamplePages::Place place,
                    const char* colour) {
    auto e = placed<ButtonEntity>(place);
    e.type = type;
    e.value = title;
    e.url = url;
    // Two rows are four half rows: a button at row 19 takes 19 to 22, which leaves one half row
    // free before the next at 24. Places in the header are spaced for this height.
    e.height = 2;
    e.bgColor = QLatin1String(colour);
    e.fgColor = QStringLiteral("#FFFFFF");
    return e;
}

// A page with a cache name is one the terminal can store for offline use.
PageStreamBuilder& begin(PageStreamBuilder& builder, const QString& cache = QString()) {
    // Returns the builder so that add calls can be chained. The caller keeps the builder in a
    // variable of its own, because finish needs the same one at the end.
    XMLEntity header;
    header.cache = cache;
    header.bitmap = 1;
    header.bgColor = QLatin1String(SamplePages::pageColour);
    header.fgColor = QLatin1String(ink);
    return builder.header(header);
}

// The header bar with the title; a bar takes the entities after it, so it closes the page.
QByteArray finish(PageStreamBuilder& builder, const QString& title, const char* colour) {
    // Pages that report a step done pass doneHeaderColour, the others headerColour; the title is
    // white on both.
    SubXmlEntity head;
    head.name = QStringLiteral("HEAD");
    head.dialog = 5;
    head.bitmap = 1;
    head.height = 2;
    head.bgColor = QLatin1String(colour);
    return builder.add(head).add(label(title, 2, 2, QStringLiteral("#FFFFFF"))).data();
}

QByteArray indexPage() {
    PageStreamBuilder builder;
    // A label goes two half rows, one whole row, above its input: nameInput.row is 4, so "Your
    // name" stands at 2. Deriving it from the input's place keeps the pair together when the input
    // moves; the other forms do the same.
    begin(builder)
        .add(label(QStringLiteral("Your name"), 2, SamplePages::nameInput.row - 2))
        .add(scannable(input(QStringLiteral("name"), SamplePages::nameInput, textInput, anyTextFormat)))
        .add(label(QStringLiteral("Quantity"), 2, SamplePages::quantityInput.row - 2))
        .add(input(QStringLiteral("qty"), SamplePages::quantityInput, textInput, digitsFormat))
        .add(label(QStringLiteral("Grade"), 2, SamplePages::gradeChoice.row - 2))
        .add(grade(QStringLiteral("A:Grade A"), SamplePages::gradeChoice.row, true))
        .add(grade(QStringLiteral("B:Grade B"), SamplePages::gradeChoice.row + 2, false))
        .add(button(QStringLiteral("OK"), QStringLiteral("next"), commitButton, SamplePages::okButton,
                    SamplePages::okColour))
        .add(button(QStringLiteral("Offline pages"), QStringLiteral("offline"), jumpButton,
                    SamplePages::offlineButton, SamplePages::backColour));
    return finish(builder, QStringLiteral("Goods receipt"), SamplePages::headerColour);
}

QByteArray nextPage() {
    // Built outside the chain because input takes no height. Two rows from row 30 reach 33, so the
    // button at 35 stays clear of it.
    InputEntity pin = input(QStringLiteral("pin"), SamplePages::pinInput, passwordInput, anyTextFormat);
    pin.height = 2;
    PageStreamBuilder builder;
    begin(builder)
        .add(label(QStringLiteral("Thank you, received."), 2, 4))
        .add(button(QStringLiteral("Back"), QStringLiteral("index"), jumpButton, SamplePages::backButton,
                    SamplePages::backColour))
        .add(button(QStringLiteral("Print receipt"), QStringLiteral("receipt"), jumpButton,
                    SamplePages::printButton, SamplePages::backColour))
        .add(button(QStringLiteral("Scan goods"), QStringLiteral("scan"), jumpButton, SamplePages::scanButton,
                    SamplePages::backColour))
        .add(label(QStringLiteral("Count"), 2, SamplePages::countInput.row - 2))
        .add(input(QStringLiteral("count"), SamplePages::countInput, textInput, digitsFormat))
        .add(label(QStringLiteral("PIN"), 2, SamplePages::pinInput.row - 2))
        .add(pin)
        .add(button(QStringLiteral("More pages"), QStringLiteral("more"), jumpButton, SamplePages::moreButton,
                    SamplePages::backColour));
    return finish(builder, QStringLiteral("Received"), SamplePages::doneHeaderColour);
}

// Prints to the page server's own printer (--printer 9101), then shows "next" again.
QByteArray receiptPage() {
    PrintEntity print;
    print.mainType = 2;
    print.secondType = 1;
    // The port comes from printerPort, so the target ends in 9101 and follows that constant when
    // it changes.
    print.target = QStringLiteral("127.0.0.1:%1").arg(SamplePages::printerPort);
    // The bracketed control names are ordinary characters here, not C++ escapes; this function
    // does not turn them into control bytes.
    print.value = "[ESC]@Goods receipt[LF]Thank you[LF][LF]";
    print.url = QStringLiteral("next");
    PageStreamBuilder builder;
    begin(builder).add(label(QStringLiteral("Printing the receipt..."), 2, 4)).add(print);
    return finish(builder, QStringLiteral("Receipt"), SamplePages::doneHeaderColour);
}

// Reads an item's EAN-13 with the camera, then its lot's QR code, and sends both with their
// symbologies.
QByteArray scanPage() {
    InputEntity item = input(QStringLiteral("item"), SamplePages::nameInput, textInput, anyTextFormat);
    item.bar = cameraScanned;
    // The list is a bit set written as a decimal number: 1 << 4 gives "16", which admits EAN-13
    // alone. The lot's 1 << 13 gives "8192" in the same way. To admit several symbologies, combine
    // their bits before the conversion.
    item.barcode = QString::number(1 << ean13Entry);
    // This has to stay the last input of the page: Send is a submitButton, pressed by the last
    // input's edit, so an input added below would take over that role.
    InputEntity lot = input(QStringLiteral("lot"), SamplePages::quantityInput, textInput, anyTextFormat);
    // quantityInput is only 8 cells wide; the lot keeps its row but takes the 17 cells of
    // nameInput.
    lot.width = SamplePages::nameInput.width;
    lot.bar = 3;
    lot.barcode = QString::number(1 << qrEntry);
    SettingEntity codeTypes;
    codeTypes.name = QStringLiteral("GETCODETYPE");
    codeTypes.value = QStringLiteral("2");
    PageStreamBuilder builder;
    begin(builder)
        .add(codeTypes)
        .add(label(QStringLiteral("Item (EAN-13)"), 2, SamplePages::nameInput.row - 2))
        .add(item)
        .add(label(QStringLiteral("Lot (QR code)"), 2, SamplePages::quantityInput.row - 2))
        .add(lot)
        .add(button(QStringLiteral("Colour codes"), QStringLiteral("colour"), jumpButton,
                    SamplePages::colourButton, SamplePages::backColour))
        .add(button(QStringLiteral("Send"), QStringLiteral("next"), submitButton, SamplePages::okButton,
                    SamplePages::okColour))
        .add(button(QStringLiteral("Back"), QStringLiteral("next"), jumpButton, SamplePages::lowBackButton,
                    SamplePages::backColour));
    return finish(builder, QStringLiteral("Scan goods"), SamplePages::headerColour);
}

// Its first input reads colour codes: the colour code screen opens by itself; the button opens it
// again.
QByteArray colourPage() {
    constexpr int colourCodeScan = 5;
    constexpr int colourCodeButton = 123;
    // It is the page's only input and thereby its first, which is what opens the colour code
    // screen by itself. An input added before it would take that place.
    InputEntity codes = input(QStringLiteral("codes"), SamplePages::colourInput, textInput, anyTextFormat);
    codes.bar = colourCodeScan;
    // The read button gets no address, since it opens a screen on the terminal and asks for no
    // page. Back leads to "scan", the page whose button asks for this one.
    PageStreamBuilder builder;
    begin(builder)
        .add(label(QStringLiteral("Colour codes"), 2, SamplePages::colourInput.row - 2))
        .add(codes)
        .add(button(QStringLiteral("Read colour codes"), QString(), colourCodeButton,
                    SamplePages::colourReadButton, SamplePages::backColour))
        .add(button(QStringLiteral("Back"), QStringLiteral("scan"), jumpButton, SamplePages::okButton,
                    SamplePages::backColour));
    return finish(builder, QStringLiteral("Colour codes"), SamplePages::headerColour);
}

FileEntity uploadOf(const QString& param, const QString& fileName, int encode) {
    FileEntity slot;
    slot.type = uploadSlotType;
    // The "$" makes the source refer to an input by its param: "photo" becomes "$photo". The param
    // given here therefore has to match that of an input on the same page.
    slot.fileSrc = QLatin1Char('$') + param;
    slot.fileName = fileName;
    slot.encode = encode;
    return slot;
}

// A camera photo sent as H.264, a chosen picture sent as JPEG, and a date from the calendar.
QByteArray photoPage() {
    InputEntity day = input(QStringLiteral("day"), SamplePages::dayInput, dateInput, anyTextFormat);
    day.fmt = yearMonthDay;
    PageStreamBuilder builder;
    // Each upload slot follows the input it draws from and repeats its param. The file name and
    // the encoding are set separately, so change them together: "photo.264" goes with h264Upload,
    // "note.jpg" with jpegUpload.
    begin(builder)
        .add(label(QStringLiteral("Photo of the goods"), 2, SamplePages::photoInput.row - 2))
        .add(input(QStringLiteral("photo"), SamplePages::photoInput, cameraInput, anyTextFormat))
        .add(uploadOf(QStringLiteral("photo"), QStringLiteral("photo.264"), h264Upload))
        .add(label(QStringLiteral("Delivery note"), 2, SamplePages::noteInput.row - 2))
        .add(input(QStringLiteral("note"), SamplePages::noteInput, fileInput, anyTextFormat))
        .add(uploadOf(QStringLiteral("note"), QStringLiteral("note.jpg"), jpegUpload))
        .add(label(QStringLiteral("Delivered on"), 2, SamplePages::dayInput.row - 2))
        .add(day)
        .add(button(QStringLiteral("Send"), QStringLiteral("next"), commitButton, SamplePages::okButton,
                    SamplePages::okColour))
        .add(button(QStringLiteral("Back"), QStringLiteral("more"), jumpButton, SamplePages::lowBackButton,
                    SamplePages::backColour));
    return finish(builder, QStringLiteral("Photos"), SamplePages::headerColour);
}

// The answer to a GPS report; the terminal does not show it.
QByteArray gpsAnswerPage() {
    PageStreamBuilder builder;
    begin(builder).add(label(QStringLiteral("GPS received"), 2, 4));
    return finish(builder, QStringLiteral("GPS"), SamplePages::doneHeaderColour);
}

// A button of this type carries a list of page names parted by semicolons, where a jump button has
// a single address.
constexpr int cachePagesButton = 18;

// Stores "batchmenu" and "order" on the terminal for use while the server is gone.
QByteArray offlinePage() {
    PageStreamBuilder builder;
    // The pages in the list, "batchmenu" and "order", both pass a cache name to begin; a page
    // added to the list needs one too. The order button here asks the server for its page, unlike
    // the one in the batch menu. Back is placed by numbers that equal lowBackButton.
    begin(builder)
        .add(label(QStringLiteral("Store the order pages,"), 2, 4))
        .add(label(QStringLiteral("then work offline."), 2, 6))
        .add(button(QStringLiteral("Store pages"), QStringLiteral("batchmenu;order"), cachePagesButton,
                    SamplePages::storePagesButton, SamplePages::okColour))
        .add(button(QStringLiteral("Order form"), QStringLiteral("order"), jumpButton,
                    SamplePages::orderButton, SamplePages::backColour))
        .add(button(QStringLiteral("Back"), QStringLiteral("index"), jumpButton, {2, 24, 17},
                    SamplePages::backColour));
    return finish(builder, QStringLiteral("Offline pages"), SamplePages::headerColour);
}

// The offline start page; its button opens the stored order form, order.zqk.
QByteArray batchMenuPage() {
    PageStreamBuilder builder;
    begin(builder, QStringLiteral("BATCHMENU"))
        .add(label(QStringLiteral("Offline menu"), 2, 4))
        .add(button(QStringLiteral("Order form"), QStringLiteral("file://order"), jumpButton,
                    SamplePages::orderButton, SamplePages::backColour));
    return finish(builder, QStringLiteral("Batch menu"), SamplePages::headerColour);
}

// Online its commit asks for "saved"; offline it is stored as a batch record and the form shows again.
QByteArray orderPage() {
    PageStreamBuilder builder;
    begin(builder, QStringLiteral("ORDER"))
        .add(label(QStringLiteral("Quantity"), 2, SamplePages::quantityInput.row - 2))
        .add(input(QStringLiteral("qty"), SamplePages::quantityInput, textInput, digitsFormat))
        .add(button(QStringLiteral("Save"), QStringLiteral("saved;file://order"), commitButton,
                    SamplePages::okButton, SamplePages::okColour))
        .add(button(QStringLiteral("Back"), QStringLiteral("index"), jumpButton, SamplePages::lowBackButton,
                    SamplePages::backColour));
    return finish(builder, QStringLiteral("Order"), SamplePages::headerColour);
}

QByteArray savedPage() {
    PageStreamBuilder builder;
    // The buttons borrow the places of "next" at rows 8 and 13, so moving backButton or
    // printButton moves them here as well.
    begin(builder)
        .add(label(QStringLiteral("Order saved."), 2, 4))
        .add(button(QStringLiteral("Next order"), QStringLiteral("order"), jumpButton,
                    SamplePages::backButton, SamplePages::backColour))
        .add(button(QStringLiteral("Back"), QStringLiteral("index"), jumpButton, SamplePages::printButton,
                    SamplePages::backColour));
    return finish(builder, QStringLiteral("Saved"), SamplePages::doneHeaderColour);
}

} // namespace

std::optional<QByteArray> SamplePages::page(const QString& name) {
    if (name == QLatin1String("offline"))
        return offlinePage();
    if (name == QLatin1String("batchmenu"))
        return batchMenuPage();
    if (name == QLatin1String("order"))
        return orderPage();
    if (name == QLatin1String("saved"))
        return savedPage();
    // Asked midway, so the order matters: the four names tested above win over a page of the same
    // name in MorePages, and MorePages wins over the names tested below.
    if (std::optional<QByteArray> more = MorePages::page(name))
        return more;
    if (name == QLatin1String("index"))
        return indexPage();
    if (name == QLatin1String("next"))
        return nextPage();
    if (name == QLatin1String("receipt"))
        return receiptPage();
    if (name == QLatin1String("scan"))
        return scanPage();
    if (name == QLatin1String("photo"))
        return photoPage();
    // The extension belongs to the name, because PageSource::nameOf strips only the path and the
    // query: "x/gps.do?a=1" arrives here as "gps.do".
    if (name == QLatin1String("gps.do"))
        return gpsAnswerPage();
    if (name == QLatin1String("colour"))
        return colourPage();
    // Names match exactly, case included. No value tells PageSource::answerFor to go on to the
    // download pages.
    return std::nullopt;
}
