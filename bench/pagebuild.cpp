#include "DecodedPage.h"
#include "LoopbackPageServer.h"
#include "PageStreamBuilder.h"
#include "PeakMemory.h"
#include "PhoneScreen.h"
#include "WidgetBenchMain.h"
#include "controls/Button.h"
#include "controls/RichBox.h"
#include "controls/RichBoxTextView.h"
#include "controls/ScrollView.h"
#include "core/Globe.h"
#include "pagelink/InputEntity.h"
#include "pagerunner/ViewController.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QHash>
#include <QKeyEvent>

#include <benchmark/benchmark.h>
#include <sys/resource.h>

namespace {

constexpr int streamVersion = 17;
constexpr int rowsPerColumn = 200;
constexpr int cellsPerColumn = 12;

void useScreen() {
    usePhoneScreen();
    Globe::getInstall()->serverByteStringVision = streamVersion;
}

PageStreamBuilder pageBuilder() {
    PageStreamBuilder builder(streamVersion);
    XMLEntity header;
    header.cache = QStringLiteral("bench");
    header.bitmap = 1;
    header.bgColor = QStringLiteral("#FFFFFF");
    header.fgColor = QStringLiteral("#000000");
    return std::move(builder.header(header));
}

// A form of the given number of controls as the server writes it: rows of a label, an input and a
// button, 200 rows to a column block.
QByteArray formStream(int controls) {
    PageStreamBuilder builder = pageBuilder();
    for (int at = 0; at < controls; ++at) {
        const int row = at / 3;
        const int x = row / rowsPerColumn * cellsPerColumn;
        const int y = row % rowsPerColumn + 1;
        switch (at % 3) {
        case 0: {
            TextEntity label;
            label.point_x = x;
            label.point_y = y;
            label.size = 1;
            label.value = QStringLiteral("L%1").arg(row);
            builder.add(label);
            break;
        }
        case 1: {
            InputEntity input;
            input.point_x = x + 4;
            input.point_y = y;
            input.size = 1;
            input.width = 4;
            input.type = 1;
            input.param = QStringLiteral("q%1").arg(row);
            input.fmt = 0;
            builder.add(input);
            break;
        }
        default: {
            ButtonEntity button;
            button.point_x = x + 8;
            button.point_y = y;
            button.size = 1;
            button.width = 3;
            button.type = 1;
            button.value = QStringLiteral("Go");
            button.url = QStringLiteral("go?r=%1").arg(row);
            builder.add(button);
        }
        }
    }
    return builder.data();
}

// A pick list of the given number of options, opening on the middle one.
QByteArray selectStream(int options) {
    PageStreamBuilder builder = pageBuilder();
    SelectEntity select;
    select.point_x = 1;
    select.starty = 2;
    select.size = 1;
    select.type = 1;
    select.pagesize = 15;
    select.numberLow = options % 256;
    select.numberHigh = options / 256 % 256;
    select.sDefault = QStringLiteral("#%1").arg(options / 2);
    select.url = QStringLiteral("list.do");
    builder.add(select);
    for (int i = 0; i < options; ++i) {
        OptionEntity option;
        option.key = QString::number(i);
        option.url = QStringLiteral("pick?a=%1").arg(i);
        option.value = QStringLiteral("Article %1").arg(i);
        builder.add(option);
    }
    return builder.data();
}

const QByteArray& cachedForm(int controls) {
    static QHash<int, QByteArray> streams;
    if (!streams.contains(controls))
        streams.insert(controls, formStream(controls));
    return streams[controls];
}

PageArray decode(const QByteArray& stream) {
    return decodedPage(stream, streamVersion);
}

const QElapsedTimer& benchClock() {
    static const QElapsedTimer clock = [] {
        QElapsedTimer started;
        started.start();
        return started;
    }();
    return clock;
}

// The page controller without its start request: pages reach it only from here. It notes when its
// page has been painted on the display.
class BenchViewController : public ViewController {
public:
    void viewDidLoad() override {
        Globe::getInstall()->viewController = QPointer<QObject>(this);
        createContentView();
        qApp->installEventFilter(this);
    }

