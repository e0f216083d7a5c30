#pragma once

#include <QString>
#include <QWidget>

// The map view of the map page: no map tiles exist offline, so it draws a plain panel with a
// graticule around the camera position, the marker at its place with its title and snippet, and
// the device's own location when asked to.
class MapPanelView : public QWidget {
    Q_OBJECT
public:
    struct Marker {
        double latitude = 0;
        double longitude = 0;
        QString title;
        QString snippet;
    };

    MapPanelView(double latitude, double longitude, float zoom, QWidget* parent = nullptr);

    void setMyLocationEnabled(bool enabled);
    bool isMyLocationEnabled() const { return myLocation_; }
    void setMarker(const Marker& marker);
    const Marker& marker() const { return marker_; }
    double latitude() const { return latitude_; }
    double longitude() const { return longitude_; }
    float zoom() const { return zoom_; }
    // Where a position shows on the panel at the camera's zoom.
    QPointF pointOf(double latitude, double longitude) const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    double latitude_;
    double longitude_;
    float zoom_;
    bool myLocation_ = false;
    bool hasMarker_ = false;
    Marker marker_;
};
