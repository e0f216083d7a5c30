/*
 * Builds the text field of a file input from its entity and keeps its look. It borrows the width
 * calculation of InputControl but is not one itself, so its edits pass no change filter and no
 * hooks. Both colour setters write into look_ and apply it to the widget, and painting draws the
 * background from look_ before QLineEdit draws the text.
 */
#include "controls/Input8Type.h"

#include "controls/GridGeometry.h"
#include "controls/InputControl.h"
#include "core/Globe.h"
#include "core/Tools.h"
#include "pagelink/InputEntity.h"

#include <QPainter>

namespace {

constexpr int ScreenMargin = 5;

} // namespace

Input8Type::Input8Type(std::shared_ptr<InputEntity> entity, QWidget* parent)
    : QLineEdit(parent), inputEntity(std::move(entity)) {
    // Set ahead of the colour setters below, which apply the whole look to the widget.
    look_.borderWidth = 0;
    setFrame(false);
    placeOnGrid();
    setTheDefaultBackgroundColor();
    setTheDefaultForegroundColor();
    setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    // A name longer than the field shows its start while the field is not edited; its end is cut.
    connect(this, &QLineEdit::textChanged, this, [this] {
        // Connected before the first setText, so the default text is scrolled to its start as
        // well.
        if (!hasFocus())
            home(false);
    });
    setText(inputEntity->defaultValue);
    if (inputEntity->disable != 0)
        disableUse();
    setHidden(inputEntity->visible != 0);
}

int Input8Type::getInputLength(const InputEntity& entity) {
    return InputControl::getInputLength(entity);
}

// The origin does not enter the fit; a field as wide as the screen stays short of its edge.
void Input8Type::placeOnGrid() {
    const Globe* globe = Globe::getInstall();
    const InputEntity& e = *inputEntity;
    const float scale = GridGeometry::sizeScale(e.size);
    const QPointF origin = GridGeometry::origin(e.point_x, e.adjustX, e.point_y, e.adjustY);
    int width = static_cast<int>(InputControl::cellsFor(e) * globe->bitmap);
    // On a screen 320 wide, 32 cells of 10 make 320 and are cut to 315, while 31 cells keep their
    // 310.
    if (width >= globe->screenWidth)
        width = globe->screenWidth - ScreenMargin;
    const QRectF frame(origin, QSizeF(width, globe->clospan_height * scale));
    setGeometry(frame.toRect());
    GridGeometry::raiseExtents(frame);
    setFont(GridGeometry::font(globe->fontSize * scale));
}

void Input8Type::disableUse() {
    setEnabled(false);
    InputLook::paintDisabledLater(*this, look_);
}

void Input8Type::normalUse() {
    setEnabled(true);
    // The colours are read from the entity again, so a change made there since construction shows
    // now.
    setTheDefaultBackgroundColor();
    setTheDefaultForegroundColor();
}

void Input8Type::setTheDefaultBackgroundColor() {
    // Text that gives no colour falls back to white; unlike InputControl, this setter does not
    // look for a picture name.
    look_.background = Tools::colorWithHexString(inputEntity->bgColor).value_or(QColor(Qt::white));
    look_.applyTo(*this);
}

void Input8Type::setTheDefaultForegroundColor() {
    look_.text = Tools::colorWithHexString(inputEntity->fgColor).value_or(QColor(Qt::black));
    look_.applyTo(*this);
}

void Input8Type::paintEvent(QPaintEvent* event) {
    {
        // The inner block ends this painter before QLineEdit opens its own on the same widget.
        QPainter painter(this);
        look_.paintBackground(painter, rect());
    }
    QLineEdit::paintEvent(event);
}
