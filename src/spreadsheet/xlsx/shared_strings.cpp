/*
 * Loads the shared-string table into ctx.sharedStrings and builds the one that goes out with
 * written sheets. Reading takes the si entries in chunks and appends them in part order, so a
 * text's position is the index cells refer to. For writing, index() and richIndex() hand out
 * positions as texts come in; write() prints the counts and entries as they stand, so it belongs
 * after the last of those calls.
 */
#include "spreadsheet/xlsx/shared_strings.h"

#include "spreadsheet/xlsx/chunked_xml.h"
#include "spreadsheet/xlsx/namespaces.h"
#include "spreadsheet/xlsx/read_error.h"
#include "spreadsheet/xlsx/rich_text.h"

namespace spreadsheet::xlsx {

void readSharedStrings(ReadContext& ctx, std::string_view part) {
    std::string text = readPart(ctx, part);
    // The declared count is not trusted for reserving memory; the part's size
    // already bounds the table.
    auto span = findContainer(text, "sst");
    if (!span.found) failRead(ctx.file(), part, "the shared-string table has no sst element");
    std::string rest = withoutContent(text, span);
    pugi::xml_document head;
    parseXml(head, rest, ctx.file(), part);
    forEachChunk(text, span, "si", ctx.file(), part, [&](const pugi::xml_document& doc) {
        forEach(doc, "si", [&](const pugi::xml_node& si) {
            auto rich = readRichText(si, ctx);
            auto& strings = ctx.sharedStrings;
            // The key is the position the text is about to take, so this has to come before the
            // push_back.
            if (!rich.runs.empty())
                strings.runs.emplace(strings.texts.size(), std::move(rich.runs));
            strings.texts.push_back(std::move(rich.text));
        });
    });
}

std::uint32_t SharedStringTable::index(std::string_view text) {
    ++uses_;
    // Asking for a, b, a gives 0, 1, 0, and write() then prints a count of 3 and a uniqueCount of
    // 2.
    auto [it, added] = ids_.try_emplace(std::string(text), std::uint32_t(order_.size()));
    // The entry views the map's key, which stays in place when the map grows.
    if (added) order_.push_back({it->first, false});
    return it->second;
}

std::uint32_t SharedStringTable::richIndex(std::string_view runsXml) {
    ++uses_;
    auto [it, added] = richIds_.try_emplace(std::string(runsXml), std::uint32_t(order_.size()));
    if (added) order_.push_back({it->first, true});
    return it->second;
}

std::string SharedStringTable::write() const {
    std::string out = std::string(xmlDeclaration) + "<sst xmlns=\"" + std::string(ns::spreadsheet) +
                      "\" count=\"" + std::to_string(uses_) + "\" uniqueCount=\"" +
                      std::to_string(order_.size()) + "\">";
    for (auto [text, rich] : order_) {
        if (rich) {
            out += "<si>";
            out += text;
            out += "</si>";
            continue;
        }
        bool keepSpace = !text.empty() && (text.front() == ' ' || text.back() == ' ' ||
                                           text.find('\n') != std::string_view::npos);
        out += keepSpace ? "<si><t xml:space=\"preserve\">" : "<si><t>";
        appendEscapedString(out, text);
        out += "</t></si>";
    }
    out += "</sst>";
    return out;
}

}  // namespace spreadsheet::xlsx
