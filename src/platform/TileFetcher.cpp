#include "platform/TileFetcher.h"

#include "core/Logging.h"
#include "platform/MapRequest.h"

#include <QNetworkAccessManager>
#include <QNetworkDiskCache>
#include <QStandardPaths>
#include <QUrl>

TileFetcher::TileFetcher(QString urlTemplate, QString key, QObject* parent)
    : QObject(parent), urlTemplate_(std::move(urlTemplate)), key_(std::move(key)),
      network_(new QNetworkAccessManager(this)) {
    auto* cache = new QNetworkDiskCache(network_);
    cache->setCacheDirectory(QStandardPaths::writableLocation(QStandardPaths::CacheLocation) +
                             QStringLiteral("/map-tiles"));
    cache->setMaximumCacheSize(cacheBound);
    network_->setCache(cache);
}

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
    phases_.insert(tile, Phase::asked);
    MapRequest::get(*network_, urlOf(tile), answerBound, 0, this,
                    [this, tile](const MapRequest::Answer& answer) { answered(tile, answer); });
}

void TileFetcher::answered(const TileId& tile, const MapRequest::Answer& answer) {
    // Named by its place, not its address, which may hold the operator's map key.
    const QString name = QStringLiteral("%1/%2/%3").arg(tile.zoom).arg(tile.x).arg(tile.y);
    QImage picture;
    if (!answer.ok())
        qCWarning(lcPlatform) << "map tile failed:" << name << answer.error;
    else if (!picture.loadFromData(answer.body))
        qCWarning(lcPlatform) << "map tile dropped, not a picture:" << name;
    if (picture.isNull()) {
        phases_.insert(tile, Phase::failed);
        return;
    }
    phases_.remove(tile);
    emit tileArrived(tile, picture);
}
