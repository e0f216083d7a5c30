/*
 * Builds answers that are oversized, malformed or encrypted with another key, and has a test
 * server serve them to a complete terminal. The helper functions produce the bytes, the tests
 * write them out as files, and the terminal asks for them either as its start page or through a
 * button jump. The fixture then reads the outcome from the live widgets: the visible dialog, the
 * texts and buttons of the current page, and the loading view. Files and properties are written
 * before the terminal starts, and what follows is polled with waitUntil().
 */
#include "FrameBuilder.h"
#include "LogCapture.h"
#include "PageStreamBuilder.h"
#include "ServedTerminal.h"
#include "ServerCrypto.h"

#include "controls/AlertPanel.h"
#include "controls/Button.h"
#include "controls/Text.h"
#include "core/Globe.h"
#include "core/Tools.h"

#include <QMainWindow>
#include <QWidget>

#include <gtest/gtest.h>

#include <sys/resource.h>
#include <zlib.h>

#include <functional>
#include <iostream>

// Answers no real server sends, served as they stand on the wire to the whole terminal: each ends
// in the error dialog with its code, over the page shown before, in bounded time and memory, and
// the terminal goes on to the next page afterwards.

namespace {

// The peak resident size of this process so far.
qint64 peakMegabytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    // Linux gives ru_maxrss in kilobytes, so 2097152 becomes 2048. The peak never falls, so the
    // difference of two readings shows only growth beyond the earlier peak.
    return usage.ru_maxrss / 1024;
}

// The label and the target are the same string, so a test can find the button by the name of the
// page it leads to.
ButtonEntity jumpTo(const QString& url, int row) {
    ButtonEntity e;
    e.type = 1;
    e.value = url;
    e.url = url;
    e.point_y = row;
    e.size = 1;
    e.width = 20;
    return e;
}

// Jump i goes to row i + 2, so nine jumps take rows 2 to 10.
QByteArray pageWithText(const QString& value, const QStringList& jumps = {}) {
    XMLEntity header;
    header.bitmap = 1;
    TextEntity text;
    text.value = value;
    PageStreamBuilder builder;
    builder.header(header).add(text);
    for (int i = 0; i < jumps.size(); ++i)
        builder.add(jumpTo(jumps[i], i + 2));
    return builder.data();
}

// The same small entity repeated compresses very well, so a short answer can unpack into a huge
// number of controls.
QByteArray manyTexts(int count) {
    XMLEntity header;
    header.bitmap = 1;
    PageStreamBuilder builder;
    builder.header(header);
    TextEntity text;
    text.value = QStringLiteral("t");
    for (int i = 0; i < count; ++i)
        builder.add(text);
    return builder.data();
}

// A single entity asks for 255 * 255 = 65025 slots without sending any content for them.
QByteArray largestGrid() {
    XMLEntity header;
    header.bitmap = 1;
    GridEntity grid;
    grid.cols = 255;
    grid.rows = 255;
    return PageStreamBuilder().header(header).add(grid).data();
}

// A one-slot grid whose regions nest that deep, the innermost holding the text.
QByteArray nestedRegions(int depth, const QString& innermost) {
    XMLEntity header;
    header.bitmap = 1;
    GridEntity grid;
    grid.cols = 1;
    grid.rows = 1;
    grid.cellwidth = 6;
    grid.cellheight = 1;
    grid.point_x = 1;
    grid.point_y = 2;
    grid.param = u"g"_qs;
    PageStreamBuilder builder;
    builder.header(header).add(grid);
    GridCellsEntity region;
    // Every region covers just slot 1,1. Since none is closed before the next is added, each one
    // lies inside the one before.
    region.x1 = region.x2 = region.y1 = region.y2 = 1;
    for (int i = 0; i < depth; ++i)
        builder.add(region);
    TextEntity text;
    text.value = innermost;
    text.size = 1;
    text.width = 6;
    builder.add(text);
    // One close for each opened region keeps the stream balanced, so the depth is the only unusual
    // thing about it.
    for (int i = 0; i < depth; ++i)
        builder.closeRegion();
    return builder.data();
}

// Distinct frames that all claim to be the first of two.
QByteArray endlessFirstFrames(int count) {
    // The padded number makes each payload different: frame 7 carries "7" and 199 dots. The second
    // frame never comes, and 20000 such frames add up to 4000000 payload bytes.
    QByteArray wire;
    for (int i = 0; i < count; ++i)
        wire += buildFrame({2, 1, 0, QByteArray::number(i).leftJustified(200, '.')});
    return wire;
}