    // Runs the event loop until the page shown last is laid out and painted; a page that does not
    // paint within a few seconds is noted.
    void paintPage() {
        painted_ = false;
        QElapsedTimer waited;
        waited.start();
        while (!painted_ && !waited.hasExpired(paintWaitMilliseconds))
            QCoreApplication::processEvents(QEventLoop::AllEvents);
        missedPaints_ += painted_ ? 0 : 1;
    }
    int missedPaints() const { return missedPaints_; }
    // When the last paint began, on the benchmark's clock: the loop may run on after it.
    qint64 paintedAtNs() const { return paintedAtNs_; }
    // Runs the event loop until the rest of a long page, held after its first screenful, is built.
    void buildRest() {
        while (pageBuildPending())
            QCoreApplication::processEvents(QEventLoop::AllEvents);
    }
    // Pages from the server link reach the controller as in the terminal.
    void takePagesFromTheServer() { registerPageArrival(); }

    // Deletes what the pages left behind, as the next turns of the event loop do after a page
    // arrival.
    static void dropLeftovers() {
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint && watched->isWidgetType() &&
            static_cast<QWidget*>(watched)->window() == this && !painted_) {
            painted_ = true;
            paintedAtNs_ = benchClock().nsecsElapsed();
        }
        return ViewController::eventFilter(watched, event);
    }

private:
    static constexpr int paintWaitMilliseconds = 5000;
    bool painted_ = false;
    qint64 paintedAtNs_ = 0;
    int missedPaints_ = 0;
};

struct ShownController {
    ShownController() {
        useScreen();
        controller.resize(375, 667);
        controller.show();
        controller.paintPage();
    }
    BenchViewController controller;
};

const PageArray& smallPage() {
    static const PageArray page = decode(formStream(3));
    return page;
}

// A page that did not paint or was not built whole makes the benchmark fail.
bool checkBuilt(benchmark::State& state, const BenchViewController& controller, int controls) {
    if (controller.missedPaints() > 0) {
        state.SkipWithError("a page was not painted");
        return false;
    }
    const PageControls& built = controller.controls();
    const qsizetype count = built.allTexts.size() + built.allInputs.size() + built.allButtons.size();
    if (count == controls)
        return true;
    state.SkipWithError("the page was not built whole");
    return false;
}

void setPerControl(benchmark::State& state, int controls) {
    state.SetItemsProcessed(state.iterations() * controls);
}

double peakMegabytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_maxrss) / 1024.0;
}

void BM_PageDecode(benchmark::State& state) {
    const int controls = int(state.range(0));
    const QByteArray& stream = cachedForm(controls);
    PageArray page;
    for (auto _ : state) {
        state.PauseTiming();
        page = {};
        state.ResumeTiming();
        page = decode(stream);
    }
    if (page.size() != controls + 1)
        state.SkipWithError("the page was not decoded whole");
    setPerControl(state, controls);
}

// The page arrival and build over a small page.
void BM_PageBuild(benchmark::State& state) {
    const int controls = int(state.range(0));
    const PageArray page = decode(cachedForm(controls));
    ShownController shown;
    for (auto _ : state) {
        state.PauseTiming();
        shown.controller.notice(smallPage());
        shown.controller.paintPage();
        BenchViewController::dropLeftovers();
        state.ResumeTiming();
        shown.controller.notice(page);
        shown.controller.completePageBuild();
        state.PauseTiming();
        shown.controller.paintPage();
        state.ResumeTiming();
    }
    checkBuilt(state, shown.controller, controls);
    setPerControl(state, controls);
}

// The first layout and paint of a page just built.
void BM_PageFirstPaint(benchmark::State& state) {
    const int controls = int(state.range(0));
    const PageArray page = decode(cachedForm(controls));
    ShownController shown;
    for (auto _ : state) {
        state.PauseTiming();
        shown.controller.notice(smallPage());
        shown.controller.paintPage();
        BenchViewController::dropLeftovers();
        shown.controller.notice(page);
        shown.controller.completePageBuild();
        state.ResumeTiming();
        shown.controller.paintPage();
    }
    checkBuilt(state, shown.controller, controls);
    setPerControl(state, controls);
}

// Leaving a shown page for a small one, with the deletion of its controls.
void BM_PageLeave(benchmark::State& state) {
    const int controls = int(state.range(0));
    const PageArray page = decode(cachedForm(controls));
    ShownController shown;
    for (auto _ : state) {
        state.PauseTiming();
        shown.controller.notice(page);
        shown.controller.completePageBuild();
        shown.controller.paintPage();
        state.ResumeTiming();
        shown.controller.notice(smallPage());
        BenchViewController::dropLeftovers();
    }
    checkBuilt(state, shown.controller, 3);
    setPerControl(state, controls);
}

