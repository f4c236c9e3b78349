#pragma once

#include <cstdint>
#include <string>

#include "platform/excel/fwd.h"

namespace ui {
class TreeView;
class TreeItem;
}  // namespace ui

namespace vellumax {

class Addin;

// One listing of a category's objects: where the items go and the running number.
struct Listing {
    Addin& addin;
    ui::TreeView& tree;
    ui::TreeItem* category;
    excel::WorkbookPtr wb;
    excel::WorksheetsPtr worksheets;
    int sheetCount = 0;
    int number = 0;

    // Appends an item labelled with the next running number, ". " and text.
    void add(const std::string& text, std::int32_t value);
    // Appends an item whose label carries its own number; the running number still advances.
    void addNumbered(const std::string& label, std::int32_t value);
};

enum class ScratchKind { validations, formatConditions };

// Lists validation or conditional-format groups by pasting each worksheet's
// rules onto a scratch worksheet and consuming them group by group.
void listByScratchSheet(Listing& listing, ScratchKind kind);

}  // namespace vellumax
