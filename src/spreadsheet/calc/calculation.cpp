/*
 * Compiles the formulas of a workbook's worksheets, keeps a graph of the cells they read and
 * recalculates those whose inputs changed. Edits arrive through cellsChanged and structureChanged,
 * which mark formulas Pending and follow the graph to their dependents; recalculateDirty then
 * evaluates what was marked. When value meets a formula that still waits, it evaluates that one
 * first. A formula is known by its index in formulas_, valid until the next build; dirty_ lists
 * the indexes to work on, while dirtyKeys_ names the same waiting formulas by cell.
 */
#include "spreadsheet/calc/calculation.h"

#include <algorithm>

#include "spreadsheet/model.h"
#include "spreadsheet/rect_set.h"

namespace spreadsheet::calc {

namespace {

// Formulas that read formulas waiting for calculation calculate them first,
// nested up to this depth; deeper chains are taken in steps, so that a long
// chain never exhausts the stack.
constexpr int maxNesting = 48;

// Thrown when a formula needs another that waits, too deep to nest.
struct Deferred {
    // Index of the formula that has to be calculated first.
    int needed;
    // The formulas broken off halfway by the throw, outermost first.
    std::vector<int> chain;
};

template <class Map, class F>
void forEachKeyIn(Map& map, const model::Sheet* sheet, const Rect& r, F&& f) {
    using Key = std::pair<const model::Sheet*, std::uint64_t>;
    // Keys sort by sheet, then row, then column, so the bounds cover whole rows and the column
    // test does the rest. For B2:C3 the loop visits the entries of rows 2 and 3 and drops those in
    // column A or D.
    auto it = map.lower_bound(Key{sheet, CellStore::key(r.top, 0)});
    auto end = map.upper_bound(Key{sheet, CellStore::key(r.bottom, 0xffff)});
    // Entries are copied before f runs, because f may erase from the map, as removeFormula does,
    // and that would invalidate the iterator.
    std::vector<typename Map::value_type> found;
    for (; it != end; ++it) {
        int column = CellStore::keyColumn(it->first.second);
        if (column >= r.left && column <= r.right) found.push_back(*it);
    }
    for (const auto& entry : found) f(entry);
}

}  // namespace

Calculation::Calculation(model::Workbook& book, std::function<double()> now)
    : book_(book), now_(std::move(now)) {}

// Finds the book's own non-const pointer for a sheet by address. Null means that the sheet is not
// in this book.
model::Sheet* Calculation::mutableSheet(const model::Sheet& sheet) const {
    for (const auto& s : book_.sheets)
        if (s.get() == &sheet) return s.get();
    return nullptr;
}

void Calculation::ensureBuilt() {
    // Sheets removed or added by any path invalidate what was compiled.
    bool sameSheets = built_ && builtSheets_.size() == book_.sheets.size();
    // Order counts as well: swapping two sheets also leads to a build.
    for (std::size_t i = 0; sameSheets && i < builtSheets_.size(); ++i)
        sameSheets = builtSheets_[i] == book_.sheets[i].get();
    if (!sameSheets) build();
}

// Starts formulas_ and the graph afresh, which gives formulas new indexes. What waits for
// calculation is therefore carried over by cell key, and the typed, circular and uncalculated
// records are kept, since compiling alone cannot restore them.
void Calculation::build() {
    std::set<Key> wasDirty;
    wasDirty.swap(dirtyKeys_);
    formulas_.clear();
    index_.clear();
    graph_.clear();
    volatile_.clear();
    dirty_.clear();
    built_ = true;
    builtSheets_.clear();
    for (const auto& sheet : book_.sheets) builtSheets_.push_back(sheet.get());
    std::set<const model::Sheet*> live;
    for (const auto& sheet : book_.sheets) {
        if (sheet->kind != model::SheetKind::Worksheet) continue;
        live.insert(sheet.get());
        for (std::uint64_t key : sheet->cells.formulaKeys())
            addFormula(*sheet, CellStore::keyRow(key), CellStore::keyColumn(key));
    }
    // Records of removed sheets go; their addresses may be reused.
    for (auto* set : {&typed_, &circular_, &uncalculated_, &wasDirty})
        std::erase_if(*set, [&](const Key& k) { return !live.count(k.first); });
    for (const Key& k : wasDirty)
        if (auto it = index_.find(k); it != index_.end()) markDirty(it->second);
}

// The cell must exist and hold a formula, as it is used without a check. A key that belongs in
// typed_ must be there before the call, because the flag is copied into the formula here.
int Calculation::addFormula(model::Sheet& sheet, int row, int column) {
    const auto* cell = sheet.cells.find(row, column);
    Formula f;
    f.sheet = &sheet;
    f.row = row;
    f.column = column;
    f.compiled = compileFormula(sheet.cells.formula(*cell), book_, sheet, {row, column});
    Key key{&sheet, CellStore::key(row, column)};
    f.typed = typed_.count(key) > 0;
    f.refersOutside = f.compiled.refersOutside;
    // A cell of an array formula remembers the whole range, from which evaluateFormula later works
    // out which element of the result it shows.
    for (const auto& range : sheet.formulaRanges)
        if (range.range.contains(row, column)) {
            if (range.dataTable)
                f.dataTable = true;
            else
                f.arrayRange = range.range;
        }
    // Taken before push_back, so it is the position the formula is about to get. The graph,
    // volatile_ and index_ all refer to it by this number.
    int index = int(formulas_.size());
    if (f.compiled.isVolatile) volatile_.push_back(index);
    graph_.add(index, f.compiled.precedents);
    formulas_.push_back(std::move(f));
    index_[key] = index;
    return index;
}

// The entry stays in formulas_ as not alive, because erasing it would shift the indexes of those
// behind it. volatile_ and dirty_ may still hold its index, which is why users of those lists test
// alive.
void Calculation::removeFormula(int index) {
    Formula& f = formulas_[std::size_t(index)];
    f.alive = false;
    graph_.remove(index);
    Key key{f.sheet, CellStore::key(f.row, f.column)};
    index_.erase(key);
    dirtyKeys_.erase(key);
    circular_.erase(key);
    uncalculated_.erase(key);
}

std::optional<int> Calculation::formulaAt(const model::Sheet& sheet, int row, int column) const {
    auto it = index_.find(Key{&sheet, CellStore::key(row, column)});
    if (it == index_.end()) return std::nullopt;
    return it->second;
}

void Calculation::markDirty(int index) {
    Formula& f = formulas_[std::size_t(index)];
    // Skipping formulas already Pending keeps an index from entering dirty_ twice.
    if (!f.alive || f.state == State::Pending) return;
    f.state = State::Pending;
    dirty_.push_back(index);
    dirtyKeys_.insert(Key{f.sheet, CellStore::key(f.row, f.column)});
}

// Works through a list instead of recursing, so long chains need no stack. If B1 reads A1 and C1
// reads B1, the area A1 marks B1, whose cell then marks C1. Pending formulas are not followed,
// which ends circles but also means that a caller who marks formulas itself must pass their cells
// as areas.
void Calculation::markDependents(std::vector<Area> areas) {
    while (!areas.empty()) {
        Area area = areas.back();
        areas.pop_back();
        graph_.forEachDependent(area, [&](int index) {
            Formula& f = formulas_[std::size_t(index)];
            if (!f.alive || f.state == State::Pending) return;
            markDirty(index);
            areas.push_back({f.sheet, Rect::cell(f.row, f.column)});
        });
    }
}

// Call it after the cells have their new contents. Old formulas in the areas are removed first,
// then those now present are compiled and recorded as typed.
void Calculation::cellsChanged(const model::Sheet& sheet, const std::vector<Rect>& areas,
                               bool automatic) {
    model::Sheet* target = mutableSheet(sheet);
    if (!target || target->kind != model::SheetKind::Worksheet) return;
    ensureBuilt();
    std::vector<int> changed;
    for (const Rect& r : areas) {
        forEachKeyIn(index_, &sheet, r, [&](const auto& entry) { removeFormula(entry.second); });
        const auto& keys = sheet.cells.formulaKeys();
        for (auto it = keys.lower_bound(CellStore::key(r.top, 0));
             it != keys.end() && *it <= CellStore::key(r.bottom, 0xffff); ++it) {
            int column = CellStore::keyColumn(*it);
            if (column < r.left || column > r.right) continue;
            typed_.insert(Key{&sheet, *it});
            changed.push_back(addFormula(*target, CellStore::keyRow(*it), column));
        }
    }
    // Where areas overlap, a cell is compiled twice; the first index is no longer alive and
    // markDirty ignores it.
    for (int index : changed) markDirty(index);
    std::vector<Area> seeds;
    // Whole areas are the seeds, not just their formulas, since a new constant or an emptied cell
    // affects its readers too.
    for (const Rect& r : areas) seeds.push_back({&sheet, r});
    markDependents(std::move(seeds));
    if (automatic) recalculateDirty();
}

void Calculation::structureChanged(bool automatic) {
    // Formulas that referred outside their sheet may now refer elsewhere (or,
    // rewritten, to #REF!).
    std::set<Key> outside;
    // Collected before build, which discards the old formulas. One rewritten to #REF! may no
    // longer count as referring outside once compiled again.
    if (built_)
        for (const Formula& f : formulas_)
            if (f.alive && f.refersOutside)
                outside.insert(Key{f.sheet, CellStore::key(f.row, f.column)});
    build();
    for (std::size_t i = 0; i < formulas_.size(); ++i) {
        const Formula& f = formulas_[i];
        if (f.refersOutside || outside.count(Key{f.sheet, CellStore::key(f.row, f.column)}))
            markDirty(int(i));
    }
    std::vector<Area> seeds;
    // Includes the formulas that build carried over. They are Pending already, so markDependents
    // would not pass through them unless their cells are seeds.
    for (int index : std::vector<int>(dirty_))
        seeds.push_back(
            {formulas_[std::size_t(index)].sheet,
             Rect::cell(formulas_[std::size_t(index)].row, formulas_[std::size_t(index)].column)});
    markDependents(std::move(seeds));
    if (automatic) recalculateDirty();
}

void Calculation::calculate() {
    ensureBuilt();
    recalculateDirty();
}

void Calculation::calculateFull() {
    build();
    // Both records are filled again as the formulas are evaluated.
    circular_.clear();
    uncalculated_.clear();
    for (std::size_t i = 0; i < formulas_.size(); ++i) markDirty(int(i));
    recalculateDirty();
}

void Calculation::recalculateDirty() {
    std::vector<Area> seeds;
    // Volatile formulas are calculated in each pass, changed inputs or not, and so are their
    // dependents.
    for (int index : volatile_) {
        const Formula& f = formulas_[std::size_t(index)];
        if (!f.alive) continue;
        markDirty(index);
        seeds.push_back({f.sheet, Rect::cell(f.row, f.column)});
    }
    markDependents(std::move(seeds));
    lookupCache_.clear();

    // Row-major order within each sheet mostly meets precedents first.
    std::map<const model::Sheet*, int> sheetOrder;
    for (std::size_t i = 0; i < book_.sheets.size(); ++i)
        sheetOrder[book_.sheets[i].get()] = int(i);
    std::vector<int> stack;
    stack.swap(dirty_);
    // Sorted in descending order because work is taken from the back: the first sheet's topmost,
    // leftmost formula comes first.
    std::sort(stack.begin(), stack.end(), [&](int a, int b) {
        const Formula& x = formulas_[std::size_t(a)];
        const Formula& y = formulas_[std::size_t(b)];
        return std::tuple(sheetOrder[x.sheet], x.row, x.column) >
               std::tuple(sheetOrder[y.sheet], y.row, y.column);
    });
    while (!stack.empty()) {
        int index = stack.back();
        const Formula& f = formulas_[std::size_t(index)];
        // An index can be on the stack more than once after a Deferred; the later copies find the
        // formula Done and are dropped.
        if (!f.alive || f.state == State::Done) {
            stack.pop_back();
            continue;
        }
        try {
            evaluateFormula(index);
            stack.pop_back();
        } catch (const Deferred& deferred) {
            // The chain waits for the formula it needs, which goes first.
            for (int waiting : deferred.chain) {
                // If A1 reads A2, A2 reads A3 and so on for 100 cells, evaluation breaks off at
                // A49 and needs A50. A1 to A49 become Waiting, A50 goes on top, and once it is
                // done A49, A48 and the rest are evaluated anew without deep nesting.
                formulas_[std::size_t(waiting)].state = State::Waiting;
                if (waiting != index) stack.push_back(waiting);
            }
            stack.push_back(deferred.needed);
            // The throw skipped the pop_back and the decrement that normally undo these, so they
            // are reset by hand.
            evaluating_.clear();
            depth_ = 0;
        }
    }
    dirty_.clear();
    lookupCache_.clear();
    calculateDataTables();
}

void Calculation::evaluateFormula(int index) {
    Formula& f = formulas_[std::size_t(index)];
    Key key{f.sheet, CellStore::key(f.row, f.column)};
    if (f.dataTable) {
        // Data tables are calculated after everything else.
        f.state = State::Done;
        dirtyKeys_.erase(key);
        return;
    }
    // A typed formula has no value from a file to keep, so it is evaluated even when it is not
    // calculable.
    if (!f.compiled.calculable && !f.typed) {
        // A loaded formula the engine cannot compute keeps the file's value.
        uncalculated_.insert(key);
        f.state = State::Done;
        dirtyKeys_.erase(key);
        return;
    }
    uncalculated_.erase(key);
    // While this state is set, a read of this cell through value means that the formula depends on
    // itself.
    f.state = State::Evaluating;
    f.inCycle = false;
    evaluating_.push_back(index);
    Evaluator ev(*this, *f.sheet, {f.row, f.column}, f.arrayRange.has_value());
    // For an array over B2:C4, cell C3 passes the offsets 1 and 1 and gets that element of the
    // result.
    Scalar result = f.arrayRange ? ev.cellResult(f.compiled.root, f.row - f.arrayRange->top,
                                                 f.column - f.arrayRange->left)
                                 : ev.cellResult(f.compiled.root);
    evaluating_.pop_back();
    // A cell on a circular reference shows 0.
    if (f.inCycle) {
        result = 0.0;
        circular_.insert(key);
    } else {
        circular_.erase(key);
    }
    f.sheet->cells.setResult(f.row, f.column, result);
    f.state = State::Done;
    dirtyKeys_.erase(key);
}

Scalar Calculation::value(const model::Sheet& sheet, int row, int column) {
    const auto* cell = sheet.cells.find(row, column);
    if (!cell) return {};
    if (cell->hasFormula && !dirtyKeys_.empty()) {
        Key key{&sheet, CellStore::key(row, column)};
        if (dirtyKeys_.count(key)) {
            // at() relies on dirty keys having an entry in index_; removeFormula erases both
            // together to keep it so.
            int needed = index_.at(key);
            Formula& f = formulas_[std::size_t(needed)];
            // With A1 = B1 and B1 = A1, evaluating A1 starts B1, which reads A1 while that is
            // Evaluating. Both are marked as in the circle and the read gives 0.
            if (f.state == State::Evaluating || f.state == State::Waiting) {
                f.inCycle = true;
                auto from = std::find(evaluating_.begin(), evaluating_.end(), needed);
                for (auto it = from; it != evaluating_.end(); ++it)
                    formulas_[std::size_t(*it)].inCycle = true;
                // The cell is Waiting from a chain broken off earlier, so its place in the circle
                // is unknown and all formulas now being evaluated are marked.
                if (from == evaluating_.end())
                    for (int i : evaluating_) formulas_[std::size_t(i)].inCycle = true;
                return 0.0;
            }
            if (depth_ >= maxNesting) throw Deferred{needed, evaluating_};
            ++depth_;
            evaluateFormula(needed);
            --depth_;
            // Looked up again, since evaluation has written results into the cell store.
            cell = sheet.cells.find(row, column);
        }
    }
    return sheet.cells.value(*cell);
}

void Calculation::prepare(const model::Sheet& sheet, const Rect& rect) {
    if (dirtyKeys_.empty()) return;
    // Copied first, because value erases from dirtyKeys_ as it calculates. A cell calculated
    // meanwhile as an input of another is simply read.
    std::vector<Key> waiting;
    auto it = dirtyKeys_.lower_bound(Key{&sheet, CellStore::key(rect.top, 0)});
    auto end = dirtyKeys_.upper_bound(Key{&sheet, CellStore::key(rect.bottom, 0xffff)});
    for (; it != end; ++it) {
        int column = CellStore::keyColumn(it->second);
        if (column >= rect.left && column <= rect.right) waiting.push_back(*it);
    }
    for (const Key& k : waiting)
        value(sheet, CellStore::keyRow(k.second), CellStore::keyColumn(k.second));
}

// Direct precedents on the same sheet only, as a Rect cannot name another one:
// =SUM(A1:A3)+Sheet2!B1 gives A1:A3.
std::vector<Rect> Calculation::precedents(const model::Sheet& sheet,
                                          const std::vector<Rect>& areas) {
    ensureBuilt();
    std::vector<Rect> rects;
    for (const Rect& r : areas)
        forEachKeyIn(index_, &sheet, r, [&](const auto& entry) {
            for (const Area& a : formulas_[std::size_t(entry.second)].compiled.precedents)
                if (a.sheet == &sheet) rects.push_back(a.rect);
        });
    return disjointUnion(rects);
}

std::vector<Rect> Calculation::dependents(const model::Sheet& sheet,
                                          const std::vector<Rect>& areas) {
    ensureBuilt();
    // The set drops formulas found through more than one area and hands the cells to the builder
    // in row order. Only direct dependents on this sheet are collected.
    std::set<std::uint64_t> cells;
    for (const Rect& r : areas)
        graph_.forEachDependent(Area{&sheet, r}, [&](int index) {
            const Formula& f = formulas_[std::size_t(index)];
            if (f.alive && f.sheet == &sheet) cells.insert(CellStore::key(f.row, f.column));
        });
    AreaBuilder builder;
    for (std::uint64_t k : cells) builder.addCell(CellStore::keyRow(k), CellStore::keyColumn(k));
    return builder.finish();
}

}  // namespace spreadsheet::calc
