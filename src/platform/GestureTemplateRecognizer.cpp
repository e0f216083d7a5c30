/*
 * Matches a drawn stroke against named stroke templates by shape. Loading puts the templates
 * through normalise() and keeps the results; findBestMatch() puts the collected touches through
 * the same steps, so both sides are lists of samplePoints points that can be compared index by
 * index, in drawing order. The stroke is then turned a little either way against a template to
 * find their smallest mean gap, and the template with the least gap gives the name. Touches pile
 * up until they are cleared, so clearTouches() belongs between two strokes.
 */
#include "platform/GestureTemplateRecognizer.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTransform>

#include <cmath>
#include <limits>
#include <numbers>

namespace {

// About 176.8 for a square of 250, so a mean gap of 17.7 between the points scores about 0.1.
constexpr double halfDiagonal = 0.5 * std::numbers::sqrt2 * GestureTemplateRecognizer::squareSize;
// The search for the best turn of a stroke against a template: up to 45 degrees either way, to 2.
constexpr double searchRange = std::numbers::pi / 4;
constexpr double searchPrecision = 2 * std::numbers::pi / 180;
// About 0.618. Its square equals 1 minus itself, which is what lets bestDistance() use one of its
// two probes again in the next round.
const double goldenRatio = 0.5 * (-1.0 + std::sqrt(5.0));

double length(const QPointF& a, const QPointF& b) {
    return std::hypot(b.x() - a.x(), b.y() - a.y());
}

// The plain mean of the points. The list must not be empty, as the sum is divided by its size.
QPointF centroid(const QList<QPointF>& points) {
    QPointF sum;
    for (const QPointF& point : points)
        sum += point;
    return sum / double(points.size());
}

// Walks along the stroke and sets a point after each equal share of its length, so the speed of
// the finger, which decides how dense the touches lie, drops out. The stroke must not be empty and
// count must be at least 2.
QList<QPointF> resample(const QList<QPointF>& stroke, int count) {
    double total = 0;
    for (qsizetype i = 1; i < stroke.size(); ++i)
        total += length(stroke[i - 1], stroke[i]);
    const double step = total / (count - 1);
    QList<QPointF> points{stroke.first()};
    points.reserve(count);
    double carried = 0;
    QPointF previous = stroke.first();
    for (qsizetype i = 1; i < stroke.size() && points.size() < count; ++i) {
        QPointF current = stroke[i];
        double segment = length(previous, current);
        // One long segment can give several points. With a step of 2, 0.5 carried over and a
        // segment of 5, the first point lies 1.5 along it (t = 0.3), the next 2 further, and the
        // last 1.5 are carried into the following segment. The test for a segment above 0 keeps a
        // repeated touch from dividing by zero.
        while (carried + segment >= step && segment > 0 && points.size() < count) {
            const double t = (step - carried) / segment;
            previous = previous + t * (current - previous);
            points.append(previous);
            segment = length(previous, current);
            carried = 0;
        }
        carried += segment;
        previous = current;
    }
    // Rounding in the summed lengths can leave the walk one point short; the end of the stroke
    // fills up the count that pathDistance() relies on.
    while (points.size() < count)
        points.append(stroke.last());
    return points;
}

QList<QPointF> rotated(const QList<QPointF>& points, double radians) {
    const QPointF c = centroid(points);
    const double cosine = std::cos(radians);
    const double sine = std::sin(radians);
    QList<QPointF> turned;
    turned.reserve(points.size());
    for (const QPointF& point : points) {
        const QPointF d = point - c;
        turned.append(QPointF(d.x() * cosine - d.y() * sine, d.x() * sine + d.y() * cosine) + c);
    }
    return turned;
}

double indicativeAngle(const QList<QPointF>& points) {
    const QPointF c = centroid(points);
    return std::atan2(c.y() - points.first().y(), c.x() - points.first().x());
}

// Pairs the points by index, so b must hold at least as many as a.
double pathDistance(const QList<QPointF>& a, const QList<QPointF>& b) {
    double sum = 0;
    for (qsizetype i = 0; i < a.size(); ++i)
        sum += length(a[i], b[i]);
    return sum / double(a.size());
}

// A golden section search, which expects the distance to have a single low point in the range. The
// first probes lie at about -10.6 and 10.6 degrees. A round keeps 0.618 of the range, so 90
// degrees fall below 2 after 8 rounds, at the cost of 10 turned strokes for a template.
double bestDistance(const QList<QPointF>& stroke, const QList<QPointF>& pattern) {
    double from = -searchRange;
    double to = searchRange;
    double x1 = goldenRatio * from + (1 - goldenRatio) * to;
    double x2 = (1 - goldenRatio) * from + goldenRatio * to;
    double f1 = pathDistance(rotated(stroke, x1), pattern);
    double f2 = pathDistance(rotated(stroke, x2), pattern);
    while (std::abs(to - from) > searchPrecision) {
        // The low point lies below x2, so the range ends there. The old x1 sits just where the new
        // x2 belongs: for -45 to 10.6 degrees that is -10.6 again, so one new distance is enough.
        if (f1 < f2) {
            to = x2;
            x2 = x1;
            f2 = f1;
            x1 = goldenRatio * from + (1 - goldenRatio) * to;
            f1 = pathDistance(rotated(stroke, x1), pattern);
        } else {
            from = x1;
            x1 = x2;
            f1 = f2;
            x2 = (1 - goldenRatio) * from + goldenRatio * to;
            f2 = pathDistance(rotated(stroke, x2), pattern);
        }
    }
    return std::min(f1, f2);
}

// An empty stroke skips the loop and gives false, so first() is not asked of an empty list.
bool hasTwoDistinctPoints(const QList<QPointF>& stroke) {
    for (const QPointF& point : stroke)
        if (point != stroke.first())
            return true;
    return false;
}

} // namespace

