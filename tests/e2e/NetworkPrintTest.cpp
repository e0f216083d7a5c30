/*
 * Serves a page with a print entity and checks two outcomes: the bytes that reach a network
 * printer and the result code that the terminal reports in its request for "printed". printWith
 * carries out the whole run, and the tests then read the server's log, which holds the page
 * requests and the printer's data side by side.
 */
#include "PageStreamBuilder.h"
#include "ServedTerminal.h"

#include "controls/Text.h"
#include "core/Globe.h"
#include "pagelink/TCPSocketClient.h"

#include <QTcpServer>

#include <gtest/gtest.h>

namespace {

// The target is the printer's address and port, and the url is the page that is asked for with the
// result code.
QByteArray printPage(int mainType, const QString& target, const QByteArray& value) {
    XMLEntity header;
    header.bitmap = 1;
    PrintEntity print;
    print.mainType = mainType;
    print.secondType = 1;
    print.target = target;
    print.value = value;
    print.url = QStringLiteral("printed");
    return PageStreamBuilder().header(header).add(print).data();
}

// A port of 127.0.0.1 that nothing listens on once this returns.
quint16 freePort() {
    // Without a port number listen() lets the system choose a free one, and the probe gives it
    // back when it goes out of scope.
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost);
    return probe.serverPort();
}

class NetworkPrint : public ServedTerminal {
protected:
    // Serves a page with a PRINT entity, asks for it once the terminal stands on its start page, and
    // answers the request that carries the print result.
    void printWith(int mainType, const QByteArray& value, const QStringList& printerOptions,
                   bool printerListens = true) {
        write(QStringLiteral("index"), textPage(QStringLiteral("Start")));
        write(QStringLiteral("printed"), textPage(QStringLiteral("Printed")));
        // Chosen before the start, because the same number goes into the page and into the printer
        // option. Without that option the page points to a port where nothing answers.
        const quint16 printer = freePort();
        write(QStringLiteral("printpage"),
              printPage(mainType, QStringLiteral("127.0.0.1:%1").arg(printer), value));
        QStringList options = printerOptions;
        if (printerListens)
            options << QStringLiteral("--printer") << QString::number(printer);
        startTerminal(options);
        ASSERT_TRUE(shows(QStringLiteral("Start")));
        // Kept short so that the case of the silent printer ends soon.
        Globe::getInstall()->timeout = 1;
        TCPSocketClient* link = TCPSocketClient::getInstall();
        link->sendDataToServer(link->setURL(QStringLiteral("printpage")));
        ASSERT_TRUE(shows(QStringLiteral("Printed")));
        EXPECT_FALSE(controller->progress);
    }

    // A page is known by its first text; the entry itself can be null, so it is checked before
    // use.
    bool shows(const QString& text) {
        return waitUntil([&] {
            const auto texts = controller->controls().allTexts;
            return !texts.isEmpty() && texts.first() && texts.first()->text() == text;
        });
    }

    // Gives an empty object if no result was sent, and the checks on the request text then fail.
    QJsonObject resultRequest() const {
        for (const QJsonObject& entry : server.requests())
            if (entry.value("page").toString() == QLatin1String("printed"))
                return entry;
        return {};
    }

    QStringList printed() const {
        QStringList prints;
        for (const QJsonObject& entry : server.requests())
            if (entry.contains("printer"))
                prints << entry.value("printer").toString();
        return prints;
    }
};

TEST_F(NetworkPrint, ThePrinterGetsTheBytesAndTheServerItsCode) {
    printWith(2, "[ESC]@Hello[LF]", {});
    const QJsonObject request = resultRequest();
    EXPECT_TRUE(request.value("request").toString().startsWith(u"printed?_pr=0&_si="_qs))
        << request.value("request").toString().toStdString();
    // The printer's entry may reach the log after the result request, so it is awaited separately.
    ASSERT_TRUE(waitUntil([&] { return !printed().isEmpty(); }));
    // [ESC] becomes 1B and [LF] becomes 0A, while "@Hello" goes out as its plain character codes
    // 40 48 65 6C 6C 6F.
    EXPECT_EQ(printed(), QStringList{u"1B 40 48 65 6C 6C 6F 0A"_qs});
}

struct ResultCase {
    const char* name;
    int mainType;
    QStringList options;
    bool printerListens;
    const char* code;
};

class PrintResults : public NetworkPrint, public ::testing::WithParamInterface<ResultCase> {};

TEST_P(PrintResults, ReachTheServerAsTheirCodes) {
    const ResultCase& c = GetParam();
    printWith(c.mainType, "data", c.options, c.printerListens);
    const QString request = resultRequest().value("request").toString();
    // The closing "&" makes the code match as a whole, so "-1" would not pass for "-12".
    EXPECT_TRUE(request.startsWith(u"printed?_pr="_qs + QLatin1String(c.code) + u"&"_qs))
        << request.toStdString();
    if (c.mainType != 2) {
        EXPECT_TRUE(printed().isEmpty());
    }
}

// The reply "xx05" is reported as 5. The negative codes stand for a printer that stays silent
// (-3), one that cannot be reached (-4) and a main type other than 2 (-1).
INSTANTIATE_TEST_SUITE_P(
    NetworkPrint, PrintResults,
    ::testing::Values(ResultCase{"PrinterCode", 2, {"--printer-reply", "xx05"}, true, "5"},
                      ResultCase{"SilentPrinter", 2, {"--printer-silent"}, true, "-3"},
                      ResultCase{"NoPrinter", 2, {}, false, "-4"},
                      ResultCase{"AnotherPrintType", 1, {}, true, "-1"}),
    [](const ::testing::TestParamInfo<ResultCase>& info) { return std::string(info.param.name); });

} // namespace
