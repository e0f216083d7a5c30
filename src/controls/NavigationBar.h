#pragma once

#include <QPointer>
#include <QWidget>

#include <functional>

class NavigationItem;
class QLabel;
class QPushButton;

// The bar over the screens of the navigation stack: a band for the status bar, then the title of
// the screen on top in the middle, its left bar button and its right bar item. The standard back
// button reads "Back".
class NavigationBar : public QWidget {
    Q_OBJECT
public:
    static constexpr int statusBand = 20;
    static constexpr int barHeight = 44;
    // Where the screens under the bar begin.
    static constexpr int bottom = statusBand + barHeight;

    explicit NavigationBar(QWidget* parent = nullptr);

    // Shows the item; standardBack is what the back button does when the item has no left button
    // (nothing: no back button).
    void showItem(const NavigationItem* item, std::function<void()> standardBack);

    QString title() const;
    QString leftButtonTitle() const;
    QPushButton* leftButton() const { return left_; }
    QString rightButtonTitle() const;
    QPushButton* rightButton() const { return right_; }
    // The right bar view of the item shown, or nothing.
    QWidget* rightView() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void layoutBar();
    void showRightItem(const NavigationItem* item);
    // The bar's holder of a screen's right bar view, made on its first showing.
    QWidget* holderOf(QWidget* view);

    QLabel* title_;
    QPushButton* left_;
    std::function<void()> leftAction_;
    QPushButton* right_;
    std::function<void()> rightAction_;
    QPointer<QWidget> rightHolder_;
    // The item shown, and how many items the bar showed in turn: what its buttons belong to.
    const NavigationItem* shownItem_ = nullptr;
    quint64 screensShown_ = 0;
};
