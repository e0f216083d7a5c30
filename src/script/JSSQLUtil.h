#pragma once

#include "script/SqlDatabase.h"

#include <QJSValue>
#include <QObject>
#include <QString>

// The script constructor SQLUtil: one database file in Documents/Download, answered in texts made
// for scripts ("1" success, "0" failure, an English message, JSON texts). Every failure is a value.
class JSSQLUtil : public QObject {
    Q_OBJECT
    // Writes are accepted and change nothing: reads give the last operation's outcome.
    Q_PROPERTY(QString message READ message WRITE ignoreWrite)
    Q_PROPERTY(QString result READ result WRITE ignoreWrite)
public:
    // The page object is not used.
    Q_INVOKABLE explicit JSSQLUtil(const QJSValue& page = QJSValue(), const QJSValue& name = QJSValue());

    Q_INVOKABLE void beginTransaction();
    // "false" rolls back; anything else, also no flag, commits. A COMMIT that fails, or finds its
    // transaction already rolled back by the engine, leaves the failure in message and result.
    Q_INVOKABLE void endTransaction(const QJSValue& flag = QJSValue());
    Q_INVOKABLE void close();
    Q_INVOKABLE int createTable(const QJSValue& sql = QJSValue());
    Q_INVOKABLE QString execute(const QJSValue& sql = QJSValue(), const QJSValue& values = QJSValue());
    Q_INVOKABLE QString query(const QJSValue& sql = QJSValue(), const QJSValue& values = QJSValue());

    QString message() const { return msg_; }
    QString result() const { return res_; }

private:
    void ignoreWrite(const QString&) {}
    void succeed();
    void fail(const QString& text);
    // The statement's result code; a failure is logged.
    int runLogged(const char* sql);

    SqlDatabase db_;
    QString msg_;
    QString res_;
    // A BEGIN of the script succeeded and its end has not come.
    bool transactionBegun_ = false;
    // The failure after which the engine rolled the script's transaction back.
    QString transactionLostBy_;
};
