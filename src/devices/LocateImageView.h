#pragma once

#include <QImage>
#include <QMap>
#include <QPointer>
#include <QWidget>

#include <optional>

class QVariantAnimation;

// An endless turn about the view's centre.
struct RotationAnimation {
    double toRadians = 6.283185307179586;
    int durationMs = 1000;
    bool cumulative = true;
    int repeatCount = -1;
};

// An image view of the tag-locating screen: the image fitted into the view, turned by the rotation
// animation it holds under a key.
class LocateImageView : public QWidget {
    Q_OBJECT
public:
    explicit LocateImageView(QWidget* parent = nullptr);

    const std::optional<QImage>& image() const { return image_; }
    void setImage(const std::optional<QImage>& image);
    // Without one the view shows what is under it.
    void setBackgroundColor(const std::optional<QColor>& colour);
    // Stretched over the whole view rather than fitted into it.
    void setScaledContents(bool scaled) { scaled_ = scaled; }

    void addAnimation(const RotationAnimation& animation, const QString& key);
    QVariantAnimation* animationForKey(const QString& key) const;
    void removeAnimationForKey(const QString& key);
    double rotationRadians() const { return radians_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::optional<QImage> image_;
    std::optional<QColor> background_;
    QMap<QString, QPointer<QVariantAnimation>> animations_;
    double radians_ = 0.0;
    bool scaled_ = false;
};
