/*
 * Builds a goods receipt page from header, body and footer, lays a toast, a popup or a message
 * over it, and saves a grab of the window. The builders share the grid and the bar heights kept in
 * globe(), so buildPage runs them in a fixed order: the header first, because the body is placed
 * by its height. The checks are few: the overlay has to become visible, and the saved file has to
 * load again with the window's size.
 */
#include "ControlsFixture.h"

#include "controls/Button.h"
#include "controls/FooterView.h"
#include "controls/HPopup.h"
#include "controls/HeaderView.h"
#include "controls/MessageController.h"
#include "controls/PopUpView.h"
#include "controls/Text.h"
#include "controls/UIToast.h"
#include "pagelink/MessageEntity.h"

#include <QDir>
#include <QPalette>

// Builds pages of these controls the way the page runner does and writes them as PNG files under
// the build folder's artifacts/, so a person can look at what a page looks like.
namespace {

class PageSnapshot : public ControlsTest {
protected:
    void SetUp() override {
        ControlsTest::SetUp();
        useTables(phoneTables());
        // The cell of 14.0625 and the row of 25 are those of layout 2 in the phone tables, the
        // layout that both bars and the popup use.
        useGrid({14.0625f, 25, 19.1f});
        globe()->ios7StartPos = 20;
        setConfig(QStringLiteral("Btn_Gradient_Color"), QStringLiteral("1"));
        setConfig(QStringLiteral("ButtonFocusBgColor"), QStringLiteral("#FF9900"));
        QPalette palette = window.palette();
        palette.setColor(QPalette::Window, QColor(0x26, 0x32, 0x38));
        window.setPalette(palette);
        window.setAutoFillBackground(true);
    }

    static QString artifact(const QString& name) {
        const QString folder = QCoreApplication::applicationDirPath() + QStringLiteral("/../artifacts");
        // Image saving does not create folders, so the first run in a fresh build folder would
        // fail without this. An existing folder is no error.
        QDir().mkpath(folder);
        return QDir(folder).absoluteFilePath(name);
    }

    // The container becomes the control's parent and owns it, so callers need not keep the
    // pointer. show() is needed because Qt leaves a child hidden when it is added to a parent that
    // is already visible, as happens in the popup.
    template <typename Control, typename Entity>
    static Control* add(QWidget* container, std::shared_ptr<Entity> entity) {
        auto* control = new Control(std::move(entity), container);
        control->show();
        return control;
    }

    static std::shared_ptr<TextEntity> label(int column, int row, int width, const QString& value,
                                             const QString& fg = QStringLiteral("#ECEFF1")) {
        auto entity = text(column, row, width, 1, value);
        entity->fgColor = fg;
        entity->position = 13;
        return entity;
    }

    // Each button is two rows high, 50 points on this grid.
    static std::shared_ptr<ButtonEntity> action(int column, int row, int width, const QString& title,
                                                const QString& bg) {
        auto entity = button(column, row, width, 2, title);
        entity->bgColor = bg;
        entity->fgColor = QStringLiteral("#102027");
        return entity;
    }

    void buildHeader() {
        auto head = subPage(QStringLiteral("HEAD"), 2, 26, 2);
        head->bgColor = QStringLiteral("#1565C0");
        auto* header = new HeaderView(head, &window);
        // Raised only while the title is built, so that controls made later for the body do not
        // count as header content.
        globe()->isHeaderSubView = true;
        auto title = text(1, 1, 26, 2, QStringLiteral("Goods receipt 入荷検品"));
        title->fgColor = QStringLiteral("#FFFFFF");
        title->size = 2;
        title->position = 15;
        add<Text>(header->contentView(), title);
        globe()->isHeaderSubView = false;
        header->setHeaderViewBg();
        header->show();
    }

    QWidget* buildBody() {
        auto* body = new QWidget(&window);
        // The top is 20 + 2 * 25 = 70, using the height the header has just stored. With 460
        // points the body ends at 530, clear of the footer, whose three rows start at 667 - 75 =
        // 592.
        body->setGeometry(0, qRound(globe()->ios7StartPos + globe()->mHeaderViewHeight), 375, 460);
        body->show();
        add<Text>(body, label(2, 2, 10, QStringLiteral("Order No.")));
        add<Text>(body, label(13, 2, 13, QStringLiteral("PO-2026-04817"), QStringLiteral("#FFD54F")));
        add<Text>(body, label(2, 5, 10, QStringLiteral("Supplier")));
        add<Text>(body, label(13, 5, 13, QStringLiteral("北海物産株式会社"), QStringLiteral("#FFD54F")));
        add<Text>(body, label(2, 8, 10, QStringLiteral("Quantity 数量")));
        add<Text>(body, label(13, 8, 13, QStringLiteral("24 / 36"), QStringLiteral("#FFD54F")));
        auto belt = text(1, 11, 0, 2, QStringLiteral("  Scan the next carton"));
        belt->name = QStringLiteral("DRAWBELT");
        belt->bgColor = QStringLiteral("#FFB300");
        belt->fgColor = QStringLiteral("#212121");
        add<Text>(body, belt);
        // The text is far longer than its 24 columns, 337.5 points, and it passes 0 rows, so no
        // height is fixed here.
        auto wrapped = text(2, 16, 24, 0,
                            QStringLiteral("Check the seal of every carton before you confirm the quantity. "
                                           "Damaged cartons go to the claims area."));
        wrapped->fgColor = QStringLiteral("#B0BEC5");
        add<Text>(body, wrapped);
        // Rows count in halves: row 23 starts at 11 * 25 = 275 and the button ends at 325. The
        // next one, on row 28, starts at 337.5, which leaves a gap of 12.5 points.
        add<Button>(body, action(2, 23, 11, QStringLiteral("Damaged"), QStringLiteral("#E57373")));
        auto* focused =
            add<Button>(body, action(15, 23, 11, QStringLiteral("Short"), QStringLiteral("#81C784")));
        // The highlight is set on the finished button, whereas the disabled state below goes into
        // the entity before the button is built.
        focused->setButtonHighlighted();
        auto disabled = action(2, 28, 24, QStringLiteral("Split delivery"), QStringLiteral("#90A4AE"));
        disabled->disable = 1;
        add<Button>(body, disabled);
        return body;
    }

