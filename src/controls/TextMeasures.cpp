/*
 * Looks for a kept size before calling measure(); a font sized in points has a pixelSize() of -1
 * and bypasses the cache.
 */
#include "controls/TextMeasures.h"

QSize TextMeasures::of(const QString& text, const QFont& font, int width,
                       const std::function<QSize()>& measure) {
    if (font.pixelSize() <= 0)
        return measure();
    Key key{text, font, width};
    if (const QSize* kept = sizes_.object(key))
        return *kept;
    const QSize size = measure();
    sizes_.insert(std::move(key), new QSize(size));
    return size;
}
