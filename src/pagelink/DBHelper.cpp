/*
 * Holds one SQLite connection and runs short statements on it. prepare() compiles the text and
 * binds the values; run() steps a statement to its end for callers that need just success or
 * failure, while selectBtData() and dbCount() step once and read columns. Table names cannot be
 * bound, so isPlainIdentifier() checks them before they are put into the SQL. openDB() has to
 * succeed first: without a connection prepare() yields nothing and its callers report failure.
 */
#include "pagelink/DBHelper.h"

#include "core/DataRoot.h"
#include "core/Logging.h"
#include "core/SafePath.h"

#include <QDir>
#include <QRegularExpression>

#include <sqlite3.h>

#include <memory>

namespace {

// Finalizes a statement on each return path; one left over would make sqlite3_close() refuse to
// close the connection.
struct StatementFinalizer {
    void operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }
};
using Statement = std::unique_ptr<sqlite3_stmt, StatementFinalizer>;

Statement prepare(sqlite3* db, const QString& sql, const QVariantList& values) {
    sqlite3_stmt* raw = nullptr;
    if (!db || sqlite3_prepare_v2(db, sql.toUtf8().constData(), -1, &raw, nullptr) != SQLITE_OK) {
        qCWarning(lcPageLink) << "cannot prepare" << sql << (db ? sqlite3_errmsg(db) : "no database");
        sqlite3_finalize(raw);
        return nullptr;
    }
    Statement statement(raw);
    for (int i = 0; i < values.size(); ++i) {
        const QByteArray text = values[i].toString().toUtf8();
        // SQLite numbers parameters from 1, so values[0] fills the first question mark.
        // SQLITE_TRANSIENT makes it copy the bytes, which vanish with text at the end of this
        // pass.
        sqlite3_bind_text(raw, i + 1, text.constData(), int(text.size()), SQLITE_TRANSIENT);
    }
    return statement;
}

QString columnText(sqlite3_stmt* statement, int column) {
    return QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(statement, column)));
}

} // namespace

DBHelper* DBHelper::getInstance() {
    return ProcessInstance<DBHelper>::get();
}

DBHelper::~DBHelper() {
    closeDB();
}

bool DBHelper::isPlainIdentifier(const QString& name) {
    static const QRegularExpression identifier(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
    if (identifier.match(name).hasMatch())
        return true;
    qCWarning(lcPageLink) << "refused table name" << name;
    return false;
}

bool DBHelper::openDB(const QString& fileName) {
    const auto path = SafePath::fileIn(DataRoot::documentsPath(), fileName);
    if (!path)
        return false;
    // A refused name has already returned and leaves the present connection open; from here the
    // old handle must go before db_ is overwritten.
    closeDB();
    // sqlite3_open() creates a missing file but not a missing folder.
    QDir().mkpath(DataRoot::documentsPath());
    if (sqlite3_open(path->toUtf8().constData(), &db_) == SQLITE_OK)
        return true;
    // A failed open usually still leaves a handle, which carries the message and has to be closed
    // after it is read.
    qCWarning(lcPageLink) << "cannot open" << *path << sqlite3_errmsg(db_);
    closeDB();
    return false;
}

void DBHelper::closeDB() {
    if (db_)
        sqlite3_close(db_);
    db_ = nullptr;
}

bool DBHelper::run(const QString& sql, const QVariantList& values) {
    const Statement statement = prepare(db_, sql, values);
    if (!statement)
        return false;
    // Starting at SQLITE_ROW forces the first step; rows are dropped until the statement is done
    // or fails.
    int result = SQLITE_ROW;
    while (result == SQLITE_ROW)
        result = sqlite3_step(statement.get());
    return result == SQLITE_DONE;
}

bool DBHelper::createDB(const QString& table) {
    return isPlainIdentifier(table) &&
           run(QStringLiteral(
                   "CREATE TABLE IF NOT EXISTS %1(ID INTEGER PRIMARY KEY AUTOINCREMENT, time TEXT, "
                   "url TEXT, model TEXT);")
                   .arg(table),
               {});
}

bool DBHelper::isExistDB(const QString& table) {
    return run(QStringLiteral("SELECT COUNT(*) FROM sqlite_master WHERE type='table' AND name=?;"), {table});
}

bool DBHelper::execSql(const QString& sql) {
    return run(sql, {});
}

bool DBHelper::insert(const QString& table, const QString& time, const QString& url, const QString& model) {
    if (!isPlainIdentifier(table))
        return false;
    // DATE_CURRENT is an SQL expression, so it goes into the statement text; bound as a value it
    // would be stored as those very characters.
    if (time == DATE_CURRENT)
        return run(QStringLiteral("INSERT INTO %1(time,url,model) VALUES(%2,?,?);").arg(table, DATE_CURRENT),
                   {url, model});
    return run(QStringLiteral("INSERT INTO %1(time,url,model) VALUES(?,?,?);").arg(table),
               {time, url, model});
}

bool DBHelper::delTabel(const QString&) {
    return false;
}

std::optional<BatchDataBean> DBHelper::selectBtData(const QString& table, const QString& time,
                                                    const QString&) {
    if (!isPlainIdentifier(table))
        return std::nullopt;
    // Times compare as text, which follows the calendar because DATE_CURRENT writes zero-padded
    // fields from the year down: 2024.01.09 sorts before 2024.01.10. Without ORDER BY, SQLite
    // decides which of several older rows comes.
    const Statement statement = prepare(
        db_, QStringLiteral("SELECT ID, time, url FROM %1 WHERE time < ? LIMIT 1").arg(table), {time});
    if (!statement) {
        qCWarning(lcPageLink) << "Error: failed to prepare statement with message:get testValue.";
        return std::nullopt;
    }
    if (sqlite3_step(statement.get()) != SQLITE_ROW)
        return std::nullopt;
    return BatchDataBean{sqlite3_column_int(statement.get(), 0), columnText(statement.get(), 2),
                         columnText(statement.get(), 1)};
}

int DBHelper::dbCount(const QString& table, const QString&) {
    if (!isPlainIdentifier(table))
        return -1;
    const Statement statement = prepare(db_, QStringLiteral("SELECT COUNT(*) FROM %1").arg(table), {});
    // COUNT(*) gives a row even for an empty table, so 0 means empty and a missing row means
    // failure.
    if (!statement || sqlite3_step(statement.get()) != SQLITE_ROW)
        return -1;
    return sqlite3_column_int(statement.get(), 0);
}
