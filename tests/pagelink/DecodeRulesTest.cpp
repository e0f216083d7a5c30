/*
 * Checks how the decoder treats unusual input: bytes outside their range, texts that do not
 * convert, kinds it does not know, and page contents that change state in Globe. A test builds a
 * stream with PageStreamBuilder, from entities or field by field, decodes it through the fixture
 * and inspects the resulting array, where the header sits at index 0. Version, code page and page
 * flags live in the one Globe instance, so a test sets what it depends on before it builds and
 * decodes.
 */
#include "DecodeFixture.h"

#include "pagelink/ButtonEntity.h"
#include "pagelink/InputEntity.h"
#include "pagelink/SettingEntity.h"
#include "pagelink/TextEntity.h"
#include "pagelink/XMLEntity.h"

#include <QTimer>

class DecodeRulesTest : public DecodeFixture, public ::testing::Test {
protected:
    // The hand-written streams below follow the field order of version 17, so this setting and
    // those byte sequences have to change together. The two tests on the older layout override it
    // in their first line.
    void SetUp() override { useVersion(17); }
};

TEST_F(DecodeRulesTest, HeaderOnlyStreamGivesHeaderAlone) {
    // An empty text is a bare CR LF here, and the five pairs match the five texts checked below.
    // The zeros at the end add no entity.
    const QByteArray bytes = QByteArray::fromHex("0D0A01010D0A0D0A0D0A01"
                                                 "00000D0A000000");
    PageArray decoded = decode(bytes);
    ASSERT_EQ(decoded.size(), 1);
    auto header = at<XMLEntity>(decoded, 0);
    ASSERT_TRUE(header);
    for (const QString& text :
         {header->cache, header->url, header->fgColor, header->bgColor, header->entityID}) {
        EXPECT_TRUE(text.isEmpty());
        EXPECT_FALSE(text.isNull()) << "an empty text field is an empty text, not an absent one";
    }
    EXPECT_EQ(header->bitmap, 1);
    EXPECT_EQ(header->dialog, 1);
    EXPECT_EQ(header->width, 0);
    EXPECT_EQ(header->height, 0);
}

TEST_F(DecodeRulesTest, HeaderDialogOtherThanTwoIsFullScreen) {
    // Only 2 survives as sent; 0, 3 and 255 are stored as 1, just like 1 itself.
    for (auto [sent, stored] : {std::pair{0, 1}, {1, 1}, {2, 2}, {3, 1}, {255, 1}}) {
        XMLEntity header;
        header.dialog = sent;
        // page() would write a header of its own, so the builder is made directly, with the
        // version that SetUp put in force.
        PageStreamBuilder builder(17);
        PageArray decoded = decode(builder.header(header));
        ASSERT_EQ(decoded.size(), 1);
        EXPECT_EQ(at<XMLEntity>(decoded, 0)->dialog, stored) << "dialog byte " << sent;
    }
}

TEST_F(DecodeRulesTest, ByteCorrections) {
    TextEntity text;
    // Sizes 12 and 255 fall back to 1 while the 10 of the last input is kept, so the samples pin
    // the limit from both sides. The flags sent as 2 come back as 0, not as 1.
    text.size = 12;
    text.visible = 2;
    ButtonEntity button;
    button.size = 255;
    button.disable = 2;
    button.visible = 1;
    InputEntity input; // type and format 0
    InputEntity sized;
    sized.size = 10;
    sized.type = 0;
    sized.format = 0;
    sized.len1 = 1;
    sized.len2 = 2;
    sized.len3 = 1;

    PageArray decoded = decode(page().add(text).add(button).add(input).add(sized));
    ASSERT_EQ(decoded.size(), 5);
    EXPECT_EQ(at<TextEntity>(decoded, 1)->size, 1);
    EXPECT_EQ(at<TextEntity>(decoded, 1)->visible, 0);
    EXPECT_EQ(at<ButtonEntity>(decoded, 2)->size, 1);
    EXPECT_EQ(at<ButtonEntity>(decoded, 2)->disable, 0);
    EXPECT_EQ(at<ButtonEntity>(decoded, 2)->visible, 1);
    EXPECT_EQ(at<InputEntity>(decoded, 3)->type, 1);
    EXPECT_EQ(at<InputEntity>(decoded, 3)->format, 1);
    EXPECT_EQ(at<InputEntity>(decoded, 4)->size, 10);
    EXPECT_EQ(at<InputEntity>(decoded, 4)->len2, 2);
}

