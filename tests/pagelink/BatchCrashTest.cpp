#include "BatchFileFixture.h"

#include "core/DataRoot.h"
#include "core/FileWriter.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRandomGenerator>
#include <QThread>

#include <gtest/gtest.h>

#include <csignal>

namespace {

// Each round kills the worker at a random moment of a store or a removal. Rounds go on until a
// time budget well inside the test's limit, so that a slow machine runs fewer of them; the floor
// still lands kills across every step of a write.
constexpr int mostKills = 300;
constexpr int leastKills = 40;
constexpr qint64 killingBudgetMs = 45000;

// The record numbers the file holds; none when it is gone or empty. Every record must be whole.
QList<qint64> numbersIn(const QString& path) {
    QList<qint64> numbers;
    if (QFileInfo(path).size() == 0)
        return numbers;
    const BatchFileFixture file = BatchFileFixture::read(path);
    EXPECT_TRUE(file.whole);
    EXPECT_EQ(file.count, file.records.size());
    for (const QByteArray& record : file.records) {
        EXPECT_TRUE(BatchFileFixture::isStoredRecord(record)) << record.toStdString();
        numbers.append(record.mid(QByteArray("save?rec=").size()).split('&').first().toLongLong());
    }
    return numbers;
}

QByteArray nextLine(QProcess& worker) {
    while (!worker.canReadLine())
        if (!worker.waitForReadyRead(10000))
            return {};
    return worker.readLine().trimmed();
}

// A kill at any moment leaves the file whole, holding what was stored and not yet removed, give or
// take the one step under way.
TEST(BatchFileCrash, KilledWhileStoringAndRemovingTheFileStaysWhole) {
    const QString documents = DataRoot::documentsFolder(QString());
    const QString path = documents + QStringLiteral("/Batchs/batch.rst");
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("TARVO_DOCUMENTS"), documents);
    QProcess worker;
    worker.setProcessEnvironment(environment);
    worker.start(QStringLiteral(TARVO_BATCH_WORKER));
    ASSERT_TRUE(worker.waitForStarted(10000));
    QList<qint64> held;
    qint64 next = 1;
    QElapsedTimer clock;
    clock.start();
    for (int round = 0; round < mostKills && (round < leastKills || clock.elapsed() < killingBudgetMs);
         ++round) {
        worker.write("go " + QByteArray::number(next) + "\n");
        const QByteArray ready = nextLine(worker);
        ASSERT_TRUE(ready.startsWith("ready ")) << ready.toStdString();
        QThread::usleep(QRandomGenerator::global()->bounded(60000));
        ::kill(pid_t(ready.mid(6).toLongLong()), SIGKILL);
        QList<qint64> expected = held;
        qint64 storing = next;
        for (QByteArray step = nextLine(worker); step != "ended"; step = nextLine(worker)) {
            ASSERT_FALSE(step.isEmpty()) << "the worker stopped answering";
            if (step.startsWith("stored ")) {
                expected.append(step.mid(7).toLongLong());
                storing = expected.last() + 1;
            } else if (step == "removed" && !expected.isEmpty()) {
                expected.removeFirst();
            }
        }
        const QList<qint64> found = numbersIn(path);
        const QList<qint64> storedMore = QList<qint64>(expected) << storing;
        const QList<qint64> removedMore = expected.mid(1);
        ASSERT_TRUE(found == expected || found == storedMore || found == removedMore)
            << "round " << round << ": found " << found.size() << " records, expected " << expected.size();
        held = found;
        next = storing + 1;
    }
    worker.closeWriteChannel();
    EXPECT_TRUE(worker.waitForFinished(10000));
    // What the kills left beside the file is what the next start clears.
    FileWriter::removeStaleTemporaries(path);
    const QStringList left = QFileInfo(path).dir().entryList(QDir::Files | QDir::Hidden);
    EXPECT_TRUE(left.isEmpty() || left == QStringList{QStringLiteral("batch.rst")})
        << left.join(' ').toStdString();
}

} // namespace
