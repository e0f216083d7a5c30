#include "FrameBuilder.h"
#include "FrameReaderFuzzInput.h"
#include "PageStreamBuilder.h"

#include "core/AES256.h"

#include <QDir>
#include <QFile>

#include <cstdio>

namespace {

QByteArray page(int texts, int gridSide) {
    XMLEntity header;
    header.bitmap = 1;
    PageStreamBuilder builder;
    builder.header(header);
    TextEntity text;
    text.value = QStringLiteral("seed");
    for (int i = 0; i < texts; ++i)
        builder.add(text);
    InputEntity input;
    input.param = QStringLiteral("qty");
    input.len1 = 1;
    input.len2 = 1;
    input.len3 = 1;
    ButtonEntity button;
    button.value = QStringLiteral("OK");
    builder.add(input).add(button);
    if (gridSide > 0) {
        GridEntity grid;
        grid.cols = gridSide;
        grid.rows = gridSide;
        builder.add(grid);
    }
    return builder.data();
}

} // namespace

// Writes answers of the whole road: pages plain, compressed and encrypted, and the answers no
// real server sends: too many entities, the largest grid, distinct frames under one number,
// another key, a short encrypted frame and a stream inflating past the fuzzed bound. Each is small,
// as the target takes only small inputs.
int main(int argc, char* argv[]) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <corpus folder>\n", argv[0]);
        return 2;
    }
    qputenv("TARVO_DOCUMENTS",
            (QDir::tempPath() + QStringLiteral("/tarvo_arrival_road_fuzz/Documents")).toUtf8());
    const QByteArray key = AES256::key();
    const QByteArray small = page(3, 2);
    const QList<QByteArray> answers = {
        buildAnswer(small, 0, 40),
        buildAnswer(zlibCompress(small), 0x08),
        buildAnswer(aesEcbZeroFill(zlibCompress(small), key), 0x09),
        buildAnswer(zlibCompress(page(4001, 0)), 0x08),
        buildAnswer(page(0, 255), 0),
        buildFrame({2, 1, 0, "first"}) + buildFrame({2, 1, 0, "other"}) + buildFrame({2, 2, 0, "last"}),
        buildAnswer(aesEcbZeroFill(small, QByteArrayLiteral("ZYXWVUTSRQPONMLKJIHGFEDCBA543210")), 0x01),
        buildAnswer(QByteArray(15, 'x'), 0x01),
        buildAnswer(zlibCompress(QByteArray(FrameReaderFuzzInput::inflateLimit + 1, '\0')), 0x08),
    };
    const QDir corpus(QString::fromLocal8Bit(argv[1]));
    int written = 0;
    for (const QByteArray& answer : answers) {
        QFile file(corpus.filePath(QStringLiteral("road_seed_%1").arg(written++)));
        if (!file.open(QIODevice::WriteOnly) ||
            file.write(FrameReaderFuzzInput::inputOf(answer, FrameReaderFuzzInput::maxChunk)) < 0)
            return 1;
    }
    return 0;
}
