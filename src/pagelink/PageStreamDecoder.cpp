/*
 * Reads a page stream front to back: getXMLEntity clears the page state and takes the header, then
 * parserEntity looks at the next kind byte and calls the reader that chooseReaders put in the
 * table for it. The readers take their fields in stream order, so the order of their statements is
 * the format. A field read past the end gives 0 or a null text and leaves the cursor broken, so a
 * reader can test complete() once, after its last field. Options, option values and grid regions
 * attach to the select, option or grid read before them, and decodePage files what follows a
 * sub-page under it.
 */
#include "pagelink/PageStreamDecoder.h"

#include "core/Logging.h"
#include "pagelink/ButtonEntity.h"
#include "pagelink/FileEntity.h"
#include "pagelink/GridCellsEntity.h"
#include "pagelink/GridEntity.h"
#include "pagelink/HintEntity.h"
#include "pagelink/ImageEntity.h"
#include "pagelink/InputEntity.h"
#include "pagelink/MessageEntity.h"
#include "pagelink/OptionEntity.h"
#include "pagelink/OptionValueEntity.h"
#include "pagelink/PrintEntity.h"
#include "pagelink/SelectEntity.h"
#include "pagelink/SettingEntity.h"
#include "pagelink/SplashEntity.h"
#include "pagelink/SubXmlEntity.h"
#include "pagelink/TextEntity.h"
#include "pagelink/XMLEntity.h"

#include <array>
#include <utility>

namespace {

const QString unreadable = QStringLiteral("????");
const QString black = QStringLiteral("#000000");
const QString white = QStringLiteral("#ffffff");

// Grid regions may nest regions; a page nesting them deeper is refused like one past a limit.
constexpr int maxRegionDepth = 32;

// Whether only the zero bytes that fill an encrypted answer's last cipher block are left.
bool atZeroFill(PageStreamCursor rest) {
    constexpr int cipherBlock = 16;
    // A rest of 15 zero bytes counts as fill; a rest of 16 does not, whatever its bytes are.
    if (rest.totalLength() - rest.parserIndex() >= cipherBlock)
        return false;
    // The cursor came in by value, so these reads leave the decoder's own position alone.
    while (!rest.atEnd())
        if (rest.getByte() != 0)
            return false;
    return !rest.broken();
}

// A number text is read from its QChars, or from its bytes where they are printable ASCII, which
// read as the same characters.
QChar character(QChar c) {
    return c;
}
QChar character(char c) {
    // Where char is signed, going through unsigned char keeps a byte such as 0xE9 from widening to
    // 0xFFE9.
    return QChar(char16_t(static_cast<unsigned char>(c)));
}

// The integer value of a number text: leading blanks, a sign, then digits; 0 when none.
template <typename Text> int leadingInt(const Text& text) {
    const auto at = [&text](qsizetype i) { return character(text[i]); };
    qsizetype i = 0;
    while (i < text.size() && at(i).isSpace())
        ++i;
    const bool negative = i < text.size() && at(i) == u'-';
    // One sign is taken at most: "-12kg" gives -12, while "--5" gives 0 because the second sign is
    // no digit.
    if (i < text.size() && (at(i) == u'-' || at(i) == u'+'))
        ++i;
    qint64 value = 0;
    // The loop stops once the value passes INT_MAX, so the qint64 cannot overflow however many
    // digits follow. "99999999999" stops at 9999999999 and is then clamped to 2147483647; with a
    // minus sign it becomes -2147483647.
    for (; i < text.size() && at(i) >= u'0' && at(i) <= u'9' && value <= INT_MAX; ++i)
        value = value * 10 + (at(i).unicode() - u'0');
    value = std::min<qint64>(value, INT_MAX);
    return static_cast<int>(negative ? -value : value);
}

} // namespace

bool PageStreamDecoder::current() const {
    // A list, not a range: a version such as 16 or 18 gets the field lists of the non-current
    // branches and has no grids.
    const int v = layout_.version;
    return v == 14 || v == 15 || v == 17 || v == 20;
}

bool PageStreamDecoder::from17() const {
    const int v = layout_.version;
    return v == 17 || v == 20;
}

int PageStreamDecoder::sizeByte() {
    const int size = byte();
    return size > 10 ? 1 : size;
}

int PageStreamDecoder::switchByte() {
    return byte() == 1 ? 1 : 0;
}

