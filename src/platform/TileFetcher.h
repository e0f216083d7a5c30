#pragma once

#include "platform/MapRequest.h"
#include "platform/TileGeometry.h"

#include <QHash>
#include <QImage>
#include <QObject>
#include <QString>

class QNetworkAccessManager;

// Asks a tile server for tiles, through a bounded disk cache in the user's cache folder so that
// a tile already answered is not asked for again while the server lets it be kept. Each tile is
// asked for once; one that fails (no answer, an error status, not a picture, too large) is logged
// and not asked for again by this fetcher.
class TileFetcher : public QObject {
    Q_OBJECT
public:
    // The template holds {z}, {x} and {y}, and may hold {key}.
    TileFetcher(QString urlTemplate, QString key, QObject* parent = nullptr);

    void fetch(const TileId& tile);
    QUrl urlOf(const TileId& tile) const;

    // Beyond this an answer is no tile.
    static constexpr qint64 answerBound = 1024 * 1024;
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
