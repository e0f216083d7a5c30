/*
 * Times a page script's database work: rows inserted one by one with bound values in a single
 * transaction, and the same rows queried back as one JSON text. Both benchmarks first call
 * prepare, which loads the script and runs open; insert and query use the db variable that open
 * sets, so they cannot run before it.
 */
#include "WidgetBenchMain.h"
#include "core/DataRoot.h"
#include "script/JSExecute.h"

#include <QDir>

#include <benchmark/benchmark.h>

namespace {

// A page script filling and reading its database through SQLUtil, as page scripts do.
const char kScript[] = R"(
var db;
function open() {
  db = new SQLUtil(page, 'bench.db');
  db.createTable('DROP TABLE IF EXISTS lot; CREATE TABLE lot (code TEXT, stamp INTEGER, qty REAL, note TEXT)');
  return db.result === '1';
}
function insert(count) {
  db.execute('DELETE FROM lot', []);
  db.beginTransaction();
  var ok = true;
  for (var i = 0; i < count; ++i)
    ok = JSON.parse(db.execute('INSERT INTO lot VALUES (?, ?, ?, ?)',
                               ['A' + i, 4102444800000 + i, i + 0.5, "O'Brien"])).result === '1' && ok;
  db.endTransaction('true');
  return ok;
}
function query() {
  return db.query('SELECT * FROM lot WHERE note = ?', ["O'Brien"]).length;
}
)";

constexpr int kRows = 10000;

// Gives each benchmark an empty table, since open drops the one left by an earlier run. The
// script's open is not called when the script did not load.
bool prepare() {
    QDir().mkpath(DataRoot::documentsFolder(QStringLiteral("Download")));
    JSExecute* holder = JSExecute::getInstence();
    return holder->loadJSFileConten(QString::fromLatin1(kScript), false) &&
           JSExecute::goesOn(holder->executeJSMethod(QStringLiteral("open")));
}

// Target: 10,000 inserts in one transaction under 1 s.
void BM_ExecuteInsertsInOneTransaction(benchmark::State& state) {
    if (!prepare())
        return state.SkipWithError("the database did not open");
    JSExecute* holder = JSExecute::getInstence();
    // insert deletes the old rows before it begins its transaction, so the table does not grow
    // from one iteration to the next, and the delete is part of the measured time.
    for (auto _ : state)
        if (!JSExecute::goesOn(holder->executeJSMethod(QStringLiteral("insert"), {kRows})))
            state.SkipWithError("an insert failed");
}

// Target: 10,000 rows into the JSON text under 300 ms.
void BM_QueryRowsIntoJson(benchmark::State& state) {
    JSExecute* holder = JSExecute::getInstence();
    // The rows go in once, outside the timed loop, so only the query is measured.
    if (!prepare() || !JSExecute::goesOn(holder->executeJSMethod(QStringLiteral("insert"), {kRows})))
        return state.SkipWithError("the rows did not go in");
    for (auto _ : state) {
        const std::optional<QJSValue> length = holder->executeJSMethod(QStringLiteral("query"));
        // The script answers the length of the text, not a number of rows. At 50 characters a row,
        // 10,000 rows must give at least 500,000; an empty or badly shortened answer falls below
        // that.
        if (!length || length->toInt() < kRows * 50)
            state.SkipWithError("the query did not answer the rows");
    }
}

} // namespace

BENCHMARK(BM_ExecuteInsertsInOneTransaction)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_QueryRowsIntoJson)->Unit(benchmark::kMillisecond)->Iterations(3);

int main(int argc, char** argv) {
    // A script engine keeps its objects in memory the leak checker does not scan: it goes first.
    return runWidgetBenchmarks(argc, argv, [] { ProcessInstance<JSExecute>::restart(); });
}
