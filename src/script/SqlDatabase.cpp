/*
 * Runs a script's SQL on one SQLite connection and hands every failure back as a value. pathFor
 * confines a script's name to a folder, and open puts its limits and the authorizer in place
 * before it stores the handle, so every statement compiled through db_ passes refuseOtherFiles.
 * exec gives the whole text to SQLite, while runOnce and query share compile and the bind helpers
 * and work on the first statement. Their statements are finalized before the call returns, so none
 * outlives its call.
 */
#include "script/SqlDatabase.h"

#include "core/FileWriter.h"
#include "core/Logging.h"
#include "core/SafePath.h"
#include "script/SqlCodeText.h"

#include <QDir>
#include <QFile>
#include <QJsonObject>

#include <sqlite3.h>

#include <memory>

namespace {

// Lets the smart pointer finalize a statement on every way out, including the early returns in
// query.
struct StatementFinalizer {
    void operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }
};
using Statement = std::unique_ptr<sqlite3_stmt, StatementFinalizer>;

// The first statement of the text; its compile result is misuse when the text holds none.
std::pair<int, Statement> compile(sqlite3* db, const QString& sql) {
    const QByteArray text = sql.toUtf8();
    sqlite3_stmt* made = nullptr;
    // The null tail argument drops whatever follows the first statement: "DELETE FROM a; DELETE
    // FROM b" compiles the first delete alone.
    int code = sqlite3_prepare_v2(db, text.constData(), static_cast<int>(text.size()), &made, nullptr);
    Statement statement(made);
    // A text of blanks or comments compiles with SQLITE_OK but yields no statement. Changing the
    // code here lets callers take SQLITE_OK as proof of a statement they can bind and step.
    if (code == SQLITE_OK && !statement)
        code = SqlDatabase::misuse;
    return {code, std::move(statement)};
}

void bindText(sqlite3_stmt* statement, int index, const QString& value) {
    const QByteArray text = value.toUtf8();
    // SQLITE_TRANSIENT makes SQLite copy the bytes, which it needs because the local array is gone
    // before the statement is stepped. The length counts UTF-8 bytes, not characters.
    sqlite3_bind_text(statement, index, text.constData(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
}

// The last branch takes whatever the others do not, so a new alternative in Value without a branch
// of its own would be bound as NULL with no error.
void bind(sqlite3_stmt* statement, int index, const SqlDatabase::Value& value) {
    if (const auto* whole = std::get_if<qint64>(&value))
        sqlite3_bind_int64(statement, index, *whole);
    else if (const auto* real = std::get_if<double>(&value))
        sqlite3_bind_double(statement, index, *real);
    else if (const auto* text = std::get_if<QString>(&value))
        bindText(statement, index, *text);
    else
        sqlite3_bind_null(statement, index);
}

// The type of the value in the current row decides the JSON type, not the declared type of the
// column, so one column can give a number in one row and a string in the next.
QJsonValue columnValue(sqlite3_stmt* statement, int column) {
    switch (sqlite3_column_type(statement, column)) {
    case SQLITE_INTEGER:
        return QJsonValue(static_cast<qint64>(sqlite3_column_int64(statement, column)));
    case SQLITE_FLOAT:
        return QJsonValue(sqlite3_column_double(statement, column));
    case SQLITE_TEXT:
        return QJsonValue(
            QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(statement, column)),
                              sqlite3_column_bytes(statement, column)));
    // NULL ends here. A blob would too, but rowOf leaves blobs out before it asks for the value.
    default:
        return QJsonValue(QJsonValue::Null);
    }
}

QJsonObject rowOf(sqlite3_stmt* statement) {
    QJsonObject row;
    for (int column = 0; column < sqlite3_column_count(statement); ++column)
        if (sqlite3_column_type(statement, column) != SQLITE_BLOB)
            row.insert(QString::fromUtf8(sqlite3_column_name(statement, column)),
                       columnValue(statement, column));
    return row;
}

// What SQL can name as a file: ATTACH and VACUUM INTO take any expression, and SQLite hands the
// authorizer no name for most of them, so only the nameless temporary database that a plain VACUUM
// attaches for itself passes. Loading extensions and moving the temporary folder are refused too.
int refuseOtherFiles(void*, int action, const char* first, const char* second, const char*, const char*) {
    // A null name stands for an expression and must be refused like a named file, so the pointer
    // is tested before it is read.
    const bool ownScratch = first && !*first;
    if (action == SQLITE_ATTACH && !ownScratch) {
        qCWarning(lcScript) << "refused to attach the database file" << (first ? first : "(an expression)");
        return SQLITE_DENY;
    }
    if (action == SQLITE_FUNCTION && second && sqlite3_stricmp(second, "load_extension") == 0) {
        qCWarning(lcScript) << "refused to load an extension";
        return SQLITE_DENY;
    }
    if (action == SQLITE_PRAGMA && first &&
        (sqlite3_stricmp(first, "temp_store_directory") == 0 ||
         sqlite3_stricmp(first, "data_store_directory") == 0)) {
        qCWarning(lcScript) << "refused the pragma" << first;
        return SQLITE_DENY;
    }
    return SQLITE_OK;
}

} // namespace

SqlDatabase::~SqlDatabase() {
    close();
}

