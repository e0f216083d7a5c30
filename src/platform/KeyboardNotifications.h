#pragma once

#include <QString>

// The keyboard's notifications on the process-wide notification centre: the keyboard is about to
// show or to hide, and has shown or hidden; the user info holds the height of its end frame under
// keyboardHeightKey.
namespace KeyboardNotifications {
inline const QString keyboardWillShow = QStringLiteral("keyboardWillShow");
inline const QString keyboardDidShow = QStringLiteral("keyboardDidShow");
inline const QString keyboardWillHide = QStringLiteral("keyboardWillHide");
inline const QString keyboardDidHide = QStringLiteral("keyboardDidHide");
inline const QString keyboardHeightKey = QStringLiteral("keyboardHeight");
} // namespace KeyboardNotifications
