/*
 * Builds one settings row from its tag: CommSettingRules gives the config key and the label key,
 * and RWFile gives the stored value.
 */
#include "settings/CommFieldCell.h"

#include "controls/InputKeyboard.h"
#include "core/RWFile.h"
#include "core/Tools.h"
#include "settings/CommSettingRules.h"
#include "settings/SettingTableCell.h"

#include <QLineEdit>

SettingTableCell* CommFieldCell::make(int tag) {
    const QString value =
        RWFile::getInstance()->readSiglePropertiesFromFile(CommSettingRules::keyOf(tag)).toString();
    SettingTableCell* cell =
        SettingTableCell::editCell(Tools::getLocalizedString(CommSettingRules::labelKeyOf(tag)), value);
    QLineEdit* field = cell->textField();
    // The tag travels on the field itself, so code that holds only the field can tell which
    // setting it edits.
    field->setProperty("tag", tag);
    const KeyboardKind kind =
        tag == CommSettingRules::ipTag ? KeyboardKind::NumbersAndPunctuation : KeyboardKind::NumberPad;
    field->setInputMethodHints(InputKeyboard::hintsFor(kind, false));
    return cell;
}
