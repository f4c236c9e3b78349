// A pivot table's fields as the reader takes them from its part and its cache.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "corpus_folder.h"
#include "package_fixture.h"
#include "spreadsheet/xlsx/reader.h"

namespace spreadsheet::xlsx {
namespace {

const std::string relsOpen =
    R"(<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">)";
const std::string relType = "http://schemas.openxmlformats.org/officeDocument/2006/relationships/";

// One pivot table over a cache of the fields Region, Year, Sales and Units:
// Region on rows, the values pseudo-field on columns, Sales summed twice and
// Units not used at all.
model::PivotTable pivotOf(const std::string& axes, const std::string& attributes = "") {
    auto parts = minimalParts();
    parts["xl/worksheets/_rels/sheet1.xml.rels"] =
        relsOpen + R"(<Relationship Id="rId1" Type=")" + relType +
        R"(pivotTable" Target="../pivotTables/pivotTable1.xml"/></Relationships>)";
    parts["xl/pivotTables/_rels/pivotTable1.xml.rels"] =
        relsOpen + R"(<Relationship Id="rId1" Type=")" + relType +
        R"(pivotCacheDefinition" Target="../pivotCache/pivotCacheDefinition1.xml"/>)"
        R"(</Relationships>)";
    parts["xl/pivotCache/pivotCacheDefinition1.xml"] =
        R"(<pivotCacheDefinition xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main">)"
        R"(<cacheFields count="4"><cacheField name="Region"/><cacheField name="Year"/>)"
        R"(<cacheField name="Sales"/><cacheField name="Units"/></cacheFields>)"
        R"(</pivotCacheDefinition>)";
    parts["xl/pivotTables/pivotTable1.xml"] =
        R"(<pivotTableDefinition xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main" )"
        R"(name="Pivot1")" +
        attributes + R"(><location ref="C3:F8"/>)" + axes +
        R"(<dataFields count="2"><dataField name="Sum of Sales" fld="2"/>)"
        R"(<dataField name="Count of Sales" fld="2" subtotal="count"/></dataFields>)"
        R"(</pivotTableDefinition>)";
    auto book = readWorkbookBytes(zipOf(parts), "pivot.xlsx");
    return *book->sheets.at(0)->pivotTables.at(0);
}

using Names = std::vector<std::string>;

// A field is hidden while it is on no row, column or page axis; the field a
// data field sums counts as hidden then, once however often it is summed.
TEST(PivotTablePart, HiddenFieldsAreTheFieldsOnNoAxis) {
    auto rows = pivotOf(R"(<rowFields count="1"><field x="0"/></rowFields>)"
                        R"(<colFields count="1"><field x="-2"/></colFields>)");
    EXPECT_EQ(rows.rowFields, Names({"Region"}));
    EXPECT_EQ(rows.columnFields, Names({"Values"}));
    EXPECT_EQ(rows.dataFields, Names({"Sum of Sales", "Count of Sales"}));
    EXPECT_EQ(rows.hiddenFields, Names({"Year", "Sales", "Units"}));

    auto everywhere = pivotOf(R"(<rowFields count="1"><field x="2"/></rowFields>)"
                              R"(<colFields count="1"><field x="1"/></colFields>)"
                              R"(<pageFields count="1"><pageField fld="3"/></pageFields>)");
    EXPECT_EQ(everywhere.pageFields, Names({"Units"}));
    EXPECT_EQ(everywhere.hiddenFields, Names({"Region"}));
}

// With two data fields the values pseudo-field stands where the file puts it
// among the row or column fields, named by the table's data caption.
TEST(PivotTablePart, TheValuesFieldIsARowOrColumnField) {
    auto columns = pivotOf(R"(<rowFields count="1"><field x="0"/></rowFields>)"
                           R"(<colFields count="2"><field x="-2"/><field x="1"/></colFields>)",
                           R"( dataCaption="Werte")");
    EXPECT_EQ(columns.columnFields, Names({"Werte", "Year"}));
    EXPECT_EQ(columns.hiddenFields, Names({"Sales", "Units"}));

    auto rows = pivotOf(R"(<rowFields count="2"><field x="0"/><field x="-2"/></rowFields>)",
                        R"( dataCaption="Data")");
    EXPECT_EQ(rows.rowFields, Names({"Region", "Data"}));
    EXPECT_EQ(rows.columnFields, Names());
}

// Real pivot tables show the values field once, on rows or columns, exactly
// when they have two or more data fields.
TEST(PivotTablePart, CorpusPivotsListTheValuesFieldWithTwoDataFields) {
    struct Case {
        const char* file;
        int withValues;  // pivot tables with two or more data fields
    };
    for (auto c : {Case{"calamine_pivots.xlsx", 1}, Case{"poi_WithChartSheet.xlsx", 5},
                   Case{"closedxml_TemplateWithTableSourcePivotTables.xlsx", 6}}) {
        SCOPED_TRACE(c.file);
        auto path = corpusFolder() / c.file;
        if (!std::filesystem::exists(path)) GTEST_SKIP() << path << " is absent";
        auto book = readWorkbook(path.string());
        int withValues = 0;
        for (const auto& sheet : book->sheets)
            for (const auto& pivot : sheet->pivotTables) {
                Names axes = pivot->rowFields;
                axes.insert(axes.end(), pivot->columnFields.begin(), pivot->columnFields.end());
                const auto shown = std::count_if(axes.begin(), axes.end(), [](const auto& name) {
                    return name == "Values" || name == "Data";
                });
                EXPECT_EQ(shown, pivot->dataFields.size() >= 2 ? 1 : 0) << pivot->name;
                withValues += pivot->dataFields.size() >= 2;
            }
        EXPECT_EQ(withValues, c.withValues);
    }
}

}  // namespace
}  // namespace spreadsheet::xlsx
