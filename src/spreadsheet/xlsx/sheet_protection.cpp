/*
 * Converts sheetProtection elements of worksheets and chart sheets to and from
 * model::SheetProtection, and compares two such records. Worksheet reading, writing and comparison
 * loop over one permissions table, so a row added there reaches all three. The file's flags say
 * what is locked and the model's what is allowed, so the value is inverted in both directions.
 * Password attributes go through one reader and one writer, whose prefix also serves elements with
 * longer attribute names. The writers append to the caller's string.
 */
#include "spreadsheet/xlsx/sheet_protection.h"

#include <algorithm>
#include <cctype>
#include <cstdio>

#include "spreadsheet/xlsx/numbers.h"

namespace spreadsheet::xlsx {

namespace {

// The permissions in file order: an attribute set to 1 (the default) locks
// the action, 0 allows it.
struct Permission {
    const char* attribute;
    // A pointer to member, so that one loop can apply the same row to whichever protection record
    // it is given.
    bool model::SheetProtection::*allowed;
};

constexpr Permission permissions[] = {
    {"formatCells", &model::SheetProtection::allowFormattingCells},
    {"formatColumns", &model::SheetProtection::allowFormattingColumns},
    {"formatRows", &model::SheetProtection::allowFormattingRows},
    {"insertColumns", &model::SheetProtection::allowInsertingColumns},
    {"insertRows", &model::SheetProtection::allowInsertingRows},
    {"insertHyperlinks", &model::SheetProtection::allowInsertingHyperlinks},
    {"deleteColumns", &model::SheetProtection::allowDeletingColumns},
    {"deleteRows", &model::SheetProtection::allowDeletingRows},
    {"sort", &model::SheetProtection::allowSorting},
    {"autoFilter", &model::SheetProtection::allowFiltering},
    {"pivotTables", &model::SheetProtection::allowUsingPivotTables},
};

// "password" with no prefix, "workbookPassword" with "workbook".
std::string attributeName(std::string_view prefix, std::string_view name) {
    // The capital goes at index prefix.size(), where name begins: "workbook" and "password" join
    // as "workbookpassword", and position 8 becomes 'P'. With a prefix, name must not be empty,
    // since name[0] is read.
    std::string out(prefix);
    out += name;
    if (!prefix.empty())
        out[prefix.size()] = char(std::toupper(static_cast<unsigned char>(name[0])));
    return out;
}

}  // namespace

model::PasswordHash readPasswordHash(const pugi::xml_node& node, std::string_view prefix) {
    model::PasswordHash hash;
    // The hexadecimal value is cut to its low 16 bits, which is why four digits are enough when it
    // is written back.
    hash.legacy = std::uint16_t(hexadecimal(attrText(node, attributeName(prefix, "password"))));
    hash.hashValue = attrText(node, attributeName(prefix, "hashValue"));
    // Without a hash value the algorithm, salt and spin count are left at their defaults, matching
    // writePasswordHash, which writes none of them in that case.
    if (hash.hashValue.empty()) return hash;
    hash.algorithmName = attrText(node, attributeName(prefix, "algorithmName"));
    hash.saltValue = attrText(node, attributeName(prefix, "saltValue"));
    // A negative count becomes 0 before the cast; otherwise -1 would turn into 4294967295.
    hash.spinCount =
        std::uint32_t(std::max(0, integer(attrText(node, attributeName(prefix, "spinCount")))));
    return hash;
}

void writePasswordHash(std::string& out, const model::PasswordHash& hash, std::string_view prefix) {
    auto attribute = [&](std::string_view name, std::string_view value) {
        out += ' ' + attributeName(prefix, name) + "=\"";
        appendEscaped(out, value, true);
        out += '"';
    };
    // Zero means there is no legacy password. The two forms are independent, so an element can
    // carry both.
    if (hash.legacy) {
        char text[8];
        std::snprintf(text, sizeof text, "%04X", unsigned(hash.legacy));
        attribute("password", text);
    }
    if (hash.hashValue.empty()) return;
    attribute("algorithmName", hash.algorithmName);
    attribute("hashValue", hash.hashValue);
    attribute("saltValue", hash.saltValue);
    attribute("spinCount", std::to_string(hash.spinCount));
}

model::SheetProtection readSheetProtection(const pugi::xml_node& node) {
    model::SheetProtection p;
    p.contents = attrBool(node, "sheet", false);
    // Objects and scenarios count as protected only when the sheet itself is, whatever their own
    // attributes say.
    p.drawingObjects = p.contents && attrBool(node, "objects", false);
    p.scenarios = p.contents && attrBool(node, "scenarios", false);
    p.password = readPasswordHash(node, "");
    // An absent attribute reads as true, meaning locked, so the permission stays false.
    // formatCells="0" gives allowFormattingCells = true.
    for (const auto& permission : permissions)
        p.*permission.allowed = !attrBool(node, permission.attribute, true);
    return p;
}

void writeSheetProtection(std::string& out, const model::SheetProtection& p) {
    if (!p.contents) return;
    out += "<sheetProtection";
    writePasswordHash(out, p.password, "");
    out += " sheet=\"1\"";
    if (p.drawingObjects) out += " objects=\"1\"";
    if (p.scenarios) out += " scenarios=\"1\"";
    // Only allowed actions are written, as "0"; a locked one is left out because
    // readSheetProtection takes a missing attribute as locked.
    for (const auto& permission : permissions)
        if (p.*permission.allowed) out += std::string(" ") + permission.attribute + "=\"0\"";
    out += "/>";
}

model::SheetProtection readChartSheetProtection(const pugi::xml_node& node) {
    model::SheetProtection p;
    // Chart sheets name this attribute "content", not "sheet", and here objects can be protected
    // without the contents.
    p.contents = attrBool(node, "content", false);
    p.drawingObjects = attrBool(node, "objects", false);
    p.password = readPasswordHash(node, "");
    return p;
}

void writeChartSheetProtection(std::string& out, const model::SheetProtection& p) {
    if (!p.contents && !p.drawingObjects) return;
    out += "<sheetProtection";
    writePasswordHash(out, p.password, "");
    if (p.contents) out += " content=\"1\"";
    if (p.drawingObjects) out += " objects=\"1\"";
    out += "/>";
}

bool sameProtection(const model::SheetProtection& a, const model::SheetProtection& b) {
    // userInterfaceOnly takes part in the comparison although the readers and writers here do not
    // touch it.
    if (a.contents != b.contents || a.drawingObjects != b.drawingObjects ||
        a.scenarios != b.scenarios || a.password != b.password ||
        a.userInterfaceOnly != b.userInterfaceOnly)
        return false;
    for (const auto& permission : permissions)
        if (a.*permission.allowed != b.*permission.allowed) return false;
    return true;
}

}  // namespace spreadsheet::xlsx
