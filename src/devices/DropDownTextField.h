#pragma once

#include <QImage>
#include <QLineEdit>

#include <optional>

class QLabel;

// A text field that looks like a drop-down box: the "tamgiac" triangle sits at its right edge. The
// list it drops down belongs to whoever uses the field.
class DropDownTextField : public QLineEdit {
    Q_OBJECT
public:
    // The bundle image by default; tests give another.
    explicit DropDownTextField(QWidget* parent = nullptr,
                               const QString& imageName = QStringLiteral("tamgiac.png"));

    // The triangle's place in a field of these bounds.
    static QRectF rightViewRectForBounds(const QRectF& bounds);

    const std::optional<QImage>& image() const { return image_; }
    QLabel* dropDownImageView() const { return dropDownImageView_; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    std::optional<QImage> image_;
    QLabel* dropDownImageView_;
};
