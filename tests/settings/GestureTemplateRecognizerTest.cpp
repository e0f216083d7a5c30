/*
 * Draws strokes from a few corner points and checks which template of the bundled JSON the
 * recogniser ranks first and with what score, where a lower score is a closer match. The fixture
 * loads the templates for a test, and its match helper clears the recogniser before adding a
 * stroke, so strokes can be tried one after another. A separate test feeds broken JSON to fresh
 * recognisers and expects them to stay empty.
 */
#include "platform/GestureTemplateRecognizer.h"

#include <QFile>

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Puts perSegment evenly spaced points on a segment, leaving out its end corner because the next
// segment starts there, and adds the last corner at the end. Four corners at 20 give 3 * 20 + 1 =
// 61 points. The corner list must not be empty, as last() needs an element.
QList<QPointF> polyline(const QList<QPointF>& corners, int perSegment = 20) {
    QList<QPointF> points;
    for (qsizetype i = 1; i < corners.size(); ++i)
        for (int step = 0; step < perSegment; ++step)
            points.append(corners[i - 1] + (corners[i] - corners[i - 1]) * (double(step) / perSegment));
    points.append(corners.last());
    return points;
}

// A hand's wobble on top of a stroke.
QList<QPointF> wobbled(QList<QPointF> points, double amplitude) {
    for (qsizetype i = 0; i < points.size(); ++i)
        points[i] += QPointF(amplitude * std::sin(i * 0.7), amplitude * std::cos(i * 1.3));
    return points;
}

class TemplateRecognizer : public ::testing::Test {
protected:
    void SetUp() override {
        QFile file(QStringLiteral(":/Gestures.json"));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        ASSERT_TRUE(recognizer.loadTemplatesFromJsonData(file.readAll()));
    }

    GestureTemplateRecognizer::Match match(const QList<QPointF>& stroke) {
        recognizer.clearTouches();
        recognizer.addTouches(stroke);
        return recognizer.findBestMatch();
    }

    GestureTemplateRecognizer recognizer;
};

struct StrokeCase {
    const char* what;
    QList<QPointF> stroke;
    QString expected;
    // Exclusive upper limit for the score.
    double below;
};

TEST_F(TemplateRecognizer, RecordedStrokesRankTheirTemplateFirst) {
    const StrokeCase cases[] = {
        {"Z drawn with the mouse", wobbled(polyline({{40, 200}, {300, 210}, {60, 420}, {310, 430}}), 4),
         "setting", 0.2},
        {"small Z", polyline({{100, 100}, {140, 100}, {100, 140}, {140, 140}}), "setting", 0.1},
        {"Z drawn slanted", polyline({{40, 200}, {300, 260}, {40, 420}, {300, 480}}), "setting", 0.5},
        {"horizontal line", wobbled(polyline({{30, 300}, {330, 305}}), 2), "line", 0.1},
        {"vertical line backwards", polyline({{200, 600}, {200, 100}}), "line", 0.1},
    };
    for (const StrokeCase& c : cases) {
        const auto result = match(c.stroke);
        EXPECT_EQ(result.name, c.expected) << c.what;
        EXPECT_LT(result.score, c.below) << c.what;
    }
}

// A shape passes when another template wins or when "setting" wins with 0.5 or more, so the test
// fails just on a close match with "setting".
TEST_F(TemplateRecognizer, ShapesUnlikeTheSettingStrokeStayAboveItsThreshold) {
    QList<QPointF> circle;
    for (int i = 0; i <= 72; ++i)
        circle.append(QPointF(200 + 100 * std::cos(i * M_PI / 36), 300 + 100 * std::sin(i * M_PI / 36)));
    const QList<QList<QPointF>> strokes{circle, polyline({{50, 50}, {300, 50}, {300, 300}}),
                                        polyline({{50, 300}, {175, 50}, {300, 300}})};
    for (const auto& stroke : strokes) {
        const auto result = match(stroke);
        EXPECT_FALSE(result.name == "setting" && result.score < 0.5) << result.score;
    }
}

// One point, two equal points and no points have no extent to compare, so the result has an empty
// name and the score 1.0.
TEST_F(TemplateRecognizer, ATapMatchesNothing) {
    for (const QList<QPointF>& tap :
         {QList<QPointF>{{10, 10}}, QList<QPointF>{{10, 10}, {10, 10}}, QList<QPointF>{}}) {
        const auto result = match(tap);
        EXPECT_TRUE(result.name.isEmpty());
        EXPECT_EQ(result.score, 1.0);
    }
}

TEST_F(TemplateRecognizer, AHugeStrokeIsResampled) {
    // Three segments of 33334 points and the last corner make 100003 points.
    QList<QPointF> stroke = polyline({{40, 200}, {300, 210}, {60, 420}, {310, 430}}, 33334);
    ASSERT_GE(stroke.size(), 100000);
    const auto result = match(stroke);
    EXPECT_EQ(result.name, "setting");
    EXPECT_EQ(GestureTemplateRecognizer::normalise(stroke).size(), GestureTemplateRecognizer::samplePoints);
}

TEST(TemplateData, BrokenTemplatesLeaveNone) {
    const char* broken[] = {"",
                            "not json",
                            "{\"templates\": []}",
                            "{\"templates\": [{\"name\": \"x\"}]}",
                            "{\"templates\": [{\"name\": \"dot\", \"points\": [[1, 1], [1, 1]]}]}",
                            "{\"templates\": [{\"points\": [[0, 0], [9, 9]]}]}"};
    for (const char* json : broken) {
        // A fresh recogniser per entry keeps one entry from hiding the failure of another.
        GestureTemplateRecognizer recognizer;
        EXPECT_FALSE(recognizer.loadTemplatesFromJsonData(json)) << json;
        EXPECT_FALSE(recognizer.hasTemplates()) << json;
        // A real line is added so that the empty name comes from the lack of templates and not
        // from a missing stroke.
        recognizer.addTouches({{0, 0}, {100, 0}});
        EXPECT_TRUE(recognizer.findBestMatch().name.isEmpty()) << json;
    }
}

} // namespace
