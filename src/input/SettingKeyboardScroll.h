#pragma once

class QRect;
class ScrollView;

// A settings screen whose scroll area grows while the keyboard shows over it (the communication
// and GPS settings screens).
class SettingKeyboardScroll {
public:
    virtual ~SettingKeyboardScroll() = default;
    virtual ScrollView* settingScrollView() = 0;

    // Scrolls the field being edited up from under the keyboard (its frame in the window), as far
    // as the scroll areas it lies in reach.
    void showEditedField(const QRect& keyboard);
};
