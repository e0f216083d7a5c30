/*
 * Shows a map of tiles that can be dragged and zoomed, with a marker and the user's own position
 * on top. The view is held as a zoom level and a centre in world pixels of that level, so the two
 * must change together. Drag, wheel and pinch end in moveCentre(), directly or through zoomAt();
 * it asks for the tiles in view and repaints. Tiles come back later by signal and are kept while
 * they are in view, and painting uses what is there at that moment. Without a tile server there is
 * no fetcher, and a grid with a note stands in for the map.
 */
#include "platform/MapPanelView.h"

#include "core/Globe.h"
#include "core/Tools.h"
#include "platform/MapServers.h"
#include "platform/TileFetcher.h"

#include <QGestureEvent>
#include <QMouseEvent>
#include <QNativeGestureEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPinchGesture>
#include <QSet>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

namespace {

// Qt counts wheel turns in eighths of a degree, so the usual notch of 15 degrees gives 120.
constexpr int wheelNotch = 120;

// The terminal's latest position, which its location feed keeps in Globe; "0" until one comes.
std::optional<TileGeometry::Coordinate> ownLocation() {
    const Globe* globe = Globe::getInstall();
    const QString latitude = globe->gpsLat.get();
    const QString longitude = globe->gpsLng.get();
    bool latitudeRead = false;
    bool longitudeRead = false;
    const TileGeometry::Coordinate at{latitude.toDouble(&latitudeRead), longitude.toDouble(&longitudeRead)};
    // Both texts must be "0" to mean no position: a single zero is a real place on the equator or
    // the prime meridian. Empty text fails the conversion and counts as none too.
    if (!latitudeRead || !longitudeRead ||
        (latitude == QLatin1String("0") && longitude == QLatin1String("0")))
        return std::nullopt;
    return at;
}

} // namespace

MapPanelView::MapPanelView(double latitude, double longitude, int zoom, QWidget* parent)
    : QWidget(parent), zoom_(std::clamp(zoom, TileGeometry::minZoom, TileGeometry::maxZoom)) {
    // Needs zoom_ already clamped, since world pixels have a meaning for one zoom level alone.
    centre_ = TileGeometry::worldPoint({latitude, longitude}, zoom_);
    const MapServers& servers = MapServers::current();
    if (!servers.tileTemplate.isEmpty()) {
        fetcher_ = new TileFetcher(servers.tileTemplate, servers.apiKey, this);
        connect(fetcher_, &TileFetcher::tileArrived, this, &MapPanelView::tileArrived);
        attribution_ = servers.attribution;
    }
    setAttribute(Qt::WA_AcceptTouchEvents);
    grabGesture(Qt::PinchGesture);
}

void MapPanelView::setMyLocationEnabled(bool enabled) {
    myLocation_ = enabled;
    update();
}

void MapPanelView::setMarker(const Marker& marker) {
    marker_ = marker;
    hasMarker_ = true;
    update();
}

double MapPanelView::latitude() const {
    return TileGeometry::coordinateOf(centre_, zoom_).latitude;
}

double MapPanelView::longitude() const {
    return TileGeometry::coordinateOf(centre_, zoom_).longitude;
}

// Takes the distance from the centre in world pixels, which are also widget pixels, and counts it
// from the middle of the widget.
QPointF MapPanelView::pointOf(double latitude, double longitude) const {
    return TileGeometry::worldPoint({latitude, longitude}, zoom_) - centre_ + QRectF(rect()).center();
}

// East and west the map goes round, while north and south it ends, so x wraps and y is clamped.
// fmod() keeps the sign, hence the correction: in a world 1024 wide, -10 becomes 1014 and 1030
// becomes 6.
void MapPanelView::moveCentre(const QPointF& centre) {
    const double size = TileGeometry::worldSize(zoom_);
    double x = std::fmod(centre.x(), size);
    if (x < 0)
        x += size;
    centre_ = QPointF(x, std::clamp(centre.y(), 0.0, size));
    askForTiles();
    update();
}

