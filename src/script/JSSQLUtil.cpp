/*
 * Opens one SQL database for a script and turns the outcome of its operations into texts the
 * script can read. The message and result change only in succeed and fail; execute and query also
 * return them inside a JSON text. Transactions need more state, because the engine may end one by
 * itself: beginTransaction records the start, fail keeps the first error after which the
 * transaction was gone, and endTransaction reports that error instead of trying a COMMIT with
 * nothing to commit.
 */
#include "script/JSSQLUtil.h"

#include "core/DataRoot.h"
#include "core/Logging.h"
#include "script/JSExecute.h"
#include "script/SqlCodeText.h"

#include <QJsonDocument>
#include <QJsonObject>

#include <cmath>
#include <utility>

namespace {

const QString kSuccess = QStringLiteral("1");
const QString kFailure = QStringLiteral("0");

// The writer's indented form with its line feeds removed.
QString flatJson(const QJsonObject& object) {
    // JSON writes a line feed inside a text value as an escape, so removing the raw bytes takes
    // away layout only. The indenting spaces stay.
    return QString::fromUtf8(
        QJsonDocument(object).toJson(QJsonDocument::Indented).replace('\n', QByteArray()));
}

QString executeAnswer(const QString& result, const QString& message) {
    return flatJson({{QStringLiteral("result"), result}, {QStringLiteral("message"), message}});
}

QString queryAnswer(const QString& result, const QString& message, const QJsonArray& rows) {
    // The total is a text too: three rows give "3".
    return flatJson({{QStringLiteral("result"), result},
                     {QStringLiteral("total"), QString::number(rows.size())},
                     {QStringLiteral("message"), message},
                     {QStringLiteral("data"), rows}});
}

// Integral numbers within 64 bits bind as integers, other numbers as doubles, booleans as 1 and 0.
SqlDatabase::Value boundValue(const QJSValue& value) {
    // This is 2 to the power 63, the first value too large for qint64, so the comparison must stay
    // strict for the cast to be defined. For example, 3.0 binds as the integer 3, while 3.5 and
    // 9223372036854775808 bind as doubles.
    constexpr double kInt64Limit = 9223372036854775808.0;
    if (value.isBool())
        return qint64(value.toBool() ? 1 : 0);
    if (value.isNumber()) {
        const double number = value.toNumber();
        if (std::isfinite(number) && std::trunc(number) == number && std::fabs(number) < kInt64Limit)
            return static_cast<qint64>(number);
        return number;
    }
    if (value.isString())
        return value.toString();
    // Null, undefined and objects end here and give a default Value.
    return {};
}

template <typename Convert> auto elementsOf(const QJSValue& array, Convert convert) {
    QList<decltype(convert(array))> values;
    // Anything but an array gives an empty list, so a script may leave the values out for a
    // statement without placeholders.
    if (!array.isArray())
        return values;
    const quint32 length = array.property(QStringLiteral("length")).toUInt();
    for (quint32 i = 0; i < length; ++i)
        values.append(convert(array.property(i)));
    return values;
}

} // namespace

JSSQLUtil::JSSQLUtil(const QJSValue&, const QJSValue& name) {
    const std::optional<QString> path =
        SqlDatabase::pathFor(DataRoot::documentsFolder(QStringLiteral("Download")), JSExecute::textOf(name));
    // A name that gives no path and a file that does not open look the same to the script. The
    // object exists either way, so the script has to read result.
    if (path && db_.open(*path))
        succeed();
    else
        fail(QStringLiteral("Database opening failed"));
}

void JSSQLUtil::succeed() {
    msg_.clear();
    res_ = kSuccess;
}

void JSSQLUtil::fail(const QString& text) {
    msg_ = text;
    res_ = kFailure;
    // The engine rolls a transaction back by itself after some failures (a full disk); the first
    // such failure is what the script's COMMIT must report.
    if (transactionBegun_ && transactionLostBy_.isEmpty() && !db_.inTransaction())
        transactionLostBy_ = text;
}

int JSSQLUtil::runLogged(const char* sql) {
    const SqlDatabase::ExecOutcome outcome = db_.exec(QString::fromLatin1(sql));
    if (outcome.code != 0)
        qCWarning(lcScript) << sql << "failed:" << SqlCodeText::of(outcome.code) << outcome.error;
    return outcome.code;
}

