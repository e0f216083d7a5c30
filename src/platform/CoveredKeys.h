#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QWidget>

// Keys aimed at a widget beneath a modal cover (an alert over the window, a progress overlay over a
// page) go nowhere while the cover shows. The cover takes the touches meant for what it covers, but
// not the keys: they would still reach the input that kept the focus beneath it, so that what the
// operator typed for another input, or while the terminal was busy, lands in that one. Keys for a
// widget of the cover itself, or stacked above it, pass, and so do all while the cover lets touches
// through.
class CoveredKeys : public QObject {
public:
    // Watches the cover for as long as it lives.
    static void add(QWidget* cover);

    // A showing cover lies over the widget.
    static bool covered(const QWidget* receiver);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    explicit CoveredKeys(QObject* parent);
    static CoveredKeys* instance();
    static bool takesInput(const QWidget& cover);
    static bool liesBeneath(const QWidget& cover, const QWidget& receiver);

    QList<QPointer<QWidget>> covers_;
};
