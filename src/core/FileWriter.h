#pragma once

#include <QByteArray>
#include <QFileDevice>
#include <QString>

// Writes of the terminal's own files. Everything the terminal writes is its owner's alone (files
// 0600, folders 0700): the files hold request data, keys, scripts' records and downloads.
class FileWriter {
public:
    static constexpr QFileDevice::Permissions privateMode = QFileDevice::ReadOwner | QFileDevice::WriteOwner;

    // Replaces the file only once the new one is complete. Given formerAs, the former file is kept
    // under that name, and only then: a write that fails leaves it where it was.
    static bool writePrivately(const QString& path, const QByteArray& data,
                               const QString& formerAs = QString());
    // Creates the file when it is missing. An append that does not fit leaves the file as it was.
    static bool appendPrivately(const QString& path, const QByteArray& data);
    // An existing file that another writer made, or an older start left readable, becomes
    // owner-only; false when it is missing or cannot be changed.
    static bool makePrivate(const QString& path);
    // Files and folders the process creates from now on, by any writer, are the owner's alone.
    static void keepNewFilesPrivate();
    // Removes the temporaries that writes of the file, cut short by a kill, left beside it, and no
    // other file.
    static int removeStaleTemporaries(const QString& path);
};
