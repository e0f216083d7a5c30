/*
 * Checks how a position becomes the texts of a record and then the comma-separated record itself,
 * how settings are turned into accuracies, intervals and positioning methods, and how the send
 * tick chooses its action. textsOf formats the values and record joins them to a time stamp, so
 * the two steps are tested apart. Most expectations sit in tables, and a failing row prints its
 * name or input.
 */
#include "devices/GPSRecord.h"
#include "devices/GPSSendRule.h"

#include <QGeoCoordinate>

#include <gtest/gtest.h>

#include <cmath>
#include <optional>

namespace {

// Speed and course are optional so that a row can tell a value that was not measured from one
// reported as -1.
struct PositionCase {
    const char* name;
    double lat, lng;
    std::optional<double> speed, course;
    QString accuracy;
    GPSTexts expected;
};

QGeoPositionInfo positionOf(const PositionCase& c) {
    QGeoPositionInfo position(QGeoCoordinate(c.lat, c.lng), QDateTime::currentDateTime());
    // An absent value must leave the attribute unset, because any number set here would count as a
    // measurement.
    if (c.speed)
        position.setAttribute(QGeoPositionInfo::GroundSpeed, *c.speed);
    if (c.course)
        position.setAttribute(QGeoPositionInfo::Direction, *c.course);
    return position;
}

TEST(GPSRecordTexts, PositionsBecomeTheTextsOfTheRecord) {
    // Coordinates take 17 characters with 13 decimals, and a minus sign uses up one padded place.
    // Speed goes from metres per second to kilometres per hour: 2.5 * 3.6 gives 009.00. Negative
    // and missing speeds or courses both end as 000.00, while an empty accuracy becomes 0.00.
    const PositionCase cases[] = {
        {"plain",
         35.5,
         139.25,
         2.5,
         90.0,
         "100",
         {"035.5000000000000", "139.2500000000000", "009.00", "090.00", "100"}},
        {"invalid speed and course",
         35.5,
         139.25,
         -1.0,
         -1.0,
         "10",
         {"035.5000000000000", "139.2500000000000", "000.00", "000.00", "10"}},
        {"no speed or course measured",
         35.5,
         139.25,
         std::nullopt,
         std::nullopt,
         "AccuracyBest",
         {"035.5000000000000", "139.2500000000000", "000.00", "000.00", "AccuracyBest"}},
        {"southern and western",
         -33.875,
         -70.5,
         0.0,
         359.5,
         "",
         {"-33.8750000000000", "-70.5000000000000", "000.00", "359.50", "0.00"}},
    };
    for (const PositionCase& c : cases) {
        const GPSTexts texts = GPSRecord::textsOf(positionOf(c), c.accuracy);
        EXPECT_EQ(texts.lat, c.expected.lat) << c.name;
        EXPECT_EQ(texts.lng, c.expected.lng) << c.name;
        EXPECT_EQ(texts.speed, c.expected.speed) << c.name;
        EXPECT_EQ(texts.course, c.expected.course) << c.name;
        EXPECT_EQ(texts.acc, c.expected.acc) << c.name;
    }
}

TEST(GPSRecordTexts, TheRecordJoinsTheLocalTimeStampToThePosition) {
    const QDateTime at(QDate(2026, 3, 4), QTime(5, 6, 7), Qt::LocalTime);
    const GPSTexts texts{"035.5000000000000", "139.2500000000000", "009.00", "090.00", "100"};
    EXPECT_EQ(GPSRecord::record(texts, at),
              "20260304050607:035.5000000000000,20260304050607:139.2500000000000,009.00,090.00,100");
    // Default texts give the same line as a record without a position: the stamps stay and zeros
    // fill the values, so the record keeps its five fields.
    EXPECT_EQ(GPSRecord::record(GPSTexts{}, at), "20260304050607:0,20260304050607:0,0.00,0.00,0.00");
    EXPECT_EQ(GPSRecord::recordWithoutPosition(at), "20260304050607:0,20260304050607:0,0.00,0.00,0.00");
    // The same instant is passed in UTC, and its 14-digit stamp must still show the local time.
    const QDateTime utc = at.toUTC();
    EXPECT_EQ(GPSRecord::record(texts, utc).left(14), "20260304050607") << "stamped in local time";
}

TEST(GPSRecordTexts, HeadingsReplaceTheCourseInShortestForm) {
    // A heading has no padding, unlike the course from textsOf: 90.0 reads 90 here and 090.00
    // there.
    EXPECT_EQ(GPSRecord::headingText(90.0), "90");
    EXPECT_EQ(GPSRecord::headingText(123.25), "123.25");
    EXPECT_EQ(GPSRecord::headingText(0.0), "0");
}

TEST(GPSRecordSettings, AccuracySettingsChooseThePositioningMethods) {
    // Accuracies of 1000 and 3000 admit all positioning methods; the finer ones, AccuracyBest and
    // an empty setting stay with satellites.
    const struct {
        QString setting;
        QGeoPositionInfoSource::PositioningMethods methods;
    } cases[] = {
        {"10", QGeoPositionInfoSource::SatellitePositioningMethods},
        {"100", QGeoPositionInfoSource::SatellitePositioningMethods},
        {"AccuracyBest", QGeoPositionInfoSource::SatellitePositioningMethods},
        {"", QGeoPositionInfoSource::SatellitePositioningMethods},
        {"1000", QGeoPositionInfoSource::AllPositioningMethods},
        {"3000", QGeoPositionInfoSource::AllPositioningMethods},
    };
    for (const auto& c : cases)
        EXPECT_EQ(GPSRecord::methodsFor(c.setting), c.methods) << c.setting.toStdString();
}

TEST(GPSRecordSettings, ScriptValuesAreKeptWithinTheirRanges) {
    // The interval is held between 10 and 3600 seconds, ends included: -3 rises to 10 and 7200
    // falls to 3600.
    const struct {
        int asked, kept;
    } intervals[] = {{5, 10}, {10, 10}, {60, 60}, {3600, 3600}, {7200, 3600}, {-3, 10}};
    for (const auto& c : intervals)
        EXPECT_EQ(GPSRecord::clampedUpdateSeconds(c.asked), c.kept) << c.asked;
    EXPECT_EQ(GPSRecord::accuracyForChoice(1), "10");
    EXPECT_EQ(GPSRecord::accuracyForChoice(2), "100");
    // Other choices yield nullopt instead of a default, so a caller can tell them from a valid
    // accuracy.
    for (const int other : {0, 3, -1})
        EXPECT_EQ(GPSRecord::accuracyForChoice(other), std::nullopt) << other;
}

TEST(GPSSendRule, TheSendTickStoresUnlessTheLinkIsFreeForIt) {
    using C = GPSSendChoice;
    // Each row names just what differs from the idle, online state with an empty file. Designated
    // initialisers must follow the member order of GPSSendConditions. A shown cache dialog matters
    // once records are stored: with an empty file the tick still sends at once.
    const struct {
        const char* name;
        GPSSendConditions conditions;
        GPSSendChoice choice;
    } cases[] = {
        {"idle, nothing stored", {}, C::SendNow},
        {"offline", {.online = false}, C::Store},
        {"message shown", {.messageShown = true}, C::Store},
        {"request in flight", {.requestInFlight = true}, C::Store},
        {"batch records wait", {.batchRecordsWaiting = true}, C::Store},
        {"cache dialog, nothing stored", {.cacheDialogShown = true}, C::SendNow},
        {"no terminal SI", {.terminalHasSI = false}, C::Store},
        {"records stored, no terminal SI", {.fileEmpty = false, .terminalHasSI = false}, C::Store},
        {"records stored, idle", {.fileEmpty = false}, C::StoreAndSendStored},
        {"records stored, batch records wait", {.fileEmpty = false, .batchRecordsWaiting = true}, C::Store},
        {"records stored, offline", {.fileEmpty = false, .online = false}, C::Store},
        {"records stored, message shown", {.fileEmpty = false, .messageShown = true}, C::Store},
        {"records stored, cache dialog", {.fileEmpty = false, .cacheDialogShown = true}, C::Store},
        {"records stored, request in flight", {.fileEmpty = false, .requestInFlight = true}, C::Store},
    };
    for (const auto& c : cases)
        EXPECT_EQ(GPSSendRule::choose(c.conditions), c.choice) << c.name;
}

} // namespace
