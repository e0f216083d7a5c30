#include "SettingsFixture.h"
#include "WindowPointer.h"

#include "controls/BaseViewController.h"
#include "controls/GroupedTable.h"
#include "settings/CommSettingRules.h"
#include "settings/SettingUISIViewController.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QLineEdit>
#include <QScrollBar>
#include <QTest>

// The settings screens on a window turned wider than tall, where their rows reach below its foot:
// a drag with the mouse, as a finger gives it, scrolls them and opens, chooses and focuses nothing.

namespace {

constexpr QSize turned(667, 375);

class SettingsDrags : public SettingsTest {
protected:
    void SetUp() override {
        SettingsTest::SetUp();
        navigation->resize(turned);
        controller->menuSetting();
        QCoreApplication::processEvents();
        ASSERT_TRUE(mainScreen());
        // As the application hands a turn to the screen on top; the screens opened after it take
        // the new size as they load.
        mainScreen()->viewWillTransitionToSize(turned);
    }

    void open(SettingMainController::Row row) {
        mainScreen()->settingTable()->selectRow(0, row);
        QCoreApplication::processEvents();
    }

    // How far the screen's surfaces are scrolled, all together.
    int scrolled() const {
        int sum = 0;
        for (const QAbstractScrollArea* area : top()->findChildren<QAbstractScrollArea*>())
            sum += area->verticalScrollBar()->value();
        return sum;
    }

    // A drag up the screen from a row near its foot.
    void dragUp() {
        const QPoint from(turned.width() / 2, turned.height() - 40);
        WindowPointer(navigation->windowHandle(), WindowPointer::By::Mouse).drag(from, QPoint(0, -200));
        WindowPointer::stopGlides();
    }
};

TEST_F(SettingsDrags, EachScreenScrollsUnderADragAndTakesNothingFromIt) {
    const struct {
        const char* name;
        std::optional<SettingMainController::Row> row;
    } screens[] = {
        {"main", std::nullopt},
        {"communication", SettingMainController::communication},
        {"gps", SettingMainController::gps},
        {"identifiers", SettingMainController::identifiers},
    };
    for (const auto& screen : screens) {
        if (screen.row)
            open(*screen.row);
        // The identifiers scroll while they are being edited.
        if (auto* identifiers = qobject_cast<SettingUISIViewController*>(top()))
            identifiers->editUI(true);
        QWidget* shown = top();
        if (QWidget* focused = QApplication::focusWidget())
            focused->clearFocus();
        // A table inside a scroll view takes the first drag to its end, the view the next.
        dragUp();
        dragUp();
        EXPECT_GE(scrolled(), 100) << screen.name;
        EXPECT_EQ(top(), shown) << screen.name;
        EXPECT_EQ(QApplication::focusWidget(), nullptr) << screen.name;
        navigation->popToViewController(1, false);
        QCoreApplication::processEvents();
    }
}

// A drag on a field that is not being edited neither focuses it nor selects its text, however long
// the finger rested first and whichever way it goes: the batch folder of the main screen, which all
// fits upright, and the port of the communication screen.
TEST_F(SettingsDrags, ADragOnAFieldFocusesAndSelectsNothing) {
    constexpr QSize upright(375, 667);
    navigation->resize(upright);
    mainScreen()->viewWillTransitionToSize(upright);
    QCoreApplication::processEvents();
    const struct {
        const char* name;
        std::optional<SettingMainController::Row> row;
        int tag;
        QPoint along;
        bool rests;
    } cases[] = {
        {"batch folder up", std::nullopt, SettingMainController::batchPathTag, QPoint(0, -150), false},
        {"batch folder across", std::nullopt, SettingMainController::batchPathTag, QPoint(120, 0), false},
        {"batch folder rested, up", std::nullopt, SettingMainController::batchPathTag, QPoint(0, -150), true},
        {"port across", SettingMainController::communication, CommSettingRules::portTag, QPoint(120, 0),
         false},
        {"port rested, across", SettingMainController::communication, CommSettingRules::portTag,
         QPoint(120, 0), true},
    };
    for (const auto by : {WindowPointer::By::Mouse, WindowPointer::By::Finger}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(testing::Message() << c.name << " by " << WindowPointer::nameOf(by));
            if (c.row)
                open(*c.row);
            auto* field = qobject_cast<QLineEdit*>(GroupedTable::viewWithTag(top(), c.tag));
            ASSERT_TRUE(field);
            if (QWidget* focused = QApplication::focusWidget())
                focused->clearFocus();
            const QPoint from = field->mapTo(navigation, field->rect().center());
            WindowPointer finger(navigation->windowHandle(), by);
            finger.restThenDrag(from, c.along, c.rests);
            EXPECT_FALSE(field->hasFocus());
            EXPECT_FALSE(field->hasSelectedText());
            if (c.row)
                navigation->popToViewController(1, false);
            QCoreApplication::processEvents();
        }
    }
}

// A drag beside the rows, where a stroke would be drawn, leaves the field being edited with the
// focus, however long the finger rested first; a tap there ends the editing.
TEST_F(SettingsDrags, ADragBesideTheRowsEndsNoEditing) {
    constexpr QSize upright(375, 667);
    navigation->resize(upright);
    mainScreen()->viewWillTransitionToSize(upright);
    QCoreApplication::processEvents();
    auto* field =
        qobject_cast<QLineEdit*>(GroupedTable::viewWithTag(top(), SettingMainController::batchPathTag));
    ASSERT_TRUE(field);
    const QPoint beside(upright.width() / 2, upright.height() - 30);
    for (const auto by : {WindowPointer::By::Mouse, WindowPointer::By::Finger}) {
        WindowPointer finger(navigation->windowHandle(), by);
        for (const bool rests : {false, true}) {
            for (const QPoint along : {QPoint(0, -150), QPoint(120, 0)}) {
                SCOPED_TRACE(testing::Message()
                             << WindowPointer::nameOf(by) << (rests ? " after resting" : "") << " along "
                             << along.x() << "," << along.y());
                finger.tap(field->mapTo(navigation, field->rect().center()));
                ASSERT_TRUE(field->hasFocus());
                finger.restThenDrag(beside, along, rests);
                EXPECT_TRUE(field->hasFocus());
            }
        }
        finger.tap(beside);
        EXPECT_FALSE(field->hasFocus()) << WindowPointer::nameOf(by);
    }
}

} // namespace
