/*
 * Runs one page script through its database, file and download helpers and checks the results by
 * what the script finally sends. onload puts its findings in the session and starts the download;
 * done, called once the list is there, adds the list's first line and requests result. That single
 * request carries everything, so a step that throws on the way shows as a request that never
 * comes.
 */
#include "PageStreamBuilder.h"
#include "ServedTerminal.h"

#include <gtest/gtest.h>

namespace {

// The page script keeps a row in a database of its own, writes and finds a file, downloads the
// server's list through the page's chain of downloads and, once it is there, sends what it got.
const char kScript[] = R"(
function onload() {
  var db = new SQLUtil(page, 'people.db');
  db.createTable('CREATE TABLE person (name TEXT, born INTEGER, score REAL)');
  db.beginTransaction();
  var inserted = JSON.parse(db.execute('INSERT INTO person VALUES (?, ?, ?)', ["O'Brien", 4102444800000, 2.5]));
  db.endTransaction('true');
  var found = JSON.parse(db.query('SELECT * FROM person WHERE name = ?', ["O'Brien"]));
  db.close();
  var utils = new JSUtils(page);
  utils.writeFile('note.txt', 'kept', true);
  var row = found.data[0];
  page.putSession('sent', 'inserted=' + inserted.result + '&total=' + found.total +
    '&name=' + encodeURIComponent(row.name) + '&born=' + row.born + '&score=' + row.score +
    '&files=' + utils.findFile('note', '*.txt').join());
  new JSUtils(page).download(['list.csv'], '', 'done');
}
function done() {
  var csv = new JSUtils(page).readFile('list.csv');
  page.requestUrl('result?' + page.getSession('sent') + '&csv=' + encodeURIComponent(csv.split('\n')[0]), 1);
}
)";

class ScriptUtilityPage : public ServedTerminal {};

TEST_F(ScriptUtilityPage, ScriptKeepsRowsFindsFilesAndSendsTheDownloadedList) {
    XMLEntity header;
    header.bitmap = 1;
    write(QStringLiteral("index"),
          PageStreamBuilder().header(header).add(scriptFile(QStringLiteral("utility.js"))).data());
    // done() splits at the line break and sends only the heading, code,qty.
    write(QStringLiteral("list.csv"), "code,qty\nA1,3\n");
    write(QStringLiteral("result"), textPage(QStringLiteral("Sent")));
    writeScript("utility.js", kScript);
    startTerminal();

    QJsonObject sent;
    // Database work, a download and a second script call come before this request, hence a limit
    // of its own.
    ASSERT_TRUE(waitUntil(
        [&] {
            for (const QJsonObject& request : server.requests())
                if (request[QLatin1String("page")].toString() == QLatin1String("result"))
                    sent = request;
            return !sent.isEmpty();
        },
        20000));
    const QJsonObject keys = sent[QLatin1String("keys")].toObject();
    // Values come from a URL, so numbers are compared as text too. The apostrophe tests the bound
    // parameters, and born exceeds 32 bits, so it must come back whole.
    const QJsonObject expected{{"inserted", "1"},         {"total", "1"},   {"name", "O'Brien"},
                               {"born", "4102444800000"}, {"score", "2.5"}, {"files", "note.txt"},
                               {"csv", "code,qty"}};
    // A key that was not sent reads as empty and fails under its own name.
    for (auto it = expected.begin(); it != expected.end(); ++it)
        EXPECT_EQ(keys[it.key()].toString().toStdString(), it.value().toString().toStdString())
            << it.key().toStdString();
}

} // namespace
