#pragma once

#include <QList>
#include <QString>
#include <QUrl>

#include <optional>

// The outside applications a page button may open: its URL is a keyword (any case) before the
// first ":" and one argument up to the next ":". Each keyword opens one fixed scheme, the argument
// percent-escaped in UTF-8.
namespace OutsideApplication {

struct Target {
    QString keyword;
    QString scheme;
};

// The keywords in the order they are tried.
const QList<Target>& targets();
// The keyword's target the button URL names; nothing for none.
std::optional<Target> targetOf(const QString& buttonUrl);
// The URL to open for the button URL on that target; nothing without an argument or for an
// argument the target cannot take.
std::optional<QUrl> urlFor(const Target& target, const QString& buttonUrl);

} // namespace OutsideApplication
