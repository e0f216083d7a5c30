#pragma once

#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>

class QWidget;

// What the navigation bar shows while a screen is on top: its title, its left bar button and its
// right bar item. A screen without a left button of its own gets the standard back button once it
// is not the root.
class NavigationItem : public QObject {
    Q_OBJECT
public:
    // The item of a screen, made on first use and owned by the screen.
    static NavigationItem* of(QWidget* screen);
    ~NavigationItem() override;

    QString title() const { return title_; }
    void setTitle(const QString& title);
    QString leftBarButtonTitle() const { return leftTitle_; }
    bool hasLeftBarButton() const { return static_cast<bool>(leftAction_); }
    void setLeftBarButton(const QString& title, std::function<void()> action);
    void triggerLeftBarButton() const;

    // The right bar item is a text button or a view of the screen's (an activity indicator); setting
    // one replaces the other. The item takes the view over; the bar only hosts it while it shows.
    QString rightBarButtonTitle() const { return rightTitle_; }
    bool hasRightBarButton() const { return static_cast<bool>(rightAction_); }
    void setRightBarButton(const QString& title, std::function<void()> action);
    void triggerRightBarButton() const;
    QWidget* rightBarCustomView() const { return rightView_; }
    void setRightBarCustomView(QWidget* view);

signals:
    void changed();

private:
    using QObject::QObject;

    QString title_;
    QString leftTitle_;
    std::function<void()> leftAction_;
    QString rightTitle_;
    std::function<void()> rightAction_;
    QPointer<QWidget> rightView_;
};
