/*
 * Places a text on the page grid and paints it without QLabel's own drawing. The constructor works
 * in a fixed order: the font comes first because measuring needs it, then the text, its size and
 * the frame, and last the background, whose picture needs the frame's width. Painting goes through
 * wrapped lines, or through a single line for a belt, and both are kept between repaints. The
 * setters only store a value and ask for a repaint.
 */
#include "controls/Text.h"

#include "controls/DownloadedPicture.h"
#include "controls/GridGeometry.h"
#include "controls/TextLines.h"
#include "core/Globe.h"
#include "core/Tools.h"
#include "pagelink/TextEntity.h"

#include <QPaintEvent>
#include <QPainter>

#include <cmath>
#include <utility>

namespace {

constexpr qreal unlimited = 1.0e6;

bool isBatchValueName(const QString& name) {
    return name.startsWith(QLatin1Char('='));
}

} // namespace

Text::Text(std::shared_ptr<TextEntity> entity, QWidget* parent)
    : QLabel(parent), textEntity(std::move(entity)) {
    const TextEntity& e = *textEntity;
    const Globe* globe = Globe::getInstall();
    belt_ = e.name.toUpper() == QLatin1String("DRAWBELT");
    QPointF origin = GridGeometry::origin(e.point_x, e.adjustX, e.point_y, e.adjustY);
    if (belt_)
        origin.setX(0);
    scale_ = GridGeometry::sizeScale(e.size);
    fontPoints_ = globe->fontSize * scale_;
    setFont(GridGeometry::font(fontPoints_));

    const QString text = shownText();
    const Measure size = measure(text);
    isBgImg_ = DownloadedPicture::namesPicture(e.bgColor);
    const QRectF frame = frameFor(origin, size);
    GridGeometry::raiseExtents(frame, !belt_);
    setGeometry(frame.toRect());
    if (!belt_ && e.width < 1)
        GridGeometry::markWidthFromText(this);
    setText(text);

    // The picture is requested at the frame's width and the measured text's height; as a brush it
    // repeats when the frame is larger than the picture.
    if (isBgImg_)
        paintBackground(DownloadedPicture::scaled(e.bgColor, QSizeF(frame.width(), size.height)));
    else
        background_ = Tools::colorWithHexString(e.bgColor).value_or(QColor(Qt::transparent));
    textColor_ = Tools::colorWithHexString(e.fgColor).value_or(QColor(Qt::white));
    if (!belt_) {
        // Mode 4 is right, 5 is centred and any other value left; a belt skips this and keeps the
        // default left.
        lineAlignment_ = e.mode == 4 ? Qt::AlignRight : e.mode == 5 ? Qt::AlignHCenter : Qt::AlignLeft;
        setWordWrap(true);
    }
    // Zero means shown here; any other value hides the text.
    setHidden(e.visible != 0);
    if (e.position != 0)
        showPosition();
}

QString Text::shownText() const {
    const TextEntity& e = *textEntity;
    const Globe* globe = Globe::getInstall();
    // The "=" prefix is tested first, so it wins on a pop-up too: "=total" looks up "total" in the
    // previous batch page's values. A key without an entry gives an empty text, not the entity's
    // value.
    if (isBatchValueName(e.name))
        return globe->previousBatchPageParams.get().value(e.name.mid(1)).toString();
    if (globe->isShowPopup && !e.name.isEmpty())
        return globe->popupDict.get().value(e.name).toString();
    return e.value;
}

// Wrapped at character boundaries within the text's cells; a text of no width is not wrapped.
Text::Measure Text::measure(const QString& text) const {
    const TextEntity& e = *textEntity;
    const qreal limit = e.width >= 1 ? e.width * Globe::getInstall()->bitmap : unlimited;
    const TextLines lines(text, font(), limit);
    Measure size;
    size.width = lines.naturalWidth();
    // An empty text gets no height, yet still counts as one line below, so a frame sized by lines
    // keeps one row.
    size.height = text.isEmpty() ? 0 : lines.summedHeight();
    if (!isBatchValueName(e.name)) {
        size.width = std::ceil(size.width);
        size.height = std::ceil(size.height);
    }
    size.lines = std::max(int(lines.lines().size()), 1);
    return size;
}

const TextLines& Text::linesAt(qreal width) const {
    // Only text and width are compared, so the kept lines rely on the font staying as the
    // constructor set it. A call with another width replaces them, and references returned earlier
    // then see the new lines.
    if (!lines_.isFor(text(), width))
        lines_ = TextLines(text(), font(), width);
    return lines_;
}

QRectF Text::frameFor(const QPointF& origin, const Measure& size) const {
    const TextEntity& e = *textEntity;
    const Globe* globe = Globe::getInstall();
    const qreal cell = globe->bitmap;
    const qreal row = globe->clospan_height;
    // -1 marks a height the entity leaves open; each branch below then picks its own.
    const qreal rows = e.height >= 1 ? e.height * row : -1;
    if (belt_)
        return QRectF(origin, QSizeF(globe->screenWidth, rows >= 0 ? rows : row * scale_));
    if (!e.name.isEmpty())
        return QRectF(origin,
                      QSizeF(e.width >= 1 ? e.width * cell : size.width, rows >= 0 ? rows : size.height));
    // An unnamed text with a set width grows by whole grid rows: 3 lines at a row of 20 and a
    // scale of 1.5 give a height of 90.
    if (e.width >= 1)
        return QRectF(origin, QSizeF(e.width * cell, rows >= 0 ? rows : size.lines * row * scale_));
    // With neither name nor width the text takes its natural width and is at least one row high.
    return QRectF(origin, QSizeF(size.width, rows >= 0 ? rows : std::max(size.height, row)));
}

