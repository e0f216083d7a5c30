/*
 * Shows one picture of the page and turns touches on it into a tap signal or a photo viewer.
 * Building from an entity picks the source, sets the frame from the grid corners and raises the
 * page's extents. A web picture comes later: the image starts empty, and setImageMode puts the
 * picture in and may lengthen the page. Painting reads tmpImage, the fill and the highlight, so a
 * change to them needs an update. Press and release share a one-shot timer that decides between
 * tap and long press.
 */
#include "controls/HImage.h"

#include "controls/BundleImage.h"
#include "controls/DownloadedPicture.h"
#include "controls/GridGeometry.h"
#include "controls/ScrollView.h"
#include "core/Globe.h"
#include "core/Logging.h"
#include "core/Tools.h"
#include "pagelink/ImageEntity.h"
#include "pagelink/ImageMirror.h"
#include "platform/PhotoBrowser.h"
#include "platform/TapOrDrag.h"

#include <QFileInfo>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPainter>

#include <cmath>

namespace {

const QString bundleErrorPicture = QStringLiteral("error.png");

} // namespace

HImage::HImage(QWidget* parent) : QWidget(parent) {
    resize(0, 0);
    pressTimer_.setSingleShot(true);
    // A finger resting on the picture opens it; the press must reach it before the finger lifts.
    TapOrDrag::setTakesLongPress(this);
}

HImage::HImage(std::shared_ptr<ImageEntity> entity, QWidget* parent) : HImage(parent) {
    imageEntity = std::move(entity);
    // An unknown type starts as TopLeft; a later setImageMode keeps the fill it finds instead.
    fill_ = fillOf(imageEntity->type).value_or(Fill::TopLeft);
    tmpImage = sourcePicture();
    const QRectF frame = entityFrame(tmpImage);
    setGeometry(frame.toRect());
    GridGeometry::raiseExtents(frame);
    if (imageEntity->jsImage) {
        jsImage = imageEntity->jsImage;
        jsImage->setImage(this);
    }
    connect(&pressTimer_, &QTimer::timeout, this, [this] {
        longPressed_ = true;
        longPress();
    });
}

std::optional<HImage::Fill> HImage::fillOf(int type) {
    switch (type) {
    case 0:
    case 1:
        return Fill::TopLeft;
    case 2:
        return Fill::Fit;
    case 3:
        return Fill::Stretch;
    case 4:
        return Fill::Centre;
    default:
        return std::nullopt;
    }
}

// A web address loads in the background; a Download file, the fallback or nothing is at hand.
QPixmap HImage::sourcePicture() {
    const QString& name = imageEntity->name;
    if (name.startsWith(QLatin1String("http"))) {
        loadFromWeb(name);
        return {};
    }
    if (!name.isEmpty()) {
        const QPixmap picture = DownloadedPicture::load(name);
        if (!picture.isNull()) {
            imagePath = Globe::getInstall()->downLoadPath.get() + QLatin1Char('/') + name;
            return picture;
        }
    }
    // Without a fallback name the image stays empty; a fallback that cannot be loaded gives way to
    // the bundled error picture.
    if (imageEntity->default_image.isEmpty())
        return {};
    const QPixmap fallback = DownloadedPicture::load(imageEntity->default_image);
    return fallback.isNull() ? BundleImage::pixmap(bundleErrorPicture) : fallback;
}

void HImage::loadFromWeb(const QString& address) {
    network_ = new QNetworkAccessManager(this);
    QNetworkRequest request(QUrl(address, QUrl::TolerantMode));
    // A transfer that stalls for 5 seconds is aborted and ends in the same finished signal, with
    // an error.
    request.setTransferTimeout(webTimeoutMilliseconds);
    QNetworkReply* reply = network_->get(request);
    // The reply finishes through the event loop, after the constructor is done, so a caller can
    // still connect to webPictureFinished. With this as context, an image destroyed meanwhile gets
    // no call.
    connect(reply, &QNetworkReply::finished, this, [this, reply] {
        reply->deleteLater();
        QPixmap picture;
        if (reply->error() == QNetworkReply::NoError)
            picture.loadFromData(reply->readAll());
        if (picture.isNull()) {
            qCWarning(lcControls) << "picture not loaded from" << reply->url().toDisplayString()
                                  << reply->errorString();
            emit webPictureFinished(false);
            return;
        }
        setImageMode(picture);
        emit webPictureFinished(true);
    });
}

