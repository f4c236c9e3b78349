// The summary report: the chosen type's block writes one row per object from
// row 4; then the header row, the column widths, the title and the banding.
#include "reports/summary_report.h"

#include <array>
#include <string>
#include <utility>

#include "explorer/categories.h"
#include "explorer/category_enumeration.h"
#include "host/addin.h"
#include "host/handler_edge.h"
#include "platform/excel/application.h"
#include "platform/excel/range.h"
#include "platform/excel/sheet.h"
#include "platform/excel/workbook.h"
#include "platform/sys/desktop.h"

namespace vellumax {
namespace {

// What one report type needs: its column layout and the function that writes its rows.
struct ReportType {
    // The first header stands over the row number written by ReportRun::add; the others must match
    // the order in which the block pushes its values.
    std::vector<std::string_view> headers;
    // Widths that differ from the defaults: (1-based column, width).
    std::vector<std::pair<int, double>> widths;
    // Whether holding Control stops the run after the current row.
    bool ctrlCheck;
    void (*block)(ReportRun&);
};

// Indexed by category code.
const std::array<ReportType, categoryCount>& reportTypes() {
    // The position in this list is the type code, which also selects the title from
    // categoryLabels, so entries can't be reordered on their own. An entry left out at the end
    // would still compile, but with a null block.
    static const std::array<ReportType, categoryCount> types{{
        {{"#", "Sheet", "Author", "Text"}, {}, false, commentsReport},
        {{"#", "Sheet", "Address", "SubAddress", "Display Text", "Hyperlink Type"},
         {{3, 47}, {4, 33}},
         true,
         hyperlinksReport},
        {{"#", "Sheet", "Name", "Rows", "Columns", "Source Type", "Show Autofilter",
          "Show Totals Row"},
         {{4, 9}, {5, 9}, {6, 17}, {7, 9}, {8, 9}},
         true,
         listsReport},
        {{"#", "Sheet", "Name", "Text", "Width", "Height", "Rotation", "Visible"},
         {{4, 34}, {5, 12}, {6, 12}, {7, 12}, {8, 8}},
         true,
         shapesReport},
        {{"#", "Sheet", "Name", "Refers To", "Hidden", "Refers to external workbook", "Erroneous"},
         {{4, 34}, {5, 8}, {6, 8}, {7, 8}},
         true,
         namesReport},
        {{"#", "Sheet", "Formula", "Value", "Address", "Direct Dependents", "Direct Precedents"},
         {{3, 34}, {5, 28}, {7, 28}},
         true,
         formulaeReport},
        {{"#", "Sheet", "Name", "Address", "Properties"}, {}, true, smartTagsReport},
        {{"#", "Sheet", "Enabled", "Address", "Header", "First Criteria", "Operator",
          "Second Criteria"},
         {{6, 17}, {8, 17}},
         false,
         autoFiltersReport},
        {{"#", "Sheet", "Validation Rule", "# of Cells", "Input Message", "Input Title",
          "Error Message", "Error Title"},
         {{3, 34}, {5, 27}, {6, 27}, {7, 27}, {8, 27}},
         true,
         validationsReport},
        {{"#", "Sheet", "Formatting Condition(s)", "# of Cells"},
         {{3, 45}},
         true,
         conditionalFormatsReport},
        {{"#", "Sheet", "Name", "Tag", "Pivot Formulae", "Row fields", "Column Fields",
          "Data Fields", "Page Fields", "Hidden Fields"},
         {{5, 27}, {6, 27}, {7, 27}, {8, 27}, {9, 27}, {10, 27}},
         true,
         pivotTablesReport},
        {{"#", "Sheet", "Name", "Title", "Type", "Has Data Table", "Has Legend",
          "Has Pivot Fields"},
         {{6, 27}, {7, 27}, {8, 27}},
         true,
         chartsReport},
        {{"#", "Name", "Rows", "Columns", "Visible", "Code Name"}, {}, false, worksheetsReport},
    }};
    return types;
}

// Column widths in characters, A to M.
constexpr std::array<double, 13> kDefaultWidths{7, 17, 18, 17, 23, 14, 9, 9, 9, 9, 9, 9, 5};
constexpr double kTitleHeight = 80;
constexpr int kHeaderColor = 44;
constexpr int kBandColor = 19;

void writeHeaders(excel::Worksheet& report, const ReportType& type) {
    std::vector<double> widths(type.headers.size());
    // Columns past M take the last default width, 5.
    for (std::size_t c = 0; c < widths.size(); ++c)
        widths[c] = c < kDefaultWidths.size() ? kDefaultWidths[c] : kDefaultWidths.back();
    // Overrides are 1-based and must name a column that has a header, since the index isn't
    // checked. For hyperlinks, column 3 goes from 18 to 47 and column 4 from 17 to 33, while
    // column 2 keeps 17.
    for (auto [column, width] : type.widths) widths[std::size_t(column - 1)] = width;
    auto cells = report.cells();
    for (std::size_t c = 0; c < type.headers.size(); ++c) {
        auto header = cells->item(3, int(c) + 1);
        ReportValue::label(std::string(type.headers[c])).writeTo(*header);
        header->entireColumn()->setColumnWidth(widths[c]);
    }
}

// Row 3 bold on colour 44; every odd row below it on colour 19.
void bandRows(excel::Worksheet& report) {
    auto used = report.usedRange();
    auto rows = used->rows();
    int first = used->row();
    for (int i = 1, count = rows->count(); i <= count; ++i) {
        // The used range need not start at row 1, so the sheet row is worked out from its first
        // row. With first = 1, i = 5 is row 5, which gets the band colour; row 4 is even and stays
        // plain.
        int row = first + i - 1;
        if (row < 3 || (row > 3 && row % 2 == 0)) continue;
        auto cells = rows->item(i);
        if (row == 3) {
            cells->font()->setBold(true);
            cells->interior()->setColorIndex(kHeaderColor);
        } else {
            cells->interior()->setColorIndex(kBandColor);
        }
    }
}

}  // namespace

// Returns false when the walk should stop. The first row has number 1 and goes to sheet row 4,
// below the title and headers; the third goes to row 6.
bool ReportRun::add(const ReportRow& row) {
    ++number;
    int at = number + 3;
    auto cells = report.cells();
    ReportValue::number(number).writeTo(*cells->item(at, 1));
    for (std::size_t c = 0; c < row.size(); ++c) row[c].writeTo(*cells->item(at, int(c) + 2));
    // The key is tested after the row is written, so a stopped report still ends with a complete
    // row.
    if (ctrlCheck && addin.desktop().keyDown(sys::Key::control)) {
        ctrlDown = true;
        return false;
    }
    return true;
}

bool ReportRun::addRead(const std::function<std::optional<ReportRow>()>& read) {
    auto row = absentOnError(read);
    // A row that is absent or failed to read counts as "go on": nothing is written and the number
    // stays as it was.
    return !row || add(*row);
}

void ReportRun::forEachWorksheet(const std::function<bool(excel::Worksheet&)>& f) {
    for (int k = 1; k <= sheetCount; ++k) {
        auto sheet = absentOnError([&] { return worksheets.item(k); });
        // A sheet that can't be fetched is passed over; only a false from the callback ends the
        // walk early.
        if (sheet && !f(*sheet)) return;
    }
}

std::string joinLines(const std::vector<std::string>& texts) {
    std::string joined;
    for (const auto& text : texts) {
        if (!joined.empty()) joined += '\n';
        joined += text;
    }
    return joined;
}

void generateSummaryReport(Addin& addin, excel::Workbook& source, int type,
                           excel::Worksheet& report) {
    // at() throws for a code outside the table, negative ones included, before anything is written
    // to the report.
    const ReportType& chosen = reportTypes().at(std::size_t(type));
    auto& app = *addin.host().wordAppSW;
    auto worksheets = source.worksheets();
    {
        ScreenUpdatingOff screen(app);
        // The sheet count is taken once here, so a scratch sheet that a block adds later doesn't
        // lengthen the walk.
        ReportRun run{addin, source, *worksheets, worksheets->count(), report, chosen.ctrlCheck};
        chosen.block(run);
        // Headers, title and banding follow even when Control cut the block short, so a partial
        // report is still laid out in full.
        writeHeaders(report, chosen);
        writeReportTitle(report,
                         std::string(categoryLabels[std::size_t(type)]) + "\nFrom " +
                             source.fullName() + "\n" + reportTimeLine(addin.desktop()),
                         kTitleHeight);
        // Comes after all the writing, because it bands the rows that the used range covers at
        // that moment.
        bandRows(report);
    }
    // With wrapping on, the line breaks in joined names, formulas and the title show as separate
    // lines.
    report.usedRange()->setWrapText(true);
}

}  // namespace vellumax
