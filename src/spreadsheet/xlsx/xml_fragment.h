#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// A run of sibling elements (a sheet's rows) read one element at a time into
// a small tree that is reused for the next, so that memory stays that of one
// element rather than of a whole document. The parsing follows the one of
// parseXml: escapes and line ends are decoded, whitespace in attributes
// becomes spaces, a whitespace-only text counts only as an element's sole
// content, comments and processing instructions are skipped, and a document
// type declaration is refused.
namespace spreadsheet::xlsx {

class XmlFragment;

// A node of the element being read: an element or a text (cdata included).
class XmlNode {
public:
    XmlNode() = default;
    explicit operator bool() const { return tree_ != nullptr; }
    bool isElement() const;
    // The name after any namespace prefix ("c" for "x:c").
    std::string_view localName() const;
    // The value of the attribute with exactly that name; `found` says whether
    // there is one.
    std::string_view attribute(std::string_view name, bool* found = nullptr) const;
    // The attributes in the order written: their number, and the name (as
    // written) and value of each.
    std::size_t attributeCount() const;
    std::pair<std::string_view, std::string_view> attributeAt(std::size_t i) const;
    XmlNode firstChild() const;
    XmlNode nextSibling() const;
    // The first child element with that local name; empty when there is none.
    XmlNode child(std::string_view local) const;
    // The first text among the children, as pugixml's text() gives it.
    std::string_view text() const;
    // The text of every descendant element called `local`, phonetic runs
    // (rPh) left out, as textOf() gives it for a document.
    std::string textOf(std::string_view local = "t") const;

private:
    friend class XmlFragment;
    XmlNode(const XmlFragment* tree, std::int32_t index) : tree_(tree), index_(index) {}
    const XmlFragment* tree_ = nullptr;
    std::int32_t index_ = -1;
};

class XmlFragment {
public:
    // Text that ends before its element does: call again with more text.
    static constexpr std::size_t incomplete = std::size_t(-1);
    // The description given to `fail` for a document type declaration.
    static const char* const doctypeProblem;

    // Reads the element, comment, processing instruction or text that starts
    // at `text[pos]`, decoding it in place, and returns where it ends (or
    // `incomplete`). Afterwards root() is the element read, or empty when
    // the piece was no element. Malformed XML throws the problem through
    // `fail(description, offset within text)`.
    template <class Fail>
    std::size_t read(std::string& text, std::size_t pos, Fail&& fail) {
        const char* problem = nullptr;
        std::size_t where = 0;
        std::size_t end = parse(text, pos, problem, where);
        if (problem) fail(problem, where);
        return end;
    }
    XmlNode root() const { return nodes_.empty() ? XmlNode() : XmlNode(this, 0); }

private:
    friend class XmlNode;
    struct Node {
        std::string_view name;  // elements; empty for texts
        std::string_view text;  // texts
        std::uint32_t firstAttribute = 0, attributeCount = 0;
        std::int32_t firstChild = -1, lastChild = -1, nextSibling = -1;
        std::uint8_t decoding = 0;  // 1 escapes and line ends, 2 line ends (cdata)
    };
    struct Attribute {
        std::string_view name, value;
        bool decode = false;
    };

    std::size_t parse(std::string& text, std::size_t pos, const char*& problem, std::size_t& where);
    std::int32_t addNode(std::int32_t parent, Node node);
    void addText(std::size_t begin, std::size_t end, const std::string& text,
                 std::uint8_t decoding);
    // Decodes the finished element's texts and values; returns `end`.
    std::size_t finished(std::size_t end);

    std::vector<Node> nodes_;
    std::vector<Attribute> attributes_;
    std::vector<std::int32_t> open_;  // the elements not yet closed
};

}  // namespace spreadsheet::xlsx
