/*
 * Draws shadows through two event filters, each a named child object of the widget it watches.
 * ShadowCast sits on the control, holds its shadow and asks the parent to repaint where that
 * falls; ShadowLayer sits on the parent and draws the shadows of its children at each paint event.
 * castOn creates or changes the ShadowCast, which in turn makes sure the parent has a layer. The
 * picture comes from shadowPicture, which shares blurred pixmaps through QPixmapCache.
 */
#include "controls/DropShadow.h"

#include <QEvent>
#include <QImage>
#include <QMoveEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QPixmapCache>
#include <QResizeEvent>
#include <QWidget>

#include <cmath>

// Qt's own blur, the one behind its drop shadow effect, so the shadows look as they did; QtWidgets
// exports it without declaring it in a public header.
Q_DECL_IMPORT void qt_blurImage(QPainter* painter, QImage& blurImage, qreal radius, bool quality,
                                bool alphaOnly, int transposed = 0);

namespace {

const QString castName = QStringLiteral("tarvo-drop-shadow");
const QString layerName = QStringLiteral("tarvo-shadow-layer");

// Paints, before the widget's own paint, the shadows its children cast.
class ShadowLayer : public QObject {
public:
    explicit ShadowLayer(QWidget& parent) : QObject(&parent) {
        setObjectName(layerName);
        parent.installEventFilter(this);
    }

    static void ensureOn(QWidget& parent) {
        // One layer serves all children; a second would draw each shadow twice and darken it.
        if (!parent.findChild<QObject*>(layerName, Qt::FindDirectChildrenOnly))
            new ShadowLayer(parent);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint && watched == parent())
            paintUnder(*static_cast<QWidget*>(watched), static_cast<QPaintEvent*>(event)->region());
        return false;
    }

private:
    static void paintUnder(QWidget& parent, const QRegion& dirty) {
        QPainter painter;
        for (QObject* child : parent.children()) {
            // The child list also holds plain objects, this layer among them; the check makes the
            // cast below valid.
            if (!child->isWidgetType())
                continue;
            const auto* control = static_cast<QWidget*>(child);
            const DropShadow* shadow = control->isHidden() ? nullptr : DropShadow::of(*control);
            if (!shadow || !dirty.intersects(shadow->reach(control->geometry())))
                continue;
            // The painter is begun at the first shadow that meets the dirty region, so a paint
            // that touches none opens no painter.
            if (!painter.isActive()) {
                painter.begin(&parent);
                painter.setClipRegion(dirty);
            }
            shadow->paint(painter, control->geometry());
        }
    }
};

// The shadow a control casts, kept on the control; it repaints the parent where the shadow falls
// as the control moves, resizes, shows or hides.
class ShadowCast : public QObject {
public:
    ShadowCast(QWidget& control, const DropShadow& shadow) : QObject(&control), shadow(shadow) {
        setObjectName(castName);
        control.installEventFilter(this);
        // A control that already has a parent gets no ParentChange event for it, so the layer is
        // set up here.
        follow(control);
    }

    void change(QWidget& control, const DropShadow& next) {
        if (next == shadow)
            return;
        // Asked for with the old values and again with the new, since their reach can differ and
        // remains of the old shadow would stay. update only schedules the paint, so both areas are
        // drawn with the new shadow.
        repaintUnder(control, control.geometry());
        shadow = next;
        repaintUnder(control, control.geometry());
    }

    void repaintUnder(const QWidget& control, const QRect& frame) const {
        if (QWidget* parent = control.parentWidget())
            parent->update(shadow.reach(frame));
    }

    DropShadow shadow;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched != parent())
            return false;
        auto& control = *static_cast<QWidget*>(watched);
        switch (event->type()) {
        case QEvent::Move:
            // The geometry is already the new one when the event arrives, so the area left behind
            // is rebuilt from oldPos; Resize does the same with oldSize.
            repaintUnder(control, QRect(static_cast<QMoveEvent*>(event)->oldPos(), control.size()));
            repaintUnder(control, control.geometry());
            break;
        case QEvent::Resize:
            repaintUnder(control, QRect(control.pos(), static_cast<QResizeEvent*>(event)->oldSize()));
            repaintUnder(control, control.geometry());
            break;
        case QEvent::Show:
        case QEvent::Hide:
            repaintUnder(control, control.geometry());
            break;
        // The new parent may have no layer yet. The old parent's layer can stay, as it looks only
        // at the children present when it paints.
        case QEvent::ParentChange:
            follow(control);
            break;
        default:
            break;
        }
        return false;
    }

