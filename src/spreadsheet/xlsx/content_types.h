#pragma once

#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// The package's [Content_Types].xml.
namespace spreadsheet::xlsx {

constexpr std::string_view contentTypesPart = "[Content_Types].xml";

// A part name with its content type, for an Override element.
using PartType = std::pair<std::string, std::string>;

// A new package's content types: the defaults, the workbook, its styles and
// shared strings, and `overrides`.
std::string writeContentTypes(const std::vector<PartType>& overrides);
// A loaded package's content types: the original's, less the overrides of the
// parts in `dropped` ("/xl/calcChain.xml"), with the shared strings and
// `overrides` added.
std::string writeContentTypes(std::string original, std::set<std::string> dropped,
                              const std::vector<PartType>& overrides, std::string_view file);

// The content types a loaded package gives its parts.
class PackageTypes {
public:
    PackageTypes(std::string contentTypes, std::string_view file);
    // The part's Override, else the Default of its extension; empty when neither.
    std::string of(std::string_view part) const;

private:
    std::map<std::string, std::string> overrides_;  // by part name, without the leading "/"
    std::map<std::string, std::string> defaults_;   // by lower-case extension
};

}  // namespace spreadsheet::xlsx
