/*
 * Drives the script object SQLUtil from JavaScript and compares the texts and JSON it hands back
 * with fixed expectations. SetUp empties the Download folder and loads one evaluating function,
 * and the tests then send it expressions through run() or answer(). Globals such as db live on
 * between these calls, so the steps of a test build on one connection and their order matters.
 * Most tests start with openTable(), which leaves db on lots.db with the table lot. Locks, failed
 * commits and engine rollbacks are brought about with a second SQLUtil, a raw sqlite3 connection
 * or a file size limit.
 */
#include "FileSizeLimit.h"
#include "ScriptFixture.h"

#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <sqlite3.h>

#include <chrono>
#include <ostream>
#include <thread>

// Readable failures: the texts and JSON answers as they stand.
static void PrintTo(const QString& text, std::ostream* out) {
    *out << text.toStdString();
}
// GoogleTest finds PrintTo by argument-dependent lookup, so both overloads have to stay in the
// global namespace beside QString and QJsonObject. Moved into the unnamed namespace below, they
// would not be picked up.
static void PrintTo(const QJsonObject& object, std::ostream* out) {
    *out << QJsonDocument(object).toJson(QJsonDocument::Compact).toStdString();
}

namespace {

// Scripts that open databases in Documents/Download and hand their answers back as values.
class SQLUtilScript : public ScriptTest {
protected:
    void SetUp() override {
        ScriptTest::SetUp();
        // A database left by an earlier test would change what CREATE TABLE, the row counts and
        // the list of files answer.
        QDir(download()).removeRecursively();
        QDir().mkpath(download());
        // (0, eval) is an indirect call, so the code runs in the global scope: a "var d" made by
        // one run() is still there for the next one, whereas a direct eval would drop it with the
        // function.
        ASSERT_TRUE(load("function run(code) { return (0, eval)(code); }"));
    }

    static QString download() { return DataRoot::documentsFolder(QStringLiteral("Download")); }

    // The value of the script expression, as text.
    static QString run(const QString& code) {
        // The value is compared as text, so the number 1 and the text '1' look the same here. A
        // call without a value gives a marker that matches no expectation.
        const std::optional<QJSValue> value = call(QStringLiteral("run"), {code});
        return value ? value->toString() : QStringLiteral("<no result>");
    }

    // The JSON answer of the expression; it must come without line feeds.
    static QJsonObject answer(const QString& code) {
        const QString text = run(code);
        // EXPECT, because ASSERT returns without a value and cannot stand in a function that
        // returns one. A text that is no JSON object parses to an empty object, which then fails
        // the caller's comparison.
        EXPECT_FALSE(text.contains(QLatin1Char('\n'))) << text.toStdString();
        return QJsonDocument::fromJson(text.toUtf8()).object();
    }

    // The answer of a failed call: execute gives result and message only, query adds a total of
    // "0" and an empty data array, so a script can read both fields without testing for them.
    static QJsonObject failure(const QString& message, bool query) {
        QJsonObject object{{"result", "0"}, {"message", message}};
        if (query) {
            object.insert(QStringLiteral("total"), QStringLiteral("0"));
            object.insert(QStringLiteral("data"), QJsonArray());
        }
        return object;
    }

