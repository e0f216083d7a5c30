#include "DecodedPage.h"
#include "PageRunnerFixture.h"
#include "PageStreamBuilder.h"

#include "controls/ControlBlock.h"
#include "controls/Input.h"
#include "controls/ScrollView.h"

#include <QApplication>
#include <QTest>

namespace {

constexpr int streamVersion = 17;

// A long form as the server writes it: a row per line of a label and an input "q<n>" holding n,
// with far more rows than one screenful shows.
QByteArray longFormStream(int rows) {
    PageStreamBuilder builder(streamVersion);
    XMLEntity header;
    header.bitmap = 1;
    header.bgColor = QStringLiteral("#FFFFFF");
    header.fgColor = QStringLiteral("#000000");
    builder.header(header);
    for (int row = 0; row < rows; ++row) {
        TextEntity label;
        label.point_x = 1;
        label.point_y = row + 1;
        label.size = 1;
        label.value = QStringLiteral("L%1").arg(row);
        builder.add(label);
        builder.add(numberedInput(row, 5));
    }
    return builder.data();
}

// A page of one input.
QByteArray shortPage(const QString& param) {
    PageStreamBuilder builder(streamVersion);
    XMLEntity header;
    header.bitmap = 1;
    InputEntity input;
    input.point_x = 1;
    input.point_y = 2;
    input.size = 1;
    input.width = 6;
    input.type = 1;
    input.param = param;
    return builder.header(header).add(input).data();
}

class FirstScreenful : public PageRunnerTest {
protected:
    static constexpr int rows = 400;

    void SetUp() override {
        PageRunnerTest::SetUp();
        globe()->serverByteStringVision = streamVersion;
        controller->show();
        QCoreApplication::processEvents();
    }

    // The long form handed to the controller as its arrival does, without turning the event loop.
    void arriveLong() {
        controller->notice(decodedPage(longFormStream(rows), streamVersion));
        ASSERT_TRUE(controller->pageBuildPending()) << "the long form shows its first screenful first";
        ASSERT_LT(controller->controls().allInputs.size(), rows);
    }

    QStringList inputParams() const {
        QStringList params;
        for (QWidget* control : controller->allInputs())
            params.append(controller->inputEntity(control)->param);
        return params;
    }

    static QStringList allParams() {
        QStringList params;
        for (int row = 0; row < rows; ++row)
            params.append(QStringLiteral("q%1").arg(row));
        return params;
    }
};

TEST_F(FirstScreenful, ShowsTheVisibleControlsThenBuildsTheRestInPageOrder) {
    arriveLong();
    const QList<QPointer<QWidget>> first = controller->controls().allInputs;
    ASSERT_FALSE(first.isEmpty());
    const int visible = controller->contentView()->height();
    for (const QPointer<QWidget>& input : first)
        EXPECT_TRUE(input->isVisible());
    EXPECT_GT(first.last()->geometry().bottom(), visible - globe()->clospan_height);

    ASSERT_TRUE(waitUntil([this] { return !controller->pageBuildPending(); }));
    EXPECT_EQ(inputParams(), allParams());
    const QList<QWidget*> content = ControlBlock::controlsOf(controller->contentView()->contentView());
    EXPECT_EQ(content.size(), 2 * rows);
    EXPECT_TRUE(content.last()->isVisible());
    EXPECT_GT(controller->contentView()->contentSize().height(), content.last()->geometry().bottom());
    EXPECT_EQ(globe()->currentInput.get(), controller->allInputs().first()) << "the initial focus";
}

TEST_F(FirstScreenful, ACommitRightAfterArrivalCarriesEveryInput) {
    arriveLong();
    const QString request = controller->setCommitParam(QStringLiteral("go"));
    QString expected = QStringLiteral("go");
    for (int row = 0; row < rows; ++row)
        expected += QStringLiteral("&q%1=%1").arg(row);
    EXPECT_EQ(request, expected);
    EXPECT_FALSE(controller->pageBuildPending());
}

// The operator's first tap lands on the first screenful; the page it meets is whole, and the focus
// walks the inputs in page order from the tapped one.
TEST_F(FirstScreenful, OperatorInputMeetsTheWholePageInFocusOrder) {
    arriveLong();
    auto* tapped = qobject_cast<Input*>(controller->controls().allInputs.value(1).data());
    ASSERT_TRUE(tapped);
    QTest::mouseClick(tapped, Qt::LeftButton, Qt::NoModifier, tapped->rect().center());
    EXPECT_FALSE(controller->pageBuildPending());
    EXPECT_EQ(inputParams(), allParams());

    QStringList walked;
    QWidget* at = tapped;
    for (int step = 0; step < rows; ++step) {
        controller->tabPressed(at, true);
        QWidget* next = globe()->currentInput.get();
        if (!next || next == at)
            break;
        walked.append(controller->inputEntity(next)->param);
        at = next;
    }
    EXPECT_EQ(walked, allParams().mid(2));
}

// A server message builds over the page on screen: the page under it is whole.
TEST_F(FirstScreenful, TheNextPageFindsTheWholeOfThisOne) {
    arriveLong();
    globe()->hasMessage = true;
    controller->notice(decodedPage(shortPage(QStringLiteral("note")), streamVersion));
    globe()->hasMessage = false;

    EXPECT_FALSE(controller->pageBuildPending());
    EXPECT_EQ(inputParams(), allParams() << QStringLiteral("note"));
}

TEST_F(FirstScreenful, APageReplacingItGetsNoneOfItsRest) {
    arriveLong();
    controller->notice(decodedPage(shortPage(QStringLiteral("next")), streamVersion));
    // Turns of the event loop, where a rest still held would be built.
    waitAndSeeNothing(100);

    EXPECT_FALSE(controller->pageBuildPending());
    EXPECT_EQ(inputParams(), QStringList{QStringLiteral("next")});
    EXPECT_EQ(ControlBlock::controlsOf(controller->contentView()->contentView()).size(), 1);
}

TEST_F(FirstScreenful, AShortPageIsBuiltWholeAtOnce) {
    controller->notice(decodedPage(longFormStream(100), streamVersion));
    EXPECT_FALSE(controller->pageBuildPending());
    EXPECT_EQ(controller->controls().allInputs.size(), 100);
}

} // namespace
