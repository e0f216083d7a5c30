#include "FrameReaderFuzzInput.h"
#include "controls/AlertPanel.h"
#include "core/Globe.h"
#include "core/RWFile.h"
#include "pagelink/TCPSocketClient.h"
#include "pagerunner/ViewController.h"

#include <QApplication>
#include <QDir>
#include <QLoggingCategory>

#include <cstddef>
#include <cstdint>

// The whole road of an answer: chunks as the socket delivers them, frame assembly, decryption and
// inflation, page decoding, and the page build or the error dialog on the offscreen platform.

namespace {

// A page controller that sends no start request: every page comes from the fuzz input.
class QuietViewController : public ViewController {
public:
    void viewDidLoad() override {
        Globe::getInstall()->viewController = QPointer<QObject>(this);
        createContentView();
        registerPageArrival();
    }
};

QuietViewController* controller = nullptr;

// Small answers reach every branch of the road; a large one only spends the time of many small
// ones on building and laying out more of the same controls.
constexpr size_t maxInputBytes = 8192;

void usePhoneScreen() {
    Globe* globe = Globe::getInstall();
    globe->screenWidth = 375;
    globe->screenHight = 667;
    globe->bitmaps = QVariantList{18.75, 14.0625, 11.71875, 9.375};
    globe->fontSizes = QVariantList{22.1, 19.1, 16.65, 14.7};
    globe->clospan_heights = QVariantList{30, 25, 21, 18};
    globe->act_Array = QVariantList{0, 0, 0, 0};
}

} // namespace

// Qt's font engines and their shaping caches keep allocations that look lost once text was laid out.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libQt6Gui\nleak:libharfbuzz\nleak:libfontconfig\nleak:libfreetype\n";
}

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    const QString documents = QDir::tempPath() + QStringLiteral("/tarvo_arrival_road_fuzz/Documents");
    qputenv("TARVO_DOCUMENTS", documents.toUtf8());
    // Broken answers are logged; at fuzzing speed the lines only slow it down.
    QLoggingCategory::setFilterRules(QStringLiteral("tarvo.*=false"));
    // Kept to the end of the process: destroyed at exit, it would outlive Qt's own globals.
    static QApplication* app = new QApplication(*argc, *argv);
    Q_UNUSED(app);
    RWFile::getInstance()->copyFile();
    usePhoneScreen();
    controller = new QuietViewController;
    controller->resize(375, 667);
    controller->loadViewIfNeeded();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > maxInputBytes)
        return -1;
    Globe* globe = Globe::getInstall();
    // No server to reach: whatever the page asks for fails at once.
    globe->ip = QString();
    globe->isCommit = true;
    TCPSocketClient* client = TCPSocketClient::getInstall();
    client->reception.clear();
    const QByteArray input(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    for (const QByteArray& chunk : FrameReaderFuzzInput::chunksOf(input))
        client->readData1(chunk);
    QCoreApplication::processEvents();
    // Each refused answer leaves its error dialog; they would pile up.
    for (QWidget* widget : QApplication::allWidgets())
        if (auto* dialog = qobject_cast<AlertPanel*>(widget))
            dialog->deleteLater();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return 0;
}
