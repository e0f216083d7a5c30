#include "script/SqlDatabase.h"

#include "core/Logging.h"
#include "core/SafePath.h"
#include "script/SqlCodeText.h"

#include <QDir>
#include <QFile>
#include <QJsonObject>

#include <sqlite3.h>

#include <cstring>
#include <memory>

namespace {

struct StatementFinalizer {
    void operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }
};
using Statement = std::unique_ptr<sqlite3_stmt, StatementFinalizer>;

// The first statement of the text; its compile result is misuse when the text holds none.
std::pair<int, Statement> compile(sqlite3* db, const QString& sql) {
    const QByteArray text = sql.toUtf8();
    sqlite3_stmt* made = nullptr;
    int code = sqlite3_prepare_v2(db, text.constData(), static_cast<int>(text.size()), &made, nullptr);
    Statement statement(made);
    if (code == SQLITE_OK && !statement)
        code = SqlDatabase::misuse;
    return {code, std::move(statement)};
}

void bindText(sqlite3_stmt* statement, int index, const QString& value) {
    const QByteArray text = value.toUtf8();
    sqlite3_bind_text(statement, index, text.constData(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
}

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

// A statement may attach only a temporary or in-memory database: ATTACH and VACUUM INTO of a
// named file would write outside the script's folder.
int refuseNamedAttach(void*, int action, const char* file, const char*, const char*, const char*) {
    if (action == SQLITE_ATTACH && file && *file && std::strcmp(file, ":memory:") != 0) {
        qCWarning(lcScript) << "refused to attach the database file" << file;
        return SQLITE_DENY;
    }
    return SQLITE_OK;
}

} // namespace

SqlDatabase::~SqlDatabase() {
    close();
}

std::optional<QString> SqlDatabase::pathFor(const QString& folder, const QString& name) {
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
    close();
    sqlite3* opened = nullptr;
    const int code = sqlite3_open_v2(QFile::encodeName(path).constData(), &opened,
                                     SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (code != SQLITE_OK) {
        qCWarning(lcScript) << "cannot open the database" << path << SqlCodeText::of(code);
        sqlite3_close_v2(opened);
        return false;
    }
    sqlite3_set_authorizer(opened, refuseNamedAttach, nullptr);
    db_ = opened;
    return true;
}

void SqlDatabase::close() {
    if (!db_)
        return;
    if (const int code = sqlite3_close_v2(db_); code != SQLITE_OK)
        qCWarning(lcScript) << "closing the database failed:" << SqlCodeText::of(code);
    db_ = nullptr;
}

SqlDatabase::ExecOutcome SqlDatabase::exec(const QString& sql) {
    if (!db_)
        return {misuse, QString()};
    char* message = nullptr;
    const int code = sqlite3_exec(db_, sql.toUtf8().constData(), nullptr, nullptr, &message);
    ExecOutcome outcome{code, message ? QString::fromUtf8(message) : QString()};
    sqlite3_free(message);
    return outcome;
}

int SqlDatabase::runOnce(const QString& sql, const QList<Value>& values) {
    if (!db_)
        return misuse;
    const auto [code, statement] = compile(db_, sql);
    if (code != SQLITE_OK)
        return misuse;
    for (int i = 0; i < values.size(); ++i)
        bind(statement.get(), i + 1, values[i]);
    return sqlite3_step(statement.get());
}

SqlDatabase::QueryOutcome SqlDatabase::query(const QString& sql, const QStringList& values) {
    using Kind = QueryOutcome::Kind;
    if (!db_)
        return {Kind::NotCompiled, misuse, {}};
    const auto [code, statement] = compile(db_, sql);
    if (code != SQLITE_OK)
        return {Kind::NotCompiled, code, {}};
    if (values.size() > sqlite3_bind_parameter_count(statement.get()))
        return {Kind::TooManyValues, SQLITE_OK, {}};
    for (int i = 0; i < values.size(); ++i)
        bindText(statement.get(), i + 1, values[i]);
    QueryOutcome outcome;
    int step = SQLITE_ROW;
    while ((step = sqlite3_step(statement.get())) == SQLITE_ROW)
        outcome.rows.append(rowOf(statement.get()));
    if (step != SQLITE_DONE)
        return {Kind::RunFailed, step, {}};
    return outcome;
}
