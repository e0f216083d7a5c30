/*
 * Finds the bytes for a request by trying numbered files, a .raw file, a plain file and then the
 * built-in pages, so a file in the folder overrides a built-in page of its name.
 */
#include "PageSource.h"

#include "DownloadPages.h"
#include "SamplePages.h"

#include <QFile>

QString PageSource::nameOf(const QString& request) {
    // The query goes first, so its slashes cannot be taken for the path's: "a/b.htm?u=x/y" gives
    // "b.htm".
    const QString address = request.section(QLatin1Char('?'), 0, 0);
    QString name = address.section(QLatin1Char('/'), -1);
    if (name.isEmpty())
        name = QStringLiteral("index");
    return name;
}

std::optional<PageSource::Fixture> PageSource::answerFor(const QString& request) const {
    const QString name = nameOf(request);
    if (name == QLatin1String("..") || name == QLatin1String(".") || name.contains(QChar(0)) ||
        name.contains(QLatin1Char('\\')))
        return std::nullopt;
    const QString path = folder_ + QLatin1Char('/') + name;
    if (std::optional<QByteArray> numbered = nextNumbered(path))
        return Fixture{*numbered, false};
    if (QFile raw(path + QStringLiteral(".raw")); raw.open(QIODevice::ReadOnly))
        return Fixture{raw.readAll(), true};
    if (QFile file(path); file.open(QIODevice::ReadOnly))
        return Fixture{file.readAll(), false};
    if (std::optional<QByteArray> sample = SamplePages::page(name))
        return Fixture{*sample, false};
    if (std::optional<QByteArray> download = DownloadPages::answer(name))
        return Fixture{*download, false};
    return std::nullopt;
}

std::optional<QByteArray> PageSource::nextNumbered(const QString& path) const {
    int& turn = turns_[path];
    // Trying the next number before the current one makes the last file repeat: with .1 and .2
    // present, turn goes 0, 1, 2, 2.
    for (const int number : {turn + 1, turn}) {
        QFile file(path + QLatin1Char('.') + QString::number(number));
        if (number > 0 && file.open(QIODevice::ReadOnly)) {
            turn = number;
            return file.readAll();
        }
    }
    return std::nullopt;
}
