/*
 * Times two page arrivals: a dialog opening over a page of 50 controls, and a grid with an input
 * in each cell. The stream functions write a page as bytes, decode turns them into a PageArray and
 * the controller's notice builds the widgets. Streams are written and decoded before the timed
 * loops, so only the arrival and build are measured. Both benchmarks call useScreen before they
 * make a controller.
 */
#include "DecodedPage.h"
#include "PageStreamBuilder.h"
#include "PhoneScreen.h"
#include "QuietViewController.h"
#include "WidgetBenchMain.h"
#include "core/Globe.h"
#include "pagerunner/DialogViewController.h"
#include "script/JSExecute.h"

#include <QApplication>
#include <QEvent>

#include <benchmark/benchmark.h>

namespace {

// The builder, the decoder and Globe all take this one version; they have to agree on it for the
// streams to be read as they were written.
constexpr int streamVersion = 17;

void useScreen() {
    usePhoneScreen();
    Globe::getInstall()->serverByteStringVision = streamVersion;
}

// Begins a page with its header. The default of 0 makes an ordinary page, and dialogStream passes
// 2. The builder is local, so it is moved out instead of copied.
PageStreamBuilder pageBuilder(int dialog = 0) {
    PageStreamBuilder builder(streamVersion);
    XMLEntity header;
    header.bitmap = 1;
    header.dialog = dialog;
    header.width = 16;
    header.height = 8;
    header.bgColor = QStringLiteral("#FFFFFF");
    header.fgColor = QStringLiteral("#000000");
    return std::move(builder.header(header));
}

InputEntity input(const QString& param, int x, int y) {
    InputEntity e;
    e.type = 1;
    e.param = param;
    e.point_x = x;
    e.point_y = y;
    e.size = 1;
    e.width = 4;
    return e;
}

// A form of labels, inputs and buttons, a third of each.
QByteArray formStream(int controls) {
    PageStreamBuilder builder = pageBuilder();
    for (int at = 0; at < controls; ++at) {
        // Three controls share a row, counted from 1. A number not divisible by three ends in a
        // part row: 50 controls make 16 full rows, then a label and an input on row 17.
        const int row = at / 3 + 1;
        if (at % 3 == 0) {
            TextEntity label;
            label.point_x = 1;
            label.point_y = row;
            label.size = 1;
            label.value = QStringLiteral("L%1").arg(row);
            builder.add(label);
        } else if (at % 3 == 1) {
            builder.add(input(QStringLiteral("q%1").arg(row), 5, row));
        } else {
            ButtonEntity button;
            button.point_x = 10;
            button.point_y = row;
            button.size = 1;
            button.width = 3;
            button.type = 1;
            button.value = QStringLiteral("Go");
            button.url = QStringLiteral("go");
            builder.add(button);
        }
    }
    return builder.data();
}

// The page has exactly one button, which is how BM_DialogOverPage recognises it as built. A second
// button here would fail that check.
QByteArray dialogStream() {
    PageStreamBuilder builder = pageBuilder(2);
    TextEntity question;
    question.point_x = 2;
    question.point_y = 2;
    question.size = 1;
    question.value = QStringLiteral("Sure?");
    ButtonEntity close;
    close.point_x = 2;
    close.point_y = 8;
    close.size = 1;
    close.width = 6;
    close.type = 31;
    close.value = QStringLiteral("Close");
    return builder.add(question).add(input(QStringLiteral("why"), 2, 5)).add(close).data();
}

// A grid of columns x rows cells, every cell holding an input.
QByteArray gridStream(int columns, int rows) {
    PageStreamBuilder builder = pageBuilder();
    GridEntity grid;
    grid.point_x = 1;
    grid.point_y = 2;
    grid.cols = columns;
    grid.rows = rows;
    grid.cellwidth = 4;
    grid.cellheight = 1;
    grid.border = 1;
    grid.param = QStringLiteral("sheet");
    grid.size = 1;
    builder.add(grid);
    for (int r = 1; r <= rows; ++r) {
        for (int c = 1; c <= columns; ++c) {
            GridCellsEntity cell;
            // Columns and rows count from 1, and equal start and end values keep the cell to a
            // single column and row.
            cell.x1 = cell.x2 = c;
            cell.y1 = cell.y2 = r;
            cell.editable = 1;
            // The input goes in before the region is closed, which makes it part of this cell. Its
            // name joins row and column, so the last one in a grid of 20 columns and 10 rows is
            // c10_20.
            builder.add(cell).add(input(QStringLiteral("c%1_%2").arg(r).arg(c), 1, 1)).closeRegion();
        }
    }
    return builder.data();
}

PageArray decode(const QByteArray& stream) {
    return decodedPage(stream, streamVersion);
}

// Called outside a running event loop, processEvents leaves deferred deletions pending, so they
// are sent explicitly. Without this, old widgets would pile up from pass to pass.
void settle() {
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// A dialog page arriving over a shown page of 50 controls until its box is built.
void BM_DialogOverPage(benchmark::State& state) {
    useScreen();
    QuietViewController controller;
    controller.resize(375, 667);
    controller.show();
    controller.notice(decode(formStream(50)));
    settle();
    const PageArray dialog = decode(dialogStream());
    for (auto _ : state) {
        controller.notice(dialog);
        QCoreApplication::processEvents();
        // The search takes the first dialog among the descendants, so the dialog of the pass
        // before must be gone by now. Closing it and settling at the end of each pass sees to
        // that, off the clock.
        auto* shown = controller.findChild<DialogViewController*>();
        state.PauseTiming();
        if (!shown || shown->controls().allButtons.size() != 1) {
            state.SkipWithError("the dialog page was not shown");
            break;
        }
        shown->deleteSelf(std::nullopt);
        settle();
        state.ResumeTiming();
    }
    // The flag is shared by the whole process, so it is cleared for the benchmark that runs next.
    JSExecute::getInstence()->dialogBOOL = false;
}

void BM_GridWithNestedInputs(benchmark::State& state) {
    useScreen();
    const int columns = int(state.range(0));
    const int rows = int(state.range(1));
    QuietViewController controller;
    controller.resize(375, 667);
    controller.show();
    const PageArray page = decode(gridStream(columns, rows));
    for (auto _ : state) {
        // No events are processed while the clock runs, so the time covers just what notice does
        // before it returns. Events it posts, and the deletion of the replaced page, fall into the
        // untimed settle.
        controller.notice(page);
        state.PauseTiming();
        // A grid of 20 by 10 must give 200 inputs on every pass; inputs left listed from the
        // replaced page would break the count too.
        if (controller.allInputs().size() != columns * rows) {
            state.SkipWithError("the grid was not built whole");
            break;
        }
        settle();
        state.ResumeTiming();
    }
}

} // namespace

BENCHMARK(BM_DialogOverPage)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GridWithNestedInputs)->Args({20, 10})->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    return runWidgetBenchmarks(argc, argv);
}
