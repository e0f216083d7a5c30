#include "controls/AlertPanel.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>

#include <gtest/gtest.h>

// The alert's box around its texts and buttons.

namespace {

TEST(AlertPanel, AMessageOfSeveralLinesStaysInsideItsBoxAboveTheButton) {
    QWidget window;
    window.resize(375, 667);
    window.show();
    const QString message = QStringLiteral("The count does not match the order of this morning.\n"
                                           "Count again\nor ask the shift leader\n"
                                           "before the goods are put away in the store.");
    auto* alert = new AlertPanel(QStringLiteral("Check the count"), message);
    alert->addAction(QStringLiteral("OK"), nullptr);
    alert->present(&window);
    QCoreApplication::processEvents();

    const QWidget* box = alert->findChild<QWidget*>(QStringLiteral("alertBox"));
    ASSERT_TRUE(box);
    const QLabel* text = nullptr;
    for (const QLabel* label : box->findChildren<QLabel*>())
        if (label->text() == message)
            text = label;
    ASSERT_TRUE(text);
    const QPushButton* ok = box->findChild<QPushButton*>();
    ASSERT_TRUE(ok);
    EXPECT_GE(text->height(), text->heightForWidth(text->width())) << "every line of the message shows";
    EXPECT_LE(text->geometry().bottom(), ok->geometry().top());
    const QRect lines = text->contentsRect().translated(text->pos());
    EXPECT_GE(lines.left(), 12) << "the lines keep clear of the box's sides";
    EXPECT_LE(lines.right(), box->width() - 12);
    EXPECT_TRUE(box->rect().contains(ok->geometry()));
    EXPECT_TRUE(window.rect().contains(box->geometry()));
}

} // namespace
