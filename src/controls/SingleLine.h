#pragma once

#include <QFont>
#include <QString>

class QPainter;
class QRectF;

// A text on one line that never wraps, drawn as the painter draws it left-aligned and centred from
// top to bottom in a band. A long text is laid out a piece at a time: its height comes from all
// of it, and only the part that reaches past the band's width is drawn.
class SingleLine {
public:
    SingleLine() = default;
    SingleLine(const QString& text, const QFont& font, qreal width);

    bool isFor(const QString& text, qreal width) const;
    // The advance of the whole line, or of a part of it wider than the width.
    qreal advance() const { return advance_; }
    // The band's width is the one the line was laid out for.
    void draw(QPainter& painter, const QRectF& band) const;

private:
    QString text_;
    qreal width_ = -1;
    qsizetype shownLength_ = 0;
    qreal advance_ = 0;
    // Of the whole line, and of the part drawn.
    qreal ascent_ = 0;
    qreal descent_ = 0;
    qreal shownAscent_ = 0;
    qreal shownDescent_ = 0;
};
