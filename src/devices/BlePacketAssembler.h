#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

// Joins the scanner's notified packets into scanned texts. A packet is a number byte, a count
// byte and UTF-8 text; the packet whose number equals its count (both below 0x80) ends the text.
// A packet under 2 bytes is ignored, a text field that is not UTF-8 adds nothing, and a text that
// grows past maxTextBytes without its end is dropped.
class BlePacketAssembler {
public:
    static constexpr qsizetype maxTextBytes = 4096;

    // The whole text when the packet ends one.
    std::optional<QString> feed(const QByteArray& packet);
    // Forgets a text begun.
    void reset();

private:
    QByteArray text_;
};
