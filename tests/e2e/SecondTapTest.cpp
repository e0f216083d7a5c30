#include "BatchFileFixture.h"
#include "SamplePages.h"
#include "ServedTerminal.h"
#include "WindowPointer.h"

#include "controls/AlertPanel.h"
#include "controls/BaseNavigationController.h"
#include "controls/Combobox.h"
#include "controls/ComboboxOptionTable.h"
#include "controls/GroupedTable.h"
#include "controls/Input.h"
#include "controls/NavigationBar.h"
#include "controls/Select.h"
#include "controls/SelectCell.h"
#include "controls/SelectRowsModel.h"
#include "controls/SettingTableCell.h"
#include "controls/Text.h"
#include "core/DataRoot.h"
#include "core/Tools.h"
#include "pagelink/RequestFlow.h"
#include "platform/CameraFrameSource.h"
#include "platform/ProgressOverlay.h"
#include "platform/SimulatedBleCentral.h"
#include "settings/BlueToothViewController.h"
#include "settings/BluetoothInfoViewController.h"
#include "settings/BluetoothTypeViewController.h"
#include "settings/GPSSettingViewController.h"
#include "settings/SettingMainController.h"
#include "settings/SettingScreen.h"
#include "settings/SettingUISIViewController.h"

#include <QAbstractButton>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QSettings>
#include <QStyleHints>

#include <functional>

#include <gtest/gtest.h>

namespace {

// A case's name as a test's: its letters only.
const auto lettersOfName = [](const auto& info) {
    QString name = QString::fromLatin1(info.param.name);
    name.remove(QRegularExpression(QStringLiteral("[^A-Za-z]")));
    return name.toStdString();
};

// A control of the window by what it says: a text of the page, or the localised text of a key.
struct Shown {
    const char* text;
    bool localised = false;

    QString says() const {
        return localised ? Tools::getLocalizedString(QLatin1String(text)) : QString::fromUtf8(text);
    }
};

Shown key(const char* name) {
    return {name, true};
}

// A gloved double tap on a road that changes what is shown. The first tap lands on `first` after
// the taps of `reach`; what it brings shows once `brought` does, on top and taking touches.
struct Road {
    const char* name;
    // The page that answers the start request; none starts on the batch sending screen, with three
    // stored records.
    QByteArray (*startPage)();
    QList<Shown> reach;
    Shown first;
    Shown brought;
    // The pages asked for by the first tap, and by a tap on the same place well after it.
    QStringList firstAsks;
    QStringList laterAsks;
    // The page whose answer the server cuts off after its frame's first bytes.
    const char* cutAnswer = nullptr;
};

QByteArray sample(const char* name) {
    return SamplePages::page(QLatin1String(name)).value_or(QByteArray());
}

// A button that asks for "next" over the top of the page, where a screen over the page has its
// way back, and a button that opens the settings.
QByteArray settingsPage() {
    XMLEntity header;
    header.bitmap = 1;
    ButtonEntity top = pageButton(QStringLiteral("Top"), 1, QStringLiteral("next"), 1);
    top.point_x = 1;
    top.width = 18;
    top.height = 4;
    return PageStreamBuilder()
        .header(header)
        .add(top)
        .add(pageButton(QStringLiteral("Settings"), 97, QString(), 20))
        .data();
}

// The pages the server was asked for since it had that many requests, in their order.
std::string askedSince(const PageServerProcess& server, qsizetype from) {
    QStringList pages;
    for (const QJsonObject& request : server.requests().mid(from))
        pages.append(request[QStringLiteral("page")].toString());
    return pages.join(QLatin1Char(' ')).toStdString();
}

// No request is in flight: whatever the last tap asked for has reached the server.
bool settled() {
    return !RequestFlow::requestOutstanding() && !Globe::getInstall()->isCommit;
}

void PrintTo(const Road& road, std::ostream* out) {
    *out << road.name;
}

const Road roads[] = {
    {"a page from the server",
     [] { return sample("index"); },
     {},
     {"OK"},
     {"Scan goods"},
     {"next"},
     {"scan"}},
    {"the grid page's Send", [] { return sample("grid"); }, {}, {"Send"}, {"Grid"}, {"more"}, {"grid"}},
    {"a dialog page's OK",
     [] { return sample("more"); },
     {{"Dialog page"}},
     {"OK"},
     {"Saved. Done?"},
     {"dialog2"},
     {"more"}},
    {"a dialog page's Close",
     [] { return sample("more"); },
     {{"Dialog page"}},
     {"Close"},
     {"Swipes"},
     {},
     {"swipe"}},
    {"the batch screen's Send next",
     nullptr,
     {key("batch_send")},
     key("batch_send_next"),
     key("batch_send_next"),
     {"saved"},
     {"saved"}},
    {"the error dialog's Retry",
     [] { return sample("index"); },
     {{"OK"}},
     {"Retry"},
     {"Retry"},
     {"next"},
     {"next"},
     "next"},
    {"a settings screen's way back",
     settingsPage,
     {{"Settings"}},
     key("back_button_content"),
     {"Top"},
     {},
     {"next"}},
};

// The served terminal, its controls found by what they say.
class ShownTerminal : public ServedTerminal {
protected:
    // The control on top at its own middle, taking touches; its middle in the window.
    std::optional<QPoint> placeOf(const Shown& control) const {
        const QString says = control.says();
        for (QWidget* widget : window->findChildren<QWidget*>()) {
            if (!widget->isVisible() || !widget->isEnabled() || textOf(widget) != says)
                continue;
            const QPoint middle = widget->mapTo(window, widget->rect().center());
            const QWidget* onTop = window->childAt(middle);
            if (onTop == widget || widget->isAncestorOf(onTop))
                return middle;
        }
        return std::nullopt;
    }

