// Writes the sample workbooks under samples/ with the engine's building API
// and its .xlsx writer, so that they can be made again from source:
//   make_samples SAMPLES_FOLDER
// Together they show every category of the Home tree that the writer can
// make from a model (all but pivot tables).
#include <filesystem>
#include <iostream>
#include <string>

#include "platform/excel/error.h"
#include "spreadsheet/application.h"
#include "spreadsheet/model.h"
#include "spreadsheet/workbook.h"
#include "spreadsheet/worksheet.h"

namespace {

using spreadsheet::Worksheet;
namespace model = spreadsheet::model;

// Fills worksheets 1 to 3, which the book must already have, since none are added here. Each
// setFormula call passes the formula's result beside its text, so a change to an input means
// working out the dependent numbers again.
void fillBudget(spreadsheet::Workbook& book) {
    auto budget = book.worksheet(1);
    budget->setName("Budget");
    const char* months[] = {"January", "February", "March", "April", "May", "June"};
    budget->setValue("A1", excel::Variant("Month"));
    budget->setValue("B1", excel::Variant("Income"));
    budget->setValue("C1", excel::Variant("Costs"));
    budget->setValue("D1", excel::Variant("Balance"));
    for (int i = 0; i < 6; ++i) {
        // Row 1 holds the headers, so January (i = 0) goes to row 2 and June (i = 5) to row 7.
        int row = i + 2;
        std::string r = std::to_string(row);
        budget->setValue(row, 1, excel::Variant(months[i]));
        budget->setValue(row, 2, excel::Variant(double(4200 + 150 * i)));
        budget->setValue(row, 3, excel::Variant(double(3100 + 220 * i)));
        // January leaves 4200 - 3100 = 1100. Costs grow by 220 a month and income by 150, so the
        // balance falls by 70 each time, down to 750 in June.
        budget->setFormula(row, 4, "=B" + r + "-C" + r, double(1100 - 70 * i));
    }
    budget->setValue("A8", excel::Variant("Total"));
    // Six months from 4200 in steps of 150 give 25200 + 2250 = 27450; the costs give 18600 + 3300
    // = 21900.
    budget->setFormula("B8", "=SUM(B2:B7)", 27450.0);
    budget->setFormula("C8", "=SUM(C2:C7)", 21900.0);
    budget->setFormula("D8", "=B8-C8", 5550.0);
    budget->addListObject("A1:D8", "BudgetTable", true);
    budget->addComment("D1", "Planner", "Income less costs, month by month.");
    budget->addComment("B8", "Planner", "Checked against the bank statements.");
    budget->addHyperlink("F1", "https://example.org/budget-guide", {}, "Budget guide");
    // An in-book link has no address, just a target cell. The sheet gets the name Savings further
    // down, and the two texts must agree.
    budget->addHyperlink("F2", {}, "Savings!A1", "Go to savings");
    budget->addValidation("B2:C7", excel::validationType::decimal,
                          excel::conditionOperator::greaterEqual, "0");
    // No month matches this rule, as the lowest balance is 750.
    budget->addFormatCondition("D2:D7", excel::formatConditionType::cellValue,
                               excel::conditionOperator::less, "0");
    // The relative B2 shifts with each row. March's 4500 is not above the limit, so April, May and
    // June match.
    budget->addFormatCondition("B2:B7", excel::formatConditionType::expression, 1, "=B2>4500");
    budget->addChartObject("Balance chart", excel::chartType::columnClustered, "Balance by month",
                           320, 20, 360, 220);
    // The series goes straight into the model of the chart just added, so this must come before
    // another chart is added to the sheet. Its values repeat column D.
    budget->model().chartObjects.back()->chart.series.push_back(
        {"Balance", {months, months + 6}, {1100, 1030, 960, 890, 820, 750}, {}, std::nullopt});
    budget->addShape(excel::shapeType::textBox, "Read me", 320, 260, 200, 60, -1,
                     "Figures are in euros.");

    auto savings = book.worksheet(2);
    savings->setName("Savings");
    savings->setValue("A1", excel::Variant("Goal"));
    savings->setValue("B1", excel::Variant(10000.0));
    savings->setValue("A2", excel::Variant("Saved"));
    // Repeats the result of Budget!D8; the share below follows from it as 5550 / 10000 = 0.555.
    savings->setFormula("B2", "=Budget!D8", 5550.0);
    savings->setValue("A3", excel::Variant("Share"));
    savings->setFormula("B3", "=B2/B1", 0.555);
    savings->addValidation("B1", excel::validationType::wholeNumber,
                           excel::conditionOperator::between, "1", "1000000");
    // Added through the sheet, unlike the totals' names below, which go into the workbook's own
    // collection.
    savings->addName("Goal", "=Savings!$B$1");

    auto notes = book.worksheet(3);
    notes->setName("Notes");
    notes->setValue("A1", excel::Variant("Kept out of sight."));
    notes->setVisible(excel::visibility::hidden);

    book.names()->add("TotalIncome", "=Budget!$B$8");
    book.names()->add("TotalCosts", "=Budget!$C$8");
    budget->activate();
}

// Fills the three existing sheets of a second book with kinds of content that fillBudget leaves
// out, among them smart tags, an AutoFilter, a callout, a protected sheet and a very hidden one.
// As there, formula results are passed in by hand.
void fillInventory(spreadsheet::Workbook& book) {
    auto stock = book.worksheet(1);
    stock->setName("Stock");
    const char* headers[] = {"Item", "Supplier", "Count", "Price", "Value"};
    // The array counts from 0 and the sheet's columns from 1.
    for (int c = 0; c < 5; ++c) stock->setValue(1, c + 1, excel::Variant(headers[c]));
    const char* items[] = {"Bolts", "Nuts", "Washers", "Screws", "Hinges", "Brackets", "Rivets"};
    const char* suppliers[] = {"North Works",    "Harbour Supply", "North Works", "Crest & Co",
                               "Harbour Supply", "Crest & Co",     "North Works"};
    for (int i = 0; i < 7; ++i) {
        int row = i + 2;
        std::string r = std::to_string(row);
        stock->setValue(row, 1, excel::Variant(items[i]));
        stock->setValue(row, 2, excel::Variant(suppliers[i]));
        stock->setValue(row, 3, excel::Variant(double(120 + 35 * i)));
        stock->setValue(row, 4, excel::Variant(0.25 + 0.1 * i));
        // Count times price: for Nuts (i = 1) that is 155 * 0.35 = 54.25. The chart values below
        // repeat this expression and must change with it.
        stock->setFormula(row, 5, "=C" + r + "*D" + r, (120 + 35 * i) * (0.25 + 0.1 * i));
    }
    stock->addListObject("A1:E8", "StockTable");
    // The filter range lies beyond the table's last column, E, so the two do not overlap.
    stock->setAutoFilter("G1:H8");
    stock->setValue("G1", excel::Variant("Shelf"));
    stock->setValue("H1", excel::Variant("Checked"));
    for (int row = 2; row <= 8; ++row) {
        stock->setValue(row, 7, excel::Variant("S" + std::to_string(row)));
        // Even rows get TRUE, so the filtered column holds both values.
        stock->setValue(row, 8, excel::Variant(row % 2 == 0));
    }
    // One tag carries a property and the next has none, so the sample holds both forms.
    stock->addSmartTag("B2", "urn:vellumax:smarttags#stockticker", {{"source", "catalogue"}});
    stock->addSmartTag("B5", "urn:vellumax:smarttags#place");
    stock->addValidation("C2:C8", excel::validationType::wholeNumber,
                         excel::conditionOperator::greaterEqual, "0");
    // Just the first item, with a count of 120, falls below the limit; the next has 155.
    stock->addFormatCondition("C2:C8", excel::formatConditionType::cellValue,
                              excel::conditionOperator::less, "150");
    stock->addComment("C1", "Storekeeper", "Counted every Monday.");
    stock->addHyperlink("J1", "mailto:orders@example.org", {}, "Order more");
    stock->addShape(excel::shapeType::autoShape, "Reorder flag", 420, 180, 90, 40, -1, "Reorder");
    stock->addShape(excel::shapeType::callout, "Callout note", 420, 240, 140, 50, -1,
                    "Prices without tax");
    stock->addChartObject("Value chart", excel::chartType::pie, "Stock value", 420, 20, 300, 150);
    // The chart shows the values the Value column's formulas give.
    model::ChartSeries values{"Value", {items, items + 7}, {}, {}, std::nullopt};
    // Runs from 120 * 0.25 = 30 for Bolts to 330 * 0.85 = 280.5 for Rivets, in the same order as
    // the item labels.
    for (int i = 0; i < 7; ++i) values.values.push_back((120 + 35 * i) * (0.25 + 0.1 * i));
    stock->model().chartObjects.back()->chart.series.push_back(std::move(values));
    stock->addName("Items", "=Stock!$A$2:$A$8");

    auto archive = book.worksheet(2);
    archive->setName("Archive");
    archive->setValue("A1", excel::Variant("Last year's count"));
    archive->setValue("B1", excel::Variant(1480.0));
    // The cells are filled before protection goes on.
    archive->protectSheet();
    auto lookup = book.worksheet(3);
    lookup->setName("Lookup");
    lookup->setValue("A1", excel::Variant("Internal codes"));
    // Excel's own Unhide dialog does not list a very hidden sheet, whereas it does list the merely
    // hidden Notes sheet in the budget book.
    lookup->setVisible(excel::visibility::veryHidden);
    // This name stands for a formula rather than a range; with the values above it comes to
    // 964.25.
    book.names()->add("StockValue", "=SUM(Stock!$E$2:$E$8)");
    stock->activate();
}

}  // namespace

// Exits with 2 on wrong usage, 1 when the engine reports an error and 0 once both books are saved.
// The budget is saved before the inventory is begun, so a later failure can leave just the first
// file written.
int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: make_samples SAMPLES_FOLDER\n";
        return 2;
    }
    // An absolute path makes the saved location independent of how saveAs would resolve a relative
    // one. The folder is not created here.
    std::filesystem::path folder = std::filesystem::absolute(argv[1]);
    try {
        auto app = spreadsheet::Application::create();
        auto budget = app->addWorkbook();
        fillBudget(*budget);
        budget->saveAs((folder / "budget.xlsx").string());
        auto inventory = app->addWorkbook();
        fillInventory(*inventory);
        inventory->saveAs((folder / "inventory.xlsx").string());
    } catch (const excel::Error& error) {
        std::cerr << "make_samples: " << error.what() << "\n";
        return 1;
    }
    std::cout << "wrote budget.xlsx and inventory.xlsx in " << folder.string() << "\n";
    return 0;
}
