#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "platform/excel/fwd.h"
#include "spreadsheet/address.h"
#include "spreadsheet/detail/sheet_core.h"
#include "spreadsheet/model.h"

// Factories of the object-model adapters that are not public classes.
namespace spreadsheet::detail {

class Engine;
struct TaskPaneModel;

excel::WindowPtr makeWindow(std::shared_ptr<Engine> engine, std::weak_ptr<model::Workbook> book);
excel::DialogsPtr makeDialogs(std::shared_ptr<Engine> engine);
office::CommandBarsPtr makeCommandBars(std::shared_ptr<Engine> engine);
office::CTPFactoryPtr makeTaskPaneFactory(std::shared_ptr<Engine> engine);
// Whether the pane's dock restriction lets it dock at the position.
bool dockAllowed(const TaskPaneModel& pane, int position);
// Docks the pane at the position and raises DockPositionStateChange when it moved.
void moveTaskPane(const std::shared_ptr<Engine>& engine, const std::shared_ptr<TaskPaneModel>& pane,
                  int position);

// Collections of a workbook.
excel::SheetsPtr makeSheets(std::shared_ptr<Engine> engine, std::weak_ptr<model::Workbook> book);
excel::WorksheetsPtr makeWorksheets(std::shared_ptr<Engine> engine,
                                    std::weak_ptr<model::Workbook> book);
excel::ChartsPtr makeCharts(std::shared_ptr<Engine> engine, std::weak_ptr<model::Workbook> book);
// All names, or only those local to `sheet` when it is given.
excel::NamesPtr makeNames(std::shared_ptr<Engine> engine, std::weak_ptr<model::Workbook> book,
                          std::weak_ptr<model::Sheet> sheet = {});

// A range of areas on a worksheet (areas must not be empty).
excel::RangePtr makeRange(const SheetContext& context, std::vector<Rect> areas);
excel::PageSetupPtr makePageSetup(const SheetContext& context);
excel::ProtectionPtr makeProtection(const SheetContext& context);

// Collections and objects of a worksheet.
excel::CommentsPtr makeComments(const SheetContext& context);
excel::CommentPtr makeComment(const SheetContext& context, std::weak_ptr<model::Comment> comment);
excel::HyperlinksPtr makeHyperlinks(const SheetContext& context);
excel::HyperlinkPtr makeHyperlink(const SheetContext& context,
                                  std::weak_ptr<model::Hyperlink> hyperlink);
excel::ShapesPtr makeShapes(const SheetContext& context);
excel::ShapePtr makeShape(const SheetContext& context, std::weak_ptr<model::Shape> shape);
excel::ListObjectsPtr makeListObjects(const SheetContext& context);
excel::ListObjectPtr makeListObject(const SheetContext& context,
                                    std::weak_ptr<model::ListObject> list);
excel::PivotTablesPtr makePivotTables(const SheetContext& context);
excel::PivotTablePtr makePivotTable(const SheetContext& context,
                                    std::weak_ptr<model::PivotTable> table);
excel::ChartObjectsPtr makeChartObjects(const SheetContext& context);
excel::ChartObjectPtr makeChartObject(const SheetContext& context,
                                      std::weak_ptr<model::ChartObject> chart);
excel::SmartTagsPtr makeSmartTags(const SheetContext& context);
excel::SmartTagPtr makeSmartTag(const SheetContext& context, std::weak_ptr<model::SmartTag> tag);
excel::AutoFilterPtr makeAutoFilter(const SheetContext& context,
                                    std::weak_ptr<model::AutoFilter> filter);
// The title and area of a chart held by `chart` (a chart sheet's or an
// embedded chart's).
excel::ChartTitlePtr makeChartTitle(std::shared_ptr<Engine> engine,
                                    std::weak_ptr<model::Workbook> book,
                                    std::shared_ptr<model::Chart> chart);
// The chart area; select() does what selecting it takes.
excel::ChartAreaPtr makeChartArea(std::function<void()> select);

// Shares ownership with `owner` (a sheet or object) while pointing at a part.
template <class T, class Owner>
std::shared_ptr<T> alias(const std::shared_ptr<Owner>& owner, T* part) {
    return std::shared_ptr<T>(owner, part);
}

}  // namespace spreadsheet::detail
