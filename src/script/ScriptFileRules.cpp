/*
 * Turns a script's names and patterns into file names, regular expressions and sorted path lists.
 * A refused name or pattern comes back as nothing with a log line, so callers test the result
 * before they go on to matchingPaths.
 */
#include "script/ScriptFileRules.h"

#include "core/Logging.h"

#include <QDir>
#include <QDirIterator>

namespace {

// Anchoring makes the expression cover the whole text: "a.txt" does not match "data.txt".
std::optional<QRegularExpression> wholeMatch(const QString& pattern) {
    QRegularExpression expression(QRegularExpression::anchoredPattern(pattern));
    if (!expression.isValid()) {
        qCWarning(lcScript) << "the file pattern makes no regular expression:" << pattern
                            << expression.errorString();
        return std::nullopt;
    }
    return expression;
}

} // namespace

// "a/b\c.txt" gives "b\c.txt", or "c.txt" with backslashToo. Without a separator lastIndexOf gives
// -1, and the whole name is kept.
std::optional<QString> ScriptFileRules::fileName(const QString& name, bool backslashToo) {
    QString last = name.mid(name.lastIndexOf(QLatin1Char('/')) + 1);
    if (backslashToo)
        last = last.mid(last.lastIndexOf(QLatin1Char('\\')) + 1);
    if (last.isEmpty() || last == QLatin1String(".") || last == QLatin1String("..") ||
        last.contains(QChar(0))) {
        qCWarning(lcScript) << "refused the file name" << name;
        return std::nullopt;
    }
    return last;
}

std::optional<QRegularExpression> ScriptFileRules::findExpression(const QString& pattern) {
    QString text = pattern;
    // The ends are rewritten before the middle: "*.txt" becomes ".+.txt", "log*" becomes "log+."
    // and "a*b" becomes "a+.+b".
    if (text.startsWith(QLatin1Char('*')))
        text = QStringLiteral(".+") + text.mid(1);
    if (text.endsWith(QLatin1Char('*'))) {
        text.chop(1);
        text += QStringLiteral("+.");
    }
    text.replace(QLatin1Char('*'), QStringLiteral("+.+"));
    text.replace(QLatin1Char('?'), QStringLiteral("\\S"));
    return wholeMatch(text);
}

std::optional<QRegularExpression> ScriptFileRules::endsInOneOf(const QString& characters) {
    // An empty set leaves the bracket unclosed, which makes no valid expression and so gives
    // nothing.
    return wholeMatch(QStringLiteral(".+[") + characters + QLatin1Char(']'));
}

QStringList ScriptFileRules::matchingPaths(const QString& folder, const QRegularExpression& expression,
                                           bool filesOnly) {
    const QDir root(folder);
    const QDir::Filters kinds = filesOnly ? QDir::Files : QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot;
    QStringList paths;
    for (QDirIterator it(folder, kinds | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
         it.hasNext();) {
        const QString relative = root.relativeFilePath(it.next());
        if (expression.match(relative).hasMatch())
            paths.append(relative);
    }
    paths.sort();
    return paths;
}
