#pragma once

#include <QList>
#include <QObject>
#include <QPointer>

class PopUpView;

// The containers of the sub-page pop-ups opened on a page, held by its page controller as a child.
// A closed one only hides: its controls keep their values in the page lists, so a later commit of
// the page still sends them. The next page drops them all.
class SubPagePopups : public QObject {
    Q_OBJECT
public:
    // The controller's set, made with its first pop-up.
    static SubPagePopups& of(QObject* controller);
    static void dropAll(QObject* controller);
    ~SubPagePopups() override;

    void keep(PopUpView* container);

private:
    explicit SubPagePopups(QObject* controller);
    static SubPagePopups* find(QObject* controller);

    QList<QPointer<PopUpView>> kept_;
};
