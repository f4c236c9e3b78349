#include "spreadsheet/xlsx/styles.h"

#include <algorithm>
#include <set>

#include "spreadsheet/xlsx/namespaces.h"
#include "spreadsheet/xlsx/numbers.h"

namespace spreadsheet::xlsx {

std::string writeMinimalStyles() {
    return std::string(xmlDeclaration) + "<styleSheet xmlns=\"" + std::string(ns::spreadsheet) +
           "\">"
           "<fonts count=\"1\"><font><sz val=\"11\"/><name val=\"Calibri\"/></font></fonts>"
           "<fills count=\"2\"><fill><patternFill patternType=\"none\"/></fill>"
           "<fill><patternFill patternType=\"gray125\"/></fill></fills>"
           "<borders "
           "count=\"1\"><border><left/><right/><top/><bottom/><diagonal/></border></borders>"
           "<cellStyleXfs count=\"1\"><xf numFmtId=\"0\" fontId=\"0\" fillId=\"0\" "
           "borderId=\"0\"/></cellStyleXfs>"
           "<cellXfs count=\"1\"><xf numFmtId=\"0\" fontId=\"0\" fillId=\"0\" borderId=\"0\" "
           "xfId=\"0\"/></cellXfs>"
           "<cellStyles count=\"1\"><cellStyle name=\"Normal\" xfId=\"0\" "
           "builtinId=\"0\"/></cellStyles>"
           "</styleSheet>";
}

namespace {

// The style sheet's collections in the order the file format requires.
constexpr std::string_view collectionOrder[] = {"numFmts",      "fonts",   "fills",      "borders",
                                                "cellStyleXfs", "cellXfs", "cellStyles", "dxfs",
                                                "tableStyles",  "colors",  "extLst"};

// The collection element, made in its place when the style sheet has none.
pugi::xml_node collection(pugi::xml_node root, std::string_view name) {
    if (auto found = child(root, name)) return found;
    auto rank = [](std::string_view local) {
        auto it = std::find(std::begin(collectionOrder), std::end(collectionOrder), local);
        return it - std::begin(collectionOrder);
    };
    for (auto n = root.first_child(); n; n = n.next_sibling())
        if (n.type() == pugi::node_element && rank(localName(n)) > rank(name))
            return root.insert_child_before(std::string(name).c_str(), n);
    return root.append_child(std::string(name).c_str());
}

std::vector<pugi::xml_node> items(const pugi::xml_node& list, std::string_view local) {
    std::vector<pugi::xml_node> found;
    forEach(list, local, [&](const pugi::xml_node& n) { found.push_back(n); });
    return found;
}

void setCount(pugi::xml_node list, std::string_view local) {
    list.remove_attribute("count");
    list.append_attribute("count") = unsigned(items(list, local).size());
}

void remapAttribute(pugi::xml_node node, const char* name, const std::vector<int>& map) {
    auto a = node.attribute(name);
    if (!a) return;
    int index = integer(a.value(), 0);
    if (index >= 0 && std::size_t(index) < map.size()) a.set_value(map[std::size_t(index)]);
}

// Each item of the other list as an index of this one: an equal item (as
// printed, after `prepare` has renumbered its references) is shared, any
// other appended.
template <class Prepare>
std::vector<int> mergeList(pugi::xml_node root, const pugi::xml_node& otherRoot,
                           std::string_view listName, std::string_view itemName,
                           const Prepare& prepare) {
    auto list = collection(root, listName);
    std::map<std::string, int> known;
    int count = 0;
    for (const auto& item : items(list, itemName)) known.emplace(printed(item), count++);
    std::vector<int> map;
    pugi::xml_document scratch;
    for (const auto& item : items(child(otherRoot, listName), itemName)) {
        auto copy = scratch.append_copy(item);
        prepare(copy);
        auto [it, added] = known.emplace(printed(copy), count);
        if (added) {
            list.append_copy(copy);
            ++count;
        }
        map.push_back(it->second);
        scratch.remove_child(copy);
    }
    setCount(list, itemName);
    return map;
}

}  // namespace

StyleMerger::StyleMerger(std::string styles, std::string_view file, std::string_view part)
    : text_(std::move(styles)), file_(file), part_(part) {
    parseXml(doc_, text_, file_, part_);
}

const StyleMap& StyleMerger::merge(const std::string& key, std::string otherStyles,
                                   std::string_view otherPart) {
    if (auto found = maps_.find(key); found != maps_.end()) return found->second;
    pugi::xml_document other;
    parseXml(other, otherStyles, file_, otherPart);
    auto root = doc_.document_element();
    auto otherRoot = other.document_element();
    auto none = [](pugi::xml_node) {};

    // Custom number formats are matched by their code and numbered on from
    // the highest id in use; built-in ones (below 164) mean the same everywhere.
    auto numFmts = collection(root, "numFmts");
    std::map<std::string, int> codes;
    int nextId = 164;
    for (const auto& f : items(numFmts, "numFmt")) {
        int id = integer(attrText(f, "numFmtId"), 0);
        codes.emplace(std::string(attrText(f, "formatCode")), id);
        nextId = std::max(nextId, id + 1);
    }
    std::map<int, int> numFmtMap;
    for (const auto& f : items(child(otherRoot, "numFmts"), "numFmt")) {
        auto [it, added] = codes.emplace(std::string(attrText(f, "formatCode")), nextId);
        if (added) {
            auto copy = numFmts.append_copy(f);
            copy.attribute("numFmtId").set_value(nextId++);
        }
        numFmtMap[integer(attrText(f, "numFmtId"), 0)] = it->second;
    }
    setCount(numFmts, "numFmt");
    if (items(numFmts, "numFmt").empty()) root.remove_child(numFmts);

    auto fonts = mergeList(root, otherRoot, "fonts", "font", none);
    auto fills = mergeList(root, otherRoot, "fills", "fill", none);
    auto borders = mergeList(root, otherRoot, "borders", "border", none);
    auto renumber = [&](pugi::xml_node xf) {
        if (auto a = xf.attribute("numFmtId")) {
            auto it = numFmtMap.find(integer(a.value(), 0));
            if (it != numFmtMap.end()) a.set_value(it->second);
        }
        remapAttribute(xf, "fontId", fonts);
        remapAttribute(xf, "fillId", fills);
        remapAttribute(xf, "borderId", borders);
    };
    auto styleXfs = mergeList(root, otherRoot, "cellStyleXfs", "xf", renumber);
    StyleMap map;
    map.cellXfs = mergeList(root, otherRoot, "cellXfs", "xf", [&](pugi::xml_node xf) {
        renumber(xf);
        remapAttribute(xf, "xfId", styleXfs);
    });
    // Named styles the other package has and this one lacks come along.
    auto cellStyles = collection(root, "cellStyles");
    std::set<std::string> names;
    for (const auto& s : items(cellStyles, "cellStyle")) names.emplace(attrText(s, "name"));
    for (const auto& s : items(child(otherRoot, "cellStyles"), "cellStyle")) {
        if (!names.emplace(attrText(s, "name")).second) continue;
        remapAttribute(cellStyles.append_copy(s), "xfId", styleXfs);
    }
    setCount(cellStyles, "cellStyle");
    map.dxfs = mergeList(root, otherRoot, "dxfs", "dxf", none);
    return maps_.emplace(key, std::move(map)).first->second;
}

std::string StyleMerger::write() const {
    return std::string(xmlDeclaration) + printed(doc_.document_element());
}

}  // namespace spreadsheet::xlsx
