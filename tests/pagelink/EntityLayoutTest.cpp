/*
 * Sends one fully filled entity of each kind through builder and decoder and checks, version by
 * version, which fields come back. The suite runs each test under five versions; SetUp puts the
 * parameter in force, and current(), from17() and is20() choose the expected value of a field that
 * only some layouts carry. A field the layout lacks is expected at 0 or as an empty text. The
 * entity tests other than Header go through roundTrip(), which also proves that the decoder
 * consumed exactly the bytes the builder wrote.
 */
#include "DecodeFixture.h"

#include "pagelink/ButtonEntity.h"
#include "pagelink/FileEntity.h"
#include "pagelink/HintEntity.h"
#include "pagelink/ImageEntity.h"
#include "pagelink/InputEntity.h"
#include "pagelink/PrintEntity.h"
#include "pagelink/SettingEntity.h"
#include "pagelink/SplashEntity.h"
#include "pagelink/TextEntity.h"
#include "pagelink/XMLEntity.h"

// Every entity kind in every layout: 0 stands for the older layouts.
class EntityLayoutTest : public DecodeFixture, public ::testing::TestWithParam<int> {
protected:
    // The version must be in force before page() is called, since the builder takes its layout
    // from Globe when it is created, and the decoder has to read the same one.
    void SetUp() override { useVersion(GetParam()); }

    // The three predicates are nested: a version that passes is20() also passes from17(), and one
    // that passes from17() also passes current().
    bool current() const { return GetParam() != 0; }
    bool from17() const { return GetParam() >= 17; }
    bool is20() const { return GetParam() == 20; }

    // Decodes the page with one entity of the sample's kind and answers that entity.
    template <typename T> std::shared_ptr<T> roundTrip(const T& sample) {
        // The order fixes the indexes: header at 0, the sample at 1, the end mark at 2. If the
        // decoder took one byte too many or too few for the sample, the mark would not come out as
        // expected.
        PageStreamBuilder builder = page();
        builder.add(sample).add(endMark());
        PageArray decoded = decode(builder);
        // EXPECT is used because the ASSERT macros return without a value and so only fit void
        // functions. The test therefore goes on after a failure here.
        EXPECT_EQ(decoded.size(), 3);
        expectEndMark(decoded);
        auto entity = at<T>(decoded, 1);
        EXPECT_TRUE(entity);
        // A missing entity, or one of another kind, is replaced by a default one, so that the
        // callers can read its fields without a null check and report ordinary mismatches.
        return entity ? entity : std::make_shared<T>();
    }
};

// Version 0 passes none of the predicates, 14 and 15 pass current() alone, 17 passes from17() too,
// and 20 passes all three. A layout that differs at another version needs a value here and a
// matching predicate.
INSTANTIATE_TEST_SUITE_P(Versions, EntityLayoutTest, ::testing::Values(0, 14, 15, 17, 20));

TEST_P(EntityLayoutTest, Header) {
    XMLEntity sample;
    sample.cache = QStringLiteral("menu");
    sample.bitmap = 3;
    sample.url = QStringLiteral("u");
    sample.fgColor = QStringLiteral("#111111");
    sample.bgColor = QStringLiteral("#222222");
    // 2 is the one dialog value that a correction to 1 cannot hide, as
    // HeaderDialogOtherThanTwoIsFullScreen shows.
    sample.dialog = 2;
    sample.width = 30;
    sample.height = 12;
    sample.entityID = QStringLiteral("page");
    sample.script = QStringLiteral("p.js");
    // The sample is itself the header, so page() and roundTrip() do not fit: the array holds only
    // the header and the end mark.
    PageStreamBuilder builder(GetParam());
    builder.header(sample).add(endMark());

    PageArray decoded = decode(builder);
    ASSERT_EQ(decoded.size(), 2);
    expectEndMark(decoded);
    auto header = at<XMLEntity>(decoded, 0);
    ASSERT_TRUE(header);
    EXPECT_EQ(header->cache, QStringLiteral("menu"));
    // Decoding a header also records its cache name in Globe, beside the entity.
    EXPECT_EQ(Globe::getInstall()->currentXmlCache.get(), QStringLiteral("menu"));
    EXPECT_EQ(header->bitmap, 3);
    EXPECT_EQ(header->url, QStringLiteral("u"));
    EXPECT_EQ(header->fgColor, QStringLiteral("#111111"));
    EXPECT_EQ(header->bgColor, QStringLiteral("#222222"));
    // The older layout gives 0, not 1: the correction of the dialog byte does not touch a header
    // that never carried one.
    EXPECT_EQ(header->dialog, current() ? 2 : 0);
    EXPECT_EQ(header->width, current() ? 30 : 0);
    EXPECT_EQ(header->height, current() ? 12 : 0);
    EXPECT_EQ(header->entityID, current() ? QStringLiteral("page") : QString());
    // The script of a header arrives only in version 20, while buttons and inputs have theirs in
    // 14, 15 and 17 as well.
    EXPECT_EQ(header->script, is20() ? QStringLiteral("p.js") : QString());
}

