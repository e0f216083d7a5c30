/*
 * Checks how the decoder ties records together that follow each other in the stream: options to
 * the select before them, value lines to the option before them, and everything after a sub-page
 * to that sub-page. Each page is built record by record, decoded under several layout versions and
 * compared by position in the page array. Joined options and value lines are kept both in their
 * parent and in the flat list. The decoder remembers the current select, option and sub-page
 * between records, so the tests also decode two pages in a row to see that nothing carries over.
 */
#include "DecodeFixture.h"

#include "pagelink/OptionEntity.h"
#include "pagelink/OptionValueEntity.h"
#include "pagelink/SelectEntity.h"
#include "pagelink/SubXmlEntity.h"
#include "pagelink/TextEntity.h"

// Selects with options and value lines, and sub-pages, in both layout families.
class SelectAndSubPageTest : public DecodeFixture, public ::testing::TestWithParam<int> {
protected:
    void SetUp() override { useVersion(GetParam()); }

    // The numbers are all non-zero, so a field the decoder skipped would still hold its default
    // and fail the comparison.
    static SelectEntity select(const QString& url) {
        SelectEntity e;
        e.mode = 1;
        e.size = 2;
        e.starty = 3;
        e.endy = 4;
        e.numberLow = 4;
        e.pagesize = 5;
        e.type = 6;
        e.fgColor = QStringLiteral("fg");
        e.bgColor = QStringLiteral("bg");
        e.sDefault = QStringLiteral("k2");
        e.url = url;
        e.member = 7;
        e.numberHigh = 1;
        e.width = 8;
        e.height = 9;
        e.adjustx = 10;
        e.adjusty = 11;
        e.point_x = 12;
        e.entityID = QStringLiteral("sel");
        e.fontSize = 13;
        return e;
    }
    // The key goes into the address and the label too: k1 gives pick.do?k1 and Option k1, so a
    // mix-up between two options is visible in each of these fields.
    static OptionEntity option(const QString& key) {
        OptionEntity e;
        e.point_x = 1;
        e.point_y = 2;
        e.fgColor = QStringLiteral("ofg");
        e.bgColor = QStringLiteral("obg");
        e.key = key;
        e.url = QStringLiteral("pick.do?") + key;
        e.value = QStringLiteral("Option ") + key;
        e.member = 3;
        e.adjustx = 4;
        e.entityID = QStringLiteral("opt");
        return e;
    }
    static OptionValueEntity valueLine(const QString& value) {
        OptionValueEntity e;
        e.point_x = 5;
        e.fgColor = QStringLiteral("vfg");
        e.bgColor = QStringLiteral("vbg");
        e.value = value;
        return e;
    }
    static SubXmlEntity subPage(const QString& name) {
        SubXmlEntity e;
        e.bitmap = 2;
        e.result = 3;
        e.dialog = 5;
        e.width = 20;
        e.height = 4;
        e.name = name;
        e.fgColor = QStringLiteral("sfg");
        e.bgColor = QStringLiteral("sbg");
        e.entityID = QStringLiteral("sub");
        return e;
    }
    // Version 0 stands for the older layout family. Its records lack some fields, such as the
    // entity IDs, and the tests expect the defaults for those.
    bool current() const { return GetParam() != 0; }
};

// 0 is the older family, and 14, 17 and 20 are the current one. 17 is in the list because the font
// size of a select is read from that version on.
INSTANTIATE_TEST_SUITE_P(Versions, SelectAndSubPageTest, ::testing::Values(0, 14, 17, 20));

