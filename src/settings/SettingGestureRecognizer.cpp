/*
 * Watches the presses, moves and releases of the whole application and picks out those on one
 * page. A press is first classified: it sets click flags in Globe, may focus a touched input and
 * may remember a grid. Only a mouse press on the bare page starts a stroke, whose points go
 * through touchesBegan(), touchesMoved() and touchesEnded() into the template recognizer. The
 * finished stroke is matched once, and the result can open the settings or put the keyboard away.
 * Events are observed and passed on, so the controls still get them.
 */
#include "settings/SettingGestureRecognizer.h"

#include "controls/BaseNavigationController.h"
#include "controls/Button.h"
#include "controls/ComboboxTableView.h"
#include "controls/EntryControl.h"
#include "controls/Grid.h"
#include "controls/Input.h"
#include "controls/RichBox.h"
#include "controls/RichBoxTextView.h"
#include "controls/ScrollView.h"
#include "core/Globe.h"
#include "core/Logging.h"
#include "core/MainThread.h"
#include "core/NotificationCenter.h"
#include "core/Tools.h"
#include "core/UserActivity.h"
#include "input/PageScrollFit.h"
#include "pagelink/ButtonEntity.h"
#include "pagelink/InputEntity.h"
#include "pagerunner/ViewController.h"
#include "platform/OnScreenKeyboard.h"
#include "settings/SettingMainController.h"

#include <QApplication>
#include <QFile>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPointerEvent>
#include <QScrollBar>
#include <QTimer>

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

// The target becomes the QObject parent only. The request view and the main view controller are
// set separately, and until there is a request view presses pass unexamined.
SettingGestureRecognizer::SettingGestureRecognizer(ViewController* target) : QObject(target) {
    qApp->installEventFilter(this);
}

bool SettingGestureRecognizer::eventFilter(QObject* watched, QEvent* event) {
    // Runs before the press test below, since moves and releases would not get past it.
    followStroke(watched, event);
    if (event->type() != QEvent::MouseButtonPress && event->type() != QEvent::TouchBegin)
        return false;
    auto* widget = qobject_cast<QWidget*>(watched);
    if (!widget || !requestView_ || (widget != requestView_ && !requestView_->isAncestorOf(widget)))
        return false;
    auto* press = static_cast<QPointerEvent*>(event);
    // The press reaches the parents of the widget under it too; only the widget under it counts.
    if (press->pointCount() == 0 || widget->childAt(press->point(0).position().toPoint()))
        return false;
    // gestureRecognizer() stands first because its flags and focus are wanted for a touch as well;
    // only a mouse press goes on to start a stroke.
    if (gestureRecognizer(touchedViewOf(widget)) && event->type() == QEvent::MouseButtonPress) {
        strokeWidget_ = widget;
        touchesBegan(requestView_->mapFromGlobal(press->point(0).globalPosition()), 1);
    }
    return false;
}

// The page's viewport and content view count as the page itself. Otherwise the walk goes up from
// the widget and stops below the request view, so a label inside a Button yields the Button.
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
    // A rich text view is only the editor: the entry control is looked up on its RichBox parent,
    // so focus goes to the one and the entity comes from the other.
    if (auto* textView = qobject_cast<RichBoxTextView*>(touchedView))
        input = qobject_cast<RichBox*>(textView->parentWidget());
    if (const EntryControl* entry = EntryControl::of(input)) {
        globe->isClickInput = true;
        const InputEntity& entity = *entry->entryEntity();
        const bool camera = entity.bar == cameraScanned;
        // An ordinary input takes the focus unless its format keeps its own entry view. A camera
        // input needs the camera closed as well, and is then scrolled whatever its format; with
        // the camera open it gets neither.
        if ((!camera || cameraClosed()) && !EntryControl::keepsOwnEntryView(entity.format))
            focusForKeyboard(touchedView, input);
        if (camera && cameraClosed())
            scrollCameraInput(input);
    } else if (const auto* button = qobject_cast<Button*>(touchedView)) {
        globe->isClickOnBt = true;
        if (button->buttonEntity && button->buttonEntity->type == pageJump)
            globe->isClickFunc1Bt = true;
    }
    // The remembered grid is replaced only when another is found, so a press that hits none leaves
    // the earlier one for touchesEnded().
    if (globe->isKeyBoardShowed)
        if (Grid* found = containsGrid(touchedView))
            grid = found;
    return touchedView == requestView_;
}

// The keyboard comes up at once for the touched input, whatever its focus option keeps away.
void SettingGestureRecognizer::focusForKeyboard(QWidget* editor, const QWidget* input) {
    EntryControl::of(const_cast<QWidget*>(input))->useSystemKeyboard();
    editor->setFocus(Qt::MouseFocusReason);
    // A disabled editor or an inactive window does not take the focus; the keyboard is then not
    // requested, as nothing would receive its keys.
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

// Where the current stroke began, for every recogniser of the process.
namespace {
QPointF strokeStart;
} // namespace

void SettingGestureRecognizer::load(const QString& path) {
    // Set before the file is read, so after a failed load strokes are still collected and still
    // count as user activity.
    recognizer_ = std::make_unique<GestureTemplateRecognizer>();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        qCWarning(lcSettings) << "no gesture templates at" << path << "; the drawn settings gesture is off";
        return;
    }
    if (!recognizer_->loadTemplatesFromJsonData(file.readAll()))
        qCWarning(lcSettings) << "broken gesture templates in" << path
                              << "; the drawn settings gesture is off";
}

