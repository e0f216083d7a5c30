/*
 * Builds six answers in memory and stores each one twice in the corpus folder, cut into 7-byte and
 * into 256-byte chunks, as frame_seed_0 to frame_seed_11.
 */
#include "FrameBuilder.h"
#include "FrameReaderFuzzInput.h"

#include "core/AES256.h"

#include <QDir>
#include <QFile>

#include <cstdio>

// Writes answers that the reader assembles: plain, repeated frames, compressed, encrypted and
// compressed, one frame short and a stream inflating past the fuzzed bound, each in small and in large
// chunks.
int main(int argc, char* argv[]) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <corpus folder>\n", argv[0]);
        return 2;
    }
    // The frame reader's fuzz target names the same folder; it has to be set before AES256::key()
    // is called, so that both programs get their key under the same configuration.
    qputenv("TARVO_DOCUMENTS",
            (QDir::tempPath() + QStringLiteral("/tarvo_frame_reader_fuzz/Documents")).toUtf8());
    const QByteArray page = QByteArray("\r\n\x01"
                                       "seed page ",
                                       13)
                                .repeated(12);
    const QByteArray key = AES256::key();
    // Frame 1 carries the first 50 of the page's 156 bytes; the second answer sends it twice
    // before frame 2 brings the remaining 106.
    const QByteArray first = buildFrame({2, 1, 0, page.left(50)});
    const QList<QByteArray> answers = {
        buildAnswer(page, 0, 40),
        first + first + buildFrame({2, 2, 0, page.mid(50)}),
        buildAnswer(zlibCompress(page), 0x08, 30),
        buildAnswer(aesEcbZeroFill(zlibCompress(page), key), 0x09, 30),
        buildFrame({3, 1, 0, "a"}) + buildFrame({3, 3, 0, "c"}),
        buildAnswer(zlibCompress(QByteArray(FrameReaderFuzzInput::inflateLimit + 1, '\0')), 0x08),
    };
    const QDir corpus(QString::fromLocal8Bit(argv[1]));
    int written = 0;
    for (const QByteArray& answer : answers) {
        for (qsizetype chunkSize : {7, 256}) {
            // Even numbers hold the 7-byte chunks and odd ones the 256-byte chunks: the answer
            // lacking its frame 2 is the fifth, so it becomes 8 and 9.
            QFile file(corpus.filePath(QStringLiteral("frame_seed_%1").arg(written++)));
            if (!file.open(QIODevice::WriteOnly) ||
                file.write(FrameReaderFuzzInput::inputOf(answer, chunkSize)) < 0)
                return 1;
        }
    }
    return 0;
}
