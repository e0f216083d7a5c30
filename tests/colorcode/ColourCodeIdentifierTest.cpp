/*
 * Checks how 25 cell colours become an identifier, first from a plain colour list and then from
 * cells linked as neighbours. The 22 steps between cells 0 and 22 carry the bits of a number N,
 * lowest bit first: a step on by one colour is a 0 and by two colours a 1. N must be a multiple of
 * five and the identifier is N / 5, while the last two cells must match a pattern set by cell 22.
 * For linked cells, the chain is first followed from its end of colour 0 to obtain this list.
 */
#include "colorcode/ColourCodeIdentifier.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using Sequence = std::vector<uint8_t>;

const Sequence kZero{0, 1, 2, 0, 1, 2, 0, 1, 2, 0, 1, 2, 0, 1, 2, 0, 1, 2, 0, 1, 2, 0, 1, 2, 1};
// N = 5 is 101 in binary, so the first steps are 2, 1, 2 and give the colours 0, 2, 0, 2. All
// later steps are 1.
const Sequence kOne{0, 2, 0, 2, 0, 1, 2, 0, 1, 2, 0, 1, 2, 0, 1, 2, 0, 1, 2, 0, 1, 2, 0, 1, 2};
const Sequence kTen{0, 1, 0, 1, 2, 1, 0, 1, 2, 0, 1, 2, 0, 1, 2, 0, 1, 2, 0, 1, 2, 0, 1, 2, 1};

int64_t read(const Sequence& s) {
    return ColourCodeDecodeDifferences(s.data(), int(s.size()), 3, 5);
}

Sequence with(Sequence s, int cell, uint8_t colour) {
    s[cell] = colour;
    return s;
}

TEST(ColourCodeIdentifier, DifferencesCarryTheIdentifier) {
    EXPECT_EQ(read(kZero), 0);
    EXPECT_EQ(read(kOne), 1);
    EXPECT_EQ(read(kTen), 10);
    // All 22 bits set except those that keep N a multiple of five: the largest identifier.
    Sequence largest{0};
    const uint32_t n = 838860u * 5;
    for (int i = 1; i <= 22; ++i)
        largest.push_back(uint8_t((largest.back() + ((n >> (i - 1)) & 1 ? 2 : 1)) % 3));
    // After a cell 22 of colour 1 the ending is 2, 1, otherwise it is 1, 2. Cell 23 thus always
    // differs from cell 22.
    largest.push_back(largest[22] == 1 ? 2 : 1);
    largest.push_back(largest[22] == 1 ? 1 : 2);
    EXPECT_EQ(read(largest), 838860);
    // A repeated colour reads as a 0, like a step on by one colour.
    EXPECT_EQ(read(with(kTen, 0, 1)), 10);
}

TEST(ColourCodeIdentifier, DamagedSequencesReadAsNothing) {
    // In the first case cell 5 of the sequence for 1 becomes 2. The step into it is now 2, which
    // sets bit 4, so N = 5 + 16 = 21. The ending is untouched, and only the multiple-of-five rule
    // can reject it.
    const std::pair<const char*, Sequence> cases[] = {
        {"N = 21", with(kOne, 5, 2)},
        {"cell 23 changed", with(kZero, 23, 1)},
        {"cell 24 changed", with(kOne, 24, 1)},
        {"cell 24 colour 0", with(kTen, 24, 0)},
        {"end pattern of the other case", with(with(kOne, 23, 2), 24, 1)},
        {"too short", Sequence{1, 2}},
    };
    for (const auto& [name, s] : cases)
        EXPECT_EQ(read(s), -1) << name;
}

