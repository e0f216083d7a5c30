#include "core/TarvoFont.h"

#include "core/Globe.h"

#include <QGuiApplication>

#include <algorithm>
#include <cmath>

QFont TarvoFont::tarvoFontMethod(double size) {
    // Taken once, so that a later change of the application font does not leak into pages.
    static const QFont systemFont = QGuiApplication::font();
    QFont font = Globe::getInstall()->font_Name.get() == QLatin1String("CourierNewPSMT")
                     ? QFont(QStringLiteral("Courier New"))
                     : systemFont;
    font.setPixelSize(std::max(1, static_cast<int>(std::lround(size))));
    return font;
}
