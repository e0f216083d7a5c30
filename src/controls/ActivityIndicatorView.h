#pragma once

#include <QColor>
#include <QTimer>
#include <QWidget>

// A small spinning activity indicator: grey spokes, the brightest going round. It hides while it is
// stopped.
class ActivityIndicatorView : public QWidget {
    Q_OBJECT
public:
    static constexpr int spokes = 12;
    static constexpr int stepMilliseconds = 80;

    explicit ActivityIndicatorView(QWidget* parent = nullptr);

    void startAnimating();
    void stopAnimating();
    bool isAnimating() const { return timer_.isActive(); }
    void setSpokeColour(const QColor& colour);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QTimer timer_;
    int step_ = 0;
    QColor spokeColour_{0x8e, 0x8e, 0x93};
};
