/*
 * Shows and removes a pop-up by animating its zoom and opacity together. show() and dismiss() set
 * the flag in Globe on the caller's thread and pass the view work to the main thread, where both
 * fades run through animate(). A fade-out ends by hiding the view, telling listeners and, unless
 * the view is kept, deleting it.
 */
#include "controls/PopUpView.h"

#include "controls/ZoomFadeEffect.h"
#include "core/Globe.h"
#include "core/MainThread.h"
#include "platform/MainScreen.h"

#include <QParallelAnimationGroup>
#include <QPropertyAnimation>

PopUpView::PopUpView(const QRectF& frame, QWidget* parent) : ScrollView(parent) {
    setGeometry(frame.toRect());
    setBackground(Qt::transparent);
    setShowsScrollIndicators(false);
    setVisible(false);
}

void PopUpView::show() {
    Globe::getInstall()->isShowPopup = true;
    // The guarded pointer covers a pop-up that is deleted before the call gets its turn.
    runOnMain([self = QPointer<PopUpView>(this)] {
        if (self)
            self->showInMainThread();
    });
}

void PopUpView::dismiss() {
    Globe::getInstall()->isShowPopup = false;
    emit dismissed();
    runOnMain([self = QPointer<PopUpView>(this)] {
        if (self)
            self->dismissInMainThread();
    });
}

void PopUpView::showInMainThread() {
    if (QWidget* window = MainScreen::keyWindow(); window && parentWidget() != window)
        setParent(window);
    // Changing the parent hides a widget, so showing comes after it. The qualified call is needed
    // because the class's own show() would start the whole sequence again.
    QWidget::show();
    raise();
    fadeIn();
}

void PopUpView::dismissInMainThread() {
    fadeOut();
}

void PopUpView::fadeIn() {
    animate(1.3, 1, 0, 1, false);
}

void PopUpView::fadeOut() {
    animate(1, 1.3, 1, 0, true);
}

void PopUpView::keepWhenFadedOut() {
    kept_ = true;
}

void PopUpView::animate(qreal fromZoom, qreal toZoom, qreal fromOpacity, qreal toOpacity, bool thenRemove) {
    // A fade stopped half way does not emit finished(), so showing the pop-up during its fade-out
    // also cancels the hiding and deletion.
    if (running_)
        running_->stop();
    auto* effect = new ZoomFadeEffect(this);
    effect->setZoom(fromZoom);
    effect->setOpacity(fromOpacity);
    setGraphicsEffect(effect);
    auto* group = new QParallelAnimationGroup(this);
    for (const auto& [property, from, to] :
         {std::tuple{"zoom", fromZoom, toZoom}, {"opacity", fromOpacity, toOpacity}}) {
        auto* step = new QPropertyAnimation(effect, property, group);
        step->setDuration(fadeMilliseconds);
        step->setStartValue(from);
        step->setEndValue(to);
        group->addAnimation(step);
    }
    connect(group, &QAbstractAnimation::finished, this, [this, effect, thenRemove] {
        // An effect set by someone else in the meantime stays.
        if (graphicsEffect() == effect)
            setGraphicsEffect(nullptr);
        if (!thenRemove)
            return;
        hide();
        emit fadedOut();
        if (!kept_)
            deleteLater();
    });
    running_ = group;
    group->start(QAbstractAnimation::DeleteWhenStopped);
}
