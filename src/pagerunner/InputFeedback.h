#pragma once

#include <QString>

#include <memory>

struct HintEntity;

// How a page tells the operator about a checked value: the toast on the page controller's window
// and the page hints. The page controller answers it with its toast and hint player; the defaults
// log what would be shown or played.
class InputFeedback {
public:
    virtual ~InputFeedback() = default;

    virtual void showToast(const QString& message, int seconds);
    // Plays a hint of the page (or one made for a scan) and waits for it.
    virtual void disptachHint(const std::shared_ptr<HintEntity>& hint);
    // Plays a validation hint once without waiting; nothing: the default validation hint.
    virtual void doValidatorHint(const std::shared_ptr<HintEntity>& hint);
};
