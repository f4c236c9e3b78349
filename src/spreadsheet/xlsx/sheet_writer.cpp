#include "spreadsheet/xlsx/sheet_writer.h"

#include <charconv>
#include <set>

#include "spreadsheet/xlsx/cell_reference.h"
#include "spreadsheet/xlsx/chunked_xml.h"
#include "spreadsheet/xlsx/read_error.h"
#include "spreadsheet/xlsx/sheet_protection.h"
#include "spreadsheet/xlsx/source_package.h"

namespace spreadsheet::xlsx {

namespace {

constexpr std::string_view mainNamespace =
    "http://schemas.openxmlformats.org/spreadsheetml/2006/main";
constexpr std::string_view hyperlinkType =
    "http://schemas.openxmlformats.org/officeDocument/2006/relationships/hyperlink";

void appendNumber(std::string& out, double value) {
    char buf[32];
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, value);
    out.append(buf, end);
}

// What a loaded sheet's cells and rows carried that the model does not:
// style indexes and row attributes, kept for the cells written in their place.
struct OriginalLayout {
    std::map<std::uint64_t, std::string> cellStyles;  // by CellStore::key, row-major
    std::map<int, std::string> rowAttributes;  // without r and spans
};

void appendAttributes(std::string& out, const pugi::xml_node& node,
                      std::initializer_list<std::string_view> skip) {
    for (auto a = node.first_attribute(); a; a = a.next_attribute()) {
        std::string_view name(a.name());
        bool skipped = false;
        for (auto s : skip) skipped = skipped || name == s;
        if (skipped) continue;
        out += ' ';
        out += name;
        out += "=\"";
        appendEscaped(out, a.value(), true);
        out += '"';
    }
}

OriginalLayout readLayout(std::string& text, const ContainerSpan& span, std::string_view file,
                          std::string_view part) {
    OriginalLayout layout;
    forEachChunk(text, span, "row", file, part, [&](const pugi::xml_document& doc) {
        int row = 0;
        forEach(doc, "row", [&](const pugi::xml_node& r) {
            row = attr(r, "r") ? attr(r, "r").as_int() : row + 1;
            std::string attributes;
            appendAttributes(attributes, r, {"r", "spans"});
            if (!attributes.empty()) layout.rowAttributes[row] = std::move(attributes);
            int column = 0;
            forEach(r, "c", [&](const pugi::xml_node& c) {
                auto ref = parseCellRef(attrText(c, "r"));
                column = ref ? ref->column : column + 1;
                if (auto s = attr(c, "s"))
                    layout.cellStyles[CellStore::key(row, column)] = s.value();
            });
        });
    });
    return layout;
}

void appendCell(std::string& out, const CellStore& cells, int row, const CellStore::Cell& cell,
                const std::string* style, const std::string& prefix, SharedStringTable& strings) {
    out += "<" + prefix + "c r=\"";
    out += columnLetters(cell.column);
    out += std::to_string(row);
    out += '"';
    if (style) {
        out += " s=\"";
        out += *style;
        out += '"';
    }
    using Kind = CellStore::Kind;
    switch (cell.kind) {
        case Kind::Text: out += cell.hasFormula ? " t=\"str\"" : " t=\"s\""; break;
        case Kind::Boolean: out += " t=\"b\""; break;
        case Kind::Error: out += " t=\"e\""; break;
        default: break;
    }
    out += '>';
    if (cell.hasFormula) {
        std::string_view formula = cells.formula(cell);
        if (!formula.empty() && formula.front() == '=') formula.remove_prefix(1);
        out += "<" + prefix + "f>";
        appendEscaped(out, formula, false);
        out += "</" + prefix + "f>";
    }
    switch (cell.kind) {
        case Kind::Number:
            out += "<" + prefix + "v>";
            appendNumber(out, cell.number);
            out += "</" + prefix + "v>";
            break;
        case Kind::Text:
            out += "<" + prefix + "v>";
            if (cell.hasFormula)
                appendEscaped(out, cells.text(cell.text), false);
            else
                out += std::to_string(strings.index(cells.text(cell.text)));
            out += "</" + prefix + "v>";
            break;
        case Kind::Boolean: out += "<" + prefix + "v>" + (cell.boolean ? "1" : "0") + "</" + prefix + "v>"; break;
        case Kind::Error:
            out += "<" + prefix + "v>";
            out += excel::cellErrorText(static_cast<excel::CellError>(cell.error));
            out += "</" + prefix + "v>";
            break;
        case Kind::Empty: break;
    }
    out += "</" + prefix + "c>";
}

// The rows of the sheet; styled but empty cells of the original stay.
void appendRows(std::string& out, const model::Sheet& sheet, const OriginalLayout* layout,
                const std::string& prefix, SharedStringTable& strings) {
    const auto& cells = sheet.cells;
    auto openRow = [&](int row) {
        out += '<' + prefix + "row r=\"" + std::to_string(row) + '"';
        if (layout) {
            auto it = layout->rowAttributes.find(row);
            if (it != layout->rowAttributes.end()) out += it->second;
        } else if (auto h = sheet.rowHeights.find(row); h != sheet.rowHeights.end()) {
            out += " ht=\"";
            appendNumber(out, h->second);
            out += "\" customHeight=\"1\"";
        }
        out += '>';
    };
    std::set<int> rows;
    for (const auto& r : cells.rows()) rows.insert(int(r.row));
    if (layout)
        for (const auto& [row, attributes] : layout->rowAttributes) rows.insert(row);
    else
        for (const auto& [row, height] : sheet.rowHeights) rows.insert(row);
    if (layout)
        for (const auto& [key, style] : layout->cellStyles) rows.insert(CellStore::keyRow(key));
    auto rowIt = cells.rows().begin();
    for (int row : rows) {
        openRow(row);
        while (rowIt != cells.rows().end() && int(rowIt->row) < row) ++rowIt;
        const std::vector<CellStore::Cell>* rowCells =
            rowIt != cells.rows().end() && int(rowIt->row) == row ? &rowIt->cells : nullptr;
        // Cells of the model merged with the original's styled empty cells.
        auto styles = layout ? layout->cellStyles.lower_bound(CellStore::key(row, 0))
                             : std::map<std::uint64_t, std::string>::const_iterator();
        auto stylesEnd = layout ? layout->cellStyles.lower_bound(CellStore::key(row + 1, 0)) : styles;
        std::size_t i = 0;
        while ((rowCells && i < rowCells->size()) || styles != stylesEnd) {
            int column = rowCells && i < rowCells->size() ? (*rowCells)[i].column : maxColumns + 1;
            int styled = styles != stylesEnd ? CellStore::keyColumn(styles->first) : maxColumns + 1;
            const std::string* style = styled == std::min(column, styled) && styles != stylesEnd
                                           ? &styles->second : nullptr;
            if (column <= styled) {
                appendCell(out, cells, row, (*rowCells)[i++], column == styled ? style : nullptr, prefix, strings);
            } else {
                out += "<" + prefix + "c r=\"" + columnLetters(styled) + std::to_string(row) +
                       "\" s=\"" + *style + "\"/>";
            }
            if (styled <= column && styles != stylesEnd) ++styles;
        }
        out += "</" + prefix + "row>";
    }
}

std::string dimensionOf(const model::Sheet& sheet) {
    auto bounds = sheet.cells.bounds();
    return bounds ? formatArea(*bounds) : "A1";
}

const char* validationTypeName(int type) {
    static const char* names[] = {"none", "whole", "decimal", "list", "date", "time", "textLength", "custom"};
    return type >= 0 && type <= 7 ? names[type] : "none";
}

const char* operatorName(int op) {
    static const char* names[] = {"between", "between", "notBetween", "equal", "notEqual",
                                  "greaterThan", "lessThan", "greaterThanOrEqual", "lessThanOrEqual"};
    return op >= 1 && op <= 8 ? names[op] : "between";
}

// A validation formula back in file form: constants of a list in quotes.
std::string fileFormula(const std::string& formula, int type) {
    if (formula.empty()) return {};
    if (formula.front() == '=') return formula.substr(1);
    if (type == excel::validationType::list) {
        std::string out = "\"";
        for (char c : formula) out += c == '"' ? std::string("\"\"") : std::string(1, c);
        return out + "\"";
    }
    return formula;
}

void appendFormulaElement(std::string& out, const char* name, const std::string& formula) {
    if (formula.empty()) return;
    out += std::string("<") + name + ">";
    appendEscaped(out, formula, false);
    out += std::string("</") + name + ">";
}

void appendValidations(std::string& out, const model::Sheet& sheet) {
    if (sheet.validations.empty()) return;
    out += "<dataValidations count=\"" + std::to_string(sheet.validations.size()) + "\">";
    for (const auto& v : sheet.validations) {
        out += std::string("<dataValidation type=\"") + validationTypeName(v->type) + '"';
        if (v->alertStyle == excel::alertStyle::warning) out += " errorStyle=\"warning\"";
        if (v->alertStyle == excel::alertStyle::information) out += " errorStyle=\"information\"";
        out += std::string(" operator=\"") + operatorName(v->op) + '"';
        if (v->ignoreBlank) out += " allowBlank=\"1\"";
        out += " showInputMessage=\"1\" showErrorMessage=\"1\"";
        auto text = [&](const char* name, const std::string& value) {
            if (value.empty()) return;
            out += std::string(" ") + name + "=\"";
            appendEscaped(out, value, true);
            out += '"';
        };
        text("errorTitle", v->errorTitle);
        text("error", v->errorMessage);
        text("promptTitle", v->inputTitle);
        text("prompt", v->inputMessage);
        out += " sqref=\"" + formatSqref(v->ranges) + "\">";
        appendFormulaElement(out, "formula1", fileFormula(v->formula1, v->type));
        appendFormulaElement(out, "formula2", fileFormula(v->formula2, v->type));
        out += "</dataValidation>";
    }
    out += "</dataValidations>";
}

const char* formatTypeName(int type) {
    using namespace excel::formatConditionType;
    switch (type) {
        case cellValue: return "cellIs";
        case colorScale: return "colorScale";
        case dataBar: return "dataBar";
        case top10: return "top10";
        case iconSet: return "iconSet";
        case uniqueValues: return "uniqueValues";
        case textString: return "containsText";
        case blanks: return "containsBlanks";
        case timePeriod: return "timePeriod";
        case aboveAverage: return "aboveAverage";
        case noBlanks: return "notContainsBlanks";
        case errors: return "containsErrors";
        case noErrors: return "notContainsErrors";
        default: return "expression";
    }
}

void appendConditionalFormats(std::string& out, const model::Sheet& sheet) {
    int priority = 1;
    for (const auto& format : sheet.conditionalFormats) {
        out += "<conditionalFormatting sqref=\"" + formatSqref(format->ranges) + "\">";
        for (const auto& rule : format->rules) {
            out += std::string("<cfRule type=\"") + formatTypeName(rule->type) + "\" priority=\"" +
                   std::to_string(priority++) + '"';
            if (rule->type == excel::formatConditionType::cellValue)
                out += std::string(" operator=\"") + operatorName(rule->op) + '"';
            out += '>';
            for (const auto* f : {&rule->formula1, &rule->formula2})
                if (!f->empty()) appendFormulaElement(out, "formula", f->front() == '=' ? f->substr(1) : *f);
            out += "</cfRule>";
        }
        out += "</conditionalFormatting>";
    }
}

void appendHyperlinks(std::string& out, const model::Sheet& sheet, Relationships& rels) {
    bool any = false;
    for (const auto& link : sheet.hyperlinks) {
        if (link->shape) continue;  // shape links live in the drawing
        if (!any) out += "<hyperlinks>";
        any = true;
        out += "<hyperlink ref=\"" + formatArea(link->range) + '"';
        if (!link->address.empty()) {
            std::string id = "rId" + std::to_string(rels.items.size() + 1);
            rels.items.push_back({id, std::string(hyperlinkType), link->address, true});
            out += " r:id=\"" + id + '"';
        }
        auto text = [&](const char* name, const std::string& value) {
            if (value.empty()) return;
            out += std::string(" ") + name + "=\"";
            appendEscaped(out, value, true);
            out += '"';
        };
        text("location", link->subAddress);
        text("tooltip", link->screenTip);
        text("display", link->textToDisplay);
        out += "/>";
    }
    if (any) out += "</hyperlinks>";
}

}  // namespace

