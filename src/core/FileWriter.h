#pragma once

#include <QByteArray>
#include <QFileDevice>
#include <QString>

// Whole-file writes that replace the old file only once the new one is complete.
class FileWriter {
public:
    static constexpr QFileDevice::Permissions privateMode = QFileDevice::ReadOwner | QFileDevice::WriteOwner;

    static bool writeAtomically(const QString& path, const QByteArray& data);
    // The same, readable by the owner only (files that hold request data).
    static bool writePrivately(const QString& path, const QByteArray& data);
    static bool appendPrivately(const QString& path, const QByteArray& data);
};
