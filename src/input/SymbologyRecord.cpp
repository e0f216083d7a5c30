#include "input/SymbologyRecord.h"

namespace SymbologyRecord {

QStringList entryOf(const QString& name, const QStringList& firstList, const QStringList& secondList) {
    // The lists keep empty entries for the symbologies they leave out.
    if (name.isEmpty())
        return {};
    const QString upper = name.toUpper();
    if (const qsizetype at = firstList.indexOf(upper); at >= 0)
        return {QStringLiteral("1"), QString::number(at)};
    if (const qsizetype at = secondList.indexOf(upper); at >= 0)
        return {QStringLiteral("2"), QString::number(at)};
    return {};
}

} // namespace SymbologyRecord
