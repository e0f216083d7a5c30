#pragma once

#include "pagelink/FrameChannel.h"
#include "pagelink/PageRunnerLink.h"

#include <QByteArray>
#include <QList>
#include <QObject>

#include <optional>

// A connection that keeps what the link writes and asks for.
class RecordingChannel : public FrameChannel {
public:
    void writeData(const QByteArray& bytes, int timeoutSeconds, long) override {
        written += bytes;
        writes.append(bytes);
        writeTimeouts.append(timeoutSeconds);
    }
    void readData(int timeoutSeconds, long) override { readTimeouts.append(timeoutSeconds); }
    void disconnect() override { ++disconnects; }

    QByteArray written;
    QList<QByteArray> writes;
    QList<int> writeTimeouts;
    QList<int> readTimeouts;
    int disconnects = 0;
};

// A page controller as the link sees it.
class FakeController : public QObject, public PageRunnerLink {
public:
    std::optional<int> uploadBtnUpload() const override { return upload; }
    std::optional<QString> currentInputParam() const override {
        return inputParam.isNull() ? std::nullopt : std::optional<QString>(inputParam);
    }

    std::optional<int> upload;
    QString inputParam; // null: no input has the focus
};
