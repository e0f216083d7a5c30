#pragma once

#include <QByteArray>
#include <QHash>
#include <QString>

#include <optional>

// Answers a request address with the bytes of a fixture file: "shop/list.htm?x=1" is served from
// <folder>/list.htm (only the last path component counts, so no request reaches outside the
// folder); the start request (empty address) is served from <folder>/index. A name without a file
// falls back to the built-in sample pages. A fixture <name>.raw holds a whole answer as it goes on
// the wire: frames and all, sent as it stands, to play a server that breaks the protocol. Numbered
// fixtures <name>.1, <name>.2, ... answer the requests for <name> in turn; the last one repeats.
class PageSource {
public:
    struct Fixture {
        QByteArray bytes;
        bool asItStands = false;
    };

    explicit PageSource(QString folder) : folder_(std::move(folder)) {}
    std::optional<Fixture> answerFor(const QString& request) const;
    static QString nameOf(const QString& request);

private:
    std::optional<QByteArray> nextNumbered(const QString& path) const;

    QString folder_;
    // How many requests each numbered fixture has answered.
    mutable QHash<QString, int> turns_;
};
