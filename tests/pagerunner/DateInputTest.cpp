/*
 * Opens the calendar of a date input through its icon, once by emitting the tap signal and once by
 * a real mouse click, and checks where the focus and the picked date go. The helpers find the
 * input by its parameter name, the icon by the input it belongs to, and the calendar among the
 * application's widgets. The pop-up appears and goes through the event loop, so the tests wait for
 * it before looking at its state.
 */
#include "PageRunnerFixture.h"

#include "controls/Input.h"
#include "controls/PopUpView.h"
#include "controls/TarvoCalendar.h"
#include "controls/UIScanImageTapGestureRecognizer.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QDate>
#include <QTest>

namespace {

class DateInput : public PageRunnerTest {
protected:
    // The fmt value picks how a date is written; 2 gives "2024-02-05". Row 5 leaves room for
    // another input above.
    static std::shared_ptr<InputEntity> dateInput(int fmt) {
        auto entity = input(QStringLiteral("day"), 9);
        entity->fmt = fmt;
        entity->point_y = 5;
        return entity;
    }
    Input* inputNamed(const QString& param) const {
        for (const auto& control : controller->controls().allInputs)
            if (auto* field = qobject_cast<Input*>(control.data());
                field && field->inputEntity->param == param)
                return field;
        return nullptr;
    }
    // Searches by the linked input, as a page can have several icons. Null means that the control
    // has no icon.
    UIScanImageTapGestureRecognizer* iconOf(QWidget* control) const {
        for (auto* tap : controller->findChildren<UIScanImageTapGestureRecognizer*>())
            if (tap->relativeInput() == control)
                return tap;
        return nullptr;
    }
    // Looks for a visible pop-up and not just for a calendar object, so one that is closed but not
    // yet destroyed does not count.
    static TarvoCalendar* shownCalendar() {
        for (QWidget* widget : QApplication::allWidgets())
            if (auto* calendar = qobject_cast<TarvoCalendar*>(widget);
                calendar && calendar->popview && calendar->popview->isVisible())
                return calendar;
        return nullptr;
    }
};

// The calendar icon opens the pop-up for its own input and takes the focus off the page; OK writes
// the picked date there in the input's format.
TEST_F(DateInput, IconOpensTheCalendarForItsInputAndOkWritesTheDate) {
    controller->show();
    arrive({header(), input(QStringLiteral("qty")), dateInput(2)});
    Input* day = inputNamed(QStringLiteral("day"));
    Input* qty = inputNamed(QStringLiteral("qty"));
    ASSERT_TRUE(day && qty);
    // Qt gives the keyboard focus to widgets of the active window, so the window is activated
    // before the input asks for it.
    controller->activateWindow();
    qty->setFocus();
    ASSERT_TRUE(waitUntil([&] { return qty->hasFocus(); }));
    UIScanImageTapGestureRecognizer* icon = iconOf(day);
    ASSERT_TRUE(icon);

    // Emitted directly, without a mouse press, so the focus that "qty" loses is taken by the code
    // that opens the calendar.
    emit icon->tapped(icon);

    ASSERT_TRUE(waitUntil([] { return shownCalendar() != nullptr; }));
    TarvoCalendar* calendar = shownCalendar();
    EXPECT_EQ(calendar->input, day);
    EXPECT_FALSE(qty->hasFocus());
    // Sets the day as a user would pick it; choose then stands for OK, writes the text and closes
    // the pop-up.
    calendar->datePicker->setSelectedDate(QDate(2024, 2, 5));
    calendar->choose();
    EXPECT_EQ(day->text(), QStringLiteral("2024-02-05"));
    EXPECT_TRUE(waitUntil([] { return shownCalendar() == nullptr; }));
}

// A real tap: the press on the icon would give its input the focus, and with it the keyboard that
// would cover the calendar.
TEST_F(DateInput, ATapOnTheIconLeavesTheInputWithoutFocus) {
    controller->show();
    arrive({header(), dateInput(2)});
    Input* day = inputNamed(QStringLiteral("day"));
    ASSERT_TRUE(day);
    controller->activateWindow();
    UIScanImageTapGestureRecognizer* icon = iconOf(day);
    ASSERT_TRUE(icon);
    // The recognizer is no widget and cannot be clicked; its parent is the icon on screen.
    auto* iconView = qobject_cast<QWidget*>(icon->parent());
    ASSERT_TRUE(iconView);

    QTest::mouseClick(iconView, Qt::LeftButton, {}, iconView->rect().center());

    ASSERT_TRUE(waitUntil([] { return shownCalendar() != nullptr; }));
    EXPECT_FALSE(day->hasFocus());
    // The helper searches the whole application, so a calendar left open here could be found by a
    // later test.
    shownCalendar()->close();
}

} // namespace
