#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QTcpServer>

#include <functional>

// A network printer on 127.0.0.1: logs the bytes of each print as hex once its connection closes,
// and answers the first bytes of a print with a fixed reply, or never when silent.
class FakePrinter : public QObject {
    Q_OBJECT
public:
    FakePrinter(QByteArray reply, bool silent, std::function<void(const QJsonObject&)> log,
                QObject* parent = nullptr);
    bool listen(quint16 port);
    quint16 port() const { return server_.serverPort(); }

private:
    void accept();

    QByteArray reply_;
    bool silent_;
    std::function<void(const QJsonObject&)> log_;
    QTcpServer server_;
};
