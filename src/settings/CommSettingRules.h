#pragma once

#include <QList>
#include <QMap>
#include <QString>

// The field rules of the communication settings: the address rule, the port check, the
// corrections at the end of editing and what leaving writes. Pure: texts in, results out.
class CommSettingRules {
public:
    CommSettingRules() = delete;

    enum Tag {
        ipTag = 10010,
        portTag = 10011,
        groupTag = 10012,
        timeoutTag = 10013,
        uploadTimeoutTag = 10014,
        intervalTag = 10015,
    };

    // The result of a field's end of editing: the text it shows now, and the localisation key of
    // the error dialog to show (empty when none).
    struct EndOfEditing {
        QString text;
        QString alertKey;
    };

    // The values in use that leaving compares the fields with.
    struct InUse {
        QString ip;
        int port = 0;
        int gi = 0;
        int timeout = 0;
        int fileuploadtimeout = 0;
        int checkNetWorkTime = 0;
    };

    struct Write {
        QString key;
        QString text;
        bool operator==(const Write& other) const { return key == other.key && text == other.text; }
    };

    static bool isValidAddress(const QString& text);
    // The dialog key for a port text that cannot be used, or empty.
    static QString portError(const QString& text);
    static EndOfEditing endEditing(int tag, const QString& text);
    // When leaving writes the address: whenever it is valid, or when it differs from the one in use.
    enum class AddressWrite { whenValid, whenChanged };

    // The writes of leaving for the fields present (by tag), in tag order. Numbers are written as
    // typed when their reading differs from the one in use.
    static QList<Write> leaveWrites(const QMap<int, QString>& fields, const InUse& inUse,
                                    AddressWrite addressWrite = AddressWrite::whenValid);
    // The config.plist key of a field.
    static QString keyOf(int tag);
    // The localisation key of a field's label.
    static QString labelKeyOf(int tag);

private:
    static bool addressWritten(AddressWrite rule, const QString& text, const QString& inUse);
};
