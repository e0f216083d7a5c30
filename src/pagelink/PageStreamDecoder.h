#pragma once

#include "core/Globe.h"
#include "pagelink/PageStreamCursor.h"
#include "pagelink/PageTextCodec.h"

#include <QByteArray>
#include <QList>

#include <memory>
#include <optional>

struct GridEntity;
struct OptionEntity;
struct SelectEntity;
struct SubXmlEntity;
struct XMLEntity;

// Turns a page stream into page entity records, field by field in the layout of the protocol
// version in Globe.serverByteStringVision (14, 15, 17 and 20 the current layouts, any other the
// older ones), texts in the code page of Globe.cp. A stream that breaks off (a field past the end,
// a text without CR LF, a grid region without its end) ends the page where it breaks: the
// entities decoded before stay, the broken one is dropped, and it is logged.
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
    // A whole page from its first byte: the header, then the entities in stream order, those after a
    // sub-page in that sub-page's list. Empty when the header breaks off.
    PageArray decodePage(const QByteArray& data);

    // The page begun by the last getXMLEntity went past maxPageEntities or a grid past
    // maxGridSlots: it was cut there.
    bool overLimits() const { return overLimits_; }

    // The sub-page that takes the entities that follow.
    const std::shared_ptr<SubXmlEntity>& subxmlEntity() const { return subxmlEntity_; }
    const QList<std::shared_ptr<GridEntity>>& gridArray() const { return gridArray_; }

private:
    using Reader = std::shared_ptr<Component> (PageStreamDecoder::*)();

    Reader readerFor(int kind) const;
    bool usable() const;
    void useCodePageOfGlobe();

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
    void noteMessageArrives();
    void settleMessage(const std::shared_ptr<Component>& message);
    void applyGpsSetting(const QString& name, const QString& value);

    int byte() { return cursor_.getByte(); }
    int sizeByte();                        // steps above 10 are step 1
    int switchByte();                      // only 1 is on
    int byteOr(int whenZero);              // a zero byte stands for a default
    QString text();                        // null when not valid in the code page
    QString textOr(const QString& absent); // with a stand-in for an invalid text
    QByteArray raw();
    void skip(int count) { cursor_.indexLoop(count); }
    bool complete() const { return !cursor_.broken(); }
    bool withinLimits(const Component& entity);
    void cutAtLimit(const char* what, int limit);

    static int version();
    static bool current();
    static bool from17();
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
    static bool is20();

    PageStreamCursor cursor_;
    std::optional<PageTextCodec> codec_;
    std::shared_ptr<SelectEntity> lastSelect_;
    std::shared_ptr<OptionEntity> parrentOption_;
    std::shared_ptr<SubXmlEntity> subxmlEntity_;
    QList<std::shared_ptr<GridEntity>> gridArray_;
    int regionDepth_ = 0;
    int entityCount_ = 0;
    int optionCount_ = 0;
    bool overLimits_ = false;
};
