/*
 * Parses an entity's option text, keeps one chosen option and paints its value as the title. A
 * click opens a short or long list by the number of options, and selectOption() takes a choice.
 * Choosing does not tell the script: that goes through the separate js calls, while focus changes
 * reach it from the highlight methods. The options are held twice, by id for lookup and in order
 * for the lists, sharing the same objects. The gradient style is read from the settings on every
 * paint.
 */
#include "controls/Combobox.h"

#include "controls/BaseNavigationController.h"
#include "controls/BundleImage.h"
#include "controls/ComboboxListeners.h"
#include "controls/ComboboxSimple1.h"
#include "controls/ComboboxTableView.h"
#include "controls/DownloadedPicture.h"
#include "controls/DropShadow.h"
#include "controls/GridGeometry.h"
#include "controls/InputEditHooks.h"
#include "controls/PageInputControls.h"
#include "controls/PopUpView.h"
#include "core/Globe.h"
#include "core/Logging.h"
#include "core/RWFile.h"
#include "core/Tools.h"
#include "pagelink/ButtonEntity.h"
#include "pagelink/InputEntity.h"

#include <QFontMetricsF>
#include <QGuiApplication>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QScreen>
#include <QTimer>

namespace {

constexpr int arrowWidth = 30;
constexpr int rightTitleInset = 30;
constexpr int wideTitleInset = 22;
const QColor frameGrey(0x88, 0x88, 0x88);

QString configText(const QString& key) {
    return RWFile::getInstance()->readSiglePropertiesFromFile(key).toString();
}

QColor configColor(const QString& key) {
    return Tools::colorWithHexString(configText(key)).value_or(QColor());
}

QString gradientStyle() {
    return configText(QStringLiteral("Combo_Gradient_Color"));
}

constexpr qreal outlineRadius = 3;

// These two styles show focus as a flat coloured image; the others show it through the gradient.
bool paintsFocusImage(const QString& style) {
    return style == QLatin1String("0") || style == QLatin1String("2");
}

} // namespace

Combobox::Combobox(std::shared_ptr<InputEntity> entity, QObject* viewController, QWidget* parent)
    : QPushButton(parent), inputEntity(std::move(entity)), mainViewController(viewController) {
    selectBgColor = configColor(QStringLiteral("InputFocusBgColor"));
    selectFgColor = configColor(QStringLiteral("InputFocusFgColor"));
    // The order matters from here on: the row height needs the scale, and the default is measured
    // against the font and the placed width. The arrow then takes its place from the final size.
    scale_ = GridGeometry::sizeScale(inputEntity->size);
    setFont(GridGeometry::font(Globe::getInstall()->fontSize * scale_));
    selectOption_ = formatOptions();
    placeOnGrid();
    selectDefault();
    addArrow();
    applyGradientStyle();
    connect(this, &QPushButton::clicked, this, &Combobox::comboboxClick);
}

// Reads "1:One;2:Two" into the ids 1 and 2 with their values and returns the first option, the
// choice when no default is found. A piece without a colon is skipped, and anything after a second
// colon is dropped. For a repeated id the lookup holds the later option, while the ordered list
// keeps both.
std::shared_ptr<Option> Combobox::formatOptions() {
    options.clear();
    orderOptions.clear();
    std::shared_ptr<Option> first;
    for (const QString& raw : inputEntity->strText.split(QLatin1Char(';'))) {
        QString item = raw.trimmed();
        item.remove(QLatin1Char('\r'));
        item.remove(QLatin1Char('\n'));
        const QStringList parts = item.split(QLatin1Char(':'));
        if (parts.size() < 2)
            continue;
        auto option = std::make_shared<Option>(Option{parts[0], parts[1], false});
        options.insert(option->optionId, option);
        orderOptions.append(option);
        if (!first)
            first = option;
    }
    return first;
}

// A default of "=K" names the id stored under K by the previous batch page; a missing default
// names nothing.
void Combobox::selectDefault() {
    QString id = inputEntity->defaultValue;
    if (id.startsWith(QLatin1Char('=')))
        id = Globe::getInstall()->previousBatchPageParams.get().value(id.mid(1)).toString();
    // An unknown id finds nothing either, and the first option set by the constructor stays
    // chosen.
    const std::shared_ptr<Option> found = id.isNull() ? nullptr : options.value(id);
    if (found)
        selectOption_ = found;
    if (selectOption_)
        selectOption_->selected = true;
    setText(selectOption_ ? selectOption_->value : QString());
    leftInset_ = 0;
    // Only a default that was found and is wider than the button moves the title's left edge.
    // Later choices keep this inset.
    if (found && QFontMetricsF(font()).horizontalAdvance(found->value) > width())
        leftInset_ = wideTitleInset;
}

void Combobox::placeOnGrid() {
    const Globe* globe = Globe::getInstall();
    const InputEntity& e = *inputEntity;
    const QPointF origin = GridGeometry::origin(e.point_x, e.adjustX, e.point_y, e.adjustY);
    // A width below 1 counts as 10 columns, 80 at a bitmap of 8.
    const qreal width = (e.width < 1 ? 10 : e.width) * globe->bitmap;
    const qreal height = globe->clospan_height * scale_;
    setGeometry(QRectF(origin, QSizeF(width, height)).toRect());
    setTheDefaultForegroundColor();
    // Comes after setGeometry(), because a picture is scaled to the widget's size.
    setTheDefaultBackgroundColor();
}