TEST_P(EntityLayoutTest, Text) {
    TextEntity sample;
    sample.mode = 1;
    // Sizes have to stay within the range the decoder accepts, or they would come back as 1 and
    // say nothing about the position of the field.
    sample.size = 4;
    sample.point_x = 5;
    sample.point_y = 6;
    sample.fgColor = QStringLiteral("red");
    sample.bgColor = QStringLiteral("blue");
    sample.value = QStringLiteral("Hello");
    sample.name = QStringLiteral("=qty");
    sample.width = 7;
    sample.adjustX = 8;
    // 129 does not fit a signed byte, where it would read as -127, so it shows that the offset is
    // taken as unsigned.
    sample.adjustY = 129;
    sample.disable = 3;
    // 1 is needed here, because a text's visible byte of 2 is turned into 0 and could not be told
    // from a missing field.
    sample.visible = 1;
    sample.entityID = QStringLiteral("t1");
    sample.position = 2;
    sample.fontSize = 9;
    sample.border = 1;
    sample.blod = 1;
    sample.borderColor = QStringLiteral("green");
    sample.height = 2;

    auto e = roundTrip(sample);
    EXPECT_EQ(e->mode, 1);
    EXPECT_EQ(e->size, 4);
    EXPECT_EQ(e->point_x, 5);
    EXPECT_EQ(e->point_y, 6);
    EXPECT_EQ(e->fgColor, QStringLiteral("red"));
    EXPECT_EQ(e->bgColor, QStringLiteral("blue"));
    EXPECT_EQ(e->value, QStringLiteral("Hello"));
    EXPECT_EQ(e->name, QStringLiteral("=qty"));
    EXPECT_EQ(e->width, 7);
    EXPECT_EQ(e->adjustX, 8);
    EXPECT_EQ(e->adjustY, 129);
    // A text keeps a disable value of 3, unlike a button, whose 2 becomes 0 in ByteCorrections.
    EXPECT_EQ(e->disable, current() ? 3 : 0);
    EXPECT_EQ(e->visible, current() ? 1 : 0);
    EXPECT_EQ(e->entityID, current() ? QStringLiteral("t1") : QString());
    // The position, font and border fields came into the layout together, so these five
    // expectations share one condition.
    EXPECT_EQ(e->position, from17() ? 2 : 0);
    EXPECT_EQ(e->fontSize, from17() ? 9 : 0);
    EXPECT_EQ(e->border, from17() ? 1 : 0);
    EXPECT_EQ(e->blod, from17() ? 1 : 0);
    EXPECT_EQ(e->borderColor, from17() ? QStringLiteral("green") : QString());
    // Height belongs to the wider group of fields again: versions 14 and 15 carry it although they
    // lack the five before it.
    EXPECT_EQ(e->height, current() ? 2 : 0);
}

