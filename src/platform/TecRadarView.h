#pragma once

#include <QWidget>

#include <optional>

// The tag-search library's radar: each report of the search is drawn as a blip whose distance from
// the centre falls as the signal grows and whose side follows the direction displacement, with the
// RSSI and the read power written under it.
class TecRadarView : public QWidget {
public:
    struct Report {
        float rssi = 0;
        float power = 0;
        float direction = 0;
    };

    explicit TecRadarView(QWidget* parent = nullptr);

    void clear();
    void setDrawMode(int mode);
    void drawRssi(float rssi, float power, float directionDisplacement);

    int drawMode() const { return drawMode_; }
    const std::optional<Report>& lastReport() const { return last_; }
    // The texts under the radar, as drawn.
    QString rssiText() const;
    QString powerText() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void paintRings(QPainter& painter, const QPointF& centre, qreal radius) const;
    void paintBlip(QPainter& painter, const QPointF& centre, qreal radius) const;

    int drawMode_ = 0;
    std::optional<Report> last_;
};
