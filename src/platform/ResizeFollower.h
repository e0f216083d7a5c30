#pragma once

#include <QObject>
#include <QPointer>
#include <QSize>
#include <QWidget>

#include <functional>

// Hears every size change of a widget, usually the window, and hands on the new size: what lies over
// a window (a picker, a chooser, a toast) lays itself out again when the window is turned or resized,
// keeping what it shows.
class ResizeFollower : public QObject {
public:
    using LayOut = std::function<void(const QSize&)>;

    // Follows the widget for as long as the owner lives; nothing without a widget.
    static void follow(QWidget* watched, QObject* owner, LayOut layOut);
    // Lays the overlay over the whole window, now and at every new size of it.
    static void cover(QWidget* window, QWidget* overlay);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    ResizeFollower(QWidget* watched, QObject* owner, LayOut layOut);

    QPointer<QWidget> watched_;
    LayOut layOut_;
};
