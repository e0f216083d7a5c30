/*
 * Checks how an input turns the mask text of its entity into the list of symbology names in
 * supportBarcode. The tests set the scan mode bar and the text barcode, call
 * getCurrentInputCanScanBarcodeTypes and compare the whole list, so the place of a name matters as
 * well as its presence. The last test covers the parsing of the number on its own.
 */
#include "controls/Input.h"
#include "controls/SupportedBarcodes.h"

#include "InputFixture.h"

#include <gtest/gtest.h>

// The symbology names an input accepts: the scan routing compares every scanned name with them.

namespace {

// Unselected entries stay in the list as empty strings, so that a name keeps the index of its mask
// bit. An index must be below size.
QStringList onlyAt(std::initializer_list<std::pair<int, const char*>> kept, int size = 16) {
    QStringList names(size, QString());
    for (const auto& [index, name] : kept)
        names[index] = QString::fromLatin1(name);
    return names;
}

QStringList appended(QStringList names, std::initializer_list<const char*> extra) {
    for (const char* name : extra)
        names.append(QString::fromLatin1(name));
    return names;
}

class InputBarcodeTest : public ControlsTest {};

struct MaskRow {
    int bar;
    const char* barcode;
    QStringList expected;
};

TEST_F(InputBarcodeTest, MaskKeepsTheSelectedEntriesAndCompletesThePairs) {
    // Bit n of the mask keeps entry n: 20 = 4 + 16 keeps entries 2 and 4. UPC-A and EAN-13 form
    // one pair, CODE-128 and EAN-128 another; when only one of a pair is selected, the other is
    // appended behind the 16 entries. In 65537 = 65536 + 1 bit 16 has no entry and is ignored,
    // which leaves entry 0.
    const MaskRow rows[] = {
        {2, "20", onlyAt({{2, "UPC-A"}, {4, "EAN-13"}})},
        {2, "4", appended(onlyAt({{2, "UPC-A"}}), {"EAN-13"})},
        {2, "16", appended(onlyAt({{4, "EAN-13"}}), {"UPC-A"})},
        {12, "256:any text", appended(onlyAt({{8, "CODE-128"}}), {"EAN-128"})},
        {23, "32768", appended(onlyAt({{15, "EAN-128"}}), {"CODE-128"})},
        {2, "1", onlyAt({{0, "CODABAR"}})},
        {3, "8192", onlyAt({{13, "QR-CODE"}})},
        {2, "8192", onlyAt({})},
        {3, "276", appended(onlyAt({{2, "UPC-A"}, {4, "EAN-13"}, {8, "CODE-128"}}), {"EAN-128"})},
        {2, "0", onlyAt({})},
        {2, "x12", onlyAt({})},
        {2, " 2:16", onlyAt({{1, "CODE-39"}})},
        {2, "65537", onlyAt({{0, "CODABAR"}})},
    };
    for (const MaskRow& row : rows) {
        auto entity = inputEntity(1);
        entity->bar = row.bar;
        entity->barcode = QString::fromLatin1(row.barcode);
        Input input(entity);
        input.getCurrentInputCanScanBarcodeTypes();
        EXPECT_EQ(input.supportBarcode, row.expected) << row.bar << " " << row.barcode;
    }
}

TEST_F(InputBarcodeTest, EmptyMaskAcceptsEveryNameAndMissingMaskNone) {
    auto entity = inputEntity(1);
    entity->bar = 2;
    entity->barcode = QStringLiteral("");
    Input input(entity);
    input.getCurrentInputCanScanBarcodeTypes();
    EXPECT_EQ(input.supportBarcode, globe()->bar2Array.get() + globe()->bar3Array.get());
    EXPECT_EQ(input.supportBarcode.size(), 32);

    // The input shares the entity, so a second call reads the new value. A null string selects
    // nothing although the empty one above selected everything, so the two must be kept apart.
    entity->barcode = QString();
    input.getCurrentInputCanScanBarcodeTypes();
    EXPECT_EQ(input.supportBarcode, onlyAt({}));
}

TEST_F(InputBarcodeTest, ScanModesWithoutBarcodesKeepTheListAsItWas) {
    for (int bar : {0, 1, 4, 22}) {
        auto entity = inputEntity(1);
        entity->bar = bar;
        entity->barcode = QStringLiteral("20");
        Input input(entity);
        // A marker that no table contains: in mode 2 the mask 20 would replace it, while in these
        // modes both calls must leave it alone.
        input.supportBarcode = QStringList{QStringLiteral("kept")};
        input.getCurrentInputCanScanBarcodeTypes();
        input.dealWithBarcodeType(4);
        EXPECT_EQ(input.supportBarcode, QStringList{QStringLiteral("kept")}) << bar;
    }
}

TEST(SupportedBarcodesMask, IntegerAtTheHeadOfTheText) {
    // Leading blanks and a sign are accepted and reading stops at the first other character. Text
    // without a number gives 0, and a number too large for 64 bits is held at the maximum instead
    // of wrapping round.
    const std::pair<const char*, qint64> rows[] = {
        {"20", 20}, {"256:CODE", 256}, {" 7", 7},
        {"+5", 5},  {"-1", -1},        {"12ab", 12},
        {"", 0},    {"abc", 0},        {"99999999999999999999", std::numeric_limits<qint64>::max()},
    };
    for (const auto& [text, mask] : rows)
        EXPECT_EQ(SupportedBarcodes::maskOf(QString::fromLatin1(text)), mask) << text;
}

} // namespace