// A read past the end is 0 as well, so a broken stream also yields the default here; the
// complete() check that follows the reader drops the entity.
int PageStreamDecoder::byteOr(int whenZero) {
    const int value = byte();
    return value == 0 ? whenZero : value;
}

QString PageStreamDecoder::text() {
    const QByteArrayView bytes = cursor_.getBytes();
    // getBytes gives an empty view both for an empty text and for a missing one; the cursor's
    // state tells them apart.
    return complete() ? codec_->decode(bytes) : QString();
}

QString PageStreamDecoder::textOr(const QString& absent) {
    QString value = text();
    // Tests for null, not for empty: a text that is empty but not null is kept.
    return value.isNull() ? absent : value;
}

int PageStreamDecoder::number() {
    const QByteArrayView bytes = cursor_.getBytes();
    if (!complete())
        return 0;
    // Printable ASCII bytes are parsed where they lie, which saves building a QString; other bytes
    // must go through the code page first.
    if (PageTextCodec::readsAsAscii(bytes))
        return leadingInt(bytes);
    // The decoded string is a temporary, but it lives until leadingInt has returned, so the view
    // on it stays valid.
    return leadingInt(QStringView(codec_->decode(bytes)));
}

QByteArray PageStreamDecoder::raw() {
    // Copies the bytes undecoded, so the result does not depend on the stream's buffer or the code
    // page.
    return cursor_.getBytes().toByteArray();
}

void PageStreamDecoder::setLayout(const PageLayout& layout) {
    layout_ = layout;
    if (codec_->cp() != layout.codePage)
        codec_.emplace(layout.codePage);
    // Runs after layout_ is set, since it reads the kinds and the version from there, and also
    // when the code page is unchanged, since the kinds may differ all the same.
    chooseReaders();
}

std::shared_ptr<XMLEntity> PageStreamDecoder::getXMLEntity() {
    // Cleared before the first read, so even a header that breaks off leaves nothing of the
    // previous page for later entities to attach to.
    lastSelect_.reset();
    parrentOption_.reset();
    subxmlEntity_.reset();
    gridArray_.clear();
    regionDepth_ = 0;
    entityCount_ = 0;
    optionCount_ = 0;
    overLimits_ = false;
    carried_ = {};

    auto e = std::make_shared<XMLEntity>();
    e->cache = text();
    skip(1);
    e->bitmap = byte();
    e->url = text();
    e->fgColor = text();
    e->bgColor = text();
    if (current()) {
        const int dialog = byte();
        // Any dialog byte but 2 counts as 1, including 0.
        e->dialog = dialog == 2 ? 2 : 1;
        e->width = byte();
        e->height = byte();
        e->entityID = text();
        if (is20())
            e->script = text();
    }
    // skip stops at the end without breaking the cursor, so filler that is cut short does no harm:
    // with one byte left, skip(3) moves to the end and the header still counts as whole. The same
    // holds for entities that end in skip.
    skip(3);
    if (!complete()) {
        qCWarning(lcPageLink) << "page stream ends within its header";
        return nullptr;
    }
    carried_.xmlCache = e->cache;
    return e;
}