TEST_P(EntityLayoutTest, Button) {
    ButtonEntity sample;
    sample.mode = 1;
    sample.size = 2;
    sample.point_x = 3;
    sample.point_y = 4;
    sample.value = QStringLiteral("OK");
    sample.keyVal = QStringLiteral("F1");
    sample.type = 6;
    sample.url = QStringLiteral("next.do");
    sample.width = 5;
    sample.adjustX = 6;
    sample.adjustY = 7;
    sample.focus = 8;
    // Both flags are sent as 1, since a button's disable value of 2 would be read as 0.
    sample.disable = 1;
    sample.visible = 1;
    sample.height = 2;
    sample.entityID = QStringLiteral("b1");
    sample.script = QStringLiteral("s");
    sample.position = 3;
    sample.fontSize = 4;
    sample.border = 5;
    sample.blod = 6;
    sample.borderColor = QStringLiteral("gray");
    sample.upload = 2;

    auto e = roundTrip(sample);
    EXPECT_EQ(e->mode, 1);
    EXPECT_EQ(e->size, 2);
    EXPECT_EQ(e->point_x, 3);
    EXPECT_EQ(e->point_y, 4);
    EXPECT_EQ(e->value, QStringLiteral("OK"));
    EXPECT_EQ(e->keyVal, QStringLiteral("F1"));
    EXPECT_EQ(e->type, 6);
    EXPECT_EQ(e->url, QStringLiteral("next.do"));
    EXPECT_EQ(e->width, 5);
    EXPECT_EQ(e->adjustX, 6);
    EXPECT_EQ(e->adjustY, 7);
    // Two button fields are confined to version 20, this one and upload; under 17 they stay 0 even
    // though the border fields arrive.
    EXPECT_EQ(e->focus, is20() ? 8 : 0);
    EXPECT_EQ(e->disable, current() ? 1 : 0);
    EXPECT_EQ(e->visible, current() ? 1 : 0);
    EXPECT_EQ(e->height, current() ? 2 : 0);
    EXPECT_EQ(e->entityID, current() ? QStringLiteral("b1") : QString());
    EXPECT_EQ(e->script, current() ? QStringLiteral("s") : QString());
    EXPECT_EQ(e->position, from17() ? 3 : 0);
    EXPECT_EQ(e->fontSize, from17() ? 4 : 0);
    EXPECT_EQ(e->border, from17() ? 5 : 0);
    EXPECT_EQ(e->blod, from17() ? 6 : 0);
    EXPECT_EQ(e->borderColor, from17() ? QStringLiteral("gray") : QString());
    EXPECT_EQ(e->upload, is20() ? 2 : 0);
}

TEST_P(EntityLayoutTest, Input) {
    InputEntity sample;
    sample.mode = 1;
    sample.size = 2;
    sample.point_x = 3;
    sample.point_y = 4;
    sample.fgColor = QStringLiteral("fg");
    sample.bgColor = QStringLiteral("bg");
    sample.endY = 5;
    // The value has its top bit set and must come back whole, neither negative nor stripped of
    // that bit. Format 0 would not do either, because version 17 turns it into 1.
    sample.format = 0x83;
    sample.tip = 6;
    sample.tipx = 7;
    sample.tipy = 8;
    sample.bar = 12;
    // A type of 0 would be read as 1, so the sample uses another number.
    sample.type = 6;
    sample.property1 = 9;
    sample.property2 = 10;
    sample.property3 = 11;
    sample.len1 = 2;
    sample.len2 = 1;
    sample.len3 = 1;
    sample.barcode = QStringLiteral("3:x");
    sample.param = QStringLiteral("qty");
    sample.min = QStringLiteral("1");
    sample.max = QStringLiteral("99");
    sample.exclude = QStringLiteral("-");
    sample.defaultValue = QStringLiteral("5");
    sample.goodHint = QStringLiteral("ok");
    sample.badHint = QStringLiteral("ng");
    sample.submit = 1;
    sample.inputGroup = QStringLiteral("g");
    sample.inputFilter = QStringLiteral("f");
    sample.focus = 4;
    sample.strText = QStringLiteral("abc");
    sample.width = 12;
    sample.adjustX = 13;
    sample.adjustY = 14;
    // The date format travels as text and is turned back into a number by the decoder;
    // InputDateFormatIsTheLeadingNumberOfItsText covers texts that are not plain numbers.
    sample.fmt = 3;
    sample.disable = 1;
    // This value is out of range on purpose, unlike the visible flags of the text and button
    // samples.
    sample.visible = 2;
    sample.height = 2;
    sample.minlen = 4;
    sample.entityID = QStringLiteral("i1");
    sample.script = QStringLiteral("js");
    sample.position = 5;
    sample.fontSize = 6;
    sample.border = 7;
    sample.blod = 8;
    sample.borderColor = QStringLiteral("bc");

    auto e = roundTrip(sample);
    EXPECT_EQ(e->mode, 1);
    EXPECT_EQ(e->size, 2);
    EXPECT_EQ(e->point_x, 3);
    EXPECT_EQ(e->point_y, 4);
    EXPECT_EQ(e->fgColor, QStringLiteral("fg"));
    EXPECT_EQ(e->bgColor, QStringLiteral("bg"));
    EXPECT_EQ(e->endY, 5);
    EXPECT_EQ(e->format, 0x83);
    EXPECT_EQ(e->tip, 6);
    EXPECT_EQ(e->tipx, 7);
    EXPECT_EQ(e->tipy, 8);
    EXPECT_EQ(e->bar, 12);
    EXPECT_EQ(e->type, 6);
    EXPECT_EQ(e->property1, 9);
    EXPECT_EQ(e->property2, 10);
    EXPECT_EQ(e->property3, 11);
    EXPECT_EQ(e->len1, 2);
    EXPECT_EQ(e->len2, 1);
    EXPECT_EQ(e->len3, 1);
    EXPECT_EQ(e->barcode, QStringLiteral("3:x"));
    EXPECT_EQ(e->param, QStringLiteral("qty"));
    EXPECT_EQ(e->min, QStringLiteral("1"));
    EXPECT_EQ(e->max, QStringLiteral("99"));
    EXPECT_EQ(e->exclude, QStringLiteral("-"));
    EXPECT_EQ(e->defaultValue, QStringLiteral("5"));
    EXPECT_EQ(e->goodHint, QStringLiteral("ok"));
    EXPECT_EQ(e->badHint, QStringLiteral("ng"));
    EXPECT_EQ(e->submit, 1);
    EXPECT_EQ(e->inputGroup, QStringLiteral("g"));
    EXPECT_EQ(e->inputFilter, QStringLiteral("f"));
    // An input has its focus field in each tested layout, whereas a button has one only in version
    // 20.
    EXPECT_EQ(e->focus, 4);
    EXPECT_EQ(e->strText, QStringLiteral("abc"));
    EXPECT_EQ(e->width, 12);
    EXPECT_EQ(e->adjustX, 13);
    EXPECT_EQ(e->adjustY, 14);
    EXPECT_EQ(e->fmt, 3);
    EXPECT_EQ(e->disable, current() ? 1 : 0);
    // No version condition is needed, because no layout gives the 2 back: the result is 0 under
    // each of the five versions.
    EXPECT_EQ(e->visible, 0);
    EXPECT_EQ(e->height, current() ? 2 : 0);
    // Among the fields of an input only minlen waits for version 20, so under 17 it must stay 0
    // while the fields around it are filled.
    EXPECT_EQ(e->minlen, is20() ? 4 : 0);
    EXPECT_EQ(e->entityID, current() ? QStringLiteral("i1") : QString());
    EXPECT_EQ(e->script, current() ? QStringLiteral("js") : QString());
    EXPECT_EQ(e->position, from17() ? 5 : 0);
    EXPECT_EQ(e->fontSize, from17() ? 6 : 0);
    EXPECT_EQ(e->border, from17() ? 7 : 0);
    EXPECT_EQ(e->blod, from17() ? 8 : 0);
    EXPECT_EQ(e->borderColor, from17() ? QStringLiteral("bc") : QString());
}

