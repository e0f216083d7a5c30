#pragma once

#include <QByteArray>
#include <QList>
#include <QPointF>
#include <QString>

// A unistroke template matcher. A stroke and each template are resampled to 64 points, turned so
// that the line from their centroid to the first point lies at angle 0, scaled uniformly into a
// reference square (so that straight lines keep their shape) and centred. The score of a template
// is the mean distance of its points to the stroke's, divided by half the square's diagonal: 0 is
// identical, lower is closer.
class GestureTemplateRecognizer {
public:
    static constexpr int samplePoints = 64;
    static constexpr double squareSize = 250.0;

    struct Match {
        // Empty when nothing matched (a tap, or no templates).
        QString name;
        QPointF center;
        // The stroke's indicative angle, radians.
        double angle = 0;
        double score = 1.0;
    };

    virtual ~GestureTemplateRecognizer() = default;

    // {"templates": [{"name": "...", "points": [[x, y], ...]}, ...]}. False, with no templates
    // kept, for data that is not such a document or holds a template of fewer than two points.
    bool loadTemplatesFromJsonData(const QByteArray& json);
    bool hasTemplates() const { return !templates_.isEmpty(); }

    void clearTouches() { points_.clear(); }
    void addTouches(const QList<QPointF>& points) { points_.append(points); }
    int touchCount() const { return int(points_.size()); }

    virtual Match findBestMatch() const;

    // The normalised form of a stroke; empty for fewer than two distinct points.
    static QList<QPointF> normalise(const QList<QPointF>& stroke);

private:
    struct Template {
        QString name;
        QList<QPointF> points;
    };
    QList<Template> templates_;
    QList<QPointF> points_;
};
