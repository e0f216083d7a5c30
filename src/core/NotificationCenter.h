#pragma once

#include <QString>
#include <QVariantMap>

#include <any>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

struct Notification {
    QString name;
    std::any object;
    QVariantMap userInfo;
};

// The process-wide notification centre. Observers are called synchronously on the posting thread;
// an observer removed while a post is under way is not called any more.
class NotificationCenter {
public:
    using Handler = std::function<void(const Notification&)>;

    static NotificationCenter& defaultCenter();

    void addObserver(const void* owner, const QString& name, Handler handler);
    void removeObserver(const void* owner);
    void removeObserver(const void* owner, const QString& name);
    void post(const QString& name, std::any object = {}, QVariantMap userInfo = {});

private:
    struct Registration {
        const void* owner;
        QString name;
        Handler handler;
        std::shared_ptr<std::atomic<bool>> alive;
    };

    std::mutex mutex_;
    std::vector<Registration> registrations_;
};
