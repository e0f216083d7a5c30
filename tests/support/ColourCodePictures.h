#pragma once

#include <QImage>
#include <QList>
#include <QString>

// Camera pictures of printed colour codes, drawn by the tests' generator as 32-bit frames.
namespace ColourCodePictures {

// The codes one above the other, in the order given, on a grey page of the given size.
QImage codes(const QList<qint64>& identifiers, const QSize& frame = QSize(640, 480));

// Writes "1-codes-3-7.png" (codes 3 and 7) and "2-codes-3-5.png" (3 and 5); false on failure.
bool writeSampleFolder(const QString& folder);

} // namespace ColourCodePictures
