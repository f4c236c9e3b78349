#include "spreadsheet/xlsx/chunked_xml.h"

namespace spreadsheet::xlsx {

namespace {

bool isNameChar(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
           c == '-' || c == '.';
}

}  // namespace

ContainerSpan findContainer(std::string_view text, std::string_view local) {
    ContainerSpan span;
    std::size_t pos = 0;
    while ((pos = text.find(local, pos)) != std::string_view::npos) {
        std::size_t after = pos + local.size();
        // The name must end here and start at "<" or after "<prefix:".
        if (after >= text.size() || isNameChar(text[after]) || text[after] == ':') {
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
        if (start == 0 || text[start - 1] != '<') {
            ++pos;
            continue;
        }
        span.openStart = start - 1;
        std::size_t close = text.find('>', after);
        if (close == std::string_view::npos) return span;
        span.found = true;
        span.prefix = prefix;
        span.contentStart = close + 1;
        if (text[close - 1] == '/') {
            span.contentEnd = span.contentStart;
            span.closeEnd = span.contentStart;
            return span;
        }
        std::string closeTag = "</" + prefix + std::string(local) + ">";
        std::size_t end = text.find(closeTag, span.contentStart);
        if (end == std::string_view::npos) {
            span.found = false;
            return span;
        }
        span.contentEnd = end;
        span.closeEnd = end + closeTag.size();
        return span;
    }
    return span;
}

void forEachChunk(std::string& text, const ContainerSpan& span, std::string_view childLocal,
                  std::string_view file, std::string_view part,
                  const std::function<void(const pugi::xml_document&)>& f, std::size_t chunkSize) {
    std::string closeTag = "</" + span.prefix + std::string(childLocal) + ">";
    std::size_t start = span.contentStart;
    while (start < span.contentEnd) {
        std::size_t end = span.contentEnd;
        if (end - start > chunkSize) {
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

std::string withoutContent(std::string_view text, const ContainerSpan& span) {
    std::string out;
    out.reserve(text.size() - (span.contentEnd - span.contentStart));
    out.append(text.substr(0, span.contentStart));
    out.append(text.substr(span.contentEnd));
    return out;
}

}  // namespace spreadsheet::xlsx
