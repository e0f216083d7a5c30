/*
 * Checks a text control's lines, drawing, frame, font, colours and alignment. The layout and
 * drawing tests build the expected result with Qt itself, from one layout or one drawText call for
 * the whole text, and require the control's piecewise work to equal it exactly. The other tests
 * construct a control from an entity and compare its geometry with numbers from the grid.
 * Constructing a control also updates the shared extents in globe(), so tests that read or change
 * those do it around the construction.
 */
#include "ControlsFixture.h"

#include "controls/Text.h"
#include "controls/TextLines.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPixmap>
#include <QTextLayout>

#include <cmath>

namespace {

class TextControl : public ControlsTest {
protected:
    // A text of capitals long enough to fill between two and three lines of the given width.
    static QString wrappingTo3Lines(const QFont& font, qreal width) {
        // With a width of 160 and a letter 12 wide, 2.5 * 160 / 12 gives 33 letters. 13 fit on a
        // line, so they fill lines of 13, 13 and 7. The half line to spare keeps the count at
        // three when the font differs a little.
        const qreal letter = QFontMetricsF(font).horizontalAdvance(QLatin1Char('W'));
        return QString(static_cast<int>(2.5 * width / letter), QLatin1Char('W'));
    }
};

// Words of two scripts, so that lines break inside words and fonts fall back.
QString mixedText(int length) {
    const QString words[] = {QStringLiteral("Lot "), QStringLiteral("4711 "), QStringLiteral("パレット"),
                             QStringLiteral("W"),    QStringLiteral("\n"),    QStringLiteral("出荷 ")};
    QString text;
    // The i / 3 term shifts the order, so the words do not simply follow each other in turn: the
    // indexes run 0, 1, 2, 4, 5, 0, 2, 3, 4 and then repeat.
    for (int i = 0; text.size() < length; ++i)
        text += words[(i * 7 + i / 3) % 6];
    // The last word may be cut, which gives exactly the length asked for.
    return text.left(length);
}

// Laid out a piece at a time, a long text breaks into the lines of one layout of all of it.
TEST_F(TextControl, LinesOfPiecesAreTheLinesOfTheWholeText) {
    const QFont font = Text(text(1, 1, 4, 1, QStringLiteral("x"))).font();
    // The narrow widths wrap lines in the middle of words. At a million points lines should end
    // only at the line breaks, so very long lines are covered as well.
    for (const qreal width : {120.0, 375.0, 1.0e6}) {
        SCOPED_TRACE(width);
        const QString whole = mixedText(40000);
        QString shown = whole;
        // QTextLayout starts a new line at a line separator, not at a newline character. One
        // character replaces one, so line starts still compare with positions in the original
        // text.
        shown.replace(QLatin1Char('\n'), QChar::LineSeparator);
        QTextLayout layout(shown, font);
        QTextOption option;
        option.setWrapMode(QTextOption::WrapAnywhere);
        layout.setTextOption(option);
        layout.beginLayout();
        QList<int> starts;
        qreal height = 0;
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
            line.setLineWidth(width);
            starts.append(line.textStart());
            height += line.height();
        }
        layout.endLayout();

        const TextLines lines(whole, font, width);
        QList<int> pieceStarts;
        for (const TextLines::Line& line : lines.lines())
            pieceStarts.append(line.start);
        EXPECT_EQ(pieceStarts, starts);
        // Two heights are checked: the sum of the line heights against the layout, and the painted
        // height below against the rectangle that font metrics give for the same text.
        EXPECT_DOUBLE_EQ(lines.summedHeight(), height);
        const QRectF painted =
            QFontMetricsF(font).boundingRect(QRectF(0, 0, width, 1.0e7), Qt::TextWrapAnywhere, whole);
        EXPECT_DOUBLE_EQ(lines.paintedHeight(), painted.height());
        EXPECT_DOUBLE_EQ(lines.naturalWidth(), painted.width());
    }
}

