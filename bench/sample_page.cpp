#include "LoopbackPageServer.h"
#include "PeakMemory.h"
#include "SamplePages.h"
#include "WidgetBenchMain.h"

#include "app/AppDelegate.h"
#include "controls/BaseNavigationController.h"
#include "core/TerminalCommandLine.h"
#include "pagerunner/ViewController.h"
#include "platform/KeyboardPanel.h"
#include "platform/OnScreenKeyboard.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QKeyEvent>
#include <QMainWindow>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>

#include <functional>

// The terminal as the README starts it, against the page server's sample page on loopback, with
// Qt Virtual Keyboard: start-up to the first page painted (a start after the first, which made the
// terminal's files), the memory held until the keyboard first shows, and the operator's first move from one
// input to the next, which brings the keyboard up. Each happens once in a process, so each is one iteration.
// QT_QPA_PLATFORM=xcb on an X server measures what a screen paints.

// Qt Virtual Keyboard leaves its panel's scene to the platform's end, which frees none of it.
extern "C" int __lsan_is_turned_off() {
    return 1;
}

namespace {

constexpr int patienceMs = 10000;
// Set to a launch link, it makes the program the first start of a terminal (see SampleTerminal).
constexpr char firstStartVariable[] = "TARVO_BENCH_FIRST_START";

// Runs the event loop until the condition holds; false once the patience is spent.
bool runUntil(const std::function<bool()>& condition) {
    QElapsedTimer waited;
    waited.start();
    // Wakes the wait below now and then, so that the patience is checked.
    QTimer tick;
    tick.start(50);
    while (!condition()) {
        if (waited.hasExpired(patienceMs))
            return false;
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    return true;
}

// Counts the events of one type that a widget receives while a condition holds: paints, or the
// window's update requests, in which it paints what changed. An event counted is handled by the
// time the event loop's turn returns; the first is handled at once, which times its end before the
// work queued behind it.
class EventCount : public QObject {
public:
    EventCount(
        QWidget* widget, QEvent::Type type, std::function<bool()> counts = [] { return true; })
        : type_(type), counts_(std::move(counts)) {
        clock_.start();
        widget->installEventFilter(this);
    }
    int count() const { return count_; }
    // From the count's start to the end of the first event counted.
    double firstHandledMs() const { return firstHandledMs_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != type_ || !counts_())
            return QObject::eventFilter(watched, event);
        if (count_++ > 0)
            return false;
        watched->event(event);
        firstHandledMs_ = double(clock_.nsecsElapsed()) / 1e6;
        return true;
    }

private:
    QEvent::Type type_;
    std::function<bool()> counts_;
    QElapsedTimer clock_;
    int count_ = 0;
    double firstHandledMs_ = 0;
};

double elapsedMs(const QElapsedTimer& clock) {
    return double(clock.nsecsElapsed()) / 1e6;
}

// The terminal, started by the first benchmark that needs it and kept for the process.
class SampleTerminal {
public:
    static SampleTerminal& instance() {
        static auto* terminal = new SampleTerminal; // lives as long as the process
        return *terminal;
    }

    bool started() const { return controller_ && !controller_->allInputs().isEmpty(); }
    double startMs() const { return startMs_; }
    double firstPaintPeakMB() const { return firstPaintPeakMB_; }
    QMainWindow* window() const { return delegate_.window(); }
    ViewController* controller() const { return controller_; }

private:
    SampleTerminal() : server_(*SamplePages::page(QStringLiteral("index"))) {
        qputenv("TARVO_DOCUMENTS", root_.filePath(QStringLiteral("Documents")).toUtf8());
        qputenv("XDG_CONFIG_HOME", root_.filePath(QStringLiteral("config")).toUtf8());
        TerminalOptions options;
        options.launchUrl = QStringLiteral("tarvo://IP=127.0.0.1&PORT=%1").arg(server_.port());
        if (!startedOnceBefore(*options.launchUrl))
            return;

        QElapsedTimer clock;
        clock.start();
        delegate_.application(qApp, options);
        controller_ = qobject_cast<ViewController*>(delegate_.navi()->widget(0));
        // The first update request of the window after the page is built paints the page.
        const double windowMadeMs = elapsedMs(clock);
        const EventCount pagePaints(window(), QEvent::UpdateRequest, [this] { return started(); });
        if (!controller_ || !runUntil([&pagePaints] { return pagePaints.count() > 0; }))
            return;
        startMs_ = windowMadeMs + pagePaints.firstHandledMs();
        firstPaintPeakMB_ = PeakMemory::sinceResetMegabytes();
    }

    // A terminal mostly starts on the files of its earlier starts. The first start, which makes them,
    // runs in a process of its own, against this server.
    bool startedOnceBefore(const QString& launchUrl) {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QString::fromLatin1(firstStartVariable), launchUrl);
        QProcess firstStart;
        firstStart.setProcessEnvironment(environment);
        firstStart.setProcessChannelMode(QProcess::ForwardedChannels);
        firstStart.start(QCoreApplication::applicationFilePath(), {});
        return runUntil([&firstStart] { return firstStart.state() == QProcess::NotRunning; }) &&
               firstStart.exitStatus() == QProcess::NormalExit && firstStart.exitCode() == 0;
    }

    QTemporaryDir root_;
    LoopbackPageServer server_;
    AppDelegate delegate_;
    ViewController* controller_ = nullptr;
    double startMs_ = 0;
    double firstPaintPeakMB_ = 0;
};

