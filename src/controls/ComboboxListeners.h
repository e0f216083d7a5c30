#pragma once

class Combobox;

// The listeners a page's script sets on a combobox (through its mirror, script/JSCombobox); the
// combobox calls them through here.
class ComboboxListeners {
public:
    virtual void jsItemSelectedCallBackMethod(Combobox* combobox) = 0;
    virtual void JSComboboxClickCallBack() = 0;
    virtual void JSComboboxFocusChangeListener(bool focused) = 0;

protected:
    ~ComboboxListeners() = default;
};
