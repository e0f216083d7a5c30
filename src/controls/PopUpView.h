#pragma once

#include "controls/ScrollView.h"

#include <QPointer>

class QAbstractAnimation;

// The full-screen, clear container in which every pop-up shows over the page. It zooms and fades
// into the key window and out again, and records in Globe.isShowPopup that a pop-up shows. Once
// faded out it leaves the window and is deleted, so holders keep it through a QPointer.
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

    QPointer<QWidget> mHPopup;

private:
    void animate(qreal fromZoom, qreal toZoom, qreal fromOpacity, qreal toOpacity, bool thenRemove);

    QPointer<QAbstractAnimation> running_;
};
