/*
 * Keeps two identifiers in a single keychain item, one as its value data and one as its account,
 * and makes new identifiers. getUUIDFromKeyChain() returns the stored value, or makes and stores
 * one when there is none, while keyChainSaveUI() replaces that same value. Hyphens are removed on
 * reading only; the item keeps the text as it was given.
 */
#include "core/Tools.h"

#include "platform/KeychainItemStore.h"

#include <QRandomGenerator>
#include <QTime>

namespace {

constexpr int randomLength = 6;

KeychainItemStore identifiersItem() {
    return KeychainItemStore(QStringLiteral("TarvoBrowserForIphoneUUID"));
}

QString withoutHyphens(QString text) {
    return text.remove(QLatin1Char('-'));
}

} // namespace

QString Tools::getUUIDFromKeyChain() {
    KeychainItemStore item = identifiersItem();
    const QString stored = item.valueData().value_or(QString());
    if (!stored.isEmpty())
        return withoutHyphens(stored);
    const QString made = getUUID();
    item.setValueData(made);
    return withoutHyphens(made);
}

bool Tools::keyChainSaveUI(const QString& ui) {
    // An empty value would count as absent in getUUIDFromKeyChain() and cause a new one to be
    // made.
    if (ui.isEmpty())
        return false;
    return identifiersItem().setValueData(ui);
}

QString Tools::getSIFromKeyChain() {
    return identifiersItem().account().value_or(QStringLiteral(""));
}

bool Tools::keyChainSaveSI(const QString& si) {
    if (si.isEmpty())
        return false;
    return identifiersItem().setAccount(si);
}

// "0", the time of day HHmmssSSS as one number in hexadecimal, six random characters.
QString Tools::getUUID() {
    const QTime now = QTime::currentTime();
    // 14:05:09.123 becomes 140509123, which is 85FFFC3 in hexadecimal. Leading zeros are lost in
    // the number, so the text is shorter early in the day.
    const qint64 timeOfDay = now.toString(QStringLiteral("HHmmsszzz")).toLongLong();
    return QLatin1Char('0') + ToHex(timeOfDay) + radomString();
}

QString Tools::radomString() {
    // sizeof counts the terminating zero too, so one is taken off below: 37 - 1 leaves indexes 0
    // to 35.
    static constexpr char characters[] = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";
    QString text;
    for (int i = 0; i < randomLength; ++i)
        text.append(QLatin1Char(characters[QRandomGenerator::global()->bounded(int(sizeof characters) - 1)]));
    return text;
}