// A zlib stream of that many zero bytes, made a megabyte at a time.
QByteArray zerosDeflated(qint64 size) {
    const QByteArray zeros(1 << 20, '\0');
    z_stream stream{};
    deflateInit(&stream, Z_BEST_COMPRESSION);
    QByteArray out;
    char room[1 << 16];
    // The last pass is the one with at most a megabyte left, and it finishes the stream: 1100 MB
    // takes 1100 passes. Zero is let in so that a size of 0 still gives a complete, empty stream.
    for (qint64 left = size; left >= 0; left -= zeros.size()) {
        stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(zeros.constData()));
        stream.avail_in = uInt(qMin<qint64>(left, zeros.size()));
        const int flush = left <= zeros.size() ? Z_FINISH : Z_NO_FLUSH;
        // A full output buffer means deflate may hold more, so it is called again. Once room is
        // left over, the input is used up and next_in may be set anew.
        do {
            stream.next_out = reinterpret_cast<Bytef*>(room);
            stream.avail_out = sizeof room;
            deflate(&stream, flush);
            out.append(room, qsizetype(sizeof room - stream.avail_out));
        } while (stream.avail_out == 0);
        if (flush == Z_FINISH)
            break;
    }
    deflateEnd(&stream);
    return out;
}

// A frame header announcing a full frame, and the first bytes of its payload.
QByteArray trickleStart() {
    // Of the 65535 payload bytes announced, 40 are kept.
    return buildFrame({1, 1, 0, QByteArray(65535, 'p')}).left(13 + 40);
}

// The name serves as file name, button label and jump target. The wire is a function, so a large
// answer is built only when its file is written.
struct Hostile {
    QString name;
    std::function<QByteArray()> wire;
    QString code;
};

const QByteArray otherKey = QByteArrayLiteral("ZYXWVUTSRQPONMLKJIHGFEDCBA543210");

// Flag 0x08 goes with compressed data and 0x01 with encrypted data. Code 40 is expected where the
// page content itself is refused, 94 where the frames or the decryption fail. The bomb unpacks to
// 1100 MB, more than the 800 MB of growth the test allows, and the 15 bytes of "short" do not fill
// one 16-byte cipher block.
const QList<Hostile>& hostileAnswers() {
    static const QList<Hostile> answers = {
        {u"texts"_qs, [] { return buildAnswer(ServerCrypto::compress(manyTexts(200000)), 0x08); }, u"40"_qs},
        {u"grid"_qs, [] { return buildAnswer(largestGrid(), 0); }, u"40"_qs},
        {u"frames"_qs, [] { return endlessFirstFrames(20000); }, u"94"_qs},
        {u"bomb"_qs, [] { return buildAnswer(zerosDeflated(qint64(1100) << 20), 0x08); }, u"40"_qs},
        {u"otherkey"_qs,
         [] { return buildAnswer(*ServerCrypto::encrypt(pageWithText(u"stolen"_qs), otherKey), 0x01); },
         u"94"_qs},
        {u"short"_qs, [] { return buildAnswer(QByteArray(15, 'x'), 0x01); }, u"94"_qs},
        {u"cut"_qs,
         [] { return buildAnswer(ServerCrypto::encrypt(pageWithText(u"cut"_qs), otherKey)->left(37), 0x01); },
         u"94"_qs},
        {u"deep"_qs, [] { return buildAnswer(nestedRegions(33, u"deep"_qs), 0); }, u"40"_qs},
    };
    return answers;
}

class HostileAnswer : public ServedTerminal {
protected:
    // findChildren() also returns hidden panels, hence the visibility check. Null means no dialog
    // is up.
    AlertPanel* shownDialog() {
        for (AlertPanel* dialog : delegate.window()->findChildren<AlertPanel*>())
            if (dialog->isVisible())
                return dialog;
        return nullptr;
    }

    Button* button(const QString& value) const {
        for (Button* button : controller->controls().allButtons)
            if (button && button->buttonEntity->value == value)
                return button;
        return nullptr;
    }

    // Gives an empty string while there is no first text, so it can be polled during a page
    // change.
    QString shownText() const {
        const auto& texts = controller->controls().allTexts;
        return texts.isEmpty() || !texts.first() ? QString() : texts.first()->text();
    }

    bool loadingShown() const {
        QWidget* loading = Globe::getInstall()->mProgress.get().data();
        return loading && loading->isVisible();
    }
};