// Version 0 still turns an input type of 0 into 1 but leaves format 0 alone, where ByteCorrections
// expects 1 for both.
TEST_F(DecodeRulesTest, OlderLayoutKeepsInputFormatZero) {
    useVersion(0);
    PageArray decoded = decode(page().add(InputEntity()));
    ASSERT_EQ(decoded.size(), 2);
    EXPECT_EQ(at<InputEntity>(decoded, 1)->format, 0);
    EXPECT_EQ(at<InputEntity>(decoded, 1)->type, 1);
}

TEST_F(DecodeRulesTest, InputDateFormatIsTheLeadingNumberOfItsText) {
    // A tab is no printable ASCII: that text takes the code page's converter.
    for (auto [fmt, expected] :
         {std::pair{"3", 3}, {"", 0}, {"12ab", 12}, {"x7", 0}, {" 5", 5}, {"\t-8", -8}, {"-", 0}}) {
        // The input up to its date format field, written by hand to carry any text there.
        PageStreamBuilder builder = page();
        // The leading 3 is the input kind. The entity holds fmt as a number, so add() could not
        // carry a text such as 12ab. The end mark then proves that the odd text did not shift the
        // fields after it.
        builder.byte(3).byte(0).byte(1).byte(1).byte(1).text("").text("").byte(0).byte(1);
        builder.skip(11, 1).text("").text("p").text("").text("").text("").text("").text("").text("");
        builder.byte(0).text("").text("").byte(0).text("").byte(1).byte(0).byte(0);
        builder.rawText(fmt).byte(0).byte(0).byte(1).text("").text("").skip(4).text("").skip(1).text("");
        builder.add(endMark());
        PageArray decoded = decode(builder);
        ASSERT_EQ(decoded.size(), 3) << fmt;
        expectEndMark(decoded);
        EXPECT_EQ(at<InputEntity>(decoded, 1)->fmt, expected) << fmt;
    }
}

TEST_F(DecodeRulesTest, UnreadableTextsTakeTheirStandIns) {
    useCodePage(QStringLiteral("932"));
    // In code page 932 the byte 0x82 opens a two-byte character, and 0xFF cannot be its second
    // byte.
    const QByteArray invalid("\x82\xff\xff\x80", 4);
    PageStreamBuilder builder = page();
    // A text entity whose colours and value are not valid in the code page.
    builder.byte(1).byte(0).byte(1).byte(1).byte(1).rawText(invalid).text("").rawText(invalid).text("");
    builder.skip(5).text("").skip(4).text("").byte(1).skip(2);
    builder.add(endMark());

    PageArray decoded = decode(builder);
    ASSERT_EQ(decoded.size(), 3);
    auto text = at<TextEntity>(decoded, 1);
    // A colour that cannot be converted becomes a null string, while a value keeps one question
    // mark for each of its 4 bytes.
    EXPECT_TRUE(text->fgColor.isNull());
    EXPECT_EQ(text->value, QStringLiteral("????"));
    EXPECT_EQ(text->height, 1);
}

