/*
 * Keeps a dictionary of texts in memory in step with a property list on disk. The file is loaded
 * at first need, and each change rewrites it whole. Memory takes over a change only after the file
 * has, so both hold the same texts.
 */
#include "core/MessageFile.h"

#include "core/DataRoot.h"
#include "core/FileWriter.h"
#include "core/Logging.h"
#include "core/PlistCodec.h"

#include <QDir>
#include <QFile>

MessageFile* MessageFile::getInstance() {
    return ProcessInstance<MessageFile>::get();
}

QString MessageFile::getFileName() {
    return DataRoot::documentsFolder(QStringLiteral("message.plist"));
}

void MessageFile::creatFile(const QString& path) {
    if (QFile::exists(path))
        return;
    QDir().mkpath(DataRoot::documentsPath());
    FileWriter::writePrivately(path, {});
}

void MessageFile::readMessageFile() {
    // Only a successful load ends the attempts: after a failed one the dictionary stays absent and
    // the next call reads the file again.
    if (messageDic_)
        return;
    const QString path = getFileName();
    creatFile(path);
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        qCWarning(lcCore) << "cannot read" << path << file.errorString();
        return;
    }
    const QByteArray bytes = file.readAll();
    // Zero bytes are what creatFile() leaves, so they count as an empty dictionary rather than as
    // a bad file.
    messageDic_ = bytes.isEmpty() ? QVariantMap() : PlistCodec::readDictionary(bytes);
    if (!messageDic_)
        qCWarning(lcCore) << path << "is not a dictionary";
}

void MessageFile::writeValueToFile(const QString& keyAndValue) {
    if (keyAndValue.isEmpty())
        return;
    const QStringList parts = keyAndValue.split(QLatin1Char(':'));
    // A text with a colon of its own is ignored too: "E1:at 10:30" splits into three parts.
    if (parts.size() != 2 || parts[0].isEmpty())
        return;
    wirteToFile(parts[0], parts[1]);
}

void MessageFile::wirteToFile(const QString& key, const QString& value) {
    readMessageFile();
    // Without this stop, a file that could not be read would be overwritten with just the one new
    // entry.
    if (!messageDic_)
        return;
    QVariantMap messages = *messageDic_;
    if (value.toUpper() == QLatin1String("#INVALID"))
        messages.remove(key);
    else
        messages.insert(key, value);
    // A text the file did not take would be gone at the next start: the stored one stays shown.
    if (FileWriter::writePrivately(getFileName(), PlistCodec::writeXml(messages)))
        messageDic_ = std::move(messages);
    else
        qCWarning(lcCore) << "message.plist could not take" << key << "- it keeps its former text";
}