// Each kind byte of the layout with its reader; where two kinds share a byte, the first named reads.
void PageStreamDecoder::chooseReaders() {
    using Kind = int EntityKinds::*;
    // The order matters twice: an earlier row wins a shared kind byte, and the two grid rows must
    // stay last because they are cut off by count below. A new kind belongs before them unless it
    // too is limited to the current layouts.
    static const std::array<std::pair<Kind, Reader>, 16> readers = {{
        {&EntityKinds::text, &PageStreamDecoder::parseTextEntity},
        {&EntityKinds::button, &PageStreamDecoder::parseButtonEntity},
        {&EntityKinds::input, &PageStreamDecoder::parseInputEntity},
        {&EntityKinds::splash, &PageStreamDecoder::parseSplashEntity},
        {&EntityKinds::setting, &PageStreamDecoder::parseSettingEntity},
        {&EntityKinds::hint, &PageStreamDecoder::parseHintEntity},
        {&EntityKinds::message, &PageStreamDecoder::parseMessageEntity},
        {&EntityKinds::select, &PageStreamDecoder::parseSelectEntity},
        {&EntityKinds::option, &PageStreamDecoder::parseOptionEntity},
        {&EntityKinds::optionValue, &PageStreamDecoder::parseOptionValueEntity},
        {&EntityKinds::image, &PageStreamDecoder::parseImageEntity},
        {&EntityKinds::file, &PageStreamDecoder::parseFileEntity},
        {&EntityKinds::print, &PageStreamDecoder::parsePrintEntity},
        {&EntityKinds::subxml, &PageStreamDecoder::parseSubxmlEntity},
        {&EntityKinds::grid, &PageStreamDecoder::parseGridEntity},
        {&EntityKinds::gridCells, &PageStreamDecoder::parseGridCellsEntity},
    }};
    // Grids exist in the current layouts only: the last two kinds.
    const size_t known = current() ? readers.size() : readers.size() - 2;
    // Removes the readers of the previous layout, whose kind bytes may mean nothing in this one.
    readers_.fill(nullptr);
    // Walks backwards so that an earlier row overwrites a later one: if button (row 1) and hint
    // (row 5) share a byte, hint is written first and button replaces it.
    for (size_t i = known; i-- > 0;) {
        const int kind = layout_.kinds.*readers[i].first;
        // A kind number outside 0 to 255 has no slot, so the layout simply lacks that kind.
        if (kind >= 0 && kind < int(readers_.size()))
            readers_[size_t(kind)] = readers[i].second;
    }
}

PageStreamDecoder::Reader PageStreamDecoder::readerFor(int kind) const {
    // peek gives -1 at the end of the data, which finds no reader here and so ends parserEntity's
    // loop.
    return kind >= 0 && kind < int(readers_.size()) ? readers_[size_t(kind)] : nullptr;
}

std::shared_ptr<Component> PageStreamDecoder::parserEntity() {
    while (complete()) {
        // The kind byte is only looked at until a reader is found. One that names no entity stays
        // at the position, where parseGridCellsEntity takes it as the end of its region.
        const int kind = cursor_.peek();
        const Reader reader = readerFor(kind);
        if (!reader) {
            // The end of the data and zero fill are normal ends of a page and are not logged.
            if (kind >= 0 && !atZeroFill(cursor_))
                qCInfo(lcPageLink) << "kind byte" << kind << "at" << parserIndex() << "names no entity;"
                                   << (regionDepth_ > 0 ? "it closes the grid region"
                                                        : "the page ends there");
            return nullptr;
        }
        const int start = parserIndex();
        skip(1);
        std::shared_ptr<Component> entity = (this->*reader)();
        // Tested before the entity itself, since several readers return a record without checking
        // whether their fields were all there.
        if (!complete()) {
            qCWarning(lcPageLink) << "page stream breaks off in the entity of kind" << kind << "at" << start
                                  << "of" << totalLength() << "bytes; the page ends there";
            return nullptr;
        }
        // Entities that were dropped for want of a parent are not counted. Entities nested in a
        // grid region count before the region does, because its reader reads them through this
        // same method.
        if (entity && !withinLimits(reader))
            return nullptr;
        // With the stream unbroken, null comes only from an option without a select or a value
        // without an option. Its bytes are already consumed, so the loop goes on with the next
        // kind byte.
        if (entity)
            return entity;
        qCInfo(lcPageLink) << "entity of kind" << kind << "at" << start
                           << "has no select or option to belong to; dropped";
    }
    return nullptr;
}

DecodedPage PageStreamDecoder::decodeHeader(const QByteArray& data, const PageLayout& layout) {
    setLayout(layout);
    // The order of these calls matters: the length is clamped to the data held, and the position
    // is checked against that length. Setting the position last also clears the broken state left
    // by an earlier page.
    setDataBytes(data);
    // The cursor counts in int, so data beyond INT_MAX bytes is not read.
    setTotalLength(static_cast<int>(qMin<qsizetype>(data.size(), INT_MAX)));
    setParserIndex(0);
    PageArray page;
    if (std::shared_ptr<XMLEntity> header = getXMLEntity())
        page.append(header);
    return {std::move(page), carried_, overLimits_};
}