void Text::paintBackground(const QPixmap& picture) {
    background_ = picture.isNull() ? QBrush(Qt::transparent) : QBrush(picture);
}

void Text::setTextColor(const QColor& color) {
    textColor_ = color;
    update();
}

void Text::setBackgroundColor(const QColor& color) {
    background_ = color;
    update();
}

void Text::showPosition() {
    const AlignmentCode code = GridGeometry::alignmentCode(textEntity->position);
    // Two entries here make textRectForBounds ignore lineAlignment_ and verticalAlignment_; with
    // position 0 the list stays empty and those two decide.
    typeArray = {QString::number(code.horizontal), QString::number(code.vertical)};
    update();
}

void Text::setVerticalAlignment(int alignment) {
    verticalAlignment_ = alignment;
    update();
}

QRectF Text::textRectForBounds(const QRectF& bounds) const {
    const TextLines& used = linesAt(bounds.width());
    QRectF r(bounds.topLeft(), QSizeF(std::min(used.naturalWidth(), bounds.width()),
                                      std::min(used.paintedHeight(), bounds.height())));
    const qreal spareX = bounds.width() - r.width();
    const qreal spareY = bounds.height() - r.height();
    if (typeArray.size() == 2) {
        const int h = typeArray.at(0).toInt();
        const int v = typeArray.at(1).toInt();
        r.moveLeft(h == 3 ? spareX / 2 : h == 2 ? spareX : bounds.x());
        r.moveTop(v == 3 ? spareY / 2 : v == 2 ? spareY : bounds.y());
        return r;
    }
    r.moveLeft(bounds.x() + (lineAlignment_ == Qt::AlignRight     ? spareX
                             : lineAlignment_ == Qt::AlignHCenter ? spareX / 2
                                                                  : 0));
    // 2 is the bottom, 0 the top and anything else the middle: a text 40 high in bounds of 100
    // moves down by 60, 0 or 30.
    r.moveTop(verticalAlignment_ == 2   ? bounds.y() + spareY
              : verticalAlignment_ == 0 ? bounds.y()
                                        : bounds.y() + spareY / 2);
    return r;
}

void Text::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    painter.fillRect(rect(), background_);
    painter.setPen(textColor_);
    painter.setFont(font());
    if (belt_) {
        drawBeltText(painter);
        return;
    }
    drawLines(painter, event->rect());
}

// Only the lines that reach into the exposed part, each where the painter would put it in the whole
// text: a long text's glyphs are never laid out all at once.
void Text::drawLines(QPainter& painter, const QRect& exposed) {
    // This lays the lines out at the widget's width, so the linesAt call below finds them already
    // kept.
    const QRectF r = textRectForBounds(QRectF(rect()));
    // The same breaks as at the text's own narrower width: every line fits there too.
    const TextLines& block = linesAt(width());
    // QRect's bottom is the last row inside it, hence the + 1. Subtracting r.top() turns widget
    // rows into the text's own: rows 20 to 39 with the text starting at 5 become the band from 15
    // to 35.
    const auto [first, end] = block.linesWithin(exposed.top() - r.top(), exposed.bottom() + 1 - r.top());
    painter.setClipRect(r, Qt::IntersectClip);
    // Single lines are not clipped to their own height, so glyphs may reach past it; the clip set
    // above holds them within the whole text's rectangle.
    const int flags = Qt::TextWrapAnywhere | Qt::TextDontClip | static_cast<int>(lineAlignment_);
    const QString shown = text();
    for (qsizetype i = first; i < end; ++i) {
        const TextLines::Line& line = block.lines()[i];
        painter.drawText(QRectF(r.left(), r.top() + line.top, r.width(), line.exactHeight), flags,
                         shown.mid(line.start, line.length));
    }
}

// A belt's text stays on one line; over a picture it is centred on the screen's width.
void Text::drawBeltText(QPainter& painter) {
    const qreal screenWidth = Globe::getInstall()->screenWidth;
    if (isBgImg_) {
        // Over a picture the entity's own value is drawn, not the label's text; if it is wider
        // than the screen, the label's text is drawn from the left edge instead.
        const SingleLine& value = singleLineOf(textEntity->value, screenWidth);
        if (value.advance() <= screenWidth) {
            value.draw(painter, QRectF((screenWidth - value.advance()) / 2, 0, width(), height()));
            return;
        }
    }
    singleLineOf(text(), width()).draw(painter, QRectF(rect()));
}

const SingleLine& Text::singleLineOf(const QString& text, qreal width) const {
    for (SingleLine& line : singleLines_)
        if (line.isFor(text, width))
            return line;
    // The entity's value and the shown text: two at most, and mostly one and the same.
    std::swap(singleLines_[0], singleLines_[1]);
    // After the swap slot 0 holds the older entry, which is overwritten, while the newer one
    // survives in slot 1. A reference returned earlier may now show another text, so finish with
    // it before the next call.
    singleLines_[0] = SingleLine(text, font(), width);
    return singleLines_[0];
}
