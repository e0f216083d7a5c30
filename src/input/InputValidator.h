#pragma once

#include <QString>

struct InputEntity;

// The value rules a page gives an input: an excluded text, a maximum length, and a minimum and a
// maximum compared as numbers (format 1) or position by position as texts (any other format).
// Lengths count UTF-16 code units and texts compare by code unit.
class InputValidator {
public:
    struct Result {
        bool passed = true;
        QString messageKey;
        // Appended directly to the localised text of the key.
        QString suffix;
        // The maximum length failed: the page gives the focus back after the toast, not before.
        bool lengthRule = false;

        QString message() const;
    };

    InputValidator() = delete;

    static Result check(const QString& value, const InputEntity& entity);
    static constexpr qint32 noLimit = -1;
    // (len1 - 1) + (len2 - 1) x 200 + (len3 - 1) x 40000; noLimit when that is 0 or below.
    static qint32 maxLength(const InputEntity& entity);

private:
    static Result checkTextBounds(const QString& value, const InputEntity& entity);
    static Result checkNumberBounds(const QString& value, const InputEntity& entity);
    static Result fail(const char* messageKey, const QString& suffix = {});
};
