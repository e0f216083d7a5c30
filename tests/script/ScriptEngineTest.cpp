/*
 * Fixes how the engine loads a script, calls its functions and turns results, exceptions and
 * limits into return values and alerts. load() runs the top level and then onload, and call() runs
 * one named function afterwards. What a script did is read from session values, what went wrong
 * from the alerts. Both outlive a reload, so tests that walk through a table remove what the case
 * before left. The later tests set a time or memory limit on holder() first and then check what is
 * stopped and what still runs.
 */
#include "ScriptFixture.h"

#include "core/Tools.h"
#include "script/LoadJSFile.h"

namespace {

// Alerts are compared as "title|message". This title belongs to a failing top level, the other one
// to a failing function, onload included.
QString loadFailedTitle() {
    return Tools::getLocalizedString(QStringLiteral("js_file_loadFailed_title"));
}
QString callFailedTitle() {
    return Tools::getLocalizedString(QStringLiteral("js_method_executeFailed_title"));
}

class ScriptEngine : public ScriptTest {};

TEST_F(ScriptEngine, LoadRunsTheTopLevelThenOnloadAndReportsErrorsOnce) {
    // loaded is the answer of load() and onloadMark the session value 'onload', which stays empty
    // when onload did not run or was cut short before noting it.
    struct Case {
        const char* name;
        QString script;
        bool loaded;
        QStringList alerts;
        QString onloadMark;
    };
    // Only the empty script counts as not loaded; a throw or even a syntax error still answers
    // true and alerts once. After a throw onload still runs, because the function was defined
    // already. After a syntax error nothing is defined, so there is no onload and no second alert.
    // page.requestUrl ends the script without an alert, and 'late' is never noted.
    const QList<Case> cases = {
        {"empty", QString(), false, {}, QString()},
        {"no onload", "page.putSession('top', 'ran');", true, {}, QString()},
        {"onload",
         "var seen = 'top'; function onload() { page.putSession('onload', seen); }",
         true,
         {},
         "top"},
        {"top level throws after onload is defined",
         "function onload() { page.putSession('onload', 'after-throw'); } throw new Error('broken');",
         true,
         {loadFailedTitle() + "|Error: broken"},
         "after-throw"},
        {"top level throws a plain value",
         "function onload() { page.putSession('onload', 'plain'); } throw 'oops';",
         true,
         {loadFailedTitle() + "|oops"},
         "plain"},
        {"syntax error",
         "function onload( {",
         true,
         {loadFailedTitle() + "|SyntaxError: Expected token `}'"},
         QString()},
        {"onload throws",
         "function onload() { throw new Error('inside'); }",
         true,
         {callFailedTitle() + "|Error: inside,onload"},
         QString()},
        {"onload ends through a page request",
         "function onload() { page.requestUrl('x', 1); page.putSession('onload', 'late'); }",
         true,
         {},
         QString()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (AlertPanel* alert : alerts())
            delete alert;
        // Session values survive a load, so the mark of the case before would pass for this one's.
        // There may be no page yet, hence the test for null.
        if (TarvoJSPage* page = holder()->jsPage())
            page->sessionDic.clear();
        EXPECT_EQ(load(c.script), c.loaded);
        EXPECT_EQ(alertTexts(), c.alerts);
        EXPECT_EQ(session(QStringLiteral("onload")), c.onloadMark);
    }
}

TEST_F(ScriptEngine, ScriptFilesLoseTheirNulCharactersAndBadBytes) {
    static const char script[] = "function onl\0oad() { page.putSession('a', 'b\xff'); }";
    // The length is given because the text contains a NUL: taken as a C string it would end after
    // "onl". Subtracting 1 leaves out only the terminator.
    writeScript(QStringLiteral("nul.js"), QByteArray(script, sizeof script - 1));
    ASSERT_TRUE(holder()->getJSContextWithFileName(ViewController::getJSFilePath(QStringLiteral("nul.js"))));
    EXPECT_TRUE(alerts().isEmpty());
    // Taking the NUL out of "onl" and "oad" gives onload, which therefore ran. The byte ff is not
    // valid UTF-8 and turns into the replacement character.
    EXPECT_EQ(session(QStringLiteral("a")), QStringLiteral("b\uFFFD"));
    EXPECT_FALSE(LoadJSFile::getInstance()->loadJSFileWithFileName(QStringLiteral("/no/such/file.js")));
    EXPECT_TRUE(LoadJSFile::getInstance()->loadJSFileWithFileName(QString()).has_value())
        << "an empty path reads the bundle's script";
}

TEST_F(ScriptEngine, CallErrorsAlertWithTheNameExceptForOnScanAndTheTerminateMarker) {
    ASSERT_TRUE(load("function fails() { throw new TypeError('bad'); }"
                     "function throwsText() { throw 'plain'; }"
                     "function ends() { page.requestUrl('next', 1); page.putSession('after', 'ran'); }"
                     "function onScan() { throw new Error('quiet'); }"
                     "var notAFunction = 3;"));
    struct Case {
        const char* name;
        QStringList alerts;
    };
    // The message is the error's text, a comma and the name of the function called. A name that is
    // missing or is no function reads as a TypeError of the same form. ends and onScan stay
    // silent, for the two reasons in the test's name.
    const QList<Case> cases = {
        {"fails", {callFailedTitle() + "|TypeError: bad,fails"}},
        {"throwsText", {callFailedTitle() + "|plain,throwsText"}},
        {"missing", {callFailedTitle() + "|TypeError: missing is not a function,missing"}},
        {"notAFunction", {callFailedTitle() + "|TypeError: notAFunction is not a function,notAFunction"}},
        {"ends", {}},
        {"onScan", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (AlertPanel* alert : alerts())
            delete alert;
        // A call has a value even when the function threw; nullopt is kept for the case of no
        // engine to call.
        ASSERT_TRUE(call(QString::fromLatin1(c.name)).has_value());
        EXPECT_EQ(alertTexts(), c.alerts);
    }
    EXPECT_EQ(session(QStringLiteral("after")), QString()) << "nothing after page.requestUrl runs";
}

TEST_F(ScriptEngine, TheResultRuleReadsUndefinedAndTrueAsGoOn) {
    ASSERT_TRUE(load("function answer(kind) {"
                     "  switch (kind) {"
                     "  case 'nothing': return;"
                     "  case 'true': return true;"
                     "  case 'false': return false;"
                     "  case 'zero': return 0;"
                     "  case 'text undefined': return 'undefined';"
                     "  case 'empty text': return '';"
                     "  case 'throws': throw new Error('x');"
                     "  }"
                     "}"));
    // An undefined result, true and the text 'undefined' go on, and so does a function that
    // throws. false, 0 and the empty text stop.
    const QList<QPair<QString, bool>> cases = {
        {"nothing", true},        {"true", true},        {"false", false}, {"zero", false},
        {"text undefined", true}, {"empty text", false}, {"throws", true},
    };
    for (const auto& [kind, goesOn] : cases)
        EXPECT_EQ(JSExecute::goesOn(call(QStringLiteral("answer"), {kind})), goesOn) << kind.toStdString();
    EXPECT_FALSE(JSExecute::goesOn(std::nullopt)) << "no engine to call into stops";
}

TEST_F(ScriptEngine, ArgumentsArriveAsTheScriptSeesThemAsText) {
    // Keys and values become text by the script's own rules: null gives 'null', 12 gives '12', and
    // an argument left out reads as 'undefined' and not as empty.
    ASSERT_TRUE(load("function onload() {"
                     "  page.putSession(undefined, null);"
                     "  page.putSession(12, 1.5);"
                     "  page.putSession('omitted');"
                     "  page.putSession(true, 'x');"
                     "}"));
    EXPECT_EQ(session(QStringLiteral("undefined")), QStringLiteral("null"));
    EXPECT_EQ(session(QStringLiteral("12")), QStringLiteral("1.5"));
    EXPECT_EQ(session(QStringLiteral("omitted")), QStringLiteral("undefined"));
    EXPECT_EQ(session(QStringLiteral("true")), QStringLiteral("x"));
}

TEST_F(ScriptEngine, MainAndDialogEnginesAreSeparateAndADialogWithoutScriptStops) {
    ASSERT_TRUE(load("function who() { return 'main'; }"));
    // This flag picks the engine that call() uses; the main engine keeps its script meanwhile.
    holder()->dialogBOOL = true;
    EXPECT_FALSE(call(QStringLiteral("who")).has_value()) << "no dialog script was ever loaded";
    // The second argument sends the script to the dialog engine. Both engines now have a who(),
    // and neither replaces the other's.
    ASSERT_TRUE(holder()->loadJSFileConten(QStringLiteral("function who() { return 'dialog'; }"), true));
    EXPECT_EQ(call(QStringLiteral("who"))->toString(), QStringLiteral("dialog"));
    holder()->dialogBOOL = false;
    EXPECT_EQ(call(QStringLiteral("who"))->toString(), QStringLiteral("main"));
}

TEST_F(ScriptEngine, SessionValuesOutliveScriptReloadsButGlobalsDoNot) {
    ASSERT_TRUE(load("var kept = 'old'; function onload() { page.putSession('k', 'v'); }"));
    ASSERT_TRUE(
        load("function onload() { page.putSession('seen', typeof kept + ':' + page.getSession('k') + ':' +"
             " page.getSession('never')); }"));
    // Three findings in one text: the global kept is gone, the value under 'k' survived, and a key
    // that was never set reads as undefined.
    EXPECT_EQ(session(QStringLiteral("seen")), QStringLiteral("undefined:v:undefined"));
}

TEST_F(ScriptEngine, AScriptThatLoopsForEverIsInterrupted) {
    // Set before loading, since the first endless loop already runs inside load().
    holder()->setCallTimeLimit(300);
    ASSERT_TRUE(load("function spin() { for (;;) {} } function onload() { spin(); }"));
    ASSERT_EQ(alerts().size(), 1);
    // The alert names onload, the function the engine called, and not spin, where the loop is.
    EXPECT_TRUE(alerts().first()->message().endsWith(QStringLiteral(",onload")))
        << alerts().first()->message().toStdString();
    // Here the top level itself never ends. Unlike after an ordinary throw, onload is not run
    // afterwards, so 'never' stays unset. The alert of the first load is still there, hence two.
    ASSERT_TRUE(load("while (true) {} function onload() { page.putSession('never', 'ran'); }"));
    EXPECT_EQ(alerts().size(), 2);
    EXPECT_EQ(session(QStringLiteral("never")), QString());
    ASSERT_TRUE(load("function later() { return 'fine'; }"));
    EXPECT_EQ(call(QStringLiteral("later"))->toString(), QStringLiteral("fine")) << "the engine runs again";
}

TEST_F(ScriptEngine, AScriptThatPilesUpMemoryIsInterrupted) {
    // The limit is 64 MB. A text of 1 << 20 characters takes 2 MB at two bytes each, so pile()
    // wants 256 of them, or 512 MB, while small() with its 8 needs 16 MB.
    holder()->setMemoryLimit(64 << 20);
    // 512 MB of texts, kept until the call ends.
    ASSERT_TRUE(
        load("function pile() { var kept = []; for (var i = 0; i < 256; ++i) "
             "kept.push('x'.repeat(1 << 20) + i); return 'piled'; } "
             "function small() { var s = []; for (var i = 0; i < 8; ++i) s.push('y'.repeat(1 << 20) + i);"
             " return 'fine'; }"));
    // Whatever an interrupted call gives back is accepted here, as long as it is not the text of a
    // run to the end.
    const std::optional<QJSValue> piled = call(QStringLiteral("pile"));
    EXPECT_NE(piled ? piled->toString() : QString(), QStringLiteral("piled"));
    ASSERT_EQ(alerts().size(), 1);
    EXPECT_EQ(alerts().first()->message(),
              QStringLiteral("Error: the script used too much memory and was stopped,pile"));
    EXPECT_EQ(call(QStringLiteral("small"))->toString(), QStringLiteral("fine"))
        << "a call that stays within the bound runs to its end";
    EXPECT_EQ(alerts().size(), 1);
}

// What a page's script keeps adds up over its calls, whichever way they come; passing the bound
// stops the page's script once, and the next page's script starts with the whole allowance.
TEST_F(ScriptEngine, WhatAPageScriptKeepsOverItsCallsIsBoundedAsAWhole) {
    // Four calls of 24 MB fill the 96 MB, so the script is stopped long before its twelfth call.
    holder()->setMemoryLimit(96 << 20);
    // Each call keeps 24 MB more; the page asks for twelve calls, 288 MB in all.
    const QString keeper =
        "var kept = [];"
        "function keep() { for (var i = 0; i < 12; ++i) kept.push('x'.repeat(1 << 20) + i);"
        " page.putSession('calls', String(kept.length / 12)); }";
    struct Case {
        const char* name;
        QString onload;
        int listenerCalls;
    };
    const QList<Case> cases = {
        {"thread steps",
         "function onload() { keep(); var worker = new JSThread(); for (var n = 0; n < 11; ++n) "
         "worker.execute('keep'); }",
         0},
        {"listener calls", "function onload() { keep(); }", 11},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (AlertPanel* alert : alerts())
            delete alert;
        ASSERT_TRUE(load(keeper + c.onload));
        // onload makes the first call and this loop the other eleven. The thread case queues its
        // eleven itself and needs none here.
        for (int n = 0; n < c.listenerCalls; ++n)
            call(QStringLiteral("keep"));
        // The thread's steps, one a turn.
        for (int turn = 0; turn < 50; ++turn)
            QCoreApplication::processEvents();
        // Exactly one alert, although further calls still arrive after the stop; they must neither
        // run into the bound again nor report it again.
        EXPECT_EQ(alertTexts(), QStringList{callFailedTitle() +
                                            "|Error: the script used too much memory and was stopped,keep"});
        // The number is noted at the end of keep(), so it counts finished calls. A range is
        // allowed because the moment at which the memory is looked at varies.
        const int calls = session(QStringLiteral("calls")).toInt();
        EXPECT_GE(calls, 2);
        EXPECT_LE(calls, 5);
    }
    for (AlertPanel* alert : alerts())
        delete alert;
    // Three calls keep 72 MB, which fits into 96 MB only if nothing of the page before is still
    // counted.
    ASSERT_TRUE(load(keeper + "function onload() { keep(); keep(); keep(); }"));
    EXPECT_EQ(session(QStringLiteral("calls")), QStringLiteral("3"));
    EXPECT_TRUE(alerts().isEmpty());
}

// A call may grow only what its page's script has left; what it piled up for itself goes, and
// the script goes on.
TEST_F(ScriptEngine, ACallMayGrowOnlyWhatItsPageScriptHasLeft) {
    holder()->setMemoryLimit(96 << 20);
    // The pile grows 2 MB every 10 ms, so that the watchdog's looks come a text or two apart.
    ASSERT_TRUE(
        load("var kept = [];"
             "function onload() { for (var i = 0; i < 24; ++i) kept.push('x'.repeat(1 << 20) + i); }"
             "function pile() { var piled = []; for (;;) { piled.push('y'.repeat(1 << 20) + piled.length);"
             " page.putSession('piled', String(piled.length));"
             " for (var until = Date.now() + 10; Date.now() < until;) {} } }"
             "function count() { return kept.length; }"));
    // The 24 texts that onload keeps make 48 MB, half of the limit, so loading must pass without
    // an alert.
    ASSERT_TRUE(alerts().isEmpty());
    call(QStringLiteral("pile"));
    ASSERT_EQ(alertTexts(), QStringList{callFailedTitle() +
                                        "|Error: the script used too much memory and was stopped,pile"});
    // 48 MB were left: about 24 texts, not the 48 that a bound of the call's own would let it pile.
    EXPECT_LT(session(QStringLiteral("piled")).toInt(), 36);
    // Stopping pile() costs the page nothing it had kept: the script still answers and all 24
    // texts are there.
    const std::optional<QJSValue> counted = call(QStringLiteral("count"));
    ASSERT_TRUE(counted);
    EXPECT_EQ(counted->toInt(), 24);
}

// Garbage a call leaves is the engine's to collect, not the page's to keep.
TEST_F(ScriptEngine, GarbageOfManyCallsDoesNotAddUp) {
    holder()->setMemoryLimit(96 << 20);
    ASSERT_TRUE(load("function churn() { var made = []; for (var i = 0; i < 24; ++i) "
                     "made.push('y'.repeat(1 << 20) + i); return made.length; }"));
    // Each call makes 48 MB and drops it on return. Ten calls come to 480 MB, five times the
    // limit, so counting garbage as kept would stop them early.
    for (int n = 0; n < 10; ++n) {
        const std::optional<QJSValue> made = call(QStringLiteral("churn"));
        ASSERT_TRUE(made) << n;
        EXPECT_EQ(made->toInt(), 24) << n;
    }
    EXPECT_TRUE(alerts().isEmpty());
}

TEST_F(ScriptEngine, ACallFromAnotherThreadRunsOnTheMainThreadAndWaits) {
    ASSERT_TRUE(load("function twice(x) { return x + x; }"));
    std::optional<QJSValue> answer;
    // Set after answer has been written. The test reads answer only after the join, so the two
    // threads never touch it at the same time.
    std::atomic<bool> done{false};
    std::thread worker([&] {
        answer = call(QStringLiteral("twice"), {QStringLiteral("ab")});
        done = true;
    });
    // The main thread has to go on handling events here, because the worker's call runs on it.
    // Joining first would leave each thread waiting for the other.
    EXPECT_TRUE(waitUntil([&] { return done.load(); }));
    worker.join();
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->toString(), QStringLiteral("abab"));
}

} // namespace