// The whole road of an answer that replaces a page of the same size: decode, arrival, build and
// paint; the old page's controls are deleted after the paint, as in the event loop.
void BM_PageReplace(benchmark::State& state) {
    const int controls = int(state.range(0));
    const QByteArray& stream = cachedForm(controls);
    ShownController shown;
    shown.controller.notice(decode(stream));
    shown.controller.buildRest();
    shown.controller.paintPage();
    for (auto _ : state) {
        shown.controller.notice(decode(stream));
        shown.controller.paintPage();
        shown.controller.buildRest();
        state.PauseTiming();
        BenchViewController::dropLeftovers();
        state.ResumeTiming();
    }
    checkBuilt(state, shown.controller, controls);
    setPerControl(state, controls);
    state.counters["peak_MB"] = peakMegabytes();
}

// A shown page laid out again for a new screen size, the window turned between a phone's width and
// twice it, as a resize or a rotation does; the paint that follows is timed apart. The target is
// 30 ms for 1,000 controls.
void BM_PageResize(benchmark::State& state) {
    const int controls = int(state.range(0));
    ShownController shown;
    shown.controller.notice(decode(cachedForm(controls)));
    shown.controller.buildRest();
    shown.controller.paintPage();
    bool wide = false;
    for (auto _ : state) {
        wide = !wide;
        const QSize size(wide ? 750 : 375, 667);
        shown.controller.viewWillTransitionToSize(size);
        state.PauseTiming();
        shown.controller.resize(size);
        shown.controller.paintPage();
        state.ResumeTiming();
    }
    checkBuilt(state, shown.controller, controls);
    setPerControl(state, controls);
}

// A form from its answer's arrival (decode included) to its first screenful painted, and on to the
// whole page built and the page it replaced deleted: after a small page, or replacing a page of the
// same size. The targets are 100 ms to the first screenful and 400 ms to the whole page for 10,000
// controls.
void BM_FirstScreenful(benchmark::State& state) {
    const int controls = int(state.range(0));
    const bool replaces = state.range(1) != 0;
    const QByteArray& stream = cachedForm(controls);
    ShownController shown;
    double firstScreenfulMs = 0;
    for (auto _ : state) {
        state.PauseTiming();
        shown.controller.notice(replaces ? decode(stream) : smallPage());
        shown.controller.buildRest();
        shown.controller.paintPage();
        BenchViewController::dropLeftovers();
        state.ResumeTiming();
        const qint64 arrived = benchClock().nsecsElapsed();
        shown.controller.notice(decode(stream));
        shown.controller.paintPage();
        firstScreenfulMs += double(shown.controller.paintedAtNs() - arrived) / 1e6;
        BenchViewController::dropLeftovers();
        shown.controller.buildRest();
    }
    checkBuilt(state, shown.controller, controls);
    state.counters["first_screenful_ms"] =
        benchmark::Counter(firstScreenfulMs, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_FirstScreenful)
    ->ArgNames({"controls", "replaces"})
    ->Args({10000, 0})
    ->Args({10000, 1})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// A pick list from its answer to its first paint.
void BM_SelectReplace(benchmark::State& state) {
    const int options = int(state.range(0));
    const QByteArray stream = selectStream(options);
    ShownController shown;
    for (auto _ : state) {
        shown.controller.notice(decode(stream));
        shown.controller.paintPage();
        state.PauseTiming();
        BenchViewController::dropLeftovers();
        state.ResumeTiming();
    }
    if (shown.controller.missedPaints() > 0 || shown.controller.selectNumber != options)
        state.SkipWithError("the list does not hold every option");
    setPerControl(state, options);
}

// A tap on a button of a 50-control page to the next such page painted, with the page server on
// loopback: the request, the answer, its decode, the build, the paint. The target is 8 ms.
void BM_CommitToPainted(benchmark::State& state) {
    constexpr int controls = 50;
    LoopbackPageServer server(cachedForm(controls));
    ShownController shown;
    Globe* globe = Globe::getInstall();
    globe->ip = QStringLiteral("127.0.0.1");
    globe->port = server.port();
    globe->timeout = 5;
    globe->isOnLine = true;
    shown.controller.takePagesFromTheServer();
    shown.controller.notice(decode(cachedForm(controls)));
    shown.controller.paintPage();
    QElapsedTimer waited;
    for (auto _ : state) {
        Button* tapped = shown.controller.controls().allButtons.value(0).data();
        tapped->click();
        waited.start();
        while (shown.controller.controls().allButtons.value(0).data() == tapped && !waited.hasExpired(5000))
            QCoreApplication::processEvents();
        shown.controller.paintPage();
    }
    checkBuilt(state, shown.controller, controls);
}
BENCHMARK(BM_CommitToPainted)->Unit(benchmark::kMillisecond)->UseRealTime();

// A page as large as the frame limits let an answer be (255 full frames), all of it one text: a
// wrapped one or a belt.
QByteArray longTextStream(bool belt) {
    PageStreamBuilder builder = pageBuilder();
    TextEntity text;
    if (belt)
        text.name = QStringLiteral("DRAWBELT");
    text.point_y = 1;
    text.size = 1;
    const QString words = QStringLiteral("Lot 4711 pallet 12 ");
    // The longest text within the limits; a sixteenth of it where the peak is not measurable.
    const qsizetype length = PeakMemory::measurable ? 255 * 65535 - 1024 : 16 * 65535;
    text.value = words.repeated(length / words.size() + 1).left(length);
    builder.add(text);
    return builder.data();
}

// The decode, build and first paint of that page. The target is a peak under 300 MB.
void BM_LongTextPeak(benchmark::State& state) {
    const QByteArray stream = longTextStream(state.range(0) != 0);
    ShownController shown;
    double peak = 0;
    for (auto _ : state) {
        state.PauseTiming();
        shown.controller.notice(smallPage());
        shown.controller.paintPage();
        BenchViewController::dropLeftovers();
        PeakMemory::reset();
        state.ResumeTiming();
        shown.controller.notice(decode(stream));
        shown.controller.paintPage();
        peak = std::max(peak, PeakMemory::sinceResetMegabytes());
    }
    checkBuilt(state, shown.controller, 1);
    state.counters["page_MB"] = double(stream.size()) / (1 << 20);
    state.counters["peak_MB"] = peak;
}
BENCHMARK(BM_LongTextPeak)->ArgName("belt")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(1);

void pageSizes(benchmark::internal::Benchmark* benchmark) {
    for (const int controls : {10, 100, 1000, 10000})
        benchmark->Arg(controls);
    benchmark->Unit(benchmark::kMillisecond);
}

} // namespace

