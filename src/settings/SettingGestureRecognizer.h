#pragma once

#include "platform/GestureTemplateRecognizer.h"

#include <QObject>
#include <QPointer>

#include <memory>

class Grid;
class QWidget;
class ViewController;

// The recogniser of the drawn settings gesture on a page scroll view, and the page's touch filter:
// every press inside its request view passes gestureRecognizer() before the control under it
// handles the press. It watches the whole application, since the controls of a page come and go.
class SettingGestureRecognizer : public QObject {
    Q_OBJECT
public:
    explicit SettingGestureRecognizer(ViewController* target);

    void setRequestView(QWidget* view) { requestView_ = view; }
    QWidget* requestView() const { return requestView_; }
    void setMainViewController(ViewController* controller) { mainViewController_ = controller; }
    ViewController* mainViewController() const { return mainViewController_; }

    // A touch on the view: records what kind of control it landed on, brings up the keyboard for a
    // touched input, and remembers the grid under it while the keyboard shows. True only for the
    // bare page.
    bool gestureRecognizer(QWidget* touchedView);
    // The first grid among the view's direct children, or nothing.
    static Grid* containsGrid(QWidget* view);
    // The control a press on this widget lands on: the input, text view or button it belongs to,
    // the request view for the bare page, or the widget itself.
    QWidget* touchedViewOf(QWidget* widget) const;

    // The grid under the last touch while the keyboard showed.
    QPointer<Grid> grid;

    // Drawn strokes: the template recognizer and its templates from `path` (the bundle's
    // "Gestures" JSON). Missing or broken templates switch the drawn gesture off.
    void load(const QString& path = QStringLiteral(":/Gestures.json"));
    void setRecognizer(std::unique_ptr<GestureTemplateRecognizer> recognizer);
    GestureTemplateRecognizer* recognizer() const { return recognizer_.get(); }
    // A stroke on the request view, in its coordinates, as the touch callbacks hand it on: one
    // finger's touches (two or more are ignored) while no hint plays.
    void touchesBegan(const QPointF& location, int touchCount);
    void touchesMoved(const QPointF& location, int touchCount);
    void touchesEnded(const QPointF& location, int touchCount);
    // Matches the collected stroke and acts on it: the settings, or the keyboard dismissed.
    void processGestureData();
    // The settings closed: the page's splash count-down starts again.
    void splashJob();

    static constexpr float settingThreshold = 0.5f;
    static constexpr double lineThreshold = 0.6;
    QString type;
    QPointF center;
    float angle = 0;
    float score = 1.0f;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void focusForKeyboard(QWidget* editor, const QWidget* input);
    // Lifts a camera-scan input above the keyboard; nothing when it shows above it already.
    static void scrollCameraInput(const QWidget* input);

    // Mouse strokes begun on the bare page; a second finger cancels the stroke.
    void followStroke(QObject* watched, QEvent* event);
    void openSettings();
    void dismissKeyboardOfLine();

    QPointer<QWidget> requestView_;
    QPointer<ViewController> mainViewController_;
    std::unique_ptr<GestureTemplateRecognizer> recognizer_;
    // The widget the stroke's press landed on; its moves and release make the stroke.
    QPointer<QObject> strokeWidget_;
};
