/*
 * Adds, removes and counts identifiers; contains also sees texts just appended, so a frame of 5,
 * 7, 5 adds 5 and 7 once.
 */
#include "colorcode/ColorCodeList.h"

void ColorCodeList::add(const QStringList& frame) {
    for (const QString& text : frame) {
        if (!texts_.contains(text))
            texts_.append(text);
    }
}

bool ColorCodeList::removeAt(qsizetype index) {
    if (index < 0 || index >= texts_.size())
        return false;
    texts_.removeAt(index);
    return true;
}

QString ColorCodeList::totalText() const {
    return QStringLiteral("合计 %1 个").arg(texts_.size());
}
