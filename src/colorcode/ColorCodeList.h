#pragma once

#include <QString>
#include <QStringList>

// The identifiers the colour code screen has read, in the order first seen, each once.
class ColorCodeList {
public:
    // Appends the identifiers of one frame that the list does not hold yet.
    void add(const QStringList& frame);
    // False when there is no entry at that index.
    bool removeAt(qsizetype index);
    void clear() { texts_.clear(); }

    const QStringList& texts() const { return texts_; }
    // The identifiers joined with ","; empty for an empty list.
    QString joined() const { return texts_.join(QLatin1Char(',')); }
    // The count as the screen's total label shows it.
    QString totalText() const;

private:
    QStringList texts_;
};
