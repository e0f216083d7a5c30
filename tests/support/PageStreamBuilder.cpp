/*
 * Appends fields to one byte buffer, each call returning the builder so that a chain of calls
 * reads in stream order. Everything comes down to single bytes, texts closed by CR LF, and filler.
 * The version given at construction decides which fields an entity has, so a writer's branches
 * must keep both the order and the width of each field. Nothing is checked or patched afterwards:
 * the caller adds the header, entities and region ends in the order the stream needs.
 */
#include "PageStreamBuilder.h"

namespace {
// These values go out as the first byte of each entity, so they are part of the stream format and
// must not be renumbered.
enum Kind {
    KindText = 1,
    KindButton = 2,
    KindInput = 3,
    KindSplash = 4,
    KindSelect = 5,
    KindHint = 6,
    KindPrint = 7,
    KindSetting = 8,
    KindMessage = 9,
    KindFile = 11,
    KindImage = 12,
    KindOption = 14,
    KindOptionValue = 15,
    KindSubXml = 20,
    KindGrid = 39,
    KindGridCells = 42,
};
} // namespace

PageStreamBuilder::PageStreamBuilder(int version) : version_(version) {}

// The test is a list and not a range: 16, 18 and 19 get the older layout. Versions that pass
// atLeast17() or is20() pass this too, so their extra fields can stand after the early returns for
// older layouts.
bool PageStreamBuilder::current() const {
    return version_ == 14 || version_ == 15 || version_ == 17 || version_ == 20;
}

PageStreamBuilder& PageStreamBuilder::byte(int value) {
    // Only the low eight bits are kept: 300 goes out as 44 and -1 as 255.
    data_.append(static_cast<char>(value & 0xFF));
    return *this;
}

PageStreamBuilder& PageStreamBuilder::text(const QString& value) {
    return rawText(value.toUtf8());
}

PageStreamBuilder& PageStreamBuilder::rawText(const QByteArray& bytes) {
    data_.append(bytes);
    // An empty value still writes CR LF, so an absent text keeps its place among the fields.
    data_.append("\r\n", 2);
    return *this;
}

PageStreamBuilder& PageStreamBuilder::bytes(const QByteArray& raw) {
    data_.append(raw);
    return *this;
}

PageStreamBuilder& PageStreamBuilder::skip(int count, char filler) {
    data_.append(count, filler);
    return *this;
}

PageStreamBuilder& PageStreamBuilder::look(const Component& e) {
    return text(e.fgColor).text(e.bgColor);
}

PageStreamBuilder& PageStreamBuilder::header(const XMLEntity& e) {
    // One filler byte of value 1 stands between the cache text and the bitmap byte.
    text(e.cache).skip(1, 1).byte(e.bitmap).text(e.url);
    look(e);
    if (current()) {
        byte(e.dialog).byte(e.width).byte(e.height).text(e.entityID);
        if (is20())
            text(e.script);
    }
    return skip(3);
}

// The older layout ends after adjustY with three filler bytes. The current ones go on with state
// and identity, then the style fields from 17 on, and put the height last before two filler bytes.
PageStreamBuilder& PageStreamBuilder::add(const TextEntity& e) {
    byte(KindText).byte(e.mode).byte(e.size).byte(e.point_x).byte(e.point_y);
    look(e).text(e.value).text(e.name).byte(e.width).byte(e.adjustX).byte(e.adjustY);
    if (!current())
        return skip(3);
    byte(e.disable).byte(e.visible).text(e.entityID);
    if (atLeast17())
        byte(e.position).byte(e.fontSize).byte(e.border).byte(e.blod).text(e.borderColor);
    return byte(e.height).skip(2);
}

