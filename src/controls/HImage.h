#pragma once

#include <QPixmap>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <memory>

class ImageMirror;
class PhotoBrowser;
class QNetworkAccessManager;
struct ImageEntity;

// A picture of the page: from the Download folder, from a web address (loaded in the background,
// the empty image staying when it fails) or a fallback; laid out between two grid corners or at
// its own size. A touch lays a light overlay on it, a long press opens the photo viewer, and a tap
// is reported for the page runner to act on.
class HImage : public QWidget {
    Q_OBJECT
public:
    enum class Fill { TopLeft, Fit, Stretch, Centre };
    static constexpr int webTimeoutMilliseconds = 5000;
    static constexpr int longPressMilliseconds = 500;

    // The empty image the page runner puts in an image's place until it is built.
    explicit HImage(QWidget* parent = nullptr);
    HImage(std::shared_ptr<ImageEntity> entity, QWidget* parent = nullptr);

    void setImageMode(const QPixmap& picture);
    void jsResetImage(const QString& name);
    void longPress();
    void setHighlighted(bool highlighted);
    bool isHighlighted() const { return highlighted_; }
    Fill fill() const { return fill_; }
    // The rectangle of the view the picture is drawn into.
    QRectF pictureArea() const;

    std::shared_ptr<ImageEntity> imageEntity;
    QString imagePath;
    QPointer<ImageMirror> jsImage;
    QPointer<PhotoBrowser> photoBrower;
    QPixmap tmpImage;

signals:
    void tapped(HImage* image);
    // A picture from a web address arrived, or its load failed.
    void webPictureFinished(bool loaded);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    QPixmap sourcePicture();
    void loadFromWeb(const QString& address);
    QRectF entityFrame(const QPixmap& picture) const;
    static std::optional<Fill> fillOf(int type);

    Fill fill_ = Fill::TopLeft;
    bool highlighted_ = false;
    bool longPressed_ = false;
    QTimer pressTimer_;
    QNetworkAccessManager* network_ = nullptr;
};