void Combobox::addArrow() {
    auto* arrow = new QLabel(this);
    arrow->setPixmap(BundleImage::pixmap(QStringLiteral("combobox.png")));
    arrow->setScaledContents(true);
    arrow->setGeometry(width() - arrowWidth, 0, arrowWidth, height());
    // Without this the label would swallow presses on the arrow instead of leaving them to the
    // button.
    arrow->setAttribute(Qt::WA_TransparentForMouseEvents);
}

void Combobox::setTheDefaultForegroundColor() {
    QString text = inputEntity->fgColor;
    if (text.isEmpty())
        text = QStringLiteral("#000000");
    else if (!text.startsWith(QLatin1Char('#')))
        text.prepend(QLatin1Char('#'));
    // Unreadable text leaves an invalid colour, for which titleColor() falls back to the palette.
    titleColor_ = Tools::colorWithHexString(text).value_or(QColor());
}

void Combobox::setTheDefaultBackgroundColor() {
    const QString& background = inputEntity->bgColor;
    // Both are cleared first, so that at most one of picture and colour is in force afterwards.
    backgroundImage_ = QPixmap();
    layerColor_ = QColor();
    if (background.isEmpty())
        layerColor_ = QColor(0xdd, 0xdd, 0xdd);
    else if (DownloadedPicture::namesPicture(background))
        backgroundImage_ = DownloadedPicture::scaled(background, size());
    else
        layerColor_ = Tools::colorWithHexString(background).value_or(QColor());
}

QColor Combobox::titleColor() const {
    if (showsFocusLook() && selectFgColor.isValid())
        return selectFgColor;
    return titleColor_.isValid() ? titleColor_ : palette().color(QPalette::ButtonText);
}

// Takes a new choice; null changes nothing. The flags are set on the objects found by id, which
// the lists share. The old flag is cleared before the new one is set, so choosing the same option
// again leaves it selected.
void Combobox::selectOption(const std::shared_ptr<Option>& option) {
    if (!option)
        return;
    setText(option->value);
    if (selectOption_)
        if (const std::shared_ptr<Option> old = options.value(selectOption_->optionId))
            old->selected = false;
    if (const std::shared_ptr<Option> chosen = options.value(option->optionId))
        chosen->selected = true;
    selectOption_ = option;
    update();
}

void Combobox::comboboxClick() {
    // A count equal to the threshold already opens the long list.
    if (orderOptions.size() < longListThreshold)
        openShortList();
    else
        openLongList();
    if (InputEditHooks* controller = InputEditHooks::inCharge())
        controller->cancelLastControlsTheFocus(this);
    // Checked so that the script hears of the focus once, not again on each click while the box
    // still holds it.
    if (!selected_)
        setComboboxHighlight();
}

void Combobox::openShortList() {
    Globe* globe = Globe::getInstall();
    // An input being edited gives up its focus before the list opens over the page.
    if (globe->isKeyBoardShowed)
        if (const QPointer<QWidget> input = globe->currentInput.get())
            input->clearFocus();
    auto* list = new ComboboxSimple1();
    list->setCombobox(this, orderOptions);
    list->popview->show();
}

void Combobox::openLongList() {
    BaseNavigationController* navigation = ComboboxTableView::navigationControllerOf(mainViewController);
    // Without a navigation stack no list opens, yet comboboxClick() goes on and highlights the
    // box.
    if (!navigation) {
        qCWarning(lcControls) << "no navigation stack for the long option list";
        return;
    }
    auto* list = new ComboboxTableView(this, orderOptions);
    navigation->pushViewController(list, false);
}

ComboboxListeners* Combobox::listeners() const {
    // Null when no script object is attached, when it has been destroyed, or when it does not
    // implement the listener interface. Callers must test the result.
    return dynamic_cast<ComboboxListeners*>(jsComboBox.data());
}

void Combobox::jsItemSelected() {
    if (ComboboxListeners* mirror = listeners())
        mirror->jsItemSelectedCallBackMethod(this);
}

void Combobox::jsClickCallBack() {
    if (ComboboxListeners* mirror = listeners())
        mirror->JSComboboxClickCallBack();
}

void Combobox::setComboboxHighlight() {
    selected_ = true;
    update();
    if (ComboboxListeners* mirror = listeners())
        mirror->JSComboboxFocusChangeListener(true);
}

void Combobox::setCancelComboboxHighlight() {
    selected_ = false;
    update();
    if (ComboboxListeners* mirror = listeners())
        mirror->JSComboboxFocusChangeListener(false);
}

