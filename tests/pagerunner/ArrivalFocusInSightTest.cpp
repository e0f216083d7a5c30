#include "DecodedPage.h"
#include "PageRunnerFixture.h"
#include "PageStreamBuilder.h"
#include "ShownInWindow.h"

#include "controls/Input.h"
#include "controls/ScrollView.h"

#include <QApplication>
#include <QTest>

// A page that arrives with its focused input below the window's foot shows that input at once,
// above the keyboard it brings up, and keeps it there through the rest of its build and a layout:
// what is typed goes into an input the operator sees.

namespace {

constexpr int streamVersion = 17;
constexpr int inputs = 20;
constexpr int focusedRow = 17;
constexpr int keyboardHeight = 216;
constexpr int roomAboveKeyboard = 60;

// Twenty inputs down a long form, the one of row 17 with the focus byte, and Send at the foot.
QByteArray formFocusedBelowTheFoot(int focus) {
    PageStreamBuilder builder(streamVersion);
    XMLEntity header;
    header.bitmap = 1;
    header.bgColor = QStringLiteral("#FFFFFF");
    header.fgColor = QStringLiteral("#000000");
    builder.header(header);
    for (int row = 0; row < inputs; ++row) {
        InputEntity input = numberedInput(row, 2);
        input.point_y = 3 + 4 * row;
        input.defaultValue.clear();
        input.format = 3;
        input.focus = row == focusedRow ? focus : 0;
        builder.add(input);
    }
    ButtonEntity send;
    send.type = 2;
    send.value = QStringLiteral("Send");
    send.url = QStringLiteral("sent");
    send.point_x = 2;
    send.point_y = 3 + 4 * inputs;
    send.size = 1;
    send.width = 10;
    send.height = 2;
    return builder.add(send).data();
}

struct Arrival {
    const char* name;
    int focus;
    // What lies under the input: the keyboard's band, or only the window's foot.
    int band;
};

class ArrivalFocusInSight : public PageRunnerTest {
protected:
    void SetUp() override {
        PageRunnerTest::SetUp();
        globe()->serverByteStringVision = streamVersion;
        globe()->mDefaultKeyBoardHeight = keyboardHeight;
        globe()->mKeyBoardHeight = 0;
        controller->show();
        QApplication::setActiveWindow(controller);
        waitUntil([this] { return controller->isActiveWindow(); });
    }

    Input* focused() const { return qobject_cast<Input*>(controller->allInputs().value(focusedRow)); }
};

TEST_F(ArrivalFocusInSight, TheFocusedInputShowsAboveTheKeyboardAndTakesWhatIsTyped) {
    const QList<Arrival> arrivals{
        {"focus 3, with the keyboard", 3, keyboardHeight + roomAboveKeyboard},
        {"focus 2, without the keyboard", 2, 0},
    };
    for (const Arrival& arrival : arrivals) {
        arrive(decodedPage(formFocusedBelowTheFoot(arrival.focus), streamVersion));
        Input* input = focused();
        ASSERT_TRUE(input) << arrival.name;
        ASSERT_EQ(globe()->currentInput.get(), input) << arrival.name;
        const int line = globe()->screenHight - arrival.band;
        EXPECT_TRUE(wholeAbove(input, line)) << arrival.name;

        // The rest of the page's start, the page fitting's glide, and a layout at the same size.
        QCoreApplication::processEvents();
        waitUntil([this] { return !controller->contentView()->glide(); });
        controller->screenRotation(375, 667, BaseViewController::portrait);
        QCoreApplication::processEvents();
        EXPECT_TRUE(wholeAbove(input, line)) << arrival.name << ": after the page's later steps";

        ASSERT_TRUE(waitUntil([input] { return input->hasFocus(); })) << arrival.name;
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("42"));
        EXPECT_EQ(input->text(), QStringLiteral("42")) << arrival.name;
        EXPECT_TRUE(wholeAbove(input, line)) << arrival.name << ": while typed into";
    }
}

} // namespace
