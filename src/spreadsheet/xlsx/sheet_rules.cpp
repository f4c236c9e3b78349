/*
 * Reads a worksheet's data validations and conditional formats into the model, first from the
 * sheet's own elements and then from its extension list. The order matters: an earlier validation
 * keeps the cells it shares with a later one, and the ids gathered from the older formatting rules
 * decide which extension rules are skipped. Small mapping functions turn the file's names into
 * excel constants, with a fallback for names they don't know. Formulas are stored in the object
 * model's form, with a leading "=" except for a validation's numbers and quoted lists. A range
 * that can't be parsed is reported through failRead.
 */
#include "spreadsheet/xlsx/sheet_rules.h"

#include <charconv>
#include <set>

#include "spreadsheet/rect_set.h"
#include "spreadsheet/xlsx/cell_reference.h"
#include "spreadsheet/xlsx/read_error.h"

namespace spreadsheet::xlsx {

namespace {

int validationType(std::string_view type) {
    using namespace excel::validationType;
    if (type == "whole") return wholeNumber;
    if (type == "decimal") return decimal;
    if (type == "list") return list;
    if (type == "date") return date;
    // Qualified so that it can't be taken for the C library's time function.
    if (type == "time") return excel::validationType::time;
    if (type == "textLength") return textLength;
    if (type == "custom") return custom;
    // Reached for "none", for a missing type and for a name not listed above.
    return inputOnly;
}

int conditionOperator(std::string_view op) {
    using namespace excel::conditionOperator;
    if (op == "notBetween") return notBetween;
    if (op == "equal") return equal;
    if (op == "notEqual") return notEqual;
    if (op == "greaterThan") return greater;
    if (op == "lessThan") return less;
    if (op == "greaterThanOrEqual") return greaterEqual;
    if (op == "lessThanOrEqual") return lessEqual;
    // Also the result for a missing operator, so a rule that has no use for one still gets a
    // definite value, which keeps comparisons between rules stable.
    return between;
}

int formatConditionType(std::string_view type) {
    using namespace excel::formatConditionType;
    if (type == "cellIs") return cellValue;
    if (type == "expression") return expression;
    if (type == "colorScale") return colorScale;
    if (type == "dataBar") return dataBar;
    if (type == "top10") return top10;
    if (type == "iconSet") return iconSet;
    if (type == "uniqueValues" || type == "duplicateValues") return uniqueValues;
    // The four text tests share one type in the model.
    if (type == "containsText" || type == "notContainsText" || type == "beginsWith" ||
        type == "endsWith")
        return textString;
    if (type == "containsBlanks") return blanks;
    if (type == "notContainsBlanks") return noBlanks;
    if (type == "timePeriod") return timePeriod;
    if (type == "aboveAverage") return aboveAverage;
    if (type == "containsErrors") return errors;
    if (type == "notContainsErrors") return noErrors;
    // An unknown type is held as an expression, the same fallback formatTypeName uses when
    // writing.
    return expression;
}

bool isNumber(std::string_view text) {
    double value;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // from_chars stops at the first character it can't use, so the end must be checked too: "10"
    // passes, while "10%" and "1+2" stop early and are treated as formulas.
    return !text.empty() && ec == std::errc() && end == text.data() + text.size();
}

// A validation formula as the object model shows it: a number or a list's
// quoted items as they are, anything else as a formula with "=".
std::string validationFormula(std::string_view text) {
    if (text.empty()) return {};
    if (text.size() >= 2 && text.front() == '"' && text.back() == '"') {
        std::string out;
        // Drops the outer quotes and halves the doubled ones inside: "a""b" in the file becomes
        // a"b. The bound leaves out the closing quote, so text[i + 1] is always within the text.
        for (std::size_t i = 1; i + 1 < text.size(); ++i) {
            out += text[i];
            if (text[i] == '"' && text[i + 1] == '"') ++i;
        }
        return out;
    }
    if (isNumber(text)) return std::string(text);
    // The "=" is what lets fileFormula tell a formula from a constant when the validation is
    // written.
    return "=" + std::string(text);
}

// A formula element's text: its own, or that of its xm:f child.
std::string formulaText(const pugi::xml_node& node) {
    // Extension elements wrap the formula in a child, while the sheet's own elements hold it
    // directly. For a missing formula element the text is empty, and validationFormula keeps it
    // so.
    if (auto f = child(node, "f")) return f.text().get();
    return node.text().get();
}

std::vector<Rect> sqrefOf(ReadContext& ctx, std::string_view part, const pugi::xml_node& node) {
    std::string_view text = attrText(node, "sqref");
    // The sheet's own elements carry sqref as an attribute, those of the extension list as a child
    // element.
    if (text.empty()) text = child(node, "sqref").text().get();
    auto areas = parseSqref(text);
    // failRead must not return, because areas is dereferenced right after it. The message quotes
    // at most 60 characters of the text.
    if (!areas)
        failRead(ctx.file(), part,
                 "the range \"" + std::string(text.substr(0, 60)) + "\" is not valid");
    // Overlapping areas within one sqref are merged into disjoint ones, so a cell isn't covered
    // twice by the same object.
    return disjointUnion(*areas);
}

void readValidation(ReadContext& ctx, std::string_view part, const pugi::xml_node& node,
                    model::Sheet& sheet) {
    auto validation = std::make_shared<model::Validation>();
    validation->ranges = sqrefOf(ctx, part, node);
    // A cell has one validation; where ranges overlap, the first one read keeps it.
    for (const auto& other : sheet.validations)
        for (const auto& r : other->ranges) subtractFrom(validation->ranges, r);
    // With A1:A10 already taken, a validation for A5:A15 keeps A11:A15. One whose cells are all
    // taken is dropped here, before the rest of it is read.
    if (validation->ranges.empty()) return;
    validation->type = validationType(attrText(node, "type"));
    std::string_view style = attrText(node, "errorStyle");
    // A missing or unknown style means stop, the one style writeDataValidations leaves out.
    validation->alertStyle = style == "warning"       ? excel::alertStyle::warning
                             : style == "information" ? excel::alertStyle::information
                                                      : excel::alertStyle::stop;
    validation->op = conditionOperator(attrText(node, "operator"));
    validation->formula1 = validationFormula(formulaText(child(node, "formula1")));
    validation->formula2 = validationFormula(formulaText(child(node, "formula2")));
    validation->ignoreBlank = attrBool(node, "allowBlank", false);
    validation->inputTitle = attrText(node, "promptTitle");
    validation->inputMessage = attrText(node, "prompt");
    validation->errorTitle = attrText(node, "errorTitle");
    validation->errorMessage = attrText(node, "error");
    sheet.validations.push_back(std::move(validation));
}

// The x14 elements of the sheet's extension list called `local`.
template <class F>
void forEachExtension(const pugi::xml_node& root, std::string_view local, F&& f) {
    forEach(child(root, "extLst"), "ext",
            [&](const pugi::xml_node& ext) { forEach(ext, local, f); });
}

std::shared_ptr<model::FormatRule> readRule(const pugi::xml_node& node) {
    return std::make_shared<model::FormatRule>(readFormatRule(node));
}

}  // namespace

model::FormatRule readFormatRule(const pugi::xml_node& node) {
    model::FormatRule rule;
    rule.type = formatConditionType(attrText(node, "type"));
    rule.op = conditionOperator(attrText(node, "operator"));
    // The counter is shared by both loops below, so formulas are numbered across the two element
    // names. The first fills formula1; each later one goes to formula2, and a third would replace
    // the second.
    int index = 0;
    forEach(node, "formula", [&](const pugi::xml_node& f) {
        // Unlike in a validation, a plain number gets the "=" as well: 10 is held as "=10".
        std::string text = "=" + std::string(f.text().get());
        (index++ == 0 ? rule.formula1 : rule.formula2) = text;
    });
    forEach(node, "f", [&](const pugi::xml_node& f) {
        std::string text = "=" + std::string(f.text().get());
        (index++ == 0 ? rule.formula1 : rule.formula2) = text;
    });
    return rule;
}

void readDataValidations(ReadContext& ctx, std::string_view part, const pugi::xml_node& root,
                         model::Sheet& sheet) {
    forEach(child(root, "dataValidations"), "dataValidation",
            [&](const pugi::xml_node& node) { readValidation(ctx, part, node, sheet); });
    // Read after the sheet's own list, so where the two overlap the cells stay with the sheet's
    // own validations.
    forEachExtension(root, "dataValidations", [&](const pugi::xml_node& list) {
        forEach(list, "dataValidation",
                [&](const pugi::xml_node& node) { readValidation(ctx, part, node, sheet); });
    });
}

void readConditionalFormats(ReadContext& ctx, std::string_view part, const pugi::xml_node& root,
                            model::Sheet& sheet) {
    // Newer rules extend an older one by id; those are one rule, not two.
    std::set<std::string> extended;
    // This pass has to finish before the extension list is read, since it fills the set of ids
    // that the second pass checks.
    forEach(root, "conditionalFormatting", [&](const pugi::xml_node& node) {
        auto format = std::make_shared<model::ConditionalFormat>();
        format->ranges = sqrefOf(ctx, part, node);
        forEach(node, "cfRule", [&](const pugi::xml_node& rule) {
            forEach(child(rule, "extLst"), "ext", [&](const pugi::xml_node& ext) {
                if (auto id = child(ext, "id")) extended.insert(id.text().get());
            });
            format->rules.push_back(readRule(rule));
        });
        // A block without rules has no effect and is not kept. In the second pass this also
        // removes blocks whose rules were all skipped as extensions.
        if (!format->rules.empty()) sheet.conditionalFormats.push_back(std::move(format));
    });
    forEachExtension(root, "conditionalFormattings", [&](const pugi::xml_node& list) {
        forEach(list, "conditionalFormatting", [&](const pugi::xml_node& node) {
            auto format = std::make_shared<model::ConditionalFormat>();
            format->ranges = sqrefOf(ctx, part, node);
            forEach(node, "cfRule", [&](const pugi::xml_node& rule) {
                // A rule whose id was named by an older rule is already in the model through that
                // rule; adding it would apply the same format twice.
                if (!extended.count(std::string(attrText(rule, "id"))))
                    format->rules.push_back(readRule(rule));
            });
            if (!format->rules.empty()) sheet.conditionalFormats.push_back(std::move(format));
        });
    });
}

}  // namespace spreadsheet::xlsx
