/*
 * Finds one large element in XML by text search and handles its content in pieces, so that no
 * document tree of the whole content is needed. findContainer locates the element in text already
 * in memory; forEachChunk then parses its children in groups, and withoutContent gives the text
 * around them. streamContainer does the locating while the part is still being read, passing the
 * content on and returning the rest. They rely on the namespace prefix of the opening tag to build
 * the closing tags they look for, and on the element not containing another of the same name.
 */
#include "spreadsheet/xlsx/chunked_xml.h"

#include "spreadsheet/xlsx/read_error.h"

namespace spreadsheet::xlsx {

namespace {

// The colon is left out on purpose: findOpening goes back over a prefix with this test and tests
// for the colon itself.
bool isNameChar(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
           c == '-' || c == '.';
}

}  // namespace

namespace {

// Where the opening tag of the first element called `local` lies in `text`,
// searching from `from`: found, absent, or cut off by the end of the text.
struct Opening {
    enum Status { Found, Absent, CutOff } status = Absent;
    std::size_t candidate = 0;  // where the search may resume when cut off
    // Position of the "<", whereas contentStart is the position just after the ">". For a
    // self-closing tag contentStart is therefore the end of the element.
    std::size_t openStart = 0;
    std::size_t contentStart = 0;
    bool selfClosing = false;
    std::string prefix;
};

// In "<x:sheetData>" the name is found at 3, the prefix becomes "x:" with its colon, openStart is
// 0 and contentStart is 13. Keeping the colon lets callers join prefix and name directly.
Opening findOpening(std::string_view text, std::string_view local, std::size_t from) {
    Opening opening;
    std::size_t pos = from;
    while ((pos = text.find(local, pos)) != std::string_view::npos) {
        std::size_t after = pos + local.size();
        // With the name at the very end it cannot be told whether more letters follow, so the
        // caller has to add text and try again.
        if (after >= text.size()) {
            opening.status = Opening::CutOff;
            opening.candidate = pos;
            return opening;
        }
        // The name must end here and start at "<" or after "<prefix:".
        if (isNameChar(text[after]) || text[after] == ':') {
            ++pos;
            continue;
        }
        std::size_t start = pos;
        std::string prefix;
        if (start > 0 && text[start - 1] == ':') {
            std::size_t p = start - 1;
            while (p > 0 && isNameChar(text[p - 1])) --p;
            prefix = std::string(text.substr(p, start - p));
            start = p;
        }
        // Rejects closing tags, where a "/" stands before the name, and the same word in text or
        // in an attribute.
        if (start == 0 || text[start - 1] != '<') {
            ++pos;
            continue;
        }
        std::size_t close = text.find('>', after);
        // The candidate is the position of the name, not of the "<". That works because the search
        // looks backwards for the prefix, as long as the caller keeps the earlier text.
        if (close == std::string_view::npos) {
            opening.status = Opening::CutOff;
            opening.candidate = pos;
            return opening;
        }
        opening.status = Opening::Found;
        opening.openStart = start - 1;
        opening.contentStart = close + 1;
        opening.selfClosing = text[close - 1] == '/';
        opening.prefix = std::move(prefix);
        return opening;
    }
    return opening;
}

}  // namespace

// `found` stays false when the element is absent, its opening tag is cut off or its closing tag is
// missing; callers must test it before using the ends. A self-closing element is found with empty
// content, its three later positions being equal.
ContainerSpan findContainer(std::string_view text, std::string_view local) {
    ContainerSpan span;
    Opening opening = findOpening(text, local, 0);
    if (opening.status != Opening::Found) return span;
    span.openStart = opening.openStart;
    span.contentStart = opening.contentStart;
    span.prefix = opening.prefix;
    if (opening.selfClosing) {
        span.found = true;
        span.contentEnd = span.contentStart;
        span.closeEnd = span.contentStart;
        return span;
    }
    std::string closeTag = "</" + span.prefix + std::string(local) + ">";
    std::size_t end = text.find(closeTag, span.contentStart);
    if (end == std::string_view::npos) return span;
    span.found = true;
    span.contentEnd = end;
    span.closeEnd = end + closeTag.size();
    return span;
}

std::string streamContainer(ZipPart& part, std::string_view local,
                            const std::function<void(std::string_view)>& onContent,
                            std::string_view file, std::string_view partName,
                            std::size_t pieceSize) {
    std::string rest;  // the part without the container's content
    enum { Before, Inside, After } phase = Before;
    std::size_t searchFrom = 0;
    std::string closeTag;
    std::string carry;  // content that may begin the closing tag
    auto take = [&](std::string_view block) {
        if (phase == After) {
            rest.append(block);
            return;
        }
        if (phase == Before) {
            rest.append(block);
            Opening opening = findOpening(rest, local, searchFrom);
            if (opening.status == Opening::Absent) {
                // The name may be split between two blocks, so the last bytes are searched again,
                // as many as the name is long. The min keeps the subtraction from going below zero
                // when little has been read.
                searchFrom = rest.size() - std::min(rest.size(), local.size());
                return;
            }
            if (opening.status == Opening::CutOff) {
                searchFrom = opening.candidate;
                return;
            }
            // `rest` already holds the tag and all that follows it in this block, so nothing has
            // to be moved.
            if (opening.selfClosing) {
                phase = After;
                return;
            }
            phase = Inside;
            closeTag = "</" + opening.prefix + std::string(local) + ">";
            // The whole block went into `rest` for the search. What lies behind the opening tag is
            // moved to `carry`, to be treated as content from here on.
            carry = rest.substr(opening.contentStart);
            rest.resize(opening.contentStart);
        } else {
            carry.append(block);
        }
        std::size_t end = carry.find(closeTag);
        if (end != std::string::npos) {
            if (end > 0) onContent(std::string_view(carry).substr(0, end));
            // The closing tag and the text behind it go back to `rest`, which thus keeps an empty
            // container.
            rest.append(carry, end);
            carry = std::string();
            phase = After;
            return;
        }
        // Holds back one byte less than the closing tag, the most that can be there without the
        // tag being complete: 11 bytes for "</sheetData>". The receiver gets pieces cut at
        // arbitrary bytes, possibly within a tag or a character, and each view is valid only
        // during the call.
        std::size_t keep = std::min(carry.size(), closeTag.size() - 1);
        if (carry.size() > keep) onContent(std::string_view(carry).substr(0, carry.size() - keep));
        carry.erase(0, carry.size() - keep);
    };

    // The first kilobyte tells the encoding; a part in another than UTF-8 is
    // converted whole, as readPart converts it.
    std::string piece(pieceSize, '\0');
    std::string first;
    while (first.size() < 1024) {
        std::size_t got = part.read(piece.data(), piece.size());
        if (!got) break;
        first.append(piece.data(), got);
    }
    if (!isUtf8Text(first)) {
        while (std::size_t got = part.read(piece.data(), piece.size()))
            first.append(piece.data(), got);
        first = asUtf8(std::move(first), file, partName);
    }
    take(first);
    first = std::string();
    while (std::size_t got = part.read(piece.data(), piece.size()))
        take(std::string_view(piece.data(), got));
    // Content has been handed on by now, so a receiver may have seen part of it before this
    // failure. If the element never appeared there is no failure, and the whole part is returned.
    if (phase == Inside)
        failRead(file, partName,
                 "the XML is malformed (the " + std::string(local) + " element is not closed)");
    return rest;
}

void forEachChunk(std::string& text, const ContainerSpan& span, std::string_view childLocal,
                  std::string_view file, std::string_view part,
                  const std::function<void(const pugi::xml_document&)>& f, std::size_t chunkSize) {
    std::string closeTag = "</" + span.prefix + std::string(childLocal) + ">";
    std::size_t start = span.contentStart;
    while (start < span.contentEnd) {
        std::size_t end = span.contentEnd;
        if (end - start > chunkSize) {
            // The cut is made behind the first closing child tag found from chunkSize onwards, so
            // a chunk is usually somewhat larger than chunkSize and holds whole children. If no
            // such tag comes before the end of the content, the remainder forms the last chunk.
            std::size_t cut = text.find(closeTag, start + chunkSize);
            if (cut != std::string::npos && cut < span.contentEnd) end = cut + closeTag.size();
        }
        // Parse the chunk from a copy so that the part's text stays intact
        // for the next chunk's search.
        std::string chunk = text.substr(start, end - start);
        pugi::xml_document doc;
        parseXml(doc, chunk, file, part, true);
        f(doc);
        start = end;
    }
}

// Both tags of the container stay, and contentStart remains valid in the result as the place to
// insert new content. The span's end positions no longer apply there.
std::string withoutContent(std::string_view text, const ContainerSpan& span) {
    std::string out;
    out.reserve(text.size() - (span.contentEnd - span.contentStart));
    out.append(text.substr(0, span.contentStart));
    out.append(text.substr(span.contentEnd));
    return out;
}

}  // namespace spreadsheet::xlsx
