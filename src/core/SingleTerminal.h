#pragma once

#include "core/TerminalLock.h"

#include <QObject>
#include <QString>

#include <optional>

class QLocalServer;
class QLocalSocket;

// One terminal per Documents folder, so that two never share a batch file or keychain. The first
// start holds a lock file in the folder and listens on a local socket named after it; a later
// start hands its link to that terminal (an empty line when it has none) and ends. A lock left by a
// terminal that was killed is taken over, also on a full disk.
class SingleTerminal : public QObject {
    Q_OBJECT
public:
    enum class Claim {
        // This process runs the terminal of the folder.
        running,
        // The terminal that runs took the link.
        handedOver,
        failed,
    };
    static constexpr qsizetype maxLinkBytes = 4096;

    explicit SingleTerminal(const QString& documentsPath, QObject* parent = nullptr);
    ~SingleTerminal() override;

    // Takes the folder, or hands the link to the terminal that holds it; waits a few seconds at most
    // for a terminal that is still starting.
    Claim claim(const std::optional<QString>& url);
    QString errorString() const { return error_; }
    // After a hand-over: which process runs the terminal of the folder, and what it was handed.
    QString handOverReport() const;

    // The local socket's name: the same for every spelling of one folder.
    static QString serverName(const QString& documentsPath);

signals:
    // A later start asked for the window, with its link when it had one.
    void opened(const std::optional<QString>& url);

private:
    bool listen();
    bool handOver(const QByteArray& line);
    void readHandOver(QLocalSocket* socket);

    QString documentsPath_;
    TerminalLock lock_;
    QLocalServer* server_ = nullptr;
    QString error_;
    qint64 holder_ = 0;
    bool linkHandedOver_ = false;
};
