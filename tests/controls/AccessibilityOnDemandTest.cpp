#include "controls/AccessibilityOnDemand.h"

#include <QAccessible>
#include <QLineEdit>
#include <QPushButton>
#include <QWidget>

#include <gtest/gtest.h>

namespace {

// With no assistive technology active, widgets get a bare description (no role, no text) in place
// of Qt's full one; when one becomes active the bare ones are dropped, so none outlives that.
TEST(AccessibilityOnDemand, WidgetsAreDescribedBarelyWhileNoAssistiveTechnologyListens) {
    ASSERT_FALSE(QAccessible::isActive());
    AccessibilityOnDemand::install();
    QWidget window;
    auto* button = new QPushButton(QStringLiteral("OK"), &window);
    auto* input = new QLineEdit(&window);
    window.show();
    input->setText(QStringLiteral("typed"));
    for (QWidget* widget : {static_cast<QWidget*>(button), static_cast<QWidget*>(input)}) {
        QAccessibleInterface* description = QAccessible::queryAccessibleInterface(widget);
        ASSERT_NE(description, nullptr);
        EXPECT_EQ(description->role(), QAccessible::NoRole);
        EXPECT_TRUE(description->text(QAccessible::Name).isEmpty());
        EXPECT_EQ(description->object(), widget);
    }

    const QAccessible::Id before = QAccessible::uniqueId(QAccessible::queryAccessibleInterface(button));
    QAccessible::setActive(true);
    EXPECT_EQ(QAccessible::accessibleInterface(before), nullptr);
    // Deleting a widget after its description was dropped is safe.
    delete button;
    QAccessible::setActive(false);
}

} // namespace