// Drawn line by line, a text looks as the painter draws it all at once.
TEST_F(TextControl, LinesDrawnOneByOneLookAsTheWholeTextDrawn) {
    const struct {
        QString value;
        int width;
        int mode;
    } cases[] = {
        {mixedText(300), 10, 1},      {mixedText(200), 7, 5},
        {mixedText(250), 12, 4},      {QStringLiteral("First\nSecond"), 0, 1},
        {QStringLiteral("Hi"), 9, 5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value.toStdString());
        // Height 0 leaves the number of rows to the text, so the wrapped cases get a control as
        // tall as their lines.
        auto entity = text(1, 1, c.width, 0, c.value);
        entity->mode = c.mode;
        entity->bgColor = QStringLiteral("#FFFFFF");
        entity->fgColor = QStringLiteral("#000000");
        Text control(entity, &window);
        const QImage drawn = control.grab().toImage();

        const Qt::Alignment across = c.mode == 4   ? Qt::AlignRight
                                     : c.mode == 5 ? Qt::AlignHCenter
                                                   : Qt::AlignLeft;
        // The same wrapping as the control's, so both sides break lines at the same characters.
        const int flags = Qt::TextWrapAnywhere | int(across);
        const QRectF bounds(control.rect());
        const QRectF used = QFontMetricsF(control.font())
                                .boundingRect(QRectF(0, 0, bounds.width(), 1.0e6), flags, control.text());
        // Never larger than the control, so text that overflows is clipped at the same edge in
        // both pictures.
        QRectF r(0, 0, std::min(used.width(), bounds.width()), std::min(used.height(), bounds.height()));
        const qreal spare = bounds.width() - r.width();
        // drawText aligns lines only within r, which is as wide as the widest line, so r itself
        // has to be moved as well. In a control of 160 with a widest line of 150 it starts at 10
        // for right and at 5 for centred.
        r.moveLeft(across == Qt::AlignRight ? spare : across == Qt::AlignHCenter ? spare / 2 : 0);
        QPixmap whole(control.size());
        whole.fill(Qt::white);
        QPainter painter(&whole);
        painter.setPen(Qt::black);
        painter.setFont(control.font());
        painter.drawText(r, flags, control.text());
        painter.end();
        // QImage compares pixels meaningfully only in a common format, and a grab need not have
        // the format of the pixmap's image.
        EXPECT_EQ(drawn, whole.toImage().convertToFormat(drawn.format()));
    }
}

// A long belt is drawn from its first pieces only, and looks as the painter draws all of it: at the
// height of the whole line, even where a taller script comes only at its end.
TEST_F(TextControl, ABeltDrawnFromItsFirstPiecesLooksAsTheWholeLineDrawn) {
    // 19 characters a thousand times put the Japanese words far beyond the visible part. They may
    // still make the line taller and so move the centred text, which drawing only the first pieces
    // could miss.
    const QString latin = QStringLiteral("Lot 4711 pallet 12 ").repeated(1000);
    const QString cases[] = {QStringLiteral("Belt"), mixedText(30000),
                             latin + QStringLiteral("出荷 パレット")};
    for (const QString& value : cases) {
        SCOPED_TRACE(value.size());
        auto entity = text(1, 1, 0, 0, value);
        entity->name = QStringLiteral("DRAWBELT");
        entity->bgColor = QStringLiteral("#FFFFFF");
        entity->fgColor = QStringLiteral("#000000");
        Text control(entity, &window);
        const QImage drawn = control.grab().toImage();

        QPixmap whole(control.size());
        whole.fill(Qt::white);
        QPainter painter(&whole);
        painter.setPen(Qt::black);
        painter.setFont(control.font());
        // The single-line flag turns the newlines in the mixed text into spaces, so the whole
        // value stays on one line here.
        painter.drawText(QRectF(control.rect()), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                         value);
        painter.end();
        EXPECT_EQ(drawn, whole.toImage().convertToFormat(drawn.format()));
    }
}

TEST_F(TextControl, FontFollowsTheSizeScaleOnly) {
    auto entity = text(1, 1, 4, 1, QStringLiteral("Size"));
    entity->size = 2;
    // Set to a value that would show if it were used. The 18 has to come from size alone.
    entity->fontSize = 5;
    Text control(entity);
    EXPECT_FLOAT_EQ(control.fontPoints(), 18);
    EXPECT_EQ(control.font().pixelSize(), 18);
}