TEST_F(HostileAnswer, EachEndsInTheErrorDialogOverThePreviousPage) {
    QStringList jumps{u"next"_qs};
    for (const Hostile& answer : hostileAnswers()) {
        write(answer.name + u".raw"_qs, answer.wire());
        jumps.append(answer.name);
    }
    write(u"index"_qs, pageWithText(u"first"_qs, jumps));
    write(u"next"_qs, pageWithText(u"next"_qs));
    // Read after the answers are built, so that making them does not count as growth, and before
    // the terminal starts, so that its own use does.
    const qint64 before = peakMegabytes();
    startTerminal();
    ASSERT_TRUE(waitUntil([&] { return shownText() == u"first"_qs; }));

    for (const Hostile& answer : hostileAnswers()) {
        // Looked up afresh on each pass, which works only if the previous refusal left the first
        // page and its buttons in place.
        Button* jump = button(answer.name);
        ASSERT_TRUE(jump) << answer.name.toStdString();
        controller->buttonRequestData(jump);
        ASSERT_TRUE(waitUntil([&] { return shownDialog() != nullptr; }, 30000)) << answer.name.toStdString();
        AlertPanel* dialog = shownDialog();
        EXPECT_EQ(dialog->message(), u"ErrorCode:"_qs + answer.code) << answer.name.toStdString();
        EXPECT_TRUE(dialog->actionTitles().contains(Tools::getLocalizedString(u"cant_retry"_qs)));
        EXPECT_EQ(shownText(), u"first"_qs) << answer.name.toStdString();
        EXPECT_FALSE(loadingShown()) << answer.name.toStdString();
        EXPECT_FALSE(Globe::getInstall()->isCommit) << answer.name.toStdString();
        std::cout << answer.name.toStdString() << ": peak " << peakMegabytes() << " MB\n";
        // Must go before the next jump, or shownDialog() would find this dialog instead of the new
        // one.
        dialog->dismiss();
    }
    // Sanitizer builds keep freed memory aside for a while; the refused answers would take
    // gigabytes.
    EXPECT_LT(peakMegabytes() - before, 800);

    controller->buttonRequestData(button(u"next"_qs));
    EXPECT_TRUE(waitUntil([&] { return shownText() == u"next"_qs; }));
}

TEST_F(HostileAnswer, TrickledAnswerEndsWithTheReadTimeOut) {
    // The start page itself is the trickled answer, so there is no earlier page to check here.
    write(u"index.raw"_qs, trickleStart());
    RWFile::getInstance()->copyFile();
    // Set before the terminal starts, so that it runs with the short time-out.
    RWFile::getInstance()->writePropertiesToFile(u"upload_timeout_default"_qs, u"2"_qs);
    startTerminal({u"--chunk"_qs, u"1"_qs, u"--pause"_qs, u"1000"_qs});
    ASSERT_TRUE(waitUntil([&] { return shownDialog() != nullptr; }));
    EXPECT_EQ(shownDialog()->message(), u"ErrorCode:0003"_qs);
    EXPECT_FALSE(loadingShown());
}

TEST_F(HostileAnswer, AGridNestedWithinTheLimitDrawsItsInnermostText) {
    write(u"index.raw"_qs, buildAnswer(nestedRegions(30, u"deep"_qs), 0));
    startTerminal();
    Text* deep = nullptr;
    ASSERT_TRUE(waitUntil([&] {
        // Finding the text is not enough: the wait goes on until it is also visible.
        for (Text* text : controller->controls().allTexts)
            if (text && text->text() == u"deep"_qs)
                deep = text;
        return deep && deep->isVisible();
    }));
    EXPECT_FALSE(deep->size().isEmpty());
    EXPECT_EQ(shownDialog(), nullptr);
}

// An encrypted answer ends in the cipher's zero fill: that is where the page ends, nothing to log.
TEST_F(HostileAnswer, TheZeroFillOfAnEncryptedAnswerEndsThePageQuietly) {
    // The start page goes in clear and ends in a byte that names no entity, which is logged.
    write(u"index"_qs, pageWithText(u"first"_qs, {u"next"_qs}) + QByteArray(1, '\x7e'));
    const QByteArray next = pageWithText(u"next"_qs);
    // With a length that is a multiple of 16 there would be no fill to test. A page of 50 bytes,
    // for example, gets 14 zero bytes to reach 64.
    ASSERT_NE(next.size() % 16, 0) << "the answer needs a fill";
    write(u"next"_qs, next);
    // Created before the terminal starts, so that it catches what the start page logs.
    LogCapture log("tarvo.pagelink");
    startTerminal();
    ASSERT_TRUE(waitUntil([&] { return shownText() == u"first"_qs; }));
    ASSERT_EQ(log.count(u"names no entity"_qs), 1);
    controller->buttonRequestData(button(u"next"_qs));
    ASSERT_TRUE(waitUntil([&] { return shownText() == u"next"_qs; }));
    EXPECT_EQ(server.requests().last()["flags"].toInt() & 0x01, 1) << "the answer came encrypted";
    // Still the one entry from the start page. That entry proved the capture works, so an
    // unchanged count means the fill logged nothing.
    EXPECT_EQ(log.count(u"names no entity"_qs), 1);
}

} // namespace
