#pragma once

class QRect;
class ScrollView;

// A settings screen whose scroll area grows while the keyboard shows over it, so that the field
// being edited comes up above the keys.
class SettingKeyboardScroll {
public:
    virtual ~SettingKeyboardScroll() = default;
    virtual ScrollView* settingScrollView() = 0;

    // Brings the field being edited into sight above the keyboard (its frame in the window), as far
    // as the scroll areas it lies in reach.
    void showEditedField(const QRect& keyboard);
};