void MapPanelView::zoomAt(int steps, const QPointF& anchor) {
    const int zoom = std::clamp(zoom_ + steps, TileGeometry::minZoom, TileGeometry::maxZoom);
    if (zoom == zoom_)
        return;
    // The place under the anchor stays under it.
    const QPointF offset = anchor - QRectF(rect()).center();
    // A zoom step doubles the world's pixels. With the centre at 1000 and the anchor 100 right of
    // the middle, the place at 1100 moves to 2200 one step in; the new centre is 2100, and the
    // place is again 100 right of the middle.
    const QPointF world = (centre_ + offset) * std::ldexp(1.0, zoom - zoom_);
    zoom_ = zoom;
    tiles_.clear();
    // Comes before moveCentre(), which asks for the tiles of the new level.
    retryFailedTiles();
    moveCentre(world - offset);
}

void MapPanelView::pinchTo(double scale, const QPointF& anchor) {
    // The logarithm below has no finite value for zero or less.
    if (scale <= 0)
        return;
    // The scale counts from the start of the pinch, so just the difference to the steps already
    // taken is applied. Scales of 1.2, 1.5 and 3 round to 0, 1 and 2 steps, zooming in by one at
    // 1.5 and by one more at 3.
    const int steps = int(std::lround(std::log2(scale)));
    zoomAt(steps - pinchSteps_, anchor);
    pinchSteps_ = steps;
}

void MapPanelView::askForTiles() {
    if (!fetcher_)
        return;
    QSet<TileId> wanted;
    for (const TileGeometry::PlacedTile& placed : TileGeometry::tilesAround(centre_, size(), zoom_))
        wanted.insert(placed.tile);
    // Drops pictures that left the view, so the store does not grow as the map is dragged about.
    tiles_.removeIf([&](const auto& kept) { return !wanted.contains(kept.key()); });
    for (const TileId& tile : std::as_const(wanted))
        if (!tiles_.contains(tile))
            fetcher_->fetch(tile);
}

// Once per pan or zoom, not at every step of a drag, which would flood a failing server.
void MapPanelView::retryFailedTiles() {
    if (fetcher_)
        fetcher_->retryFailed();
}

void MapPanelView::tileArrived(const TileId& tile, const QImage& picture) {
    // The map may have moved or zoomed since the tile was asked for; a picture no longer in view
    // is dropped, as askForTiles() would have done.
    const bool wanted =
        std::ranges::any_of(TileGeometry::tilesAround(centre_, size(), zoom_),
                            [&](const TileGeometry::PlacedTile& placed) { return placed.tile == tile; });
    if (!wanted)
        return;
    tiles_.insert(tile, picture);
    update();
}

bool MapPanelView::event(QEvent* event) {
    if (event->type() == QEvent::Gesture) {
        auto* pinch =
            static_cast<QPinchGesture*>(static_cast<QGestureEvent*>(event)->gesture(Qt::PinchGesture));
        if (!pinch)
            return QWidget::event(event);
        // A new pinch starts from scale 1, so the steps of the last one must not count against it.
        if (pinch->state() == Qt::GestureStarted)
            pinchSteps_ = 0;
        pinchTo(pinch->totalScaleFactor(), mapFromGlobal(pinch->centerPoint()));
        event->accept();
        return true;
    }
    if (event->type() == QEvent::NativeGesture) {
        const auto* gesture = static_cast<QNativeGestureEvent*>(event);
        if (gesture->gestureType() == Qt::BeginNativeGesture) {
            nativeScale_ = 1;
            pinchSteps_ = 0;
        } else if (gesture->gestureType() == Qt::ZoomNativeGesture) {
            // A native gesture reports changes, not a total: two events of 0.1 multiply up to
            // 1.21, the running scale pinchTo() expects.
            nativeScale_ *= 1 + gesture->value();
            pinchTo(nativeScale_, gesture->position());
        }
        return true;
    }
    return QWidget::event(event);
}

void MapPanelView::resizeEvent(QResizeEvent*) {
    // The centre stays in the middle, so a larger widget reaches places whose tiles were not asked
    // for yet.
    askForTiles();
}

void MapPanelView::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton)
        return;
    // A set position also marks that a drag is going on; moves without it are ignored.
    dragFrom_ = event->position();
    retryFailedTiles();
}

void MapPanelView::mouseMoveEvent(QMouseEvent* event) {
    if (!dragFrom_)
        return;
    const QPointF moved = event->position() - *dragFrom_;
    dragFrom_ = event->position();
    // The map follows the finger, so the centre goes the other way: a move of 10 to the right
    // takes it 10 to the left.
    moveCentre(centre_ - moved);
}

void MapPanelView::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton)
        dragFrom_.reset();
}

