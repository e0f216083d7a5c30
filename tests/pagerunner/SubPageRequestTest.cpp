/*
 * Parses a table of sub-page URLs against one fixed list of page inputs and compares the resulting
 * name and values. The name is what stands before the question mark; the ampersand-separated list
 * after it picks inputs, and a colon gives the picked value another key.
 */
#include "pagerunner/SubPageRequest.h"

#include <gtest/gtest.h>

namespace {

struct SubPageCase {
    const char* url;
    const char* name;
    QVariantMap values;
};

// The page's inputs in page order; "ref" appears twice, the later one with the text "R2".
const QList<SubPageRequest::PageInput> pageInputs = {
    {QStringLiteral("qty"), QStringLiteral("5")},
    {QStringLiteral("ref"), QStringLiteral("R1")},
    {QStringLiteral("note"), QString()},
    {QStringLiteral("ref"), QStringLiteral("R2")},
};

TEST(SubPageRequest, NameAndValuesFromTheUrl) {
    // Without a list the whole page is taken, and the later "ref" replaces the earlier one, giving
    // R2. A listed "ref:batch" takes the first match instead, so batch is R1.
    const SubPageCase cases[] = {
        {"SUB", "SUB", {{"qty", "5"}, {"ref", "R2"}, {"note", ""}}},
        {"SUB?qty&ref:batch", "SUB", {{"qty", "5"}, {"batch", "R1"}}},
        {"SUB?", "SUB", {}},
        {"SUB?:k", "SUB", {}},
        {"SUB?qty&&note", "SUB", {{"qty", "5"}, {"note", ""}}},
        {"SUB?missing&qty:a:b", "SUB", {{"a", "5"}}},
        {"SUB?qty?ref", "SUB", {{"qty", "5"}}},
        {"?qty", "", {{"qty", "5"}}},
    };
    for (const SubPageCase& c : cases) {
        const std::optional<SubPageRequest> request =
            SubPageRequest::parse(QString::fromLatin1(c.url), pageInputs);
        ASSERT_TRUE(request) << c.url;
        EXPECT_EQ(request->name, QString::fromLatin1(c.name)) << c.url;
        EXPECT_EQ(request->values, c.values) << c.url;
    }
}

TEST(SubPageRequest, AnEmptyUrlAsksForNothing) {
    EXPECT_FALSE(SubPageRequest::parse(QString(), pageInputs));
}

} // namespace
