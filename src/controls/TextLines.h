#pragma once

#include <QFont>
#include <QList>
#include <QString>

#include <utility>

// The lines of a text wrapped at any character to a width, as the painter's text drawing breaks
// and places them. The text is laid out a piece at a time, so that a text of millions of
// characters never holds the glyphs of more than one piece; what stays is a few numbers a line.
class TextLines {
public:
    struct Line {
        int start = 0;
        int length = 0;
        qreal naturalWidth = 0;
        // The line's height as a layout reports it, and the unrounded one the painter adds up.
        qreal height = 0;
        qreal exactHeight = 0;
        // Where the painter puts the line: on whole pixels, below the lines before it.
        qreal top = 0;
    };

    TextLines() = default;
    // A new line in the text ("\n") starts a new line.
    TextLines(const QString& text, const QFont& font, qreal width);

    const QList<Line>& lines() const { return lines_; }
    // The widest line.
    qreal naturalWidth() const { return naturalWidth_; }
    // The lines' heights one under the other, as a layout of the whole text adds them up.
    qreal summedHeight() const { return summedHeight_; }
    // The height the painter takes for the text: from the first line's top to the last one's end.
    qreal paintedHeight() const;
    // The lines that reach into the band from top to bottom (in the text's own coordinates).
    std::pair<qsizetype, qsizetype> linesWithin(qreal top, qreal bottom) const;

    bool isFor(const QString& text, qreal width) const;

private:
    QString text_;
    qreal width_ = -1;
    QList<Line> lines_;
    qreal naturalWidth_ = 0;
    qreal summedHeight_ = 0;
};