    static QString textOf(const QWidget* widget) {
        if (const auto* label = qobject_cast<const QLabel*>(widget))
            return label->text();
        const auto* button = qobject_cast<const QAbstractButton*>(widget);
        return button ? button->text() : QString();
    }

    QPoint waitFor(const Shown& control) {
        std::optional<QPoint> place;
        EXPECT_TRUE(waitUntil([&] { return (place = placeOf(control)).has_value(); }))
            << control.says().toStdString();
        return place.value_or(QPoint());
    }

    // What the button on top at the point of the window says.
    QString buttonUnder(QPoint at) const {
        for (const QWidget* widget = window->childAt(at); widget; widget = widget->parentWidget())
            if (const auto* button = qobject_cast<const QAbstractButton*>(widget))
                return button->text();
        return {};
    }

    QWidget* window = nullptr;
};

class SecondTaps : public ShownTerminal, public ::testing::WithParamInterface<Road> {
protected:
    void SetUp() override {
        const Road& road = GetParam();
        if (road.startPage) {
            write(QStringLiteral("index"), road.startPage());
        } else {
            BatchFileFixture batch;
            batch.records = {"saved?qty=1&_bi=20261214070001", "saved?qty=2&_bi=20261214070002",
                             "saved?qty=3&_bi=20261214070003"};
            batch.count = 3;
            const QString batchs = DataRoot::documentsFolder(QStringLiteral("Batchs"));
            QDir().mkpath(batchs);
            QFile file(batchs + QStringLiteral("/batch.rst"));
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(batch.bytes());
        }
        if (road.cutAnswer)
            write(QLatin1String(road.cutAnswer) + QStringLiteral(".raw"), QByteArray::fromHex("0211"));
        startTerminal();
        window = controller->window();
        window->resize(375, 667);
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    }
};

// The second tap lands 100 ms after the first, on what the first brought: the server gets the first
// tap's request alone. A tap 600 ms after that is a tap of its own and acts.
TEST_P(SecondTaps, TheSecondTapOfADoubleTapActsOnNothingTheFirstBrought) {
    const Road& road = GetParam();
    const int interval = QGuiApplication::styleHints()->mouseDoubleClickInterval();
    ASSERT_LT(100, interval);
    ASSERT_GT(600, interval);
    WindowPointer finger(window->windowHandle(), WindowPointer::By::Mouse);
    for (const Shown& step : road.reach) {
        finger.tap(waitFor(step));
        ASSERT_TRUE(waitUntil(settled));
    }
    const QPoint at = waitFor(road.first);
    ASSERT_TRUE(waitUntil(settled));
    const qsizetype before = server.requests().size();

    finger.tap(at);
    waitFor(road.brought);
    ASSERT_TRUE(waitUntil(settled));
    const std::string firstAsks = road.firstAsks.join(QLatin1Char(' ')).toStdString();
    ASSERT_EQ(askedSince(server, before), firstAsks);
    finger.tapAfter(at, 100);
    ASSERT_TRUE(waitUntil(settled));
    EXPECT_EQ(askedSince(server, before), firstAsks);

    finger.tapAfter(at, 600);
    const QStringList asked = road.firstAsks + road.laterAsks;
    EXPECT_TRUE(waitUntil([&] { return server.requests().size() - before >= asked.size(); }));
    EXPECT_EQ(askedSince(server, before), asked.join(QLatin1Char(' ')).toStdString());
}

INSTANTIATE_TEST_SUITE_P(Roads, SecondTaps, ::testing::ValuesIn(roads), lettersOfName);

} // namespace

