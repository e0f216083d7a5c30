#pragma once

#include <QFont>

// The font that controls ask for wherever they would take the system font of a size: Courier New
// when the page settings chose "CourierNewPSMT", otherwise the system font. Sizes are page points,
// which are logical pixels here.
class TarvoFont {
public:
    static QFont tarvoFontMethod(double size);
};
