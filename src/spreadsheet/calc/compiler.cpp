/*
 * Turns a formula's text into a tree bound to one workbook, and gathers the cells it reads and the
 * flags that decide how it is recalculated. The text is parsed first; one walk from the root then
 * changes the nodes in place and fills the same CompiledFormula. Names are parsed and walked as
 * part of that tree, so their cells and functions count as the formula's own. The result holds
 * plain pointers to sheets and must not outlive them.
 */
#include "spreadsheet/calc/compiler.h"

#include "spreadsheet/calc/formula_parser.h"
#include "spreadsheet/calc/functions.h"
#include "spreadsheet/calc/table_references.h"
#include "spreadsheet/detail/engine.h"
#include "spreadsheet/detail/text.h"
#include "spreadsheet/model.h"

namespace spreadsheet::calc {

namespace {

// Names that refer to names stop at this depth (a name may refer to itself).
constexpr int maxNameDepth = 16;

class Compiler {
public:
    Compiler(const model::Workbook& book, const model::Sheet& sheet, CellRef at,
             CompiledFormula& out)
        : book_(book), sheet_(sheet), at_(at), out_(out) {}

    // Kinds that return are finished here or in their helper; those that break go on to the
    // children. The depth passes to children unchanged, because only resolveName adds to it.
    void resolve(Node& node, int nameDepth) {
        switch (node.kind) {
            case Node::Kind::Reference:
                if (node.hasSheet) {
                    out_.refersOutside = true;
                    auto found = detail::findSheet(book_, node.sheet);
                    // A missing sheet, or one that is not a worksheet, leaves the pointer null.
                    node.resolvedSheet =
                        found && found->kind == model::SheetKind::Worksheet ? found.get() : nullptr;
                }
                // Without this test, a reference to a missing sheet would be recorded as the same
                // cells on the formula's own sheet.
                if (!node.hasSheet || node.resolvedSheet)
                    out_.precedents.push_back(
                        {node.resolvedSheet ? node.resolvedSheet : &sheet_, node.rect});
                return;
            case Node::Kind::Name:
                out_.refersOutside = true;
                resolveName(node, nameDepth);
                return;
            case Node::Kind::Table:
                resolveTable(node);
                return;
            case Node::Kind::Function:
                // The arguments are walked even when the function is unknown, so the precedents
                // stay complete.
                node.function = findFunction(node.text);
                if (!node.function)
                    out_.calculable = false;
                else if (node.function->isVolatile)
                    out_.isVolatile = true;
                break;
            default:
                break;
        }
        for (Node& child : node.children) resolve(child, nameDepth);
    }

private:
    // A name local to the scope sheet wins at once, while a workbook-wide one (localSheet 0) is
    // only remembered, since a local one may come later in the list. With a sheet written before
    // the name, only that sheet's local names count.
    const model::Name* findName(const Node& node) const {
        const model::Sheet* scope = &sheet_;
        if (node.hasSheet) {
            auto found = detail::findSheet(book_, node.sheet);
            if (!found) return nullptr;
            scope = found.get();
        }
        const model::Name* global = nullptr;
        for (const auto& name : book_.names) {
            if (!detail::equalsFolded(name->name, node.text)) continue;
            if (name->localSheet == scope->id) return name.get();
            if (name->localSheet == 0 && !node.hasSheet) global = name.get();
        }
        return global;
    }

    // A table's cells become a reference to them, or #REF! when the table,
    // its column or the row is not there.
    void resolveTable(Node& node) {
        // Set before the lookup, so that a reference that fails now is still marked as depending
        // on the workbook's structure.
        out_.refersOutside = true;
        auto cells = resolveTableReference(book_, sheet_, at_, node.text, node.sheet);
        node.children.clear();
        if (!cells) {
            node.kind = Node::Kind::Error;
            node.error = excel::CellError::Ref;
            return;
        }
        node.kind = Node::Kind::Reference;
        // The table may be on another sheet, so the node takes the form of a reference written
        // with its sheet.
        node.hasSheet = true;
        node.resolvedSheet = cells->sheet;
        node.rect = cells->rect;
        out_.precedents.push_back({cells->sheet, cells->rect});
    }

    void resolveName(Node& node, int nameDepth) {
        const model::Name* name = findName(node);
        // The node then stays as parsed and calculable is not touched. A name that refers to
        // itself is expanded at depths 0 to 15 and left alone at 16.
        if (!name || nameDepth >= maxNameDepth) return;
        auto parsed = parseFormula(name->refersTo);
        if (!parsed) {
            out_.calculable = false;
            return;
        }
        node.children.clear();
        node.children.push_back(std::move(*parsed));
        // References without a sheet inside the name resolve against the formula's sheet.
        resolve(node.children.front(), nameDepth + 1);
    }

    const model::Workbook& book_;
    const model::Sheet& sheet_;
    CellRef at_;
    CompiledFormula& out_;
};

}  // namespace

// Text that does not parse still gives a usable tree, a lone #NAME? error without precedents. The
// cell position matters only to table references.
CompiledFormula compileFormula(std::string_view text, const model::Workbook& book,
                               const model::Sheet& sheet, CellRef at) {
    CompiledFormula out;
    auto parsed = parseFormula(text);
    if (!parsed) {
        out.calculable = false;
        out.root.kind = Node::Kind::Error;
        out.root.error = excel::CellError::Name;
        return out;
    }
    out.root = std::move(*parsed);
    Compiler(book, sheet, at, out).resolve(out.root, 0);
    return out;
}

}  // namespace spreadsheet::calc