private:
    void follow(QWidget& control) {
        if (QWidget* parent = control.parentWidget())
            ShadowLayer::ensureOn(*parent);
        repaintUnder(control, control.geometry());
    }
};

ShadowCast* castOf(const QWidget& widget) {
    // ShadowCast has no Q_OBJECT, so it is looked up by name and then cast with dynamic_cast; a
    // null result passes through as null.
    return dynamic_cast<ShadowCast*>(widget.findChild<QObject*>(castName, Qt::FindDirectChildrenOnly));
}

int margin(const DropShadow& shadow) {
    // Rounded up so a fractional blur keeps its full width: 2.5 needs 3 pixels on each side.
    return static_cast<int>(std::ceil(shadow.blurRadius));
}

// The blurred, coloured shape of a control of this size, its frame at (margin, margin).
QPixmap shadowPicture(const DropShadow& shadow, const QSize& size) {
    // The key names what changes the picture. The offset is left out because paint applies it as a
    // position, so shadows that differ only in offset share one picture. A new field that alters
    // the look has to be added here.
    const QString key = QStringLiteral("tarvo-shadow:%1x%2:%3:%4:%5")
                            .arg(size.width())
                            .arg(size.height())
                            .arg(shadow.blurRadius)
                            .arg(shadow.cornerRadius)
                            .arg(shadow.color.rgba());
    QPixmap picture;
    if (QPixmapCache::find(key, &picture))
        return picture;
    const int edge = margin(shadow);
    // A control of 100 by 40 with blur 3 needs 106 by 46, with the shape at (3, 3).
    QImage shape(size + QSize(2 * edge, 2 * edge), QImage::Format_ARGB32_Premultiplied);
    shape.fill(Qt::transparent);
    {
        // The scope ends this painter before the image is handed to the blur.
        QPainter painter(&shape);
        painter.setRenderHint(QPainter::Antialiasing);
        QPainterPath path;
        path.addRoundedRect(QRectF(QPointF(edge, edge), QSizeF(size)), shadow.cornerRadius,
                            shadow.cornerRadius);
        painter.fillPath(path, Qt::black);
    }
    QImage blurred(shape.size(), QImage::Format_ARGB32_Premultiplied);
    blurred.fill(Qt::transparent);
    {
        QPainter painter(&blurred);
        // Only coverage is blurred. SourceIn then lays the colour over it in proportion: a colour
        // of alpha 204 on half coverage ends at about 102.
        qt_blurImage(&painter, shape, shadow.blurRadius, false, true);
        painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
        painter.fillRect(blurred.rect(), shadow.color);
    }
    picture = QPixmap::fromImage(blurred);
    QPixmapCache::insert(key, picture);
    return picture;
}

} // namespace

DropShadow DropShadow::gradientStyle(qreal cornerRadius) {
    // Alpha 204 of 255 is black at 80 percent.
    return {QPointF(1, 1), 3, QColor(0, 0, 0, 204), cornerRadius};
}

void DropShadow::castOn(QWidget& widget) const {
    // An existing cast is changed in place, because castOf expects one per control.
    if (ShadowCast* cast = castOf(widget))
        cast->change(widget, *this);
    else
        new ShadowCast(widget, *this);
}

void DropShadow::removeFrom(QWidget& widget) {
    if (ShadowCast* cast = castOf(widget)) {
        // The area has to be worked out while the shadow still exists. The paint itself comes
        // later, when the cast is gone, and so clears it.
        cast->repaintUnder(widget, widget.geometry());
        delete cast;
    }
}

bool DropShadow::isCastOn(const QWidget& widget) {
    return castOf(widget) != nullptr;
}

// The pointer leads into the control's ShadowCast, so it is valid only until removeFrom or the end
// of the control.
const DropShadow* DropShadow::of(const QWidget& widget) {
    const ShadowCast* cast = castOf(widget);
    return cast ? &cast->shadow : nullptr;
}

QRect DropShadow::reach(const QRect& frame) const {
    const int edge = margin(*this);
    // A frame at (10, 10) of 100 by 40 with offset (1, 1) and blur 3 gives (8, 8) and 106 by 46,
    // the size of the cached picture; paint relies on the two matching.
    return frame.translated(offset.toPoint()).adjusted(-edge, -edge, edge, edge);
}

void DropShadow::paint(QPainter& painter, const QRect& frame) const {
    if (frame.isEmpty() || blurRadius < 0)
        return;
    painter.drawPixmap(reach(frame).topLeft(), shadowPicture(*this, frame.size()));
}