PageStreamBuilder& PageStreamBuilder::add(const ButtonEntity& e) {
    byte(KindButton).byte(e.mode).byte(e.size).byte(e.point_x).byte(e.point_y);
    look(e).text(e.value).text(e.keyVal).byte(e.type).text(e.url);
    byte(e.width).byte(e.adjustX).byte(e.adjustY);
    if (!current())
        return skip(3);
    // Version 20 adds two separate bytes: focus here, before the state bytes, and upload after the
    // style fields.
    if (is20())
        byte(e.focus);
    byte(e.disable).byte(e.visible).byte(e.height).text(e.entityID).text(e.script);
    if (atLeast17())
        byte(e.position).byte(e.fontSize).byte(e.border).byte(e.blod).text(e.borderColor);
    if (is20())
        byte(e.upload);
    return skip(3);
}

// The long common part is the same in all versions up to adjustY; only what follows depends on the
// layout.
PageStreamBuilder& PageStreamBuilder::add(const InputEntity& e) {
    byte(KindInput).byte(e.mode).byte(e.size).byte(e.point_x).byte(e.point_y);
    look(e).byte(e.endY).byte(e.format).byte(e.tip).byte(e.tipx).byte(e.tipy).byte(e.bar).byte(e.type);
    byte(e.property1).byte(e.property2).byte(e.property3).byte(e.len1).byte(e.len2).byte(e.len3);
    text(e.barcode).text(e.param).text(e.min).text(e.max).text(e.exclude).text(e.defaultValue);
    text(e.goodHint).text(e.badHint).byte(e.submit).text(e.inputGroup).text(e.inputFilter);
    byte(e.focus).text(e.strText).byte(e.width).byte(e.adjustX).byte(e.adjustY);
    if (!current())
        return byte(e.fmt).skip(3);
    // The same field changes its form: an fmt of 12 is the single byte 12 in the older layout, but
    // the text "12" with CR LF here.
    text(QString::number(e.fmt)).byte(e.disable).byte(e.visible).byte(e.height);
    if (is20())
        byte(e.minlen);
    text(e.entityID).text(e.script);
    if (atLeast17())
        byte(e.position).byte(e.fontSize).byte(e.border).byte(e.blod).text(e.borderColor);
    // This entity closes with one filler byte and a text, not with three filler bytes as the older
    // layout does.
    return skip(1).text(QStringLiteral("unused"));
}

PageStreamBuilder& PageStreamBuilder::add(const SplashEntity& e) {
    byte(KindSplash).byte(e.time).text(e.url);
    if (current())
        text(e.entityID);
    return skip(3);
}

PageStreamBuilder& PageStreamBuilder::add(const SettingEntity& e) {
    byte(KindSetting).text(e.name).text(e.value).text(e.validate);
    // Only version 20 carries the identity, and no filler follows in any version.
    if (is20())
        text(e.entityID);
    return *this;
}

PageStreamBuilder& PageStreamBuilder::add(const HintEntity& e) {
    byte(KindHint).byte(e.method).byte(e.time).byte(e.delay).byte(e.count).text(e.name);
    if (current())
        text(e.entityID);
    return skip(3);
}

PageStreamBuilder& PageStreamBuilder::message(const QByteArray& raw) {
    // The message skips the conversion from QString, so bytes that are not valid UTF-8 reach the
    // stream unchanged.
    byte(KindMessage).rawText(raw);
    if (current())
        text(QStringLiteral("unused")).text(QStringLiteral("unused"));
    return skip(3);
}

PageStreamBuilder& PageStreamBuilder::add(const SelectEntity& e) {
    // numberLow and numberHigh go out from their own fields and far apart, the high one only after
    // member; the caller must fill both.
    byte(KindSelect).byte(e.mode).byte(e.size).byte(e.starty).byte(e.endy).byte(e.numberLow);
    byte(e.pagesize).byte(e.type).look(e).text(e.sDefault).text(e.url);
    byte(e.member).byte(e.numberHigh).byte(e.width).byte(e.height).byte(e.adjustx).byte(e.adjusty);
    byte(e.point_x);
    if (current()) {
        text(e.entityID).text(QStringLiteral("unused"));
        if (atLeast17())
            byte(e.fontSize);
    }
    return skip(3);
}

