#include "InputFixture.h"
#include "WindowPointer.h"

#include "controls/AlertPanel.h"
#include "controls/Button.h"
#include "controls/CheckBox.h"
#include "controls/ComboboxOptionTable.h"
#include "controls/ComboboxSimple1.h"
#include "controls/ErrorDialog.h"
#include "controls/Grid.h"
#include "controls/GroupedTable.h"
#include "controls/GroupedTableSource.h"
#include "controls/Input.h"
#include "controls/PopUpView.h"
#include "controls/RichBoxTextView.h"
#include "controls/ScrollView.h"
#include "controls/SwipeRecognizer.h"
#include "controls/TarvoCalendar.h"
#include "core/NotificationCenter.h"
#include "core/Tools.h"
#include "pagelink/GridCellsEntity.h"
#include "pagelink/GridEntity.h"
#include "platform/MapPanelView.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTableView>
#include <QTextCursor>

// The surfaces that scroll, and the controls over the window, dragged and tapped through the window
// as a finger on a touch screen and the mouse that stands for it give it: a drag scrolls the
// surface under it, or turns the page when it is a swipe, and presses, chooses, focuses and selects
// nothing, however long the finger rested first; a tap reaches the control under it at once.

namespace {

using By = WindowPointer::By;

QPoint offsetOf(const QAbstractScrollArea* surface) {
    return {surface->horizontalScrollBar()->value(), surface->verticalScrollBar()->value()};
}

// A control on a surface that scrolls, and how often it has taken a press: a button's press, an
// input's focus, a row's choice.
struct Target {
    QAbstractScrollArea* surface = nullptr;
    // Where the control shows in the window, once the surface has laid it out.
    std::function<QPoint()> where;
    std::function<int()> taken;
    // Where the top of the content shows in the window.
    std::function<int()> contentTop;
};

// Rows of a settings list or the stored pages list, forty unless a case says otherwise.
class Rows : public GroupedTableSource {
public:
    int numberOfSections() const override { return 1; }
    int numberOfRows(int /*section*/) const override { return count; }
    QWidget* cellForRow(GroupedTable* /*table*/, int /*section*/, int row) override {
        return new QLabel(QStringLiteral("Row %1").arg(row));
    }
    void didSelectRow(int /*section*/, int /*row*/) override { ++chosen; }

    int count = 40;
    int chosen = 0;
};

class FingerScroll : public ControlsTest {
protected:
    using Build = Target (FingerScroll::*)();

    void SetUp() override {
        ControlsTest::SetUp();
        keeper = new QLineEdit(&window);
        keeper->setGeometry(0, 0, portrait.width, top);
        showActive();
    }

    // A fresh stage below the field that keeps the focus; the surface of a case fills it.
    Target build(Build kind) {
        delete stage;
        stage = new QWidget(&window);
        stage->setGeometry(0, top, portrait.width, portrait.height - top);
        Target target = (this->*kind)();
        stage->show();
        QCoreApplication::processEvents();
        start = target.where();
        keeper->setFocus();
        rows.chosen = 0;
        return target;
    }

    ScrollView* longPage() {
        auto* page = new ScrollView(stage);
        page->setGeometry(stage->rect());
        page->setShowsScrollIndicators(false);
        page->setContentSize(QSizeF(portrait.width, contentHeight));
        return page;
    }

    QPoint centreOf(const QWidget* control) const {
        return control->mapTo(&window, control->rect().center());
    }

    std::function<QPoint()> centre(const QWidget* control) const {
        return [this, control] { return centreOf(control); };
    }

    static std::function<int()> pressesOf(QAbstractButton* control) {
        auto presses = std::make_shared<int>(0);
        QObject::connect(control, &QAbstractButton::pressed, [presses] { ++*presses; });
        return [presses] { return *presses; };
    }

    std::function<int()> topOf(const QWidget* content) const {
        return [this, content] { return content->mapTo(&window, QPoint()).y(); };
    }

