/*
 * Feeds the page decoder streams that are cut short, miss a region end, nest too deep, carry wrong
 * lengths or hold too many entities. Most tests write a page with the stream builder, shorten or
 * overfill its bytes and decode the result under layout version 20. What came before the broken
 * spot has to survive, and overLimits() has to tell a page cut for its size from one that fits.
 * One test sets up the shared decoder by hand to reach its length and index.
 */
#include "DecodeFixture.h"

#include "pagelink/ButtonEntity.h"
#include "pagelink/GridCellsEntity.h"
#include "pagelink/GridEntity.h"
#include "pagelink/InputEntity.h"
#include "pagelink/OptionEntity.h"
#include "pagelink/SelectEntity.h"
#include "pagelink/SubXmlEntity.h"
#include "pagelink/TextEntity.h"
#include "pagelink/XMLEntity.h"

class MalformedStreamTest : public DecodeFixture, public ::testing::Test {
protected:
    void SetUp() override { useVersion(20); }

    // A page with an entity of most kinds, a sub-page and a grid with a nested entity.
    static PageStreamBuilder richPage() {
        PageStreamBuilder builder = page();
        SelectEntity select;
        OptionEntity option;
        option.key = QStringLiteral("k");
        GridEntity grid;
        grid.cols = 2;
        grid.rows = 2;
        builder.add(TextEntity()).add(ButtonEntity()).add(InputEntity()).add(select).add(option);
        builder.add(grid).add(GridCellsEntity()).add(TextEntity()).closeRegion();
        builder.add(SubXmlEntity()).add(endMark());
        return builder;
    }

    // Counts the records of a page, those inside sub-pages and grid regions included.
    static int records(const PageArray& decoded) {
        int count = 0;
        for (const auto& entity : decoded) {
            ++count;
            // The sub-page stands first in its own list and was already counted by the line above,
            // so one is taken off. With just an end mark inside, the list holds two and adds one.
            if (auto sub = std::dynamic_pointer_cast<SubXmlEntity>(entity))
                count += static_cast<int>(sub->allSubEntity.size()) - 1;
            if (auto cells = std::dynamic_pointer_cast<GridCellsEntity>(entity))
                count += static_cast<int>(cells->cellComArray.size());
        }
        return count;
    }
};

TEST_F(MalformedStreamTest, EveryCutKeepsTheEntitiesBeforeIt) {
    const QByteArray whole = richPage().data();
    const int all = records(decode(whole));
    // Header, text, button, input, select, option, grid, region, the text in the region, sub-page
    // and end mark make eleven.
    ASSERT_EQ(all, 11);
    int previous = 0;
    // Runs from the empty stream up to the whole one, so the last pass must reach the full count
    // again.
    for (int cut = 0; cut <= whole.size(); ++cut) {
        const int count = records(decode(whole.left(cut)));
        // A longer prefix may not decode to fewer records. The count can stand still for many
        // cuts, as a region and its text show up together once the region is closed.
        EXPECT_GE(count, previous) << "cut at " << cut;
        previous = count;
    }
    EXPECT_EQ(previous, all);
}

TEST_F(MalformedStreamTest, CutsEndThePageAtTheBrokenEntity) {
    PageStreamBuilder builder = page();
    TextEntity kept;
    kept.value = QStringLiteral("kept");
    builder.add(kept);
    // The length with only the header and the kept text in it, so the button's record starts at
    // this offset and the cuts below all fall inside it.
    const int keptEnd = static_cast<int>(builder.data().size());
    builder.add(ButtonEntity());
    const QByteArray whole = builder.data();
    struct Case {
        const char* what;
        QByteArray stream;
    };
    // Eight bytes of the button followed by text that runs to the end of the data, so the search
    // for CR LF finds nothing.
    QByteArray noLineEnd = whole.left(keptEnd + 8);
    noLineEnd.append("title without its line end");
    for (const Case& c :
         {Case{"a byte field past the end", whole.left(keptEnd + 3)}, Case{"a text without CR LF", noLineEnd},
          Case{"a CR without its LF at the end", whole.left(keptEnd + 6) + "\r"}}) {
        PageArray decoded = decode(c.stream);
        ASSERT_EQ(decoded.size(), 2) << c.what;
        EXPECT_EQ(at<TextEntity>(decoded, 1)->value, QStringLiteral("kept")) << c.what;
    }
}

TEST_F(MalformedStreamTest, HeaderThatBreaksOffGivesNoPage) {
    // The explicit length of 8 covers the name, CR LF and two more bytes. The header stops there,
    // and the result is an empty array instead of a page with half a header.
    EXPECT_TRUE(decode(QByteArray("menu\r\n\x01\x01", 8)).isEmpty());
    EXPECT_TRUE(decode(QByteArray()).isEmpty());
}

TEST_F(MalformedStreamTest, RegionWithoutItsEndIsDropped) {
    TextEntity before;
    before.value = QStringLiteral("before");
    PageStreamBuilder builder = page();
    // closeRegion() is left out on purpose: the region and its text are lost, while the header,
    // the text before and the grid remain, which makes three.
    builder.add(before).add(GridEntity()).add(GridCellsEntity()).add(TextEntity());
    PageArray decoded = decode(builder);
    ASSERT_EQ(decoded.size(), 3);
    EXPECT_EQ(at<TextEntity>(decoded, 1)->value, QStringLiteral("before"));
    EXPECT_TRUE(at<GridEntity>(decoded, 2)->cellArray.isEmpty());
}

