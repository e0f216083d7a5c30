/*
 * Exercises the parts of the tag-locating screen one at a time, without a real reader or audio
 * device. Reader settings run against a simulated sled whose steps can be made to fail, tones
 * against fake players that write their calls to a shared log, and LogCapture counts the messages.
 * Widgets, drawing and signal functions are fed fixed sizes and values. The simulated library is a
 * single shared instance, so its fixture resets it before and after each test.
 */
#include "FakeTonePlayers.h"
#include "LogCapture.h"

#include "controls/ActivityIndicatorView.h"
#include "devices/DropDownTextField.h"
#include "devices/LoadingView.h"
#include "devices/LocateConstants.h"
#include "devices/LocateReaderSettings.h"
#include "devices/LocateSignal.h"
#include "devices/LocateTagViewController.h"
#include "devices/LocateTonePlayer.h"
#include "devices/ResultPictureDrawing.h"
#include "devices/UiiInput.h"
#include "platform/SimulatedSledLibrary.h"

#include <QLabel>

#include <gtest/gtest.h>

// The support pieces of the SP1 tag-locating screen: its constants and hexadecimal bytes, the
// loading box, the drop-down field, the result picture, the tones, the UII rules and the reader
// settings it writes and puts back.

namespace {

TEST(LocateConstants, HexBytesTakeWholePairsOfHexDigits) {
    struct Case {
        QString text;
        std::optional<QByteArray> bytes;
    };
    // Both letter cases are read, so 0A1b gives the bytes 0A and 1B. An odd length or one
    // character outside hexadecimal refuses the whole text with nullopt, whereas an empty text is
    // valid and gives an empty array.
    const Case cases[] = {
        {QStringLiteral("0A1b"), QByteArray("\x0A\x1B", 2)},
        {QStringLiteral("3034ABCD"), QByteArray("\x30\x34\xAB\xCD", 4)},
        {QStringLiteral("0A1"), std::nullopt},
        {QStringLiteral("0G"), std::nullopt},
        {QStringLiteral("0 "), std::nullopt},
        {QStringLiteral("Đ0"), std::nullopt},
        {QString(), QByteArray()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        EXPECT_EQ(hexBytes(c.text), c.bytes);
    }
}

TEST(LocateConstants, PaletteAndRawValues) {
    EXPECT_EQ(paletteColor(PaletteColorName::textDefault), QColor(49, 60, 68, 255));
    EXPECT_EQ(paletteColor(PaletteColorName::navigator), QColor(46, 79, 255, 255));
    EXPECT_EQ(paletteColor(PaletteColorName::textDefaultEnhanced), QColor(98, 120, 255, 255));
    EXPECT_NEAR(paletteColor(PaletteColorName::textDefaultDisabled).alphaF(), 64.0 / 255.0, 1e-6);
    // The top byte is the alpha: 0x80102030 splits into alpha 80, red 10, green 20 and blue 30,
    // while QColor takes alpha last.
    EXPECT_EQ(colorFromARGB(0x80102030), QColor(0x10, 0x20, 0x30, 0x80));

    // Raw values need an exact match: -74 is the fourth level and -74.5 is none. The texts below
    // are matched with their case, so stop and JA find nothing.
    EXPECT_EQ(rssiLevelOf(-74.0F), RssiLevel::fourth);
    EXPECT_EQ(rssiLevelOf(-74.5F), std::nullopt);
    EXPECT_EQ(rssiLevelOf(0.0F), RssiLevel::zero);
    EXPECT_EQ(actionStatusOf(QStringLiteral("Stop")), ActionStatus::stop);
    EXPECT_EQ(actionStatusOf(QStringLiteral("stop")), std::nullopt);
    EXPECT_EQ(languageOf(QStringLiteral("ja")), Language::japanese);
    EXPECT_EQ(languageOf(QStringLiteral("JA")), std::nullopt);
}

TEST(LoadingView, LaysItselfOutAboveTheMiddleOfItsParent) {
    // The box takes a third of the parent's width and is centred across: 320 / 3 = 106.67, with as
    // much on each side. It is 50 high and starts at 237, so its middle at 262 lies 22 above the
    // parent's middle of 284.
    const LoadingView::Layout layout = LoadingView::layoutFor(QSizeF(320, 568));
    EXPECT_NEAR(layout.box.x(), 106.67, 0.01);
    EXPECT_DOUBLE_EQ(layout.box.y(), 237.0);
    EXPECT_NEAR(layout.box.width(), 106.67, 0.01);
    EXPECT_DOUBLE_EQ(layout.box.height(), 50.0);
    EXPECT_NEAR(layout.label.width(), 51.67, 0.01);

    QWidget parent;
    parent.resize(320, 568);
    LoadingView box(QStringLiteral("Loading"), &parent);
    EXPECT_EQ(box.geometry(), QRect(107, 237, 107, 50));
    EXPECT_EQ(box.label()->text(), QStringLiteral("Loading"));
    EXPECT_TRUE(box.isHidden());
}

TEST(LoadingView, ShowingTurnsTheParentsTouchesOffUntilOneHide) {
    QWidget parent;
    parent.resize(320, 568);
    LoadingView box(QStringLiteral("Loading"), &parent);
    // Two shows are undone by one hide, so the state is a switch and not a count. The parent is
    // not shown in this test, hence isVisibleTo instead of isVisible.
    box.show();
    box.show();
    EXPECT_TRUE(parent.testAttribute(Qt::WA_TransparentForMouseEvents));
    EXPECT_TRUE(box.isVisibleTo(&parent));
    box.hide();
    EXPECT_FALSE(parent.testAttribute(Qt::WA_TransparentForMouseEvents));
    EXPECT_TRUE(box.activityIndictor()->isAnimating());

    // Without a parent there is no widget whose touches could be switched back on, and hide must
    // cope with that.
    LoadingView alone(std::nullopt);
    alone.hide();
    EXPECT_TRUE(alone.isHidden());
    EXPECT_TRUE(alone.label()->text().isEmpty());
}

TEST(DropDownTextField, TheTriangleSitsAtTheRightEdge) {
    // The size of the bounds counts and their origin does not: x is 200 - 12 = 188 and y is 30 / 2
    // - 3 = 12, whether the bounds start at 5, 5 or, as in the field below, at 0, 0.
    EXPECT_EQ(DropDownTextField::rightViewRectForBounds(QRectF(5, 5, 200, 30)), QRectF(188, 12, 6, 6));
    DropDownTextField field;
    field.resize(200, 30);
    field.show();
    EXPECT_TRUE(field.image().has_value());
    EXPECT_EQ(field.dropDownImageView()->geometry(), QRect(188, 12, 6, 6));

    DropDownTextField plain(nullptr, QStringLiteral("no-such-triangle.png"));
    plain.resize(200, 30);
    plain.setText(QStringLiteral("10 dBm"));
    EXPECT_FALSE(plain.image().has_value());
    EXPECT_EQ(plain.text(), QStringLiteral("10 dBm"));
}

// The size is in pixels, so a scale makes the logical size smaller: 400 by 600 at 2.0 measures 200
// by 300 for the layout.
QImage filled(const QSize& size, const QColor& colour, qreal scale = 1.0) {
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(colour);
    image.setDevicePixelRatio(scale);
    return image;
}

TEST(ResultPictureDrawing, MarkerLayoutOfEachBand) {
    // Band 2 starts at 300 * (0.5 + 2 / 10) = 210. The rectangle begins at half the width, and its
    // 70 equal the 40 passed in plus 15 on either side, which puts the text at x 115.
    const ResultPictureDrawing::MarkerLayout two = ResultPictureDrawing::levelLayout(2, 40, QSizeF(200, 300));
    EXPECT_EQ(two.rect, QRectF(100, 210, 70, 30));
    EXPECT_EQ(two.textPosition, QPointF(115, 217.5));
    for (int band = 1; band <= 4; ++band)
        EXPECT_DOUBLE_EQ(ResultPictureDrawing::levelLayout(band, 0, QSizeF(200, 300)).rect.y(),
                         300 * (0.5 + band / 10.0));
}

TEST(ResultPictureDrawing, TintOverlayAndStampKeepTheirScales) {
    // Tinting takes the colour from the argument and the opacity from the shape: the
    // half-transparent black pixel turns red with its alpha still near 128, and clear pixels stay
    // clear.
    QImage shape = filled(QSize(20, 20), Qt::transparent, 2.0);
    shape.setPixelColor(3, 3, QColor(0, 0, 0, 128));
    const QImage tinted = ResultPictureDrawing::tintedImage(shape, Qt::red);
    EXPECT_EQ(tinted.devicePixelRatio(), 2.0);
    EXPECT_EQ(tinted.size(), QSize(20, 20));
    EXPECT_EQ(tinted.pixelColor(3, 3).red(), 255);
    EXPECT_NEAR(tinted.pixelColor(3, 3).alpha(), 128, 1);
    EXPECT_EQ(tinted.pixelColor(10, 10).alpha(), 0);

    const QImage background = filled(QSize(400, 600), Qt::white, 2.0);
    const ResultPictureDrawing::LayoutRule rule = [](const QSizeF& b, const QSizeF&) {
        return ResultPictureDrawing::levelLayout(2, 40, b).rect;
    };
    // With nothing to overlay, the background comes back with its own cacheKey, which shows that
    // it was not redrawn.
    EXPECT_EQ(ResultPictureDrawing::overlayImage(background, std::nullopt, rule).cacheKey(),
              background.cacheKey());
    const QImage overlaid =
        ResultPictureDrawing::overlayImage(background, filled(QSize(7, 3), Qt::blue), rule);
    // The overlay is made at ratio 1, so 400 by 600 pixels at 2.0 become 200 by 300. The small
    // marker is stretched over the rectangle from the rule: 135, 225 is its middle and 95, 225
    // lies just left of it.
    EXPECT_EQ(overlaid.devicePixelRatio(), 1.0);
    EXPECT_EQ(overlaid.size(), QSize(200, 300));
    EXPECT_EQ(overlaid.pixelColor(135, 225), QColor(Qt::blue));
    EXPECT_EQ(overlaid.pixelColor(95, 225), QColor(Qt::white));

    const QImage stamped =
        ResultPictureDrawing::stampText(QStringLiteral("-40.0 dBm"), overlaid, QPointF(0, 0), 3.0);
    EXPECT_EQ(stamped.devicePixelRatio(), 3.0);
    EXPECT_EQ(stamped.size(), QSize(600, 900));
    EXPECT_TRUE(ResultPictureDrawing::tintedImage(QImage(), Qt::red).isNull());
}

TEST(ResultPictureDrawing, AMissingImageLeavesThePictureWithoutIt) {
    const LogCapture capture("tarvo.devices");
    const std::optional<QImage> marker =
        LocateTagViewController::bundleImage(QStringLiteral("ic_radar_none"));
    EXPECT_FALSE(marker.has_value());
    EXPECT_EQ(capture.count(QStringLiteral("ic_radar_none")), 1);
    const QImage background = filled(QSize(200, 300), Qt::white);
    const QImage picture =
        ResultPictureDrawing::composeResultPicture(background, marker, 3, QStringLiteral("-50.0 dBm"), 1.0);
    EXPECT_EQ(picture.size(), QSize(200, 300));
    // Band 3 starts at 300 * 0.8 = 240, so this point lies below the marker's top edge and stays
    // white because no marker was drawn.
    EXPECT_EQ(picture.pixelColor(168, 268), QColor(Qt::white));
    EXPECT_TRUE(ResultPictureDrawing::composeResultPicture(QImage(), marker, 1, QString(), 1.0).isNull());
}

TEST(LocateSignal, ScalingBandsAndText) {
    struct Case {
        int carried;
        std::optional<float> dbm;
        int band;
        int tone;
        const char* text;
    };
    // Readings are tenths of a dBm in an unsigned 16-bit value, with negatives wrapped: 65536 -
    // 480 stands for -480 and gives -48.0. Tenths are cut towards zero, so -705 and -709 both give
    // -70.0. Neighbouring rows mark the edges: -48 is band 2 and -49 band 3, -62 is 3 and -63 is
    // 4, -74 is 4 and -75 is 5. The tone index is the band less one.
    const Case cases[] = {
        {65536 - 350, -35.0F, 1, 0, "-35.0 dBm"},
        {65536 - 480, -48.0F, 2, 1, "-48.0 dBm"},
        {65536 - 490, -49.0F, 3, 2, "-49.0 dBm"},
        {65536 - 620, -62.0F, 3, 2, "-62.0 dBm"},
        {65536 - 630, -63.0F, 4, 3, "-63.0 dBm"},
        {65536 - 740, -74.0F, 4, 3, "-74.0 dBm"},
        {65536 - 750, -75.0F, 5, 4, "-75.0 dBm"},
        {65536 - 705, -70.0F, 4, 3, "-70.0 dBm"},
        {65536 - 709, -70.0F, 4, 3, "-70.0 dBm"},
        {120, 12.0F, 1, 0, "12.0 dBm"},
        {0, 0.0F, 1, 0, "0.0 dBm"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.carried);
        ASSERT_EQ(LocateSignal::scaledRssi(c.carried), c.dbm);
        EXPECT_EQ(LocateSignal::resultBandOf(*c.dbm), c.band);
        EXPECT_EQ(LocateTonePlayer::bandIndexOf(*c.dbm), c.tone);
        EXPECT_EQ(LocateSignal::signalText(*c.dbm), QLatin1String(c.text));
    }
    // Values outside 0 to 65535 do not fit in 16 bits and give nullopt.
    EXPECT_EQ(LocateSignal::scaledRssi(-1), std::nullopt);
    EXPECT_EQ(LocateSignal::scaledRssi(65536), std::nullopt);
    EXPECT_EQ(LocateSignal::signalText(-70.5F), QStringLiteral("-70.5 dBm"));
}

// Keeps the sounding value between choices, since chooseTone updates it by reference. The class
// shares its name with the player container, hence the leading :: on that type.
class TonePlayers : public ::testing::Test {
protected:
    // Must stay declared before players, whose initialiser uses it; members are initialised in
    // declaration order.
    std::shared_ptr<ToneLog> log = std::make_shared<ToneLog>();
    ::TonePlayers players = LocateTonePlayer::makeTonePlayers(AppConstant::toneNames, fakeToneSource(log));
    float sounding = 0.0F;

    QStringList choose(float rssi) {
        log->calls.clear();
        LocateTonePlayer::chooseTone(rssi, players, sounding);
        return log->calls;
    }
};

TEST_F(TonePlayers, AToneChangesOnlyWithTheLevel) {
    ASSERT_EQ(players.size(), 5U);
    EXPECT_EQ(fakeAt(players, 0)->loops, 254);
    EXPECT_EQ(choose(-40.0F), QStringList({"track2 at 0.2", "track2 play"}));
    EXPECT_FLOAT_EQ(sounding, -40.0F);
    EXPECT_EQ(fakeAt(players, 4)->prepared, 1);
    // -37 is on the same level as -40, so no player is touched and sounding keeps -40 instead of
    // following each reading.
    EXPECT_TRUE(choose(-37.0F).isEmpty());
    EXPECT_FLOAT_EQ(sounding, -40.0F);

    // -48 still uses track2, but its level differs from that of -47, so the track is paused, put
    // back to 0 and started again.
    sounding = -47.0F;
    EXPECT_EQ(choose(-48.0F), QStringList({"track2 pause", "track2 at 0", "track2 at 0.2", "track2 play"}));
    EXPECT_EQ(choose(-35.0F), QStringList({"track2 pause", "track2 at 0", "track1 at 0.2", "track1 play"}));
    EXPECT_EQ(LocateTonePlayer::levelOf(-35.0F), RssiLevel::one);
}

TEST_F(TonePlayers, AFarToneKeepsTheSoundingValue) {
    choose(-70.0F);
    // -80 starts track5 but leaves sounding at -70. The second -80 is therefore compared with -70
    // again and restarts track5.
    EXPECT_EQ(choose(-80.0F), QStringList({"track4 pause", "track4 at 0", "track5 at 0.2", "track5 play"}));
    EXPECT_FLOAT_EQ(sounding, -70.0F);
    EXPECT_EQ(choose(-80.0F), QStringList({"track5 pause", "track5 at 0", "track5 at 0.2", "track5 play"}));
    choose(-74.0F);
    EXPECT_TRUE(fakeAt(players, 3)->playing);
    EXPECT_FLOAT_EQ(sounding, -74.0F);
    choose(-75.0F);
    EXPECT_TRUE(fakeAt(players, 4)->playing);
    EXPECT_FLOAT_EQ(sounding, -75.0F);
}

TEST_F(TonePlayers, StoppingStopsOnlyThePlayingOnes) {
    choose(-60.0F);
    log->calls.clear();
    LocateTonePlayer::stopTonePlayers(players);
    EXPECT_EQ(log->calls, QStringList({"track3 stop"}));
    // A stopped player is prepared again for its next start, so its count goes from 1 to 2, while
    // an idle one stays at 1.
    EXPECT_EQ(fakeAt(players, 2)->prepared, 2);
    EXPECT_EQ(fakeAt(players, 0)->prepared, 1);
}

TEST(TonePlayerMaking, OneMissingToneLeavesAllSilent) {
    const auto log = std::make_shared<ToneLog>();
    struct Case {
        const char* what;
        QStringList missing;
        QStringList unplayable;
    };
    const Case cases[] = {
        {"a missing file", {QStringLiteral("track3")}, {}},
        {"an unplayable file", {}, {QStringLiteral("track5")}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const LogCapture capture("tarvo.devices");
        ::TonePlayers none = LocateTonePlayer::makeTonePlayers(
            AppConstant::toneNames, fakeToneSource(log, c.missing, c.unplayable, false));
        EXPECT_TRUE(none.empty());
        // The source has no audio output here either, but the bad tone ends the set-up before that
        // is reported.
        EXPECT_EQ(capture.count(QStringLiteral("Can't setup audio session")), 0);
        float sounding = 0.0F;
        LocateTonePlayer::chooseTone(-50.0F, none, sounding);
        LocateTonePlayer::stopTonePlayers(none);
        EXPECT_TRUE(log->calls.isEmpty());
    }
}

TEST(TonePlayerMaking, WithoutAudioOutputThePlayersStay) {
    // Debug messages of this category are turned on before the players are made, so that the
    // capture can receive them. Filter rules hold for the whole process and are cleared straight
    // after.
    QLoggingCategory::setFilterRules(QStringLiteral("tarvo.devices.debug=true"));
    const LogCapture capture("tarvo.devices");
    const auto log = std::make_shared<ToneLog>();
    const ::TonePlayers players =
        LocateTonePlayer::makeTonePlayers(AppConstant::toneNames, fakeToneSource(log, {}, {}, false));
    QLoggingCategory::setFilterRules(QString());
    EXPECT_EQ(players.size(), 5U);
    EXPECT_EQ(capture.count(QStringLiteral("Can't setup audio session")), 1);
}

TEST(UiiInput, TypingRules) {
    struct Case {
        const char* what;
        QString current;
        QString replacement;
        UiiInput::Edit edit;
    };
    const QString full(64, QLatin1Char('A'));
    // One hexadecimal character is enough for a replacement to pass, so g1 is accepted and g alone
    // is not. The box holds 64 characters: 63 plus one is accepted, 64 plus one refused. Deletion
    // arrives as an empty replacement and passes even in a full box.
    const Case cases[] = {
        {"a letter outside hexadecimal", {}, QStringLiteral("g"), UiiInput::Edit::refuse},
        {"a paste with one hexadecimal character", {}, QStringLiteral("g1"), UiiInput::Edit::accept},
        {"a lower-case digit", QStringLiteral("30"), QStringLiteral("a"), UiiInput::Edit::accept},
        {"the 65th character", full, QStringLiteral("A"), UiiInput::Edit::refuse},
        {"the 64th character", full.left(63), QStringLiteral("A"), UiiInput::Edit::accept},
        {"deleting in a full box", full, QString(), UiiInput::Edit::accept},
        {"a line feed", QStringLiteral("30"), QStringLiteral("\n"), UiiInput::Edit::endEditing},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(UiiInput::shouldChange(c.current, c.replacement), c.edit);
    }
}

TEST(UiiInput, FoldingUpperCasesAndDropsDiacritics) {
    struct Case {
        QString typed;
        QString folded;
    };
    const Case cases[] = {
        {QStringLiteral("3034abcd"), QStringLiteral("3034ABCD")},
        {QStringLiteral("éa1"), QStringLiteral("EA1")},
        {QStringLiteral("AÄ"), QStringLiteral("AA")},
        {QStringLiteral("1đ"), QStringLiteral("1DD")},
        {QStringLiteral("Đ1"), QStringLiteral("ĐDD")},
    };
    for (const Case& c : cases)
        EXPECT_EQ(UiiInput::folded(c.typed), c.folded) << c.typed.toStdString();
}

TEST(UiiInput, HistoryKeepsTheLastTenDifferentUiis) {
    QStringList ten;
    for (int i = 0; i < 10; ++i)
        ten.append(QString::number(i));
    QStringList eleven = ten;
    eleven.append(QStringLiteral("A"));
    // As the history, nullopt means none exists yet; as the result it means there is nothing to
    // save, as for a UII already listed. New entries go to the end, so adding A to ten drops 0,
    // the oldest, from the front. A list already longer than ten is left as it is.
    EXPECT_EQ(UiiInput::historyWith(std::nullopt, QStringLiteral("A")), QStringList{"A"});
    EXPECT_EQ(UiiInput::historyWith(QStringList{"A"}, QStringLiteral("A")), std::nullopt);
    EXPECT_EQ(UiiInput::historyWith(QStringList{"A"}, QStringLiteral("B")), QStringList({"A", "B"}));
    EXPECT_EQ(UiiInput::historyWith(ten, QStringLiteral("A")), eleven.mid(1));
    EXPECT_EQ(UiiInput::historyWith(eleven, QStringLiteral("B")), std::nullopt);
}

// Starts each test from an attached sled whose settings differ from those a locate run writes,
// polarization 2 against 1 and session flag 3 against 0, so a value left unwritten or not restored
// shows up.
class LocateSettings : public ::testing::Test {
protected:
    void SetUp() override {
        library->reset();
        library->attach(QStringLiteral("SP1-QUBi"));
        sled = library->scannerInUse();
        sled->state.rfid.polarization = 2;
        sled->state.rfid.powerLevelRead = 27;
        sled->state.rfid.sessionFlag = 3;
        sled->state.parameters.buzzer = 0;
    }
    void TearDown() override { library->reset(); }

    SimulatedSledLibrary* library = SimulatedSledLibrary::getInstance();
    std::shared_ptr<SimulatedSledScanner> sled;
    LocateOriginParams origin;
};

TEST_F(LocateSettings, WritesThePowerUnchangedAndKeepsTheFirstSettings) {
    // The first call alone fills the record in origin: 27 stays there although the later calls
    // find 30 and 4 on the reader. Otherwise a restore would bring back a locate setting.
    for (const int power : {30, 4, 20}) {
        EXPECT_EQ(LocateReaderSettings::applyLocateSettings(sled->rfidReader(), power, 0, origin),
                  sled->rfidReader());
        EXPECT_EQ(sled->state.rfid.powerLevelRead, power);
        EXPECT_EQ(sled->state.rfid.polarization, 1);
        EXPECT_EQ(sled->state.rfid.sessionFlag, 0);
    }
    ASSERT_TRUE(origin.rfid.has_value());
    EXPECT_EQ(origin.rfid->powerLevelRead, 27);
    EXPECT_EQ(LocateReaderSettings::applyLocateSettings(nullptr, 10, 0, origin), nullptr);
}

TEST_F(LocateSettings, AFailedReadWritesNothing) {
    const LogCapture capture("tarvo.devices");
    // The current settings are read before anything is written. When that read fails there is
    // nothing to restore from later, so the power stays 27, origin stays empty and the caller gets
    // nullptr.
    library->failAt(SledStep::ReadRfidSettings);
    EXPECT_EQ(LocateReaderSettings::applyLocateSettings(sled->rfidReader(), 10, 0, origin), nullptr);
    EXPECT_EQ(sled->state.rfid.powerLevelRead, 27);
    EXPECT_FALSE(origin.holdsRecord());
    EXPECT_EQ(capture.count(QStringLiteral("simulated failure of read-rfid-settings")), 1);
}

TEST_F(LocateSettings, RestorePutsBackTheSettingsAndTheBuzzer) {
    LocateReaderSettings::applyLocateSettings(sled->rfidReader(), 30, 0, origin);
    // The buzzer value in origin is filled in by hand, and the sled is then given a different one
    // so that the restore can be seen.
    origin.buzzer = 0;
    sled->state.parameters.buzzer = 1;
    LocateReaderSettings::restore(*sled, origin);
    EXPECT_EQ(sled->state.rfid.powerLevelRead, 27);
    EXPECT_EQ(sled->state.rfid.polarization, 2);
    EXPECT_EQ(sled->state.rfid.sessionFlag, 3);
    EXPECT_EQ(sled->state.parameters.buzzer, 0);

    LocateReaderSettings::applyLocateSettings(sled->rfidReader(), 30, 0, origin);
    sled->state.parameters.buzzer = 1;
    // Set after applyLocateSettings, which reads the settings too and would otherwise meet the
    // failure itself. A restore also reads before it writes, so the power remains 30.
    library->failAt(SledStep::ReadRfidSettings);
    LocateReaderSettings::restore(*sled, origin);
    EXPECT_EQ(sled->state.rfid.powerLevelRead, 30);
    EXPECT_EQ(sled->state.parameters.buzzer, 1) << "a failed settings read keeps the buzzer too";
}

} // namespace
