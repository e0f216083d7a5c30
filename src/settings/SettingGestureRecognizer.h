#pragma once

#include <QObject>
#include <QPointer>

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

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void focusForKeyboard(QWidget* editor, const QWidget* input);
    // Lifts a camera-scan input above the keyboard; nothing when it shows above it already.
    static void scrollCameraInput(const QWidget* input);

    QPointer<QWidget> requestView_;
    QPointer<ViewController> mainViewController_;
};
