#include "controls/SingleLine.h"

#include <QPainter>
#include <QTextBoundaryFinder>
#include <QTextLayout>

#include <algorithm>

namespace {

// Characters laid out at once: a few hundred kilobytes of glyphs.
constexpr qsizetype pieceLength = 4096;
// As the painter lays out a line that does not wrap.
constexpr qreal unwrapped = 0x01000000;
constexpr int flags = Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine;

// The end of the piece from the position on: a whole number of characters as the eye sees them,
// so that no accent or surrogate pair is split from its letter.
qsizetype pieceEnd(const QString& text, qsizetype from) {
    const qsizetype cut = from + pieceLength;
    if (cut >= text.size())
        return text.size();
    const qsizetype windowStart = cut - 32;
    const QString window = text.mid(windowStart, 64);
    QTextBoundaryFinder graphemes(QTextBoundaryFinder::Grapheme, window);
    graphemes.setPosition(cut - windowStart);
    if (graphemes.isAtBoundary())
        return cut;
    const qsizetype before = graphemes.toPreviousBoundary();
    return before > 0 ? windowStart + before : cut;
}

struct PieceLine {
    qreal advance = 0;
    qreal ascent = 0;
    qreal descent = 0;
};

PieceLine layOut(QString piece, const QFont& font) {
    // The painter draws line breaks on a single line as spaces.
    piece.replace(QLatin1Char('\n'), QLatin1Char(' ')).replace(QLatin1Char('\r'), QLatin1Char(' '));
    QTextLayout layout(piece, font);
    QTextOption option;
    option.setWrapMode(QTextOption::NoWrap);
    option.setFlags(QTextOption::IncludeTrailingSpaces);
    layout.setTextOption(option);
    layout.beginLayout();
    QTextLine line = layout.createLine();
    line.setLineWidth(unwrapped);
    const PieceLine found{line.horizontalAdvance(), line.ascent(), line.descent()};
    layout.endLayout();
    return found;
}

} // namespace

SingleLine::SingleLine(const QString& text, const QFont& font, qreal width) : text_(text), width_(width) {
    // Past the width, one piece more, so that the glyphs at the band's edge are shaped as in the
    // whole line.
    int piecesPastWidth = 0;
    for (qsizetype from = 0; from < text.size();) {
        const qsizetype end = pieceEnd(text, from);
        const PieceLine piece = layOut(text.mid(from, end - from), font);
        ascent_ = std::max(ascent_, piece.ascent);
        descent_ = std::max(descent_, piece.descent);
        if (piecesPastWidth < 2) {
            shownLength_ = end;
            advance_ += piece.advance;
            shownAscent_ = std::max(shownAscent_, piece.ascent);
            shownDescent_ = std::max(shownDescent_, piece.descent);
            if (advance_ > width || piecesPastWidth > 0)
                ++piecesPastWidth;
        }
        from = end;
    }
}

bool SingleLine::isFor(const QString& text, qreal width) const {
    return width == width_ && text.size() == text_.size() &&
           (text.constData() == text_.constData() || text == text_);
}

void SingleLine::draw(QPainter& painter, const QRectF& band) const {
    if (shownLength_ == text_.size()) {
        painter.drawText(band, flags, text_);
        return;
    }
    // The part is centred by its own height: moved to the baseline of the whole line, and kept to
    // the band as the whole line would be.
    const qreal shift = (ascent_ - descent_) / 2 - (shownAscent_ - shownDescent_) / 2;
    painter.save();
    painter.setClipRect(band, Qt::IntersectClip);
    painter.drawText(band.translated(0, shift), flags | Qt::TextDontClip, text_.left(shownLength_));
    painter.restore();
}