namespace {

class PanelTaps;

// A finger pressed on the page and held while what it pressed goes before it lifts: the answer to
// the tap before brings the next page or a dialog page, or the window turns. Another control comes
// under the finger; the lift acts on nothing, a press the operator made on what he saw.
struct Going {
    const char* name;
    const char* startPage;
    QSize window;
    // The tap that asks for the page coming while the finger rests; none where the window turns.
    const char* asking;
    // Where the finger rests, and the button it rests on there, none on the bare page.
    QPoint at;
    const char* pressedOn;
    QSize turnedTo;
    // The button that comes under the finger; the pages the tap asks for, and a tap there once the
    // page stands.
    const char* brought;
    QStringList asks;
    QStringList laterAsks;
};

void PrintTo(const Going& going, std::ostream* out) {
    *out << going.name;
}

const Going goings[] = {
    {"the next page", "index", {375, 667}, "OK", {177, 380}, "OK", {}, "Scan goods", {"next"}, {"scan"}},
    // The dialog's OK comes over the left of Swipes.
    {"a dialog page",
     "more",
     {375, 667},
     "Dialog page",
     {113, 390},
     "Swipes",
     {},
     "OK",
     {"dialog"},
     {"dialog2"}},
    // Left of the buttons turned on their side, on Dialog page upright.
    {"a turn", "more", {667, 375}, nullptr, {25, 95}, "", {375, 667}, "Dialog page", {}, {"dialog"}},
};

class GoingControls : public ShownTerminal, public ::testing::WithParamInterface<Going> {
protected:
    void SetUp() override {
        const Going& going = GetParam();
        write(QStringLiteral("index"), sample(going.startPage));
        startTerminal({QStringLiteral("--delay"), QStringLiteral("600")});
        window = controller->window();
        window->resize(going.window);
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    }
};

TEST_P(GoingControls, ALiftAfterThePressedControlWentActsOnNothing) {
    const Going& going = GetParam();
    WindowPointer finger(window->windowHandle(), WindowPointer::By::Mouse);
    const QPoint at = going.at;
    const QPoint asking = going.asking ? waitFor({going.asking}) : QPoint();
    ASSERT_TRUE(waitUntil(settled));
    ASSERT_EQ(buttonUnder(at), QLatin1String(going.pressedOn));
    const qsizetype before = server.requests().size();

    if (going.asking) {
        finger.tap(asking);
        // The finger lands again shortly before the answer comes.
        ASSERT_TRUE(waitUntil([&] { return server.requests().size() > before; }));
        QTest::qWait(550);
    }
    finger.pressAfter(at, 600);
    if (!going.turnedTo.isEmpty())
        window->resize(going.turnedTo);
    ASSERT_TRUE(waitUntil([&] { return buttonUnder(at) == QLatin1String(going.brought); }))
        << buttonUnder(at).toStdString();
    finger.release(at);
    QCoreApplication::processEvents();
    ASSERT_TRUE(waitUntil(settled));
    waitAndSeeNothing(300);
    ASSERT_TRUE(waitUntil(settled));
    const std::string asks = going.asks.join(QLatin1Char(' ')).toStdString();
    EXPECT_EQ(askedSince(server, before), asks);

    finger.tapAfter(at, 600);
    const QStringList asked = going.asks + going.laterAsks;
    EXPECT_TRUE(waitUntil([&] { return server.requests().size() - before >= asked.size(); }));
    EXPECT_EQ(askedSince(server, before), asked.join(QLatin1Char(' ')).toStdString());
}

INSTANTIATE_TEST_SUITE_P(Goings, GoingControls, ::testing::ValuesIn(goings), lettersOfName);

// A gloved double tap on a control that opens, closes or moves a panel, a sheet or a list, in a
// window of the size. The first tap lands where `reach` leaves the finger, or a drawn settings
// stroke ends there; what it changes shows once `brought` tells so. `acted` tells whether a tap
// at that place acted on what the first left there.
struct Panel {
    const char* name;
    QSize window;
    QByteArray (*startPage)();
    std::function<QPoint(PanelTaps&)> reach;
    std::function<bool(PanelTaps&)> brought;
    std::function<bool(PanelTaps&)> acted;
    bool stroke = false;
};

void PrintTo(const Panel& panel, std::ostream* out) {
    *out << panel.name;
}

// A page with a combobox of three options, the first shown, halfway down a screen turned wider than
// tall.
QByteArray comboboxPage() {
    XMLEntity header;
    header.bitmap = 1;
    InputEntity fruit;
    fruit.type = 6;
    fruit.param = QStringLiteral("fruit");
    fruit.strText = QStringLiteral("a:Apple;b:Banana;c:Cherry");
    fruit.point_x = 2;
    fruit.point_y = 13;
    fruit.size = 1;
    fruit.width = 10;
    return PageStreamBuilder().header(header).add(fruit).data();
}

// The served terminal, whose camera sees nothing.
class PanelTaps : public ServedTerminal, public ::testing::WithParamInterface<Panel> {
public:
    using ServedTerminal::controller;
    using ServedTerminal::delegate;
    using ServedTerminal::textPage;

    void SetUp() override {
        // The drawn settings gesture is on from the first start.
        QSettings().setValue(QStringLiteral("pinch_setting"), true);
        ASSERT_TRUE(noPictures.isValid());
        CameraFrameSource::usePictureFolder(noPictures.path());
        write(QStringLiteral("index"), GetParam().startPage());
        startTerminal();
        window = controller->window();
        window->resize(GetParam().window);
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
        ASSERT_TRUE(waitUntil([this] { return server.requests().size() == 1; }));
        ASSERT_TRUE(waitUntil(settled));
        // The page shows once the overlay of its loading went.
        ASSERT_TRUE(waitUntil([this] {
            const QList<ProgressOverlay*> overlays = window->findChildren<ProgressOverlay*>();
            return std::none_of(overlays.cbegin(), overlays.cend(),
                                [](const QWidget* overlay) { return overlay->isVisible(); });
        }));
    }
    void TearDown() override { CameraFrameSource::usePictureFolder(QString()); }