DecodedPage PageStreamDecoder::decodePage(const QByteArray& data, const PageLayout& layout) {
    DecodedPage decoded = decodeHeader(data, layout);
    if (decoded.page.isEmpty())
        return decoded;
    PageArray& page = decoded.page;
    std::shared_ptr<SubXmlEntity> placed;
    while (!cursor_.atEnd()) {
        std::shared_ptr<Component> entity = parserEntity();
        if (!entity)
            break;
        // parserEntity sets subxmlEntity_ while reading a sub-page, so the sub-page itself already
        // takes the path below, not this one.
        if (!subxmlEntity_) {
            page.append(entity);
            continue;
        }
        // A sub-page enters the page once, when it first becomes the current one. With text A,
        // sub-page S, text B and sub-page T, the page holds the header, A, S and T; the list of S
        // holds S and B, that of T just T.
        if (placed != subxmlEntity_) {
            placed = subxmlEntity_;
            page.append(placed);
        }
        // The sub-page's own entry does not own it, or the sub-page would keep itself alive.
        const bool self = entity == placed;
        // The aliasing constructor with an empty owner gives a pointer that compares and
        // dereferences as usual but holds no reference. It is valid only as long as something
        // else, here the page, keeps the sub-page.
        placed->allSubEntity.append(
            self ? std::shared_ptr<Component>(std::shared_ptr<Component>(), entity.get()) : entity);
    }
    // decodeHeader copied these when just the header had been read, so they must be taken again
    // after the entities.
    decoded.carried = carried_;
    decoded.overLimits = overLimits_;
    return decoded;
}

std::shared_ptr<Component> PageStreamDecoder::parseTextEntity() {
    auto e = std::make_shared<TextEntity>();
    e->mode = byte();
    e->size = sizeByte();
    e->point_x = byte();
    e->point_y = byte();
    e->fgColor = text();
    e->bgColor = text();
    e->value = textOr(unreadable);
    e->name = text();
    e->width = byte();
    e->adjustX = byte();
    e->adjustY = byte();
    if (!current()) {
        skip(3);
        return e;
    }
    // The byte is kept as it is here, whereas button and input reduce theirs to 0 or 1.
    e->disable = byte();
    e->visible = switchByte();
    e->entityID = text();
    readFrameLook(*e);
    // Text has its height after the frame look; button and input have it before. Below layout 17
    // the look takes no bytes.
    e->height = byte();
    skip(2);
    return e;
}

std::shared_ptr<Component> PageStreamDecoder::parseButtonEntity() {
    auto e = std::make_shared<ButtonEntity>();
    e->mode = byte();
    e->size = sizeByte();
    e->point_x = byte();
    e->point_y = byte();
    e->fgColor = text();
    e->bgColor = text();
    e->value = textOr(unreadable);
    e->keyVal = textOr(unreadable);
    e->type = byte();
    e->url = text();
    e->width = byte();
    e->adjustX = byte();
    e->adjustY = byte();
    if (current()) {
        if (is20())
            e->focus = byte();
        e->disable = switchByte();
        e->visible = switchByte();
        e->height = byte();
        e->entityID = text();
        e->script = text();
        readFrameLook(*e);
        if (is20())
            e->upload = byte();
    }
    skip(3);
    // Checked before the flags: a button of type 17 or 34 that breaks off after its type byte must
    // not change the terminal's state.
    if (!complete())
        return nullptr;
    if (e->type == 17)
        carry(CarriedFlag::Kind::AutoSendNextBatch);
    if (e->type == 34)
        carry(CarriedFlag::Kind::Func34Button);
    return e;
}

std::shared_ptr<Component> PageStreamDecoder::parseInputEntity() {
    auto e = std::make_shared<InputEntity>();
    e->mode = byte();
    e->size = sizeByte();
    e->point_x = byte();
    e->point_y = byte();
    e->fgColor = text();
    e->bgColor = text();
    e->endY = byte();
    // In the current layouts a zero format byte means 1; in the others the 0 is kept.
    e->format = current() ? byteOr(1) : byte();
    e->tip = byte();
    e->tipx = byte();
    e->tipy = byte();
    e->bar = byte();
    e->type = byteOr(1);
    e->property1 = byte();
    e->property2 = byte();
    e->property3 = byte();
    e->len1 = byte();
    e->len2 = byte();
    e->len3 = byte();
    e->barcode = text();
    e->param = text();
    e->min = text();
    e->max = text();
    e->exclude = text();
    e->defaultValue = textOr(unreadable);
    e->goodHint = text();
    e->badHint = text();
    e->submit = byte();
    e->inputGroup = text();
    e->inputFilter = text();
    e->focus = byte();
    e->strText = text();
    e->width = byte();
    e->adjustX = byte();
    e->adjustY = byte();
    if (!current()) {
        e->fmt = byte();
        skip(3);
        return e;
    }
    // The same field is a number text here and a single byte in the branch above: "12" with its CR
    // LF against one byte of value 12.
    e->fmt = number();
    e->disable = switchByte();
    e->visible = switchByte();
    e->height = byte();
    if (is20())
        e->minlen = byte();
    e->entityID = text();
    e->script = text();
    readFrameLook(*e);
    skip(1);
    // Unlike skip, this text needs its CR LF: a stream ending before it breaks, and parserEntity
    // drops the input.
    skipText();
    return e;
}

