#pragma once

#include <QJsonArray>
#include <QList>
#include <QString>

#include <optional>
#include <variant>

struct sqlite3;

// One SQLite connection of a page script. Its file lies below Documents/Download, and no statement
// may open a file anywhere else. Every outcome is a value: a result code, an error text or rows.
class SqlDatabase {
public:
    // A value bound at a statement parameter; the empty alternative binds NULL.
    using Value = std::variant<std::monostate, qint64, double, QString>;

    struct ExecOutcome {
        int code = 0;
        // The engine's message, empty when it gave none.
        QString error;
    };

    struct QueryOutcome {
        enum class Kind { Rows, NotCompiled, TooManyValues, RunFailed };
        Kind kind = Kind::Rows;
        // The compile result of a statement that did not compile.
        int code = 0;
        QJsonArray rows;
    };

    // Result code of a statement that cannot run, and of every call on a closed connection.
    static constexpr int misuse = 21;
    // How long a statement waits for a database that another connection holds locked.
    static constexpr int busyWaitMs = 1000;

    SqlDatabase() = default;
    ~SqlDatabase();
    SqlDatabase(const SqlDatabase&) = delete;
    SqlDatabase& operator=(const SqlDatabase&) = delete;

    // The database file of a script's name: a relative path below the folder; nothing for an
    // absolute path, a ".." component, a NUL, a URI or an empty name.
    static std::optional<QString> pathFor(const QString& folder, const QString& name);

    bool open(const QString& path);
    bool isOpen() const { return db_ != nullptr; }
    // A second close does nothing.
    void close();
    // A transaction was begun and has not ended.
    bool inTransaction() const;

    // Runs every statement of the text.
    ExecOutcome exec(const QString& sql);
    // Compiles the first statement, binds the values from parameter 1 on and steps it once; the
    // step's result code.
    int runOnce(const QString& sql, const QList<Value>& values);
    // Compiles the first statement, binds the texts and steps it to its end. A row is one JSON
    // object per column, named by the column; blob columns are left out.
    QueryOutcome query(const QString& sql, const QStringList& values);

private:
    sqlite3* db_ = nullptr;
};
