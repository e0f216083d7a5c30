#pragma once

#include <QPointer>
#include <QWidget>

class Input;
class PopUpView;
class QCalendarWidget;

// The date pop-up of a date input: a toolbar with close and OK over a date picker at the bottom of
// the screen, in a full-screen pop-up. OK writes the picked date into the input in the input's date
// format; nothing else (no check, no editing events) follows.
class TarvoCalendar : public QWidget {
    Q_OBJECT
public:
    // Builds the pop-up; the frame is not used. The caller sets input and shows popview.
    explicit TarvoCalendar(const QRectF& frame = QRectF());

    void close();
    void choose();

    // Whether the text is a date written exactly in the date format of fmt.
    static bool CalendarValidateFormat(const QString& text, int fmt);
    // The date as a date input of that fmt shows it.
    static QString formatDate(const QDate& date, int fmt);

    QPointer<PopUpView> popview;
    QWidget* toolbar;
    QPointer<Input> input;
    QCalendarWidget* datePicker;

private:
    void buildToolbar();
    // The year is chosen with its arrows, as on a date wheel, and takes no keys.
    void chooseYearWithoutKeys();
    void fingerSizedMonthArrows();
    // The pop-up over the whole screen of that size, the picker at its bottom under the toolbar.
    void layOut(const QSize& screen);
};