std::shared_ptr<Component> PageStreamDecoder::parseSplashEntity() {
    auto e = std::make_shared<SplashEntity>();
    e->time = byte();
    e->url = text();
    if (current())
        e->entityID = text();
    skip(3);
    return e;
}

std::shared_ptr<Component> PageStreamDecoder::parseSettingEntity() {
    auto e = std::make_shared<SettingEntity>();
    e->name = text();
    e->value = text();
    e->validate = text();
    if (is20())
        e->entityID = text();
    if (!complete())
        return nullptr;
    // leadingInt is also 0 for a text without leading digits, so "0", "off" and an empty value all
    // raise the flag, while "05" does not.
    if (e->name == QLatin1String("GPS_IntreTime") && leadingInt(QStringView(e->value)) == 0)
        carry(CarriedFlag::Kind::GpsIntervalOff);
    // No filler follows a setting, nor an image or a file; a skip here would swallow the next kind
    // byte.
    return e;
}

std::shared_ptr<Component> PageStreamDecoder::parseHintEntity() {
    auto e = std::make_shared<HintEntity>();
    e->method = byte();
    e->time = byte();
    e->delay = byte();
    e->count = byte();
    e->name = text();
    if (current())
        e->entityID = text();
    skip(3);
    return e;
}

std::shared_ptr<Component> PageStreamDecoder::parseMessageEntity() {
    carry(CarriedFlag::Kind::MessageBegins);
    auto e = std::make_shared<MessageEntity>();
    // A view into the cursor's data. The skips below move only the position, so it is still valid
    // when the message is looked up.
    const QByteArrayView message = cursor_.getBytes();
    if (current()) {
        skipText();
        skipText();
    }
    skip(3);
    if (!complete())
        return nullptr;
    QString code;
    const QStringList shown = ServerMessageCodes::messageValueSwitch(message, code, layout_.messageTexts);
    // With any other number of texts, title and value stay as the record was created, yet the
    // message is still carried.
    if (shown.size() == 2) {
        e->title = shown[0];
        e->value = shown[1];
    }
    // A whole message thus leaves two flags, MessageBegins and this one, which shares the record
    // with the page.
    carried_.inOrder.append({CarriedFlag::Kind::Message, e, code});
    return e;
}

std::shared_ptr<Component> PageStreamDecoder::parseSelectEntity() {
    // Carried before the fields are read, so a select that breaks off still leaves its flag.
    carry(CarriedFlag::Kind::Select);
    auto e = std::make_shared<SelectEntity>();
    e->mode = byte();
    e->size = sizeByte();
    e->starty = byte();
    e->endy = byte();
    e->numberLow = byte();
    e->pagesize = byte();
    e->type = byte();
    e->fgColor = text();
    e->bgColor = text();
    e->sDefault = text();
    e->url = text();
    e->member = byte();
    e->numberHigh = byte();
    e->width = byte();
    e->height = byte();
    e->adjustx = byte();
    e->adjusty = byte();
    e->point_x = byte();
    if (current()) {
        e->entityID = text();
        skipText();
        if (from17())
            e->fontSize = byte();
    }
    skip(3);
    if (!complete())
        return nullptr;
    // Set only for a whole select, so the options that follow never attach to a broken one.
    lastSelect_ = e;
    return e;
}

