/*
 * Each test prepares a page with submit(), which also triggers the request from the chosen origin,
 * and then looks at where the request went: the client's current address, the globe's
 * delayRequestUrl, the caught batch records or the page on display. A local server gives the
 * client something to connect to. The client and the globe outlive a single submit, so settle()
 * has to run between two of them. The main test compares every combination of conditions with one
 * small function that states the expected route.
 */
#include "InputSideFixture.h"

#include "controls/Button.h"
#include "controls/Text.h"
#include "pagelink/SocketErrorHandler.h"
#include "pagelink/TCPSocketClient.h"

#include <QLabel>
#include <QTcpServer>

// A page's request takes one path whether a button, the last input or a scan hands it in: parked
// behind a GPS report, a cached page, a stored batch record or the server.

namespace {

// The order matters: describe() uses the value as an index into its array of names.
enum class Origin { Button, LastInput, Scan };
enum class Outcome { Sent, Parked, Stored, CachedPageShown };

struct SubmitCase {
    Origin origin;
    bool online;
    bool gpsReportInFlight;
    bool cachedPage;
};

// The order of the checks is the rule itself. A cached page wins over everything, so a GPS report
// in flight or a missing connection changes nothing for it; the report comes next, and being
// online only decides what is left.
Outcome expectedOutcome(const SubmitCase& c) {
    if (c.cachedPage)
        return Outcome::CachedPageShown;
    if (c.gpsReportInFlight)
        return Outcome::Parked;
    return c.online ? Outcome::Sent : Outcome::Stored;
}

QString describe(const SubmitCase& c) {
    static const char* origins[] = {"button", "last input", "scan"};
    return QStringLiteral("%1, %2, %3, %4")
        .arg(QLatin1String(origins[int(c.origin)]),
             c.online ? QStringLiteral("online") : QStringLiteral("offline"),
             c.gpsReportInFlight ? QStringLiteral("GPS report in flight") : QStringLiteral("no GPS report"),
             c.cachedPage ? QStringLiteral("cached page") : QStringLiteral("server page"));
}

QString overlayText() {
    QWidget* overlay = Globe::getInstall()->mProgress.get();
    // Without an overlay, or with one that has no label, the result is an empty string, so a
    // comparison with the waiting text simply fails.
    const QList<QLabel*> labels = overlay ? overlay->findChildren<QLabel*>() : QList<QLabel*>();
    return labels.isEmpty() ? QString() : labels.first()->text();
}

class SubmitPath : public InputSideTest {
protected:
    void SetUp() override {
        InputSideTest::SetUp();
        // No port is named, so the system picks a free one, and it has to be read back after
        // listen() succeeds.
        ASSERT_TRUE(server.listen(QHostAddress::LocalHost));
        globe()->ip = QStringLiteral("127.0.0.1");
        globe()->port = server.serverPort();
        storeCachedPage(batchFolder(), QStringLiteral("stock.zqk"), QStringLiteral("Cached stock"));
        SocketErrorHandler::saveToBatchFile() = [this](const QByteArray& record) {
            stored.append(record);
            return true;
        };
    }
    void TearDown() override {
        // The function set in SetUp() writes to this object's list, so it is replaced before the
        // object goes away.
        SocketErrorHandler::saveToBatchFile() = [](const QByteArray&) { return true; };
        settle();
        InputSideTest::TearDown();
    }

    // Back to a page waiting for its user, with nothing in flight, parked or stored.
    void settle() {
        client()->close();
        client()->currentRequestUrl.clear();
        for (auto* flag : {&globe()->isCommit, &globe()->isSendGPS, &globe()->isBatching,
                           &globe()->isSendBatch, &globe()->isSendCommenRequest})
            *flag = false;
        globe()->delayRequestUrl = QString();
        globe()->autoBath = QString();
        globe()->isOnLine = true;
        if (QWidget* overlay = globe()->mProgress.get())
            overlay->deleteLater();
        // deleteLater() removes the overlay only in a later event loop turn. The pointer is
        // cleared now, so that the next case cannot read the old label.
        globe()->mProgress = QPointer<QWidget>();
        stored.clear();
    }

    void submit(const SubmitCase& c) {
        arrive(threeInputs(c.cachedPage ? QStringLiteral("file://stock") : QStringLiteral("next")));
        for (int i = 0; i < 3; ++i)
            field(i)->setText(QString::number(i + 1));
        focus(field(2));
        // The flags are set after the page has arrived and its fields are filled, so they act on
        // the submit alone.
        globe()->isOnLine = c.online;
        globe()->autoBath = c.online ? QString() : QStringLiteral("1");
        // A GPS report in flight holds the link as any request does.
        globe()->isSendGPS = c.gpsReportInFlight;
        globe()->isCommit = c.gpsReportInFlight;
        switch (c.origin) {
        case Origin::Button:
            controller->buttonRequestData(qobject_cast<Button*>(controller->allButtons().constLast()));
            break;
        case Origin::LastInput:
            controller->inputEditDone(field(2));
            break;
        case Origin::Scan:
            // The scan brings the text the last field already holds, so all three origins must
            // produce the same "a=1&b=2&c=3".
            controller->barcodeData(QStringLiteral("3"), 1);
            break;
        }
    }