WrittenSheet writeNewWorksheet(const model::Sheet& sheet, SharedStringTable& strings,
                               std::string_view) {
    WrittenSheet written;
    std::string& out = written.xml;
    out = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\r\n<worksheet xmlns=\"";
    out += mainNamespace;
    out += "\" xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\">";
    if (!sheet.codeName.empty()) {
        out += "<sheetPr codeName=\"";
        appendEscaped(out, sheet.codeName, true);
        out += "\"/>";
    }
    out += "<dimension ref=\"" + dimensionOf(sheet) + "\"/>";
    if (!sheet.columnWidths.empty()) {
        out += "<cols>";
        for (const auto& [column, width] : sheet.columnWidths) {
            out += "<col min=\"" + std::to_string(column) + "\" max=\"" + std::to_string(column) +
                   "\" width=\"";
            appendNumber(out, width);
            out += "\" customWidth=\"1\"/>";
        }
        out += "</cols>";
    }
    out += "<sheetData>";
    appendRows(out, sheet, nullptr, "", strings);
    out += "</sheetData>";
    writeSheetProtection(out, sheet.protection);
    if (sheet.autoFilter) out += "<autoFilter ref=\"" + formatArea(sheet.autoFilter->range) + "\"/>";
    if (!sheet.merged.empty()) {
        out += "<mergeCells count=\"" + std::to_string(sheet.merged.size()) + "\">";
        for (const auto& m : sheet.merged) out += "<mergeCell ref=\"" + formatArea(m) + "\"/>";
        out += "</mergeCells>";
    }
    appendConditionalFormats(out, sheet);
    appendValidations(out, sheet);
    appendHyperlinks(out, sheet, written.rels);
    out += "</worksheet>";
    return written;
}

