#pragma once

#include <QImage>
#include <QString>

// Pictures of barcodes drawn from the symbologies' own rules, black on white with a quiet zone,
// centred on a white frame of the given size (the code's own size when that is larger).
namespace BarcodePictures {

// EAN-13 of twelve digits; the check digit is added. Null for other input.
QImage ean13(const QString& twelveDigits, const QSize& frame = QSize(640, 480));
// The EAN-13 check digit of twelve digits.
int ean13CheckDigit(const QString& twelveDigits);
// CODE-128 in code set B (printable ASCII). Null for other input.
QImage code128(const QString& text, const QSize& frame = QSize(640, 480));
// QR code of the UTF-8 text, through libqrencode.
QImage qr(const QString& text, const QSize& frame = QSize(640, 480));

// Writes "1-ean13.png" (4901234567894) and "2-qr.png" ("LOT-42") into the folder; false on failure.
bool writeSampleFolder(const QString& folder);

} // namespace BarcodePictures
