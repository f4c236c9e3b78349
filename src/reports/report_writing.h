#pragma once

#include <string>
#include <string_view>

#include "platform/excel/fwd.h"
#include "platform/excel/variant.h"

namespace sys {
class Desktop;
}

namespace vellumax {

// One cell of a report row, and how it goes into the cell. Texts taken from a
// workbook are written as text, so that "=A1*2" or "00123" read back as they
// were; the system's own texts are typed entries; numbers stay numbers.
class ReportValue {
public:
    // Left empty: the cell is not written.
    ReportValue() = default;
    // A text read from a workbook (or built around one).
    static ReportValue text(std::string text);
    // A text of the system's own: a typed entry.
    static ReportValue label(std::string text);
    static ReportValue number(double number);
    // A value read from a workbook: texts as text, everything else as typed.
    static ReportValue value(const excel::Variant& value);
    static ReportValue yesNo(bool yes) { return label(yes ? "Yes" : "No"); }

    bool empty() const { return kind_ == Kind::empty; }
    // An empty text shows "<none>".
    void writeTo(excel::Range& cell) const;

private:
    enum class Kind { empty, text, label };
    ReportValue(Kind kind, std::string text) : kind_(kind), text_(std::move(text)) {}
    Kind kind_ = Kind::empty;
    std::string text_;
};

// The title of a report in A1: A1:E1 merged, the row as high as given, the
// first line in bold Verdana 11 and the rest (from the first line break) in
// Verdana 9.
void writeReportTitle(excel::Worksheet& sheet, std::string_view title, double rowHeight);
// The second title line: "On " and the local date and time.
std::string reportTimeLine(sys::Desktop& desktop);

}  // namespace vellumax
