/*
 * Brings the focused widget above the keyboard, once it is known to lie inside the settings scroll
 * area.
 */
#include "input/SettingKeyboardScroll.h"

#include "controls/ScrollView.h"
#include "platform/FieldInSight.h"

#include <QApplication>

void SettingKeyboardScroll::showEditedField(const QRect& keyboard) {
    ScrollView* scroll = settingScrollView();
    QWidget* field = QApplication::focusWidget();
    // isAncestorOf() is false for the scroll view itself, so focus on it moves nothing.
    if (!scroll || keyboard.isEmpty() || !field || !scroll->isAncestorOf(field))
        return;
    FieldInSight::bring(field, keyboard);
}
