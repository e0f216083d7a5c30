#pragma once

#include "pagelink/DownloadSink.h"

#include <QJSValue>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariant>

class QJSEngine;
class TarvoJSPage;

// The script constructor JSUtils: files of Documents/Download by their last path component, and
// downloads a script starts on the page's chain of downloads. File failures are values (0 or
// undefined) with a log line.
class JSUtils : public QObject, public DownloadChainWaiter {
    Q_OBJECT
    Q_PROPERTY(QObject* jsPage READ jsPage)
public:
    Q_INVOKABLE explicit JSUtils(const QJSValue& page = QJSValue());

    // A name starting with "*" removes every file whose path ends in one of the characters after it.
    Q_INVOKABLE int deleteFile(const QJSValue& name = QJSValue());
    // The files join the page's downloads; the listener runs once when their chain has ended.
    Q_INVOKABLE void download(const QJSValue& paths = QJSValue(), const QJSValue& unused = QJSValue(),
                              const QJSValue& listener = QJSValue());
    // No parameter has a value.
    Q_INVOKABLE QVariant getSystemParam(const QJSValue& key = QJSValue());
    Q_INVOKABLE int isFileExist(const QJSValue& name = QJSValue());
    Q_INVOKABLE QVariant readFile(const QJSValue& name = QJSValue());
    // Appends unless asked to overwrite; a new or replaced file is written whole or not at all.
    Q_INVOKABLE int writeFile(const QJSValue& name = QJSValue(), const QJSValue& text = QJSValue(),
                              const QJSValue& overwrite = QJSValue());
    // Relative paths matching the pattern (the name when no pattern is given), or undefined.
    Q_INVOKABLE QVariant findFile(const QJSValue& name = QJSValue(), const QJSValue& pattern = QJSValue());

    QObject* jsPage() const;
    void jsFileDownloadFinishedCallBack() override;

private:
    // While the server link waits to call it back, the object is owned natively, so that neither a
    // collection (of a temporary `new JSUtils(page)`) nor the end of its script context takes it;
    // its own script value keeps it known to the engine, which collects it once it is let go.
    void holdWhileRegistered();
    // Hands the object back to its engine, or deletes it when that engine has gone.
    void releaseHold();

    QPointer<TarvoJSPage> jsPage_;
    QString downloadFinishedCallBackMethod;
    bool held_ = false;
    QPointer<QJSEngine> heldIn_;
    QJSValue heldSelf_;
};
