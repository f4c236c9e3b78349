#include "spreadsheet/detail/name_order.h"

#include <gtest/gtest.h>

namespace spreadsheet::detail {
namespace {

TEST(NameOrderTest, CollatesAsTheApplicationDoes) {
    struct Case {
        const char* before;
        const char* after;
    };
    const Case cases[] = {
        // Accented letters sort with their base letter.
        {"Appels_envoyés_à_un_GT_remote", "Appels_envoyés_en_entraide"},
        {"Été", "Eu"},
        {"Œuvre", "Ouz"},
        // Punctuation before digits before letters.
        {"PDOC\\210_1___lab", "PDOC\\210_1_220___lab"},
        {"A_b", "A1"},
        {"A1", "Ab"},
        // Equal but for case or accents: then case-insensitively, accents after.
        {"total", "Totals"},
        {"Ete", "Été"},
        {"A", "AB"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.before) + " < " + c.after);
        EXPECT_LT(compareNameCollation(c.before, c.after), 0);
        EXPECT_GT(compareNameCollation(c.after, c.before), 0);
    }
    EXPECT_EQ(compareNameCollation("Total", "TOTAL"), 0);
}

TEST(NameOrderTest, AddedNamesGoWhereTheCollationPutsThem) {
    std::vector<std::shared_ptr<model::Name>> names;
    auto named = [](const char* text, std::uint32_t sheet = 0) {
        auto name = std::make_shared<model::Name>();
        name->name = text;
        name->localSheet = sheet;
        return name;
    };
    // As the application's file holds them; code points would order them A1, A_b, Ab.
    for (const char* loaded : {"A_b", "A1", "Ab"}) names.push_back(named(loaded));
    insertName(names, named("A2"));
    insertName(names, named("A1", 2));
    insertName(names, named("_x"));
    std::string order;
    for (const auto& n : names) order += n->name + std::to_string(n->localSheet) + " ";
    EXPECT_EQ(order, "_x0 A_b0 A10 A12 A20 Ab0 ");
}

}  // namespace
}  // namespace spreadsheet::detail