    static std::function<int()> focusOf(QWidget* control) {
        return [control] { return control->hasFocus() ? 1 : 0; };
    }

public:
    // The kinds of surface, each with the control a finger presses on it.
    Target pageButton() {
        ScrollView* page = longPage();
        auto* send = new Button(button(2, 3, 10, 2, QStringLiteral("Send")), page->contentView());
        return {page, centre(send), pressesOf(send), topOf(page->contentView())};
    }

    Target pageInput() {
        ScrollView* page = longPage();
        auto* field = new Input(inputEntity(1, 2, 3, 10), page->contentView());
        field->setText(QStringLiteral("count the goods again"));
        return {page, centre(field), focusOf(field), topOf(page->contentView())};
    }

    Target pageCheckBox() {
        ScrollView* page = longPage();
        auto entity = inputEntity(5, 2, 3, 6);
        entity->strText = QStringLiteral("Agree");
        auto* box = new CheckBox(entity, false, page->contentView());
        return {page, centre(box), pressesOf(box), topOf(page->contentView())};
    }

    Target optionRow() {
        QList<std::shared_ptr<Option>> options;
        for (int i = 0; i < optionCount; ++i)
            options << std::make_shared<Option>(
                Option{QString::number(i), QStringLiteral("Option %1").arg(i)});
        auto* table = new ComboboxOptionTable(options, ComboboxOptionTable::shortListLook(), stage);
        table->setGeometry(stage->rect());
        auto chosen = std::make_shared<int>(0);
        QObject::connect(table, &ComboboxOptionTable::rowChosen, [chosen] { ++*chosen; });
        const auto row = [this, table] {
            return table->viewport()->mapTo(&window, table->visualRect(table->model()->index(2, 0)).center());
        };
        return {table, row, [chosen] { return *chosen; }, topOf(table->cellWidget(0, 0))};
    }

    Target gridCell() {
        auto entity = std::make_shared<GridEntity>();
        entity->rows = 40;
        entity->cols = 2;
        entity->cellwidth = 8;
        entity->cellheight = 1;
        entity->height = 12;
        entity->point_x = 1;
        entity->point_y = 1;
        entity->size = 1;
        entity->editable = 2;
        entity->param = QStringLiteral("g");
        auto editable = std::make_shared<GridCellsEntity>();
        editable->x1 = 1;
        editable->y1 = 1;
        editable->x2 = entity->cols;
        editable->y2 = entity->rows;
        editable->editable = 2;
        entity->cellArray = {editable};
        auto* grid = new Grid(entity, stage);
        auto* cell = qobject_cast<QLineEdit*>(grid->dataArray[2][0]->textField.data());
        cell->setText(QStringLiteral("twelve boxes"));
        return {grid, centre(cell), focusOf(cell), topOf(grid->contentView())};
    }

    Target textLine() {
        auto* text = new RichBoxTextView(stage);
        text->setGeometry(stage->rect());
        QStringList lines;
        for (int i = 0; i < 200; ++i)
            lines << QStringLiteral("Line %1").arg(i);
        text->setPlainText(lines.join(QLatin1Char('\n')));
        const auto firstLine = [this, text] {
            return text->viewport()
                ->mapTo(&window, text->cursorRect(QTextCursor(text->document())).topLeft())
                .y();
        };
        return {text, [this, text] { return text->mapTo(&window, QPoint(40, 60)); }, focusOf(text),
                firstLine};
    }

    Target settingsRow() {
        auto* table = new GroupedTable(&rows, stage);
        table->setGeometry(stage->rect());
        table->reloadData();
        return {table, centre(table->cellForRow(0, 2)), [this] { return rows.chosen; },
                topOf(table->widget())};
    }

protected:
    WindowPointer pointer(By by) { return WindowPointer(window.windowHandle(), by); }