std::optional<QString> SqlDatabase::pathFor(const QString& folder, const QString& name) {
    // The ".." test looks at whole components: "a..b.db" passes, while "x/../b.db" is refused even
    // though it would resolve to a place inside the folder.
    const bool refused = name.isEmpty() || name.contains(QChar(0)) || QDir::isAbsolutePath(name) ||
                         name.startsWith(QLatin1String("file:"), Qt::CaseInsensitive) ||
                         name.split(QLatin1Char('/')).contains(QLatin1String(".."));
    const QString path = folder + QLatin1Char('/') + name;
    if (refused || !SafePath::isInside(folder, path)) {
        qCWarning(lcScript) << "refused the database name" << name;
        return std::nullopt;
    }
    return path;
}

bool SqlDatabase::open(const QString& path) {
    // The old connection goes first, so after a failed open the object is closed and does not fall
    // back to the previous database.
    close();
    sqlite3* opened = nullptr;
    const int code = sqlite3_open_v2(QFile::encodeName(path).constData(), &opened,
                                     SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (code != SQLITE_OK) {
        qCWarning(lcScript) << "cannot open the database" << path << SqlCodeText::of(code);
        // SQLite can hand out a handle even when opening fails, and that handle still has to be
        // closed.
        sqlite3_close_v2(opened);
        return false;
    }
    // Its journals take the database file's mode.
    FileWriter::makePrivate(path);
    // A writer of another connection usually ends within this; the script's thread waits no longer.
    sqlite3_busy_timeout(opened, busyWaitMs);
    // One slot: the temporary database of a plain VACUUM.
    sqlite3_limit(opened, SQLITE_LIMIT_ATTACHED, 1);
    // This switch governs the C interface for loading; the SQL function load_extension() is
    // refused by the authorizer.
    sqlite3_db_config(opened, SQLITE_DBCONFIG_ENABLE_LOAD_EXTENSION, 0, nullptr);
    // SQLite asks the authorizer while it compiles a statement, so it has to be set before the
    // first one is compiled.
    sqlite3_set_authorizer(opened, refuseOtherFiles, nullptr);
    db_ = opened;
    return true;
}

void SqlDatabase::close() {
    if (!db_)
        return;
    if (const int code = sqlite3_close_v2(db_); code != SQLITE_OK)
        qCWarning(lcScript) << "closing the database failed:" << SqlCodeText::of(code);
    // The handle is dropped even when closing reported an error, so the destructor cannot close it
    // a second time.
    db_ = nullptr;
}

bool SqlDatabase::inTransaction() const {
    // Autocommit is off from BEGIN until COMMIT or ROLLBACK. SQLite also turns it back on when an
    // error makes it roll back by itself, so this asks the engine and keeps no flag.
    return db_ && sqlite3_get_autocommit(db_) == 0;
}

SqlDatabase::ExecOutcome SqlDatabase::exec(const QString& sql) {
    if (!db_)
        return {misuse, QString()};
    char* message = nullptr;
    // Execution stops at the first failing statement; what earlier ones committed stays. The
    // message belongs to SQLite, so it is copied into the outcome before it is freed.
    const int code = sqlite3_exec(db_, sql.toUtf8().constData(), nullptr, nullptr, &message);
    ExecOutcome outcome{code, message ? QString::fromUtf8(message) : QString()};
    sqlite3_free(message);
    return outcome;
}

int SqlDatabase::runOnce(const QString& sql, const QList<Value>& values) {
    if (!db_)
        return misuse;
    const auto [code, statement] = compile(db_, sql);
    // Every compile error becomes misuse here, whereas query passes on the compile code itself.
    if (code != SQLITE_OK)
        return misuse;
    // SQL parameters count from 1, so values[0] goes to parameter 1. Parameters left without a
    // value are NULL.
    for (int i = 0; i < values.size(); ++i)
        bind(statement.get(), i + 1, values[i]);
    // A finished write gives 101; a SELECT that finds something gives 100, and its row is not
    // read.
    return sqlite3_step(statement.get());
}

SqlDatabase::QueryOutcome SqlDatabase::query(const QString& sql, const QStringList& values) {
    using Kind = QueryOutcome::Kind;
    if (!db_)
        return {Kind::NotCompiled, misuse, {}};
    const auto [code, statement] = compile(db_, sql);
    if (code != SQLITE_OK)
        return {Kind::NotCompiled, code, {}};
    // Only a surplus is refused. With two parameters, three values give TooManyValues, while one
    // value leaves the second parameter NULL.
    if (values.size() > sqlite3_bind_parameter_count(statement.get()))
        return {Kind::TooManyValues, SQLITE_OK, {}};
    for (int i = 0; i < values.size(); ++i)
        bindText(statement.get(), i + 1, values[i]);
    QueryOutcome outcome;
    int step = SQLITE_ROW;
    while ((step = sqlite3_step(statement.get())) == SQLITE_ROW)
        outcome.rows.append(rowOf(statement.get()));
    // The loop ends on the first result that is not a row. Anything but SQLITE_DONE discards the
    // rows gathered so far, so a caller does not mistake a partial result for a whole one.
    if (step != SQLITE_DONE)
        return {Kind::RunFailed, step, {}};
    return outcome;
}
