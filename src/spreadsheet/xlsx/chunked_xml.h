#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "spreadsheet/xlsx/xml.h"
#include "spreadsheet/xlsx/zip_archive.h"

// Large containers (a sheet's cells, the shared strings) are parsed a few
// megabytes at a time, cut between their child elements, so that memory stays
// proportional to the chunk rather than to the part.
namespace spreadsheet::xlsx {

// Where a container element's content lies within a part's text.
struct ContainerSpan {
    bool found = false;
    std::size_t openStart = 0;     // the "<" of the opening tag
    std::size_t contentStart = 0;  // just after the opening tag
    std::size_t contentEnd = 0;    // the "<" of the closing tag (== contentStart when empty)
    std::size_t closeEnd = 0;      // just after the closing tag
    std::string prefix;            // "x:" when the writer prefixed the namespace
};

// Finds the first element called `local` (any prefix) in `text`.
ContainerSpan findContainer(std::string_view text, std::string_view local);

// Parses the content of `span` in chunks of about `chunkSize` bytes cut after
// a closing tag of `childLocal`, and calls f with each chunk's fragment.
void forEachChunk(std::string& text, const ContainerSpan& span, std::string_view childLocal,
                  std::string_view file, std::string_view part,
                  const std::function<void(const pugi::xml_document&)>& f,
                  std::size_t chunkSize = 4u << 20);

// Reads a part piece by piece and hands the content of its first element
// called `local` to onContent, in pieces of about `pieceSize` bytes, so that
// the part is never held whole. Returns the rest of the part's text, as
// withoutContent gives it, or the whole text when there is no such element.
// Throws when the element is opened and never closed.
std::string streamContainer(ZipPart& part, std::string_view local,
                            const std::function<void(std::string_view)>& onContent,
                            std::string_view file, std::string_view partName,
                            std::size_t pieceSize = 256u << 10);

// The part's text with the container's content removed, for parsing the rest
// as one small document.
std::string withoutContent(std::string_view text, const ContainerSpan& span);

}  // namespace spreadsheet::xlsx
