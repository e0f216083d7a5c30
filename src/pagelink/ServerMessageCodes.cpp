/*
 * Turns the raw bytes of a server message into the text to show and a message code. Known texts
 * are compared as bytes in code page 932 and replaced by the application's own; other messages are
 * decoded and shown as they came, without a code.
 */
#include "pagelink/ServerMessageCodes.h"

#include "core/MessageFile.h"
#include "core/Tools.h"
#include "pagelink/PageTextCodec.h"

namespace {
constexpr int japaneseCodePage = 932;

struct FixedMessage {
    QByteArray serverBytes; // the text in the server's Japanese code page
    QString key;
    QString code; // empty for the texts that carry none
};

// A text that cannot be encoded becomes empty bytes, which no non-empty message matches.
FixedMessage fixed(const QString& serverText, const char* key, const char* code) {
    return {Tools::encodeText(serverText, japaneseCodePage).value_or(QByteArray()), QString::fromLatin1(key),
            QString::fromLatin1(code)};
}

// The fixed texts in the order they are tried.
const QList<FixedMessage>& fixedMessages() {
    static const QList<FixedMessage> messages = {
        fixed(QStringLiteral("XML-文法ｴﾗｰ"), "parse_error_page", "0005"),
        fixed(QStringLiteral("ｱﾌﾟﾘｹｰｼｮﾝ例外"), "application_exception_page", "0006"),
        fixed(QStringLiteral("容量オーバー"), "buffsize_exception_page", ""),
        fixed(QStringLiteral("Webｻｰﾊﾞｰﾀｲﾑｱｳﾄ"), "webserver_timeout_page", "0008"),
        fixed(QStringLiteral("初期化エラー"), "si_repeat_page", ""),
        fixed(QStringLiteral("IP設定重複"), "ui_repeat_page", "0011"),
        fixed(QStringLiteral("接続数ｵｰﾊﾞｰ"), "connection_limit_page", "0009"),
        fixed(QStringLiteral("Webｻｰﾊﾞｰｴﾗｰ"), "webserver_error_page", "0007"),
        fixed(QStringLiteral("インターネット許諾無し"), "internet_forbidden", "0010"),
        fixed(QStringLiteral("ﾌｧｲﾙは存在しません"), "file_notfound_page", ""),
    };
    return messages;
}

const FixedMessage* match(QByteArrayView message) {
    for (const FixedMessage& fixedMessage : fixedMessages()) {
        // The message may be cut short, so the fixed text must start with it, not the reverse. The
        // first hit wins: "Web" alone fits two entries and gets the earlier one, 0008. An empty
        // message fits the first entry.
        if (QByteArrayView(fixedMessage.serverBytes).startsWith(message))
            return &fixedMessage;
    }
    return nullptr;
}
} // namespace

MessageTextSources MessageTextSources::standard() {
    return {&Tools::getLocalizedString, [](const QString& code) {
                const auto& messages = MessageFile::getInstance()->messageDic();
                return messages ? messages->value(code).toString() : QString();
            }};
}

QStringList ServerMessageCodes::messageValueSwitch(QByteArrayView message, QString& errorCode,
                                                   const MessageTextSources& sources) {
    const FixedMessage* fixedMessage = match(message);
    QString shown =
        fixedMessage ? sources.localized(fixedMessage->key) : PageTextCodec(japaneseCodePage).decode(message);
    const QString code = fixedMessage ? fixedMessage->code : QStringLiteral("");
    // Without a code the caller's errorCode keeps its earlier value.
    if (!code.isEmpty())
        errorCode = code;
    // A text stored under the code replaces the localised one, so for 0011 ui_repeat_page shows
    // only when nothing is stored.
    const QString stored = code.isEmpty() ? QString() : sources.stored(code);
    if (!stored.isEmpty())
        shown = stored;
    // Only a null text gives the empty list; an empty one is still returned with its code.
    if (shown.isNull())
        return {};
    return {shown, code};
}
