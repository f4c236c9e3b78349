#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/excel/objects.h"
#include "platform/excel/range.h"
#include "platform/excel/sheet.h"
#include "spreadsheet/detail/sheet_core.h"

namespace spreadsheet {

// One filter of setAutoFilter: the column's criteria.
struct FilterSpec {
    bool on = false;
    int op = excel::filterOperator::none;
    excel::Variant criteria1, criteria2;
};

// A worksheet of the engine: excel::Worksheet plus the building API. Building
// changes the workbook as a user would (Saved becomes false) but raises no
// events. Addresses are A1 texts ("B2", "A1:C3"); a bad one throws
// excel::Error(InvalidReference).
class Worksheet final : public detail::SheetBase<excel::Worksheet> {
public:
    explicit Worksheet(detail::SheetContext context);

    // excel::Worksheet.
    int type() const override;
    excel::RangePtr cells() override;
    excel::RangePtr usedRange() override;
    excel::RangePtr range(std::string_view address) override;
    excel::RangePtr range(excel::RangePtr cell1, excel::RangePtr cell2) override;
    excel::CommentsPtr comments() override;
    excel::HyperlinksPtr hyperlinks() override;
    excel::ShapesPtr shapes() override;
    excel::ChartObjectsPtr chartObjects() override;
    excel::PivotTablesPtr pivotTables() override;
    excel::AutoFilterPtr autoFilter() override;
    excel::SmartTagsPtr smartTags() override;
    excel::ListObjectsPtr listObjects() override;
    excel::NamesPtr names() override;
    std::string scrollArea() const override;
    void setScrollArea(std::string_view address) override;
    excel::ProtectionPtr protection() override;

    // Typed entry: "=..." is a formula (no stored result), numbers, TRUE and
    // FALSE become values, "" clears, anything else is text.
    Worksheet& setCell(std::string_view address, std::string_view text);
    // A value, or a formula with the result a file would store.
    Worksheet& setValue(std::string_view address, const excel::Variant& value);
    Worksheet& setFormula(std::string_view address, std::string_view formula,
                          const excel::Variant& result = {});
    // Faster forms for bulk content (row and column 1-based).
    Worksheet& setValue(int row, int column, const excel::Variant& value);
    Worksheet& setFormula(int row, int column, std::string_view formula,
                          const excel::Variant& result = {});

    excel::CommentPtr addComment(std::string_view address, std::string_view author,
                                 std::string_view text);
    excel::HyperlinkPtr addHyperlink(std::string_view address, std::string_view target,
                                     std::string_view subAddress = {},
                                     std::string_view textToDisplay = {},
                                     std::string_view screenTip = {});
    excel::ListObjectPtr addListObject(std::string_view address, std::string_view name = {},
                                       bool showTotals = false);
    // A drawing object of shapeType (formControlType for form controls); an
    // empty name gets a default one ("Rectangle 1").
    excel::ShapePtr addShape(int type, std::string_view name = {}, double left = 10,
                             double top = 10, double width = 72, double height = 72,
                             int formControlType = -1, std::string_view text = {});
    // A sheet-level name: Names::item reads it as "Sheet1!Area".
    void addName(std::string_view name, std::string_view refersTo, bool visible = true);
    void addValidation(std::string_view address, int type, int op = 1,
                       std::string_view formula1 = {}, std::string_view formula2 = {});
    // A format rule on the range (added to a block with the same ranges).
    void addFormatCondition(std::string_view address, int type, int op = 1,
                            std::string_view formula1 = {}, std::string_view formula2 = {});
    excel::PivotTablePtr addPivotTable(std::string_view address, std::string_view name = {},
                                       std::vector<std::string> rowFields = {},
                                       std::vector<std::string> dataFields = {});
    excel::ChartObjectPtr addChartObject(std::string_view name = {},
                                         int chartType = excel::chartType::columnClustered,
                                         std::string_view title = {}, double left = 100,
                                         double top = 100, double width = 360, double height = 216);
    excel::SmartTagPtr addSmartTag(
        std::string_view address, std::string_view name,
        std::vector<std::pair<std::string, std::string>> properties = {});
    // Puts an auto filter on the range; filters are given for its first columns.
    excel::AutoFilterPtr setAutoFilter(std::string_view address,
                                       std::vector<FilterSpec> filters = {});
    void removeAutoFilter();
    // Protects the contents (and drawing objects), with an optional password.
    void protectSheet(std::string_view password = {});
    void unprotectSheet();

    model::Sheet& model() const;
};

// A chart sheet of the engine.
class ChartSheet final : public detail::SheetBase<excel::Chart> {
public:
    explicit ChartSheet(detail::SheetContext context);

    int type() const override;
    int chartType() const override;
    void setChartType(int chartType) override;
    bool hasTitle() const override;
    void setHasTitle(bool hasTitle) override;
    excel::ChartTitlePtr chartTitle() override;
    bool hasLegend() const override;
    bool hasDataTable() const override;
    bool hasPivotFields() const override;
    excel::ChartAreaPtr chartArea() override;

    void protectSheet(std::string_view password = {});
    model::Sheet& model() const;
};

}  // namespace spreadsheet
