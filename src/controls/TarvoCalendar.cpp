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
#include <QPushButton>

namespace {

constexpr int PickerHeight = 250;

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
