/*
 * Drives the JSUtils object of page scripts through writing, reading, finding, deleting and
 * downloading files, and compares its answers with the folder on disk. A test passes JavaScript
 * text to run(), which has the loaded script evaluate it and returns the outcome as text. put()
 * and contentOf() go to the disk directly, so the utility's answers are checked against the files
 * themselves. The download tests end the chain by hand through TCPSocketClient and read session
 * values written by the script's listeners.
 */
#include "FileSizeLimit.h"
#include "LogCapture.h"
#include "ScriptFixture.h"

#include "pagelink/File.h"
#include "pagelink/FileEntity.h"
#include "pagelink/TCPSocketClient.h"

#include <QDirIterator>
#include <QFileInfo>
#include <QJSEngine>

namespace {

// The file utility of scripts over a Download folder laid out by each test.
class ScriptUtils : public ScriptTest {
protected:
    void SetUp() override {
        ScriptTest::SetUp();
        // The tree is removed first so that files of an earlier test cannot show up in a search;
        // creating "sub" also brings back Download itself.
        QDir(download()).removeRecursively();
        QDir().mkpath(download() + QStringLiteral("/sub"));
        // The indirect eval in run() works in the global scope, so a variable declared by one call
        // is still there for the next. done() adds one x per call, which makes the session value a
        // call counter. again() starts a download from within a listener and then drops the last
        // named reference to its object.
        ASSERT_TRUE(
            load("var utils = new JSUtils(page);"
                 "function run(code) { var v = (0, eval)(code); return v === undefined ? 'undefined' : v; }"
                 "function done() { page.putSession('done', (page.getSession('done') || '') + 'x'); }"
                 "function again() { keeper.download(['f'], '', 'done'); keeper = null; }"));
    }

    static QString download() { return DataRoot::documentsFolder(QStringLiteral("Download")); }

    // Numbers and booleans come back as text, so an answer of 1 is compared as "1". "<no result>"
    // marks a call that gave no value, as opposed to a script value of undefined.
    static QString run(const QString& code) {
        const std::optional<QJSValue> value = call(QStringLiteral("run"), {code});
        return value ? value->toString() : QStringLiteral("<no result>");
    }

