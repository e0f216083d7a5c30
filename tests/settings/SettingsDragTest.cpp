#include "SettingsFixture.h"
#include "WindowPointer.h"

#include "controls/BaseViewController.h"
#include "controls/GroupedTable.h"
#include "settings/SettingUISIViewController.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QScrollBar>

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

} // namespace