std::string patchWorksheet(std::string original, const model::Sheet& sheet,
                           const SourceSheet& source, SharedStringTable& strings,
                           std::string_view file) {
    auto data = findContainer(original, "sheetData");
    if (!data.found) failWrite(file, source.part + " has no sheetData to write the cells into");
    OriginalLayout layout = readLayout(original, data, file, source.part);

    std::string out;
    out.reserve(original.size() + original.size() / 4);
    std::size_t from = 0;
    // Dimension, before the cells.
    auto dimension = findContainer(std::string_view(original).substr(0, data.openStart), "dimension");
    if (dimension.found) {
        out.append(original, 0, dimension.openStart);
        out += '<' + dimension.prefix + "dimension ref=\"" + dimensionOf(sheet) + "\"/>";
        from = dimension.closeEnd;
    }
    out.append(original, from, data.contentStart - from);
    appendRows(out, sheet, &layout, data.prefix, strings);
    out.append(original, data.contentEnd, data.closeEnd - data.contentEnd);

    // Protection follows the cells; it is rewritten only when the engine
    // changed it, so that stored hashes (SHA-512 among them) stay as they were.
    std::string rest = original.substr(data.closeEnd);
    auto protection = findContainer(rest, "sheetProtection");
    model::SheetProtection asRead;
    if (protection.found) {
        std::string element = rest.substr(protection.openStart, protection.closeEnd - protection.openStart);
        pugi::xml_document doc;
        parseXml(doc, element, file, source.part);
        asRead = readSheetProtection(doc.document_element());
    }
    bool unchanged = sameProtection(asRead, sheet.protection);
    if (unchanged) {
        out += rest;
    } else {
        std::string written;
        writeSheetProtection(written, sheet.protection);
        if (protection.found) {
            out.append(rest, 0, protection.openStart);
            out += written;
            out.append(rest, protection.closeEnd);
        } else {
            out += written;
            out += rest;
        }
    }
    return out;
}

}  // namespace spreadsheet::xlsx