TEST_P(EntityLayoutTest, Splash) {
    SplashEntity sample;
    sample.time = 30;
    sample.url = QStringLiteral("later.do");
    sample.entityID = QStringLiteral("s1");
    auto e = roundTrip(sample);
    EXPECT_EQ(e->time, 30);
    EXPECT_EQ(e->url, QStringLiteral("later.do"));
    EXPECT_EQ(e->entityID, current() ? QStringLiteral("s1") : QString());
}

TEST_P(EntityLayoutTest, Setting) {
    SettingEntity sample;
    sample.name = QStringLiteral("SCRIPTFILE");
    sample.value = QStringLiteral("page.js");
    sample.validate = QStringLiteral("v");
    sample.entityID = QStringLiteral("set1");
    auto e = roundTrip(sample);
    EXPECT_EQ(e->name, QStringLiteral("SCRIPTFILE"));
    EXPECT_EQ(e->value, QStringLiteral("page.js"));
    EXPECT_EQ(e->validate, QStringLiteral("v"));
    // A setting gets its entityID only in version 20; the other kinds tested here have theirs from
    // 14 on.
    EXPECT_EQ(e->entityID, is20() ? QStringLiteral("set1") : QString());
}

TEST_P(EntityLayoutTest, Hint) {
    HintEntity sample;
    sample.method = 9;
    sample.time = 5;
    sample.delay = 2;
    sample.count = 3;
    // The sample is of the same kind as the end mark, so its name has to differ from the mark's
    // for the two to be told apart.
    sample.name = QStringLiteral("beep");
    sample.entityID = QStringLiteral("h1");
    auto e = roundTrip(sample);
    EXPECT_EQ(e->method, 9);
    EXPECT_EQ(e->time, 5);
    EXPECT_EQ(e->delay, 2);
    EXPECT_EQ(e->count, 3);
    EXPECT_EQ(e->name, QStringLiteral("beep"));
    EXPECT_EQ(e->entityID, current() ? QStringLiteral("h1") : QString());
}

