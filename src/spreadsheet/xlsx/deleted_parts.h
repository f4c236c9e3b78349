#pragma once

#include <set>
#include <string>

#include "spreadsheet/model.h"

// What a loaded package's deleted sheets leave behind.
namespace spreadsheet::xlsx {

class ZipReader;
struct SourcePackage;

// The parts (and their relationship parts) that only sheets no longer in the
// workbook led to, so that a save does not carry a deleted sheet's data over.
// Parts that anything kept still refers to stay.
std::set<std::string> partsOfDeletedSheets(ZipReader& zip, const SourcePackage& source,
                                           const model::Workbook& book);

}  // namespace spreadsheet::xlsx