void SettingGestureRecognizer::setRecognizer(std::unique_ptr<GestureTemplateRecognizer> recognizer) {
    recognizer_ = std::move(recognizer);
}

void SettingGestureRecognizer::followStroke(QObject* watched, QEvent* event) {
    const QEvent::Type kind = event->type();
    if ((kind == QEvent::TouchBegin || kind == QEvent::TouchUpdate) &&
        static_cast<QPointerEvent*>(event)->pointCount() >= 2) {
        // Forgetting the widget is enough to cancel: later moves and the release no longer match
        // it, so the points gathered so far are not processed.
        strokeWidget_.clear();
        return;
    }
    // Comparing with the pressed widget also keeps a move that travels on to the parents from
    // being counted twice.
    if (!strokeWidget_ || watched != strokeWidget_ || !requestView_)
        return;
    if (kind != QEvent::MouseMove && kind != QEvent::MouseButtonRelease)
        return;
    const QPointF location = requestView_->mapFromGlobal(static_cast<QMouseEvent*>(event)->globalPosition());
    if (kind == QEvent::MouseMove)
        return touchesMoved(location, 1);
    strokeWidget_.clear();
    touchesEnded(location, 1);
}

void SettingGestureRecognizer::touchesBegan(const QPointF& location, int touchCount) {
    // Stored before the early return, because the tap test in touchesEnded() works during a hint
    // and without a recognizer too.
    strokeStart = location;
    if (Globe::getInstall()->isHint || touchCount >= 2 || !recognizer_)
        return;
    recognizer_->clearTouches();
    recognizer_->addTouches({location});
}

void SettingGestureRecognizer::touchesMoved(const QPointF& location, int touchCount) {
    if (Globe::getInstall()->isHint || touchCount >= 2 || !recognizer_)
        return;
    recognizer_->addTouches({location});
}

void SettingGestureRecognizer::touchesEnded(const QPointF& location, int touchCount) {
    const Globe* globe = Globe::getInstall();
    // A release where the press was is a tap: from (10, 20) to (10, 20) it takes the focus from
    // the grid's line fields, to (14, 20) it does not.
    if (location == strokeStart && globe->isKeyBoardShowed && grid)
        for (QLineEdit* field : grid->findChildren<QLineEdit*>())
            field->clearFocus();
    if (globe->isHint || touchCount >= 2 || !recognizer_)
        return;
    recognizer_->addTouches({location});
    processGestureData();
}

void SettingGestureRecognizer::processGestureData() {
    UserActivity::note();
    const GestureTemplateRecognizer::Match match = recognizer_->findBestMatch();
    type = match.name;
    center = match.center;
    angle = float(match.angle);
    score = float(match.score);
    qCDebug(lcSettings) << "stroke matched" << type << score;
    // A "setting" must score below its threshold: 0.3 opens the settings, 0.5 does not. A "line"
    // is tested the other way round and must reach 0.6.
    if (type == QLatin1String("setting") && score < settingThreshold &&
        Globe::getInstall()->isControllByGesture)
        openSettings();
    dismissKeyboardOfLine();
}

void SettingGestureRecognizer::openSettings() {
    Globe* globe = Globe::getInstall();
    auto* settings = new SettingMainController;
    if (globe->isOpenZbarScan && mainViewController_)
        mainViewController_->colseCarema();
    BaseNavigationController* navigation = ComboboxTableView::navigationControllerOf(mainViewController_);
    if (!navigation) {
        qCWarning(lcSettings) << "no navigation stack for the settings";
        delete settings;
        return;
    }
    navigation->pushViewController(settings, false);
    globe->isSettingComm = true;
    // Cleared on entry, so that SettingLeaving later restarts a running GPS timer only for an
    // interval changed since then.
    globe->isGpsUpdateTimeChanged = false;
    globe->isGpsSendTimeChanged = false;
    if (QTimer* splash = globe->splashTimer.get()) {
        splash->stop();
        NotificationCenter& center = NotificationCenter::defaultCenter();
        // The old observer goes first, so opening the settings again does not add a second one.
        center.removeObserver(this, globe->ALL_FILE_DOWNLOADED_SPLASH);
        // The notification may come, and the main thread job may run, after this object is gone;
        // the weak pointer is therefore tested at the last moment.
        QPointer<SettingGestureRecognizer> self(this);
        center.addObserver(this, globe->ALL_FILE_DOWNLOADED_SPLASH, [self](const Notification&) {
            runOnMain([self] {
                if (self)
                    self->splashJob();
            });
        });
    }
}

void SettingGestureRecognizer::splashJob() {
    if (auto* controller = qobject_cast<ViewController*>(Globe::getInstall()->viewController.get()))
        controller->splashDelay();
}

void SettingGestureRecognizer::dismissKeyboardOfLine() {
    Globe* globe = Globe::getInstall();
    QWidget* input = globe->currentInput.get();
    if (!input || double(score) < lineThreshold || type != QLatin1String("line") || !globe->isKeyBoardShowed)
        return;
    if (mainViewController_)
        mainViewController_->resignFirstResponder(input);
    else
        input->clearFocus();
    globe->isUIToastShow = false;
    globe->isKeyBoardShowed = false;
}
