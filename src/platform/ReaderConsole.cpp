/*
 * Runs text commands for simulated readers and writes their answers. Bytes from a waiting
 * descriptor, a file or a socket notifier all go through take, which cuts them into lines and
 * hands those of allowed length to execute; that finds the family, then the command, and runs it.
 * An unfinished line stays in pending_ between calls, so the inputs share one buffer.
 */
#include "platform/ReaderConsole.h"

#include "core/Logging.h"

#include <QFile>
#include <QRegularExpression>
#include <QSocketNotifier>

#include <poll.h>
#include <unistd.h>

namespace {

const QString ok = QStringLiteral("ok");

// The first word and the rest of the text after it.
std::pair<QString, QString> firstWord(const QString& text) {
    // Any whitespace ends the word, and the rest is trimmed: "sp1  tag 01" gives "sp1" and "tag
    // 01".
    const qsizetype space = text.indexOf(QRegularExpression(QStringLiteral("\\s")));
    if (space < 0)
        return {text, QString()};
    return {text.left(space), text.mid(space + 1).trimmed()};
}

} // namespace

std::optional<std::pair<QString, QString>> ReaderConsoleArguments::firstAndRest(const QString& arguments) {
    const qsizetype space = arguments.indexOf(QLatin1Char(' '));
    // A leading space, or nothing after the first space, is refused. The rest is not trimmed, so
    // two spaces leave one at its start.
    if (space <= 0 || arguments.mid(space + 1).isEmpty())
        return std::nullopt;
    return std::pair{arguments.left(space), arguments.mid(space + 1)};
}

std::optional<QByteArray> ReaderConsoleArguments::hexBytes(const QString& text) {
    // fromHex skips characters that are not hex digits, so the pattern has to refuse them first.
    // "0aFF" gives the bytes 0A FF; "0aF" and empty text give nothing.
    static const QRegularExpression hex(QStringLiteral("^([0-9A-Fa-f]{2})+$"));
    if (!hex.match(text).hasMatch())
        return std::nullopt;
    return QByteArray::fromHex(text.toLatin1());
}

QStringList ReaderConsoleArguments::words(const QString& arguments) {
    return arguments.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts);
}

std::optional<int> ReaderConsoleArguments::number(const QString& text, int lowest, int highest) {
    bool parsed = false;
    const int value = text.toInt(&parsed);
    // parsed is also false when the number overflows an int; both bounds are themselves allowed.
    if (!parsed || value < lowest || value > highest)
        return std::nullopt;
    return value;
}

ReaderConsole::ReaderConsole(QList<ReaderConsoleFamily> families, QObject* parent)
    : QObject(parent), families_(std::move(families)) {}

QString ReaderConsole::refuse(const QString& reason) {
    qCWarning(lcPlatform) << "reader console:" << reason;
    return QStringLiteral("error: ") + reason;
}

QString ReaderConsole::execute(const QString& line) const {
    const auto [familyName, afterFamily] = firstWord(line.trimmed());
    if (familyName.isEmpty())
        return refuse(QStringLiteral("empty line"));
    const auto family =
        std::find_if(families_.cbegin(), families_.cend(),
                     [&name = familyName](const ReaderConsoleFamily& f) { return f.name == name; });
    if (family == families_.cend())
        return refuse(QStringLiteral("unknown reader ") + familyName);
    const auto [commandName, arguments] = firstWord(afterFamily);
    if (commandName.isEmpty())
        return refuse(QStringLiteral("missing command after ") + familyName);
    const auto command =
        std::find_if(family->commands.cbegin(), family->commands.cend(),
                     [&name = commandName](const ReaderConsoleCommand& c) { return c.name == name; });
    if (command == family->commands.cend())
        return refuse(QStringLiteral("unknown command ") + familyName + QLatin1Char(' ') + commandName);
    if (const std::optional<QString> reason = command->run(arguments))
        return refuse(*reason);
    return ok;
}

QStringList ReaderConsole::take(const QByteArray& bytes) {
    QStringList answers;
    pending_ += bytes;
    for (qsizetype end = pending_.indexOf('\n'); end >= 0; end = pending_.indexOf('\n')) {
        const QByteArray line = pending_.left(end);
        pending_.remove(0, end + 1);
        // This newline ends a line already answered as too long, so its tail is dropped without a
        // second answer.
        if (skippingLongLine_)
            skippingLongLine_ = false;
        else if (line.size() > maxLineBytes)
            answers << refuse(QStringLiteral("line over %1 bytes").arg(maxLineBytes));
        else
            answers << execute(QString::fromUtf8(line));
    }
    // No newline has come yet: exactly 4096 bytes may still wait, one more is refused at once.
    // Clearing pending_ below keeps it from growing while the tail is skipped.
    if (!skippingLongLine_ && pending_.size() > maxLineBytes) {
        answers << refuse(QStringLiteral("line over %1 bytes").arg(maxLineBytes));
        skippingLongLine_ = true;
    }
    if (skippingLongLine_)
        pending_.clear();
    return answers;
}

void ReaderConsole::runWaiting(int descriptor, std::FILE* out) {
    char buffer[maxLineBytes];
    pollfd waiting{descriptor, POLLIN, 0};
    // A timeout of zero makes poll return at once, and read is called only when poll reports
    // input.
    while (::poll(&waiting, 1, 0) > 0 && (waiting.revents & POLLIN)) {
        const ssize_t count = ::read(descriptor, buffer, sizeof buffer);
        if (count <= 0)
            return;
        write(take(QByteArray(buffer, qsizetype(count))), out);
    }
}

bool ReaderConsole::runFile(const QString& path, std::FILE* out) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        qCWarning(lcPlatform) << "reader console: cannot read" << path << file.errorString();
        return false;
    }
    QByteArray bytes = file.readAll();
    // Without a final newline the last line would stay in pending_ and be joined to the next
    // input.
    if (!bytes.isEmpty() && !bytes.endsWith('\n'))
        bytes += '\n';
    write(take(bytes), out);
    return true;
}

void ReaderConsole::write(const QStringList& answers, std::FILE* out) {
    for (const QString& answer : answers)
        std::fputs(qPrintable(answer + QLatin1Char('\n')), out);
    // Flushed so that a program reading through a pipe gets the answers now, not when the buffer
    // fills.
    std::fflush(out);
}

void ReaderConsole::listen(int descriptor, std::FILE* out) {
    // Neither the descriptor nor out is closed here; both must stay open while the console
    // listens.
    descriptor_ = descriptor;
    out_ = out;
    notifier_ = new QSocketNotifier(descriptor, QSocketNotifier::Read, this);
    connect(notifier_, &QSocketNotifier::activated, this, &ReaderConsole::readAvailable);
}

void ReaderConsole::readAvailable() {
    char buffer[maxLineBytes];
    // One read for each activation is enough: the notifier fires again while bytes are left.
    const ssize_t count = ::read(descriptor_, buffer, sizeof buffer);
    if (count <= 0) {
        // The end of the input, or an input that cannot be read: nothing more will come.
        notifier_->setEnabled(false);
        return;
    }
    write(take(QByteArray(buffer, qsizetype(count))), out_);
}
