/*
 * Ties CommSettingRules to the widgets, the configuration file and Globe, keeping no state of its
 * own. inUse gathers the values that leaveWrites compares the fields with, and store carries out a
 * list of writes such as it returns.
 */
#include "settings/CommSettingFields.h"

#include "controls/InputKeyboard.h"
#include "controls/SettingTableCell.h"
#include "core/Globe.h"
#include "core/RWFile.h"
#include "core/Tools.h"
#include "settings/SettingStore.h"

#include <QLineEdit>

SettingTableCell* CommSettingFields::makeCell(int tag, const QString& text) {
    // Only a null text falls back to the file; an empty one that is not null shows as an empty
    // field.
    const QString value =
        text.isNull()
            ? RWFile::getInstance()->readSiglePropertiesFromFile(CommSettingRules::keyOf(tag)).toString()
            : text;
    SettingTableCell* cell =
        SettingTableCell::editCell(Tools::getLocalizedString(CommSettingRules::labelKeyOf(tag)), value);
    QLineEdit* field = cell->textField();
    field->setProperty("tag", tag);
    const KeyboardKind kind =
        tag == CommSettingRules::ipTag ? KeyboardKind::NumbersAndPunctuation : KeyboardKind::NumberPad;
    field->setInputMethodHints(InputKeyboard::hintsFor(kind, false));
    return cell;
}

CommSettingRules::InUse CommSettingFields::inUse() {
    const Globe* globe = Globe::getInstall();
    // The values follow the member order of InUse. Five of them are plain integers, so a swapped
    // pair would still compile.
    return {globe->ip.get(),        globe->port, globe->gi, globe->timeout, globe->fileuploadtimeout,
            globe->checkNetWorkTime};
}

void CommSettingFields::releaseKeyboard() {
    Globe* globe = Globe::getInstall();
    globe->isGotoContentView = false;
    globe->isSettingKeyBoard = false;
    if (QWidget* done = globe->mDoneButton.get())
        done->show();
}

bool CommSettingFields::store(const QList<CommSettingRules::Write>& writes) {
    bool stored = false;
    // The write stands to the left of ||, so every entry is attempted; the other way round, the
    // first success would skip the rest. One success is enough for true.
    for (const CommSettingRules::Write& write : writes)
        stored = SettingStore::write(write.key, write.text) || stored;
    return stored;
}