    template <class Screen> Screen* shown() const {
        return qobject_cast<Screen*>(delegate.navi()->topViewController());
    }

    QPoint middleOf(const QWidget* widget) const { return widget->mapTo(window, widget->rect().center()); }

    static QAbstractButton* buttonOf(const QWidget* in, const QString& title) {
        for (QAbstractButton* button : in->findChildren<QAbstractButton*>())
            if (button->isVisible() && button->text() == title)
                return button;
        return nullptr;
    }

    // The main settings, by the page's button.
    SettingMainController* openSettings() {
        QAbstractButton* settings = nullptr;
        EXPECT_TRUE(waitUntil([&] { return (settings = buttonOf(controller, QStringLiteral("Settings"))); }));
        if (settings)
            settings->click();
        EXPECT_TRUE(waitUntil([this] { return shown<SettingMainController>() != nullptr; }));
        return shown<SettingMainController>();
    }

    // A row of the screen on top chosen, and the screen it opens.
    template <class Screen> Screen* openRow(SettingScreen* screen, int row) {
        if (screen)
            screen->settingTable()->selectRow(0, row);
        EXPECT_TRUE(waitUntil([this] { return shown<Screen>() != nullptr; }));
        return shown<Screen>();
    }

    Input* lot() const { return qobject_cast<Input*>(controller->allInputs().value(1)); }
    Combobox* combobox() const { return controller->findChild<Combobox*>(); }
    // What the getter finds once the page shows it.
    template <class Shown> Shown* waitFor(Shown* (PanelTaps::*find)() const) {
        EXPECT_TRUE(waitUntil([&] { return (this->*find)() != nullptr; }));
        return (this->*find)();
    }
    // The option the combobox shows: the first until one is chosen.
    QString chosen() const {
        const std::shared_ptr<Option> option = combobox()->selectOption();
        return option ? option->optionId : QString();
    }
    // The option list shows and is not closing: a closed list fades out a while.
    bool optionListOpen() const {
        const QList<ComboboxOptionTable*> lists = window->findChildren<ComboboxOptionTable*>();
        return Globe::getInstall()->isShowPopup &&
               std::any_of(lists.cbegin(), lists.cend(),
                           [](const QWidget* list) { return list->isVisible(); });
    }
    bool alertShown() const {
        const QList<AlertPanel*> alerts = window->findChildren<AlertPanel*>();
        return std::any_of(alerts.cbegin(), alerts.cend(),
                           [](const QWidget* alert) { return alert->isVisible(); });
    }

    // The drawn settings gesture, a Z, ending at the point.
    void drawSettingsStroke(WindowPointer& finger, QPoint end) {
        const QPoint corners[] = {{40, 200}, {300, 205}, {60, 420}, {310, 430}};
        const QPoint shift = end - corners[3];
        finger.press(corners[0] + shift);
        for (int corner = 1; corner < 4; ++corner)
            finger.moveAlong(corners[corner - 1] + shift, corners[corner] - corners[corner - 1], 6);
        finger.release(end);
        QCoreApplication::processEvents();
    }

    // The Back of the bar over the settings screen that a row of the main settings opened.
    template <class Screen> QPoint backFrom(SettingMainController::Row row) {
        openRow<Screen>(openSettings(), row);
        return middleOf(delegate.navi()->navigationBar()->leftButton());
    }

