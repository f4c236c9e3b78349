/*
 * Pins the wording the listings use for rules, chart types and filter operators, with an empty
 * string for codes that have no words.
 */
#include "explorer/enumeration_labels.h"

#include <gtest/gtest.h>

namespace vellumax {
namespace {

TEST(EnumerationLabels, RuleTexts) {
    struct Case {
        int type, op;
        const char *f1, *f2, *expected;
    };
    // Operators 1 and 2 use both formulas, 3 and 8 only the first; type 2 shows its formula as it
    // is.
    const Case cases[] = {
        {1, 1, "1", "10", "Between 1 and 10"},
        {1, 2, "1", "10", "Not between 1 and 10"},
        {1, 3, "5", "", "Equal to 5"},
        {1, 8, "=A1", "", "Less than or equal to =A1"},
        {1, 9, "5", "", ""},
        {2, 0, "=MOD(ROW(),2)=0", "", "=MOD(ROW(),2)=0"},
        {3, 0, "=$A$1:$A$3", "", ""},  // a list validation has no words
    };
    for (const auto& c : cases)
        EXPECT_EQ(ruleText(c.type, c.op, c.f1, c.f2), c.expected) << c.type << "/" << c.op;
}

TEST(EnumerationLabels, ChartTypesAndFilterOperators) {
    // The leading space is part of the label, which is why listings show two spaces after Type:.
    EXPECT_EQ(chartTypeLabel(51), " Clustered Column");
    EXPECT_EQ(chartTypeLabel(-4169), " Scatter");
    EXPECT_EQ(chartTypeLabel(77), chartTypeLabel(79));
    EXPECT_EQ(chartTypeLabel(83), chartTypeLabel(-4103));
    EXPECT_EQ(chartTypeLabel(113), "");
    EXPECT_EQ(filterOperatorLabel(2), " OR ");
    EXPECT_EQ(filterOperatorLabel(6), "Bottom 10 Percent");
    EXPECT_EQ(filterOperatorLabel(7), "");
}

}  // namespace
}  // namespace vellumax
