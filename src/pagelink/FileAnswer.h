#pragma once

#include <QByteArray>

// The bytes of a downloaded file as the server meant them.
namespace FileAnswer {

// Cuts the zero bytes that pad the answer: every trailing zero of an answer shorter than 257
// bytes, and the cipher's fill of the last block (at most 15 zero bytes) of an encrypted one. An
// answer of zeros only stays as it came.
QByteArray withoutPadding(const QByteArray& answer, bool blockFilled);

} // namespace FileAnswer