    QWidget* window = nullptr;
    QTemporaryDir noPictures;
};

const Panel panels[] = {
    {"the QR setting reader's close button",
     {375, 667},
     settingsPage,
     [](PanelTaps& t) {
         SettingMainController* settings = t.openSettings();
         settings->settingTable()->selectRow(0, SettingMainController::qrSetting);
         EXPECT_TRUE(waitUntil([&] { return settings->qrReader() != nullptr; }));
         return t.middleOf(settings->qrReader()->findChild<QLabel*>(QStringLiteral("closeQRScan")));
     },
     [](PanelTaps& t) {
         return t.shown<SettingMainController>() && !t.shown<SettingMainController>()->qrReader();
     },
     [](PanelTaps& t) { return t.shown<GPSSettingViewController>() != nullptr; }},
    {"the camera strip's Cancel",
     {375, 667},
     [] { return sample("scan"); },
     [](PanelTaps& t) {
         EXPECT_TRUE(waitUntil([&] { return t.controller->scanView() != nullptr; }));
         return t.middleOf(PanelTaps::buttonOf(t.controller->scanView(), QStringLiteral("Cancel")));
     },
     [](PanelTaps& t) { return !t.controller->scanView(); },
     [](PanelTaps& t) { return t.lot() && t.lot()->hasFocus(); }},
    {"the identifiers screen's camera panel Cancel",
     {375, 667},
     settingsPage,
     [](PanelTaps& t) {
         auto* identifiers =
             t.openRow<SettingUISIViewController>(t.openSettings(), SettingMainController::identifiers);
         QWidget* cell = identifiers->settingTable()->cellForRow(SettingUISIViewController::uiSection, 0);
         QTest::mouseClick(GroupedTable::viewWithTag(cell, SettingTableCell::uiSwitchTag), Qt::LeftButton);
         identifiers->openCaremaBt->click();
         EXPECT_TRUE(waitUntil([&] { return identifiers->cameraPanel() != nullptr; }));
         // The panel dragged down until its Cancel lies over "Scan UI".
         const QAbstractButton* cancel =
             PanelTaps::buttonOf(identifiers->cameraPanel(), QStringLiteral("Cancel"));
         WindowPointer(t.window->windowHandle(), WindowPointer::By::Mouse)
             .drag(t.middleOf(cancel), t.middleOf(identifiers->openCaremaBt) - t.middleOf(cancel));
         return t.middleOf(cancel);
     },
     [](PanelTaps& t) { return !t.shown<SettingUISIViewController>()->cameraPanel(); },
     [](PanelTaps& t) { return t.shown<SettingUISIViewController>()->cameraPanel() != nullptr; }},
    {"a combobox upright",
     {375, 667},
     comboboxPage,
     [](PanelTaps& t) { return t.middleOf(t.waitFor(&PanelTaps::combobox)); },
     [](PanelTaps& t) { return t.optionListOpen(); },
     [](PanelTaps& t) { return !t.optionListOpen(); }},
    {"a combobox whose list covers it",
     {667, 375},
     comboboxPage,
     [](PanelTaps& t) { return t.middleOf(t.waitFor(&PanelTaps::combobox)); },
     [](PanelTaps& t) { return t.optionListOpen(); },
     [](PanelTaps& t) { return !t.optionListOpen() || t.chosen() != QLatin1String("a"); }},
    {"the Bluetooth scanner list's row",
     {375, 667},
     settingsPage,
     [](PanelTaps& t) {
         SimulatedBleRadio::getInstance()->addPeripheral(
             {QStringLiteral("AA:00:00:00:00:02"), QStringLiteral("Ring scanner")});
         auto* information =
             t.openRow<BluetoothInfoViewController>(t.openSettings(), SettingMainController::bluetooth);
         auto* type = t.openRow<BluetoothTypeViewController>(information, 0);
         auto* list = t.openRow<BlueToothViewController>(type, BluetoothTypeViewController::universalScanner);
         EXPECT_TRUE(waitUntil([&] { return list->blueToothDevice.size() == 1; }));
         return t.middleOf(list->settingTable()->cellForRow(0, 0));
     },
     [](PanelTaps& t) { return t.shown<BlueToothViewController>()->blueToothDevice.value(0).state == "2"; },
     [](PanelTaps& t) { return t.alertShown(); }},
    {"a settings screen's Back upright",
     {375, 667},
     settingsPage,
     [](PanelTaps& t) { return t.backFrom<GPSSettingViewController>(SettingMainController::gps); },
     [](PanelTaps& t) { return t.shown<SettingMainController>() != nullptr; },
     [](PanelTaps& t) { return !t.shown<SettingMainController>(); }},
    {"a settings screen's Back turned",
     {667, 375},
     settingsPage,
     [](PanelTaps& t) { return t.backFrom<SettingUISIViewController>(SettingMainController::identifiers); },
     [](PanelTaps& t) { return t.shown<SettingMainController>() != nullptr; },
     [](PanelTaps& t) { return !t.shown<SettingMainController>(); }},
    {"the drawn settings stroke",
     {375, 667},
     [] { return PanelTaps::textPage(QStringLiteral("Stock count")); },
     // Where the Bluetooth row of the settings comes.
     [](PanelTaps&) { return QPoint(310, 312); },
     [](PanelTaps& t) { return t.shown<SettingMainController>() != nullptr; },
     [](PanelTaps& t) {
         return !t.shown<SettingMainController>() && t.delegate.navi()->topViewController() != t.controller;
     },
     true},
};

// The second tap lands 100 ms after the first lifts, by the events' own times, on what the first
// left: it acts on nothing. A tap 600 ms after that is a tap of its own and acts.
TEST_P(PanelTaps, TheSecondTapOfADoubleTapActsOnNothingThePanelOrListLeft) {
    const Panel& panel = GetParam();
    WindowPointer finger(window->windowHandle(), WindowPointer::By::Mouse);
    const QPoint at = panel.reach(*this);
    ASSERT_FALSE(HasFailure());
    if (panel.stroke)
        drawSettingsStroke(finger, at);
    else
        finger.tap(at);
    ASSERT_TRUE(waitUntil([&] { return panel.brought(*this); }));
    ASSERT_FALSE(panel.acted(*this));

    finger.tapAfter(at, 100);
    waitAndSeeNothing(200);
    EXPECT_FALSE(panel.acted(*this));

    finger.tapAfter(at, 600);
    EXPECT_TRUE(waitUntil([&] { return panel.acted(*this); }));
}

INSTANTIATE_TEST_SUITE_P(Panels, PanelTaps, ::testing::ValuesIn(panels), lettersOfName);

// A swipe brings the next page sliding in from the side it goes to; the finger that taps during
// the slide where a button of the page before stood finds another button passing under it.
struct Slide {
    const char* name;
    const char* from;
    bool toLeft;
    // The button of the page before, where the finger taps; the button of the new page that passes
    // there; the page a tap there asks for once the slide is over.
    const char* tapped;
    const char* passing;
    const char* laterAsks;
};

void PrintTo(const Slide& slide, std::ostream* out) {
    *out << slide.name;
}

// A page whose buttons a swipe presses, first in a window of the size.
class SwipedPages : public ServedTerminal {
protected:
    void open(const char* page, QSize size) {
        write(QStringLiteral("index"), sample(page));
        startTerminal();
        window = controller->window();
        window->resize(size);
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
        ASSERT_TRUE(waitUntil([this] { return controller->controls().allButtons.size() == 2; }));
        ASSERT_TRUE(waitUntil(settled));
    }

