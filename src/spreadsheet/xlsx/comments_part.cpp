/*
 * Reads a sheet's comments from their XML part into the model and writes them back as a new part.
 * In the file a comment carries only an index into a table of author names, while in the model it
 * holds the name itself. Reading resolves the indexes and sorts the comments by cell; writing
 * rebuilds the table from the names, so its numbering need not match the loaded file's.
 */
#include <algorithm>

#include "spreadsheet/xlsx/cell_reference.h"
#include "spreadsheet/xlsx/namespaces.h"
#include "spreadsheet/xlsx/numbers.h"
#include "spreadsheet/xlsx/read_error.h"
#include "spreadsheet/xlsx/sheet_parts.h"

namespace spreadsheet::xlsx {

void readComments(ReadContext& ctx, std::string_view part, model::Sheet& sheet) {
    std::string text = readPart(ctx, part);
    pugi::xml_document doc;
    parseXml(doc, text, ctx.file(), part);
    auto root = doc.document_element();
    // Filled before the comments are read, since authorId is a position here. An empty author
    // element still takes its place.
    std::vector<std::string> authors;
    forEach(child(root, "authors"), "author",
            [&](const pugi::xml_node& a) { authors.emplace_back(a.text().get()); });
    forEach(child(root, "commentList"), "comment", [&](const pugi::xml_node& node) {
        auto comment = std::make_shared<model::Comment>();
        const char* problem = "";
        std::string_view ref = attrText(node, "ref");
        auto cell = parseCellRef(ref, &problem);
        // The dereference of cell below relies on failRead not returning.
        if (!cell)
            failRead(ctx.file(), part, "comment reference " + std::string(ref) + " " + problem);
        comment->cell = *cell;
        // A negative or malformed author reads as the first.
        auto author = std::size_t(std::max(0, integer(attrText(node, "authorId"))));
        // An index past the table leaves the author as a new comment has it; the comment is still
        // kept.
        if (author < authors.size()) comment->author = authors[author];
        comment->text = decodeEscapes(textOf(child(node, "text")));
        sheet.comments.push_back(std::move(comment));
    });
    // Row first, then column; comments on the same cell keep their file order.
    std::stable_sort(sheet.comments.begin(), sheet.comments.end(),
                     [](const auto& a, const auto& b) {
                         return a->cell.row != b->cell.row ? a->cell.row < b->cell.row
                                                           : a->cell.column < b->cell.column;
                     });
}

}  // namespace spreadsheet::xlsx

namespace spreadsheet::xlsx {

std::string writeComments(const model::Sheet& sheet) {
    std::vector<std::string> authors;
    // Gives a name's place in the table, adding it on first use: names A, B, A get 0, 1, 0.
    auto authorId = [&](const std::string& author) {
        auto it = std::find(authors.begin(), authors.end(), author);
        if (it != authors.end()) return std::size_t(it - authors.begin());
        authors.push_back(author);
        return authors.size() - 1;
    };
    // Built ahead of the authors element, which comes first in the output, because the table is
    // complete only after this loop.
    std::string list;
    for (const auto& comment : sheet.comments) {
        list += "<comment ref=\"" + columnLetters(comment->cell.column) +
                std::to_string(comment->cell.row) + "\" authorId=\"" +
                std::to_string(authorId(comment->author)) + "\"><text><t xml:space=\"preserve\">";
        appendEscapedString(list, comment->text);
        list += "</t></text></comment>";
    }
    std::string out = std::string(xmlDeclaration) + "<comments xmlns=\"" +
                      std::string(ns::spreadsheet) + "\"><authors>";
    for (const auto& author : authors) {
        out += "<author>";
        appendEscaped(out, author, false);
        out += "</author>";
    }
    return out + "</authors><commentList>" + list + "</commentList></comments>";
}

}  // namespace spreadsheet::xlsx
