/*
 * Lays out, colours and fills a multi-line input from its entity and passes the text view's edits,
 * focus changes and keys on to the InputControl hooks. The entity must be set before the layout
 * and alignment steps, which read it without a check. In a masked input the document holds bullets
 * only and realText_ holds the characters: takeMaskedChange carries each change of the document
 * over to realText_. The flag masking_ marks the changes this class makes itself, so that they are
 * not carried over a second time.
 */
#include "controls/RichBox.h"

#include "controls/GridGeometry.h"
#include "controls/InputIcon.h"
#include "controls/InputKeyboard.h"
#include "controls/RichBoxTextView.h"
#include "core/Globe.h"
#include "pagelink/InputEntity.h"

#include <QFontMetricsF>
#include <QLabel>
#include <QPainter>
#include <QTextCursor>
#include <QTextDocument>

#include <algorithm>

namespace {

// The fitted width before the two points of a control without scan image.
qreal fitToScreen(qreal x, qreal width, qreal reserve, qreal screenWidth) {
    // With a screen of 320 and a reserve of 20 at x = 100: a width of 250 passes the screen edge
    // and becomes 320 - 100 - 40 - 2 = 178; a width of 190 fits the screen but not the reserves
    // and becomes 320 - 100 - 20 = 200; a width of 100 just gains the reserve and becomes 120.
    if (x + width >= screenWidth)
        return screenWidth - x - 2 * reserve - 2;
    if (x + width + reserve > screenWidth - reserve)
        return screenWidth - x - reserve;
    return width + reserve;
}

bool showsScanImage(const InputEntity& entity) {
    return entity.bar == 2 || entity.bar == 3;
}

constexpr int passwordType = 2;
const QChar bullet(0x2022);

QString bullets(qsizetype count) {
    return QString(count, bullet);
}

} // namespace

RichBox::RichBox(QWidget* parent)
    : QWidget(parent), InputControl(nullptr), textView(new RichBoxTextView(this)),
      imageView(new QLabel(this)) {
    textView->setFrameShape(QFrame::NoFrame);
    // The viewport stays unfilled so that the background drawn in paintEvent shows through the
    // text area.
    textView->viewport()->setAutoFillBackground(false);
    // Lines wrap at the input's width: it never scrolls sideways.
    textView->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    textView->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Hidden until layOut decides, so that placeParts gives the text view the whole width if a
    // resize comes first.
    imageView->hide();
    connectTextView();
}

QWidget& RichBox::editor() {
    return *textView;
}

void RichBox::connectTextView() {
    textView->filterEdit = [this](bool pasted, const RichBoxTextView::Edit& edit) {
        filteredEdit(pasted, edit);
    };
    textView->mayBeginEditing = [this] { return mayBeginEditing(); };
    textView->editingBegan = [this] { notifyEditingBegan(); };
    textView->editingEnded = [this] { notifyEditingEnded(); };
    textView->returnPressed = [this] { notifyReturn(); };
    textView->tabPressed = [this](bool forward) { return notifyTab(forward); };
}

void RichBox::initWithInputEntity(std::shared_ptr<InputEntity> entity) {
    inputEntity = std::move(entity);
    // The scale comes before the layout and the entity's settings, since the scan image's side and
    // the font size are both multiplied by it.
    scale_ = GridGeometry::sizeScale(inputEntity->size);
    layOut(iconReserve(*inputEntity));
    applyEntity();
}

void RichBox::reBuild() {
    // Before an entity is set there is nothing to lay out, and layOut would read a null pointer.
    if (inputEntity)
        layOut(0);
}

void RichBox::layOut(qreal reserve) {
    const Globe* globe = Globe::getInstall();
    const InputEntity& e = *inputEntity;
    const QPointF origin = GridGeometry::origin(e.point_x, e.adjustX, e.point_y, e.adjustY);
    const qreal fitted = fitToScreen(origin.x(), cellsFor(e) * globe->bitmap, reserve, globe->screenWidth);
    const bool scanImage = showsScanImage(e);
    // The 2 added here cancel the 2 that fitToScreen takes off in its first case: a fitted width
    // of 178 gives a frame of 180 without a scan image and of 178 with one.
    const QRectF frame(origin, QSizeF(scanImage ? fitted : fitted + 2, globe->clospan_height * e.height));
    setGeometry(frame.toRect());
    if (scanImage) {
        const qreal side = globe->clospan_height * scale_;
        imageView->setPixmap(InputIcon::image(InputIcon::scanImage, side));
        imageView->resize(qRound(side), qRound(side));
    }
    // The visibility must be settled before placeParts, which reads it. placeParts is called
    // outright because setGeometry brings no resize event when the size stays the same.
    imageView->setVisible(scanImage);
    placeParts();
}

void RichBox::placeParts() {
    // isVisibleTo answers for the image as if this control were shown. isVisible would be false
    // until the page is on screen, and the text view would then lie under the image.
    const int side = imageView->isVisibleTo(this) ? imageView->width() : 0;
    imageView->move(width() - side, 0);
    textView->setGeometry(0, 0, width() - side, height());
}

