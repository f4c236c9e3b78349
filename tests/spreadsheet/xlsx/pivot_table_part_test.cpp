// A pivot table's fields as the reader takes them from its part and its cache.

#include <gtest/gtest.h>

#include <string>
#include <vector>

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
model::PivotTable pivotOf(const std::string& axes) {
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
        R"(name="Pivot1"><location ref="C3:F8"/>)" +
        axes +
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
    EXPECT_EQ(rows.columnFields, Names());
    EXPECT_EQ(rows.dataFields, Names({"Sum of Sales", "Count of Sales"}));
    EXPECT_EQ(rows.hiddenFields, Names({"Year", "Sales", "Units"}));

    auto everywhere = pivotOf(R"(<rowFields count="1"><field x="2"/></rowFields>)"
                              R"(<colFields count="1"><field x="1"/></colFields>)"
                              R"(<pageFields count="1"><pageField fld="3"/></pageFields>)");
    EXPECT_EQ(everywhere.pageFields, Names({"Units"}));
    EXPECT_EQ(everywhere.hiddenFields, Names({"Region"}));
}

}  // namespace
}  // namespace spreadsheet::xlsx
