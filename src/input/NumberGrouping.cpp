/*
 * Rewrites a plain decimal text with grouped thousands. It works on the characters, not on a
 * double, so long numbers lose no digits. A fraction is rounded before the grouping because the
 * carry can lengthen the integer part: "999.995" becomes "1000.00" and then "1,000.00".
 */
#include "input/NumberGrouping.h"

#include <QRegularExpression>

QString NumberGrouping::group(const QString& text) {
    static const QRegularExpression plainNumber(QStringLiteral("^(-?)([0-9]*)(?:(\\.)([0-9]*))?$"));
    const QString bare = text.trimmed().remove(u',');
    const QRegularExpressionMatch m = plainNumber.match(bare);
    // Every part of the pattern is optional, so "", "-" and "." match too; they hold no digit and
    // come back as they were.
    if (!m.hasMatch() || (m.captured(2).isEmpty() && m.captured(4).isEmpty()))
        return text;

    QString integer = m.captured(2);
    // One digit is always kept: "007" gives "7" and "000" gives "0".
    while (integer.size() > 1 && integer.front() == u'0')
        integer.remove(0, 1);
    if (integer.isEmpty())
        integer = QStringLiteral("0");
    // The test is for the dot, not for digits after it, so "12." goes on and becomes "12.00".
    if (m.captured(3).isEmpty())
        return m.captured(1) + groupThousands(integer);

    const QString fixed = twoDecimals(integer, m.captured(4));
    const qsizetype dot = fixed.indexOf(u'.');
    return m.captured(1) + groupThousands(fixed.left(dot)) + fixed.mid(dot);
}

QString NumberGrouping::groupThousands(const QString& digits) {
    QString grouped = digits;
    // Working from the right keeps the positions still to come valid, and stopping at 0 avoids a
    // leading comma: "123456" gets one at 3 only.
    for (qsizetype at = grouped.size() - 3; at > 0; at -= 3)
        grouped.insert(at, u',');
    return grouped;
}

QString NumberGrouping::twoDecimals(const QString& integer, const QString& fraction) {
    // Padding ensures a third digit to round by: "5" becomes "500". Later digits cannot change a
    // half-up result and are dropped.
    const QString padded = (fraction + QStringLiteral("000")).left(3);
    QString digits = integer + padded.left(2);
    if (padded[2] >= u'5') {
        qsizetype i = digits.size() - 1;
        for (; i >= 0 && digits[i] == u'9'; --i)
            digits[i] = u'0';
        if (i < 0)
            digits.prepend(u'1');
        else
            digits[i] = QChar(digits[i].unicode() + 1);
    }
    return digits.left(digits.size() - 2) + u'.' + digits.right(2);
}
