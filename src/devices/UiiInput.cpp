/*
 * Screens each edit to a UII box, folds text to plain upper case and works out the next search
 * history. All three functions are pure: the caller applies the edit verdict and stores the
 * returned list.
 */
#include "devices/UiiInput.h"

#include <QRegularExpression>

namespace UiiInput {

Edit shouldChange(const QString& current, const QString& replacement) {
    static const QRegularExpression hexDigit(QStringLiteral("[A-Fa-f0-9]"));
    if (replacement == QLatin1String("\n"))
        return Edit::endEditing;
    // Deletions arrive as an empty replacement and pass before the length test, so a box already
    // holding 64 characters can still be shortened.
    if (replacement.isEmpty())
        return Edit::accept;
    if (!hexDigit.match(replacement).hasMatch())
        return Edit::refuse;
    return current.size() < maxLength ? Edit::accept : Edit::refuse;
}

QString folded(const QString& text) {
    const QString decomposed = text.toUpper().normalized(QString::NormalizationForm_D);
    QString bare;
    // Decomposition splits an accented letter into base and mark, so "é" becomes "E" plus U+0301
    // and only "E" is kept.
    for (const QChar c : decomposed)
        if (c.category() != QChar::Mark_NonSpacing)
            bare.append(c);
    if (bare.contains(QChar(0x0110))) {
        bare.chop(1);
        bare.append(QLatin1String("DD"));
    }
    return bare;
}

std::optional<QStringList> historyWith(const std::optional<QStringList>& stored, const QString& uii) {
    if (!stored)
        return QStringList{uii};
    // A repeated UII leaves the history untouched, so it keeps its old position.
    if (stored->contains(uii) || stored->size() > historySize)
        return std::nullopt;
    QStringList history = *stored;
    // With 10 entries the oldest, at the front, makes room for the new one.
    if (history.size() == historySize)
        history.removeFirst();
    history.append(uii);
    return history;
}

} // namespace UiiInput
