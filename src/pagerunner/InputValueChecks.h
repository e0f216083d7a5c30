#pragma once

#include <QString>

#include <memory>

class QWidget;
struct InputEntity;

// The checks of an input's value that the page's commit and buttons ask for; the input side's
// checks of the page controller answer them.
class InputValueChecks {
public:
    virtual ~InputValueChecks() = default;

    // Whether the value may stand in the input of this entity; a refusal shows its message.
    virtual bool validateInputValue(const QString& value, const std::shared_ptr<InputEntity>& entity,
                                    QWidget* input) = 0;
    // Whether the text fits the character class of format.
    virtual bool validateInputChar(int format, const QString& text, QWidget* input) = 0;
    // Keeps the message of a refusal made elsewhere as the last one.
    virtual void noteRefusal(const QString& message) = 0;
};
