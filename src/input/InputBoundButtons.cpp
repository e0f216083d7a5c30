/*
 * Finds the buttons bound to an input by counting how often each button's key list names it. The
 * results are indexes into the list passed in, so they hold only for a list in that same order.
 */
#include "input/InputBoundButtons.h"

#include "pagelink/ButtonEntity.h"

namespace {

constexpr int ValueButton = 21;
constexpr int EmptyButton = 22;

bool hasType(const std::shared_ptr<ButtonEntity>& button, int type) {
    return button && button->type == type;
}

} // namespace

qsizetype InputBoundButtons::fun21ButtonIndex(const QString& param, const Buttons& buttons) {
    qsizetype found = -1;
    for (qsizetype i = 0; i < buttons.size(); ++i) {
        if (!hasType(buttons[i], ValueButton))
            continue;
        const QString& keyVal = buttons[i]->keyVal;
        // A null QString is empty too, so null is ruled out first. An empty list wins at once,
        // even over an earlier match: for "a", the key lists "a" and "" give index 1.
        if (!keyVal.isNull() && keyVal.isEmpty())
            return i;
        if (namings(keyVal, param) > 0)
            found = i;
    }
    return found;
}

QList<qsizetype> InputBoundButtons::fun22ButtonIndexes(const QString& param, const Buttons& buttons) {
    QList<qsizetype> pressed;
    for (qsizetype i = 0; i < buttons.size(); ++i) {
        // The count of namings is the number of copies added: the list "a;b;a" at index 3 adds 3
        // twice for "a", and a list without "a" adds nothing.
        if (hasType(buttons[i], EmptyButton))
            pressed.insert(pressed.size(), namings(buttons[i]->keyVal, param), i);
    }
    return pressed;
}

qsizetype InputBoundButtons::namings(const QString& keyVal, const QString& param) {
    if (keyVal.isNull() || param.isEmpty())
        return 0;
    return keyVal.split(u';').count(param);
}
