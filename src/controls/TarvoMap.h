#pragma once

#include <QPointer>
#include <QVariantMap>
#include <QWidget>

class MapPanelView;
class PopUpView;

// The map page: full screen over the page in a pop-up container, a back button at the top left and
// the map below it, centred on one place with its marker.
class TarvoMap : public QWidget {
    Q_OBJECT
public:
    struct Coordinate {
        double latitude = 0;
        double longitude = 0;
    };

    static constexpr int zoom = 14;

    // The frame argument is ignored: the page takes the whole screen.
    explicit TarvoMap(const QRectF& frame = {});

    // A new map view centred on the position, with a marker titled by the placemark's address
    // entries "Name" and "Street".
    void refreshCenter(const Coordinate& coordinate, const QVariantMap& placemark);
    void back();

    QPointer<PopUpView> popview;
    QPointer<MapPanelView> packageMapView;
    Coordinate location;
};