    // How often the control of the surface built last has acted: a button or a box clicked, an
    // input focused, a row chosen.
    std::function<int()> actionsOf(const Target& target) const {
        auto* control = qobject_cast<QAbstractButton*>(QApplication::widgetAt(window.mapToGlobal(start)));
        if (!control)
            return target.taken;
        auto clicks = std::make_shared<int>(0);
        QObject::connect(control, &QAbstractButton::clicked, [clicks] { ++*clicks; });
        return [clicks] { return *clicks; };
    }

    // Whether any text on the stage is selected, so that the next key or scan would replace it.
    bool anySelected() const {
        for (const QLineEdit* field : stage->findChildren<QLineEdit*>())
            if (field->hasSelectedText())
                return true;
        for (const QPlainTextEdit* text : stage->findChildren<QPlainTextEdit*>())
            if (text->textCursor().hasSelection())
                return true;
        return false;
    }

    struct Kind {
        const char* name;
        Build build;
    };
    // Every kind of surface, each with what a finger presses on it.
    static QList<Kind> kinds() {
        return {{"page button", &FingerScroll::pageButton},      {"page input", &FingerScroll::pageInput},
                {"page check box", &FingerScroll::pageCheckBox}, {"option row", &FingerScroll::optionRow},
                {"grid cell", &FingerScroll::gridCell},          {"text lines", &FingerScroll::textLine},
                {"settings row", &FingerScroll::settingsRow}};
    }

    static constexpr int top = 40;
    static constexpr QPoint up{0, -300};
    static constexpr QPoint across{120, 0};
    // Longer than the scroller's press delay: the finger rests before it moves.
    static constexpr int restMilliseconds = 400;