    // The ASSERTs in here end only this helper and not the test that called it. The UNIQUE on name
    // is what a duplicate insert runs into later, and REAL on qty means that a bound 1 is stored
    // as 1.0.
    void openTable() {
        ASSERT_EQ(run("db = new SQLUtil(page, 'lots.db'); db.result + '|' + db.message"),
                  QStringLiteral("1|"));
        ASSERT_EQ(run("db.createTable('CREATE TABLE lot (name TEXT UNIQUE, stamp INTEGER, qty REAL)')"),
                  QStringLiteral("1"));
    }
};

TEST_F(SQLUtilScript, RowsGoInWithBoundValuesAndComeBackExactly) {
    openTable();
    // The second statement asks for a single column x, yet the table keeps its three columns, as
    // the insert of three values below shows.
    EXPECT_EQ(run("db.createTable('CREATE TABLE lot (x)') + '|' + db.result + '|' + db.message"),
              QStringLiteral("1|1|"))
        << "a table that exists already counts as made";
    // 4102444800000 does not fit into 32 bits, so a narrowed number would show in the query below.
    // The apostrophe would end the literal early if the text were pasted into the statement.
    EXPECT_EQ(answer("db.execute('INSERT INTO lot VALUES (?, ?, ?)', [\"O'Brien\", 4102444800000, 2.5])"),
              (QJsonObject{{"result", "1"}, {"message", ""}}));
    EXPECT_EQ(answer("db.execute('INSERT INTO lot VALUES (?, ?, ?)', ['Ng', 3, null])")["result"], "1");

    const QJsonObject found = answer("db.query('SELECT * FROM lot WHERE name = ? AND stamp = ?', "
                                     "[\"O'Brien\", 4102444800000])");
    // result and total are texts, while the cells keep their JSON kind. The stamp is far below
    // 2^53, so a double holds it exactly.
    EXPECT_EQ(found,
              (QJsonObject{{"result", "1"},
                           {"total", "1"},
                           {"message", ""},
                           {"data", QJsonArray{QJsonObject{
                                        {"name", "O'Brien"}, {"stamp", 4102444800000.0}, {"qty", 2.5}}}}}));
    // The row with stamp 3 holds a null qty and the name 'Ng'. Both columns are called qty, so the
    // object has one key and the null gives way to 'Ng'.
    EXPECT_EQ(answer("db.query('SELECT qty, name AS qty FROM lot WHERE stamp = ?', [3])")["data"],
              (QJsonArray{QJsonObject{{"qty", "Ng"}}}))
        << "of two columns of one name the later one stays";
    // Finding nothing is a success: result stays "1", unlike the "0" of failure(), although total
    // and data look the same.
    EXPECT_EQ(answer("db.query('SELECT * FROM lot WHERE name = ?', ['nobody'])"),
              (QJsonObject{{"result", "1"}, {"total", "0"}, {"message", ""}, {"data", QJsonArray()}}));
    // Pasted into the statement, this text would read name = 'x' OR '1'='1' and count both rows.
    // Bound as a value it is compared as a whole and matches none, hence 0.
    EXPECT_EQ(
        answer("db.query(\"SELECT count(*) AS n FROM lot WHERE name = ?\", [\"x' OR '1'='1\"])")["data"],
        (QJsonArray{QJsonObject{{"n", 0}}}))
        << "a quote in a value cannot change the statement";
}

TEST_F(SQLUtilScript, ExecuteBindsEachKindOfValueAsItsOwnType) {
    // Column v has no declared type, so SQLite applies no affinity and typeof(v) reports the type
    // the value was bound with.
    ASSERT_EQ(run("db = new SQLUtil(page, 'kinds.db'); db.createTable('CREATE TABLE k (v)')"),
              QStringLiteral("1"));
    // Script numbers are of one kind, so the value decides: 3 and 4102444800000 are whole and fit
    // into 64 bits, while 1e21 is whole but too large and goes in as real. An object or undefined
    // is stored as null.
    const struct {
        const char* value;
        const char* type;
        const char* stored;
    } cases[] = {
        {"3", "integer", "3"},       {"2.5", "real", "2.5"},
        {"1e21", "real", "1.0e+21"}, {"4102444800000", "integer", "4102444800000"},
        {"true", "integer", "1"},    {"false", "integer", "0"},
        {"null", "null", ""},        {"'t'", "text", "t"},
        {"{}", "null", ""},          {"undefined", "null", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        // Leaves exactly one row for the query below; with older rows the join() would return
        // several entries separated by commas.
        run("db.execute('DELETE FROM k', [])");
        ASSERT_EQ(answer(QStringLiteral("db.execute('INSERT INTO k VALUES (?)', [%1])")
                             .arg(QLatin1String(c.value)))["result"],
                  "1");
        // Gives one text for type and content, such as "integer|3" for 3. A null has no text, so
        // the map puts an empty one and the null cases read "null|".
        EXPECT_EQ(run("db.execute('SELECT 1', []); JSON.parse(db.query('SELECT typeof(v) AS t, "
                      "CAST(v AS TEXT) AS s FROM k', [])).data.map(function (r) { return r.t + '|' + "
                      "(r.s === null ? '' : r.s); }).join()"),
                  QStringLiteral("%1|%2").arg(QLatin1String(c.type), QLatin1String(c.stored)));
    }
}

TEST_F(SQLUtilScript, FailuresAnswerTheirTextsAsValues) {
    openTable();
    // The row 'A' makes the first case below a duplicate in the UNIQUE column.
    run("db.execute('INSERT INTO lot VALUES (?, ?, ?)', ['A', 1, 1])");
    // The message depends on the method as well as on the mistake: a statement that cannot be
    // prepared is misuse for execute but an SQL error for query. Values must match the
    // placeholders in number, and a '?' inside quotes is not a placeholder. The abs() case
    // prepares well and fails while it runs, since 9223372036854775808 does not fit into 64 bits.
    const struct {
        const char* code;
        const char* message;
        bool query;
    } cases[] = {
        {"db.execute('INSERT INTO lot VALUES (?, 2, 2)', ['A'])", "Abort due to constraint violation", false},
        {"db.execute('INSERT INTO nowhere VALUES (1)', [])", "Library used incorrectly", false},
        {"db.execute('', [])", "Library used incorrectly", false},
        {"db.query('SELECT * FROM lot WHERE name = ? AND qty = ?', ['A', 1, 2])", "No variable found'?'",
         true},
        {"db.query(\"SELECT '?' AS q\", ['A'])", "No variable found'?'", true},
        {"db.query('SELEC 1', [])", "SQL error or missing database", true},
        {"db.query('SELECT abs(-9223372036854775807 - 1)', [])", "Return a run-time error", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        EXPECT_EQ(answer(QLatin1String(c.code)), failure(QLatin1String(c.message), c.query));
        // The object keeps the outcome of its last call, so a script can read the same failure
        // from its properties.
        EXPECT_EQ(run("db.result + '|' + db.message"), QStringLiteral("0|") + QLatin1String(c.message));
    }
    // Assigning to the two properties neither changes them nor throws: the expression reaches its
    // last part and still reads the success of SELECT 1.
    EXPECT_EQ(
        run("db.execute('SELECT 1', []); db.message = 'mine'; db.result = 'x'; db.result + '|' + db.message"),
        QStringLiteral("1|"));
}

// Every way SQL names a file: the name as a literal, an expression, a bound value, inside a text of
// several statements, as a URI, and the copy of VACUUM INTO. Each is refused, and nothing appears.
TEST_F(SQLUtilScript, NoStatementReachesAnotherFile) {
    openTable();
    const QString outside = QDir::tempPath() + QStringLiteral("/tarvo_sqlutil_outside");
    QDir(outside).removeRecursively();
    ASSERT_TRUE(QDir().mkpath(outside));
    // Keeps the folder in a script global for the case further down that passes the file name as a
    // bound value.
    run(QStringLiteral("dir = '%1/'").arg(outside));
    // %1 stands for the outside folder; the two texts without it pass through arg() unchanged. The
    // file names differ from case to case, so a file that does appear tells which statement made
    // it. In the text of several statements the first one succeeds, so the refusal has to come
    // from a later one.
    const struct {
        const char* code;
        bool createTable;
    } cases[] = {
        {"ATTACH '%1/literal.db' AS e", true},
        {"ATTACH 'other.db' AS e", true},
        {"ATTACH ':memory:' AS e", true},
        {"ATTACH 'file:%1/uri.db?mode=rwc' AS e", true},
        {"ATTACH '%1/' || 'concat.db' AS e", true},
        {"CREATE TABLE IF NOT EXISTS lot (x); ATTACH '%1/' || 'second.db' AS e; "
         "CREATE TABLE e.t (x)",
         true},
        {"VACUUM INTO '%1/vacuum.db'", true},
        {"VACUUM INTO '%1/' || 'vacuumed.db'", true},
        {"PRAGMA temp_store_directory = '%1'", true},
        {"ATTACH '%1/' || 'execute.db' AS e", false},
        {"VACUUM INTO '%1/executed.db'", false},
    };
    for (const auto& c : cases) {
        const QString sql = QString::fromLatin1(c.code).arg(outside);
        SCOPED_TRACE(sql.toStdString());
        // JSON serves as the script literal because it escapes quotes and backslashes. The text is
        // wrapped in an array, and the script takes it out again with [0].
        const QString quoted =
            QString::fromLatin1(QJsonDocument(QJsonArray{sql}).toJson(QJsonDocument::Compact));
        if (c.createTable)
            EXPECT_EQ(run(QStringLiteral("db.createTable(%1[0]) + '|' + db.result").arg(quoted)),
                      QStringLiteral("0|0"));
        else
            EXPECT_EQ(answer(QStringLiteral("db.execute(%1[0], [])").arg(quoted))["result"], "0");
    }
    // The file name arrives only as a bound value, so looking at the SQL text alone would not
    // reveal it.
    EXPECT_EQ(answer("db.execute('ATTACH ? AS e', [dir + 'bound.db'])")["result"], "0");
    EXPECT_EQ(answer("db.query(\"SELECT load_extension('/usr/lib/x86_64-linux-gnu/libsqlite3.so.0')\", "
                     "[])")["result"],
              "0");
    EXPECT_EQ(QDir(outside).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList());
    EXPECT_EQ(QDir(download()).entryList(QDir::Files), QStringList{QStringLiteral("lots.db")});

    // SQLite carries out a plain VACUUM by attaching a temporary database itself, so a refusal of
    // attaching as such would break it.
    EXPECT_EQ(answer("db.execute('VACUUM', [])")["result"], "1") << "a plain vacuum still compacts";
    // The refusals above must leave the connection usable for ordinary statements.
    EXPECT_EQ(answer("db.execute('INSERT INTO lot VALUES (?, 1, 1)', ['still'])")["result"], "1");
    QDir(outside).removeRecursively();
}

TEST_F(SQLUtilScript, TransactionsCommitUnlessTheFlagIsFalse) {
    openTable();
    // Only false, as a boolean or as the text 'false', rolls back. A missing flag or another text
    // such as 'no' commits.
    const struct {
        const char* end;
        const char* kept;
    } cases[] = {
        {"db.endTransaction('false')", "0"}, {"db.endTransaction(false)", "0"},
        {"db.endTransaction(true)", "1"},    {"db.endTransaction()", "1"},
        {"db.endTransaction('no')", "1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.end);
        // Runs outside a transaction and so takes effect at once; the total afterwards is 0 or 1
        // by this round's insert alone.
        run("db.execute('DELETE FROM lot', [])");
        run("db.beginTransaction(); db.execute('INSERT INTO lot VALUES (?, 1, 1)', ['T'])");
        run(QLatin1String(c.end));
        EXPECT_EQ(run("JSON.parse(db.query('SELECT * FROM lot', [])).total"), QLatin1String(c.kept));
    }
}

TEST_F(SQLUtilScript, NamesOutsideDownloadOpenNothing) {
    // The folder has to exist for 'sub/in.db' to open at the end, and for 'sub/../../up.db' to be
    // a path that really leads out.
    QDir().mkpath(download() + QStringLiteral("/sub"));
    // 'sub/../../up.db' starts inside and still ends one level above Download, like '../up.db'.
    // The name with the NUL would shrink to 'a' when read as a C string. 'missing/x.db' stays
    // inside, but its folder is not there and is not made.
    const char* refused[] = {"'../up.db'",     "'/tmp/abs.db'",          "'sub/../../up.db'",
                             "'a\\u0000b.db'", "'file:uri.db?mode=rwc'", "''",
                             "'missing/x.db'"};
    for (const char* name : refused) {
        SCOPED_TRACE(name);
        EXPECT_EQ(run(QStringLiteral("var d = new SQLUtil(page, %1); d.result + '|' + d.message")
                          .arg(QLatin1String(name))),
                  QStringLiteral("0|Database opening failed"));
        // An object whose opening failed can still be called: it answers as misuse and does not
        // throw.
        EXPECT_EQ(answer("d.execute('CREATE TABLE t (x)', [])"),
                  failure(QStringLiteral("Library used incorrectly"), false));
    }
    EXPECT_FALSE(QFileInfo::exists(DataRoot::documentsPath() + QStringLiteral("/up.db")));
    EXPECT_FALSE(QFileInfo::exists(QStringLiteral("/tmp/abs.db")));
    EXPECT_EQ(run("new SQLUtil(page, 'sub/in.db').result"), QStringLiteral("1"));
    EXPECT_TRUE(QFileInfo::exists(download() + QStringLiteral("/sub/in.db")));
}

TEST_F(SQLUtilScript, AClosedDatabaseAnswersMisuseAndALockedOneAfterItsWait) {
    openTable();
    // Shows that the second connection works before the lock, so its failure below comes from the
    // lock alone.
    ASSERT_EQ(
        run("other = new SQLUtil(page, 'lots.db'); JSON.parse(other.query('SELECT * FROM lot', [])).result"),
        QStringLiteral("1"));
    ASSERT_EQ(answer("db.execute('BEGIN EXCLUSIVE', [])")["result"], "1");
    // Both connections are used from the same script, one call after the other, so db cannot let
    // go of its lock while other waits. The wait has to run out.
    EXPECT_EQ(answer("other.execute('INSERT INTO lot VALUES (1, 1, 1)', [])"),
              failure(QStringLiteral("The database file is locked"), false));
    run("db.endTransaction()");

    // The second close meets a database that is already closed.
    run("db.close(); db.close()");
    const char* afterClose[] = {"db.execute('SELECT 1', [])", "db.query('SELECT 1', [])"};
    for (const char* code : afterClose) {
        SCOPED_TRACE(code);
        // The code text itself tells which shape of failure to expect: query carries total and
        // data, execute does not.
        EXPECT_EQ(answer(QLatin1String(code)),
                  failure(QStringLiteral("Library used incorrectly"), QByteArray(code).contains("query")));
    }
    // On a closed database beginTransaction and endTransaction must not throw, or the expression
    // would never get to createTable.
    EXPECT_EQ(run("db.beginTransaction(); db.endTransaction(); db.createTable('CREATE TABLE z (x)') + '|' + "
                  "db.message"),
              QStringLiteral("0|Library used incorrectly"));
}

// Another connection to the script's file, as a second program or thread would hold it.
class ForeignConnection {
public:
    explicit ForeignConnection(const QString& path) {
        // The outcome of opening is not looked at here; it shows in the first exec, whose code the
        // tests compare with SQLITE_OK.
        sqlite3_open(QFile::encodeName(path).constData(), &db_);
    }
    // Closing rolls back a transaction that is still open and so gives its locks back.
    ~ForeignConnection() { sqlite3_close(db_); }
    int exec(const char* sql) { return sqlite3_exec(db_, sql, nullptr, nullptr, nullptr); }

private:
    sqlite3* db_ = nullptr;
};

TEST_F(SQLUtilScript, ABusyDatabaseIsWaitedForAndAFailedCommitRollsBack) {
    openTable();
    const QString path = download() + QStringLiteral("/lots.db");
    {
        ForeignConnection writer(path);
        // Taken before the thread starts, so the insert below is certain to meet the lock.
        ASSERT_EQ(writer.exec("BEGIN EXCLUSIVE"), SQLITE_OK);
        std::thread finisher([&writer] {
            std::this_thread::sleep_for(std::chrono::milliseconds(150));
            writer.exec("COMMIT");
        });
        // EXPECT and not ASSERT: an early return would destroy a thread that is still joinable,
        // which ends the program.
        EXPECT_EQ(answer("db.execute('INSERT INTO lot VALUES (?, 1, 1)', ['waited'])")["result"], "1")
            << "a writer that finishes soon is waited for";
        // The thread uses writer by reference, so it has to end before the block destroys that
        // connection.
        finisher.join();
    }

    ForeignConnection reader(path);
    // A plain BEGIN takes no lock yet. The SELECT takes a shared one and the open transaction
    // keeps it until COMMIT.
    ASSERT_EQ(reader.exec("BEGIN; SELECT count(*) FROM lot"), SQLITE_OK);
    // A shared lock lets another connection insert, but writing the commit into the file needs it
    // alone, so the conflict appears only at endTransaction.
    run("db.beginTransaction(); db.execute('INSERT INTO lot VALUES (?, 1, 1)', ['lost'])");
    run("db.endTransaction()");
    EXPECT_EQ(run("db.result + '|' + db.message"), QStringLiteral("0|The database file is locked"))
        << "the commit could not take the file from the reader";
    ASSERT_EQ(reader.exec("COMMIT"), SQLITE_OK);
    // A connection sees its own uncommitted rows, so a transaction still open on db would make
    // this total 1.
    EXPECT_EQ(run("JSON.parse(db.query(\"SELECT * FROM lot WHERE name = 'lost'\", [])).total"),
              QStringLiteral("0"))
        << "the failed transaction was rolled back";
    run("db.beginTransaction(); db.execute('INSERT INTO lot VALUES (?, 1, 1)', ['next'])");
    run("db.endTransaction()");
    EXPECT_EQ(run("db.result + '|' + JSON.parse(db.query(\"SELECT * FROM lot WHERE name = 'next'\", "
                  "[])).total"),
              QStringLiteral("1|1"))
        << "the next transaction begins and commits";
}

// The journal cannot take the first insert, so the engine rolls the whole transaction back; later
// inserts go in one by one, and the COMMIT has nothing left to commit: it reports the failure.
TEST_F(SQLUtilScript, ATransactionTheEngineRolledBackEndsAsAFailure) {
    openTable();
    // A transaction without trouble first: its row 'kept' is the one that the failure below must
    // not touch.
    run("db.beginTransaction(); db.execute('INSERT INTO lot VALUES (?, 1, 1)', ['kept'])");
    run("db.endTransaction()");
    ASSERT_EQ(run("db.result"), QStringLiteral("1"));

    run("db.beginTransaction()");
    {
        // The limit belongs to this block, so that the insert of 'second' after it finds room
        // again.
        const FileSizeLimit fullDisk(1024);
        EXPECT_EQ(answer("db.execute('INSERT INTO lot VALUES (?, 1, 1)', ['first'])"),
                  failure(QStringLiteral("Some kind of disk I/O error occurred"), false));
    }
    EXPECT_EQ(answer("db.execute('INSERT INTO lot VALUES (?, 1, 1)', ['second'])")["result"], "1");
    // The flag asks for a commit, yet the object reports the text of the insert that failed and
    // not one about a missing transaction.
    run("db.endTransaction('true')");
    EXPECT_EQ(run("db.result + '|' + db.message"), QStringLiteral("0|Some kind of disk I/O error occurred"));

    run("db.beginTransaction(); db.execute('INSERT INTO lot VALUES (?, 1, 1)', ['third'])");
    run("db.endTransaction()");
    // The three rows are 'kept', 'second' and 'third'; 'first' went with the rollback.
    EXPECT_EQ(run("db.result + '|' + JSON.parse(db.query('SELECT * FROM lot', [])).total"),
              QStringLiteral("1|3"))
        << "the next transaction commits";
}

// The database and its journal hold the script's records: only the owner reads them, also a file
// an older start left readable by all.
TEST_F(SQLUtilScript, TheDatabaseAndItsJournalAreOwnerOnly) {
    // The rights that must be absent. The owner's own bits are masked out of the comparisons.
    const QFile::Permissions others =
        QFile::ReadGroup | QFile::ReadOther | QFile::WriteGroup | QFile::WriteOther;
    const QString path = download() + QStringLiteral("/lots.db");
    openTable();
    EXPECT_EQ(QFile::permissions(path) & others, QFile::Permissions()) << "made new";
    // The journal exists only while a transaction has changes pending, so it is examined between
    // the insert and endTransaction.
    run("db.beginTransaction(); db.execute('INSERT INTO lot VALUES (?, 1, 1)', ['j'])");
    const QString journal = path + QStringLiteral("-journal");
    ASSERT_TRUE(QFile::exists(journal));
    EXPECT_EQ(QFile::permissions(journal) & others, QFile::Permissions()) << "journal";
    run("db.endTransaction(); db.close()");
    // Widens the rights of the closed file, as an older start could have left it; the next opening
    // has to narrow them again.
    QFile::setPermissions(path, QFile::permissions(path) | QFile::ReadGroup | QFile::ReadOther);
    ASSERT_EQ(run("db = new SQLUtil(page, 'lots.db'); db.result"), QStringLiteral("1"));
    EXPECT_EQ(QFile::permissions(path) & others, QFile::Permissions()) << "left readable";
}

TEST_F(SQLUtilScript, ADatabaseClosesWithItsScriptContext) {
    openTable();
    // The exclusive lock makes a connection that stays open noticeable: as long as it lives,
    // nobody else can write.
    ASSERT_EQ(answer("db.execute('BEGIN EXCLUSIVE', [])")["result"], "1");
    // Loading again replaces the script context, and db is never closed by the script. The new
    // context needs its own run(), since the old globals are gone.
    ASSERT_TRUE(load("function run(code) { return (0, eval)(code); }"));
    EXPECT_EQ(
        answer("new SQLUtil(page, 'lots.db').execute('INSERT INTO lot VALUES (1, 1, 1)', [])")["result"],
        "1");
}

} // namespace
