#pragma once

#include <QObject>
#include <QPointer>
#include <QWidget>

class HImage;

// A tap on an input's icon (scan, calendar or file) or on an image with a link. It watches the
// icon's widget and reports a press and release inside it; relativeInput is the input the icon
// belongs to, or the image, which the page controller's tap handlers read.
class UIScanImageTapGestureRecognizer : public QObject {
    Q_OBJECT
public:
    // Watches view and lives as long as it does.
    explicit UIScanImageTapGestureRecognizer(QWidget* view);
    // Reports the image's own taps: the image tells them from the long press that opens its
    // picture, which follows no link.
    explicit UIScanImageTapGestureRecognizer(HImage* image);

    QWidget* view() const { return view_; }
    QWidget* relativeInput() const { return relativeInput_; }
    void setRelativeInput(QWidget* input) { relativeInput_ = input; }

signals:
    void tapped(UIScanImageTapGestureRecognizer* recognizer);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* view_;
    QPointer<QWidget> relativeInput_;
    bool pressed_ = false;
};