std::shared_ptr<Component> PageStreamDecoder::parseOptionEntity() {
    auto e = std::make_shared<OptionEntity>();
    e->point_x = byte();
    e->point_y = byte();
    e->fgColor = text();
    e->mFgColor = e->fgColor;
    e->bgColor = text();
    e->mBgColor = e->bgColor;
    e->key = textOr(unreadable);
    e->url = text();
    e->value = textOr(unreadable);
    e->member = byte();
    e->adjustx = byte();
    if (current())
        e->entityID = text();
    skip(3);
    if (!complete() || !lastSelect_)
        return nullptr;
    // The option goes into the select's list and is also returned, so the caller's list shares the
    // same record.
    lastSelect_->optionArrays.append(e);
    // Option values that follow attach to this option until the next one is read.
    parrentOption_ = e;
    return e;
}

std::shared_ptr<Component> PageStreamDecoder::parseOptionValueEntity() {
    auto e = std::make_shared<OptionValueEntity>();
    e->point_x = byte();
    e->fgColor = text();
    e->bgColor = text();
    e->value = textOr(unreadable);
    // atLineEnd does not move or break the cursor, so a value without the empty line is read just
    // as well.
    if (current() && cursor_.atLineEnd())
        skip(2); // an empty line may follow the value
    skip(3);
    if (!complete() || !parrentOption_)
        return nullptr;
    e->parrentOption = parrentOption_;
    parrentOption_->optionValueArrays.append(e);
    return e;
}

std::shared_ptr<Component> PageStreamDecoder::parseImageEntity() {
    auto e = std::make_shared<ImageEntity>();
    e->x1 = byte();
    e->y1 = byte();
    e->x2 = byte();
    e->y2 = byte();
    e->type = byte();
    skip(2);
    e->default_image = text();
    e->url = text();
    e->name = text();
    if (current())
        e->entityID = text();
    return e;
}

std::shared_ptr<Component> PageStreamDecoder::parseFileEntity() {
    auto e = std::make_shared<FileEntity>();
    e->type = byte();
    e->cache = byte();
    e->validdate = text();
    if (!current())
        e->param1 = byte();
    else if (const int encode = byte(); from17())
        e->encode = encode;
    e->param2 = byte();
    e->param3 = text();
    e->param4 = text();
    e->fileName = text();
    e->fileSrc = text();
    if (current())
        e->entityID = text();
    return e;
}

std::shared_ptr<Component> PageStreamDecoder::parsePrintEntity() {
    auto e = std::make_shared<PrintEntity>();
    e->mainType = byte();
    e->secondType = byte();
    e->page = byte();
    e->target = text();
    e->value = raw();
    e->url = text();
    if (current()) {
        e->entityID = text();
        skip(3);
    } else {
        // Outside the current layouts the entity ends in one byte and a text, which must have its
        // CR LF, instead of three filler bytes.
        skip(1);
        skipText();
    }
    return e;
}

std::shared_ptr<Component> PageStreamDecoder::parseSubxmlEntity() {
    auto e = std::make_shared<SubXmlEntity>();
    e->bitmap = byte();
    e->result = byte();
    if (current()) {
        e->dialog = byte();
        e->width = byte();
        e->height = byte();
    }
    e->name = text();
    e->fgColor = text();
    e->bgColor = text();
    if (current()) {
        e->entityID = text();
        skip(3);
    } else {
        skip(1);
        skipText();
    }
    if (!complete())
        return nullptr;
    // From here on decodePage puts what follows into this sub-page, until another one replaces it.
    // No entity leads back to the page's own list.
    subxmlEntity_ = e;
    return e;
}

std::shared_ptr<Component> PageStreamDecoder::parseGridEntity() {
    auto e = std::make_shared<GridEntity>();
    e->point_x = byte();
    e->point_y = byte();
    // Zero bytes give a grid of 16 by 16 slots with cells of 5 by 1.
    e->cellwidth = byteOr(5);
    e->cellheight = byteOr(1);
    e->editable = byteOr(1);
    e->cols = byteOr(16);
    e->rows = byteOr(16);
    e->border = byteOr(1);
    e->width = byte();
    e->height = byte();
    e->adjustx = byte();
    e->adjusty = byte();
    e->param = text();
    e->bordercolor = textOr(black);
    e->bgColor = textOr(white);
    e->fgColor = textOr(black);
    e->size = byte();
    e->GridEntityId = text();
    if (from17()) {
        e->position = byte();
        e->fontSize = byte();
    }
    // 32 x 32 is 1024 and passes; 33 x 32 is 1056 and is cut. The product is at most 255 x 255,
    // far from overflowing. Testing complete() first keeps a grid that merely broke off from being
    // reported as over the limit.
    if (complete() && e->cols * e->rows > maxGridSlots)
        cutAtLimit("grid slots", maxGridSlots);
    // Also catches the cut just above, since cutAtLimit breaks the cursor.
    if (!complete())
        return nullptr;
    gridArray_.append(e);
    return e;
}

