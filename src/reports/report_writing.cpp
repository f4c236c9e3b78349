/*
 * Turns report values into cell entries and writes the title block above them. Each value is
 * reduced to a string and a kind when it is built, and writeTo later picks the typed form from
 * that kind. Numbers take the label path, so Excel parses their digits back into a number.
 */
#include "reports/report_writing.h"

#include "platform/excel/range.h"
#include "platform/excel/sheet.h"
#include "platform/sys/date_format.h"
#include "platform/sys/desktop.h"

namespace vellumax {

ReportValue ReportValue::text(std::string text) { return {Kind::text, std::move(text)}; }

ReportValue ReportValue::label(std::string text) { return {Kind::label, std::move(text)}; }

ReportValue ReportValue::number(double number) { return value(excel::Variant(number)); }

ReportValue ReportValue::value(const excel::Variant& value) {
    if (value.isText() || value.isEmpty()) return text(value.toText());
    // The decimal text of a number, TRUE/FALSE and error texts type back into the same value.
    return label(value.toText());
}

void ReportValue::writeTo(excel::Range& cell) const {
    if (kind_ == Kind::empty) return;
    if (text_.empty()) {
        cell.setFormulaR1C1("<none>");
        return;
    }
    // The leading apostrophe is the typed form of "this is text".
    cell.setFormulaR1C1(kind_ == Kind::text ? "'" + text_ : text_);
}

void writeReportTitle(excel::Worksheet& sheet, std::string_view title, double rowHeight) {
    sheet.range("A1:E1")->merge();
    auto cell = sheet.range("A1");
    cell->setRowHeight(rowHeight);
    cell->setFormulaR1C1(title);
    auto font = cell->font();
    font->setName("Verdana");
    font->setSize(11);
    font->setBold(true);
    font->setColor(0);
    auto lineBreak = title.find('\n');
    if (lineBreak == std::string_view::npos) return;
    // find counts from 0 and Characters from 1, so for "Charts\nFrom" the result 6 becomes 7, the
    // line break itself.
    auto rest = cell->characters(int(lineBreak) + 1)->font();
    rest->setSize(9);
    rest->setBold(false);
}

std::string reportTimeLine(sys::Desktop& desktop) {
    auto now = desktop.clock().now();
    return "On " + sys::formatDateTime(now, "MMM dd, yyyy") +
           sys::formatDateTime(now, " 'at' hh':'mm tt");
}

}  // namespace vellumax