// Cells laid out as a chain with given colours, each of `size` pixels; neighbours by chain order.
class CellChain {
public:
    // Slot 0 stays unused, as cell numbers start at 1, so cell i has colour i - 1 of the list.
    // Cells are 10 pixels wide and lie side by side, with centres at x = 10, 20 and so on.
    explicit CellChain(const Sequence& colours, int size = 100) : cells_(colours.size() + 1) {
        ColourCodeInitCells(cells_.data(), int(cells_.size()));
        for (size_t i = 1; i < cells_.size(); ++i) {
            ColourCodeCell& cell = cells_[i];
            cell.colour = int8_t(colours[i - 1]);
            cell.pixel_count = size;
            cell.centre_x = int(10 * i), cell.centre_y = 5;
            cell.min_x = int(10 * i - 5), cell.max_x = int(10 * i + 4), cell.min_y = 0, cell.max_y = 9;
            if (i > 1)
                link(int(i), int(i - 1));
        }
    }
    // Returns the new cell's number, not yet linked to anything. Growing the vector may move the
    // cells, so a reference taken earlier must not be used afterwards.
    int addCell(uint8_t colour, int size) {
        ColourCodeCell cell;
        ColourCodeInitCells(&cell, 1);
        cell.colour = int8_t(colour);
        cell.pixel_count = size;
        cells_.push_back(cell);
        return int(cells_.size()) - 1;
    }
    // Enters the link in both lists, so that the chain can be followed from either end.
    void link(int a, int b) {
        cells_[a].neighbours[cells_[a].neighbour_count++] = b;
        cells_[b].neighbours[cells_[b].neighbour_count++] = a;
    }
    ColourCodeCell& operator[](int i) { return cells_[i]; }
    ColourCodeCandidate decode() {
        ColourCodeCandidate c;
        ColourCodeInitCandidates(&c, 1);
        return ColourCodeDecodeId(cells_.data(), int(cells_.size()), c, 2, 5, 25, 25, 9, 3);
    }

private:
    std::vector<ColourCodeCell> cells_;
};

Sequence reversed(Sequence s) {
    std::reverse(s.begin(), s.end());
    return s;
}

TEST(ColourCodeIdentifier, ChainIsReadFromItsColourZeroEnd) {
    // Cell order in the array does not matter: the start is the end of colour 0.
    CellChain chain(reversed(kTen));
    const ColourCodeCandidate c = chain.decode();
    EXPECT_EQ(c.id, 10);
    EXPECT_EQ(c.cell_count, 25);
    // The list is reversed, so the chain starts at array cell 25, whose centre is 250, and ends at
    // cell 1 with centre 10.
    EXPECT_EQ(c.cell_x[0], 250);
    EXPECT_EQ(c.cell_x[24], 10);
    EXPECT_EQ(c.cell_colour[3], 1);
    // The corners come from the box around all cells: 10 - 5 = 5 on the left, 250 + 4 = 254 on the
    // right.
    EXPECT_EQ(c.p0_x, 5);
    EXPECT_EQ(c.p2_x, 254);
    EXPECT_EQ(c.p1_y, 9);
    EXPECT_EQ(chain[1].chain_mark, 1);
}

TEST(ColourCodeIdentifier, SmallCellsBesideTheChainAreIgnored) {
    CellChain chain(kOne);
    // A stray fragment hanging on cell 4 stays below the thresholds that find the chain.
    chain.link(chain.addCell(1, 3), 4);
    EXPECT_EQ(chain.decode().id, 1);
}

TEST(ColourCodeIdentifier, ChainsThatBreakTheRulesReadAsNothing) {
    Sequence longer = kOne;
    longer.insert(longer.begin() + 3, 1);
    Sequence shorter(kOne.begin() + 1, kOne.end());
    // Keeps an end of colour 0, so that the chain still has a start although it is one cell short.
    shorter[0] = 0;
    CellChain branched(kZero);
    // Joins two inner cells, so that each has three large neighbours and the way on is no longer
    // unique.
    branched.link(10, 20);
    CellChain twoStarts(with(kZero, 24, 0));
    const std::pair<const char*, ColourCodeCandidate> cases[] = {
        {"26 cells", CellChain(longer).decode()},
        {"24 cells", CellChain(shorter).decode()},
        {"a cell with three big neighbours", branched.decode()},
        {"two colour-0 ends", twoStarts.decode()},
        {"no cells", CellChain({}).decode()},
    };
    for (const auto& [name, c] : cases) {
        EXPECT_EQ(c.id, -1) << name;
        EXPECT_EQ(c.cell_count, 0) << name;
    }
}

} // namespace