    // How far a page's content reaches, and how many options a list holds.
    int contentHeight = 2000;
    int optionCount = 40;
    QLineEdit* keeper = nullptr;
    QWidget* stage = nullptr;
    // Where the control of the surface built last shows in the window.
    QPoint start;
    Rows rows;
};

TEST_F(FingerScroll, ADragScrollsTheSurfaceUnderItAndTakesNothing) {
    for (const By by : {By::Mouse, By::Finger}) {
        for (const Kind& kind : kinds()) {
            SCOPED_TRACE(testing::Message() << kind.name << " by " << WindowPointer::nameOf(by));
            const Target target = build(kind.build);
            const int before = target.contentTop();
            pointer(by).drag(start, up);
            QCoreApplication::processEvents();
            EXPECT_GE(before - target.contentTop(), 200);
            EXPECT_EQ(target.taken(), 0);
            EXPECT_TRUE(keeper->hasFocus());
        }
    }
}

// A busy handheld may take the whole drag before it draws a frame: the surface still goes as far as
// the finger went.
TEST_F(FingerScroll, ADragBetweenTwoFramesScrollsAllTheWay) {
    for (const By by : {By::Mouse, By::Finger}) {
        SCOPED_TRACE(WindowPointer::nameOf(by));
        const Target target = build(&FingerScroll::pageButton);
        const int before = target.contentTop();
        pointer(by).dragBetweenFrames(start, up);
        WindowPointer::stopGlides();
        EXPECT_GE(before - target.contentTop(), 250);
        EXPECT_EQ(target.taken(), 0);
    }
}

TEST_F(FingerScroll, ATapReachesTheControlAtOnce) {
    for (const By by : {By::Mouse, By::Finger}) {
        for (const Kind& kind : kinds()) {
            SCOPED_TRACE(testing::Message() << kind.name << " by " << WindowPointer::nameOf(by));
            const Target target = build(kind.build);
            const int before = target.contentTop();
            pointer(by).tap(start);
            EXPECT_EQ(target.taken(), 1);
            EXPECT_EQ(target.contentTop(), before);
        }
    }
}

TEST_F(FingerScroll, AFlickGlidesOnAfterTheFingerLifts) {
    const Target target = build(&FingerScroll::pageButton);
    WindowPointer finger = pointer(By::Finger);
    finger.dragWithoutLifting(start, up);
    const int lifted = target.contentTop();
    finger.release(start + up);
    EXPECT_TRUE(waitUntil([&] { return target.contentTop() < lifted - 50; }));
    EXPECT_EQ(target.taken(), 0);
}

TEST_F(FingerScroll, AQuickSecondTapIsATapToo) {
    const Target target = build(&FingerScroll::pageButton);
    QSignalSpy clicks(target.surface->findChild<Button*>(), &QAbstractButton::clicked);
    pointer(By::Mouse).tap(start);
    pointer(By::Mouse).tap(start);
    EXPECT_EQ(clicks.size(), 2);
}

// A press held still is the control's; a drag after it still scrolls, and the control lets go
// without acting.
TEST_F(FingerScroll, ADragAfterAHeldPressScrollsAndLetsTheControlGo) {
    const Target target = build(&FingerScroll::pageButton);
    auto* send = target.surface->findChild<Button*>();
    QSignalSpy clicks(send, &QAbstractButton::clicked);
    WindowPointer finger = pointer(By::Finger);
    const int before = target.contentTop();
    finger.press(start);
    ASSERT_TRUE(waitUntil([&] { return send->isDown(); }));
    finger.moveAlong(start, up);
    finger.release(start + up);
    EXPECT_GE(before - target.contentTop(), 200);
    EXPECT_FALSE(send->isDown());
    EXPECT_EQ(clicks.size(), 0);
}

// A finger that rests on a control before it drags, up the surface or across it, moves the focus
// nowhere: the input being typed into keeps it, the control under the finger does not take it,
// and nothing acts or is selected. Lifted where it rested, it is a tap.
TEST_F(FingerScroll, AFingerThatRestsThenDragsTakesNothing) {
    for (const By by : {By::Mouse, By::Finger}) {
        for (const Kind& kind : kinds()) {
            for (const QPoint along : {up, across}) {
                SCOPED_TRACE(testing::Message() << kind.name << " by " << WindowPointer::nameOf(by)
                                                << " along " << along.x() << "," << along.y());
                const Target target = build(kind.build);
                const auto acted = actionsOf(target);
                const int before = target.contentTop();
                WindowPointer finger = pointer(by);
                finger.press(start);
                QTest::qWait(restMilliseconds);
                finger.moveAlong(start, along);
                finger.release(start + along);
                WindowPointer::stopGlides();
                if (along == up) {
                    EXPECT_GE(before - target.contentTop(), 200);
                }
                EXPECT_EQ(acted(), 0);
                EXPECT_TRUE(keeper->hasFocus());
                EXPECT_FALSE(anySelected());
            }
        }
    }
}

TEST_F(FingerScroll, AFingerThatRestsThenLiftsTaps) {
    for (const By by : {By::Mouse, By::Finger}) {
        for (const Kind& kind : kinds()) {
            SCOPED_TRACE(testing::Message() << kind.name << " by " << WindowPointer::nameOf(by));
            build(kind.build);
            pointer(by).tap(start);
            const bool tapMovesFocus = !keeper->hasFocus();
            const Target target = build(kind.build);
            const auto acted = actionsOf(target);
            WindowPointer finger = pointer(by);
            finger.press(start);
            QTest::qWait(restMilliseconds);
            finger.release(start);
            QCoreApplication::processEvents();
            EXPECT_EQ(acted(), 1);
            EXPECT_EQ(!keeper->hasFocus(), tapMovesFocus);
        }
    }
}

// A drag that nothing scrolls along, up a page or a list that all fits or across a page or a list
// that scrolls down, is no tap: the button, box or row takes no focus and does not act, an input
// neither takes the focus nor selects its text. A tap there still acts.
TEST_F(FingerScroll, ADragThatNothingScrollsAlongTakesNothing) {
    constexpr int fits = portrait.height - top;
    const struct {
        Kind kind;
        int contentHeight;
        QPoint along;
    } cases[] = {
        {{"page button", &FingerScroll::pageButton}, fits, up},
        {{"page check box", &FingerScroll::pageCheckBox}, fits, up},
        {{"option row", &FingerScroll::optionRow}, fits, up},
        {{"page input", &FingerScroll::pageInput}, fits, up},
        {{"page button", &FingerScroll::pageButton}, fits, across},
        {{"page check box", &FingerScroll::pageCheckBox}, fits, across},
        {{"option row", &FingerScroll::optionRow}, fits, across},
        {{"page input", &FingerScroll::pageInput}, fits, across},
        {{"page button", &FingerScroll::pageButton}, 2000, across},
        {{"page input", &FingerScroll::pageInput}, 2000, across},
        {{"grid cell", &FingerScroll::gridCell}, 2000, across},
        {{"text lines", &FingerScroll::textLine}, 2000, across},
        {{"settings row", &FingerScroll::settingsRow}, 2000, across},
    };
    optionCount = 3;
    for (const By by : {By::Mouse, By::Finger}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(testing::Message()
                         << c.kind.name << " in " << c.contentHeight << " by " << WindowPointer::nameOf(by)
                         << " along " << c.along.x() << "," << c.along.y());
            contentHeight = c.contentHeight;
            const Target target = build(c.kind.build);
            const auto acted = actionsOf(target);
            pointer(by).drag(start, c.along);
            QCoreApplication::processEvents();
            EXPECT_TRUE(keeper->hasFocus());
            EXPECT_EQ(acted(), 0);
            EXPECT_FALSE(anySelected());
            EXPECT_EQ(offsetOf(target.surface), QPoint());
            pointer(by).tap(start);
            QCoreApplication::processEvents();
            EXPECT_EQ(acted(), 1);
        }
    }
}

