#pragma once

#include "platform/TileGeometry.h"

#include <QHash>
#include <QImage>
#include <QString>
#include <QWidget>

#include <optional>

class QPainter;
class TileFetcher;

// The map view of the map page: web-map tiles of the tile server the operator set, painted as they
// arrive over a plain panel that shows wherever a tile is missing, centred on the camera position.
// A drag pans, the wheel and a pinch zoom within the tile scheme's levels. Over the tiles: the
// device's own location as a dot while the terminal knows one, the marker with its title and
// snippet, and the tile server's attribution; with no tile server set, a notice saying so.
class MapPanelView : public QWidget {
    Q_OBJECT
public:
    struct Marker {
        double latitude = 0;
        double longitude = 0;
        QString title;
        QString snippet;
    };

    MapPanelView(double latitude, double longitude, int zoom, QWidget* parent = nullptr);

    void setMyLocationEnabled(bool enabled);
    bool isMyLocationEnabled() const { return myLocation_; }
    void setMarker(const Marker& marker);
    const Marker& marker() const { return marker_; }
    // The camera.
    double latitude() const;
    double longitude() const;
    int zoom() const { return zoom_; }
    // Where a position shows on the view.
    QPointF pointOf(double latitude, double longitude) const;

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    void moveCentre(const QPointF& centre);
    void zoomAt(int steps, const QPointF& anchor);
    // A pinch zooms a level for each doubling of its spread since it began.
    void pinchTo(double scale, const QPointF& anchor);
    void askForTiles();
    void retryFailedTiles();
    void tileArrived(const TileId& tile, const QImage& picture);
    void paintPanel(QPainter& painter) const;
    void paintCornerText(QPainter& painter, const QString& text, Qt::Alignment corner) const;
    void paintOwnLocation(QPainter& painter) const;
    void paintMarker(QPainter& painter) const;

    // The camera as a pixel of the world at its zoom.
    QPointF centre_;
    int zoom_;
    bool myLocation_ = false;
    bool hasMarker_ = false;
    Marker marker_;
    // None without a tile server.
    TileFetcher* fetcher_ = nullptr;
    QString attribution_;
    // The arrived tiles of the view and its ring, at the camera's zoom.
    QHash<TileId, QImage> tiles_;
    std::optional<QPointF> dragFrom_;
    int wheelAngle_ = 0;
    int pinchSteps_ = 0;
    double nativeScale_ = 1;
};
