/*
 * Turns a tile's address into a URL, requests it through a disk cache and emits the decoded
 * picture. fetch() marks the tile in phases_ and sends the request; answered() then either removes
 * the mark and emits tileArrived(), or marks the tile failed. Since fetch() ignores a marked tile,
 * that one map both prevents double requests and holds failed tiles back until retryFailed()
 * forgets them.
 */
#include "platform/TileFetcher.h"

#include "core/Logging.h"
#include "platform/MapRequest.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImageReader>
#include <QNetworkAccessManager>
#include <QNetworkDiskCache>
#include <QStandardPaths>
#include <QUrl>

namespace {

// The picture of a tile's answer, or why there is none. The size is read from the picture's header
// first: a small answer can decode to hundreds of megabytes.
struct Decoded {
    QImage picture;
    QString refusal;
};

Decoded decode(const QByteArray& body) {
    QBuffer buffer;
    buffer.setData(body);
    QImageReader reader(&buffer);
    if (!reader.canRead())
        return {{}, QStringLiteral("not a picture")};
    const QSize size = reader.size();
    if (!size.isValid())
        return {{}, QStringLiteral("a picture that does not tell its size")};
    if (size.width() > TileFetcher::largestSide || size.height() > TileFetcher::largestSide)
        return {{},
                QStringLiteral("larger than %1 x %1: %2 x %3")
                    .arg(TileFetcher::largestSide)
                    .arg(size.width())
                    .arg(size.height())};
    // A readable header does not prove the rest: a body cut short can still fail here, hence the
    // second check.
    QImage picture = reader.read();
    if (picture.isNull())
        return {{}, QStringLiteral("not a picture")};
    return {std::move(picture), {}};
}

} // namespace

TileFetcher::TileFetcher(QString urlTemplate, QString key, QObject* parent)
    : QObject(parent), urlTemplate_(std::move(urlTemplate)), key_(std::move(key)),
      network_(new QNetworkAccessManager(this)) {
    // The cache is a child of the network manager, which is a child of this object, so both go
    // with the fetcher.
    auto* cache = new QNetworkDiskCache(network_);
    const QString folder =
        QStandardPaths::writableLocation(QStandardPaths::CacheLocation) + QStringLiteral("/map-tiles");
    // The tiles show where the terminal has been.
    if (!QDir().mkpath(folder) ||
        !QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner))
        qCWarning(lcPlatform) << "the map tile cache folder could not be closed to others";
    cache->setCacheDirectory(folder);
    cache->setMaximumCacheSize(cacheBound);
    network_->setCache(cache);
}

// The key is filled in last, so that a key which happens to contain {x} or another placeholder is
// not altered. Tile 3/5/2 turns "{z}/{x}/{y}.png" into "3/5/2.png".
QUrl TileFetcher::urlOf(const TileId& tile) const {
    QString url = urlTemplate_;
    url.replace(QLatin1String("{z}"), QString::number(tile.zoom))
        .replace(QLatin1String("{x}"), QString::number(tile.x))
        .replace(QLatin1String("{y}"), QString::number(tile.y))
        .replace(QLatin1String("{key}"), key_);
    return QUrl(url);
}

void TileFetcher::fetch(const TileId& tile) {
    if (phases_.contains(tile))
        return;
    // Marked before the request goes out, so that this mark cannot overwrite what answered()
    // records.
    phases_.insert(tile, Phase::asked);
    MapRequest::get(*network_, urlOf(tile), answerBound, timeoutMs, this,
                    [this, tile](const MapRequest::Answer& answer) { answered(tile, answer); });
}

// Only forgets the failures and sends nothing; tiles still awaited keep their mark, so they are
// not requested twice.
void TileFetcher::retryFailed() {
    phases_.removeIf([](const auto& entry) { return entry.value() == Phase::failed; });
}

void TileFetcher::answered(const TileId& tile, const MapRequest::Answer& answer) {
    // Named by its place, not its address, which may hold the operator's map key.
    const QString name = QStringLiteral("%1/%2/%3").arg(tile.zoom).arg(tile.x).arg(tile.y);
    // Stays empty when the request itself failed, so a failed request and a refused picture both
    // end in the null check below.
    Decoded decoded;
    if (!answer.ok())
        qCWarning(lcPlatform) << "map tile failed:" << name << answer.error;
    else if (decoded = decode(answer.body); decoded.picture.isNull())
        qCWarning(lcPlatform) << "map tile dropped:" << name << decoded.refusal;
    if (decoded.picture.isNull()) {
        // Kept, a bad answer would stand for the server at every later asking.
        network_->cache()->remove(urlOf(tile));
        phases_.insert(tile, Phase::failed);
        return;
    }
    // The mark goes before the signal, so a receiver may fetch the same tile again at once.
    phases_.remove(tile);
    emit tileArrived(tile, decoded.picture);
}