TEST_P(EntityLayoutTest, Image) {
    ImageEntity sample;
    // The four corners have four different values, so two coordinates read in the wrong order
    // would show.
    sample.x1 = 1;
    sample.y1 = 2;
    sample.x2 = 10;
    sample.y2 = 8;
    sample.type = 3;
    sample.default_image = QStringLiteral("none.png");
    sample.url = QStringLiteral("tap.do");
    sample.name = QStringLiteral("logo.png");
    sample.entityID = QStringLiteral("img");
    auto e = roundTrip(sample);
    EXPECT_EQ(e->x1, 1);
    EXPECT_EQ(e->y1, 2);
    EXPECT_EQ(e->x2, 10);
    EXPECT_EQ(e->y2, 8);
    EXPECT_EQ(e->type, 3);
    EXPECT_EQ(e->default_image, QStringLiteral("none.png"));
    EXPECT_EQ(e->url, QStringLiteral("tap.do"));
    EXPECT_EQ(e->name, QStringLiteral("logo.png"));
    EXPECT_EQ(e->entityID, current() ? QStringLiteral("img") : QString());
}

TEST_P(EntityLayoutTest, File) {
    FileEntity sample;
    sample.type = 1;
    sample.cache = 2;
    sample.validdate = QStringLiteral("20261231");
    // encode and param1 are given the same number, so the expectations below show which of the two
    // members receives it in each layout.
    sample.encode = 0x21;
    sample.param1 = 0x21;
    sample.param2 = 7;
    sample.param3 = QStringLiteral("p3");
    sample.param4 = QStringLiteral("p4");
    sample.fileName = QStringLiteral("logo.png");
    sample.fileSrc = QStringLiteral("/files/logo.png");
    sample.entityID = QStringLiteral("f1");
    auto e = roundTrip(sample);
    EXPECT_EQ(e->type, 1);
    EXPECT_EQ(e->cache, 2);
    EXPECT_EQ(e->validdate, QStringLiteral("20261231"));
    // Versions 14 and 15 pass the coding byte by.
    EXPECT_EQ(e->encode, from17() ? 0x21 : 0);
    // Version 0 yields param1 0x21 and encode 0, versions 14 and 15 yield 0 for both, and 17 and
    // 20 yield encode 0x21 and param1 0.
    EXPECT_EQ(e->param1, current() ? 0 : 0x21);
    EXPECT_EQ(e->param2, 7);
    EXPECT_EQ(e->param3, QStringLiteral("p3"));
    EXPECT_EQ(e->param4, QStringLiteral("p4"));
    EXPECT_EQ(e->fileName, QStringLiteral("logo.png"));
    EXPECT_EQ(e->fileSrc, QStringLiteral("/files/logo.png"));
    EXPECT_EQ(e->entityID, current() ? QStringLiteral("f1") : QString());
}

TEST_P(EntityLayoutTest, PrintKeepsItsDataBytes) {
    PrintEntity sample;
    sample.mainType = 1;
    sample.secondType = 2;
    sample.page = 3;
    sample.target = QStringLiteral("10.0.0.5:9100");
    // The length of 13 counts 6 bytes of [ESC]@, the two raw bytes and 5 bytes of text. The raw
    // bytes are there because a text conversion would not return them unchanged.
    sample.value = QByteArray("[ESC]@\xff\x80 data", 13);
    sample.url = QStringLiteral("printed.do");
    sample.entityID = QStringLiteral("p1");
    // A multibyte code page is chosen before decoding, so the data would be altered if it took the
    // path of the text fields. It has to come back byte for byte as a QByteArray.
    useCodePage(QStringLiteral("932"));
    auto e = roundTrip(sample);
    EXPECT_EQ(e->mainType, 1);
    EXPECT_EQ(e->secondType, 2);
    EXPECT_EQ(e->page, 3);
    EXPECT_EQ(e->target, QStringLiteral("10.0.0.5:9100"));
    EXPECT_EQ(e->value, sample.value);
    EXPECT_EQ(e->url, QStringLiteral("printed.do"));
    EXPECT_EQ(e->entityID, current() ? QStringLiteral("p1") : QString());
}
