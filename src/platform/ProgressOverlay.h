#pragma once

#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>

class QLabel;
class QVBoxLayout;

// A modal progress overlay: it covers its view, takes the touches and keys meant for it and shows a dark
// box in the middle with a busy label ("Loading") or a custom view of the caller.
class ProgressOverlay : public QWidget {
    Q_OBJECT
public:
    // A new overlay over view, shown at once; fades in when animated.
    static ProgressOverlay* showHUDAddedTo(QWidget* view, bool animated);
    // Hides the newest overlay of view; false when it has none.
    static bool hideHUDForView(QWidget* view, bool animated);

    void setLabelText(const QString& text);
    // Custom-view mode: the box holds the view (the overlay takes it over) instead of the label.
    void setCustomView(QWidget* view);
    // Moves the box down from the middle of the view.
    void setYOffset(int offset);
    void setRemoveFromSuperViewOnHide(bool remove);

    void hide(bool animated);
    void hideAfterDelay(bool animated, int milliseconds);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    explicit ProgressOverlay(QWidget* view);
    void placeBox();
    void fade(double from, double to, std::function<void()> done);

    QWidget* box_;
    QVBoxLayout* boxLayout_;
    QLabel* label_;
    QPointer<QWidget> customView_;
    int yOffset_ = 0;
    bool removeOnHide_ = false;
};
