#include "controls/TextLines.h"

#include <QFontMetricsF>
#include <QTextLayout>

#include <algorithm>
#include <cmath>

namespace {

// Characters laid out at once: a few hundred kilobytes of glyphs.
constexpr int firstPieceLength = 8192;

// The lines of the piece of the text from the position on; the last one is cut by the piece's end
// unless the piece reaches the end of the text.
QList<TextLines::Line> piece(const QString& text, int from, int length, const QFont& font, qreal width) {
    QString part = text.mid(from, length);
    part.replace(QLatin1Char('\n'), QChar::LineSeparator);
    QTextLayout layout(part, font);
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAnywhere);
    layout.setTextOption(option);
    layout.beginLayout();
    QList<TextLines::Line> lines;
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(width);
        lines.append({from + line.textStart(), line.textLength(), line.naturalTextWidth(), line.height(),
                      line.ascent() + line.descent(), 0});
    }
    layout.endLayout();
    return lines;
}

} // namespace

TextLines::TextLines(const QString& text, const QFont& font, qreal width) : text_(text), width_(width) {
    int from = 0;
    int pieceLength = firstPieceLength;
    for (;;) {
        const bool reachesEnd = qsizetype(from) + pieceLength >= text.size();
        QList<Line> found = piece(text, from, pieceLength, font, width);
        if (!reachesEnd) {
            // One line longer than the piece: a longer piece.
            if (found.size() < 2) {
                pieceLength *= 2;
                continue;
            }
            found.removeLast();
        }
        lines_.append(found);
        if (reachesEnd)
            break;
        from = found.last().start + found.last().length;
    }
    // The painter starts each line on a whole pixel, the font's leading below the line before.
    const qreal leading = QFontMetricsF(font).leading();
    qreal bottom = -leading;
    for (Line& line : lines_) {
        line.top = std::ceil(bottom + leading);
        bottom = line.top + line.exactHeight;
        naturalWidth_ = std::max(naturalWidth_, line.naturalWidth);
        summedHeight_ += line.height;
    }
}

qreal TextLines::paintedHeight() const {
    return lines_.isEmpty() ? 0 : lines_.last().top + lines_.last().exactHeight;
}

std::pair<qsizetype, qsizetype> TextLines::linesWithin(qreal top, qreal bottom) const {
    const auto first = std::partition_point(
        lines_.begin(), lines_.end(), [top](const Line& line) { return line.top + line.exactHeight < top; });
    const auto end =
        std::partition_point(first, lines_.end(), [bottom](const Line& line) { return line.top <= bottom; });
    return {first - lines_.begin(), end - lines_.begin()};
}

bool TextLines::isFor(const QString& text, qreal width) const {
    return width == width_ && text.size() == text_.size() &&
           (text.constData() == text_.constData() || text == text_);
}
