/*
 * One page with an input and a button is written to a byte stream, decoded again, and the decoded
 * entities are given to the validator, the character check and the bound button search.
 */
#include "PageStreamBuilder.h"

#include "core/Globe.h"
#include "input/CharacterClass.h"
#include "input/InputBoundButtons.h"
#include "input/InputValidator.h"
#include "pagelink/PageStreamDecoder.h"
#include "pagelink/PageStreamGlobe.h"

#include <gtest/gtest.h>

// The rules as a server writes them into a page: the input's bytes and texts, decoded from the
// stream, are what the checks read.

namespace {

TEST(ServerPageRules, AnInputAndItsBoundButtonDecodedFromAPageStream) {
    // The globe's value has to match the builder's 17, as the decoder is given its layout from
    // global state.
    Globe::getInstall()->serverByteStringVision = 17;
    XMLEntity header;
    header.bitmap = 1;
    InputEntity qty;
    qty.type = 1;
    qty.param = "qty";
    qty.format = 0x81;
    qty.len1 = 5; // four units at most
    qty.len2 = qty.len3 = 1;
    qty.min = "1";
    qty.max = "999";
    qty.exclude = "--";
    ButtonEntity next;
    next.type = 21;
    // keyVal may name several inputs split by semicolons; qty is matched as the second name.
    next.keyVal = "price;qty";
    PageStreamBuilder builder(17);
    builder.header(header).add(qty).add(next);

    PageStreamDecoder decoder;
    const PageArray page = decoder.decodePage(builder.data(), PageStreamGlobe::layout()).page;
    // The header takes index 0, so the input and the button follow at 1 and 2.
    ASSERT_EQ(page.size(), 3);
    const auto input = std::dynamic_pointer_cast<InputEntity>(page[1]);
    const auto button = std::dynamic_pointer_cast<ButtonEntity>(page[2]);
    ASSERT_TRUE(input && button);

    EXPECT_TRUE(InputValidator::check("250", *input).passed);
    EXPECT_EQ(InputValidator::check("1--2", *input).messageKey, "input_exclude");
    EXPECT_EQ(InputValidator::check("12345", *input).messageKey, "input_length_more");
    EXPECT_EQ(InputValidator::check("1000", *input).messageKey, "input_max");
    // Text that is no number cannot be compared with the maximum and gets a message of its own.
    // The empty text below fails on the minimum instead.
    EXPECT_EQ(InputValidator::check("9a9", *input).messageKey, "input_error_max");
    EXPECT_EQ(InputValidator::check("", *input).messageKey, "input_min");
    EXPECT_FALSE(CharacterClass::forFormat(input->format).check(u"12a").passed);
    EXPECT_EQ(InputBoundButtons::fun21ButtonIndex(input->param, {button}), 0);
}

} // namespace
