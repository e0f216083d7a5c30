#pragma once

#include "controls/AlertPanel.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QWidget>

#include <gtest/gtest.h>

// The alert showing under the root, if any.
inline AlertPanel* shownAlertUnder(const QWidget* root) {
    for (AlertPanel* alert : root->findChildren<AlertPanel*>())
        if (alert->isVisible())
            return alert;
    return nullptr;
}

// Clicks the alert's action of that title; a test failure when it has none.
inline void pressAlertAction(AlertPanel* alert, const QString& title) {
    for (QPushButton* button : alert->findChildren<QPushButton*>())
        if (button->text() == title)
            return button->click();
    ADD_FAILURE() << "no action " << title.toStdString();
}

// A toast or notice of that text shows in one of the windows.
inline bool toastShows(const QString& text) {
    for (QWidget* window : QApplication::topLevelWidgets())
        for (QLabel* label : window->findChildren<QLabel*>())
            if (label->text() == text && label->isVisible())
                return true;
    return false;
}