TEST_F(DecodeRulesTest, TextsDecodeInTheCodePageOfGlobe) {
    const QByteArray japanese("\x82\xa0\x83\x41", 4); // "あア" in the Japanese code page
    const QByteArray utf8 = QStringLiteral("あア").toUtf8();
    struct Case {
        QString cp;
        QByteArray bytes;
    };
    // The second character is 0x83 0x41 in code page 932, so reading single bytes would turn its
    // second half into the letter A. A null code page name and 65001 both select UTF-8.
    for (const Case& c : {Case{QStringLiteral("932"), japanese}, Case{QString(), utf8},
                          Case{QStringLiteral("65001"), utf8}}) {
        useCodePage(c.cp);
        TextEntity text;
        PageStreamBuilder builder = page();
        builder.byte(1).skip(4, 1).text("").text("").rawText(c.bytes).text("").skip(5).text("").skip(4);
        builder.text("").byte(1).skip(2);
        PageArray decoded = decode(builder);
        ASSERT_EQ(decoded.size(), 2) << c.cp.toStdString();
        EXPECT_EQ(at<TextEntity>(decoded, 1)->value, QStringLiteral("あア")) << c.cp.toStdString();
    }
}

TEST_F(DecodeRulesTest, ButtonKindsSetPageFlags) {
    Globe* globe = Globe::getInstall();
    ButtonEntity plain;
    plain.type = 2;
    // The page without special buttons goes first, because the second page leaves both flags set
    // in Globe.
    decode(page().add(plain));
    EXPECT_FALSE(globe->isAutoSendNextBatch);
    EXPECT_FALSE(globe->isExistFunc34Button);

    ButtonEntity autoSend;
    autoSend.type = 17;
    ButtonEntity scanIcon;
    scanIcon.type = 34;
    decode(page().add(autoSend).add(scanIcon));
    EXPECT_TRUE(globe->isAutoSendNextBatch);
    EXPECT_TRUE(globe->isExistFunc34Button);
}

TEST_F(DecodeRulesTest, GpsIntervalZeroInAGpsAnswerStopsTheUpdates) {
    Globe* globe = Globe::getInstall();
    QTimer updates;
    updates.start(100000);
    // The interval of 100 seconds keeps the timer from firing during the test, and the QPointer
    // turns null by itself when the local timer is destroyed.
    globe->gpsUpdateTimer = QPointer<QTimer>(&updates);
    globe->isNeedSendGpsByUrl = true;
    SettingEntity interval;
    interval.name = QStringLiteral("GPS_IntreTime");
    interval.value = QStringLiteral("5");

    // The three rounds separate the two conditions: value 5 with isSendGPS on, value 0 with it
    // off, then value 0 with it on. Only the last one stops the timer.
    globe->isSendGPS = true;
    decode(page().add(interval));
    EXPECT_TRUE(updates.isActive()) << "a non-zero interval leaves the updates running";

    globe->isSendGPS = false;
    interval.value = QStringLiteral("0");
    decode(page().add(interval));
    EXPECT_TRUE(updates.isActive()) << "outside a GPS answer the setting does not stop them";

    globe->isSendGPS = true;
    decode(page().add(interval));
    EXPECT_FALSE(updates.isActive());
    EXPECT_FALSE(globe->isNeedSendGpsByUrl);
}

TEST_F(DecodeRulesTest, UnknownKindEndsThePageKeepingWhatCameBefore) {
    for (int kind : {10, 13, 0, 255}) {
        PageStreamBuilder builder = page();
        // The mark stands before the unknown kind here, so finding it last shows that the earlier
        // entity was kept and that the well-formed text after the kind byte was not read.
        builder.add(endMark()).byte(kind).add(TextEntity());
        PageArray decoded = decode(builder);
        ASSERT_EQ(decoded.size(), 2) << "kind " << kind;
        expectEndMark(decoded);
    }
}

TEST_F(DecodeRulesTest, GridKindsNameNoEntityInTheOlderLayouts) {
    useVersion(0);
    PageStreamBuilder builder = page();
    // Kind 39 ends the page under version 0 just as the unknown kinds above do under version 17.
    builder.add(endMark()).byte(39).add(TextEntity());
    PageArray decoded = decode(builder);
    ASSERT_EQ(decoded.size(), 2);
    expectEndMark(decoded);
}