    // The button of the page that says the text, under the point of the window.
    bool buttonUnder(QPoint at, const char* text) const {
        for (QWidget* widget = window->childAt(at); widget; widget = widget->parentWidget())
            if (auto* button = qobject_cast<QAbstractButton*>(widget))
                return button->text() == QLatin1String(text);
        return false;
    }

    QPoint placeOf(const char* text) const {
        for (QAbstractButton* button : controller->findChildren<QAbstractButton*>())
            if (button->isVisible() && button->text() == QLatin1String(text))
                return button->mapTo(window, button->rect().center());
        ADD_FAILURE() << text;
        return {};
    }

    // The pictures of a page standing beside the pages.
    int pagePictures() const {
        int shown = 0;
        for (const QLabel* label :
             controller->parentWidget()->findChildren<QLabel*>(Qt::FindDirectChildrenOnly))
            shown += label->isVisible() && !label->pixmap().isNull() ? 1 : 0;
        return shown;
    }

    bool slides() const { return controller->geometry() != placed; }

    QWidget* window = nullptr;
    QRect placed;
};

class SlidingPages : public SwipedPages, public ::testing::WithParamInterface<Slide> {
protected:
    void SetUp() override { open(GetParam().from, {375, 667}); }
};

const Slide slides[] = {
    {"to the left", "swipe", true, "Next >", "< Back", "swipe"},
    {"to the right", "swipe2", false, "< Back", "Next >", "more"},
};

// A tap 350 ms after the swipe lifts, past a double tap's window, lands on a button that slides
// past: it acts on nothing. Once the page stands, a tap there acts on what stands there.
TEST_P(SlidingPages, ATapDuringTheSlideActsOnNothingAndOneAfterItActs) {
    const Slide& slide = GetParam();
    WindowPointer finger(window->windowHandle(), WindowPointer::By::Mouse);
    const QPoint at = placeOf(slide.tapped);
    const qsizetype before = server.requests().size();
    const QPoint standing = controller->pos();
    finger.drag(QPoint(slide.toLeft ? 300 : 60, 300), QPoint(slide.toLeft ? -160 : 160, 0), 2);
    ASSERT_TRUE(waitUntil([&] { return server.requests().size() == before + 1; }));
    ASSERT_TRUE(waitUntil([&] { return buttonUnder(at, slide.passing); }));
    finger.tapAfter(at, 350);
    waitAndSeeNothing(100);
    ASSERT_TRUE(waitUntil(settled));
    EXPECT_EQ(server.requests().size(), before + 1) << askedSince(server, before);

    ASSERT_TRUE(waitUntil([&] { return controller->pos() == standing && buttonUnder(at, slide.tapped); }));
    finger.tapAfter(at, 600);
    EXPECT_TRUE(waitUntil([&] { return server.requests().size() > before + 1; }));
    EXPECT_EQ(server.requests().last()[QStringLiteral("page")].toString(), QLatin1String(slide.laterAsks));
}

INSTANTIATE_TEST_SUITE_P(Swipes, SlidingPages, ::testing::ValuesIn(slides), lettersOfName);

// A second swipe to the left, its press the time after the first swipe's lift, while the page the
// first brought slides in: within a double tap's window it is the second tap of a double tap.
struct SecondSwipe {
    int milliseconds;
    QSize window;
    bool acts;
};

void PrintTo(const SecondSwipe& swipe, std::ostream* out) {
    *out << swipe.milliseconds << " ms at " << swipe.window.width() << "x" << swipe.window.height();
}

class SecondSwipes : public SwipedPages, public ::testing::WithParamInterface<SecondSwipe> {
protected:
    void SetUp() override { open("swipe", GetParam().window); }
};

const SecondSwipe secondSwipes[] = {
    {150, {375, 667}, false}, {250, {375, 667}, false},  {300, {375, 667}, true},
    {400, {375, 667}, true},  {250, {1280, 800}, false}, {400, {1280, 800}, true},
};

// Whatever the second swipe does, once the pages stand no picture of a page is left, the page lies
// where it belongs, and its "< Back" on the left acts.
TEST_P(SecondSwipes, ASecondSwipeDuringTheSlideActsOnNothingOrEndsTheSlideFirst) {
    const SecondSwipe& swipe = GetParam();
    placed = controller->geometry();
    ASSERT_EQ(pagePictures(), 0);
    WindowPointer finger(window->windowHandle(), WindowPointer::By::Mouse);
    const QPoint from(window->width() - 55, window->height() * 3 / 5);
    const QPoint along(-260, 0);
    const qsizetype before = server.requests().size();
    finger.drag(from, along, 2);
    ASSERT_TRUE(waitUntil([&] { return server.requests().size() == before + 1; }));
    ASSERT_TRUE(waitUntil(settled));
    // The second swipe starts on the sliding page, once a third of it is in.
    ASSERT_TRUE(waitUntil([&] { return controller->x() < window->width() * 2 / 3; }));
    ASSERT_TRUE(slides()) << "the slide is over before the second swipe";
    finger.dragAfter(QPoint(controller->x() + 40, from.y()), along, swipe.milliseconds, 2);
    const std::string asked = swipe.acts ? "swipe2 swipe" : "swipe2";
    if (swipe.acts)
        EXPECT_TRUE(waitUntil([&] { return askedSince(server, before) == asked; }));
    else
        waitAndSeeNothing(100);
    ASSERT_TRUE(waitUntil(settled));
    EXPECT_EQ(askedSince(server, before), asked);

    EXPECT_TRUE(waitUntil([&] { return !slides() && pagePictures() == 0; }))
        << "the page at " << controller->x() << ", " << pagePictures() << " pictures";
    const qsizetype shown = server.requests().size();
    finger.tapAfter(placeOf("< Back"), 600);
    EXPECT_TRUE(waitUntil([&] { return server.requests().size() > shown; }));
    EXPECT_EQ(askedSince(server, shown), swipe.acts ? "more" : "swipe");
}

INSTANTIATE_TEST_SUITE_P(Swipes, SecondSwipes, ::testing::ValuesIn(secondSwipes), [](const auto& info) {
    return std::to_string(info.param.milliseconds) + "msAt" + std::to_string(info.param.window.width());
});

// A swipe past a double tap's window whose press lands on the picture of the page sliding out: the
// picture is what the finger sees of that page, so the swipe ends the slide and turns the page.
struct PictureSwipe {
    int milliseconds;
    QSize window;
    bool toLeft;
};

void PrintTo(const PictureSwipe& swipe, std::ostream* out) {
    *out << swipe.milliseconds << " ms at " << swipe.window.width() << (swipe.toLeft ? " left" : " right");
}

class PictureSwipes : public SwipedPages, public ::testing::WithParamInterface<PictureSwipe> {
protected:
    void SetUp() override { open("swipe", GetParam().window); }

