#pragma once

#include <QColor>
#include <QJSValue>
#include <QString>

#include <functional>
#include <optional>

class QObject;

// One colour property of a mirror. A script writes a colour as a number 0xRRGGBB; the entity
// keeps six hexadecimal digits. The mirror remembers the last number it wrote, so writing the
// same number again changes nothing, while a mirror that never wrote one always writes.
class MirrorColour {
public:
    // The entity text to store, or nothing: the same number again, or no colour number at all.
    std::optional<QString> write(const QJSValue& number);
    // Stores the number's text in the entity field at once and, after the script call, hands the
    // colour to the control's change unless the control is gone by then.
    void write(const QJSValue& number, QString& entityText, QObject* control,
               std::function<void(const QColor&)> change);
    // The entity's text as a number; 0 for a text that holds none.
    static QJSValue read(const QString& entityText);

private:
    std::optional<qint64> last_;
};