TEST_F(TextControl, WrappedTextIsAsHighAsItsLinesOfGrownRows) {
    // The text has to be measured in the font the control will use, and that depends on size. An
    // empty control with the same fields supplies it.
    auto probe = text(3, 3, 10, 0, QString());
    probe->size = 2;
    const QFont font = Text(probe).font();
    auto entity = text(3, 3, 10, 0, wrappingTo3Lines(font, 160));
    entity->size = 2;
    Text control(entity, &window);
    // Column 3 starts at 2 * 16 = 32 and half row 3 at 2 * 20 = 40. Size 2 makes rows 1.5 times as
    // high, so three lines take 180, but the width stays ten plain cells.
    EXPECT_EQ(control.geometry(), QRect(32, 40, 160, 3 * 40 * 1.5));
    EXPECT_FLOAT_EQ(globe()->highestUI, 40 + 180);
    EXPECT_FLOAT_EQ(globe()->widthestUI, 32 + 160);
}

TEST_F(TextControl, TextWithoutWidthIsAsWideAsItsTextAndAtLeastOneRow) {
    Text one(text(1, 1, 0, 0, QStringLiteral("Short")), &window);
    // Rounded up to whole points, since rounding down would leave the text slightly less room than
    // it needs.
    EXPECT_EQ(one.width(), std::ceil(QFontMetricsF(one.font()).horizontalAdvance(QStringLiteral("Short"))));
    EXPECT_EQ(one.height(), 40);

    // With rows of only 10 points the text is taller than a row, so the height comes from its two
    // lines instead of the one-row minimum.
    useGrid({16, 10, 12});
    Text two(text(1, 1, 0, 0, QStringLiteral("First\nSecond")), &window);
    EXPECT_EQ(two.height(),
              std::ceil(QFontMetricsF(two.font())
                            .boundingRect(QRectF(0, 0, 1e6, 1e6), 0, QStringLiteral("First\nSecond"))
                            .height()));
    EXPECT_GT(two.height(), 10);
}

TEST_F(TextControl, GivenRowsDecideTheHeight) {
    Text control(text(1, 1, 5, 2, QStringLiteral("Rows")), &window);
    // 5 cells of 16 wide and 2 rows of 40 high.
    EXPECT_EQ(control.size(), QSize(80, 80));
}

TEST_F(TextControl, NamesShowBatchValuesAndPopUpParameters) {
    globe()->previousBatchPageParams = QVariantMap{{QStringLiteral("qty"), QStringLiteral("12")}};
    globe()->popupDict = QVariantMap{{QStringLiteral("item"), QStringLiteral("A-100")}};
    // A name that starts with = is looked up in the batch values, and a key that is not there
    // shows nothing rather than the control's own text. A plain name is looked up in the pop-up's
    // parameters, but only while a pop-up is shown.
    const struct {
        const char* name;
        bool popupShows;
        const char* shown;
    } cases[] = {
        {"=qty", false, "12"},  {"=none", false, ""}, {"item", true, "A-100"},
        {"item", false, "Own"}, {"", true, "Own"},
    };
    for (const auto& c : cases) {
        globe()->isShowPopup = c.popupShows;
        auto entity = text(1, 1, 4, 1, QStringLiteral("Own"));
        entity->name = QString::fromLatin1(c.name);
        EXPECT_EQ(Text(entity).text(), QString::fromLatin1(c.shown)) << c.name;
    }
}

TEST_F(TextControl, BeltSpansTheScreenWhateverTheCaseOfItsName) {
    for (const QString& name : {QStringLiteral("DRAWBELT"), QStringLiteral("drawBelt")}) {
        // Cleared for each name, so a width recorded in the first round cannot affect the second.
        globe()->widthestUI = 0;
        auto entity = text(5, 3, 2, 0, QStringLiteral("Belt"));
        entity->name = name;
        Text control(entity, &window);
        EXPECT_TRUE(control.isBelt());
        // Column 5 and width 2 are ignored in favour of the full screen width, while half row 3
        // still sets the top at 40. The belt leaves the recorded page width alone.
        EXPECT_EQ(control.geometry(), QRect(0, 40, 375, 40));
        EXPECT_FLOAT_EQ(globe()->widthestUI, 0);
    }
}

