#pragma once

#include "core/Globe.h"
#include "core/TerminalCommandLine.h"

// The screen and layout tables of a 375 x 667 phone held upright, as the start-up sets them.
inline void usePhoneScreen() {
    Globe* globe = Globe::getInstall();
    globe->screenWidth = 375;
    globe->screenHight = 667;
    globe->ios7StartPos = 20;
    globe->bitmaps = QVariantList{18.75, 14.0625, 11.71875, 9.375};
    globe->fontSizes = QVariantList{22.1, 19.1, 16.65, 14.7};
    globe->clospan_heights = QVariantList{30, 25, 21, 18};
    globe->act_Array = QVariantList{0, 0, 0, 0};
}

// The launch options of a terminal in a phone-sized window, opened by the link when one is given.
inline TerminalOptions phoneWindowOptions(std::optional<QString> launchUrl = std::nullopt) {
    TerminalOptions options;
    options.launchUrl = std::move(launchUrl);
    options.windowSize = QSize(375, 667);
    return options;
}