    bool onPicture(QPoint at) const {
        const auto* label = qobject_cast<const QLabel*>(window->childAt(at));
        return label && label->parentWidget() == controller->parentWidget() && !label->pixmap().isNull();
    }
};

const PictureSwipe pictureSwipes[] = {
    {300, {375, 667}, false}, {400, {375, 667}, false},  {500, {375, 667}, false},
    {300, {375, 667}, true},  {400, {1280, 800}, false},
};

TEST_P(PictureSwipes, ASwipeFromThePictureOfThePageSlidingOutTurnsThePage) {
    const PictureSwipe& swipe = GetParam();
    placed = controller->geometry();
    WindowPointer finger(window->windowHandle(), WindowPointer::By::Mouse);
    const int y = window->height() * 3 / 5;
    const qsizetype before = server.requests().size();
    finger.drag(QPoint(window->width() - 55, y), QPoint(-260, 0), 2);
    ASSERT_TRUE(waitUntil([&] { return server.requests().size() == before + 1; }));
    ASSERT_TRUE(waitUntil(settled));
    ASSERT_TRUE(waitUntil([&] { return controller->x() < window->width() * 2 / 3; }));
    ASSERT_TRUE(slides()) << "the slide is over before the second swipe";
    const QPoint from(controller->x() / 2, y);
    ASSERT_TRUE(onPicture(from));
    finger.dragAfter(from, QPoint(swipe.toLeft ? 5 - from.x() : 200, 0), swipe.milliseconds, 2);
    const std::string asked = "swipe2 swipe";
    EXPECT_TRUE(waitUntil([&] { return askedSince(server, before) == asked; })) << askedSince(server, before);
    ASSERT_TRUE(waitUntil(settled));
    EXPECT_TRUE(waitUntil([&] { return !slides() && pagePictures() == 0; }));
}

INSTANTIATE_TEST_SUITE_P(Swipes, PictureSwipes, ::testing::ValuesIn(pictureSwipes), [](const auto& info) {
    return std::to_string(info.param.milliseconds) + "msAt" + std::to_string(info.param.window.width()) +
           (info.param.toLeft ? "Left" : "Right");
});

} // namespace

