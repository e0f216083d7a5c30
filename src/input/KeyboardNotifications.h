#pragma once

#include <QString>

// The keyboard's notifications on the process-wide notification centre: the keyboard is about to
// show or to hide; the user info holds the height of its end frame under keyboardHeightKey.
namespace KeyboardNotifications {
inline const QString keyboardWillShow = QStringLiteral("keyboardWillShow");
inline const QString keyboardWillHide = QStringLiteral("keyboardWillHide");
inline const QString keyboardHeightKey = QStringLiteral("keyboardHeight");
} // namespace KeyboardNotifications
