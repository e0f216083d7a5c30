/*
 * Writes the starting corpus for the page stream fuzz target: for each of the five versions a page
 * and a message, ten files in all. The streams come from PageStreamBuilder set to that version,
 * and writeSeed puts the choice byte in front, which the target turns back into the same version.
 * The two sides agree only as long as both take the byte's meaning from PageStreamFuzzInput.
 */
#include "PageStreamBuilder.h"
#include "PageStreamFuzzInput.h"

#include <QDir>
#include <QFile>

#include <cstdio>

// Writes one seed per layout: a page with an entity of every kind, options, a sub-page and a grid
// with nested entities, and a message page.
namespace {

QByteArray richPage(int version) {
    PageStreamBuilder builder(version);
    XMLEntity header;
    header.cache = QStringLiteral("seed");
    header.bitmap = 1;
    header.dialog = 2;
    builder.header(header);
    TextEntity text;
    text.value = QStringLiteral("Text");
    ButtonEntity button;
    button.type = 17;
    button.value = QStringLiteral("OK");
    InputEntity input;
    input.param = QStringLiteral("qty");
    input.fmt = 3;
    SelectEntity select;
    select.numberLow = 2;
    OptionEntity option;
    option.key = QStringLiteral("k");
    OptionValueEntity value;
    value.value = QStringLiteral("v");
    SettingEntity setting;
    setting.name = QStringLiteral("GPS_IntreTime");
    setting.value = QStringLiteral("0");
    PrintEntity print;
    print.value = QByteArray("[ESC]@");
    SubXmlEntity sub;
    sub.name = QStringLiteral("HEAD");
    builder.add(text).add(button).add(input).add(SplashEntity()).add(setting).add(HintEntity());
    builder.add(select).add(option).add(value).add(option).add(ImageEntity()).add(FileEntity()).add(print);
    builder.add(sub).add(text);
    GridEntity grid;
    grid.cols = 4;
    grid.rows = 2;
    GridCellsEntity cells;
    cells.value = QStringLiteral("a:b;c:d");
    builder.add(grid).add(cells).add(text).add(input).closeRegion().add(cells).closeRegion();
    return builder.data();
}

QByteArray messagePage(int version) {
    PageStreamBuilder builder(version);
    builder.header(XMLEntity()).message(QByteArray::fromHex("584D4C2D95B69640B4D7B0"));
    return builder.data();
}

// Succeeds only if the choice byte and the whole stream were taken by write(), hence the size plus
// one.
bool writeSeed(const QDir& folder, const QString& name, char choice, const QByteArray& stream) {
    QFile file(folder.filePath(name));
    return file.open(QIODevice::WriteOnly) && file.write(QByteArray(1, choice) + stream) == stream.size() + 1;
}

} // namespace

int main(int argc, char* argv[]) {
    // mkpath also succeeds for a folder that exists; one that cannot be made ends in the usage
    // text and code 2, like a wrong argument count.
    if (argc != 2 || !QDir().mkpath(QString::fromLocal8Bit(argv[1]))) {
        std::fprintf(stderr, "usage: %s <corpus folder>\n", argv[0]);
        return 2;
    }
    const QDir folder(QString::fromLocal8Bit(argv[1]));
    bool written = true;
    for (int v = 0; v < static_cast<int>(PageStreamFuzzInput::versions.size()); ++v) {
        const int version = PageStreamFuzzInput::versions[v];
        // With code page index 0 the byte equals the version index, so version 17 is written as 3.
        const char choice = PageStreamFuzzInput::choiceFor(v, 0);
        // A failed write is remembered in the exit code, while the remaining seeds are still
        // written.
        written &= writeSeed(folder, QStringLiteral("page-%1").arg(version), choice, richPage(version));
        written &= writeSeed(folder, QStringLiteral("message-%1").arg(version), choice, messagePage(version));
    }
    return written ? 0 : 1;
}
