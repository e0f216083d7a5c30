#pragma once

#include <QObject>

// A key typed into an editor that lies out of sight, say after a drag took it under a bar or under
// the keyboard, brings the editor back into sight above the keyboard before it takes the key, as on
// a phone. A key that a cover holds back moves nothing.
class TypingInSight : public QObject {
public:
    // Watches the keys of the application from now on.
    explicit TypingInSight(QObject* parent);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    static bool types(const QEvent* event);
};
