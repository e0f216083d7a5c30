#pragma once

#include <QStringList>

// The record of a scan's symbology on an input: the list kind ("1" for the first symbology list,
// "2" for the second) and the name's first index in that list, for the name upper-cased. A name
// both lists hold counts as the first list's.
namespace SymbologyRecord {
// Empty when neither list holds the name.
QStringList entryOf(const QString& name, const QStringList& firstList, const QStringList& secondList);
} // namespace SymbologyRecord
