#pragma once

class ScrollView;

// A settings screen whose scroll area grows while the keyboard shows over it (the communication
// and GPS settings screens).
class SettingKeyboardScroll {
public:
    virtual ~SettingKeyboardScroll() = default;
    virtual ScrollView* settingScrollView() = 0;
};