TEST_F(MalformedStreamTest, DeeplyNestedRegionsEndThePage) {
    PageStreamBuilder builder = page();
    builder.add(GridEntity());
    // A decoder that went one call deeper for each open region without a bound would exhaust the
    // stack here. The depth limit has to end the page first, and none of the open regions is kept.
    for (int depth = 0; depth < 100000; ++depth)
        builder.add(GridCellsEntity());
    PageArray decoded = decode(builder);
    ASSERT_EQ(decoded.size(), 2) << "the header and the grid";
    EXPECT_TRUE(decoder.overLimits());
}

TEST_F(MalformedStreamTest, LengthsOutsideTheDataAreHeldToIt) {
    PageStreamBuilder builder = page();
    builder.add(endMark());
    const QByteArray data = builder.data();

    // Done by hand instead of through decode(), so that the length and index can be set to wrong
    // values. The data goes in before the length, because the length is held to the size of the
    // data.
    decoder.setLayout(PageStreamGlobe::layout());
    decoder.setDataBytes(data);
    decoder.setTotalLength(-5);
    decoder.setParserIndex(0);
    EXPECT_FALSE(decoder.getXMLEntity());

    // A length 1000 bytes too long is cut back to the real size, after which the page reads as
    // usual: the header, the end mark, then nothing more.
    decoder.setTotalLength(static_cast<int>(data.size()) + 1000);
    EXPECT_EQ(decoder.totalLength(), data.size());
    decoder.setParserIndex(0);
    ASSERT_TRUE(decoder.getXMLEntity());
    ASSERT_TRUE(decoder.parserEntity());
    EXPECT_FALSE(decoder.parserEntity());

    // An index on either side of the data has to make the read fail instead of touching memory
    // outside it.
    decoder.setParserIndex(-1);
    EXPECT_FALSE(decoder.parserEntity());
    decoder.setParserIndex(static_cast<int>(data.size()) + 1);
    EXPECT_FALSE(decoder.parserEntity());
}

TEST_F(MalformedStreamTest, MissingClosingBytesAfterTheLastFieldKeepTheEntity) {
    PageStreamBuilder builder = page();
    builder.add(endMark());
    // The three bytes taken off follow the last field of the end mark. All its fields are there,
    // so it still counts as a whole entity.
    PageArray decoded = decode(builder.data().chopped(3));
    ASSERT_EQ(decoded.size(), 2);
    expectEndMark(decoded);
}

// Entities nested in a grid region count too; a grid counts its slots, not the bytes that say them.
TEST_F(MalformedStreamTest, PagesPastTheLimitsAreCutAndMarked) {
    const auto texts = [](int count, bool inRegion) {
        PageStreamBuilder builder = page();
        if (inRegion) {
            GridEntity grid;
            grid.cols = 1;
            grid.rows = 1;
            builder.add(grid).add(GridCellsEntity());
            // The grid and its region take two places, so texts(most + 1, true) adds most - 1
            // texts and the total is still most + 1.
            count -= 2;
        }
        for (int i = 0; i < count; ++i)
            builder.add(TextEntity());
        if (inRegion)
            builder.closeRegion();
        return builder;
    };
    const auto grid = [](int cols, int rows) {
        GridEntity e;
        e.cols = cols;
        e.rows = rows;
        return page().add(e);
    };
    const auto nested = [](int depth) {
        GridEntity e;
        e.cols = 1;
        e.rows = 1;
        PageStreamBuilder builder = page().add(e);
        // All regions are opened before the first is closed, so each lies inside the one before
        // and depth is the real nesting.
        for (int i = 0; i < depth; ++i)
            builder.add(GridCellsEntity());
        for (int i = 0; i < depth; ++i)
            builder.closeRegion();
        return builder;
    };
    const int most = PageStreamDecoder::maxPageEntities;
    // The cases come in pairs on both sides of a limit. For grids the slots decide: 32 by 32 gives
    // 1024 and passes, 32 by 33 gives 1056 and does not, though both records are equally short.
    const struct {
        const char* name;
        PageStreamBuilder builder;
        bool over;
    } cases[] = {
        {"entities at the limit", texts(most, false), false},
        {"one entity more", texts(most + 1, false), true},
        {"one more inside a grid region", texts(most + 1, true), true},
        {"a grid at the limit", grid(32, 32), false},
        {"a grid one row more", grid(32, 33), true},
        {"the largest grid the format holds", grid(255, 255), true},
        {"regions nested 32 deep", nested(32), false},
        {"regions nested 33 deep", nested(33), true},
    };
    for (const auto& c : cases) {
        const PageArray decoded = decode(c.builder);
        EXPECT_EQ(decoder.overLimits(), c.over) << c.name;
        EXPECT_FALSE(decoded.isEmpty()) << c.name;
        // The one above the limit is the header: texts(most, false) decodes to it and most texts
        // without being marked.
        EXPECT_LE(records(decoded), most + 1) << c.name;
    }
    // The case before this one went over the limit, so a small page shows that the mark is taken
    // back when a new page starts.
    decode(texts(3, false));
    EXPECT_FALSE(decoder.overLimits()) << "each page starts within the limits";

    // Options are rows of their list and count apart from the controls.
    const auto options = [&texts](int controls, int count) {
        PageStreamBuilder builder = texts(controls, false);
        builder.add(SelectEntity());
        for (int i = 0; i < count; ++i)
            builder.add(OptionEntity());
        return builder;
    };
    const int mostOptions = PageStreamDecoder::maxPageOptions;
    // The select is a control itself, so most - 1 texts and the select fill the control limit
    // exactly while the options fill theirs.
    decode(options(most - 1, mostOptions));
    EXPECT_FALSE(decoder.overLimits()) << "controls and options each at their limit";
    decode(options(0, mostOptions + 1));
    EXPECT_TRUE(decoder.overLimits()) << "one option more";
}