// Inside the input being edited a drag across it moves the selection, as it always did; the
// surface stays where it is.
TEST_F(FingerScroll, ADragInsideTheEditedInputSelects) {
    const Kind edited[] = {{"page input", &FingerScroll::pageInput}, {"text lines", &FingerScroll::textLine}};
    for (const By by : {By::Mouse, By::Finger}) {
        for (const Kind& kind : edited) {
            SCOPED_TRACE(testing::Message() << kind.name << " by " << WindowPointer::nameOf(by));
            const Target target = build(kind.build);
            auto* editor = QApplication::widgetAt(window.mapToGlobal(start));
            editor->setFocus();
            const QPoint from = start - QPoint(30, 0);
            pointer(by).drag(from, QPoint(60, 0), 4);
            EXPECT_EQ(target.taken(), 1);
            EXPECT_TRUE(anySelected());
            EXPECT_EQ(offsetOf(target.surface), QPoint());
        }
    }
}

// A quick swipe turns the page wherever it starts: on a button, a box, an input (also the one being
// edited) or the bare page. What it starts on takes no press and no focus.
TEST_F(FingerScroll, ASwipeFromAnywhereTurnsThePageAndTakesNothing) {
    const struct {
        Kind kind;
        bool edited;
    } cases[] = {
        {{"page button", &FingerScroll::pageButton}, false},
        {{"page check box", &FingerScroll::pageCheckBox}, false},
        {{"page input", &FingerScroll::pageInput}, false},
        {{"page input", &FingerScroll::pageInput}, true},
        {{"text lines", &FingerScroll::textLine}, false},
    };
    for (const By by : {By::Mouse, By::Finger}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(testing::Message() << c.kind.name << (c.edited ? " being edited" : "") << " by "
                                            << WindowPointer::nameOf(by));
            const Target target = build(c.kind.build);
            auto* swipes = new SwipeRecognizer(stage);
            QSignalSpy swiped(swipes, &SwipeRecognizer::swiped);
            const auto acted = actionsOf(target);
            if (c.edited)
                QApplication::widgetAt(window.mapToGlobal(start))->setFocus();
            pointer(by).drag(start, QPoint(-120, 0), 3);
            ASSERT_EQ(swiped.size(), 1);
            EXPECT_TRUE(swiped.first().first().toBool());
            EXPECT_EQ(acted(), c.edited ? 1 : 0);
            EXPECT_EQ(keeper->hasFocus(), !c.edited);
            EXPECT_EQ(offsetOf(target.surface), QPoint());
        }
    }
    // From the bare page, the other way.
    build(&FingerScroll::pageButton);
    auto* swipes = new SwipeRecognizer(stage);
    QSignalSpy swiped(swipes, &SwipeRecognizer::swiped);
    pointer(By::Mouse).drag(QPoint(portrait.width / 2, portrait.height - 100), across, 3);
    ASSERT_EQ(swiped.size(), 1);
    EXPECT_FALSE(swiped.first().first().toBool());
}

