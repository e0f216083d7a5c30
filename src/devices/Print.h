#pragma once

#include <QByteArray>
#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>
#include <memory>

class AsyncSocket;
struct PrintEntity;
struct SocketError;

// Where the result of a page's print goes: the printer's code or a failure code, with the URL of the
// print element.
class PrintResultSink {
public:
    virtual void printComplete(int result, const QString& url) = 0;

protected:
    ~PrintResultSink() = default;
};

// The printer a print target names.
struct PrintTarget {
    QString host; // empty: nothing to print to
    int port = 8000;
};

// The print element of a page: one PRINT entity sent to a network printer over TCP, and the page
// controller its result goes back to. Runs on the main thread, where its socket delivers events.
class Print {
public:
    static constexpr int networkPrintType = 0x201;
    static constexpr int notNetworkPrint = -1;
    static constexpr int writeTimedOut = -2;
    static constexpr int readTimedOut = -3;
    static constexpr int connectionFailed = -4;

    Print(QObject* controller, std::shared_ptr<PrintEntity> entity);
    ~Print();
    Print(const Print&) = delete;
    Print& operator=(const Print&) = delete;

    static PrintTarget parseHost(const QString& target);
    static QByteArray convert(const QByteArray& value);
    // The printer's code: the leading digits of reply bytes 2 and 3; 0 when there are none.
    static int replyCode(const QByteArray& reply);
    // The print result request before the terminal keys: the URL, "?" or "&", "_pr=" and the result.
    static QString resultUrl(const QString& url, int result);

    // 0 when the data went out or the result was reported; -4 without a host or a connection.
    int print();
    int jsPrintWithType(int type);
    void jsRequestUrl();

    QPointer<QObject> controller;
    std::shared_ptr<PrintEntity> printEntity;
    QString host;
    int port = 8000;
    int returnCode = 0;
    // The script mirror's print callback, given the return code; set by the mirror.
    std::function<void(int)> jsPrnt;
    bool isJSPrint = false;

private:
    void didReadData(const QByteArray& data);
    void didDisconnect(const SocketError& error);
    void closeSocket();
    void reportReply();
    void report(int code);

    std::unique_ptr<AsyncSocket> socket_;
    QByteArray reply_;
};
