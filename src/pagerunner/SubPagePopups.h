#pragma once

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QString>

class PopUpView;

// The containers of the sub-page pop-ups opened on a page, held by its page controller as a child.
// A closed one only hides: its controls keep their values in the page lists, so a later commit of
// the page still sends them. A sub-page opened again takes the place of its closed one; the next
// page drops them all.
class SubPagePopups : public QObject {
    Q_OBJECT
public:
    // The controller's set, made with its first pop-up.
    static SubPagePopups& of(QObject* controller);
    static void dropAll(QObject* controller);
    ~SubPagePopups() override;

    // Keeps the container of the sub-page's pop-up. The one it replaces is dropped, deleted once the
    // event loop turns, and answered so that its controls can leave the page lists at once.
    QPointer<PopUpView> keep(const QString& subPage, PopUpView* container);

private:
    explicit SubPagePopups(QObject* controller);
    static SubPagePopups* find(QObject* controller);
    static void drop(PopUpView* container);

    QHash<QString, QPointer<PopUpView>> kept_;
};