// Between the corners the frame ends with the second corner's cell; its last row counts half a
// row in half-row layouts. A second corner not right of and below the first gives no area.
QRectF HImage::entityFrame(const QPixmap& picture) const {
    const Globe* globe = Globe::getInstall();
    const ImageEntity& e = *imageEntity;
    const double x = std::trunc(Tools::getPointx(e.x1, 0));
    const double y = std::trunc(Tools::getPointy(e.y1, 0));
    // Both must be 0 for the picture's own size; a single 0 counts as a corner.
    if (e.x2 == 0 && e.y2 == 0)
        return QRectF(x, y, picture.width(), picture.height());
    const double x2p = Tools::getPointx(e.x2, 0);
    const double y2p = Tools::getPointy(e.y2, 0);
    if (x2p <= x || y2p <= y) {
        qCWarning(lcControls) << "image corners out of order:" << e.x1 << e.y1 << e.x2 << e.y2;
        return QRectF(x, y, 0, 0);
    }
    const int d = globe->HalfRowMode == 0 || globe->HalfRowMode == 1 ? 2 : 1;
    // The second corner is where its cell begins, so one cell is added: from x 100 to 180 with
    // cells 10 wide the width is 90. With rows 24 high, y 48 to 96 gives 60 in half-row mode 0 or
    // 1, otherwise 72.
    return QRectF(x, y, x2p - x + globe->bitmap, y2p - y + globe->clospan_height / d);
}

void HImage::setImageMode(const QPixmap& picture) {
    tmpImage = picture;
    // An image laid between two corners keeps its frame; one at its own size takes the new
    // picture's.
    if (imageEntity && imageEntity->x2 == 0 && imageEntity->y2 == 0)
        setGeometry(QRectF(std::trunc(Tools::getPointx(imageEntity->x1, 0)),
                           std::trunc(Tools::getPointy(imageEntity->y1, 0)), picture.width(),
                           picture.height())
                        .toRect());
    if (imageEntity)
        fill_ = fillOf(imageEntity->type).value_or(fill_);
    update();
    Globe* globe = Globe::getInstall();
    // QRect's bottom is the last row inside, so 1 is added: top 100 and height 50 give 149, and
    // the edge is 150.
    if (geometry().bottom() + 1 > globe->highestUI) {
        globe->highestUI = static_cast<float>(geometry().bottom() + 1);
        if (auto* page = qobject_cast<ScrollView*>(globe->contentView.get().data()))
            page->setContentSize(QSizeF(page->contentSize().width(), globe->highestUI));
    }
}

// Takes the part after the last slash, so a/b.png loads b.png. The frame stays, and a name that
// loads nothing keeps the old picture.
void HImage::jsResetImage(const QString& name) {
    const QString file = name.section(QLatin1Char('/'), -1);
    const QPixmap picture = DownloadedPicture::load(file);
    if (picture.isNull())
        return;
    tmpImage = picture;
    update();
}

QRectF HImage::pictureArea() const {
    const QSizeF own = tmpImage.deviceIndependentSize();
    const QRectF bounds(rect());
    switch (fill_) {
    case Fill::Fit: {
        // A 200 x 100 picture in a 100 x 100 view becomes 100 x 50 and starts 25 below the top.
        QRectF area(QPointF(), own.scaled(bounds.size(), Qt::KeepAspectRatio));
        area.moveCenter(bounds.center());
        return area;
    }
    case Fill::Stretch:
        return bounds;
    case Fill::Centre: {
        QRectF area(QPointF(), own);
        area.moveCenter(bounds.center());
        return area;
    }
    case Fill::TopLeft:
        break;
    }
    return QRectF(QPointF(), own);
}

void HImage::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setClipRect(rect());
    // The area is in view units and the source rectangle in picture pixels, which differ when the
    // pixmap has a pixel ratio other than 1.
    if (!tmpImage.isNull())
        painter.drawPixmap(pictureArea(), tmpImage, QRectF(tmpImage.rect()));
    if (!highlighted_)
        return;
    QColor grey(220, 220, 220);
    grey.setAlphaF(0.8f);
    QLinearGradient overlay(0, 0, 0, height());
    overlay.setColorAt(0.5, grey);
    overlay.setColorAt(1, grey);
    painter.fillRect(rect(), overlay);
}

void HImage::setHighlighted(bool highlighted) {
    highlighted_ = highlighted;
    update();
}

void HImage::longPress() {
    if (photoBrower)
        photoBrower->close();
    photoBrower = new PhotoBrowser(tmpImage, this);
    photoBrower->present();
}

void HImage::mousePressEvent(QMouseEvent*) {
    setHighlighted(true);
    // Cleared at the press and not at the release, which after a long press must still see it set
    // and emit no tap.
    longPressed_ = false;
    pressTimer_.start(longPressMilliseconds);
}

// Moves are accepted here; QWidget's own handler would pass them on to the parent.
void HImage::mouseMoveEvent(QMouseEvent*) {}

void HImage::mouseReleaseEvent(QMouseEvent* event) {
    setHighlighted(false);
    pressTimer_.stop();
    if (!longPressed_ && rect().contains(event->position().toPoint()))
        emit tapped(this);
}
