#pragma once

#include <QLoggingCategory>
#include <QStringList>

#include <algorithm>

// The log lines of one category while it lives.
class LogCapture {
public:
    explicit LogCapture(const char* category) {
        category_ = category;
        lines().clear();
        previous_ = qInstallMessageHandler(&LogCapture::handle);
    }
    ~LogCapture() { qInstallMessageHandler(previous_); }

    static QStringList& lines() {
        static QStringList captured;
        return captured;
    }
    int count(const QString& part) const {
        return int(std::count_if(lines().begin(), lines().end(),
                                 [&](const QString& line) { return line.contains(part); }));
    }

private:
    static void handle(QtMsgType, const QMessageLogContext& context, const QString& message) {
        if (context.category && QLatin1String(context.category) == QLatin1String(category_))
            lines().append(message);
    }
    static inline const char* category_ = nullptr;
    QtMessageHandler previous_ = nullptr;
};
