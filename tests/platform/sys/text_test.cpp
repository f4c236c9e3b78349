#include "platform/sys/text.h"

#include <gtest/gtest.h>

namespace sys {
namespace {

int sign(int v) { return (v > 0) - (v < 0); }

TEST(Text, CompareNoCase) {
    struct Case {
        const char* a;
        const char* b;
        int expected;
    };
    const Case cases[] = {
        {"", "", 0},           {"Sheet1", "sheet1", 0}, {"abc", "ABD", -1},
        {"abc", "ab", 1},      {"ab", "abc", -1},       {"Z", "a", 1},  // folded: 'z' > 'a'
        {"_", "a", -1},                         // '_' (0x5F) sorts before letters once folded
        {"Été", "éTÉ", 0},     {"×", "÷", -1},  // × has no lower case: U+00D7 < U+00F7
        {"Łódź", "łÓDŹ", 0},   {"Ÿ", "ÿ", 0},           {"İ", "i", 0},  // İ folds to i
        {"ΣΟΦΊΑ", "σοφία", 0}, {"Москва", "мОСКВА", 0}, {"Ё", "ё", 0},
        {"z", "à", -1},                            // by code point: z < à
        {"\xFF", "a", 1},                          // invalid byte compares as 0xFF
        {"a\x80", "a\x7F", 1}, {"\xC3", "à", -1},  // truncated sequence: byte 0xC3 < U+00E0
    };
    for (const Case& c : cases) {
        EXPECT_EQ(sign(compareNoCase(c.a, c.b)), c.expected) << c.a << " / " << c.b;
        EXPECT_EQ(sign(compareNoCase(c.b, c.a)), -c.expected) << c.b << " / " << c.a;
    }
}

TEST(Text, ToLowerCase) { EXPECT_EQ(toLowerCase("Sheet ÉTÉ Я Ω \xFF"), "sheet été я ω \xFF"); }

TEST(Text, CharCountAndTruncate) {
    const std::string mixed =
        "aé€😀\xFF"
        "b";  // the last but one is an invalid byte
    EXPECT_EQ(charCount(mixed), 6u);
    EXPECT_EQ(charCount(""), 0u);
    EXPECT_EQ(truncateChars(mixed, 0), "");
    EXPECT_EQ(truncateChars(mixed, 2), "aé");
    EXPECT_EQ(truncateChars(mixed, 4), "aé€😀");
    EXPECT_EQ(truncateChars(mixed, 5), "aé€😀\xFF");
    EXPECT_EQ(truncateChars(mixed, 100), mixed);
    EXPECT_EQ(truncateChars("\xE2\x82", 1), "\xE2");  // a broken sequence is bytes, one at a time
}

TEST(Text, ParseLeadingIntLikeAtol) {
    struct Case {
        const char* text;
        long expected;
    };
    const Case cases[] = {
        {"  -12x", -12},
        {"abc", 0},
        {"+7", 7},
        {"", 0},
        {"-", 0},
        {"+-3", 0},
        {"\t\n\v\f\r 42", 42},
        {"28703=1\r\n", 28703},
        {"1\r\n", 1},
        {"007", 7},
        {"- 5", 0},
        {"12 34", 12},
        {"2147483647", 2147483647L},
        {"2147483648", 2147483647L},
        {"-2147483648", -2147483648L},
        {"-99999999999999999999", -2147483648L},
    };
    for (const Case& c : cases) EXPECT_EQ(parseLeadingInt(c.text), c.expected) << c.text;
}

}  // namespace
}  // namespace sys
