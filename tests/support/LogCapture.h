/*
 * Catches Qt log messages through the process-wide message handler and keeps the text and type of
 * those in one category. The handler is a plain function with no object behind it, so the category
 * and both lists are static and shared: a second capture empties the lists and changes the
 * category for the first.
 */
#pragma once

#include <QLoggingCategory>
#include <QStringList>

#include <algorithm>

// The log lines of one category while it lives.
class LogCapture {
public:
    explicit LogCapture(const char* category) {
        // Only the pointer is kept, so the category name must outlive the capture.
        category_ = category;
        lines().clear();
        types().clear();
        previous_ = qInstallMessageHandler(&LogCapture::handle);
    }
    ~LogCapture() { qInstallMessageHandler(previous_); }

    static QStringList& lines() {
        static QStringList captured;
        return captured;
    }
    static QList<QtMsgType>& types() {
        static QList<QtMsgType> captured;
        return captured;
    }
    // The lines logged as warnings that hold the part.
    int warnings(const QString& part) const {
        int found = 0;
        // Both lists grow together in handle(), so one index names a line and its type.
        for (qsizetype i = 0; i < lines().size(); ++i)
            found += types()[i] == QtWarningMsg && lines()[i].contains(part) ? 1 : 0;
        return found;
    }
    int count(const QString& part) const {
        return int(std::count_if(lines().begin(), lines().end(),
                                 [&](const QString& line) { return line.contains(part); }));
    }

private:
    static void handle(QtMsgType type, const QMessageLogContext& context, const QString& message) {
        if (context.category && QLatin1String(context.category) == QLatin1String(category_)) {
            lines().append(message);
            types().append(type);
        }
    }
    static inline const char* category_ = nullptr;
    QtMessageHandler previous_ = nullptr;
};
