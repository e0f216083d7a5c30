#pragma once

#include <QObject>
#include <QPointer>
#include <QRect>
#include <QStringList>
#include <QWidget>

class AfterFirstPage;
class KeyboardPanel;

// The on-screen keyboard service. It asks the input method for its panel while an editor of the
// main window that takes a keyboard has the focus and lets it go when none has, and it posts the
// four keyboard notifications from what the input method reports (its visibility and its
// rectangle). Qt Virtual Keyboard's panel lies inside the main window, at its bottom and as wide as
// it; it is loaded once the first page has painted and the program is idle, or at the first focus
// that comes before. With no input panel nothing is posted. A key typed into an editor out of sight
// brings it back into sight (TypingInSight).
class OnScreenKeyboard : public QObject {
    Q_OBJECT
public:
    static OnScreenKeyboard& instance();

    // Chooses Qt Virtual Keyboard with its panel inside the window, unless the environment names
    // another input method. Called before the application is made.
    static void chooseVirtualKeyboard();

    // The main window; the service follows its focus changes from now on.
    void attach(QWidget* window);
    QWidget* window() const { return window_; }

    // The panel's frame in the window's coordinates; empty while it is hidden.
    QRect frame() const;
    bool isShown() const { return shownHeight_ > 0; }
    // Qt Virtual Keyboard's panel has been made in the window.
    bool isPanelLoaded() const;

    // Whether the widget edits text with a keyboard: input methods on and answering.
    static bool takesKeyboard(const QWidget* widget);

    // The notifications for a change of the reported panel, from the frame shown (empty while
    // hidden) to the one reported: posted at once, then one turn later. A panel that was let go and
    // asked for again before it could hide shows anew for the editor that asked, as a keyboard that
    // went and came back would; so does a panel at another place, after the window turned, for what
    // lies on it or above it to follow.
    struct Posts {
        QStringList now;
        QStringList later;
    };
    static Posts postsFor(const QRect& shown, const QRect& reported, bool askedAgain);

    // Asks the input method to show or hide its panel.
    void requestShow();
    void requestHide();

private:
    OnScreenKeyboard() = default;
    static bool hostsPanel();
    void onFocusChanged(QWidget* now);
    void onPanelChanged();
    void report();
    QRect reportedFrame() const;
    void post(const QString& name, int height);
    void loadAfterFirstPage();
    void loadPanel();

    QPointer<QWidget> window_;
    QPointer<KeyboardPanel> panel_;
    QPointer<AfterFirstPage> firstPage_;
    int shownHeight_ = 0;
    QRect frame_;
    bool reportQueued_ = false;
    // Since the last report: the shown panel was let go, then asked for again.
    bool letGo_ = false;
    bool askedAgain_ = false;
    bool connected_ = false;
};
