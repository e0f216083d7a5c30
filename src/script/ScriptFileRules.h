#pragma once

#include <QRegularExpression>
#include <QString>
#include <QStringList>

#include <optional>

// How the script file utility turns names and patterns into files of the Download folder.
class ScriptFileRules {
public:
    // The text after the last "/" (and, when asked, after the last "\"); nothing for an empty,
    // "." or ".." component or one holding a NUL.
    static std::optional<QString> fileName(const QString& name, bool backslashToo = false);
    // A file pattern as a regular expression: "*" and "?" become the expression's own repetitions
    // and non-blank characters; other characters keep their meaning. Nothing when it makes none.
    static std::optional<QRegularExpression> findExpression(const QString& pattern);
    // One or more characters followed by one character out of the set.
    static std::optional<QRegularExpression> endsInOneOf(const QString& characters);
    // The relative paths below the folder, at every depth, sorted, that match as a whole.
    static QStringList matchingPaths(const QString& folder, const QRegularExpression& expression,
                                     bool filesOnly);
};