PageStreamBuilder& PageStreamBuilder::add(const OptionEntity& e) {
    byte(KindOption).byte(e.point_x).byte(e.point_y).look(e).text(e.key).text(e.url).text(e.value);
    byte(e.member).byte(e.adjustx);
    if (current())
        text(e.entityID);
    return skip(3);
}

// The layout is the same for all versions.
PageStreamBuilder& PageStreamBuilder::add(const OptionValueEntity& e) {
    byte(KindOptionValue).byte(e.point_x).look(e).text(e.value);
    return skip(3);
}

PageStreamBuilder& PageStreamBuilder::add(const ImageEntity& e) {
    // The two filler bytes stand in the middle, between the type and the texts; none follow at the
    // end.
    byte(KindImage).byte(e.x1).byte(e.y1).byte(e.x2).byte(e.y2).byte(e.type).skip(2);
    text(e.default_image).text(e.url).text(e.name);
    if (current())
        text(e.entityID);
    return *this;
}

PageStreamBuilder& PageStreamBuilder::add(const FileEntity& e) {
    // The byte after validdate is always present, but holds encode in the current layouts and
    // param1 in the older one.
    byte(KindFile).byte(e.type).byte(e.cache).text(e.validdate);
    if (current())
        byte(e.encode);
    else
        byte(e.param1);
    byte(e.param2).text(e.param3).text(e.param4).text(e.fileName).text(e.fileSrc);
    if (current())
        text(e.entityID);
    return *this;
}

PageStreamBuilder& PageStreamBuilder::add(const PrintEntity& e) {
    // The value is written as raw bytes, while the target and url around it are converted to
    // UTF-8.
    byte(KindPrint).byte(e.mainType).byte(e.secondType).byte(e.page).text(e.target).rawText(e.value);
    text(e.url);
    if (current())
        return text(e.entityID).skip(3);
    return skip(1).text(QStringLiteral("unused"));
}

PageStreamBuilder& PageStreamBuilder::add(const SubXmlEntity& e) {
    byte(KindSubXml).byte(e.bitmap).byte(e.result);
    // The older layout has no dialog, width and height bytes, so the name follows the result at
    // once.
    if (!current())
        return text(e.name).look(e).skip(1).text(QStringLiteral("unused"));
    byte(e.dialog).byte(e.width).byte(e.height).text(e.name).look(e).text(e.entityID);
    return skip(3);
}

PageStreamBuilder& PageStreamBuilder::add(const GridEntity& e) {
    byte(KindGrid).byte(e.point_x).byte(e.point_y).byte(e.cellwidth).byte(e.cellheight).byte(e.editable);
    byte(e.cols).byte(e.rows).byte(e.border).byte(e.width).byte(e.height).byte(e.adjustx);
    byte(e.adjusty).text(e.param).text(e.bordercolor).text(e.bgColor).text(e.fgColor);
    // The identity comes before the two style bytes of 17 and 20, and no filler ends the entity.
    byte(e.size).text(e.GridEntityId);
    if (atLeast17())
        byte(e.position).byte(e.fontSize);
    return *this;
}

PageStreamBuilder& PageStreamBuilder::add(const GridCellsEntity& e) {
    byte(KindGridCells).byte(e.x1).byte(e.y1).byte(e.x2).byte(e.y2);
    byte(e.cellwidth).byte(e.cellheight).byte(e.editable);
    text(e.bgColor).text(e.fgColor).text(e.value).text(e.property).text(e.GridCellsEntityId);
    return skip(3);
}

PageStreamBuilder& PageStreamBuilder::closeRegion() {
    // '%' is 37, which is none of the kind values above, so it cannot be taken for the start of
    // another nested entity.
    return byte('%');
}

InputEntity numberedInput(int row, int column) {
    InputEntity input;
    input.point_x = column;
    // Rows count from 0 but points from 1: row 4 gives "q4" with the value "4" at point_y 5. The
    // column is used as given.
    input.point_y = row + 1;
    input.size = 1;
    input.width = 6;
    input.type = 1;
    input.param = QStringLiteral("q%1").arg(row);
    input.defaultValue = QString::number(row);
    return input;
}
