#pragma once

#include <QRectF>
#include <QString>
#include <QWidget>

#include <optional>

class ActivityIndicatorView;
class QLabel;

// The tag-locating screen's busy box: a rounded, blurred panel a little above the middle of its
// parent with a spinner and a bold text. While it shows, the parent takes no touches.
class LoadingView : public QWidget {
    Q_OBJECT
public:
    // The height of the navigation bar of a new navigation stack, which the box keeps clear of.
    static constexpr int navigationBarHeight = 44;

    // Where the box and its label go in a parent of that size.
    struct Layout {
        QRectF box;
        QRectF label;
    };
    static Layout layoutFor(const QSizeF& parent);

    explicit LoadingView(const std::optional<QString>& text, QWidget* parent = nullptr);

    std::optional<QString> text() const { return text_; }
    void setText(const std::optional<QString>& text);

    void show();
    void hide();

    ActivityIndicatorView* activityIndictor() const { return activityIndictor_; }
    QLabel* label() const { return label_; }
    QWidget* vibrancyView() const { return vibrancyView_; }

protected:
    bool event(QEvent* event) override;

private:
    void setUp();
    void layoutInParent();
    void setParentTouches(bool on);

    std::optional<QString> text_;
    QWidget* blurView_;
    QWidget* vibrancyView_;
    ActivityIndicatorView* activityIndictor_;
    QLabel* label_;
};
