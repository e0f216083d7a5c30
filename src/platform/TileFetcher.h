#pragma once

#include "platform/MapRequest.h"
#include "platform/TileGeometry.h"

#include <QHash>
#include <QImage>
#include <QObject>
#include <QString>

class QNetworkAccessManager;

// Asks a tile server for tiles, through a bounded disk cache in the user's cache folder (its
// owner's alone) so that a tile already answered is not asked for again while the server lets it
// be kept. A tile is asked for once while its answer is awaited; one that fails (no answer in
// time, an error status, not a picture, too large) is logged, dropped from the cache and asked
// for again only after retryFailed().
class TileFetcher : public QObject {
    Q_OBJECT
public:
    // The template holds {z}, {x} and {y}, and may hold {key}.
    TileFetcher(QString urlTemplate, QString key, QObject* parent = nullptr);

    void fetch(const TileId& tile);
    // The tiles that failed so far are asked for again when next fetched.
    void retryFailed();
    QUrl urlOf(const TileId& tile) const;

    // Beyond these an answer is no tile.
    static constexpr qint64 answerBound = 1024 * 1024;
    static constexpr int largestSide = 512;
    static constexpr int timeoutMs = 15000;
    static constexpr qint64 cacheBound = 50 * 1024 * 1024;

signals:
    void tileArrived(const TileId& tile, const QImage& picture);

private:
    enum class Phase { asked, failed };

    void answered(const TileId& tile, const MapRequest::Answer& answer);

    QString urlTemplate_;
    QString key_;
    QNetworkAccessManager* network_;
    // Tiles asked for and not yet arrived, or failed; an arrived tile leaves.
    QHash<TileId, Phase> phases_;
};
