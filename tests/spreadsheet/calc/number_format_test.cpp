// Values shown through number formats, as Range.Text gives them.
#include "spreadsheet/calc/number_format.h"

#include <gtest/gtest.h>

namespace spreadsheet::calc {
namespace {

// A row of the table below. The value is a Variant so that numbers, booleans, cell errors and
// strings can share one table, and the text must match exactly, padding spaces included.
struct Case {
    const char* format;
    excel::Variant value;
    const char* text;
};

TEST(NumberFormatTest, FormatsShowValuesAsTheApplicationShowsThem) {
    const Case cases[] = {
        // General in a standard-width cell.
        {"General", 0.0, "0"},
        {"General", 1234.5, "1234.5"},
        {"General", 1.0 / 3, "0.333333333"},
        {"General", -2.0 / 3, "-0.66666667"},
        {"General", 123456789012.0, "1.23457E+11"},
        {"General", 0.0000123, "1.23E-05"},
        {"General", 1e100, "1E+100"},
        {"General", excel::Variant("text"), "text"},
        {"General", true, "TRUE"},
        {"General", excel::CellError::Div0, "#DIV/0!"},
        // Fixed decimals, thousands, scaling, percent, scientific.
        {"0", 2.5, "3"},
        {"0.00", 2.675, "2.68"},
        {"0.00", -0.001, "0.00"},
        {"#,##0", 1234567.8, "1,234,568"},
        {"#,##0.00", -1234.5, "-1,234.50"},
        {"#,##0,", 1234567.0, "1,235"},
        {"0.0,,\"M\"", 12345678.0, "12.3M"},
        {"#.##", 0.5, ".5"},
        {"0.0#", 3.0, "3.0"},
        {"00000", 42.0, "00042"},
        {"???.??", 1.5, "  1.5 "},
        {"0%", 0.256, "26%"},
        {"0.00%", 0.5, "50.00%"},
        {"0.00E+00", 12345.0, "1.23E+04"},
        {"0.00E+00", 0.00012, "1.20E-04"},
        {"##0.0E+0", 12345.0, "12.3E+3"},
        // Fractions.
        {"# ?/?", 1.5, "1 1/2"},
        {"# ?\?/?\?", 3.14159, "3 14/99"},
        {"?/?", 0.75, "3/4"},
        {"# ?/8", 2.3, "2 2/8"},
        {"# ?/?", 4.0, "4    "},
        // Currency, literal text, escapes and padding.
        {"\"$\"#,##0.00", 1234.5, "$1,234.50"},
        {"[$€-407] #,##0.00", 9.5, "€ 9.50"},
        {"\\(0\\)", 5.0, "(5)"},
        {"0_);(0)", 5.0, "5 "},
        {"\"Total: \"0", 12.0, "Total: 12"},
        {"@\" kg\"", excel::Variant("5"), "5 kg"},
        // Sections: positive; negative; zero; text, with colours and conditions.
        {"0;(0)", -5.0, "(5)"},
        {"0;-0;\"zero\"", 0.0, "zero"},
        {"0;-0;\"zero\";\"[\"@\"]\"", excel::Variant("x"), "[x]"},
        {"[Red]0;[Blue]-0", -3.0, "-3"},
        {"[>=100]\"big\";[<0]\"neg\";0", 150.0, "big"},
        {"[>=100]\"big\";[<0]\"neg\";0", -1.0, "neg"},
        {"[>=100]\"big\";[<0]\"neg\";0", 7.0, "7"},
        // Dates and times in the 1900 system.
        {"m/d/yyyy", 45351.0, "2/29/2024"},
        {"d-mmm-yy", 45351.0, "29-Feb-24"},
        {"dddd, mmmm d, yyyy", 45351.0, "Thursday, February 29, 2024"},
        {"ddd mmmmm", 45351.0, "Thu F"},
        {"yyyy-mm-dd hh:mm:ss", 45351.75, "2024-02-29 18:00:00"},
        {"h:mm AM/PM", 0.75, "6:00 PM"},
        {"h:mm a/p", 0.25, "6:00 a"},
        {"hh:mm:ss.000", 0.5 + 1.5 / 86400, "12:00:01.500"},
        {"[h]:mm", 1.5, "36:00"},
        {"[mm]:ss", 0.5 / 24, "30:00"},
        {"mm:ss", 59.5 / 86400, "01:00"},
        {"m/d/yyyy", 60.0, "2/29/1900"},
        {"m/d/yyyy", 0.0, "1/0/1900"},
        {"m/d/yyyy", -1.0, "##########"},
        {"yyyy", 2958466.0, "##########"},
    };
    // EXPECT goes on after a mismatch, so the message carries the format and the value to tell
    // which row failed. The false selects the 1900 date system.
    for (const auto& c : cases)
        EXPECT_EQ(formatValue(c.value, c.format, false).text, c.text)
            << c.format << " with " << c.value.toText();
}

TEST(NumberFormatTest, SectionsCarryTheirColours) {
    EXPECT_EQ(formatValue(-3.0, "0;[Red]-0", false).color, "red");
    // 3 takes the first section, which names no colour, so the colour is empty and not the red of
    // the other section.
    EXPECT_EQ(formatValue(3.0, "0;[Red]-0", false).color, "");
}

TEST(NumberFormatTest, The1904SystemCountsFromItsOwnStart) {
    EXPECT_EQ(formatValue(0.0, "yyyy-mm-dd", true).text, "1904-01-01");
    // The two systems lie 1462 days apart: 43889 + 1462 = 45351, the serial that gives this same
    // date in the 1900 rows of the table.
    EXPECT_EQ(formatValue(43889.0, "yyyy-mm-dd", true).text, "2024-02-29");
    EXPECT_EQ(formatValue(43889.0, "yyyy-mm-dd", false).text, "2020-02-28");
}

TEST(NumberFormatTest, BuiltInFormatsById) {
    EXPECT_EQ(builtinNumberFormat(0), "General");
    EXPECT_EQ(formatValue(0.1234, builtinNumberFormat(10), false).text, "12.34%");
    EXPECT_EQ(formatValue(45351.5, builtinNumberFormat(22), false).text, "2/29/2024 12:00");
    // The format's negative section brings its own parentheses, so no minus sign is added.
    EXPECT_EQ(formatValue(-1234.0, builtinNumberFormat(38), false).text, "(1,234)");
    // A fill (*) has no width in a text.
    EXPECT_EQ(formatValue(0.0, builtinNumberFormat(44), false).text, " $-   ");
    // An id without a built-in format gives an empty string, which a caller can tell from General.
    EXPECT_EQ(builtinNumberFormat(200), "");
}

}  // namespace
}  // namespace spreadsheet::calc