TEST_F(TextControl, ColoursDefaultToWhiteOnClear) {
    Text plain(text(1, 1, 4, 1, QStringLiteral("C")));
    EXPECT_EQ(plain.textColor(), QColor(Qt::white));
    EXPECT_EQ(plain.backgroundColor().alpha(), 0);

    // Six hex digits are read with or without the leading #.
    auto entity = text(1, 1, 4, 1, QStringLiteral("C"));
    entity->fgColor = QStringLiteral("#0000FF");
    entity->bgColor = QStringLiteral("FFFF00");
    Text coloured(entity);
    EXPECT_EQ(coloured.textColor(), QColor(Qt::blue));
    EXPECT_EQ(coloured.backgroundColor(), QColor(Qt::yellow));

    // Neither is a six-digit colour: both fall back to the defaults, even the short form #FFF that
    // QColor itself would accept.
    entity->fgColor = QStringLiteral("xyz");
    entity->bgColor = QStringLiteral("#FFF");
    Text invalid(entity);
    EXPECT_EQ(invalid.textColor(), QColor(Qt::white));
    EXPECT_EQ(invalid.backgroundColor().alpha(), 0);
}

TEST_F(TextControl, ModeAlignsLinesAndPositionPlacesTheTextRect) {
    // Much larger than the word Hi, so there is spare room both ways and the placements can be
    // told apart.
    const QRectF bounds(0, 0, 200, 80);
    const struct {
        int mode;
        int position;
        bool right;
        bool centredAcross;
        bool bottom;
        bool centredDown;
    } cases[] = {
        {4, 0, true, false, false, false},  {5, 0, false, true, false, false},
        {1, 0, false, false, false, false}, {0, 10, true, false, true, false},
        {0, 15, false, true, false, true},  {4, 5, false, false, false, false},
    };
    for (const auto& c : cases) {
        auto entity = text(1, 1, 0, 0, QStringLiteral("Hi"));
        entity->mode = c.mode;
        entity->position = c.position;
        Text control(entity);
        const QRectF r = control.textRectForBounds(bounds);
        const qreal spareX = bounds.width() - r.width();
        const qreal spareY = bounds.height() - r.height();
        EXPECT_NEAR(r.x(),
                    c.right           ? spareX
                    : c.centredAcross ? spareX / 2
                                      : 0,
                    0.01)
            << c.mode << "/" << c.position;
        EXPECT_NEAR(r.y(),
                    c.bottom        ? spareY
                    : c.centredDown ? spareY / 2
                                    : 0,
                    0.01)
            << c.mode << "/" << c.position;
    }
}

TEST_F(TextControl, PositionIsStoredAsTwoCodes) {
    auto entity = text(1, 1, 4, 1, QStringLiteral("P"));
    entity->position = 9;
    // A single position number is split into two codes kept as strings. Position 0 means none is
    // given, and the list stays empty.
    EXPECT_EQ(Text(entity).typeArray, (QStringList{QStringLiteral("1"), QStringLiteral("2")}));
    entity->position = 0;
    EXPECT_TRUE(Text(entity).typeArray.isEmpty());
}

TEST_F(TextControl, VerticalAlignmentWithoutPosition) {
    Text control(text(1, 1, 0, 0, QStringLiteral("V")));
    const QRectF bounds(0, 0, 100, 90);
    // The text's height does not change with its alignment, so the spare room measured once serves
    // all three checks.
    const qreal spare = bounds.height() - control.textRectForBounds(bounds).height();
    EXPECT_EQ(control.textRectForBounds(bounds).y(), 0);
    // 2 puts the text at the bottom and 1 in the middle; before either call it stands at the top.
    // The setter acts on a control that already exists.
    control.setVerticalAlignment(2);
    EXPECT_EQ(control.textRectForBounds(bounds).y(), spare);
    control.setVerticalAlignment(1);
    EXPECT_EQ(control.textRectForBounds(bounds).y(), spare / 2);
}

TEST_F(TextControl, HiddenWhenVisibleIsSet) {
    auto entity = text(1, 1, 4, 1, QStringLiteral("H"));
    entity->visible = 1;
    Text control(entity, &window);
    // A child of an unshown window is never visible, so the window must be shown first for the
    // check to mean anything.
    window.show();
    EXPECT_FALSE(control.isVisible());
}

} // namespace