// The controls that pop-ups and alerts lay over the window, off the page surfaces: a drag that
// starts and ends on them acts on nothing; a tap acts.
TEST_F(FingerScroll, ADragOverAPopUpOrAnAlertActsOnNothing) {
    struct Overlay {
        QPoint where;
        QPoint along;
        std::function<int()> acted;
        std::function<void()> close;
    };
    // A pop-up takes taps once its fade-in is over.
    const auto shown = [](QWidget* view) {
        EXPECT_TRUE(waitUntil([view] { return view->isVisible() && !view->graphicsEffect(); }));
    };
    int retries = 0;
    NotificationCenter::defaultCenter().addObserver(this, QStringLiteral("tarvo_commit_msg_retry"),
                                                    [&retries](const Notification&) { ++retries; });
    const auto errorRetry = [&] {
        QPointer<AlertPanel> dialog = ErrorDialog::show(QStringLiteral("Error"), QStringLiteral("No answer"),
                                                        1, AlertCaller::serverLink, stage);
        QPushButton* retry = nullptr;
        for (QPushButton* button : dialog->findChildren<QPushButton*>())
            if (button->text() == Tools::getLocalizedString(QStringLiteral("cant_retry")))
                retry = button;
        const QPoint centre = retry->mapTo(&window, retry->rect().center());
        return Overlay{centre - QPoint(retry->width() / 3, 0), QPoint(retry->width() * 2 / 3, 0),
                       [&retries] { return retries; }, [dialog] { delete dialog; }};
    };
    const auto calendarDay = [&] {
        auto* calendar = new TarvoCalendar();
        QPointer<PopUpView> popup = calendar->popview;
        calendar->datePicker->setSelectedDate(QDate(2024, 2, 5));
        popup->show();
        shown(popup);
        auto* days = calendar->datePicker->findChild<QTableView*>();
        const auto dayAt = [&](int column) {
            return days->viewport()->mapTo(&window,
                                           days->visualRect(days->model()->index(4, column)).center());
        };
        return Overlay{
            dayAt(3), dayAt(5) - dayAt(3),
            [calendar] { return calendar->datePicker->selectedDate() == QDate(2024, 2, 5) ? 0 : 1; },
            [popup] { delete popup; }};
    };
    const auto comboboxBackdrop = [&] {
        auto* list = new ComboboxSimple1();
        QList<std::shared_ptr<Option>> options;
        for (int i = 0; i < 3; ++i)
            options << std::make_shared<Option>(
                Option{QString::number(i), QStringLiteral("Option %1").arg(i)});
        list->setCombobox(nullptr, options);
        QPointer<PopUpView> popup = list->popview;
        popup->show();
        shown(popup);
        return Overlay{QPoint(portrait.width / 2, 80), up / 3, [] { return globe()->isShowPopup ? 0 : 1; },
                       [popup] { delete popup; }};
    };
    const std::pair<const char*, std::function<Overlay()>> overlays[] = {
        {"error dialog's retry", errorRetry},
        {"date picker's day", calendarDay},
        {"short list's backdrop", comboboxBackdrop},
    };
    for (const By by : {By::Mouse, By::Finger}) {
        for (const auto& [name, make] : overlays) {
            SCOPED_TRACE(testing::Message() << name << " by " << WindowPointer::nameOf(by));
            build(&FingerScroll::pageButton);
            retries = 0;
            const Overlay overlay = make();
            pointer(by).drag(overlay.where, overlay.along, 4);
            QCoreApplication::processEvents();
            EXPECT_EQ(overlay.acted(), 0);
            pointer(by).tap(overlay.where);
            QCoreApplication::processEvents();
            EXPECT_EQ(overlay.acted(), 1);
            overlay.close();
        }
    }
    NotificationCenter::defaultCenter().removeObserver(this);
}

