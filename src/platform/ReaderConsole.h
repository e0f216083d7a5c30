#pragma once

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

#include <cstdio>
#include <functional>
#include <optional>

class QSocketNotifier;

// One command of a reader family: it takes the rest of the line and answers the reason when it
// could not do what it was asked.
struct ReaderConsoleCommand {
    QString name;
    std::function<std::optional<QString>(const QString& arguments)> run;
};

// The commands that drive one kind of simulated reader, under the family's first word ("sp1").
struct ReaderConsoleFamily {
    QString name;
    QList<ReaderConsoleCommand> commands;
};

// The families of every simulated reader, and each family on its own.
QList<ReaderConsoleFamily> readerConsoleFamilies();
ReaderConsoleFamily sledConsoleFamily();
ReaderConsoleFamily bleConsoleFamily();
ReaderConsoleFamily cordlessConsoleFamily();
ReaderConsoleFamily tecConsoleFamily();
ReaderConsoleFamily asReaderGunConsoleFamily();
ReaderConsoleFamily asReaderSledConsoleFamily();

// What the commands read from their arguments.
namespace ReaderConsoleArguments {
// Pairs of hexadecimal digits; nothing for any other text.
std::optional<QByteArray> hexBytes(const QString& text);
QStringList words(const QString& arguments);
// A decimal number within the bounds; nothing for any other text.
std::optional<int> number(const QString& text, int lowest, int highest);
// "<first> <rest>": the first word and the rest of the line; nothing when either is missing.
std::optional<std::pair<QString, QString>> firstAndRest(const QString& arguments);
} // namespace ReaderConsoleArguments

// Drives the simulated readers at run time: one command a line, "<family> <command> <arguments>",
// each answered by "ok" or "error: <reason>".
class ReaderConsole : public QObject {
public:
    static constexpr qsizetype maxLineBytes = 4096;

    explicit ReaderConsole(QList<ReaderConsoleFamily> families, QObject* parent = nullptr);

    QString execute(const QString& line) const;
    // The answers to the lines that the bytes complete; a line over maxLineBytes is answered
    // with an error and dropped up to its end.
    QStringList take(const QByteArray& bytes);
    // Runs the lines already waiting on the descriptor, without waiting for more; the answers go
    // to out.
    void runWaiting(int descriptor, std::FILE* out);
    // Runs the lines of the file; false when it cannot be read.
    bool runFile(const QString& path, std::FILE* out);
    // Reads commands from the descriptor as they come and writes the answers to out.
    void listen(int descriptor, std::FILE* out);

private:
    static QString refuse(const QString& reason);
    void readAvailable();
    static void write(const QStringList& answers, std::FILE* out);

    QList<ReaderConsoleFamily> families_;
    QByteArray pending_;
    bool skippingLongLine_ = false;
    QSocketNotifier* notifier_ = nullptr;
    int descriptor_ = -1;
    std::FILE* out_ = nullptr;
};
