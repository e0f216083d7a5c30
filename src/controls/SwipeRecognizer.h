#pragma once

#include "platform/TapOrDrag.h"

#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QWidget>

// A horizontal swipe over a widget, by touch or mouse: a drag of at least 60 points, within 30
// degrees of the horizontal, done within 0.5 s, that starts anywhere on the widget (an input, a
// button, a label) and that no surface scrolled along (TapOrDrag tells it). A swipe that starts
// inside another recogniser's widget lying within this one's belongs to that one only.
class SwipeRecognizer : public QObject {
    Q_OBJECT
public:
    static constexpr int minimumDistance = 60;
    static constexpr int maximumMilliseconds = 500;

    explicit SwipeRecognizer(QWidget* target);
    ~SwipeRecognizer() override;

    // Whether a drag by this much in this time is a swipe.
    static bool isSwipe(QPoint moved, qint64 milliseconds);

signals:
    void swiped(bool toLeft);

private:
    void judge(const TapOrDrag::Stroke& stroke);
    bool startsHere(const QWidget* pressed) const;

    QPointer<QWidget> target_;
};