// The map on a page pans under the finger; the page does not move.
TEST_F(FingerScroll, APartThatTakesTouchesKeepsItsDrags) {
    const Target target = build(&FingerScroll::pageButton);
    auto* page = static_cast<ScrollView*>(target.surface);
    auto* map = new MapPanelView(35.68, 139.76, 14, page->contentView());
    map->setGeometry(0, 100, portrait.width, 300);
    map->show();
    pointer(By::Mouse).drag(centreOf(map), up);
    EXPECT_EQ(offsetOf(page), QPoint());
    EXPECT_NE(map->latitude(), 35.68);
}

// A list on a page takes the drag that starts on it; a list too short to scroll, or at its end
// the way the drag goes, leaves it to the page.
TEST_F(FingerScroll, TheInnermostSurfaceThatCanFollowTakesTheDrag) {
    const struct {
        int options;
        QPoint along;
        bool listScrolls;
        bool pageScrolls;
    } cases[] = {
        {40, QPoint(0, -150), true, false},
        {3, QPoint(0, -150), false, true},
        {40, QPoint(0, 150), false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.options << " options, by " << c.along.y());
        const Target target = build(&FingerScroll::pageButton);
        auto* page = static_cast<ScrollView*>(target.surface);
        page->verticalScrollBar()->setValue(c.along.y() > 0 ? 200 : 0);
        QList<std::shared_ptr<Option>> choices;
        for (int i = 0; i < c.options; ++i)
            choices << std::make_shared<Option>(Option{QString::number(i), QString::number(i)});
        auto* list =
            new ComboboxOptionTable(choices, ComboboxOptionTable::shortListLook(), page->contentView());
        list->setGeometry(0, 300, portrait.width, 200);
        list->show();
        const QPoint pageBefore = offsetOf(page);
        pointer(By::Finger).drag(centreOf(list->viewport()), c.along);
        EXPECT_EQ(offsetOf(list).y() > 0, c.listScrolls);
        EXPECT_EQ(offsetOf(page) != pageBefore, c.pageScrolls);
        WindowPointer::stopGlides();
    }
}

// The rows of a reader list come after the screen shows, when a scan ends; the list scrolls as far
// as they reach.
TEST_F(FingerScroll, RowsThatComeAfterTheListShowsScrollToo) {
    rows.count = 3;
    const Target target = build(&FingerScroll::settingsRow);
    auto* table = static_cast<GroupedTable*>(target.surface);
    rows.count = 40;
    table->reloadData();
    QCoreApplication::processEvents();
    const int before = target.contentTop();
    pointer(By::Finger).drag(centreOf(table->cellForRow(0, 2)), up);
    EXPECT_GE(before - target.contentTop(), 200);
    EXPECT_EQ(rows.chosen, 0);
}

// A settings screen holds its area still where it does not scroll: its scroll bar is switched off.
// A tap there reaches the control; a drag neither scrolls the area nor acts.
TEST_F(FingerScroll, ASwitchedOffScrollBarHoldsItsSurfaceStill) {
    const Target target = build(&FingerScroll::pageButton);
    target.surface->verticalScrollBar()->setEnabled(false);
    WindowPointer mouse = pointer(By::Mouse);
    mouse.tap(start);
    EXPECT_EQ(target.taken(), 1);
    mouse.drag(start, up);
    EXPECT_EQ(offsetOf(target.surface), QPoint());
    EXPECT_EQ(target.taken(), 1);
}

} // namespace
