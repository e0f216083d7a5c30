#pragma once

#include <QObject>
#include <QString>

#include <functional>

class QWidget;

// What the navigation bar shows while a screen is on top: its title and its left bar button. A
// screen without a left button of its own gets the standard back button once it is not the root.
class NavigationItem : public QObject {
    Q_OBJECT
public:
    // The item of a screen, made on first use and owned by the screen.
    static NavigationItem* of(QWidget* screen);

    QString title() const { return title_; }
    void setTitle(const QString& title);
    QString leftBarButtonTitle() const { return leftTitle_; }
    bool hasLeftBarButton() const { return static_cast<bool>(leftAction_); }
    void setLeftBarButton(const QString& title, std::function<void()> action);
    void triggerLeftBarButton() const;

signals:
    void changed();

private:
    using QObject::QObject;

    QString title_;
    QString leftTitle_;
    std::function<void()> leftAction_;
};
