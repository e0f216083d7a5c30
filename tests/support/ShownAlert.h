#pragma once

#include "controls/AlertPanel.h"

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