namespace {

// The sample select list of ten items, four a page, the first chosen, in a window of the size.
class ListTaps : public ServedTerminal, public ::testing::WithParamInterface<QSize> {
protected:
    void SetUp() override {
        write(QStringLiteral("index"), sample("select"));
        startTerminal();
        window = controller->window();
        window->resize(GetParam());
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
        ASSERT_TRUE(waitUntil([this] { return controller->selectTable && controller->selectPage; }));
        ASSERT_TRUE(waitUntil(settled));
        ASSERT_TRUE(waitUntil([this] { return cellOf(0) != nullptr; }));
    }

    SelectCell* cellOf(int row) const {
        const Select* list = controller->selectTable;
        return qobject_cast<SelectCell*>(list->indexWidget(list->rowsModel()->index(row)));
    }
    // Where the row's enter button stands, shown or not, in the window.
    QPoint endOf(int row) const {
        const SelectCell* cell = cellOf(row);
        return cell->mapTo(window, cell->ent->geometry().center());
    }
    QPoint middleOf(int row) const { return cellOf(row)->mapTo(window, cellOf(row)->rect().center()); }
    // Whether an enter button shows at the point of the window.
    bool enterAt(QPoint at) const {
        const auto* button = qobject_cast<const QPushButton*>(window->childAt(at));
        return button && button->isVisible() && !button->icon().isNull();
    }
    static std::string chosen() { return Globe::getInstall()->selectUrl.get().toStdString(); }
    std::string counter() const { return controller->selectPage->text().toStdString(); }

    QWidget* window = nullptr;
};

const QSize listWindows[] = {{375, 667}, {1280, 800}};

// A tap on the right end of a row chooses it and brings its enter button there; the bounce 100 ms
// after the lift presses nothing. A tap there 600 ms later sends the chosen item.
TEST_P(ListTaps, ABounceOnARowActsOnNothingTheEnterButtonTheFirstTapBrought) {
    WindowPointer finger(window->windowHandle(), WindowPointer::By::Mouse);
    const QPoint at = endOf(1);
    ASSERT_FALSE(enterAt(at));
    const qsizetype before = server.requests().size();
    finger.tap(at);
    ASSERT_TRUE(waitUntil([&] { return enterAt(at); }));
    ASSERT_EQ(chosen(), "picked?item=2");

    finger.tapAfter(at, 100);
    waitAndSeeNothing(200);
    ASSERT_TRUE(waitUntil(settled));
    EXPECT_EQ(askedSince(server, before), "");

    finger.tapAfter(at, 600);
    EXPECT_TRUE(waitUntil([&] { return server.requests().size() > before; }));
    EXPECT_EQ(askedSince(server, before), "picked");
    EXPECT_EQ(server.requests().last()[QStringLiteral("keys")].toObject()[QStringLiteral("item")].toString(),
              QStringLiteral("2"));
}

// A swipe of the list turns its page and lifts on a row of the page that slid in: taps there 30 ms
// after the lift and 200 ms after that choose nothing and press nothing. A tap 600 ms later chooses
// the row it lands on.
TEST_P(ListTaps, TapsWhereAListSwipeLiftedActOnNothingThePageThatSlidInShows) {
    const struct {
        const char* name;
        // The page the list shows first, the swipe's way, the page it turns to, and the item of the
        // third row there, where the swipe lifts.
        const char* from;
        bool toLeft;
        const char* to;
        const char* third;
    } swipes[] = {
        {"forward", "1/3", true, "2/3", "picked?item=7"},
        {"back, ending on the row's right end", "2/3", false, "1/3", "picked?item=3"},
    };
    WindowPointer finger(window->windowHandle(), WindowPointer::By::Mouse);
    for (const auto& swipe : swipes) {
        SCOPED_TRACE(swipe.name);
        if (counter() != swipe.from)
            controller->handleSwipeFrom(true);
        ASSERT_EQ(counter(), swipe.from);
        const qsizetype before = server.requests().size();
        const std::string wasChosen = chosen();
        const int third = controller->selectTable->indexAt(QPoint(1, 1)).row() + 2;
        const QPoint lift = swipe.toLeft ? middleOf(third) - QPoint(80, 0) : endOf(third);
        const QPoint along(swipe.toLeft ? -160 : 160, 0);
        finger.dragAfter(lift - along, along, 600, 2);
        ASSERT_TRUE(waitUntil([&] { return counter() == swipe.to; }));

        finger.tapAfter(lift, 30);
        finger.tapAfter(lift, 200);
        waitAndSeeNothing(200);
        ASSERT_TRUE(waitUntil(settled));
        EXPECT_EQ(chosen(), wasChosen);
        EXPECT_FALSE(enterAt(lift));
        EXPECT_EQ(askedSince(server, before), "");

        finger.tapAfter(lift, 600);
        EXPECT_TRUE(waitUntil([&] { return chosen() == swipe.third; })) << chosen();
        EXPECT_EQ(askedSince(server, before), "");
    }
}

INSTANTIATE_TEST_SUITE_P(Lists, ListTaps, ::testing::ValuesIn(listWindows), [](const auto& info) {
    return std::to_string(info.param.width()) + "x" + std::to_string(info.param.height());
});

} // namespace
