#include "platform/AfterFirstPage.h"

#include "core/Globe.h"
#include "core/MainThread.h"
#include "core/NotificationCenter.h"

#include <QEvent>
#include <QTimer>

AfterFirstPage::AfterFirstPage(QWidget* window, std::function<void()> work, QObject* owner)
    : QObject(owner), window_(window), work_(std::move(work)) {
    // Pages may arrive on the connection's thread.
    QPointer<AfterFirstPage> self(this);
    NotificationCenter::defaultCenter().addObserver(this, Globe::getInstall()->CENTER_SOCKET_COMPLETE,
                                                    [self](const Notification&) {
                                                        runOnMain([self] {
                                                            if (self)
                                                                self->waitForPaint();
                                                        });
                                                    });
}

AfterFirstPage::~AfterFirstPage() {
    NotificationCenter::defaultCenter().removeObserver(this);
}

// The window paints what has changed in one update request: the first after a page has arrived
// paints that page.
void AfterFirstPage::waitForPaint() {
    NotificationCenter::defaultCenter().removeObserver(this);
    if (window_)
        window_->installEventFilter(this);
    else
        runSoon();
}

bool AfterFirstPage::eventFilter(QObject* watched, QEvent* event) {
    if (watched == window_ && event->type() == QEvent::UpdateRequest) {
        window_->removeEventFilter(this);
        runSoon();
    }
    return QObject::eventFilter(watched, event);
}

// Once the events waiting now are handled, the paint of a page just built among them.
void AfterFirstPage::runSoon() {
    if (queued_)
        return;
    queued_ = true;
    NotificationCenter::defaultCenter().removeObserver(this);
    QTimer::singleShot(0, this, [this] {
        const QPointer<AfterFirstPage> self(this);
        work_();
        if (self)
            deleteLater();
    });
}