TEST_P(SelectAndSubPageTest, OptionsAndValueLinesJoinTheirSelectAndOption) {
    PageStreamBuilder builder = page();
    builder.add(select(QStringLiteral("list.do"))).add(option("k1")).add(valueLine("a")).add(valueLine("b"));
    builder.add(option("k2")).add(select(QStringLiteral("other.do"))).add(option("k3")).add(valueLine("c"));
    builder.add(endMark());
    PageArray decoded = decode(builder);
    // Header, first select, k1 with a and b, k2, second select, k3 with c, and the end mark. The
    // indexes used below follow from this order.
    ASSERT_EQ(decoded.size(), 10);
    expectEndMark(decoded);
    EXPECT_TRUE(Globe::getInstall()->hasSelect);

    auto first = at<SelectEntity>(decoded, 1);
    ASSERT_TRUE(first);
    EXPECT_EQ(first->mode, 1);
    EXPECT_EQ(first->starty, 3);
    EXPECT_EQ(first->endy, 4);
    // The count is split over two bytes: 4 low and 1 high give 4 + 256 = 260, more than a single
    // byte could hold.
    EXPECT_EQ(first->numberLow + 256 * first->numberHigh, 260);
    EXPECT_EQ(first->pagesize, 5);
    EXPECT_EQ(first->type, 6);
    EXPECT_EQ(first->sDefault, QStringLiteral("k2"));
    EXPECT_EQ(first->url, QStringLiteral("list.do"));
    EXPECT_EQ(first->member, 7);
    EXPECT_EQ(first->width, 8);
    EXPECT_EQ(first->height, 9);
    EXPECT_EQ(first->adjustx, 10);
    EXPECT_EQ(first->adjusty, 11);
    EXPECT_EQ(first->point_x, 12);
    EXPECT_EQ(first->entityID, current() ? QStringLiteral("sel") : QString());
    // Versions 0 and 14 don't carry the size, so it stays 0 there.
    EXPECT_EQ(first->fontSize, GetParam() >= 17 ? 13 : 0);

    ASSERT_EQ(first->optionArrays.size(), 2);
    auto k1 = first->optionArrays[0];
    // The same object is meant, not an equal copy, so a change made through the select is seen in
    // the page array as well.
    EXPECT_EQ(k1, at<OptionEntity>(decoded, 2)) << "options stand in the page array too";
    EXPECT_EQ(k1->key, QStringLiteral("k1"));
    EXPECT_EQ(k1->url, QStringLiteral("pick.do?k1"));
    EXPECT_EQ(k1->value, QStringLiteral("Option k1"));
    EXPECT_EQ(k1->point_y, 2);
    EXPECT_EQ(k1->member, 3);
    EXPECT_EQ(k1->adjustx, 4);
    // The colours written from fgColor and bgColor are read back here from mFgColor and mBgColor.
    EXPECT_EQ(k1->mFgColor, QStringLiteral("ofg"));
    EXPECT_EQ(k1->mBgColor, QStringLiteral("obg"));
    EXPECT_EQ(k1->entityID, current() ? QStringLiteral("opt") : QString());
    ASSERT_EQ(k1->optionValueArrays.size(), 2);
    EXPECT_EQ(k1->optionValueArrays[1]->value, QStringLiteral("b"));
    EXPECT_EQ(k1->optionValueArrays[1]->point_x, 5);
    EXPECT_EQ(k1->optionValueArrays[1]->fgColor, QStringLiteral("vfg"));
    // The way back to the option is a weak pointer. The option owns its value lines, and a strong
    // one would keep both alive for good.
    EXPECT_EQ(k1->optionValueArrays[1]->parrentOption.lock(), k1);
    // Both value lines came before k2, so they belong to k1 alone.
    EXPECT_TRUE(first->optionArrays[1]->optionValueArrays.isEmpty());

    auto second = at<SelectEntity>(decoded, 6);
    ASSERT_EQ(second->optionArrays.size(), 1);
    // A new select takes over from the first, so k3 must not turn up in the list of list.do.
    EXPECT_EQ(second->optionArrays[0]->key, QStringLiteral("k3"));
    EXPECT_EQ(second->optionArrays[0]->optionValueArrays[0]->value, QStringLiteral("c"));
}

TEST_P(SelectAndSubPageTest, OptionsWithNothingToJoinAreDropped) {
    PageStreamBuilder earlier = page();
    // Leaves a select and an option as the last ones the decoder has seen, which the stray records
    // of the next page could wrongly join.
    earlier.add(select(QStringLiteral("list.do"))).add(option("k1"));
    ASSERT_EQ(decode(earlier).size(), 3);

    // A new page: the select and option of the earlier page are not this page's.
    PageStreamBuilder builder = page();
    builder.add(option("stray")).add(valueLine("stray")).add(select(QStringLiteral("s.do")));
    builder.add(valueLine("no option yet")).add(option("k2")).add(endMark());
    PageArray decoded = decode(builder);
    // Header, select, k2 and end mark. The stray option, the stray value line and the one that
    // comes before any option of the select are missing from the flat list too.
    ASSERT_EQ(decoded.size(), 4);
    expectEndMark(decoded);
    auto sel = at<SelectEntity>(decoded, 1);
    ASSERT_EQ(sel->optionArrays.size(), 1);
    EXPECT_EQ(sel->optionArrays[0]->key, QStringLiteral("k2"));
    EXPECT_TRUE(sel->optionArrays[0]->optionValueArrays.isEmpty());
}

// The current layouts allow an empty line after an option's value line.
class ValueLineTest : public SelectAndSubPageTest {};
// Version 0 is left out, as the empty line belongs to the current layouts only.
INSTANTIATE_TEST_SUITE_P(Versions, ValueLineTest, ::testing::Values(14, 17, 20));

TEST_P(ValueLineTest, ValueLineMayBeFollowedByAnEmptyLine) {
    PageStreamBuilder builder = page();
    builder.add(select(QStringLiteral("s.do"))).add(option("k1"));
    // Written field by field to put an empty text between the value and the closing bytes.
    builder.byte(15).byte(5).text("vfg").text("vbg").text("line").text("").skip(3);
    builder.add(endMark());
    PageArray decoded = decode(builder);
    // Five entities with a readable end mark show that the empty line was consumed; otherwise the
    // next record would be read from the wrong place.
    ASSERT_EQ(decoded.size(), 5);
    expectEndMark(decoded);
    EXPECT_EQ(at<OptionValueEntity>(decoded, 3)->value, QStringLiteral("line"));
}

