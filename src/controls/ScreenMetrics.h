#pragma once

#include <QFont>
#include <QRect>
#include <QSize>

// What a screen of the terminal's own (a tag finder, the batch sending screen) is laid out for: the
// width and height Globe holds, and the size of its controls and texts, larger on a tablet
// (Globe.isIpad) by the factor of the tablet's list rows over the phone's (60 to 40 points).
class ScreenMetrics {
public:
    static constexpr qreal tabletScale = 1.5;

    ScreenMetrics(const QSize& size, bool tablet);
    // The screen Globe holds now.
    static ScreenMetrics current();
    // A screen of this size, the device kind as Globe has it.
    static ScreenMetrics ofSize(const QSize& size);

    int width() const { return size_.width(); }
    int height() const { return size_.height(); }
    bool isLandscape() const { return width() > height(); }
    // A length of the phone's design at this screen's size.
    int scaled(qreal points) const;
    QRect scaled(const QRectF& frame) const;
    // The system font at the phone design's pixel size, scaled.
    QFont font(qreal pixels) const;
    // The system font at the application's size, scaled.
    QFont font() const;

private:
    QSize size_;
    qreal scale_;
};
