#pragma once

#include <QCache>
#include <QFont>
#include <QSize>
#include <QString>

#include <functional>

// Sizes of texts as laid out in a font at a width, kept across widgets: laying a wrapped text out
// is the dearest part of showing an alert, and the alerts show the same few texts again and again.
// A size is kept only for a font sized in pixels, which measures the same on every screen.
class TextMeasures {
public:
    explicit TextMeasures(qsizetype capacity) : sizes_(capacity) {}

    // The size kept for the text, font and width, or else the one measure() gives.
    QSize of(const QString& text, const QFont& font, int width, const std::function<QSize()>& measure);

private:
    struct Key {
        QString text;
        QFont font;
        int width;

        bool operator==(const Key&) const = default;
        friend size_t qHash(const Key& key, size_t seed) {
            return qHashMulti(seed, key.text, key.font, key.width);
        }
    };
    QCache<Key, QSize> sizes_;
};