// A button with an empty keyVal serves every combobox and ends the walk; one listing this param
// is taken, and a later one replaces it.
void Combobox::fun21Action() {
    auto* page = dynamic_cast<PageInputControls*>(Globe::getInstall()->viewController.get().data());
    if (!page)
        return;
    QWidget* taken = nullptr;
    for (QWidget* button : page->allButtons()) {
        const std::shared_ptr<ButtonEntity> entity = page->buttonEntity(button);
        // A null keyVal is not the same as an empty one: null leaves the button out, empty matches
        // any combobox.
        if (!entity || entity->type != 21 || entity->keyVal.isNull())
            continue;
        if (entity->keyVal.isEmpty()) {
            taken = button;
            break;
        }
        // Whole names are compared: "city;town" serves the param "city" but not "cit".
        if (entity->keyVal.split(QLatin1Char(';')).contains(inputEntity->param))
            taken = button;
    }
    if (taken)
        page->buttonClickAction(taken);
}

QPixmap Combobox::ColorConversionImage(const QColor& color) const {
    const qreal scale =
        QGuiApplication::primaryScreen() ? QGuiApplication::primaryScreen()->devicePixelRatio() : 1;
    // Sized in device pixels, then given the ratio, so the path below uses widget coordinates.
    QPixmap image((QSizeF(size()) * scale).toSize());
    image.setDevicePixelRatio(scale);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
    path.addRoundedRect(QRectF(QPointF(0, 0), QSizeF(size())), 5, 5);
    painter.fillPath(path, color);
    return image;
}

// Runs at construction and on each press, so a changed setting reaches the shadow at the next
// press, though the body shows it at the next paint.
void Combobox::applyGradientStyle() {
    if (gradientStyle() == QLatin1String("0"))
        DropShadow::gradientStyle(outlineRadius).castOn(*this);
    else
        DropShadow::removeFrom(*this);
}

// Runs from white at the top to a bottom colour chosen in order: the focus colour, the entity's
// background, then grey. If the one chosen is no valid colour, the bottom is white too.
void Combobox::gradientColor(QPainter& painter, const QRectF& area) const {
    QColor bottom = frameGrey;
    if (showsFocusLook())
        bottom = selectBgColor;
    else if (!inputEntity->bgColor.isEmpty())
        bottom = Tools::colorWithHexString(inputEntity->bgColor).value_or(QColor());
    if (!bottom.isValid())
        bottom = Qt::white;
    QLinearGradient gradient(area.center().x(), area.top(), area.center().x(), area.bottom());
    gradient.setColorAt(0, Qt::white);
    gradient.setColorAt(1, bottom);
    // The clip set below must not outlive this method, or it would also bind the layers painted
    // afterwards.
    painter.save();
    painter.setClipRect(area);
    painter.fillRect(area, gradient);
    painter.setPen(QPen(frameGrey, 0));
    painter.drawRect(QRectF(rect()));
    painter.restore();
}

void Combobox::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath outline;
    // A quarter pixel is half the width of the outline's pen, so the line stays within the widget.
    outline.addRoundedRect(QRectF(rect()).adjusted(0.25, 0.25, -0.25, -0.25), outlineRadius, outlineRadius);
    if (layerColor_.isValid())
        painter.fillPath(outline, layerColor_);
    const QString style = gradientStyle();
    const bool focusImage = paintsFocusImage(style);
    if (!focusImage)
        gradientColor(painter, QRectF(rect()));
    // In the flat styles the focus image takes the place of a background picture. In the gradient
    // styles the picture is drawn over the gradient, and focus then shows only in the title
    // colour.
    if (focusImage && showsFocusLook() && selectBgColor.isValid())
        painter.drawPixmap(0, 0, ColorConversionImage(selectBgColor));
    else if (!backgroundImage_.isNull())
        painter.drawPixmap(rect(), backgroundImage_);
    paintTitle(painter);
    painter.setPen(QPen(Qt::black, 0.5));
    // The outline comes last, so that no fill or picture covers it.
    painter.drawPath(outline);
}

void Combobox::paintTitle(QPainter& painter) const {
    // Keeps the title clear of the arrow. A box 120 wide with a left inset of 22 centres its title
    // between 22 and 90, and longer text is clipped there.
    const QRect area = rect().adjusted(leftInset_, 0, -rightTitleInset, 0);
    painter.save();
    painter.setClipRect(area);
    painter.setPen(titleColor());
    painter.setFont(font());
    painter.drawText(area, Qt::AlignCenter | Qt::TextSingleLine, text());
    painter.restore();
}

void Combobox::mousePressEvent(QMouseEvent* event) {
    QPushButton::mousePressEvent(event);
    applyGradientStyle();
    update();
}

void Combobox::mouseMoveEvent(QMouseEvent* event) {
    QPushButton::mouseMoveEvent(event);
    update();
}

void Combobox::mouseReleaseEvent(QMouseEvent* event) {
    // The base class emits clicked() during the release, and what it sets off may destroy this
    // box. The guard must be taken before that call and tested before any member is used again.
    const QPointer<Combobox> self(this);
    QPushButton::mouseReleaseEvent(event);
    if (!self)
        return;
    update();
    // A second repaint shortly after the release; bound to this box, it is dropped if the box goes
    // first.
    QTimer::singleShot(100, this, &Combobox::hesitateUpdate);
}