void JSSQLUtil::beginTransaction() {
    // A BEGIN that fails, for instance because a transaction is already open, leaves the flag and
    // the kept error of the running one as they are. The script's message and result do not change
    // either.
    if (runLogged("BEGIN") != 0)
        return;
    transactionBegun_ = true;
    transactionLostBy_.clear();
}

// Only a failure sets the result, so that a failed statement of the transaction stays readable
// after a COMMIT that succeeds.
void JSSQLUtil::endTransaction(const QJSValue& flag) {
    // The flag is cleared whichever way the transaction ends, so that a later failure is not taken
    // for the loss of this one.
    const bool begun = std::exchange(transactionBegun_, false);
    if (JSExecute::textOf(flag) == QLatin1String("false")) {
        // A transaction the engine already rolled back ends as the script asked.
        if (const int code = runLogged("ROLLBACK"); code != 0 && db_.inTransaction())
            fail(SqlCodeText::of(code));
        return;
    }
    // Suppose a full disk makes an execute fail and the engine rolls back: fail keeps that text,
    // later statements may succeed outside any transaction, and the script still gets the disk
    // error here. The kept text is empty when no failed call ended the transaction, as after a
    // ROLLBACK sent through execute; the text of code 1 is used then.
    if (begun && !db_.inTransaction()) {
        qCWarning(lcScript) << "the transaction was rolled back before its COMMIT:" << transactionLostBy_;
        return fail(transactionLostBy_.isEmpty() ? SqlCodeText::of(1) : transactionLostBy_);
    }
    // This must be read before the COMMIT, which changes it. Without an open transaction a failing
    // COMMIT has lost nothing, so it is logged but not reported to the script.
    const bool open = db_.inTransaction();
    const int code = runLogged("COMMIT");
    if (code == 0 || !open)
        return;
    // A COMMIT that failed may leave its transaction open, and every later BEGIN would fail.
    if (db_.inTransaction())
        runLogged("ROLLBACK");
    fail(SqlCodeText::of(code));
}

void JSSQLUtil::close() {
    db_.close();
}

int JSSQLUtil::createTable(const QJSValue& sql) {
    const SqlDatabase::ExecOutcome outcome = db_.exec(JSExecute::textOf(sql));
    const QString error = outcome.error.isEmpty() ? SqlCodeText::of(outcome.code) : outcome.error;
    // A table that is already there counts as success. It is recognised by the end of the engine's
    // message, as in "table t already exists".
    if (outcome.code != 0 && !error.endsWith(QLatin1String("already exists"))) {
        fail(error);
        return 0;
    }
    succeed();
    return 1;
}

QString JSSQLUtil::execute(const QJSValue& sql, const QJSValue& values) {
    const int code = db_.runOnce(JSExecute::textOf(sql), elementsOf(values, boundValue));
    // In SQLite's result codes 100 is a row and 101 is done, so a statement succeeds whether or
    // not it yields a row. Any other code, 0 included, is a failure here.
    if (code != 100 && code != 101) {
        fail(SqlCodeText::of(code));
        return executeAnswer(kFailure, msg_);
    }
    succeed();
    return executeAnswer(kSuccess, msg_);
}

QString JSSQLUtil::query(const QJSValue& sql, const QJSValue& values) {
    using Kind = SqlDatabase::QueryOutcome::Kind;
    // The values go in as texts here, while execute keeps numbers as numbers through boundValue.
    const SqlDatabase::QueryOutcome outcome =
        db_.query(JSExecute::textOf(sql), elementsOf(values, JSExecute::textOf));
    switch (outcome.kind) {
    case Kind::Rows:
        succeed();
        return queryAnswer(kSuccess, msg_, outcome.rows);
    case Kind::NotCompiled:
        fail(SqlCodeText::of(outcome.code));
        break;
    case Kind::TooManyValues:
        fail(QStringLiteral("No variable found'?'"));
        break;
    case Kind::RunFailed:
        fail(QStringLiteral("Return a run-time error"));
        break;
    }
    // Failures share this answer, with total "0" and no rows; the message is the one fail has just
    // stored.
    return queryAnswer(kFailure, msg_, {});
}
