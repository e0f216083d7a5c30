/*
 * Presents alerts over a phone-sized window and checks where their parts stand, how they measure
 * and which colours they paint. A presenting test shows the window, adds the actions, presents the
 * alert and runs the pending events before it looks for the box by its object name; geometry and
 * pixels are read only after that. The measuring test needs no alert and compares texts and
 * buttons with freshly made ones or with plain label measures. The look is judged from grabbed
 * images, by single pixels or by counting dark and blue ones.
 */
#include "controls/AlertPanel.h"

#include "controls/AlertBox.h"
#include "controls/AlertText.h"
#include "controls/CacheDilog.h"
#include "controls/GridGeometry.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>

#include <gtest/gtest.h>

#include <string>

// The alert's box around its texts and buttons.

namespace {

TEST(AlertPanel, AMessageOfSeveralLinesStaysInsideItsBoxAboveTheButton) {
    QWidget window;
    window.resize(375, 667);
    window.show();
    // Mixes forced line breaks with lines too long for the box, so the label's height has to count
    // both kinds of line.
    const QString message = QStringLiteral("The count does not match the order of this morning.\n"
                                           "Count again\nor ask the shift leader\n"
                                           "before the goods are put away in the store.");
    auto* alert = new AlertPanel(QStringLiteral("Check the count"), message);
    alert->addAction(QStringLiteral("OK"), nullptr);
    alert->present(&window);
    QCoreApplication::processEvents();

    const QWidget* box = alert->findChild<QWidget*>(QStringLiteral("alertBox"));
    ASSERT_TRUE(box);
    // The title is a label too, so the message is picked out by its text.
    const QLabel* text = nullptr;
    for (const QLabel* label : box->findChildren<QLabel*>())
        if (label->text() == message)
            text = label;
    ASSERT_TRUE(text);
    const QPushButton* ok = box->findChild<QPushButton*>();
    ASSERT_TRUE(ok);
    // A label lower than its height for its own width would cut off the last wrapped lines.
    EXPECT_GE(text->height(), text->heightForWidth(text->width())) << "every line of the message shows";
    EXPECT_LE(text->geometry().bottom(), ok->geometry().top());
    // contentsRect() is in the label's own coordinates; moving it by the label's position makes it
    // comparable with the box's sides.
    const QRect lines = text->contentsRect().translated(text->pos());
    EXPECT_GE(lines.left(), 12) << "the lines keep clear of the box's sides";
    EXPECT_LE(lines.right(), box->width() - 12);
    EXPECT_TRUE(box->rect().contains(ok->geometry()));
    EXPECT_TRUE(window.rect().contains(box->geometry()));
}

// The qualified calls bypass the overrides of AlertText and let QLabel measure the same object
// afresh, so a kept measure that no longer fits the text or font shows as a difference. The widths
// run from narrow, with many wraps, to wide.
void expectTheMeasuresOfItsLabel(const AlertText& text, const std::string& what) {
    EXPECT_EQ(text.sizeHint(), text.QLabel::sizeHint()) << what;
    EXPECT_EQ(text.minimumSizeHint(), text.QLabel::minimumSizeHint()) << what;
    for (int width : {60, 238, 500})
        EXPECT_EQ(text.heightForWidth(width), text.QLabel::heightForWidth(width)) << what << " at " << width;
}

// The texts' and buttons' measures are kept across alerts by text and font; one made or changed to
// a text and font measures as its label or title does, whatever was measured before.
TEST(AlertPanel, ItsTextsAndButtonsMeasureAsTheirTextAndFontWhateverCameBefore) {
    QWidget box;
    QFont bold = GridGeometry::font(17);
    bold.setBold(true);
    QFont points = QApplication::font();
    points.setPointSize(20);
    const QString lines =
        QStringLiteral("The count does not match the order of this morning.\n"
                       "Count again or ask the shift leader before the goods are put away.");
    const struct {
        QString text;
        QFont font;
    } shown[] = {
        {QStringLiteral("Error"), bold},
        {lines, GridGeometry::font(14)},
        {lines, GridGeometry::font(18)},
        {QStringLiteral("Error"), GridGeometry::font(18)},
        {QStringLiteral("<b>Error</b> 0001"), GridGeometry::font(14)},
        {lines, points},
        {lines, GridGeometry::font(14)},
    };
    // Lives through the whole loop, so each round has to replace the measures of the round before;
    // the other texts are made new each time.
    AlertText changing(QString(), bold, &box);
    for (const auto& [text, font] : shown) {
        const std::string what = text.left(12).toStdString() + " in " + font.toString().toStdString();
        expectTheMeasuresOfItsLabel(AlertText(text, font, &box), "made with " + what);
        changing.setText(text);
        changing.setFont(font);
        expectTheMeasuresOfItsLabel(changing, "changed to " + what);
    }

    AlertButton retry(QStringLiteral("Retry"), AlertActionStyle::standard, &box);
    retry.setFont(GridGeometry::font(17));
    AlertButton changed(QStringLiteral("OK"), AlertActionStyle::standard, &box);
    changed.setFont(GridGeometry::font(17));
    // Taken before the text changes, to prove that the later size is not simply the old one.
    const QSize ok = changed.sizeHint();
    changed.setText(QStringLiteral("Retry"));
    EXPECT_EQ(changed.sizeHint(), retry.sizeHint());
    EXPECT_NE(changed.sizeHint(), ok);
    changed.setFont(GridGeometry::font(24));
    EXPECT_GT(changed.sizeHint().width(), retry.sizeHint().width()) << "a larger font, a wider button";
}

// The box paints its own look: a light grey panel with rounded corners over the dimmed window, a
// grey line over each button, the buttons' titles in blue, a held button grey.
TEST(AlertPanel, TheBoxAndItsButtonsShowTheirLook) {
    QWidget window;
    // A page of white text: the alert's texts stay dark on its light box.
    QPalette page = window.palette();
    page.setColor(QPalette::WindowText, Qt::white);
    window.setPalette(page);
    window.resize(375, 667);
    window.show();
    auto* alert = new AlertPanel(QStringLiteral("Error"), QStringLiteral("The server cannot be reached."));
    alert->addAction(QStringLiteral("Retry"), nullptr);
    alert->addAction(QStringLiteral("Close"), nullptr);
    alert->present(&window);
    QCoreApplication::processEvents();
    const QWidget* box = alert->findChild<QWidget*>(QStringLiteral("alertBox"));
    ASSERT_TRUE(box);
    const QList<QPushButton*> buttons = box->findChildren<QPushButton*>();
    ASSERT_EQ(buttons.size(), 2);
    // Set before the grab, which paints the widgets in their state at that moment.
    buttons[1]->setDown(true);
    const QImage shot = window.grab().toImage();
    // Maps a point from the widget to the window and reads that pixel of the shot. Points and
    // pixels agree at a device pixel ratio of 1.
    const auto colourAt = [&](const QWidget* widget, QPoint point) {
        return shot.pixelColor(widget->mapTo(&window, point)).rgb();
    };

    // Four rows down is inside the panel but above its texts. The corner pixel lies outside the
    // rounding, so the dimmed window shows there.
    EXPECT_EQ(colourAt(box, {box->width() / 2, 4}), QColor(0xf2, 0xf2, 0xf2).rgb());
    EXPECT_NE(colourAt(box, {0, 0}), QColor(0xf2, 0xf2, 0xf2).rgb()) << "the corners are rounded";
    // Row 0 of a button is its line and row 4 its body; x = 2 keeps clear of the title.
    for (const QPushButton* button : buttons)
        EXPECT_EQ(colourAt(button, {2, 0}), QColor(0xc8, 0xc8, 0xc8).rgb()) << button->text().toStdString();
    EXPECT_EQ(colourAt(buttons[0], {2, 4}), QColor(0xf2, 0xf2, 0xf2).rgb());
    EXPECT_EQ(colourAt(buttons[1], {2, 4}), QColor(0xdc, 0xdc, 0xdc).rgb()) << "a held button is grey";
    // Only pixels of the exact blue count. Smoothed edges of the letters blend with the background
    // and are left out, so a low threshold is enough to prove a drawn title.
    int blue = 0;
    const QRect title = buttons[0]->geometry().translated(box->mapTo(&window, QPoint()));
    for (int y = title.top(); y <= title.bottom(); ++y)
        for (int x = title.left(); x <= title.right(); ++x)
            if (shot.pixelColor(x, y).rgb() == QColor(0x00, 0x7a, 0xff).rgb())
                ++blue;
    EXPECT_GT(blue, 10) << "the title is drawn in blue";
    const QLabel* heading = box->findChild<QLabel*>();
    ASSERT_TRUE(heading);
    const QRect headingArea = heading->geometry().translated(box->mapTo(&window, QPoint()));
    // Lightness runs from 0 to 255, so below 60 only dark strokes count, not the light panel at
    // 242.
    int dark = 0;
    for (int y = headingArea.top(); y <= headingArea.bottom(); ++y)
        for (int x = headingArea.left(); x <= headingArea.right(); ++x)
            if (shot.pixelColor(x, y).lightness() < 60)
                ++dark;
    EXPECT_GT(dark, 10) << "the title is dark";
}

// The caching result's alert has no title: its text stands at the top of the box, lowered by its
// drop alone, and the line over its button runs from side to side.
TEST(AlertPanel, TheCachingResultShowsItsTextAtTheTopAndItsLineAcrossTheBox) {
    QWidget window;
    window.resize(375, 667);
    window.show();
    auto* alert = new CacheDilog(QString(), QStringLiteral("The pages were stored."));
    alert->addAction(QStringLiteral("OK"), nullptr);
    alert->present(&window);
    QCoreApplication::processEvents();
    QWidget* box = alert->findChild<QWidget*>(QStringLiteral("alertBox"));
    ASSERT_TRUE(box);
    const QPushButton* ok = box->findChild<QPushButton*>();
    ASSERT_TRUE(ok);
    // The box is grabbed alone, so rows of the image are rows of the box and can be compared with
    // the button's position.
    const QImage shot = box->grab().toImage();
    int firstTextRow = -1;
    for (int y = 0; y < ok->y() && firstTextRow < 0; ++y)
        for (int x = 0; x < shot.width(); ++x)
            if (shot.pixelColor(x, y).lightness() < 100) {
                // The break leaves the inner loop only; the outer one ends because firstTextRow is
                // no longer negative. If no text is found, -1 fails the lower bound below.
                firstTextRow = y;
                break;
            }
    EXPECT_GE(firstTextRow, 36);
    EXPECT_LE(firstTextRow, 48) << "no empty band above the text";
    // QRect::bottom() is the last row inside the rectangle, hence the height less one.
    EXPECT_EQ(ok->geometry().bottom(), box->height() - 1) << "the button stands at the foot";
    // The outer two points each have 14 columns between them and their side of the box.
    for (int x : {14, box->width() / 2, box->width() - 15})
        EXPECT_EQ(shot.pixelColor(x, ok->y()).rgb(), QColor(0xc8, 0xc8, 0xc8).rgb()) << "line at " << x;
}

// The caching alerts end their texts as an alert with the same texts does: no empty band lies between
// the last text and the line over the button, with or without a title.
TEST(AlertPanel, TheCachingResultsBoxEndsUnderItsTextsAsAnyAlertDoes) {
    QWidget window;
    window.resize(375, 667);
    window.show();
    // The rows from the last dark row of the texts to the line over the button.
    const auto bandUnderTexts = [&window](AlertPanel* alert) {
        alert->addAction(QStringLiteral("OK"), nullptr);
        alert->present(&window);
        QCoreApplication::processEvents();
        QWidget* box = alert->findChild<QWidget*>(QStringLiteral("alertBox"));
        const QPushButton* ok = box ? box->findChild<QPushButton*>() : nullptr;
        // ASSERT macros need a function returning void, so a missing box or button is reported as
        // -1, which the callers' ASSERT_GT turns into a failure.
        if (!ok)
            return -1;
        const QImage shot = box->grab().toImage();
        int lastTextRow = -1;
        // Stops above the button, so that its title is not taken for text. Each dark row
        // overwrites the one before, which leaves the lowest: with text ending at row 84 and the
        // button at 100, the band is 16.
        for (int y = 0; y < ok->y(); ++y)
            for (int x = 0; x < shot.width(); ++x)
                if (shot.pixelColor(x, y).lightness() < 100)
                    lastTextRow = y;
        alert->dismiss();
        return ok->y() - lastTextRow;
    };
    const struct {
        QString title;
        QString message;
    } texts[] = {
        {QString(), QStringLiteral("The pages were stored.")},
        {QStringLiteral("Sending"), QStringLiteral("Record 1 of 3")},
    };
    for (const auto& text : texts) {
        const int plain = bandUnderTexts(new AlertPanel(text.title, text.message));
        const int caching = bandUnderTexts(new CacheDilog(text.title, text.message));
        ASSERT_GT(plain, 0);
        ASSERT_GT(caching, 0);
        // Only a larger band fails, with four rows of tolerance; a tighter one passes.
        EXPECT_LE(caching, plain + 4) << text.message.toStdString();
    }
}

} // namespace
