#pragma once

#include "controls/ScrollView.h"

#include <QPointer>

class QAbstractAnimation;

// The full-screen, clear container in which every pop-up shows over the page. It zooms and fades
// into the key window and out again, and records in Globe.isShowPopup that a pop-up shows. Once
// faded out it hides and is deleted, so holders keep it through a QPointer; a kept one only hides.
class PopUpView : public ScrollView {
    Q_OBJECT
public:
    static constexpr int fadeMilliseconds = 350;

    explicit PopUpView(const QRectF& frame, QWidget* parent = nullptr);

    // May be called from any thread: the flag is set at once, the views change on the main thread.
    void show();
    void dismiss();
    void showInMainThread();
    void dismissInMainThread();
    void fadeIn();
    void fadeOut();
    // What the container holds outlives the pop-up: once faded out it hides but stays.
    void keepWhenFadedOut();

    QPointer<QWidget> mHPopup;

signals:
    // From dismiss, on its caller's thread: what the container shows takes nothing from then on.
    void dismissed();
    void fadedOut();

private:
    void animate(qreal fromZoom, qreal toZoom, qreal fromOpacity, qreal toOpacity, bool thenRemove);

    QPointer<QAbstractAnimation> running_;
    bool kept_ = false;
};
