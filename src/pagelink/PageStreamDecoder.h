#pragma once

#include "pagelink/PageLayout.h"
#include "pagelink/PageStreamCursor.h"
#include "pagelink/PageTextCodec.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <array>
#include <memory>
#include <optional>

struct Component;
struct GridEntity;
struct MessageEntity;
struct OptionEntity;
struct SelectEntity;
struct SubXmlEntity;
struct XMLEntity;
using PageArray = QList<std::shared_ptr<Component>>;

// Something a page stream says, beyond its entities, that changes the terminal's state.
struct CarriedFlag {
    enum class Kind {
        Select,            // a select begins
        MessageBegins,     // a message begins; it counts even when it then breaks off
        Message,           // a whole message: `message`, with its message `code` when it has one
        AutoSendNextBatch, // a button of type 17
        Func34Button,      // a button of type 34
        GpsIntervalOff,    // the setting "GPS_IntreTime" with the value 0
    };
    Kind kind;
    std::shared_ptr<MessageEntity> message;
    QString code;

    bool operator==(const CarriedFlag&) const = default;
};

// What a page carries besides its entities. The flags stay in stream order: a message ends a GPS
// report, which changes what a setting after it does.
struct CarriedFlags {
    // The cache name of a whole page header.
    std::optional<QString> xmlCache;
    QList<CarriedFlag> inOrder;
};

struct DecodedPage {
    // Empty when the header breaks off.
    PageArray page;
    CarriedFlags carried;
    // The page went past maxPageEntities, maxPageOptions or a grid past maxGridSlots: it was cut there.
    bool overLimits = false;
};

// Turns a page stream into page entity records, field by field in the given layout. It changes
// nothing outside itself: what the page means for the terminal comes back as its carried flags.
// A stream that breaks off (a field past the end, a text without CR LF, a grid region without its
// end) ends the page where it breaks: the entities decoded before stay, the broken one is dropped,
// and it is logged.
class PageStreamDecoder {
public:
    // Far above any real page, and low enough that the page builds within a second or two in a few
    // hundred MB (10,000 controls take about half a second and 120 MB in a Release build).
    static constexpr int maxPageEntities = 20000;
    // Options are rows of their select's one list rather than widgets, so they count apart:
    // 100,000 build in about a tenth of a second.
    static constexpr int maxPageOptions = 200000;
    // A grid builds a few widgets per slot: 32 x 32 slots take about 400 MB in a sanitizer build,
    // 64 x 64 twice that and still building after 30 s; 16 x 16 is the default size.
    static constexpr int maxGridSlots = 1024;

    PageStreamDecoder() { chooseReaders(); }

    // A whole page from its first byte: the header, then the entities in stream order, those after a
    // sub-page in that sub-page's list.
    DecodedPage decodePage(const QByteArray& data, const PageLayout& layout);
    // The header alone, as a page of one entity.
    DecodedPage decodeHeader(const QByteArray& data, const PageLayout& layout);

    // Step by step: the layout and data first, then the header, then entity after entity.
    void setLayout(const PageLayout& layout);
    void setDataBytes(const QByteArray& data) { cursor_.setDataBytes(data); }
    void setTotalLength(int length) { cursor_.setTotalLength(length); }
    void setParserIndex(int index) { cursor_.setParserIndex(index); }
    int parserIndex() const { return cursor_.parserIndex(); }
    int totalLength() const { return cursor_.totalLength(); }

    // The page header at the position. It starts a page: the sub-page, grids and the select and
    // option that later entities attach to are those of this page only. None when it breaks off.
    std::shared_ptr<XMLEntity> getXMLEntity();
    // The next entity; none when its kind byte names no entity kind or the stream breaks off.
    std::shared_ptr<Component> parserEntity();

    // Of the page begun by the last getXMLEntity: cut at a limit, and what it carries so far.
    bool overLimits() const { return overLimits_; }
    const CarriedFlags& carried() const { return carried_; }

    // The sub-page that takes the entities that follow.
    const std::shared_ptr<SubXmlEntity>& subxmlEntity() const { return subxmlEntity_; }
    const QList<std::shared_ptr<GridEntity>>& gridArray() const { return gridArray_; }

private:
    using Reader = std::shared_ptr<Component> (PageStreamDecoder::*)();

    void chooseReaders();
    Reader readerFor(int kind) const;
    void carry(CarriedFlag::Kind kind) { carried_.inOrder.append({kind, nullptr, {}}); }

    std::shared_ptr<Component> parseTextEntity();
    std::shared_ptr<Component> parseButtonEntity();
    std::shared_ptr<Component> parseInputEntity();
    std::shared_ptr<Component> parseSplashEntity();
    std::shared_ptr<Component> parseSettingEntity();
    std::shared_ptr<Component> parseHintEntity();
    std::shared_ptr<Component> parseMessageEntity();
    std::shared_ptr<Component> parseSelectEntity();
    std::shared_ptr<Component> parseOptionEntity();
    std::shared_ptr<Component> parseOptionValueEntity();
    std::shared_ptr<Component> parseImageEntity();
    std::shared_ptr<Component> parseFileEntity();
    std::shared_ptr<Component> parsePrintEntity();
    std::shared_ptr<Component> parseSubxmlEntity();
    std::shared_ptr<Component> parseGridEntity();
    std::shared_ptr<Component> parseGridCellsEntity();

    void readNestedEntities(PageArray& into);

    int byte() { return cursor_.getByte(); }
    int sizeByte();                        // steps above 10 are step 1
    int switchByte();                      // only 1 is on
    int byteOr(int whenZero);              // a zero byte stands for a default
    QString text();                        // null when not valid in the code page
    QString textOr(const QString& absent); // with a stand-in for an invalid text
    QByteArray raw();
    void skipText() { cursor_.getBytes(); } // a text the page does not keep
    int number();                           // the integer value of a number text
    void skip(int count) { cursor_.indexLoop(count); }
    bool complete() const { return !cursor_.broken(); }
    // Counts the entity a reader read, options apart.
    bool withinLimits(Reader read);
    void cutAtLimit(const char* what, int limit);

    bool current() const;
    bool from17() const;
    // Text, button and input carry the same frame look (alignment, font size, border, bold, border
    // colour) from layout 17 on.
    template <typename E> void readFrameLook(E& e) {
        if (!from17())
            return;
        e.position = byte();
        e.fontSize = byte();
        e.border = byte();
        e.blod = byte();
        e.borderColor = text();
    }
    bool is20() const { return layout_.version == 20; }

    PageLayout layout_;
    // By kind byte.
    std::array<Reader, 256> readers_{};
    PageStreamCursor cursor_;
    // Made anew for another code page: a converter does not survive being moved.
    std::optional<PageTextCodec> codec_{std::in_place, 0};
    std::shared_ptr<SelectEntity> lastSelect_;
    std::shared_ptr<OptionEntity> parrentOption_;
    std::shared_ptr<SubXmlEntity> subxmlEntity_;
    QList<std::shared_ptr<GridEntity>> gridArray_;
    int regionDepth_ = 0;
    int entityCount_ = 0;
    int optionCount_ = 0;
    bool overLimits_ = false;
    CarriedFlags carried_;
};
