/*
 * Builds a page of 400 numbered inputs as an encoded stream, decodes it and shows it, to check
 * that a script finds controls which are not built with the first screenful. The first test looks
 * them up while the page loads. The second calls into the script while the build is still pending,
 * which must complete the build first.
 */
#include "DecodedPage.h"
#include "PageStreamBuilder.h"
#include "ScriptFixture.h"

namespace {

// The builder, the decoder and globe() must all be given this same version.
constexpr int streamVersion = 17;
// Rows count from 0, so the last input is q399.
constexpr int rows = 400;

// A page as the server writes it: its script first, then far more rows of an input "q<n>" than
// one screenful shows.
QByteArray longPageWithScript(const QString& script) {
    PageStreamBuilder builder(streamVersion);
    XMLEntity header;
    header.bitmap = 1;
    builder.header(header);
    SettingEntity setting;
    setting.name = QStringLiteral("SCRIPTFILE");
    setting.value = script;
    builder.add(setting);
    for (int row = 0; row < rows; ++row) {
        builder.add(numberedInput(row, 1));
    }
    return builder.data();
}

using LongPageScript = ScriptTest;

TEST_F(LongPageScript, ReadsControlsPastTheFirstScreenfulAtLoad) {
    globe()->serverByteStringVision = streamVersion;
    // The first lookup runs at the top level of the script, before onload, and 'missing' makes a
    // failed one visible. onload writes its entry last, so the wait below covers both.
    writeScript(QStringLiteral("long.js"),
                "var last = page.findInputByParam('q399');"
                "page.putSession('loaded', last ? last.value : 'missing');"
                "function onload() {"
                "  var first = page.findInputByParam('q0');"
                "  page.putSession('onload', first.value + ',' + page.findInputByParam('q398').value);"
                "}");
    arrive(decodedPage(longPageWithScript(QStringLiteral("long.js")), streamVersion));
    ASSERT_TRUE(waitUntil([] { return !session(QStringLiteral("onload")).isEmpty(); }));
    EXPECT_EQ(session(QStringLiteral("loaded")), QStringLiteral("399"));
    EXPECT_EQ(session(QStringLiteral("onload")), QStringLiteral("0,398"));
}

// A script call while the rest of the page waits meets the whole page.
TEST_F(LongPageScript, ACallBeforeTheRestIsBuiltMeetsTheWholePage) {
    globe()->serverByteStringVision = streamVersion;
    writeScript(QStringLiteral("long.js"),
                "function count() { return page.findInputByParam('q399').value; }");
    arrive(decodedPage(longPageWithScript(QStringLiteral("long.js")), streamVersion));
    // The first page must be complete and its script loaded before the second one arrives, or
    // there would be no function to call.
    ASSERT_TRUE(waitUntil([this] { return !controller->pageBuildPending() && holder()->jsPage(); }));

    controller->notice(decodedPage(longPageWithScript(QStringLiteral("long.js")), streamVersion));
    // Without this check the test could pass on a page that was already complete. Nothing may wait
    // between here and the call, as the build could finish meanwhile.
    ASSERT_TRUE(controller->pageBuildPending());
    const std::optional<QJSValue> value = call(QStringLiteral("count"));
    ASSERT_TRUE(value);
    EXPECT_EQ(value->toString(), QStringLiteral("399"));
    // The call itself has finished the build; no wait was needed.
    EXPECT_FALSE(controller->pageBuildPending());
}

} // namespace
