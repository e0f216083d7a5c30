#pragma once

#include <QList>
#include <QPair>
#include <QString>
#include <QVariantMap>

#include <optional>

// What a button URL asks of a sub-page pop-up: the sub-page's name (the text before the first
// "?") and the values it is filled with, taken from the page's inputs. Without "?" every input's
// text goes under its param; after "?" the "&"-separated items name the inputs: "P" puts input P's
// text under P, "P:K" puts it under K. An item that names no input adds nothing.
struct SubPageRequest {
    // An input of the page: its param and its text, in page order.
    using PageInput = QPair<QString, QString>;

    QString name;
    QVariantMap values;

    // Nothing for an empty URL.
    static std::optional<SubPageRequest> parse(const QString& url, const QList<PageInput>& inputs);
};
