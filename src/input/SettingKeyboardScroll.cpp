#include "input/SettingKeyboardScroll.h"

#include "controls/ScrollView.h"

#include <QApplication>
#include <QScrollBar>

void SettingKeyboardScroll::showEditedField(const QRect& keyboard) {
    ScrollView* scroll = settingScrollView();
    QWidget* field = QApplication::focusWidget();
    if (!scroll || keyboard.isEmpty() || !field || !scroll->isAncestorOf(field))
        return;
    const int fieldBottom = field->mapTo(scroll->window(), QPoint(0, field->height())).y();
    if (fieldBottom <= keyboard.top())
        return;
    QScrollBar* bar = scroll->verticalScrollBar();
    bar->setValue(bar->value() + fieldBottom - keyboard.top());
}
