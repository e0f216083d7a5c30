#include "DecodedPage.h"
#include "FrameReaderFuzzInput.h"
#include "PageStreamBuilder.h"
#include "PhoneScreen.h"
#include "ProcessReset.h"
#include "QuietViewController.h"
#include "controls/AccessibilityOnDemand.h"
#include "controls/AlertPanel.h"
#include "core/EventDispatcher.h"
#include "core/FileWriter.h"
#include "core/PlistCodec.h"
#include "core/RWFile.h"
#include "pagelink/TCPSocketClient.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QLoggingCategory>
#include <QPointer>

#include <cstddef>
#include <cstdint>

// The whole road of an answer: chunks as the socket delivers them, frame assembly, decryption and
// inflation, page decoding, and the page build or the error dialog on the offscreen platform.
// One page controller serves every input; after each one the terminal is put back as it was
// before the first, so that an input found here does the same when run alone.

namespace {

QuietViewController* controller = nullptr;

// Small answers reach every branch of the road; a large one only spends the time of many small
// ones on building and laying out more of the same controls.
constexpr size_t maxInputBytes = 8192;

// The answers to a request and to the few requests its page or error sends on its own: an input
// that goes on only stacks more alerts of the same kind, a millisecond or more each.
constexpr int maxAnswers = 3;

// The page every input replaces.
const PageArray& startPage() {
    static const PageArray page = [] {
        PageStreamBuilder builder;
        builder.header(XMLEntity());
        TextEntity text;
        text.value = QStringLiteral("start");
        builder.add(text);
        return decodedPage(builder.data(), builder.version());
    }();
    return page;
}

// config.plist as the first input found it, as bytes and as values, so that each input starts from
// it without the file being read and parsed again.
struct StartConfiguration {
    QByteArray file;
    QVariantMap values;
};

StartConfiguration startConfiguration;

QByteArray configurationFile() {
    QFile file(RWFile::configPath());
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void readStartConfiguration() {
    startConfiguration.file = configurationFile();
    startConfiguration.values = PlistCodec::readDictionary(startConfiguration.file).value_or(QVariantMap());
}

// An input that changed the configuration leaves the file as the first input found it.
void putBackConfigurationFile() {
    if (configurationFile() != startConfiguration.file)
        FileWriter::writePrivately(RWFile::configPath(), startConfiguration.file);
}

// The error dialogs and windows an input left are closed, every process-wide instance is new,
// with the configuration as at the start, and the controller shows the start page on the phone
// screen with no server to reach.
void startAgain() {
    QList<QPointer<QWidget>> left;
    for (QWidget* window : QApplication::topLevelWidgets())
        if (window != controller && window->isVisible())
            left.append(window);
    for (AlertPanel* alert : controller->findChildren<AlertPanel*>(Qt::FindDirectChildrenOnly))
        left.append(alert);
    for (const QPointer<QWidget>& widget : left)
        delete widget.data();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    putBackConfigurationFile();
    ProcessReset::restartInstances(startConfiguration.values);
    usePhoneScreen();
    Globe* globe = Globe::getInstall();
    globe->viewController = QPointer<QObject>(controller);
    globe->ip = QString();
    controller->socketClient = TCPSocketClient::getInstall();
    controller->socketClient->reception = FrameAssembler(FrameReaderFuzzInput::inflateLimit);
    controller->notice(startPage());
    // Whatever the page asks for fails at once.
    globe->isCommit = true;
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

} // namespace

// Qt's font engines and their shaping caches keep allocations that look lost once text was laid out.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libQt6Gui\nleak:libharfbuzz\nleak:libfontconfig\nleak:libfreetype\n";
}

// Each input builds and drops a few megabytes of widgets; a freed block waits in a short quarantine
// only, so that new blocks come from memory already in use instead of fresh pages.
extern "C" const char* __asan_default_options() {
    return "quarantine_size_mb=16";
}

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    ProcessReset::useRoot(QDir::tempPath() + QStringLiteral("/tarvo_arrival_road_fuzz"));
    // Broken answers are logged; at fuzzing speed the lines only slow it down.
    QLoggingCategory::setFilterRules(QStringLiteral("tarvo.*=false"));
    // The application as the program makes it.
    choosePlainEventDispatcher();
    // Kept to the end of the process: destroyed at exit, it would outlive Qt's own globals.
    static QApplication* app = new QApplication(*argc, *argv);
    Q_UNUSED(app);
    AccessibilityOnDemand::install();
    RWFile::getInstance()->copyFile();
    readStartConfiguration();
    usePhoneScreen();
    controller = new QuietViewController;
    controller->resize(375, 667);
    // On the screen, as the program's window is, so that each widget made on it finds its screen at
    // once; never shown, so that nothing is painted.
    controller->setScreen(QGuiApplication::primaryScreen());
    controller->loadViewIfNeeded();
    startAgain();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > maxInputBytes)
        return -1;
    TCPSocketClient* client = TCPSocketClient::getInstall();
    const QByteArray input(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    int answers = 0;
    for (const QByteArray& chunk : FrameReaderFuzzInput::chunksOf(input)) {
        if (answers >= maxAnswers)
            break;
        answers += client->readData1(chunk) ? 1 : 0;
    }
    QCoreApplication::processEvents();
    startAgain();
    return 0;
}
