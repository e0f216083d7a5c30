#pragma once

#include <QLabel>
#include <QPointer>
#include <QTimer>

// The short message: a small grey label with white text over the screen for a few seconds. Only
// one shows at a time (Globe.isUIToastShow); one asked for meanwhile is dropped. When it goes it
// gives the page focus back to the focused input. A toast deletes itself once gone or dropped.
class UIToast : public QLabel {
    Q_OBJECT
public:
    // For a window; 0 seconds become 2.
    static UIToast* initWithWindow(QWidget* window, const QString& message, int seconds);
    // For a view, with the seconds used as they are.
    static UIToast* initWithView(QWidget* view, const QString& message, int seconds);
    ~UIToast() override;

    // May be called from any thread.
    void show();
    void showInMainThread();
    void disappear();
    void restoreScrolView();

    QPointer<QWidget> mainWindow;
    QPointer<QWidget> mainView;
    QString showMessage;
    int showTime = 0;
    QPointer<QTimer> timer;

private:
    UIToast(QWidget* host, const QString& message, int seconds);
    // Over the bounds, centred at the height that the screen's height and the keyboard give.
    void place(const QRectF& bounds, qreal screenHeight);
    void placeOnHost();
    QRectF frameInside(const QRectF& bounds, qreal centreY);
    void giveFocusBack();
};