BENCHMARK(BM_PageDecode)->Apply(pageSizes);
BENCHMARK(BM_PageBuild)->Apply(pageSizes);
BENCHMARK(BM_PageFirstPaint)->Apply(pageSizes);
BENCHMARK(BM_PageLeave)->Apply(pageSizes);
BENCHMARK(BM_PageReplace)->Apply(pageSizes);
BENCHMARK(BM_PageResize)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond);
// One key typed at the end of a masked multi-line input that holds a long text: the key reaches the
// real text and shows as one more bullet (type 2), against the same input unmasked (type 1). The
// target is 2 ms a key at 10,000 characters.
void BM_MaskedKey(benchmark::State& state) {
    Globe* globe = Globe::getInstall();
    globe->screenWidth = 375;
    globe->screenHight = 667;
    globe->bitmap = 18.75;
    globe->clospan_height = 30;
    auto entity = std::make_shared<InputEntity>();
    entity->param = QStringLiteral("pin");
    entity->type = int(state.range(1));
    entity->format = 3;
    entity->height = 2;
    entity->size = 1;
    entity->width = 12;
    entity->focus = 3;
    RichBox box;
    box.initWithInputEntity(entity);
    box.show();
    box.setText(QString(state.range(0), QLatin1Char('x')));
    box.textView->moveCursor(QTextCursor::End);
    QCoreApplication::processEvents();
    for (auto _ : state) {
        QKeyEvent key(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
        QApplication::sendEvent(box.textView, &key);
    }
    if (box.text().size() != state.range(0) + qsizetype(state.iterations()) ||
        (box.isMasked() && box.textView->toPlainText().contains(QLatin1Char('a'))))
        state.SkipWithError("the key did not reach the real text, or showed");
}

BENCHMARK(BM_SelectReplace)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MaskedKey)->Args({10000, 2})->Args({10000, 1})->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    return runWidgetBenchmarks(argc, argv);
}
