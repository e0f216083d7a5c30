/*
 * Asks two lookups which buttons of a small made-up page belong to an input name. The type 21
 * lookup answers one index or -1, the type 22 lookup a list of indexes that may be empty, and both
 * count from 0 in page order. Several pages mix in buttons that must be passed over, so an
 * expected index also shows what was skipped.
 */
#include "input/InputBoundButtons.h"

#include "pagelink/ButtonEntity.h"

#include <gtest/gtest.h>

// Buttons of type 21 (pressed for a finished input with a value) and 22 (pressed for an input left
// empty) name their inputs in their key list, separated by ";".

namespace {

std::shared_ptr<ButtonEntity> button(int type, const QString& keyVal) {
    auto b = std::make_shared<ButtonEntity>();
    b->type = type;
    b->keyVal = keyVal;
    return b;
}

// QString's == treats a null and an empty text as equal, so this list and Empty can be told apart
// only by isNull().
const QString Missing; // a key list the page did not send
const QString Empty = QStringLiteral("");

TEST(InputBoundButtons, Type21IsTheLastButtonNamingTheInput) {
    const InputBoundButtons::Buttons page{button(1, "qty"), button(21, "qty"), button(22, "qty"),
                                          button(21, "price;qty"), button(21, Missing)};
    // Index 1 and index 3 both name "qty" and the later one wins; index 2 is of the other type and
    // index 4 has no list.
    EXPECT_EQ(InputBoundButtons::fun21ButtonIndex("qty", page), 3);
    EXPECT_EQ(InputBoundButtons::fun21ButtonIndex("price", page), 3);
    EXPECT_EQ(InputBoundButtons::fun21ButtonIndex("other", page), -1);
    EXPECT_EQ(InputBoundButtons::fun21ButtonIndex(Missing, page), -1);
    // The list "a;" ends in an empty part, yet an empty input name does not match it.
    EXPECT_EQ(InputBoundButtons::fun21ButtonIndex(Empty, {button(21, "a;")}), -1);
    EXPECT_EQ(InputBoundButtons::fun21ButtonIndex("qty", {}), -1);
}

TEST(InputBoundButtons, Type21WithAnEmptyKeyListTakesEveryInputItReaches) {
    const InputBoundButtons::Buttons page{button(21, "qty"), button(21, Empty), button(21, "qty")};
    // Index 2 names "qty" too, but the answer stays 1: the empty list overrides the match at 0,
    // and matches after it no longer count.
    EXPECT_EQ(InputBoundButtons::fun21ButtonIndex("qty", page), 1);
    EXPECT_EQ(InputBoundButtons::fun21ButtonIndex("anything", page), 1);
    EXPECT_EQ(InputBoundButtons::fun21ButtonIndex(Missing, page), 1);
}

TEST(InputBoundButtons, KeysMatchExactlyWithoutTrimmingOrCaseFolding) {
    const InputBoundButtons::Buttons page{button(21, "a;b")};
    EXPECT_EQ(InputBoundButtons::fun21ButtonIndex("a", page), 0);
    EXPECT_EQ(InputBoundButtons::fun21ButtonIndex("b", page), 0);
    EXPECT_EQ(InputBoundButtons::fun21ButtonIndex("A", page), -1);
    EXPECT_EQ(InputBoundButtons::fun21ButtonIndex(" a", page), -1);
    EXPECT_EQ(InputBoundButtons::fun21ButtonIndex("a;b", page), -1);
}

TEST(InputBoundButtons, Type22PressesEveryButtonOnceForEachNaming) {
    const InputBoundButtons::Buttons page{button(22, "qty"),
                                          button(21, "qty"),
                                          button(22, "qty;x;qty"),
                                          button(22, Missing),
                                          button(22, Empty),
                                          button(22, "x"),
                                          nullptr};
    // Index 2 lists "qty" twice and so appears twice; the type 21 button at 1 and the null entry
    // at 6 add nothing.
    EXPECT_EQ(InputBoundButtons::fun22ButtonIndexes("qty", page), (QList<qsizetype>{0, 2, 2}));
    EXPECT_EQ(InputBoundButtons::fun22ButtonIndexes("x", page), (QList<qsizetype>{2, 5}));
    EXPECT_TRUE(InputBoundButtons::fun22ButtonIndexes(Empty, page).isEmpty());
    EXPECT_TRUE(InputBoundButtons::fun22ButtonIndexes(Missing, page).isEmpty());
    EXPECT_TRUE(InputBoundButtons::fun22ButtonIndexes("none", page).isEmpty());
}

} // namespace
