/*
 * Lays out identifiers as straight horizontal codes, has the generator render them with slight
 * blur and noise, and copies the result into a QImage. The scene's seed stays at its default, so
 * the same list and size give the same picture in repeated calls.
 */
#include "ColourCodePictures.h"

#include "ColourCodeImageGenerator.h"

#include <QDir>

namespace ColourCodePictures {

QImage codes(const QList<qint64>& identifiers, const QSize& frame) {
    ColourCodeScene scene;
    scene.width = frame.width();
    scene.height = frame.height();
    scene.blurSigma = 0.8;
    scene.noise = 6;
    // One more gap than codes leaves equal space above, between and below: two codes on 480 rows
    // sit at 160 and 320.
    const double pitch = double(frame.height()) / (identifiers.size() + 1);
    for (qsizetype i = 0; i < identifiers.size(); ++i) {
        ColourCodePlacement code;
        code.colours = ColourCodeImageGenerator::coloursForIdentifier(identifiers.at(i));
        // At 10 pixels a cell the 25 cells span 250 pixels, so a narrower frame cuts the chain
        // off.
        code.cellSize = 10;
        code.centreX = frame.width() / 2.0;
        code.centreY = pitch * double(i + 1);
        scene.codes.push_back(code);
    }
    const ColourCodeFrame rendered = ColourCodeImageGenerator::render(scene);
    QImage image(rendered.width, rendered.height, QImage::Format_RGB32);
    for (int y = 0; y < rendered.height; ++y) {
        const uint8_t* bgr = rendered.bgr.data() + size_t(y) * rendered.width * 3;
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < rendered.width; ++x, bgr += 3)
            line[x] = qRgb(bgr[2], bgr[1], bgr[0]);
    }
    return image;
}

bool writeSampleFolder(const QString& folder) {
    const QDir dir(folder);
    // The first failure ends the chain, so a later picture is not written.
    return dir.mkpath(QStringLiteral(".")) &&
           codes({3, 7}).save(dir.filePath(QStringLiteral("1-codes-3-7.png"))) &&
           codes({3, 5}).save(dir.filePath(QStringLiteral("2-codes-3-5.png")));
}

} // namespace ColourCodePictures
