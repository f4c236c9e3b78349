/*
 * Writes the model's data validations, conditional formats and cell hyperlinks as worksheet
 * elements, appended to the caller's string. Type and operator numbers are turned back into the
 * file's names, and formulas lose the "=" that the model puts in front. Conditional format rules
 * that still equal one read from the file are copied from their original XML; the others are built
 * anew with priorities above the originals'. Hyperlinks with an address also add a relationship to
 * rels, so the caller has to write those relationships after this call.
 */
#include <charconv>

#include "spreadsheet/xlsx/cell_reference.h"
#include "spreadsheet/xlsx/namespaces.h"
#include "spreadsheet/xlsx/sheet_rules.h"

namespace spreadsheet::xlsx {

namespace {

const char* validationTypeName(int type) {
    // Indexed by the validation type constant, so the order of the names must follow the
    // constants' values.
    static const char* names[] = {"none", "whole", "decimal",    "list",
                                  "date", "time",  "textLength", "custom"};
    return type >= 0 && type <= 7 ? names[type] : "none";
}

const char* operatorName(int op) {
    // Operators are numbered from 1, and entry 0 just fills the gap: 3 gives "equal". Numbers
    // outside 1 to 8 give "between".
    static const char* names[] = {
        "between",     "between",  "notBetween",         "equal",          "notEqual",
        "greaterThan", "lessThan", "greaterThanOrEqual", "lessThanOrEqual"};
    return op >= 1 && op <= 8 ? names[op] : "between";
}

const char* formatTypeName(int type) {
    using namespace excel::formatConditionType;
    switch (type) {
        case cellValue:
            return "cellIs";
        case colorScale:
            return "colorScale";
        case dataBar:
            return "dataBar";
        case top10:
            return "top10";
        case iconSet:
            return "iconSet";
        case uniqueValues:
            return "uniqueValues";
        case textString:
            return "containsText";
        case blanks:
            return "containsBlanks";
        case timePeriod:
            return "timePeriod";
        case aboveAverage:
            return "aboveAverage";
        case noBlanks:
            return "notContainsBlanks";
        case errors:
            return "containsErrors";
        case noErrors:
            return "notContainsErrors";
        default:
            return "expression";
    }
}

// A validation formula back in file form: constants of a list in quotes.
std::string fileFormula(const std::string& formula, int type) {
    if (formula.empty()) return {};
    // Tested before the list case, so a list that refers to cells stays a reference: "=A1:A5"
    // becomes A1:A5, while the items Yes,No are written as "Yes,No" in quotes.
    if (formula.front() == '=') return formula.substr(1);
    if (type == excel::validationType::list) {
        std::string out = "\"";
        // Doubles the quotes inside the items, which validationFormula halves again on reading.
        for (char c : formula) out += c == '"' ? std::string("\"\"") : std::string(1, c);
        return out + "\"";
    }
    return formula;
}

void appendElement(std::string& out, const std::string& prefix, const char* name,
                   const std::string& text) {
    // Empty text yields no element at all, so a validation without a second formula gets no
    // formula2.
    if (text.empty()) return;
    out += '<' + prefix + name + '>';
    appendEscaped(out, text, false);
    out += "</" + prefix + name + '>';
}

void appendAttribute(std::string& out, const char* name, const std::string& value) {
    if (value.empty()) return;
    out += std::string(" ") + name + "=\"";
    appendEscaped(out, value, true);
    out += '"';
}

bool sameRule(const model::FormatRule& a, const model::FormatRule& b) {
    // Compares what readFormatRule fills in. Anything else an element says is not seen here and
    // survives through the copied XML.
    return a.type == b.type && a.op == b.op && a.formula1 == b.formula1 && a.formula2 == b.formula2;
}

}  // namespace

void writeDataValidations(std::string& out, const model::Sheet& sheet, const std::string& p) {
    if (sheet.validations.empty()) return;
    out += '<' + p + "dataValidations count=\"" + std::to_string(sheet.validations.size()) + "\">";
    for (const auto& v : sheet.validations) {
        out += '<' + p + "dataValidation type=\"" + validationTypeName(v->type) + '"';
        // Stop is the default and is not written.
        if (v->alertStyle == excel::alertStyle::warning) out += " errorStyle=\"warning\"";
        if (v->alertStyle == excel::alertStyle::information) out += " errorStyle=\"information\"";
        out += std::string(" operator=\"") + operatorName(v->op) + '"';
        if (v->ignoreBlank) out += " allowBlank=\"1\"";
        out += " showInputMessage=\"1\" showErrorMessage=\"1\"";
        appendAttribute(out, "errorTitle", v->errorTitle);
        appendAttribute(out, "error", v->errorMessage);
        appendAttribute(out, "promptTitle", v->inputTitle);
        appendAttribute(out, "prompt", v->inputMessage);
        out += " sqref=\"" + formatSqref(v->ranges) + "\">";
        // The type is passed along because the same text is written differently for a list: quoted
        // there, bare for a number.
        appendElement(out, p, "formula1", fileFormula(v->formula1, v->type));
        appendElement(out, p, "formula2", fileFormula(v->formula2, v->type));
        out += "</" + p + "dataValidation>";
    }
    out += "</" + p + "dataValidations>";
}

void writeConditionalFormats(std::string& out, const model::Sheet& sheet, const std::string& p,
                             std::vector<OriginalFormatRule> originals) {
    int priority = 1;
    // New rules are numbered after the highest original priority, so they can't collide with
    // copied elements, which keep their own. Originals at 2 and 5 make the first new rule 6;
    // without originals numbering starts at 1.
    for (const auto& o : originals) priority = std::max(priority, o.priority + 1);
    for (const auto& format : sheet.conditionalFormats) {
        out += '<' + p + "conditionalFormatting sqref=\"" + formatSqref(format->ranges) + "\">";
        for (const auto& rule : format->rules) {
            // A rule as it was read keeps its style and whatever else it had.
            auto kept = std::find_if(originals.begin(), originals.end(), [&](const auto& o) {
                return !o.xml.empty() && sameRule(o.rule, *rule);
            });
            if (kept != originals.end()) {
                out += kept->xml;
                // Emptying the text marks this original as used, so it is written at most once. A
                // second equal rule takes the next equal original, or is built anew if there is
                // none. The list is passed by value, so the caller's copy keeps its text.
                kept->xml.clear();
                continue;
            }
            out += '<' + p + "cfRule type=\"" + formatTypeName(rule->type) + "\" priority=\"" +
                   std::to_string(priority++) + '"';
            // For other types the model's operator is just the reader's fallback, so it is not
            // written.
            if (rule->type == excel::formatConditionType::cellValue)
                out += std::string(" operator=\"") + operatorName(rule->op) + '"';
            out += '>';
            for (const auto* f : {&rule->formula1, &rule->formula2})
                if (!f->empty())
                    appendElement(out, p, "formula", f->front() == '=' ? f->substr(1) : *f);
            out += "</" + p + "cfRule>";
        }
        out += "</" + p + "conditionalFormatting>";
    }
}

void writeHyperlinks(std::string& out, const model::Sheet& sheet, const std::string& p,
                     const std::string& r, Relationships& rels) {
    bool any = false;
    int next = 1;
    for (const auto& link : sheet.hyperlinks) {
        if (link->shape) continue;  // shape links live in the drawing
        // Opened at the first cell link, so a sheet whose links all sit on shapes gets no empty
        // hyperlinks element.
        if (!any) out += '<' + p + "hyperlinks>";
        any = true;
        out += '<' + p + "hyperlink ref=\"" + formatArea(link->range) + '"';
        // A link without an address stays inside the workbook and needs no relationship, just its
        // location.
        if (!link->address.empty()) {
            std::string id;
            // Skips ids that rels already holds: with vxLink1 taken, the link gets vxLink2. The
            // counter goes on from there for the next link, so earlier numbers are not tried
            // again.
            do id = "vxLink" + std::to_string(next++);
            while (rels.byId(id));
            // The last value marks the target as external, so the address is not taken as a part
            // of the package.
            rels.items.push_back({id, relationshipType("hyperlink"), link->address, true});
            out += ' ' + r + ":id=\"" + id + '"';
        }
        appendAttribute(out, "location", link->subAddress);
        appendAttribute(out, "tooltip", link->screenTip);
        appendAttribute(out, "display", link->textToDisplay);
        out += "/>";
    }
    if (any) out += "</" + p + "hyperlinks>";
}

}  // namespace spreadsheet::xlsx
