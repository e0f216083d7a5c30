#include "controls/TarvoCalendar.h"

#include "controls/DatePattern.h"
#include "controls/Input.h"
#include "controls/PopUpView.h"
#include "core/Globe.h"
#include "core/Tools.h"
#include "pagelink/InputEntity.h"
#include "platform/MainScreen.h"
#include "platform/ResizeFollower.h"

#include <QCalendarWidget>
#include <QDate>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QToolButton>

#include <algorithm>

namespace {

constexpr int PickerHeight = 250;
// A phone's smallest target for a finger.
constexpr int FingerSide = 44;

} // namespace

TarvoCalendar::TarvoCalendar(const QRectF&)
    : toolbar(new QWidget(this)), datePicker(new QCalendarWidget(this)) {
    const Globe* globe = Globe::getInstall();
    popview = new PopUpView(MainScreen::applicationFrame());
    setParent(popview);
    buildToolbar();
    datePicker->setAutoFillBackground(true);
    // The month and year buttons draw in the highlight's text colour, white on this white.
    datePicker->setStyleSheet(QStringLiteral("* { background: white; } QToolButton { color: black; }"));
    datePicker->setSelectedDate(QDate::currentDate());
    chooseYearWithoutKeys();
    fingerSizedMonthArrows();
    layOut(QSize(globe->screenWidth, globe->screenHight));
    // A turned window keeps the picker open at its new bottom, on the date being picked.
    ResizeFollower::follow(MainScreen::keyWindow(), this, [this](const QSize& screen) {
        if (popview)
            popview->setGeometry(MainScreen::applicationFrame().toRect());
        layOut(screen);
    });
}

void TarvoCalendar::layOut(const QSize& screen) {
    const int width = screen.width();
    const int height = screen.height();
    const int barHeight = Globe::getInstall()->isIpad ? 40 : 30;
    setGeometry(0, 0, width, height);
    toolbar->setGeometry(0, height - PickerHeight - barHeight, width, barHeight);
    datePicker->setGeometry(0, height - PickerHeight, width, PickerHeight);
}

void TarvoCalendar::buildToolbar() {
    const bool iPad = Globe::getInstall()->isIpad;
    toolbar->setAutoFillBackground(true);
    toolbar->setStyleSheet(QStringLiteral("background: black; color: white; border: none;"));
    auto* layout = new QHBoxLayout(toolbar);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* closeButton =
        new QPushButton(QStringLiteral("     ") + Tools::getLocalizedString(QStringLiteral("close")) +
                        QStringLiteral("      "));
    auto* okButton = new QPushButton(QStringLiteral("    OK      "));
    for (QPushButton* button : {closeButton, okButton}) {
        button->setFlat(true);
        if (iPad)
            button->setFont(QFont(QStringLiteral("Heiti SC"), 20));
    }
    layout->addWidget(closeButton);
    layout->addStretch();
    layout->addWidget(okButton);
    connect(closeButton, &QPushButton::clicked, this, &TarvoCalendar::close);
    connect(okButton, &QPushButton::clicked, this, &TarvoCalendar::choose);
}

// The picker ends the year's editing at any press beside it, a key of the on-screen keyboard's too,
// which then types nothing; and the keyboard would cover the days. So the year's editor takes no
// keys, and each step of its arrows picks at once, as a wheel does, for OK to write, the picked day
// of the month shown in that year. The picker also sets the hidden editor to the year of each page
// the month arrows show, which picks nothing.
void TarvoCalendar::chooseYearWithoutKeys() {
    auto* year = datePicker->findChild<QSpinBox*>();
    if (!year)
        return;
    year->setAttribute(Qt::WA_InputMethodEnabled, false);
    if (auto* digits = year->findChild<QLineEdit*>())
        digits->setReadOnly(true);
    connect(year, &QSpinBox::valueChanged, this, [this, year](int chosen) {
        if (!year->isVisible())
            return;
        const QDate month(chosen, datePicker->monthShown(), 1);
        const int day = std::min(datePicker->selectedDate().day(), month.daysInMonth());
        datePicker->setSelectedDate(month.addDays(day - 1));
    });
}

// The month arrows are drawn small; a finger anywhere on a square around each takes it.
void TarvoCalendar::fingerSizedMonthArrows() {
    for (const char* name : {"qt_calendar_prevmonth", "qt_calendar_nextmonth"})
        if (auto* arrow = datePicker->findChild<QToolButton*>(QLatin1String(name)))
            arrow->setMinimumSize(FingerSide, FingerSide);
}

void TarvoCalendar::close() {
    if (popview)
        popview->dismiss();
}

void TarvoCalendar::choose() {
    if (input)
        input->setText(formatDate(datePicker->selectedDate(), input->inputEntity->fmt));
    close();
}

bool TarvoCalendar::CalendarValidateFormat(const QString& text, int fmt) {
    return DatePattern::isValid(text, fmt);
}

QString TarvoCalendar::formatDate(const QDate& date, int fmt) {
    return date.toString(DatePattern::forCode(fmt));
}