// From making the window and its controllers to the sample page painted: the start request, its
// answer, the decode, the build and the paint. The target is 100 ms; the peak memory then is
// reported with it.
void BM_StartToFirstPaint(benchmark::State& state) {
    for (auto _ : state) {
        SampleTerminal& terminal = SampleTerminal::instance();
        if (!terminal.started()) {
            state.SkipWithError("the sample page did not show");
            return;
        }
        state.SetIterationTime(terminal.startMs() / 1e3);
        if (PeakMemory::measurable)
            state.counters["first_paint_peak_MB"] = terminal.firstPaintPeakMB();
    }
}
BENCHMARK(BM_StartToFirstPaint)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

// Return in the page's first input moves to the next, a number input: the number pad comes up.
// Timed from the key to the window painted with the keyboard, with where the time goes: the focus
// moved, the keyboard reported shown.
class Navigation {
public:
    Navigation(benchmark::State& state, SampleTerminal& terminal) : state_(state), terminal_(terminal) {}

    // The page's first input has the focus and the keyboard is loaded, prepared for its first show
    // and hidden.
    bool prepare() {
        OnScreenKeyboard& keyboard = OnScreenKeyboard::instance();
        QWidget* window = terminal_.window();
        if (!terminal_.started() || !runUntil([&keyboard] { return keyboard.isPanelLoaded(); }))
            return fail("the keyboard was not loaded after the first page");
        window->activateWindow();
        QApplication::setActiveWindow(window);
        from_ = terminal_.controller()->allInputs().value(0);
        to_ = terminal_.controller()->allInputs().value(1);
        panel_ = window->findChild<KeyboardPanel*>();
        if (!from_ || !to_ || !panel_)
            return fail("the page has not its inputs or the keyboard");
        if (!runUntil([this] { return panel_->isPrepared(); }))
            return fail("the keyboard was not prepared");
        if (!from_->hasFocus()) {
            from_->setFocus(Qt::OtherFocusReason);
            keyboard.requestHide();
        }
        if (!runUntil([&] { return window->isActiveWindow() && from_->hasFocus() && !keyboard.isShown(); }))
            return fail("the first input did not take the focus without the keyboard");
        return true;
    }

    bool move() {
        const EventCount panelPaints(panel_, QEvent::Paint);
        QElapsedTimer clock;
        clock.start();
        QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
        QApplication::sendEvent(from_, &press);
        QApplication::sendEvent(from_, &release);
        const bool moved = to_->hasFocus();
        const double movedMs = elapsedMs(clock);
        if (!runUntil([] { return OnScreenKeyboard::instance().isShown(); }))
            return fail("the keyboard did not show on the next input");
        const double shownMs = elapsedMs(clock);
        if (!runUntil([&panelPaints] { return panelPaints.count() > 0; }) || !moved)
            return fail("the keyboard was not painted over the next input");
        state_.SetIterationTime(elapsedMs(clock) / 1e3);
        movedMs_ += movedMs;
        shownMs_ += shownMs;
        return true;
    }

    void report() {
        state_.counters["focus_moved_ms"] = benchmark::Counter(movedMs_, benchmark::Counter::kAvgIterations);
        state_.counters["keyboard_shown_ms"] =
            benchmark::Counter(shownMs_, benchmark::Counter::kAvgIterations);
    }

private:
    bool fail(const char* what) {
        state_.SkipWithError(what);
        return false;
    }

    benchmark::State& state_;
    SampleTerminal& terminal_;
    QWidget* from_ = nullptr;
    QWidget* to_ = nullptr;
    KeyboardPanel* panel_ = nullptr;
    double movedMs_ = 0;
    double shownMs_ = 0;
};

// The first move after start-up, the keyboard loaded and prepared in idle time and never shown: the
// target is 20 ms. The peak memory until the keyboard first shows (target 60 MB) and after are
// reported with it.
void BM_FirstNavigation(benchmark::State& state) {
    Navigation navigation(state, SampleTerminal::instance());
    if (!navigation.prepare())
        return;
    const double peakBeforeMB = PeakMemory::sinceResetMegabytes();
    for (auto _ : state) {
        if (!navigation.move())
            return;
    }
    navigation.report();
    if (PeakMemory::measurable) {
        state.counters["peak_before_keyboard_MB"] = peakBeforeMB;
        state.counters["peak_with_keyboard_MB"] = PeakMemory::sinceResetMegabytes();
    }
}
BENCHMARK(BM_FirstNavigation)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

// The same move again, each time from the first input with the keyboard hidden, for the first
// move to compare with.
void BM_LaterNavigation(benchmark::State& state) {
    Navigation navigation(state, SampleTerminal::instance());
    for (auto _ : state) {
        if (!navigation.prepare() || !navigation.move())
            return;
    }
    navigation.report();
}
BENCHMARK(BM_LaterNavigation)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace

namespace {

// Starts the terminal on the documents named by the environment and ends once the page is built.
int runFirstStart(int argc, char** argv, const QString& launchUrl) {
    choosePlainEventDispatcher();
    QApplication application(argc, argv);
    AccessibilityOnDemand::install();
    auto* delegate = new AppDelegate; // lives as long as the process, as the benchmarks' terminal
    TerminalOptions options;
    options.launchUrl = launchUrl;
    delegate->application(qApp, options);
    const auto* controller = qobject_cast<ViewController*>(delegate->navi()->widget(0));
    return controller && runUntil([controller] { return !controller->allInputs().isEmpty(); }) ? 0 : 1;
}

} // namespace

int main(int argc, char** argv) {
    OnScreenKeyboard::chooseVirtualKeyboard();
    const QString firstStart = qEnvironmentVariable(firstStartVariable);
    if (!firstStart.isEmpty())
        return runFirstStart(argc, argv, firstStart);
    return runWidgetBenchmarks(argc, argv);
}
