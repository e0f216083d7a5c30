#pragma once

#include "pagelink/PageStreamDecoder.h"

// Between the page stream decoder and the terminal's state: the layout that Globe holds, and what a
// decoded page changes in Globe, the link and the GPS, GPS file and batch services.
class PageStreamGlobe {
public:
    // The protocol version, code page and kind bytes in force.
    static PageLayout layout();
    // Applies what a page carries, in stream order.
    static void apply(const CarriedFlags& carried);
    // Decodes a whole page in the layout in force, then applies what it carries.
    static DecodedPage decodePage(PageStreamDecoder& decoder, const QByteArray& data);

private:
    static void messageBegins();
    static void messageRead(const CarriedFlag& message);
    static void gpsIntervalOff();
};
