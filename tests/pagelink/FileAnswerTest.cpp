/*
 * Checks how many trailing zeros FileAnswer cuts from a received file, given the answer's length
 * and whether its last cipher block was filled.
 */
#include "pagelink/FileAnswer.h"

#include <gtest/gtest.h>

namespace {

QByteArray bytesThenZeros(qsizetype bytes, qsizetype zeros) {
    return QByteArray(bytes, 'x') + QByteArray(zeros, '\0');
}

TEST(FileAnswer, ZeroPaddingIsCutAsTheAnswerWasPadded) {
    struct Case {
        const char* name;
        QByteArray answer;
        bool blockFilled;
        QByteArray stored;
    };
    // At most 15 zeros can fill a 16-byte block, so a long encrypted answer ending in 20 zeros
    // loses 15 and keeps 5. A long clear answer keeps its zeros.
    const Case cases[] = {
        {"short answer", bytesThenZeros(7, 3), false, bytesThenZeros(7, 0)},
        {"short encrypted answer", bytesThenZeros(7, 9), true, bytesThenZeros(7, 0)},
        {"zeros only", bytesThenZeros(0, 10), false, bytesThenZeros(0, 10)},
        {"long clear answer", bytesThenZeros(290, 10), false, bytesThenZeros(290, 10)},
        {"long encrypted answer", bytesThenZeros(301, 11), true, bytesThenZeros(301, 0)},
        {"long encrypted file ending in zeros", bytesThenZeros(300, 20), true, bytesThenZeros(300, 5)},
        {"long encrypted answer without fill", bytesThenZeros(320, 0), true, bytesThenZeros(320, 0)},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FileAnswer::withoutPadding(c.answer, c.blockFilled), c.stored) << c.name;
}

} // namespace
