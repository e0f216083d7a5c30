#pragma once

class QWidget;

// The focus colours of the page's inputs. Only one-line and multi-line inputs take them; every
// other control is left alone.
class newTools {
public:
    newTools() = delete;

    static void selectInputBgColorAndFgColor(QWidget* control);
    static void cancelSelectInputBgColorAndFgColor(QWidget* control);
};
