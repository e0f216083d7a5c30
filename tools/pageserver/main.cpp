/*
 * Runs the page server as a command-line program, with an optional fake printer beside it. Options
 * are parsed into PageServerOptions, the server starts listening, then the printer if its port was
 * given, and the event loop takes over. The lines on stdout name the ports in use and come only
 * after the listening succeeded; a failure goes to stderr with exit code 1.
 */
#include "FakePrinter.h"
#include "PageServer.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QRegularExpression>
#include <QTextStream>
#include <QThread>

namespace {

// The terminal's seed configuration holds the default key; the server uses the same.
QByteArray seedAesKey() {
    QFile seed(QStringLiteral(":/config.plist"));
    if (!seed.open(QIODevice::ReadOnly))
        return {};
    // Matches the plist as plain text: the string element must follow the aes_key element with
    // nothing but whitespace between. Without a match the captured group is empty, and so is the
    // returned key, the same result as when the resource cannot be opened.
    const auto match = QRegularExpression(QStringLiteral("<key>aes_key</key>\\s*<string>([^<]*)</string>"))
                           .match(QString::fromUtf8(seed.readAll()));
    return match.captured(1).toUtf8();
}

// A server started again on its port may find it held for a moment by the one before.
bool listenWhenFree(PageServer& server, quint16 port) {
    // Port 0 lets the system pick a free port, so waiting gains nothing: its deadline has already
    // expired and one failed try ends the loop. Any other port is tried about every 50 ms for up
    // to 5 seconds.
    const QDeadlineTimer deadline(port == 0 ? 0 : 5000);
    while (!server.listen(port)) {
        if (deadline.hasExpired())
            return false;
        QThread::msleep(50);
    }
    return true;
}

} // namespace

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("pageserver"));

    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Serves page streams to the Tarvo terminal on 127.0.0.1."));
    parser.addHelpOption();
    const QCommandLineOption port({"p", "port"}, "TCP port on 127.0.0.1; 0 picks a free one.", "port",
                                  "9100");
    const QCommandLineOption pages("pages", "Folder of the fixture files to serve.", "folder",
                                   QStringLiteral(TARVO_PAGESERVER_PAGES));
    const QCommandLineOption key("aes-key", "The 32-character AES key (default: the terminal's seed key).",
                                 "key");
    const QCommandLineOption compress("compress", "Compress every answer.");
    const QCommandLineOption chunk("chunk", "Write answers in pieces of this many bytes.", "bytes", "0");
    const QCommandLineOption pause("pause", "Milliseconds between the pieces of an answer.", "ms", "2");
    const QCommandLineOption log("log", "Append one JSON line per request to this file.", "file");
    const QCommandLineOption noAnswer("no-answer", "Read and log every request but never answer.");
    const QCommandLineOption closeMidAnswer("close-mid-answer",
                                            "Close each connection halfway through the answer.");
    const QCommandLineOption printer(
        "printer", "Also run a network printer on this port of 127.0.0.1; 0 picks a free one.", "port");
    const QCommandLineOption printerReply(
        "printer-reply", "The printer's 4-byte reply; bytes 2 and 3 are its code.", "reply", "PR00");
    const QCommandLineOption printerSilent("printer-silent", "The printer never answers.");
    const QCommandLineOption uploads("uploads", "Keep the files of upload requests in this folder.",
                                     "folder");
    const QCommandLineOption delay("delay", "Milliseconds each answer waits after its request.", "ms", "0");
    parser.addOptions({port, pages, key, compress, chunk, pause, log, noAnswer, closeMidAnswer, printer,
                       printerReply, printerSilent, uploads, delay});
    parser.process(app);

    PageServerOptions options;
    options.pagesFolder = parser.value(pages);
    // The seed configuration is read only when the option is absent; a key given on the command
    // line is used as its UTF-8 bytes.
    options.aesKey = parser.isSet(key) ? parser.value(key).toUtf8() : seedAesKey();
    options.compress = parser.isSet(compress);
    options.chunkSize = parser.value(chunk).toInt();
    // Negative pauses become 0, and so does text that is not a number, since toInt returns 0 for
    // it.
    options.chunkPauseMs = qMax(0, parser.value(pause).toInt());
    options.logPath = parser.value(log);
    options.noAnswer = parser.isSet(noAnswer);
    options.closeMidAnswer = parser.isSet(closeMidAnswer);
    options.uploadsFolder = parser.value(uploads);
    options.answerDelayMs = qMax(0, parser.value(delay).toInt());

    PageServer server(options);
    // The server must be listening before the printer is set up, so a taken port ends the program
    // before anything is printed to stdout.
    if (!listenWhenFree(server, quint16(parser.value(port).toUInt()))) {
        QTextStream(stderr) << "pageserver: cannot listen on port " << parser.value(port) << "\n";
        return 1;
    }
    // The printer writes its log entries through the server. The lambda holds a reference, so the
    // server must be declared first: locals are destroyed in reverse order, and the printer goes
    // before the server it refers to. Without the printer option the object exists but never
    // listens.
    FakePrinter fakePrinter(parser.value(printerReply).toLatin1(), parser.isSet(printerSilent),
                            [&server](const QJsonObject& entry) { server.writeLog(entry); });
    if (parser.isSet(printer)) {
        if (!fakePrinter.listen(quint16(parser.value(printer).toUInt()))) {
            QTextStream(stderr) << "pageserver: cannot listen for prints on port " << parser.value(printer)
                                << "\n";
            return 1;
        }
        // Before the server's own line, which tells a waiting test that all is ready.
        QTextStream(stdout) << "printer on 127.0.0.1:" << fakePrinter.port() << Qt::endl;
    }
    // Prints the port the server reports rather than the option's text, so a caller that passed 0
    // learns the real one. Qt::endl also flushes, which lets a process reading through a pipe see
    // the line at once.
    QTextStream(stdout) << "listening on 127.0.0.1:" << server.port() << Qt::endl;
    return QCoreApplication::exec();
}
