#pragma once

#include "core/ProcessInstance.h"
#include "pagelink/BatchDataBean.h"

#include <QString>
#include <QVariantList>

#include <optional>

struct sqlite3;

// The SQLite batch store: batch rows (time, address, model) in one table of one process-wide
// database under Documents. Values always go in as bound parameters; a table name must be a plain
// identifier, anything else is refused.
class DBHelper {
public:
    static DBHelper* getInstance();

    QString DBPATH_BATCH = QStringLiteral("batch.sqlite");
    QString DBTABLENAME_BATCH = QStringLiteral("db_batch");
    // The time expression insert() understands: the local time with fractional seconds.
    QString DATE_CURRENT = QStringLiteral("(select strftime('%Y.%m.%d %H:%M:%f','now','localtime'))");

    bool openDB(const QString& fileName);
    bool createDB(const QString& table);
    bool isExistDB(const QString& table);
    bool execSql(const QString& sql);
    // time is DATE_CURRENT for the current local time, or a time text stored as it is.
    bool insert(const QString& table, const QString& time, const QString& url, const QString& model);
    bool delTabel(const QString& table);
    // The first row older than time.
    std::optional<BatchDataBean> selectBtData(const QString& table, const QString& time,
                                              const QString& unused);
    // The number of rows; -1 when the table cannot be read.
    int dbCount(const QString& table, const QString& unused);
    void closeDB();

private:
    friend class ProcessInstance<DBHelper>;
    DBHelper() = default;
    ~DBHelper();
    bool run(const QString& sql, const QVariantList& values);
    static bool isPlainIdentifier(const QString& name);

    sqlite3* db_ = nullptr;
};
