#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/excel/fwd.h"
#include "reports/report_writing.h"

namespace sys {
class Desktop;
}

namespace vellumax {

class Addin;

// The values of one report row, from column B on.
using ReportRow = std::vector<ReportValue>;

// One run of a summary report: the source workbook, the report sheet and
// the running number.
struct ReportRun {
    Addin& addin;
    excel::Workbook& source;
    excel::Worksheets& worksheets;
    int sheetCount = 0;
    excel::Worksheet& report;
    // The type reads the CTRL key after each row.
    bool ctrlCheck = false;
    int number = 0;
    // Set when CTRL ended the run.
    bool ctrlDown = false;

    // Writes the next row: the running number in A, the values from B on.
    // False when the block is to end because CTRL is held.
    bool add(const ReportRow& row);
    // Reads one object's row and writes it; an object that cannot be had
    // (nullopt) or whose members fail is skipped. False when the block is to end.
    bool addRead(const std::function<std::optional<ReportRow>()>& read);
    // Calls f with each worksheet of the source that can be had, until f
    // returns false.
    void forEachWorksheet(const std::function<bool(excel::Worksheet&)>& f);
};

// The blocks of the report types, one per category.
void commentsReport(ReportRun& run);
void hyperlinksReport(ReportRun& run);
void listsReport(ReportRun& run);
void shapesReport(ReportRun& run);
void namesReport(ReportRun& run);
void formulaeReport(ReportRun& run);
void smartTagsReport(ReportRun& run);
void autoFiltersReport(ReportRun& run);
void validationsReport(ReportRun& run);
void conditionalFormatsReport(ReportRun& run);
void pivotTablesReport(ReportRun& run);
void chartsReport(ReportRun& run);
void worksheetsReport(ReportRun& run);

// Joins texts with line breaks.
std::string joinLines(const std::vector<std::string>& texts);

// Builds the report of one type (a category code) on the first worksheet
// of a new workbook; ScreenUpdating is off meanwhile.
void generateSummaryReport(Addin& addin, excel::Workbook& source, int type,
                           excel::Worksheet& report);

}  // namespace vellumax
