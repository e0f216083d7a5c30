#pragma once

#include <QObject>
#include <QPointer>
#include <QRect>
#include <QStringList>

class QWidget;
class QWindow;

// The on-screen keyboard service. It asks the input method for its panel while an editor of the
// main window that takes a keyboard has the focus and lets it go when none has, and it posts the
// four keyboard notifications from what the input method reports (its visibility and its
// rectangle). The panel shows at the bottom of the screen. With no input panel nothing is posted.
class OnScreenKeyboard : public QObject {
    Q_OBJECT
public:
    static OnScreenKeyboard& instance();

    // The main window; the service follows its focus changes from now on.
    void attach(QWidget* window);
    QWidget* window() const { return window_; }

    // The panel's frame in the window's coordinates; empty while it is hidden.
    QRect frame() const;
    bool isShown() const { return shownHeight_ > 0; }

    // Whether the widget edits text with a keyboard: input methods on and answering.
    static bool takesKeyboard(const QWidget* widget);

    // The notifications for a change of the reported panel: posted at once, then one turn later.
    struct Posts {
        QStringList now;
        QStringList later;
    };
    static Posts postsFor(int shownHeight, int reportedHeight);

    // Asks the input method to show or hide its panel.
    void requestShow();
    void requestHide();

private:
    OnScreenKeyboard() = default;
    void onFocusChanged(QWidget* now);
    void onPanelChanged();
    void report();
    void keepPanelFromFocus();
    void post(const QString& name, int height);
    static QWindow* panelWindow();
    static void releasePanel();

    QPointer<QWidget> window_;
    int shownHeight_ = 0;
    QRect panelRect_;
    bool reportQueued_ = false;
    bool connected_ = false;
};
