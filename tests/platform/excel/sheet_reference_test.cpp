/*
 * Checks the text sheetPrefix puts before a cell address: the name and an exclamation mark, in
 * single quotes when the bare name could be misread.
 */
#include "platform/excel/sheet_reference.h"

#include <gtest/gtest.h>

namespace excel {
namespace {

TEST(SheetPrefix, QuotesEveryNameAReferenceCannotTakeAsItIs) {
    // xfd1048576 is the grid's last cell, so it gets quotes; XFE1 and A1048577 lie just outside
    // and stay bare.
    const struct {
        const char* name;
        const char* prefix;
    } cases[] = {
        {"Data", "Data!"},
        {"Sheet_1.v2", "Sheet_1.v2!"},
        {"Übersicht", "Übersicht!"},
        {"My Data", "'My Data'!"},
        {"Bob's", "'Bob''s'!"},
        {"''", "''''''!"},
        {"a-b", "'a-b'!"},
        {"2024", "'2024'!"},
        {"1st", "'1st'!"},
        {"A1", "'A1'!"},
        {"xfd1048576", "'xfd1048576'!"},
        {"R1C1", "'R1C1'!"},
        {"rc", "'rc'!"},
        {"R", "'R'!"},
        {"XFE1", "XFE1!"},
        {"A1048577", "A1048577!"},
        {"Rates", "Rates!"},
        {"(x)", "'(x)'!"},
        {"", "''!"},
    };
    for (const auto& c : cases) EXPECT_EQ(sheetPrefix(c.name), c.prefix) << c.name;
}

}  // namespace
}  // namespace excel
