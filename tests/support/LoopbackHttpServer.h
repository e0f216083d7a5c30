#pragma once

#include <QByteArray>
#include <QHash>
#include <QStringList>
#include <QTcpServer>

#include <functional>

// A web server on loopback that stands for the map's tile and geocoding servers: each GET is
// answered by the test's handler from its target (path and query), once and with the connection
// closed after it; the targets asked for and their User-Agent lines are kept. Answers may be
// kept fresh for a day, so that a client's cache may keep them.
class LoopbackHttpServer {
public:
    struct Reply {
        int status = 200;
        QByteArray contentType = "application/octet-stream";
        QByteArray body;
        // Nothing is ever answered: a server that hangs.
        bool silent = false;

        static Reply none() {
            Reply reply;
            reply.silent = true;
            return reply;
        }
    };
    using Handler = std::function<Reply(const QString& target)>;

    explicit LoopbackHttpServer(Handler handler);
    quint16 port() const { return server_.serverPort(); }
    // "http://127.0.0.1:<port>"
    QString base() const;
    const QStringList& asked() const { return asked_; }
    const QList<QByteArray>& userAgents() const { return userAgents_; }

private:
    void read(QTcpSocket* socket);

    Handler handler_;
    QTcpServer server_;
    QStringList asked_;
    QList<QByteArray> userAgents_;
};
