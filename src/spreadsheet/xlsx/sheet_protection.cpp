#include "spreadsheet/xlsx/sheet_protection.h"

#include <cstdio>

#include "spreadsheet/xlsx/numbers.h"

namespace spreadsheet::xlsx {

namespace {

// The permissions in file order: an attribute set to 1 (the default) locks
// the action, 0 allows it.
struct Permission {
    const char* attribute;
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

}  // namespace

model::SheetProtection readSheetProtection(const pugi::xml_node& node) {
    model::SheetProtection p;
    p.contents = attrBool(node, "sheet", false);
    p.drawingObjects = p.contents && attrBool(node, "objects", false);
    p.scenarios = p.contents && attrBool(node, "scenarios", false);
    p.passwordHash = std::uint16_t(hexadecimal(attrText(node, "password")));
    for (const auto& permission : permissions)
        p.*permission.allowed = !attrBool(node, permission.attribute, true);
    return p;
}

void writeSheetProtection(std::string& out, const model::SheetProtection& p) {
    if (!p.contents) return;
    out += "<sheetProtection";
    if (p.passwordHash) {
        char hash[8];
        std::snprintf(hash, sizeof hash, "%04X", unsigned(p.passwordHash));
        out += std::string(" password=\"") + hash + '"';
    }
    out += " sheet=\"1\"";
    if (p.drawingObjects) out += " objects=\"1\"";
    if (p.scenarios) out += " scenarios=\"1\"";
    for (const auto& permission : permissions)
        if (p.*permission.allowed) out += std::string(" ") + permission.attribute + "=\"0\"";
    out += "/>";
}

bool sameProtection(const model::SheetProtection& a, const model::SheetProtection& b) {
    if (a.contents != b.contents || a.drawingObjects != b.drawingObjects ||
        a.scenarios != b.scenarios || a.passwordHash != b.passwordHash ||
        a.userInterfaceOnly != b.userInterfaceOnly)
        return false;
    for (const auto& permission : permissions)
        if (a.*permission.allowed != b.*permission.allowed) return false;
    return true;
}

}  // namespace spreadsheet::xlsx
