#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/excel/workbook.h"
#include "spreadsheet/model.h"

namespace spreadsheet {

namespace detail {
class Engine;
}
class Worksheet;
class ChartSheet;

// What a workbook's window has selected on its active sheet.
struct SelectionInfo {
    enum class Kind { range, shape, chart, chartArea };
    Kind kind = Kind::range;
    // range: the cells as Address(False, False) gives them ("C12", "A1:B3,D5");
    // otherwise the shape's or chart's name (a chart sheet's own name).
    std::string text;
};

// An open workbook of the engine: excel::Workbook plus the building API.
class Workbook final : public excel::Workbook {
public:
    Workbook(std::shared_ptr<detail::Engine> engine, std::weak_ptr<model::Workbook> book);

    // excel::Workbook.
    std::string name() const override;
    std::string fullName() const override;
    std::string path() const override;
    bool saved() const override;
    void setSaved(bool saved) override;
    void activate() override;
    excel::SheetPtr activeSheet() override;
    excel::WindowPtr window() override;
    bool protectStructure() const override;
    bool protectWindows() const override;
    void protect(std::optional<std::string> password, std::optional<bool> structure,
                 std::optional<bool> windows) override;
    void unprotect(std::optional<std::string> password) override;
    excel::NamesPtr names() override;
    excel::ChartsPtr charts() override;
    excel::SheetsPtr sheets() override;
    excel::WorksheetsPtr worksheets() override;
    void save() override;
    void saveAs(std::string_view fileName) override;
    void close(std::optional<bool> saveChanges) override;

    // Building. These change the workbook as a user would (Saved becomes
    // false) but raise no events and never activate anything.

    // Appends a worksheet; the default name when name is empty.
    std::shared_ptr<Worksheet> addWorksheet(std::string_view name = {});
    // Appends a chart sheet.
    std::shared_ptr<ChartSheet> addChartSheet(std::string_view name = {},
                                              int chartType = excel::chartType::columnClustered,
                                              std::string_view title = {});
    // A workbook-level name ("Total", "=Sheet1!$A$1").
    void addName(std::string_view name, std::string_view refersTo, bool visible = true);
    SelectionInfo selectionInfo() const;

    // Null when there is no such worksheet.
    std::shared_ptr<Worksheet> worksheet(int index);
    std::shared_ptr<Worksheet> worksheet(std::string_view name);
    std::shared_ptr<ChartSheet> chartSheet(std::string_view name);

    // The data behind the workbook; throws excel::Error(ObjectDeleted) once closed.
    model::Workbook& model() const;
    const std::shared_ptr<model::Workbook> lockModel() const;

private:
    std::shared_ptr<detail::Engine> engine_;
    std::weak_ptr<model::Workbook> book_;
};

}  // namespace spreadsheet
