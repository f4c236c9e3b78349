#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "spreadsheet/xlsx/xml.h"

// The relationship parts ("_rels/*.rels") that link a package's parts.
namespace spreadsheet::xlsx {

class ZipReader;

struct Relationship {
    std::string id;
    std::string type;    // the full type URI
    std::string target;  // resolved to a part name, unless external
    bool external = false;
};

struct Relationships {
    std::vector<Relationship> items;
    // Null when there is none with that id.
    const Relationship* byId(std::string_view id) const;
    // The first of a type, matched by its last segment ("worksheet") so that
    // strict and transitional packages read alike.
    const Relationship* byType(std::string_view kind) const;
};

// The last segment of a relationship type URI.
std::string_view relationshipKind(std::string_view type);
// "xl/worksheets/_rels/sheet1.xml.rels" for "xl/worksheets/sheet1.xml".
std::string relationshipsPartOf(std::string_view part);
// A target resolved against the folder of `part` ("../media/a.png").
std::string resolveTarget(std::string_view part, std::string_view target);
// A part name relative to the folder of `from`, for writing targets.
std::string relativeTarget(std::string_view from, std::string_view part);

// Reads the relationships of `part`; empty when it has none.
Relationships readRelationships(ZipReader& zip, std::string_view part);
std::string writeRelationships(const Relationships& rels, std::string_view part);

}  // namespace spreadsheet::xlsx