void RichBox::applyEntity() {
    const InputEntity& e = *inputEntity;
    const QRectF frame(geometry());
    GridGeometry::raiseExtents(frame);
    textView->setFont(GridGeometry::font(Globe::getInstall()->fontSize * scale_));
    setTheDefaultBackgroundColor();
    setTheDefaultForegroundColor();
    setInputKeyBoard(e.format);
    // Masking is switched on before the first text is set, so that the text goes into realText_
    // and is never shown in the clear.
    setMasked(e.type == passwordType);
    setText(firstText(e));
    if (InputKeyboard::focusSuppressesKeyboard(e.focus))
        suppressSystemKeyboard();
    if (e.disable != 0)
        disableUse();
    // The flag works the other way round from its name: 0 shows the control and any other value
    // hides it.
    setHidden(e.visible != 0);
    // Position 0 means no alignment: the text starts in the very corner, without the document's
    // margin. The other positions need the text set above, because showPosition looks at whether
    // it is empty.
    if (e.position == 0) {
        textView->document()->setDocumentMargin(0);
        setTopInset(0);
    } else {
        showPosition();
    }
}

void RichBox::showPosition() {
    const AlignmentCode code = GridGeometry::alignmentCode(inputEntity->position);
    QTextOption option = textView->document()->defaultTextOption();
    option.setAlignment(GridGeometry::horizontal(code.horizontal, Qt::AlignLeft));
    textView->document()->setDefaultTextOption(option);
    const QString shown = text();
    const qreal lineHeight = shown.isEmpty() ? 0 : QFontMetricsF(textView->font()).height();
    const qreal free = height() - lineHeight;
    // Just one line's height is taken off, however many lines the text has. With a height of 60
    // and a line of 20, 40 are free: vertical code 3 sets an inset of 20, code 2 one of 40, and
    // other codes keep the text at the top.
    setTopInset(code.vertical == 3 ? free / 2 : code.vertical == 2 ? free : 0);
}

void RichBox::setTopInset(qreal inset) {
    topInset_ = inset;
    textView->setTopInset(qRound(inset));
}

QString RichBox::text() const {
    return masked_ ? realText_ : textView->toPlainText();
}

void RichBox::setText(const QString& text) {
    if (!masked_) {
        textView->setPlainText(text);
        return;
    }
    // setPlainText reports its change while it runs, so masking_ must be up around it, or the
    // bullets would be carried over into realText_.
    realText_ = text;
    masking_ = true;
    textView->setPlainText(bullets(text.size()));
    masking_ = false;
}

// Undo would bring the typed characters back, so a masked text view keeps no undo steps.
void RichBox::setMasked(bool masked) {
    masked_ = masked;
    textView->masked = masked;
    textView->setUndoRedoEnabled(!masked);
    if (!masked)
        return;
    // A text already in the view becomes the real text, and setText then replaces it with bullets.
    // masked_ is set by now, so setText takes its masked path.
    realText_ = textView->toPlainText();
    connect(textView->document(), &QTextDocument::contentsChange, this,
            [this](int position, int removed, int added) {
                if (!masking_)
                    takeMaskedChange(position, removed, added);
            });
    setText(realText_);
}

// The document may count the closing paragraph in a change at its end; the counts are trimmed
// until they match the lengths. A change may also span bullets it did not touch: each bullet in it
// stands for the next character that the change took out.
void RichBox::takeMaskedChange(int position, int removed, int added) {
    // characterCount includes the closing paragraph separator, which is no part of the text.
    const int shownLength = textView->document()->characterCount() - 1;
    while (realText_.size() - removed + added != shownLength && removed > 0 && added > 0) {
        --removed;
        --added;
    }
    // Both values are held inside realText_: for a text of 3 characters, a change at position 3
    // that reports 1 removed is cut to 0 removed.
    position = std::clamp<int>(position, 0, int(realText_.size()));
    removed = std::clamp<int>(removed, 0, int(realText_.size()) - position);
    QTextCursor changed(textView->document());
    changed.setPosition(position);
    changed.setPosition(std::min(position + added, shownLength), QTextCursor::KeepAnchor);
    // Selected text marks line breaks with the paragraph separator, while the real text keeps them
    // as newlines.
    const QString shown = changed.selectedText().replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
    const QString taken = realText_.mid(position, removed);
    QString real;
    real.reserve(shown.size());
    // For a real text "abc" with x typed after the b, a change at 1 that reports 2 removed and 3
    // added shows bullet, x, bullet and takes out "bc". The bullets become b and c, so "bxc" goes
    // in and the text is "abxc". A bullet with no taken character left for it is kept as a typed
    // bullet.
    qsizetype next = 0;
    for (const QChar c : shown)
        real += c == bullet && next < taken.size() ? taken.at(next++) : c;
    realText_.replace(position, removed, real);
    masking_ = true;
    // Line breaks become bullets too, so the document and realText_ have equal lengths and a
    // position in one is valid in the other. The next change relies on that.
    changed.insertText(bullets(real.size()));
    masking_ = false;
}

bool RichBox::becomeFirstResponder() {
    textView->setFocus();
    // The result is the focus actually held, since the text view gives it up again when
    // mayBeginEditing refuses.
    return textView->hasFocus();
}

bool RichBox::resignFirstResponder() {
    textView->clearFocus();
    return !textView->hasFocus();
}

void RichBox::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    look_.paintBackground(painter, rect());
    look_.paintBorder(painter, rect());
}

void RichBox::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    placeParts();
}

QString RichBox::editedText() const {
    return text();
}

int RichBox::editedCursor() const {
    return textView->textCursor().position();
}

void RichBox::restoreEditedText(const QString& text, int cursor) {
    setText(text);
    QTextCursor restored = textView->textCursor();
    // setText has put the cursor back to the start, so it is placed afterwards. A cursor beyond a
    // shorter text goes to its end, which holds for bullets too, as there is one per character.
    restored.setPosition(std::min<int>(cursor, text.size()));
    textView->setTextCursor(restored);
}
