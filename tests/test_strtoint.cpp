// The conversion of what the user types into a number field.

#include "strtoint.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

// A case without a value is one whose conversion must fail, so a single table drives both the
// success and the failure branch of the test.
struct ConvertCase {
    std::u16string text;
    std::optional<std::int32_t> value;
};

class Converting : public testing::TestWithParam<ConvertCase> {};

TEST_P(Converting, AcceptsIntegersOnly)
{
    const ConvertCase& c = GetParam();
    // 12345 is the result of no case, so finding it afterwards shows that a failed TryStrToInt
    // wrote nothing.
    std::int32_t value = 12345;
    EXPECT_EQ(TryStrToInt(c.text, value), c.value.has_value());
    if (c.value) {
        EXPECT_EQ(value, *c.value);
        EXPECT_EQ(StrToInt(c.text), *c.value);
    } else {
        EXPECT_EQ(value, 12345) << "a failed conversion leaves the value alone";
        EXPECT_THROW(StrToInt(c.text), ConvertError);
    }
}

// Blanks may lead but not follow, and a sign comes before the hex prefix: "-$10" is -(1*16) = -16.
// "$80000000" is 2147483648, one above the maximum, and must fail instead of wrapping to a
// negative number. The minimum is spelled -2147483647 - 1 because 2147483648 does not fit an int.
INSTANTIATE_TEST_SUITE_P(
    Texts, Converting,
    testing::Values(ConvertCase{u"42", 42}, ConvertCase{u"  42", 42}, ConvertCase{u"+42", 42},
                    ConvertCase{u"-42", -42}, ConvertCase{u" -7", -7}, ConvertCase{u"0", 0},
                    ConvertCase{u"$1F", 31}, ConvertCase{u"0x1f", 31}, ConvertCase{u"X10", 16},
                    ConvertCase{u"-$10", -16}, ConvertCase{u"2147483647", 2147483647},
                    ConvertCase{u"-2147483648", -2147483647 - 1}, ConvertCase{u"", std::nullopt},
                    ConvertCase{u"   ", std::nullopt}, ConvertCase{u"42 ", std::nullopt},
                    ConvertCase{u"4 2", std::nullopt}, ConvertCase{u"\t42", std::nullopt},
                    ConvertCase{u"- 4", std::nullopt}, ConvertCase{u"2147483648", std::nullopt},
                    ConvertCase{u"$80000000", std::nullopt}, ConvertCase{u"abc", std::nullopt},
                    ConvertCase{u"+", std::nullopt}, ConvertCase{u"0x", std::nullopt},
                    ConvertCase{u"１２", std::nullopt}, ConvertCase{u"3,5", std::nullopt}));

TEST(Converting, MessageQuotesTheText)
{
    // The error is caught by hand because its text is compared; FAIL is reached only when nothing
    // was thrown.
    try {
        StrToInt(u"сорок");
        FAIL() << "no error";
    } catch (const ConvertError& error) {
        EXPECT_STREQ(error.what(), "\"сорок\" не является целым числом");
    }
}

} // namespace
