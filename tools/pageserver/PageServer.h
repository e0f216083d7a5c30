#pragma once

#include "PageSource.h"

#include <QByteArray>
#include <QFile>
#include <QJsonObject>
#include <QTcpServer>

struct PageServerOptions {
    QString pagesFolder;
    QByteArray aesKey;
    bool compress = false;
    int chunkSize = 0;    // 0: the whole answer in one write
    int chunkPauseMs = 2; // between pieces
    QString logPath;
    bool noAnswer = false;       // read and log each request, then stay silent
    bool closeMidAnswer = false; // send the first half of each answer, then close
    QString uploadsFolder;       // where the files of upload requests are kept
    int answerDelayMs = 0;       // how long each answer waits after its request was read
};

// Serves one request per connection: reassembles the request frames, decrypts them when flagged,
// logs the request's keys, and answers with the fixture named by the request, encrypted when the
// request was and compressed on demand; a raw fixture goes out as it stands.
class PageServer : public QObject {
    Q_OBJECT
public:
    explicit PageServer(PageServerOptions options, QObject* parent = nullptr);
    bool listen(quint16 port);
    quint16 port() const { return server_.serverPort(); }
    // Appends one JSON line to the request log and echoes it on stderr.
    void writeLog(const QJsonObject& entry);

private:
    void accept();
    void answer(QTcpSocket* socket, const struct ServerMessage& request);
    void sendAnswer(QTcpSocket* socket, const QString& text, int flags, int requestId, int kind);
    void writeInChunks(QTcpSocket* socket, const QByteArray& bytes);
    void logRequest(const QString& text, const QJsonObject& keys, const struct ServerMessage& request);
    void keepUploads(const struct UploadRequest& upload, const QByteArray& encoding);
    // Keeps the record's data in the uploads folder, when one is given.
    void keepUpload(const QString& name, const QByteArray& data) const;

    PageServerOptions options_;
    PageSource pages_;
    QTcpServer server_;
    QFile log_;
};
