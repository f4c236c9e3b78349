#pragma once

#include <functional>
#include <map>
#include <optional>
#include <set>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "spreadsheet/calc/compiler.h"
#include "spreadsheet/calc/dependency_graph.h"
#include "spreadsheet/calc/evaluator.h"

namespace spreadsheet::model {
struct Workbook;
}

namespace spreadsheet::calc {

// The calculation of one workbook: its formulas compiled, the dependency
// graph between them and the cells, and recalculation in dependency order.
// Nothing is compiled until the first change, so that opening a file costs
// nothing; values stored in a file stay until a precedent changes.
class Calculation final : public CellSource {
public:
    // now() gives the local date and time as a serial number.
    Calculation(model::Workbook& book, std::function<double()> now);

    // Cells set through the object model (values, formulas, clearing, paste):
    // their formulas count as typed. In automatic mode what depends on them
    // recalculates; in manual mode it waits for calculate().
    void cellsChanged(const model::Sheet& sheet, const std::vector<Rect>& areas, bool automatic);
    // Sheets were added, removed, renamed or moved, or names changed: the
    // graph is rebuilt and the formulas that refer to other sheets or to
    // names recalculate.
    void structureChanged(bool automatic);
    // Content was written as a file stores it (formulas with their results):
    // the graph is rebuilt when next needed.
    void invalidate() { built_ = false; }

    // What waits for calculation, and the volatile formulas.
    void calculate();
    // Every formula.
    void calculateFull();

    // The cells on the same sheet that the formulas within areas refer to,
    // and the formula cells on the same sheet that refer to the areas.
    std::vector<Rect> precedents(const model::Sheet& sheet, const std::vector<Rect>& areas);
    std::vector<Rect> dependents(const model::Sheet& sheet, const std::vector<Rect>& areas);

    // A calculation met a circular reference that is still there.
    bool hasCircularReferences() const { return !circular_.empty(); }
    // Formulas of the file that could not be recalculated (functions the
    // engine does not know), whose stored values were kept.
    int uncalculatedCount() const { return int(uncalculated_.size()); }

    // CellSource.
    Scalar value(const model::Sheet& sheet, int row, int column) override;
    void prepare(const model::Sheet& sheet, const Rect& rect) override;
    const model::Workbook& workbook() const override { return book_; }
    double now() const override { return now_(); }
    LookupCache& lookupCache() override { return lookupCache_; }
    ApplicationState applicationState() const override {
        return applicationState_ ? applicationState_() : ApplicationState{};
    }
    // Where INFO learns the application's state.
    void setApplicationState(std::function<ApplicationState()> state) {
        applicationState_ = std::move(state);
    }

private:
    enum class State : std::uint8_t { Done, Pending, Waiting, Evaluating };
    struct Formula {
        model::Sheet* sheet = nullptr;
        int row = 0, column = 0;
        CompiledFormula compiled;
        bool typed = false;
        bool refersOutside = false;      // to other sheets or to names
        std::optional<Rect> arrayRange;  // the array formula it belongs to
        bool alive = true;
        bool inCycle = false;    // met itself while evaluating
        bool dataTable = false;  // a cell of a what-if data table
        State state = State::Done;
    };
    using Key = std::pair<const model::Sheet*, std::uint64_t>;

    void build();
    // Builds when nothing is built or the workbook's sheets changed since.
    void ensureBuilt();
    int addFormula(model::Sheet& sheet, int row, int column);
    void removeFormula(int index);
    std::optional<int> formulaAt(const model::Sheet& sheet, int row, int column) const;
    // Marks the formulas that depend on the areas, transitively.
    void markDependents(std::vector<Area> areas);
    void markDirty(int index);
    void recalculateDirty();
    // Evaluates one formula; throws Deferred when it needs a formula that
    // waits and the nesting is too deep.
    void evaluateFormula(int index);
    model::Sheet* mutableSheet(const model::Sheet& sheet) const;

    model::Workbook& book_;
    std::function<double()> now_;
    std::function<ApplicationState()> applicationState_;
    // What-if data tables, calculated after the formulas they read.
    void calculateDataTables();
    void calculateDataTable(model::Sheet& sheet, const Rect& table);
    bool inDataTables_ = false;
    bool built_ = false;
    std::vector<const model::Sheet*> builtSheets_;  // when built, in tab order
    std::vector<Formula> formulas_;
    std::map<Key, int> index_;  // formula cells by sheet and CellStore::key
    DependencyGraph graph_;
    std::vector<int> volatile_;
    std::vector<int> dirty_;
    std::set<Key> dirtyKeys_;
    std::set<Key> typed_;  // survives rebuilding the graph
    std::set<Key> circular_;
    std::set<Key> uncalculated_;
    LookupCache lookupCache_;
    int depth_ = 0;
    std::vector<int> evaluating_;  // the chain of formulas being evaluated
};

}  // namespace spreadsheet::calc
