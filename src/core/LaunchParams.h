#pragma once

#include <QString>
#include <QStringList>

#include <optional>

// The server parameters of an opening URL "tarvo://KEY=value&KEY=value": the host part holds
// items joined by "&", each a key (any case) and a value split at the first "=". Items without
// "=" and unknown keys are ignored; a bad value is refused with a log line; a later item wins.
struct LaunchParams {
    std::optional<QString> ip;
    std::optional<int> port;
    std::optional<int> group;
    std::optional<QString> ui;
    std::optional<QString> code;

    static LaunchParams parse(const QString& url);
    // The first argument in the application's URL scheme.
    static std::optional<QString> launchUrl(const QStringList& arguments);
};
