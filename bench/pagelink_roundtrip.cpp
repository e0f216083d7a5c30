/*
 * Times a page request from send to completion, with client and loopback server in one process.
 * The server holds a page of 50 entities built beforehand, and the shared Globe object carries its
 * address, port and timeout to the client, so these are filled in before the URL is made. Each
 * iteration sends one request and turns the event loop until a notification raises a counter.
 */
#include "LoopbackPageServer.h"
#include "PageStreamBuilder.h"
#include "core/Globe.h"
#include "core/NotificationCenter.h"
#include "pagelink/TCPSocketClient.h"

#include <QCoreApplication>
#include <QEvent>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

// A page of 50 entities: rows of a label, an input and a button.
QByteArray fiftyEntityPage() {
    PageStreamBuilder builder(17);
    XMLEntity header;
    header.bitmap = 1;
    builder.header(header);
    for (int entity = 0; entity < 50; ++entity) {
        // Three consecutive entities share a row. Entities 48 and 49 fall on row 16, so the last
        // row has a label and an input but no button.
        const int row = entity / 3;
        if (entity % 3 == 0) {
            TextEntity label;
            label.point_y = row;
            label.value = QStringLiteral("Item %1").arg(row);
            builder.add(label);
        } else if (entity % 3 == 1) {
            InputEntity input;
            input.point_x = 12;
            input.point_y = row;
            input.type = 1;
            input.param = QStringLiteral("qty%1").arg(row);
            builder.add(input);
        } else {
            ButtonEntity button;
            button.point_x = 20;
            button.point_y = row;
            button.value = QStringLiteral("OK");
            button.url = QStringLiteral("next");
            builder.add(button);
        }
    }
    return builder.data();
}

void PageRoundTrip(benchmark::State& state) {
    QTemporaryDir documents;
    qputenv("TARVO_DOCUMENTS", documents.path().toUtf8());
    int argc = 1;
    char name[] = "bench";
    char* argv[] = {name, nullptr};
    static QCoreApplication* app = new QCoreApplication(argc, argv); // lives as long as the process
    (void)app;

    LoopbackPageServer server(fiftyEntityPage());
    Globe* globe = Globe::getInstall();
    globe->ip = QStringLiteral("127.0.0.1");
    globe->port = server.port();
    globe->timeout = 5;
    int arrived = 0;
    // The counter's address doubles as the observer's key, and the callback writes to this local
    // by reference, so the observer has to be removed before the function returns, also after a
    // failed request.
    NotificationCenter::defaultCenter().addObserver(&arrived, globe->CENTER_SOCKET_COMPLETE,
                                                    [&arrived](const Notification&) { ++arrived; });
    TCPSocketClient* client = TCPSocketClient::getInstall();
    const QString url = client->setURL(QStringLiteral("next"));
    for (auto _ : state) {
        const int before = arrived;
        client->sendDataToServer(url);
        // Two things end the wait: the notification, or isCommit turning false. Only the first
        // changes the counter, so comparing it again below tells a completed request from one that
        // ended without completing.
        while (arrived == before && globe->isCommit)
            QCoreApplication::processEvents();
        if (arrived == before) {
            state.SkipWithError("the request failed");
            break;
        }
        // processEvents leaves deleteLater to the event loop, which this loop stands for: without
        // it every request's leftovers stay queued and each round trip walks a longer queue.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    NotificationCenter::defaultCenter().removeObserver(&arrived);
}
BENCHMARK(PageRoundTrip)
    ->UseRealTime()
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(10)
    ->ReportAggregatesOnly(true);

} // namespace
