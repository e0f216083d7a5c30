#pragma once

#include <QList>
#include <QString>

#include <memory>

struct ButtonEntity;

// Buttons bound to inputs by name: the key list of a button names inputs (their param) separated
// by ";", compared exactly. Type 21 is pressed when an input is finished with a value, type 22 when
// it is left empty. A missing key list names no input; an empty one binds a type-21 button to every
// input and a type-22 button to none. Buttons are given in page order; a missing entity counts as
// no button of these kinds, and an input without a name (empty param) matches no key.
class InputBoundButtons {
public:
    using Buttons = QList<std::shared_ptr<ButtonEntity>>;

    InputBoundButtons() = delete;

    // The type-21 button for the input: the first with an empty key list, else the last that names
    // the input; -1 for none.
    static qsizetype fun21ButtonIndex(const QString& param, const Buttons& buttons);
    // The type-22 buttons to press for the input, in page order, once for each time a key list
    // names it.
    static QList<qsizetype> fun22ButtonIndexes(const QString& param, const Buttons& buttons);

private:
    static qsizetype namings(const QString& keyVal, const QString& param);
};
