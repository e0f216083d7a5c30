#pragma once

#include "core/ProcessInstance.h"

#include <QByteArray>
#include <QString>
#include <QVariant>
#include <QVariantMap>

#include <mutex>
#include <optional>

// The configuration store over Documents/config.plist, the application's Documents folders and
// the line files of the folders "GPS" and "Batchs".
class RWFile {
public:
    static RWFile* getInstance();

    // Configuration: the in-memory dictionary, written back whole and atomically on each change.
    QVariant readSiglePropertiesFromFile(const QString& key) const;
    QVariantList readArrayPropertiesFromFile(const QString& key) const;
    // False when the file could not take the value; the dictionary then keeps the former one.
    bool writePropertiesToFile(const QString& key, const QVariant& value);
    void addPropertiesToFile(const QString& key, const QVariant& value);
    void copyFile();
    // Writes the configuration a full disk held back at a first start, with the values given since,
    // when there is room now; true when nothing is held any more. Tried again by itself every few
    // seconds while held, and at each request, at each tick of the network check and at a quit.
    // Main thread only.
    bool storeHeldConfiguration();

    // Folders and files under Documents.
    bool createDir(const QString& name);
    static bool fileIsEmptyAtPath(const QString& name, const QString& folder);
    static bool delFile(const QString& name, const QString& folder);
    static void delAllFile(const QString& folder);
    bool localFileExist(const QString& name) const;
    static QString localFilePath(const QString& name);
    bool saveFileToDocumentDir(const QByteArray& data, const QString& name);

    // Line files. gps.data holds whole reports only: an append that does not fit leaves it as it
    // was (false), and a report cut short by an earlier run is neither sent nor appended to.
    bool writeDataToFile(const QString& line, const QString& fileName, const QString& folder);
    void readDataFromFile(const QString& fileName, const QString& folder);
    // A report that went out and was not answered goes back ahead of the reports stored while it was
    // out, so that they still go oldest first; false when gps.data could not take it.
    bool writeGpsRecordFirst(const QString& line);
    // An answered report whose removal cannot be written yet is remembered and never read again.
    void gpsFileDataOperation();
    // Writes the removals of answered reports that could not be written before; true when none is
    // held any more. Tried again by itself every few seconds while one is held.
    bool removeAnsweredGpsRecords();
    void sendGpsDataInMainThread(const QString& request);

    QString contentStr() const;
    void setContentStr(const QString& text);
    QString gpsFilePath() const;
    void setGpsFilePath(const QString& path);

    // Documents/folder/name, with the batch sub-folder for "Batchs"; nothing when a name would
    // leave its folder.
    static std::optional<QString> pathOf(const QString& name, const QString& folder);
    static QString configPath();

private:
    friend class ProcessInstance<RWFile>;
    RWFile();
    // Over a configuration already read from config.plist, which it does not read again.
    explicit RWFile(QVariantMap configuration);
    void loadConfiguration();
    void setAsideUnreadable();
    bool writeConfiguration();
    void setInMemory(const QString& key, const QVariant& value);
    std::mutex* lockFor(const QString& folder);
    // With gpsLock_ held.
    QByteArray unansweredGpsRecords(const QString& path) const;
    bool writeGpsRemovals(const QString& path, const QByteArray& content);
    bool dropCutGpsRecord(const QString& path);

    std::optional<QVariantMap> configuration_;
    // The configuration in use is not in config.plist yet: the seed a full disk refused, and the
    // values given since.
    bool held_ = false;
    std::mutex gpsLock_;
    std::mutex batchLock_;
    mutable std::mutex fieldsLock_;
    QString contentStr_;
    QString gpsFilePath_;
    // Answered reports at the head of gps.data whose removal a full disk kept from being written.
    int answeredGpsRecords_ = 0;
};
