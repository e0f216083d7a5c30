#pragma once

#include <QJSValue>
#include <QList>
#include <QPointer>

#include <functional>

class JSOption;
class OptionButton;

// The radio buttons or check boxes of one group, as their mirror sees them: in page order, each
// with its option.
class OptionGroup {
public:
    template <typename Button> explicit OptionGroup(const QList<Button*>& buttons) {
        for (Button* button : buttons)
            buttons_.append(button);
    }

    // One new option per button, standing for it; undefined for an empty group.
    QJSValue read() const;
    // A new option standing for the first button of the key; undefined when none has it.
    QJSValue find(const QString& key) const;
    // Pairs the list's elements with the buttons in order, up to the shorter count: each button
    // takes its element's key and value, then apply, then the option stands for the button and
    // changes it after the script call. Elements that are not options leave their button alone.
    void write(const QJSValue& list, const std::function<void(OptionButton&, const JSOption&)>& apply);

private:
    QList<QPointer<OptionButton>> buttons_;
};
