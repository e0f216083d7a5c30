#pragma once

#include <QPixmap>
#include <QString>

class QLineEdit;
class UIScanImageTapGestureRecognizer;

// The icons that inputs carry at their right edge, from the bundle resources.
class InputIcon {
public:
    InputIcon() = delete;

    static inline const QString scanImage = QStringLiteral("cm1.png");
    static inline const QString calendarImage = QStringLiteral("calendar25.png");
    static inline const QString fileImage = QStringLiteral("file_choice3.png");

    // The image redrawn into a square of the side.
    static QPixmap image(const QString& name, qreal side);
    // Puts the image, as a square of the field's height, inside the field at its right edge, always
    // shown; with widen the field first grows by the width of the image as it comes, up to the
    // screen's right edge. Answers the tap recognizer of the icon, whose relativeInput is the field.
    static UIScanImageTapGestureRecognizer* attach(QLineEdit& field, const QString& name, bool widen);
};