    bool cachedPageShown() const {
        const auto& texts = controller->controls().allTexts;
        return texts.size() == 1 && texts.first()->text() == QStringLiteral("Cached stock");
    }

    static TCPSocketClient* client() { return TCPSocketClient::getInstall(); }

    QTcpServer server;
    QList<QByteArray> stored;
};

TEST_F(SubmitPath, EveryOriginTakesTheSameRoute) {
    // The loops make 24 cases, 8 for each origin: 12 show the cached page, 6 are parked, 3 are
    // sent and 3 are stored.
    for (const Origin origin : {Origin::Button, Origin::LastInput, Origin::Scan})
        for (const bool online : {true, false})
            for (const bool gps : {false, true})
                for (const bool cached : {false, true}) {
                    const SubmitCase c{origin, online, gps, cached};
                    SCOPED_TRACE(describe(c).toStdString());
                    submit(c);
                    // Both addresses are copied straight after the submit, before waitUntil() lets
                    // any events run that could change them.
                    const QString sent = client()->currentRequestUrl;
                    const QString parked = globe()->delayRequestUrl;
                    switch (expectedOutcome(c)) {
                    case Outcome::Sent:
                        EXPECT_TRUE(sent.startsWith(QStringLiteral("next?"))) << sent.toStdString();
                        EXPECT_TRUE(sent.endsWith(QStringLiteral("&a=1&b=2&c=3"))) << sent.toStdString();
                        EXPECT_TRUE(stored.isEmpty());
                        break;
                    case Outcome::Parked:
                        EXPECT_TRUE(sent.isEmpty());
                        EXPECT_TRUE(parked.startsWith(QStringLiteral("next?"))) << parked.toStdString();
                        EXPECT_EQ(overlayText(), QStringLiteral("Waiting..."));
                        EXPECT_TRUE(stored.isEmpty());
                        break;
                    case Outcome::Stored:
                        EXPECT_TRUE(sent.isEmpty());
                        // A failed ASSERT leaves the test at once and skips the settle() below;
                        // TearDown() calls it in any case.
                        ASSERT_EQ(stored.size(), 1);
                        EXPECT_TRUE(stored.first().startsWith("next?"));
                        EXPECT_TRUE(stored.first().endsWith("&a=1&b=2&c=3"));
                        break;
                    case Outcome::CachedPageShown:
                        EXPECT_TRUE(waitUntil([this] { return cachedPageShown(); }));
                        EXPECT_TRUE(sent.isEmpty());
                        EXPECT_TRUE(parked.isEmpty());
                        EXPECT_TRUE(stored.isEmpty());
                        EXPECT_TRUE(globe()->isBatching) << "a cached page leaves the page in batch mode";
                        EXPECT_EQ(globe()->isSendGPS, c.gpsReportInFlight)
                            << "a GPS report in flight still waits for its own answer";
                        break;
                    }
                    settle();
                }
}

// Named differences of the one path: a scan keeps the focused input only for type 100 or while
// its request waits; the last input's submit makes the submitting button the upload button.
TEST_F(SubmitPath, OriginsDifferOnlyWhereTheyAreMeantTo) {
    // The values stand for origin, online, GPS report in flight and cached page, in that order.
    submit({Origin::Scan, true, false, false});
    EXPECT_FALSE(current()) << "a submitting scan lets the focused input go";
    settle();
    submit({Origin::Scan, true, true, false});
    EXPECT_EQ(current(), field(2)) << "a parked request keeps the focused input";
    settle();
    submit({Origin::LastInput, true, false, false});
    EXPECT_EQ(controller->uploadBtn, controller->allButtons().constLast());
}

// A page sent to the server after a cached page is shown again: the request leaves batch mode.
TEST_F(SubmitPath, AServerRequestAfterACachedPageIsNotHeldBack) {
    // Batch mode is raised by hand, as a cached page would have left it. The request must go out
    // in spite of it and lower the flag.
    globe()->isBatching = true;
    submit({Origin::Scan, true, false, false});
    EXPECT_FALSE(client()->currentRequestUrl.isEmpty());
    EXPECT_FALSE(globe()->isBatching);
}

} // namespace