    static void put(const QString& path, const QByteArray& bytes) {
        QFile file(download() + QLatin1Char('/') + path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }

    static QByteArray contentOf(const QString& path) {
        QFile file(download() + QLatin1Char('/') + path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<none>");
    }

    // The files hold their own path as content. "sub/dtxt" has no dot, which shows how a pattern
    // treats the dot in "*.txt".
    static void layFiles() {
        for (const char* path : {"a.txt", "b.csv", "ab", "abc", "sub/c.txt", "sub/dtxt", "sub/e.log"})
            put(QLatin1String(path), path);
    }
};

TEST_F(ScriptUtils, FilesAreWrittenAppendedReplacedAndReadByTheirLastComponent) {
    const struct {
        const char* code;
        const char* answer;
        const char* content;
    } steps[] = {
        {"utils.writeFile('x/y/notes.txt', 'one', false)", "1", "one"},
        {"utils.writeFile('notes.txt', ' two', false)", "1", "one two"},
        {"utils.writeFile('notes.txt', 'new', true)", "1", "new"},
        {"utils.writeFile('notes.txt', 'ü', false) + utils.readFile('../notes.txt')", "1newü", "newü"},
        {"utils.isFileExist('sub/../notes.txt') + '' + utils.isFileExist('other.txt')", "10", "newü"},
        {"utils.readFile('other.txt')", "undefined", "newü"},
        {"utils.getSystemParam('UI')", "undefined", "newü"},
        {"utils.jsPage === page", "true", "newü"},
    };
    // The steps share one file, so their order matters: "one" followed by the appended " two"
    // gives "one two", and the overwriting step then leaves "new". Paths such as 'x/y/notes.txt'
    // and '../notes.txt' reach the same notes.txt directly in Download. Where a step joins two
    // answers with +, the texts run together: 1 and "newü" give "1newü".
    for (const auto& step : steps) {
        SCOPED_TRACE(step.code);
        EXPECT_EQ(run(QString::fromUtf8(step.code)), QString::fromUtf8(step.answer));
        // The bytes are compared undecoded, so this also holds the utility to storing ü in UTF-8.
        EXPECT_EQ(contentOf(QStringLiteral("notes.txt")), QByteArray(step.content));
    }
}

// A write that does not fit on a filling disk answers 0 and leaves the file as it was, appended or
// replaced, so that a retry once there is room does not follow fragments of refused writes.
TEST_F(ScriptUtils, AWriteThatDoesNotFitLeavesTheFileAsItWas) {
    put(QStringLiteral("log.txt"), "kept\n");
    // At 12000 characters the text is far beyond the 100 given to the limit below, so neither
    // appending nor replacing can succeed.
    const QString text(12000, QLatin1Char('x'));
    const LogCapture log("tarvo.core");
    for (const char* overwrite : {"false", "true"}) {
        SCOPED_TRACE(overwrite);
        {
            // The limit object ends with this block, before the file is read back.
            const FileSizeLimit fullDisk(100);
            EXPECT_EQ(run(QStringLiteral("utils.writeFile('log.txt', '%1', %2)")
                              .arg(text, QLatin1String(overwrite))),
                      QStringLiteral("0"));
        }
        EXPECT_EQ(contentOf(QStringLiteral("log.txt")), "kept\n");
    }
    EXPECT_GT(log.warnings(QStringLiteral("File too large")), 0) << "the log names the reason";
    // The retry appends to the untouched five bytes; a fragment left by a refused write would
    // stand between "kept" and "more".
    EXPECT_EQ(run("utils.writeFile('log.txt', 'more', false)"), QStringLiteral("1"));
    EXPECT_EQ(contentOf(QStringLiteral("log.txt")), "kept\nmore");
}

TEST_F(ScriptUtils, NamesThatGiveNoFileAndWritesThatFailAnswerNothing) {
    // The doubled backslash leaves the escape for the script engine to turn into a null character.
    // A real null here would end the C string early, and the script would see an unfinished
    // literal.
    const char* names[] = {"'..'", "''", "'a/..'", "'sub/.'", "'a\\u0000b'", "'x/'"};
    for (const char* name : names) {
        SCOPED_TRACE(name);
        const QString n = QLatin1String(name);
        EXPECT_EQ(run(QStringLiteral("utils.writeFile(%1, 'x', true)").arg(n)), QStringLiteral("0"));
        EXPECT_EQ(run(QStringLiteral("utils.writeFile(%1, 'x', false)").arg(n)), QStringLiteral("0"));
        EXPECT_EQ(run(QStringLiteral("utils.isFileExist(%1)").arg(n)), QStringLiteral("0"));
        EXPECT_EQ(run(QStringLiteral("utils.deleteFile(%1)").arg(n)), QStringLiteral("0"));
        EXPECT_EQ(run(QStringLiteral("utils.readFile(%1)").arg(n)), QStringLiteral("undefined"));
    }
    EXPECT_EQ(run("utils.writeFile('sub', 'x', true) + '' + utils.writeFile('sub', 'x', false)"),
              QStringLiteral("00"))
        << "a folder of that name cannot be written";
    EXPECT_EQ(run("utils.readFile('sub')"), QStringLiteral("undefined"));
    // The refused writes must not leave an empty file behind in Download either.
    EXPECT_EQ(QDir(download()).entryList(QDir::Files), QStringList());
}

// The table fixes results that differ from shell wildcards: 'ab*' finds abc but not ab, and
// '*.txt' also finds sub/dtxt. Folders can be found too, as 'su*' gives sub. The first of two
// arguments does not narrow the search, since 'x' names no folder here and abc is still found.
// Text that is no valid expression, such as '(' or 'a[', gives undefined just like a search
// without a match.
TEST_F(ScriptUtils, FindFileTurnsStarsAndQuestionMarksIntoExpressions) {
    layFiles();
    const struct {
        const char* code;
        const char* found;
    } cases[] = {
        {"utils.findFile('', '*.txt')", "a.txt,sub/c.txt,sub/dtxt"},
        {"utils.findFile('', 'a?')", "ab"},
        {"utils.findFile('ab')", "ab"},
        {"utils.findFile('x', 'ab*')", "abc"},
        {"utils.findFile('', 'su*')", "sub"},
        {"utils.findFile('', 'zz')", "undefined"},
        {"utils.findFile('', '(')", "undefined"},
        {"utils.findFile('', 'a[')", "undefined"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        // The value of the evaluated text is its last expression, so a found array comes back
        // joined by commas and undefined as a word.
        EXPECT_EQ(run(QStringLiteral("var f = %1; f === undefined ? 'undefined' : f.join()")
                          .arg(QLatin1String(c.code))),
                  QLatin1String(c.found));
    }
}

TEST_F(ScriptUtils, DeleteFileRemovesNamedOrMatchingFilesButNeverFolders) {
    layFiles();
    const struct {
        const char* code;
        const char* answer;
        const char* left;
    } steps[] = {
        {"utils.deleteFile('x\\\\y/b.csv')", "1", "a.txt,ab,abc,sub/c.txt,sub/dtxt,sub/e.log"},
        {"utils.deleteFile('b.csv')", "0", "a.txt,ab,abc,sub/c.txt,sub/dtxt,sub/e.log"},
        {"utils.deleteFile('sub')", "0", "a.txt,ab,abc,sub/c.txt,sub/dtxt,sub/e.log"},
        {"utils.deleteFile('*.txt')", "1", "ab,abc,sub/e.log"},
        {"utils.deleteFile('*.txt')", "0", "ab,abc,sub/e.log"},
        {"utils.deleteFile('*')", "0", "ab,abc,sub/e.log"},
        {"utils.deleteFile('*gc')", "1", "ab"},
    };
    // Deletions add up from step to step, so a repeated call answers 0 once its files are gone.
    // '*gc' removes abc and sub/e.log, whose names end in c and g, and leaves ab, while '*' alone
    // removes nothing.
    for (const auto& step : steps) {
        SCOPED_TRACE(step.code);
        EXPECT_EQ(run(QLatin1String(step.code)), QLatin1String(step.answer));
        QStringList left;
        for (QDirIterator it(download(), QDir::Files, QDirIterator::Subdirectories); it.hasNext();)
            left.append(QDir(download()).relativeFilePath(it.next()));
        // The iterator promises no order, so the paths are sorted before they are compared.
        left.sort();
        EXPECT_EQ(left.join(QLatin1Char(',')), QLatin1String(step.left));
    }
    // The folder stays even though its last file was removed above.
    EXPECT_TRUE(QFileInfo(download() + QStringLiteral("/sub")).isDir());
}

// A temporary utility object survives a collection while its files download, and the chain's end
// calls its listener once; a later download through another object takes the call over.
TEST_F(ScriptUtils, DownloadJoinsThePageChainAndTheChainEndCallsTheListenerOnce) {
    globe()->isCommit = true;
    globe()->isPreviousDownloadFileRequest = true;
    // The script's utils object is fetched only to reach the engine that owns it, which is needed
    // to force a collection.
    const std::optional<QJSValue> made = call(QStringLiteral("run"), {QStringLiteral("utils")});
    ASSERT_TRUE(made && qjsEngine(made->toQObject()));
    QJSEngine* engine = qjsEngine(made->toQObject());
    run("new JSUtils(page).download(['get/list.csv', 'b.txt'], '', 'done')");
    engine->collectGarbage();
    // Collected objects may be deleted through a posted event, so these events are delivered now;
    // otherwise a wrongly released object could still be alive when the chain ends.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    const auto& files = *controller->controls().allDownLoadFile;
    ASSERT_EQ(files.size(), 2);
    EXPECT_EQ(files[0]->fileEntity->fileSrc, QStringLiteral("get/list.csv"));
    EXPECT_EQ(files[0]->fileEntity->fileName, QStringLiteral("list.csv"));
    EXPECT_EQ(files[0]->fileEntity->cache, 2);

    TCPSocketClient* link = TCPSocketClient::getInstall();
    link->endDownloadChain();
    // The second end finds no listener waiting, so the counter stays at one x.
    link->endDownloadChain();
    EXPECT_EQ(session(QStringLiteral("done")), QStringLiteral("x"));

    // Three downloads are asked for before one chain end. The last request names 'done', and its
    // listener alone adds to the counter, giving "xx".
    run("utils.download([], '', 'never'); new JSUtils(page).download(['c'], '', 'never');"
        "utils.download(['d'], '', 'done')");
    link->endDownloadChain();
    EXPECT_EQ(session(QStringLiteral("done")), QStringLiteral("xx"));

    // The first end calls again(), which queues another download and clears keeper while its own
    // object is still calling it. The object must then survive the collection so that the second
    // end can reach done() and give "xxx".
    run("keeper = new JSUtils(page); keeper.download(['e'], '', 'again')");
    link->endDownloadChain();
    engine->collectGarbage();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    link->endDownloadChain();
    EXPECT_EQ(session(QStringLiteral("done")), QStringLiteral("xxx")) << "a listener may download again";
    globe()->isCommit = false;
    globe()->isPreviousDownloadFileRequest = false;
}

} // namespace

namespace {

// The page's script goes while its download still runs: the object waits on, the chain's end calls
// the listener in the script context current then, and the object goes after it.
TEST_F(ScriptUtils, AWaitingObjectOutlivesItsScriptContext) {
    globe()->isCommit = true;
    globe()->isPreviousDownloadFileRequest = true;
    const std::optional<QJSValue> made =
        call(QStringLiteral("run"),
             {QStringLiteral("var u = new JSUtils(page); u.download(['list.csv'], '', 'done'); u")});
    ASSERT_TRUE(made);
    // A QPointer turns null when the object is deleted, so it can be tested after its script is
    // gone.
    const QPointer<QObject> waiting = made->toQObject();
    ASSERT_TRUE(waiting);
    // The new done() writes a fixed text instead of adding an x, which shows whose function the
    // chain's end called.
    ASSERT_TRUE(load("function done() { page.putSession('done', 'new page'); }"));
    // A deletion posted while the old script went away would take effect here, before the chain
    // ends.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_TRUE(waiting);
    TCPSocketClient::getInstall()->endDownloadChain();
    EXPECT_EQ(session(QStringLiteral("done")), QStringLiteral("new page"));
    // The release after the listener call may be a deferred deletion, so it is carried out before
    // the pointer is checked.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(waiting);
}

} // namespace
