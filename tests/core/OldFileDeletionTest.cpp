/*
 * Lays out files and folders with chosen dates, runs one deletion rule over them and checks which
 * are still there. Each case carries its own current day, so the outcome does not depend on the
 * clock. Making the entries, dating them and running the rule must stay in that order, because the
 * rule judges an entry by the time set with utime.
 */
#include "core/OldFileDeletion.h"
#include "core/DataRoot.h"

#include "FileFixtures.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <ostream>
#include <vector>

#include <utime.h>

namespace {

struct Entry {
    const char* path; // relative to Documents; a folder ends with "/"
    QDate created;
    bool kept;
};

// A rule starts with a number of days or a date in the form yyyyMMdd, then a colon and what to
// delete. The text is handed to the code as it stands, so malformed rules can be cases too.
struct DeletionCase {
    const char* name;
    const char* rule;
    QDate today;
    std::vector<Entry> entries;
};

// gtest finds the function by name and prints the case's name in its messages instead of the raw
// bytes of the struct.
void PrintTo(const DeletionCase& c, std::ostream* os) {
    *os << c.name;
}

void makeEntry(const Entry& entry) {
    const QString path = documentsFile(QString::fromLatin1(entry.path));
    // A folder entry gets no file, and because its path ends with a slash, absolutePath() below
    // gives the folder itself and not its parent.
    if (!path.endsWith(QLatin1Char('/')))
        writeFileBytes(path, "x");
    QDir().mkpath(QFileInfo(path).absolutePath());
}

// After every entry exists, since making a file changes its folder's time.
void dateEntry(const Entry& entry) {
    const QByteArray path = QFile::encodeName(documentsFile(QString::fromLatin1(entry.path)));
    // Noon keeps the entry well inside the intended day.
    const auto seconds = QDateTime(entry.created, QTime(12, 0)).toSecsSinceEpoch();
    const utimbuf times{seconds, seconds};
    // ASSERT_EQ leaves only this helper on failure; the test goes on with the next entry.
    ASSERT_EQ(utime(path.constData(), &times), 0) << entry.path;
}

class OldFileRule : public ::testing::TestWithParam<DeletionCase> {};

TEST_P(OldFileRule, RemovesExactlyTheDueEntries) {
    const DeletionCase& c = GetParam();
    for (const Entry& entry : c.entries)
        makeEntry(entry);
    for (const Entry& entry : c.entries)
        dateEntry(entry);

    OldFileDeletion(c.today).automaticallyDeleteImages(QString::fromLatin1(c.rule));

    for (const Entry& entry : c.entries)
        EXPECT_EQ(QFile::exists(documentsFile(QString::fromLatin1(entry.path))), entry.kept) << entry.path;
}

const QDate march10(2026, 3, 10);

// Days count back from the case's day: with 3 days on 10 March, a file of 7 March goes and one of
// 8 March stays; with 2 days on 2 January 2026, 31 December is due. Day counts of 0 and 91 and the
// three-digit 007 delete nothing. A date rule looks at the current day: 20260310 removes even a
// file of that same day, 20260311 not even one from 2020. Names are compared with the path inside
// the folder, so a.txt does not reach Batchs/sub/a.txt. A due folder stays while a fresh file is
// in it.
INSTANTIATE_TEST_SUITE_P(
    Rules, OldFileRule,
    ::testing::Values(
        DeletionCase{"DaysReachedOrNot",
                     "3:*",
                     march10,
                     {{"Download/old.jpg", QDate(2026, 3, 7), false},
                      {"Download/new.jpg", QDate(2026, 3, 8), true},
                      {"Download/keep.PList", QDate(2025, 1, 1), true}}},
        DeletionCase{"SwitchedOff", "#invalied", march10, {{"Download/a.txt", QDate(2020, 1, 1), true}}},
        DeletionCase{
            "DaysOutOfRange",
            "0:*;91:*",
            march10,
            {{"Download/a.txt", QDate(2020, 1, 1), true}, {"GPS/gps.data", QDate(2020, 1, 1), true}}},
        DeletionCase{"NinetyOneDays", "91:*", march10, {{"Download/a.txt", QDate(2020, 1, 1), true}}},
        DeletionCase{"ThreeDigitDays", "007:*", march10, {{"Download/a.txt", QDate(2020, 1, 1), true}}},
        DeletionCase{
            "DateReached",
            "20260310:*",
            march10,
            {{"Download/a.txt", QDate(2026, 3, 10), false}, {"camera/b.png", QDate(2026, 3, 10), false}}},
        DeletionCase{"DateInTheFuture", "20260311:*", march10, {{"Download/a.txt", QDate(2020, 1, 1), true}}},
        DeletionCase{"NotADate", "abcdefgh:*", march10, {{"Download/a.txt", QDate(2020, 1, 1), true}}},
        DeletionCase{"SuffixThenAllEndsTheList",
                     "3:*.jpg;*;a.txt",
                     march10,
                     {{"Download/x.JPG", QDate(2026, 3, 7), false},
                      {"Download/b.txt", QDate(2026, 3, 1), false},
                      {"Download/a.txt", QDate(2026, 3, 9), true},
                      {"Download/c.plist", QDate(2026, 3, 1), true}}},
        DeletionCase{"NameByRelativePathAnyCase",
                     "1:a.txt",
                     march10,
                     {{"Download/a.txt", QDate(2026, 3, 1), false},
                      {"camera/A.TXT", QDate(2026, 3, 1), false},
                      {"Download/b.txt", QDate(2026, 3, 1), true},
                      {"Batchs/sub/a.txt", QDate(2026, 3, 1), true}}},
        DeletionCase{"EachFolderAndNoOther",
                     "1:*",
                     march10,
                     {{"Download/a", QDate(2026, 3, 1), false},
                      {"camera/a", QDate(2026, 3, 1), false},
                      {"Batchs/p/batch.rst", QDate(2026, 3, 1), false},
                      {"GPS/gps.data", QDate(2026, 3, 1), false},
                      {"Other/a", QDate(2026, 3, 1), true},
                      {".tmp/a", QDate(2026, 3, 1), true},
                      {"config.plist", QDate(2026, 3, 1), true}}},
        DeletionCase{"AFreshFileKeepsItsFolder",
                     "1:*",
                     march10,
                     {{"Batchs/p/old.rst", QDate(2026, 3, 1), false},
                      {"Batchs/p/batch.rst", march10, true},
                      {"Batchs/p/", QDate(2026, 3, 1), true},
                      {"Download/empty/", QDate(2026, 3, 1), false}}},
        DeletionCase{"DaysCrossTheYearEnd",
                     "2:*",
                     QDate(2026, 1, 2),
                     {{"Download/a.txt", QDate(2025, 12, 29), false},
                      {"Download/b.txt", QDate(2025, 12, 31), false},
                      {"Download/c.txt", QDate(2026, 1, 1), true}}},
        DeletionCase{"DateFormInTheLastWeekOfDecember",
                     "20260101:*",
                     QDate(2025, 12, 30),
                     {{"Download/a.txt", QDate(2025, 12, 1), true}}}),
    [](const ::testing::TestParamInfo<DeletionCase>& info) { return std::string(info.param.name); });

} // namespace