TEST_P(SelectAndSubPageTest, EntitiesAfterASubPageBelongToIt) {
    TextEntity before;
    before.value = QStringLiteral("before");
    TextEntity inHead;
    inHead.value = QStringLiteral("in head");
    TextEntity inFoot;
    inFoot.value = QStringLiteral("in foot");
    PageStreamBuilder builder = page();
    // A sub-page has no end of its own: it takes what follows until the next one starts, so FOOT
    // ends HEAD.
    builder.add(before).add(subPage("HEAD")).add(inHead).add(select(QStringLiteral("s.do"))).add(option("k"));
    builder.add(subPage("FOOT")).add(inFoot).add(endMark());

    PageArray decoded = decode(builder);
    ASSERT_EQ(decoded.size(), 4) << "header, the text before, and the two sub-pages";
    EXPECT_EQ(at<TextEntity>(decoded, 1)->value, QStringLiteral("before"));
    auto head = at<SubXmlEntity>(decoded, 2);
    auto foot = at<SubXmlEntity>(decoded, 3);
    ASSERT_TRUE(head && foot);
    EXPECT_EQ(head->name, QStringLiteral("HEAD"));
    EXPECT_EQ(head->bitmap, 2);
    EXPECT_EQ(head->result, 3);
    // The older family has no dialog, size or ID in its sub-page record, while result and the
    // colours are read in both.
    EXPECT_EQ(head->dialog, current() ? 5 : 0);
    EXPECT_EQ(head->width, current() ? 20 : 0);
    EXPECT_EQ(head->height, current() ? 4 : 0);
    EXPECT_EQ(head->fgColor, QStringLiteral("sfg"));
    EXPECT_EQ(head->bgColor, QStringLiteral("sbg"));
    EXPECT_EQ(head->entityID, current() ? QStringLiteral("sub") : QString());

    // The sub-page itself, the text, the select and its option. Joining works inside a sub-page as
    // it does on the page.
    ASSERT_EQ(head->allSubEntity.size(), 4);
    EXPECT_EQ(head->allSubEntity[0].get(), head.get()) << "a sub-page stands first in its own list";
    EXPECT_EQ(std::dynamic_pointer_cast<TextEntity>(head->allSubEntity[1])->value, QStringLiteral("in head"));
    auto sel = std::dynamic_pointer_cast<SelectEntity>(head->allSubEntity[2]);
    ASSERT_TRUE(sel);
    // value(0) gives a null pointer for an empty list, so a lost option fails the comparison
    // instead of stopping the program.
    EXPECT_EQ(sel->optionArrays.value(0), head->allSubEntity[3]);
    ASSERT_EQ(foot->allSubEntity.size(), 3);
    EXPECT_EQ(foot->allSubEntity[0].get(), foot.get());
    // The end mark is treated like any other record and lands in the last sub-page, not in the
    // page array.
    expectEndMark(foot->allSubEntity);
    EXPECT_EQ(decoder.subxmlEntity(), foot);
}

// A sub-page stands in its own list, so an entry that owned it would keep it and all its contents
// alive forever. Weak pointers watch the sub-page and its deepest entity without holding them.
TEST_P(SelectAndSubPageTest, SubPagesAreFreedWithTheirPage) {
    PageStreamBuilder builder = page();
    builder.add(subPage("HEAD")).add(select(QStringLiteral("s.do"))).add(option("k")).add(valueLine("v"));
    std::weak_ptr<Component> head;
    std::weak_ptr<Component> valueLine;
    {
        PageArray decoded = decode(builder);
        head = decoded.value(1);
        auto sub = std::dynamic_pointer_cast<SubXmlEntity>(decoded.value(1));
        ASSERT_TRUE(sub);
        // Place 3 comes after the sub-page, the select and the option.
        valueLine = sub->allSubEntity.value(3);
        // Without this, a value line that was not decoded at all would pass as freed below.
        ASSERT_FALSE(valueLine.expired());
        decode(page()); // the decoder lets the page go when the next one starts
    }
    EXPECT_TRUE(head.expired());
    EXPECT_TRUE(valueLine.expired());
}

TEST_P(SelectAndSubPageTest, ANewPageStartsWithoutTheEarlierSubPage) {
    PageStreamBuilder earlier = page();
    earlier.add(subPage("FOOT"));
    // The decoder still holds FOOT as its current sub-page after this. If it were not cleared, the
    // end mark of the next page would go into FOOT and the page array would hold the header alone.
    decode(earlier);
    PageStreamBuilder builder = page();
    builder.add(endMark());
    PageArray decoded = decode(builder);
    ASSERT_EQ(decoded.size(), 2);
    expectEndMark(decoded);
}