void MapPanelView::wheelEvent(QWheelEvent* event) {
    // Fine wheels and touchpads send parts of a notch, which add up here. Three turns of 50 make
    // 150: one step, with 30 kept for the next. Division and remainder both round towards zero, so
    // turning back works alike.
    wheelAngle_ += event->angleDelta().y();
    const int steps = wheelAngle_ / wheelNotch;
    wheelAngle_ %= wheelNotch;
    zoomAt(steps, event->position());
    event->accept();
}

// Paints from back to front: the grid, the tiles that have arrived, then the texts, the position
// and the marker. A tile still on its way leaves the grid showing in its place.
void MapPanelView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    paintPanel(painter);
    for (const TileGeometry::PlacedTile& placed : TileGeometry::tilesAround(centre_, size(), zoom_)) {
        const auto tile = tiles_.constFind(placed.tile);
        if (tile != tiles_.cend())
            painter.drawImage(QRect(placed.topLeft, QSize(TileGeometry::tileSize, TileGeometry::tileSize)),
                              *tile);
    }
    if (!fetcher_)
        paintCornerText(painter, Tools::getLocalizedString(QStringLiteral("map_no_tile_server")),
                        Qt::AlignLeft | Qt::AlignBottom);
    paintOwnLocation(painter);
    paintMarker(painter);
    if (!attribution_.isEmpty())
        paintCornerText(painter, attribution_, Qt::AlignRight | Qt::AlignBottom);
}

void MapPanelView::paintPanel(QPainter& painter) const {
    painter.fillRect(rect(), QColor(0xe8, 0xe4, 0xd8));
    painter.setPen(QColor(0xc8, 0xc4, 0xb8));
    for (int x = 0; x < width(); x += 32)
        painter.drawLine(x, 0, x, height());
    for (int y = 0; y < height(); y += 32)
        painter.drawLine(0, y, width(), y);
}

void MapPanelView::paintCornerText(QPainter& painter, const QString& text, Qt::Alignment corner) const {
    const QFontMetrics metrics(painter.font());
    // The 8 pixels are the box's margins of 4 on either side, so even shortened text fits the
    // width.
    const QString shown = metrics.elidedText(text, Qt::ElideRight, width() - 8);
    QRect box = metrics.boundingRect(shown).adjusted(-4, -2, 4, 2);
    // QRect counts its bottom and right edges as inside, hence the 1 taken off here and below.
    box.moveBottom(height() - 1);
    if (corner & Qt::AlignRight)
        box.moveRight(width() - 1);
    else
        box.moveLeft(0);
    painter.fillRect(box, QColor(255, 255, 255, 200));
    painter.setPen(Qt::black);
    painter.drawText(box, Qt::AlignCenter, shown);
}

void MapPanelView::paintOwnLocation(QPainter& painter) const {
    const auto own = myLocation_ ? ownLocation() : std::nullopt;
    if (!own)
        return;
    painter.setBrush(QColor(0x1e, 0x88, 0xe5));
    painter.setPen(QPen(Qt::white, 2));
    painter.drawEllipse(pointOf(own->latitude, own->longitude), 6, 6);
}

void MapPanelView::paintMarker(QPainter& painter) const {
    if (!hasMarker_)
        return;
    const QPointF tip = pointOf(marker_.latitude, marker_.longitude);
    QPainterPath pin;
    pin.moveTo(tip);
    pin.lineTo(tip + QPointF(-9, -22));
    // The head is a circle of radius 10 centred 24 above the tip. Qt measures angles
    // counterclockwise from the right, so the arc starts at the lower left (210 degrees), runs
    // clockwise over the top and ends at the lower right, from where closing the path leads back
    // to the tip.
    pin.arcTo(QRectF(tip.x() - 10, tip.y() - 34, 20, 20), 210, -240);
    pin.closeSubpath();
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0xd3, 0x2f, 0x2f));
    painter.drawPath(pin);
    painter.setPen(Qt::black);
    // The box ends 36 above the tip, 2 clear of the pin's top, and the text sits at its bottom, so
    // a second line grows upwards.
    const QRectF label(tip.x() - 100, tip.y() - 70, 200, 34);
    painter.drawText(label, Qt::AlignHCenter | Qt::AlignBottom | Qt::TextWordWrap,
                     marker_.title +
                         (marker_.snippet.isEmpty() ? QString() : QLatin1Char('\n') + marker_.snippet));
}