std::shared_ptr<Component> PageStreamDecoder::parseGridCellsEntity() {
    // Without a grid on the page the region's defaults from the grid are 0.
    const std::shared_ptr<GridEntity> grid = gridArray_.isEmpty() ? nullptr : gridArray_.last();
    const GridEntity none;
    const GridEntity& g = grid ? *grid : none;

    auto e = std::make_shared<GridCellsEntity>();
    e->x1 = byteOr(1);
    e->y1 = byteOr(1);
    // The far corner defaults to the grid's last column and never passes it: with 16 columns, a
    // byte of 0 or 20 gives 16 and a byte of 4 gives 4.
    e->x2 = std::min(byteOr(g.cols), g.cols);
    e->y2 = std::min(byteOr(g.rows), g.rows);
    e->cellwidth = byteOr(g.cellwidth);
    e->cellheight = byteOr(g.cellheight);
    // A grid read from the stream has a nonzero editable, so the 1 serves the region without a
    // grid.
    e->editable = byteOr(g.editable == 0 ? 1 : g.editable);
    e->bgColor = textOr(white);
    e->fgColor = textOr(black);
    // A text ends at CR LF, so a lone LF can stand inside it; those are taken out.
    e->value = textOr(unreadable).remove(u'\n');
    e->property = text();
    e->GridCellsEntityId = text();
    skip(3);
    readNestedEntities(e->cellComArray);
    // At the end of the data this read breaks the cursor, which is how a region without its end
    // gets dropped together with its nested entities.
    byte(); // the "%" or the kind byte that closed the region
    if (!complete())
        return nullptr;
    // The grid was picked before the nested entities were read, so a grid nested inside the region
    // does not take the region over.
    if (grid)
        grid->cellArray.append(e);
    return e;
}

bool PageStreamDecoder::withinLimits(Reader read) {
    // Compares readers rather than kind bytes, because the kind bytes change with the layout.
    if (read == &PageStreamDecoder::parseOptionEntity || read == &PageStreamDecoder::parseOptionValueEntity) {
        if (++optionCount_ <= maxPageOptions)
            return true;
        cutAtLimit("options", maxPageOptions);
        return false;
    }
    // The entity numbered maxPageEntities still passes; the next one is cut.
    if (++entityCount_ <= maxPageEntities)
        return true;
    cutAtLimit("entities", maxPageEntities);
    return false;
}

void PageStreamDecoder::cutAtLimit(const char* what, int limit) {
    qCWarning(lcPageLink) << "page refused: more than" << limit << what << "; cut at" << parserIndex();
    overLimits_ = true;
    // Breaking the cursor makes every later complete() fail, so nested regions unwind and the page
    // ends without further checks. overLimits_ then tells this cut from a stream that merely broke
    // off.
    cursor_.breakOff();
}

// A sub-page nested in a region stays there: were it to take the entities after the region, the
// region among them, the two would hold each other and never be freed.
void PageStreamDecoder::readNestedEntities(PageArray& into) {
    const std::shared_ptr<SubXmlEntity> pageSubxml = subxmlEntity_;
    // Regions recurse through parserEntity, so this bounds the stack depth: level 32 is read,
    // level 33 is refused. The broken cursor then keeps the loop below from starting.
    if (++regionDepth_ > maxRegionDepth)
        cutAtLimit("nested grid regions", maxRegionDepth);
    // '%' is tested before parserEntity sees it, so it closes the region without a log line. It
    // stays unread, as does a kind byte that names no entity.
    while (complete() && cursor_.peek() != '%') {
        std::shared_ptr<Component> nested = parserEntity();
        if (!nested)
            break;
        into.append(nested);
    }
    // Reached on every way out of the loop, so depth and sub-page are restored after a break as
    // well.
    --regionDepth_;
    subxmlEntity_ = pageSubxml;
}
