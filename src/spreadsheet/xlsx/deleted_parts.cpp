/*
 * Works out which parts of a loaded package go with its deleted sheets, by walking the
 * relationships twice: from the package root without entering the deleted sheets, and from those
 * sheets without limits. What only the second walk reaches is dropped.
 */
#include "spreadsheet/xlsx/deleted_parts.h"

#include <vector>

#include "spreadsheet/xlsx/relationships.h"
#include "spreadsheet/xlsx/source_package.h"
#include "spreadsheet/xlsx/zip_archive.h"

namespace spreadsheet::xlsx {

namespace {

// Every part reachable through relationships from `start`, never entering
// the parts in `fence`.
std::set<std::string> reachable(ZipReader& zip, std::vector<std::string> start,
                                const std::set<std::string>& fence) {
    std::set<std::string> seen;
    while (!start.empty()) {
        std::string part = std::move(start.back());
        start.pop_back();
        // The seen set also ends cycles, such as two parts that refer to each other.
        if (fence.count(part) || !seen.insert(part).second) continue;
        for (const auto& rel : readRelationships(zip, part).items)
            if (!rel.external && zip.has(rel.target)) start.push_back(rel.target);
    }
    return seen;
}

}  // namespace

std::set<std::string> partsOfDeletedSheets(ZipReader& zip, const SourcePackage& source,
                                           const model::Workbook& book) {
    // Sheets are matched by id, so renaming or moving one does not make it count as deleted.
    std::set<std::uint32_t> kept;
    for (const auto& sheet : book.sheets) kept.insert(sheet->id);
    std::set<std::string> deletedSheets;
    for (const auto& [id, sheet] : source.sheets)
        if (!kept.count(id)) deletedSheets.insert(sheet.part);
    if (deletedSheets.empty()) return {};
    // The package's root relationships lead to the workbook and everything else.
    std::vector<std::string> roots;
    for (const auto& rel : readRelationships(zip, "").items)
        if (!rel.external && zip.has(rel.target)) roots.push_back(rel.target);
    // The fence is needed because the loaded relationships can still lead to the deleted sheets.
    // An image used by a kept and a deleted sheet is in both sets, so it stays.
    auto stays = reachable(zip, roots, deletedSheets);
    auto left = reachable(zip, {deletedSheets.begin(), deletedSheets.end()}, {});
    std::set<std::string> dropped;
    for (const auto& part : left) {
        if (stays.count(part)) continue;
        dropped.insert(part);
        // No relationship points at a relationship part, so the walks do not find it.
        if (auto rels = relationshipsPartOf(part); zip.has(rels)) dropped.insert(rels);
    }
    return dropped;
}

}  // namespace spreadsheet::xlsx
