#pragma once

#include <QLabel>

// A title or message of the alert box: centred, wrapped within the box, clear of its rounded sides.
// Its measures are kept across alerts by text and font, as its other settings never change.
class AlertText : public QLabel {
public:
    AlertText(const QString& text, const QFont& font, QWidget* parent);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    int heightForWidth(int width) const override;
};