QList<QPointF> GestureTemplateRecognizer::normalise(const QList<QPointF>& stroke) {
    if (!hasTwoDistinctPoints(stroke))
        return {};
    QList<QPointF> points = resample(stroke, samplePoints);
    // Turning comes before the box is measured, so the same shape drawn at another slant gets the
    // same box and thus the same scale.
    points = rotated(points, -indicativeAngle(points));
    double left = points.first().x(), right = left, top = points.first().y(), bottom = top;
    for (const QPointF& point : points) {
        left = std::min(left, point.x());
        right = std::max(right, point.x());
        top = std::min(top, point.y());
        bottom = std::max(bottom, point.y());
    }
    // The longer side sets one scale for both axes: a box of 100 by 40 is scaled by 2.5 to 250 by
    // 100.
    const double side = std::max(right - left, bottom - top);
    const double scale = side > 0 ? squareSize / side : 1.0;
    const QPointF c = centroid(points);
    for (QPointF& point : points)
        point = (point - c) * scale;
    return points;
}

bool GestureTemplateRecognizer::loadTemplatesFromJsonData(const QByteArray& json) {
    // The old templates go first and the new ones are gathered aside, so a bad entry, even the
    // last, leaves none at all. Text that is not JSON reads as an empty list and ends in false
    // below.
    templates_.clear();
    const QJsonDocument document = QJsonDocument::fromJson(json);
    const QJsonArray list = document.object().value(QStringLiteral("templates")).toArray();
    QList<Template> loaded;
    for (const QJsonValue& entry : list) {
        const QJsonObject object = entry.toObject();
        QList<QPointF> stroke;
        for (const QJsonValue& point : object.value(QStringLiteral("points")).toArray())
            stroke.append(QPointF(point.toArray().at(0).toDouble(), point.toArray().at(1).toDouble()));
        const QString name = object.value(QStringLiteral("name")).toString();
        QList<QPointF> points = normalise(stroke);
        if (name.isEmpty() || points.isEmpty())
            return false;
        loaded.append({name, std::move(points)});
    }
    templates_ = std::move(loaded);
    return !templates_.isEmpty();
}

GestureTemplateRecognizer::Match GestureTemplateRecognizer::findBestMatch() const {
    Match match;
    const QList<QPointF> stroke = normalise(points_);
    if (stroke.isEmpty() || templates_.isEmpty())
        return match;
    // The mean of the touches as they came, in their own coordinates; the normalised stroke is
    // centred on zero and could not tell the place.
    match.center = centroid(points_);
    // Taken before normalising, which turns this very angle to 0.
    match.angle = indicativeAngle(resample(points_, samplePoints));
    double best = std::numeric_limits<double>::max();
    for (const Template& pattern : templates_) {
        const double distance = bestDistance(stroke, pattern.points);
        // On a tie the template loaded earlier stays. There is no limit here: the nearest template
        // is named however far off it is, and a poor match shows in the score.
        if (distance < best) {
            best = distance;
            match.name = pattern.name;
        }
    }
    match.score = best / halfDiagonal;
    return match;
}
