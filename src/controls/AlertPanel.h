#pragma once

#include <QWidget>

#include <functional>

class QLabel;
class QSpacerItem;
class QVBoxLayout;

// How an action's button looks: most in blue, one that destroys something (a link broken) in red,
// the one that only closes the alert in bold blue.
enum class AlertActionStyle { standard, destructive, cancel };

// A modal alert over the window: a dimmed cover that takes every touch and every key, with a box
// holding a title, a message and a column of buttons. A button first dismisses the alert, then runs its
// action; nothing waits for the answer.
class AlertPanel : public QWidget {
    Q_OBJECT
public:
    AlertPanel(const QString& title, const QString& message, QWidget* parent = nullptr);

    void addAction(const QString& title, std::function<void()> action,
                   AlertActionStyle style = AlertActionStyle::standard);
    // A view of the caller's (a progress bar), placed under the message; the alert takes it over.
    void addContent(QWidget* view);
    // Changes the texts while the alert shows.
    void setTitle(const QString& title);
    void setMessage(const QString& message);
    // Covers the host's window and shows the alert; without a host it shows as its own window.
    void present(QWidget* host);
    void dismiss();

    QString title() const;
    QString message() const;
    QStringList actionTitles() const;

protected:
    // Runs before each layout of the box, for alerts with looks of their own.
    virtual void layoutSubviews() {}
    QWidget* box() const { return box_; }
    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* box_;
    QLabel* title_;
    QLabel* message_;
    QVBoxLayout* column_;
    QSpacerItem* aboveButtons_;
    QVBoxLayout* buttons_;
    QVBoxLayout* content_;
    void fitTextArea();
    void recentre();
};
