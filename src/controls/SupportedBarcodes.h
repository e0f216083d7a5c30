#pragma once

#include <QString>
#include <QStringList>

#include <optional>

struct InputEntity;

// The symbology names an input accepts, from its scan mode (`bar`) and symbology mask (`barcode`):
// bit i of the mask's low 16 bits keeps entry i of Globe.bar2Array (scan modes 2, 12, 23) or
// Globe.bar3Array (scan mode 3) and the others become empty texts. UPC-A and EAN-13 are accepted
// as a pair, and so are CODE-128 and EAN-128. A present but empty `barcode` accepts every name;
// a null `barcode` is a missing one.
class SupportedBarcodes {
public:
    SupportedBarcodes() = delete;

    // Nothing when the entity's scan mode keeps the list as it was.
    static std::optional<QStringList> forEntity(const InputEntity& entity);
    static std::optional<QStringList> forMask(int bar, qint64 mask);
    // The integer at the head of the text before the first ":"; 0 when there is none.
    static qint64 maskOf(const QString& barcode);

private:
    static void appendPair(QStringList& names, const QString& first, const QString& second);
};
