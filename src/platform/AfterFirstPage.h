#pragma once

#include <QObject>
#include <QPointer>
#include <QWidget>

#include <functional>

// Work the first page must not wait for. It runs once in the main thread: after the window has
// painted the first page that arrives from now on and the events waiting then are handled, or at the
// next idle turn once asked for sooner. It deletes itself when the work has run; nothing runs once it
// is deleted with its owner.
class AfterFirstPage : public QObject {
    Q_OBJECT
public:
    AfterFirstPage(QWidget* window, std::function<void()> work, QObject* owner);
    ~AfterFirstPage() override;

    // The work runs at the next idle turn instead of waiting for a page.
    void runSoon();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void waitForPaint();

    QPointer<QWidget> window_;
    std::function<void()> work_;
    bool queued_ = false;
};
