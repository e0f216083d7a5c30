#include "settings/SettingGestureRecognizer.h"

#include "controls/Button.h"
#include "controls/Grid.h"
#include "controls/Input.h"
#include "controls/RichBox.h"
#include "controls/RichBoxTextView.h"
#include "controls/ScrollView.h"
#include "core/Globe.h"
#include "core/Tools.h"
#include "input/EntryControl.h"
#include "input/PageScrollFit.h"
#include "pagelink/ButtonEntity.h"
#include "pagelink/InputEntity.h"
#include "pagerunner/ViewController.h"
#include "platform/OnScreenKeyboard.h"

#include <QApplication>
#include <QPointerEvent>
#include <QScrollBar>

namespace {

constexpr int cameraScanned = 23;
constexpr int pageJump = 1;

void scrollTo(QWidget* view, float y) {
    if (auto* area = qobject_cast<QAbstractScrollArea*>(view))
        area->verticalScrollBar()->setValue(qRound(y));
}

bool cameraClosed() {
    const auto* controller = qobject_cast<ViewController*>(Globe::getInstall()->viewController.get());
    return controller && controller->isCloseCarema;
}

} // namespace

SettingGestureRecognizer::SettingGestureRecognizer(ViewController* target) : QObject(target) {
    qApp->installEventFilter(this);
}

bool SettingGestureRecognizer::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::MouseButtonPress && event->type() != QEvent::TouchBegin)
        return false;
    auto* widget = qobject_cast<QWidget*>(watched);
    if (!widget || !requestView_ || (widget != requestView_ && !requestView_->isAncestorOf(widget)))
        return false;
    auto* press = static_cast<QPointerEvent*>(event);
    // The press reaches the parents of the widget under it too; only the widget under it counts.
    if (press->pointCount() == 0 || widget->childAt(press->point(0).position().toPoint()))
        return false;
    gestureRecognizer(touchedViewOf(widget));
    return false;
}

QWidget* SettingGestureRecognizer::touchedViewOf(QWidget* widget) const {
    auto* scroll = qobject_cast<ScrollView*>(requestView_.data());
    if (scroll && (widget == scroll->viewport() || widget == scroll->contentView()))
        return requestView_;
    for (QWidget* view = widget; view && view != requestView_; view = view->parentWidget())
        if (qobject_cast<Input*>(view) || qobject_cast<RichBoxTextView*>(view) || qobject_cast<Button*>(view))
            return view;
    return widget;
}

bool SettingGestureRecognizer::gestureRecognizer(QWidget* touchedView) {
    Globe* globe = Globe::getInstall();
    globe->isClickOnBt = false;
    globe->isClickInput = false;
    QWidget* input = qobject_cast<Input*>(touchedView);
    if (auto* textView = qobject_cast<RichBoxTextView*>(touchedView))
        input = qobject_cast<RichBox*>(textView->parentWidget());
    if (const EntryControl* entry = EntryControl::of(input)) {
        globe->isClickInput = true;
        const InputEntity& entity = *entry->entryEntity();
        const bool camera = entity.bar == cameraScanned;
        if ((!camera || cameraClosed()) && !EntryControl::keepsOwnEntryView(entity.format))
            focusForKeyboard(touchedView, input);
        if (camera && cameraClosed())
            scrollCameraInput(input);
    } else if (const auto* button = qobject_cast<Button*>(touchedView)) {
        globe->isClickOnBt = true;
        if (button->buttonEntity && button->buttonEntity->type == pageJump)
            globe->isClickFunc1Bt = true;
    }
    if (globe->isKeyBoardShowed)
        if (Grid* found = containsGrid(touchedView))
            grid = found;
    return touchedView == requestView_;
}

// The keyboard comes up at once for the touched input, whatever its focus option keeps away.
void SettingGestureRecognizer::focusForKeyboard(QWidget* editor, const QWidget* input) {
    EntryControl::of(const_cast<QWidget*>(input))->useSystemKeyboard();
    editor->setFocus(Qt::MouseFocusReason);
    if (editor->hasFocus())
        OnScreenKeyboard::instance().requestShow();
}

void SettingGestureRecognizer::scrollCameraInput(const QWidget* input) {
    const std::shared_ptr<InputEntity> entity = EntryControl::of(const_cast<QWidget*>(input))->entryEntity();
    QWidget* page = Globe::getInstall()->contentView.get();
    const double top = Tools::getPointy(entity->point_y, entity->adjustY);
    if (const std::optional<float> y =
            PageScrollFit::cameraInputOffset(PageScrollMetrics::fromGlobe(), top, entity->size);
        y && page)
        scrollTo(page, *y);
}

Grid* SettingGestureRecognizer::containsGrid(QWidget* view) {
    if (const auto* scroll = qobject_cast<ScrollView*>(view))
        view = scroll->contentView();
    if (!view)
        return nullptr;
    for (QObject* child : view->children())
        if (auto* grid = qobject_cast<Grid*>(child))
            return grid;
    return nullptr;
}
