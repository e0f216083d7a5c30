/*
 * Answers four names with two page streams, a PNG drawn on request and a short script. The first
 * page shows the picture, lists both files for download and carries a splash whose url is the name
 * of the second page; that page names the script in a setting. The names written into the pages
 * have to match those that answer compares, or the request that follows from them gets nullopt.
 */
#include "DownloadPages.h"

#include "PageStreamBuilder.h"

#include <QBuffer>
#include <QImage>
#include <QPainter>

namespace {

constexpr int downloadFile = 1;
constexpr int alwaysDownload = 2;
constexpr int jumpButton = 1;
constexpr const char* ink = "#102027";
constexpr const char* paper = "#ECEFF1";

// Gives the caller's builder the shared header and returns it, so that the add calls can follow in
// one chain.
PageStreamBuilder& begin(PageStreamBuilder& builder) {
    XMLEntity header;
    header.bitmap = 1;
    header.bgColor = QLatin1String(paper);
    header.fgColor = QLatin1String(ink);
    return builder.header(header);
}

TextEntity label(const QString& value, int row) {
    TextEntity e;
    e.value = value;
    e.point_x = 2;
    e.point_y = row;
    e.size = 1;
    e.fgColor = QLatin1String(ink);
    return e;
}

// One string serves as both the file's name and its source, so it must be a name that answer
// knows.
FileEntity download(const QString& name) {
    FileEntity e;
    e.type = downloadFile;
    e.cache = alwaysDownload;
    e.fileName = name;
    e.fileSrc = name;
    return e;
}

QByteArray downloadPage() {
    ImageEntity picture;
    // The same name as the first download below, which ties the image to the file it shows.
    picture.name = QStringLiteral("sample.png");
    picture.x1 = DownloadPages::pictureTopLeft.column;
    picture.y1 = DownloadPages::pictureTopLeft.row;
    picture.x2 = DownloadPages::pictureBottomRight.column;
    picture.y2 = DownloadPages::pictureBottomRight.row;
    SplashEntity splash;
    splash.time = DownloadPages::splashTenths;
    splash.url = QStringLiteral("downloaded");
    PageStreamBuilder builder;
    return begin(builder)
        .add(label(QStringLiteral("Downloading files..."), 2))
        .add(picture)
        .add(download(QStringLiteral("sample.png")))
        .add(download(QStringLiteral("sample.js")))
        .add(splash)
        .data();
}

QByteArray downloadedPage() {
    SettingEntity script;
    script.name = QStringLiteral("SCRIPTFILE");
    // Has to stay the name under which the page before downloaded the script.
    script.value = QStringLiteral("sample.js");
    ButtonEntity back;
    back.type = jumpButton;
    back.value = QStringLiteral("Back");
    // No name of this class: MorePages answers it with its menu.
    back.url = QStringLiteral("more");
    back.point_x = 2;
    back.point_y = 8;
    back.width = 17;
    back.size = 1;
    back.height = 2;
    PageStreamBuilder builder;
    return begin(builder)
        .add(label(QStringLiteral("The splash moved on."), 2))
        .add(label(QStringLiteral("Its script says hello."), 4))
        .add(back)
        .add(script)
        .data();
}

QByteArray sampleScript() {
    return QByteArrayLiteral("function onload() {\n"
                             "  page.showTextMessage('Hello from the downloaded sample.js', 30);\n"
                             "}\n");
}

} // namespace

// Draws two rectangles, one inside the other, both centred: across, 20 + 120 + 20 and 50 + 60 + 50
// make 160; down, 20 + 80 + 20 and 40 + 40 + 40 make 120.
QByteArray DownloadPages::picture() {
    QImage image(160, 120, QImage::Format_RGB32);
    image.fill(QColor(0x15, 0x65, 0xC0));
    QPainter painter(&image);
    painter.fillRect(20, 20, 120, 80, QColor(0xFF, 0xC1, 0x07));
    painter.fillRect(50, 40, 60, 40, QColor(0x2E, 0x7D, 0x32));
    // Painting ends before save reads the image, not only when the painter goes out of scope.
    painter.end();
    QByteArray bytes;
    // The buffer writes straight into the array that is returned.
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// Names are compared whole and with case; any other name gives nullopt, so that the caller can
// look elsewhere.
std::optional<QByteArray> DownloadPages::answer(const QString& name) {
    if (name == QLatin1String("download"))
        return downloadPage();
    if (name == QLatin1String("downloaded"))
        return downloadedPage();
    if (name == QLatin1String("sample.png"))
        return picture();
    if (name == QLatin1String("sample.js"))
        return sampleScript();
    return std::nullopt;
}
