#pragma once

#include "EventWait.h"

#include <QJsonObject>
#include <QList>
#include <QProcess>
#include <QString>
#include <QStringList>

// tools/pageserver started on a free port of 127.0.0.1, stopped when this goes.
class PageServerProcess {
public:
    ~PageServerProcess();

    // Starts the server on the fixture folder with extra options; false when it did not report its
    // port within a few seconds.
    bool start(const QString& pagesFolder, const QStringList& options = {});
    // Starts it again after stop(), on the port it had, with the same folder and options.
    bool restart();
    // The same with other options: a server that now fails, or answers again.
    bool restart(const QStringList& options);
    void stop();
    // Holds the server still, as a hung server is: connections are taken and requests sent, but
    // nothing is read or answered until resume().
    void pause();
    void resume();
    int port() const { return port_; }
    // One object per request the server received, in order.
    QList<QJsonObject> requests() const;
    // Those of one page name, whole, and their keys alone.
    QList<QJsonObject> requestsFor(const QString& page) const;
    QList<QJsonObject> keysOfRequestsFor(const QString& page) const;

private:
    bool launch(int port);

    QProcess process_;
    QString pagesFolder_;
    QStringList options_;
    QString logPath_;
    int port_ = 0;
};