    void buildFooter() {
        auto foot = subPage(QStringLiteral("FOOT"), 2, 26, 3);
        foot->bgColor = QStringLiteral("#37474F");
        auto* footer = new FooterView(foot, &window);
        globe()->isFooterSubView = true;
        // Row 2 starts half a row down, at 12.5 points, so a button of 50 stands in the middle of
        // the 75 point footer.
        add<Button>(footer->contentView(),
                    action(2, 2, 7, QStringLiteral("F1 Back"), QStringLiteral("#CFD8DC")));
        add<Button>(footer->contentView(),
                    action(10, 2, 7, QStringLiteral("F2 Clear"), QStringLiteral("#CFD8DC")));
        add<Button>(footer->contentView(),
                    action(19, 2, 7, QStringLiteral("F4 Send"), QStringLiteral("#4FC3F7")));
        globe()->isFooterSubView = false;
        footer->setFootViewBg();
        footer->show();
    }

    void buildPage() {
        buildHeader();
        // Building the header may have switched the shared grid to its layout's table values; this
        // puts the values of SetUp back for the body.
        useGrid({14.0625f, 25, 19.1f});
        buildBody();
        buildFooter();
        window.show();
    }

    // Reading the file back shows that a complete image was written. The sizes match only at a
    // device pixel ratio of 1, since grab() returns device pixels. A failed ASSERT leaves this
    // helper but not the calling test.
    void save(const QString& name) {
        const QString path = artifact(name);
        ASSERT_TRUE(window.grab().save(path));
        EXPECT_TRUE(QImage(path).size() == window.size());
    }
};

TEST_F(PageSnapshot, FormPage) {
    buildPage();
    QPointer<UIToast> toast = UIToast::initWithWindow(&window, QStringLiteral("Carton 24 saved"), 0);
    toast->show();
    ASSERT_TRUE(waitUntil([&] { return toast && toast->isVisible(); }));
    save(QStringLiteral("controls_page.png"));
}

TEST_F(PageSnapshot, PopUpAndMessage) {
    buildPage();
    // On this grid the panel measures about 309 by 225 points. The lowest button starts at 5 * 25
    // = 125 and ends at 175, inside the panel.
    auto sub = subPage(QStringLiteral("reason"), 2, 22, 9);
    sub->dialog = 2;
    sub->bgColor = QStringLiteral("#263238");
    HPopup* panel = HPopup::initBuildHPopup(sub);
    add<Text>(panel->contentView(), label(2, 2, 20, QStringLiteral("Reason for the difference")));
    add<Button>(panel->contentView(), action(2, 6, 9, QStringLiteral("Missing"), QStringLiteral("#CFD8DC")));
    add<Button>(panel->contentView(), action(12, 6, 9, QStringLiteral("Broken"), QStringLiteral("#CFD8DC")));
    add<Button>(panel->contentView(), action(2, 11, 19, QStringLiteral("Cancel"), QStringLiteral("#90A4AE")));
    panel->popupView->show();
    // The fade runs through a graphics effect that is removed at its end. A grab taken as soon as
    // the container is visible would catch it half transparent.
    ASSERT_TRUE(
        waitUntil([&] { return panel->popupView->isVisible() && !panel->popupView->graphicsEffect(); }));
    save(QStringLiteral("controls_popup.png"));

    // The popup has to be gone before the message is grabbed. It may be deleted while the wait
    // runs, so it is watched through a QPointer, and `panel` must not be used after this.
    QPointer<PopUpView> faded = panel->popupView;
    faded->dismiss();
    ASSERT_TRUE(waitUntil([&] { return !faded || !faded->isVisible(); }));
    auto entity = std::make_shared<MessageEntity>();
    entity->title = QStringLiteral("The server could not read the request");
    entity->value = QStringLiteral("0005");
    QPointer<MessageController> message = MessageController::initMessage(entity);
    ASSERT_TRUE(waitUntil([&] { return message && message->isVisible(); }));
    save(QStringLiteral("controls_message.png"));
}

} // namespace
