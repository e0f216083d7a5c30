#pragma once

#include <QByteArrayView>
#include <QString>
#include <QStringList>

#include <functional>

// Where the texts of a message come from: the application's text for a localisation key, and the
// text that message.plist keeps under a message code (empty when it keeps none).
struct MessageTextSources {
    std::function<QString(const QString& key)> localized;
    std::function<QString(const QString& code)> stored;

    static MessageTextSources standard();
};

// The server's fixed error texts of a message page, mapped to the application's own texts and
// message codes.
class ServerMessageCodes {
public:
    // The text to show and the code (possibly empty), or an empty list when no text can be made.
    // The server's fixed texts match when the message is the whole text or a beginning of it; a
    // non-empty code becomes the last error code.
    static QStringList messageValueSwitch(QByteArrayView message, QString& errorCode,
                                          const MessageTextSources& sources = MessageTextSources::standard());
};
