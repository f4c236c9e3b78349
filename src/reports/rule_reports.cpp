// The report blocks of validations and conditional formats: one row per
// group of cells sharing one rule set, found on a scratch sheet so that the
// source sheets are never changed.
#include <string>
#include <vector>

#include "explorer/scratch_sheet.h"
#include "host/addin.h"
#include "host/handler_edge.h"
#include "platform/excel/application.h"
#include "platform/excel/constants.h"
#include "platform/excel/range.h"
#include "platform/excel/sheet.h"
#include "platform/excel/workbook.h"
#include "reports/summary_report.h"

namespace vellumax {
namespace {

using V = ReportValue;

// The cells of a group share one rule, so a single validation object speaks for all of them. The
// values follow the order of the validation headers after "#".
ReportRow validationRow(const V& sheet, excel::Range& group) {
    auto validation = group.validation();
    return {sheet,
            V::text(ruleTextOf(*validation)),
            V::number(double(group.count())),
            V::text(validation->inputMessage()),
            V::text(validation->inputTitle()),
            V::text(validation->errorMessage()),
            V::text(validation->errorTitle())};
}

ReportRow formatConditionsRow(const V& sheet, excel::Range& group) {
    std::string conditions;
    auto all = group.formatConditions();
    for (int k = 1, count = all->count(); k <= count; ++k) {
        // Two conditions A and B give "#1 A", a line break, then ", #2 B".
        if (k > 1) conditions += "\n, ";
        conditions += "#" + std::to_string(k) + " " + ruleTextOf(*all->item(k));
    }
    std::int64_t cells = 0;
    auto areas = group.areas();
    // A group can consist of several separate areas, whose cells are added up: A1:A3 and C1:C2
    // give 3 + 2 = 5.
    for (int a = 1, count = areas->count(); a <= count; ++a) cells += areas->item(a)->count();
    return {sheet, V::text(conditions), V::number(double(cells))};
}

// Pastes each source sheet's rules onto one scratch sheet, then takes them off group by group,
// with one report row for each group that can be read.
void reportRuleGroups(ReportRun& run, ScratchKind kind) {
    auto& app = *run.addin.host().wordAppSW;
    // The sheets to walk, taken before the scratch sheet joins them.
    std::vector<excel::WorksheetPtr> sources;
    for (int k = 1; k <= run.sheetCount; ++k)
        if (auto sheet = absentOnError([&] { return run.worksheets.item(k); }))
            sources.push_back(sheet);
    if (sources.empty()) return;
    // The active sheet is read here, before the next line activates another one.
    ScratchWalkScope scope(app, absentOnError([&] { return run.source.activeSheet(); }));
    sources.front()->activate();
    // Without a scratch sheet there is nowhere to take the rules apart, so the report ends with no
    // rows.
    auto added = absentOnError([&] { return run.worksheets.add(); });
    if (!added) return;
    ScratchSheet scratch(app, added);
    for (const auto& sheet : sources) {
        // Chart sheets have no cells that could carry rules.
        if (sheet->type() == excel::sheetType::chart) continue;
        // The lambda returns true so that a finished paste can be told from a failed one, which
        // skips the sheet.
        bool pasted = absentOnError([&] {
            pasteRules(app, *sheet, *scratch, kind);
            return true;
        });
        if (!pasted) continue;
        V sheetName = V::text(sheet->name());
        while (auto group = nextRuleGroup(*scratch, kind).cells) {
            bool more = run.addRead([&]() -> std::optional<ReportRow> {
                return kind == ScratchKind::validations ? validationRow(sheetName, *group)
                                                        : formatConditionsRow(sheetName, *group);
            });
            // The group must go before the next search, or nextRuleGroup would find it again and
            // the loop would not end. This holds as well when its row could not be read.
            removeRules(*group, kind);
            if (!more) return;
        }
    }
}

}  // namespace

void validationsReport(ReportRun& run) { reportRuleGroups(run, ScratchKind::validations); }

void conditionalFormatsReport(ReportRun& run) {
    reportRuleGroups(run, ScratchKind::formatConditions);
}

}  // namespace vellumax
