/*
 * Exercises TarvoCalendar from its static format functions up to real mouse clicks in a shown
 * window. The format tests are plain tables and need no window; the others build a calendar on the
 * heap, show its popview and read back the picker, the toolbar or the input it writes to. They
 * share the state behind globe(): isIpad is set before a calendar is built, and isShowPopup tells
 * whether a pop-up is open. A calendar ends through its popview, which either closes after a
 * choice or is deleted by the test.
 */
#include "controls/Input.h"
#include "controls/PopUpView.h"
#include "controls/TarvoCalendar.h"

#include "InputFixture.h"

#include <QCalendarWidget>
#include <QDate>
#include <QPushButton>
#include <QSpinBox>
#include <QStyleOptionSpinBox>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

// The date pop-up of date inputs: the date formats by `fmt`, the check of typed dates, the picked
// date written into the input, and where the pop-up's parts stand.

namespace {

class CalendarTest : public ControlsTest {
protected:
    // A calendar shown on the window with the day picked, and its month arrows.
    struct Shown {
        TarvoCalendar* calendar;
        QCalendarWidget* picker;
        // findChild gives null when the picker has no child of the name asked for, so callers
        // assert both arrows before they click them.
        QToolButton* next;
        QToolButton* previous;
    };
    // The window is shown first because a child widget counts as visible only while its ancestors
    // are. The caller has to end the calendar by deleting its popview.
    Shown showCalendar(QDate picked) {
        window.show();
        auto* calendar = new TarvoCalendar();
        QCalendarWidget* picker = calendar->datePicker;
        picker->setSelectedDate(picked);
        calendar->popview->show();
        // EXPECT and not ASSERT, since a fatal assertion cannot be used in a function that returns
        // a value.
        EXPECT_TRUE(waitUntil([&] { return picker->isVisible(); }));
        // These are the object names Qt gives the month buttons inside QCalendarWidget, which
        // offers no accessor for them.
        return {calendar, picker, picker->findChild<QToolButton*>(QStringLiteral("qt_calendar_nextmonth")),
                picker->findChild<QToolButton*>(QStringLiteral("qt_calendar_prevmonth"))};
    }
};

TEST(CalendarFormat, OneDayInEveryFormat) {
    // Month and day both have one digit, so each row also shows the zero padding. Formats 7 and 8
    // leave out the year, while 0, 1 and 9 share the plain eight digits.
    const QDate day(2024, 2, 5);
    const std::pair<int, const char*> rows[] = {
        {2, "2024-02-05"}, {3, "2024/02/05"}, {4, "240205"},   {5, "24-02-05"}, {6, "24/02/05"},
        {7, "0205"},       {8, "02/05"},      {0, "20240205"}, {1, "20240205"}, {9, "20240205"},
    };
    for (const auto& [fmt, text] : rows)
        EXPECT_EQ(TarvoCalendar::formatDate(day, fmt), QString::fromLatin1(text)) << fmt;
}

TEST(CalendarFormat, CheckAcceptsOnlyExistingDatesInTheirCanonicalForm) {
    // A text must name a real day and also be spelled as formatDate would spell it. "2024/2/5" is
    // a real day but lacks the zeros, "20241305" has the right shape but a thirteenth month, and
    // "2023-02-29" falls in a year without a leap day. Even a leading space is refused.
    const struct {
        int fmt;
        const char* text;
        bool valid;
    } rows[] = {
        {3, "2024/02/05", true}, {3, "2024/2/5", false},   {3, "2024/02/5", false}, {3, "2024-02-05", false},
        {0, "20241305", false},  {0, "20241231", true},    {0, "2024123", false},   {0, "abcdefgh", false},
        {2, "2024-02-29", true}, {2, "2023-02-29", false}, {4, "240205", true},     {5, "24-02-05", true},
        {6, "24/02/05", true},   {7, "0205", true},        {7, "1305", false},      {8, "12/31", true},
        {8, "12-31", false},     {9, "20240205", true},    {2, "", false},          {2, " 2024-02-05", false},
    };
    for (const auto& row : rows)
        EXPECT_EQ(TarvoCalendar::CalendarValidateFormat(QString::fromLatin1(row.text), row.fmt), row.valid)
            << row.fmt << " " << row.text;
}

TEST_F(CalendarTest, ChoosingReplacesTheInputTextAndClosesThePopUp) {
    auto entity = inputEntity(9);
    entity->fmt = 2;
    entity->defaultValue = QStringLiteral("1999-01-01");
    Input input(entity, &window);
    auto* calendar = new TarvoCalendar();
    // No input is attached yet, so the picker stands on today and not on the default value of
    // 1999.
    EXPECT_EQ(calendar->datePicker->selectedDate(), QDate::currentDate());
    calendar->input = &input;
    calendar->popview->show();
    EXPECT_TRUE(globe()->isShowPopup);
    calendar->datePicker->setSelectedDate(QDate(2024, 2, 5));
    // The choice is written in the format of the attached input's entity, here 2, and takes the
    // place of the default text.
    calendar->choose();
    EXPECT_EQ(input.shownText(), QStringLiteral("2024-02-05"));
    EXPECT_FALSE(globe()->isShowPopup);
    // The flag is already down when choose() returns, but the pop-up may go only once events are
    // processed, so a guarded pointer waits for its end.
    const QPointer<PopUpView> popview = calendar->popview;
    EXPECT_TRUE(waitUntil([&] { return popview.isNull(); }));
}

TEST_F(CalendarTest, ToolbarSitsOnThePickerAtTheScreenBottom) {
    for (bool iPad : {false, true}) {
        globe()->isIpad = iPad;
        auto* calendar = new TarvoCalendar();
        // The bar stands directly on the picker, whose top is at 667 - 250 = 417: it starts at 387
        // on a phone and at 377 on a tablet. The picker itself has the same place on both.
        const int barHeight = iPad ? 40 : 30;
        EXPECT_EQ(calendar->geometry(), QRect(0, 0, 375, 667));
        EXPECT_EQ(calendar->toolbar->geometry(), QRect(0, 667 - 250 - barHeight, 375, barHeight)) << iPad;
        EXPECT_EQ(calendar->datePicker->geometry(), QRect(0, 667 - 250, 375, 250));
        delete calendar->popview.data();
    }
}

// The month arrows page past the year's end and back and pick nothing: the day picked stays. A step
// of the year's arrow picks that day on the month shown, in the year chosen, for OK to write.
TEST_F(CalendarTest, MonthArrowsPickNothingAndTheYearsArrowPicksTheDayOnTheMonthShown) {
    const auto [calendar, picker, next, previous] = showCalendar(QDate(2026, 12, 17));
    ASSERT_TRUE(next && previous);
    // The steps build on each other, each starting from the month the one before left. Starting in
    // December makes the first click cross into 2027, and the fourth crosses back.
    const struct {
        QToolButton* arrow;
        int year;
        int month;
    } steps[] = {
        {next, 2027, 1}, {next, 2027, 2}, {previous, 2027, 1}, {previous, 2026, 12}, {previous, 2026, 11}};
    for (const auto& step : steps) {
        QTest::mouseClick(step.arrow, Qt::LeftButton, {}, step.arrow->rect().center());
        EXPECT_EQ(QPair(picker->yearShown(), picker->monthShown()), QPair(step.year, step.month));
        EXPECT_EQ(picker->selectedDate(), QDate(2026, 12, 17)) << step.year << "-" << step.month;
    }

    auto* yearButton = picker->findChild<QToolButton*>(QStringLiteral("qt_calendar_yearbutton"));
    // The year's spin box stays hidden until the year button is clicked, so the test can step it
    // only after that click.
    auto* year = picker->findChild<QSpinBox*>();
    ASSERT_TRUE(yearButton && year);
    QTest::mouseClick(yearButton, Qt::LeftButton, {}, yearButton->rect().center());
    ASSERT_TRUE(year->isVisible());
    // The place of the up arrow depends on the widget style, so the style is asked for it instead
    // of using fixed coordinates.
    QStyleOptionSpinBox arrows;
    arrows.initFrom(year);
    arrows.subControls = QStyle::SC_SpinBoxUp;
    const QRect up = year->style()->subControlRect(QStyle::CC_SpinBox, &arrows, QStyle::SC_SpinBoxUp, year);
    QTest::mouseClick(year, Qt::LeftButton, {}, up.center());
    // The last step above left November 2026 on show, so one year up picks 17 November 2027,
    // although the day picked before was in December.
    EXPECT_EQ(picker->selectedDate(), QDate(2027, 11, 17));
    delete calendar->popview.data();
}

// A finger lands beside the small arrow it aims at: 20 px off the arrow's middle each way, it still
// pages the month, on a phone and on a tablet.
TEST_F(CalendarTest, TheMonthArrowsTakeAFingerBesideThem) {
    for (const bool iPad : {false, true}) {
        globe()->isIpad = iPad;
        useScreen(iPad ? ScreenSize{800, 1280} : portrait);
        const auto [calendar, picker, next, previous] = showCalendar(QDate(2026, 6, 17));
        ASSERT_TRUE(next && previous);
        // The month carries over from tap to tap: June goes to 7, 8, back to 7 and to 6. Between
        // them the four offsets try each diagonal direction once.
        const struct {
            QToolButton* arrow;
            QPoint off;
            int month;
        } taps[] = {
            {next, {-20, -20}, 7}, {next, {20, 20}, 8}, {previous, {20, -20}, 7}, {previous, {-20, 20}, 6}};
        for (const auto& tap : taps) {
            QTest::mouseClick(tap.arrow, Qt::LeftButton, {}, tap.arrow->rect().center() + tap.off);
            EXPECT_EQ(picker->monthShown(), tap.month)
                << (iPad ? "tablet " : "phone ") << tap.off.x() << "," << tap.off.y();
        }
        delete calendar->popview.data();
    }
}

// The window turns while the calendar is open, on a phone and on a tablet: the calendar stays open
// at the window's new bottom, its buttons inside the window, and OK takes a click.
TEST_F(CalendarTest, ATurnKeepsItOpenAtTheNewBottomWithItsButtonsInReach) {
    const struct {
        bool iPad;
        ScreenSize from;
        QSize to;
    } turns[] = {{false, portrait, {667, 375}}, {true, {800, 1280}, {1280, 800}}};
    for (const auto& turn : turns) {
        const std::string what = turn.iPad ? "tablet" : "phone";
        globe()->isIpad = turn.iPad;
        useScreen(turn.from);
        window.show();
        auto entity = inputEntity(9);
        entity->fmt = 2;
        Input input(entity, &window);
        auto* calendar = new TarvoCalendar();
        calendar->input = &input;
        const QPointer<PopUpView> popview = calendar->popview;
        popview->show();
        ASSERT_TRUE(waitUntil([&] { return popview->isVisible(); })) << what;

        window.resize(turn.to);
        // Compares in window coordinates, because a part's own geometry is relative to its parent
        // and would not show that it left the window.
        const auto inWindow = [&](QWidget* part) {
            return window.rect().contains(QRect(part->mapTo(&window, QPoint(0, 0)), part->size()));
        };
        // The new layout may arrive only with later events, so the first check waits and those
        // after it read the settled geometry.
        EXPECT_TRUE(waitUntil([&] { return inWindow(calendar->datePicker); })) << what;
        // The point at y = height() lies one pixel below the picker's last row, so it equals the
        // window height exactly when the picker touches the bottom.
        EXPECT_EQ(calendar->datePicker->mapTo(&window, QPoint(0, calendar->datePicker->height())).y(),
                  turn.to.height())
            << what << ": the picker ends at the window's bottom";
        // QRect::bottom() is the last row inside the rectangle, hence the + 1 to reach the row
        // where the picker starts.
        EXPECT_EQ(calendar->toolbar->geometry().bottom() + 1, calendar->datePicker->y()) << what;
        EXPECT_EQ(calendar->datePicker->width(), turn.to.width()) << what;
        const QList<QPushButton*> buttons = calendar->toolbar->findChildren<QPushButton*>();
        ASSERT_EQ(buttons.size(), 2) << what;
        for (QPushButton* button : buttons) {
            EXPECT_TRUE(inWindow(button)) << what << " " << button->text().trimmed().toStdString();
            // childAt returns the topmost widget at a point, so this also proves that nothing
            // covers the button's middle.
            EXPECT_EQ(window.childAt(button->mapTo(&window, button->rect().center())), button) << what;
        }
        // OK is found by its text, so the test does not depend on the order of the two buttons.
        QPushButton* ok = buttons[1]->text().contains(QStringLiteral("OK")) ? buttons[1] : buttons[0];
        QTest::mouseClick(ok, Qt::LeftButton, {}, ok->rect().center());
        // No day was picked, so OK writes the picker's starting day, which is today.
        EXPECT_EQ(input.shownText(), TarvoCalendar::formatDate(QDate::currentDate(), 2)) << what;
        EXPECT_TRUE(waitUntil([&] { return popview.isNull(); })) << what;
    }
}

} // namespace
