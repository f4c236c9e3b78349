/*
 * Checks ranges on an in-memory workbook: how addresses are read and printed, how typed text
 * becomes values, and how searches, rules, pasting, formula tracing and selection behave. The
 * fixture builds a new application, workbook and first sheet for each test, so nothing carries
 * over between them. Most tests fill the sheet through its setters and compare the addresses of
 * the ranges that come back. A search that finds nothing throws instead of returning an empty
 * range, and several tests rely on that to show that something is gone.
 */
#include <gtest/gtest.h>

#include "platform/excel/excel.h"
#include "spreadsheet/application.h"
#include "spreadsheet/workbook.h"
#include "spreadsheet/worksheet.h"

namespace {

using excel::cellType::allFormatConditions;
using excel::cellType::allValidation;
using excel::cellType::formulas;
using excel::cellType::sameFormatConditions;
using excel::cellType::sameValidation;

// The members are initialised in the order they are declared, and each is built from the one
// before, so app, wb and ws must stay in this order.
class RangeTest : public ::testing::Test {
protected:
    std::shared_ptr<spreadsheet::Application> app = spreadsheet::Application::create();
    std::shared_ptr<spreadsheet::Workbook> wb = app->addWorkbook();
    std::shared_ptr<spreadsheet::Worksheet> ws = wb->worksheet(1);

    // Gives the result of a search as a relative address such as "B2:C3,E9". It throws when no
    // cell matches, so the tests that expect nothing found wrap the call in EXPECT_THROW or call
    // specialCells directly.
    std::string found(const std::string& from, int type, std::optional<int> value = {}) {
        return ws->range(from)->specialCells(type, value)->address(false, false);
    }
};

TEST_F(RangeTest, AddressesAndShapes) {
    auto r = ws->range("b2:c4,E5");
    EXPECT_EQ(r->address(), "$B$2:$C$4,$E$5");
    EXPECT_EQ(r->address(false, false), "B2:C4,E5");
    EXPECT_EQ(r->address(true, true, excel::referenceStyle::r1c1), "R2C2:R4C3,R5C5");
    EXPECT_EQ(r->address(true, true, excel::referenceStyle::a1, true),
              "[Book1]Sheet1!$B$2:$C$4,[Book1]Sheet1!$E$5");
    // The cell count covers both areas, 3 x 2 + 1 = 7, while the row and column counts below look
    // at the first area alone and give 3 and 2.
    EXPECT_EQ(r->count(), 7);
    EXPECT_EQ(r->areas()->count(), 2);
    EXPECT_EQ(r->rows()->count(), 3);
    EXPECT_EQ(r->columns()->count(), 2);
    // Positions are relative to the top left cell B2, so (2, 2) is C3 and "A1" is B2 itself. A
    // single index runs along the rows of the two-column area: B2, C2, B3, then C3 as the fourth.
    EXPECT_EQ(r->item(2, 2)->address(), "$C$3");
    EXPECT_EQ(r->range("A1")->address(), "$B$2");
    EXPECT_EQ(r->item(4)->address(), "$C$3");
    EXPECT_EQ(r->rows()->item(3)->address(), "$B$4:$C$4");
    EXPECT_EQ(r->columns()->item(2)->address(), "$C$2:$C$4");
    EXPECT_EQ(ws->range("C:D")->address(), "$C:$D");
    EXPECT_EQ(ws->range("A1")->entireRow()->address(), "$1:$1");
    // These cover empty text, row 0, the column after XFD, the row after 1048576, a lone row or
    // column, an unfinished range and an undefined name. Whole columns are accepted when written
    // with a colon, as in "C:D" above.
    for (const char* bad : {"", "A0", "XFE1", "A1048577", "1", "A", "A1:", "Total"})
        EXPECT_THROW(ws->range(bad), excel::Error) << bad;
}

TEST_F(RangeTest, TypedEntryAndValues) {
    // setCell reads its text as if typed into the cell: a leading apostrophe keeps "007" as text
    // with its zeros, and the thousands separator in "1,234.5" is dropped from the number.
    ws->setCell("A1", "12").setCell("A2", "=A1*2").setCell("A3", "TRUE").setCell("A4", "'007");
    ws->setCell("A5", "#N/A").setCell("A6", "1,234.5").setCell("A7", "text");
    EXPECT_EQ(ws->range("A1")->value(), excel::Variant(12.0));
    EXPECT_EQ(ws->range("A2")->formula(), "=A1*2");
    EXPECT_TRUE(ws->range("A2")->hasFormula());
    EXPECT_EQ(ws->range("A2")->formulaR1C1(), "=R[-1]C*2");
    EXPECT_EQ(ws->range("A3")->value(), excel::Variant(true));
    EXPECT_EQ(ws->range("A4")->value(), excel::Variant("007"));
    EXPECT_EQ(ws->range("A5")->value(), excel::Variant(excel::CellError::NA));
    EXPECT_EQ(ws->range("A6")->value(), excel::Variant(1234.5));
    EXPECT_EQ(ws->range("A7")->formula(), "text");
    // One relative formula fills both cells. In B2, RC[-1] is the cell to the left, A2, while R1C1
    // has no brackets and stays fixed at $A$1.
    ws->range("B1:B2")->setFormulaR1C1("=RC[-1]+R1C1");
    EXPECT_EQ(ws->range("B2")->formula(), "=A2+$A$1");
    EXPECT_EQ(ws->usedRange()->address(false, false), "A1:B7");
    // Column B reaches only row 2, so once A7 is cleared the last row in use is that of A6, and
    // the used range shrinks to A1:B6.
    ws->range("A7")->clear();
    EXPECT_EQ(ws->usedRange()->address(false, false), "A1:B6");
}

TEST_F(RangeTest, SpecialCellsFindsFormulasOverTheUsedRangeFromOneCell) {
    // The last argument is the result stored with the formula, and the searches below sort
    // formulas by the kind of that result.
    ws->setFormula("B2", "=1", 1.0).setFormula("C2", "=2", 2.0).setFormula("B3", "=3", 3.0);
    ws->setFormula("C3", "=\"x\"", "x").setFormula("E9", "=TRUE", true).setCell("D4", "5");
    // With 23, numeric, text and logical results are all found. D4 holds a constant and stays out,
    // so the count is the four cells of B2:C3 plus E9.
    EXPECT_EQ(found("A1", formulas, 23), "B2:C3,E9");
    EXPECT_EQ(ws->range("A1")->specialCells(formulas, 23)->count(), 5);
    EXPECT_EQ(found("A1", formulas, excel::valueType::numbers), "B2:C2,B3");
    EXPECT_EQ(found("A1", formulas, excel::valueType::logical), "E9");
    // A range of more than one cell searches only itself.
    EXPECT_EQ(found("C2:E9", formulas, 23), "C2:C3,E9");
    EXPECT_THROW(ws->range("A5:B9")->specialCells(formulas, 23), excel::Error);
    try {
        wb->worksheet(2)->range("A1")->specialCells(formulas, 23);
        FAIL();
    } catch (const excel::Error& e) {
        EXPECT_EQ(e.code(), excel::ErrorCode::NoCellsFound);
        EXPECT_STREQ(e.what(), "No cells were found.");
    }
}

TEST_F(RangeTest, ValidationCellsAndGroups) {
    ws->addValidation("A1:A10", excel::validationType::wholeNumber,
                      excel::conditionOperator::between, "1", "9");
    ws->addValidation("C1:C3", excel::validationType::list, 1, "a,b");
    ws->addValidation("E5", excel::validationType::wholeNumber, excel::conditionOperator::between,
                      "1", "9");
    // Starting from one cell searches the whole sheet: 10 + 3 + 1 = 14 cells with a rule.
    EXPECT_EQ(ws->range("A1")->specialCells(allValidation)->count(), 14);
    EXPECT_EQ(found("C2", sameValidation), "C1:C3");
    // Identical rules on separate ranges are one group.
    auto group = ws->range("A4")->specialCells(sameValidation);
    EXPECT_EQ(group->address(false, false), "A1:A10,E5");
    EXPECT_EQ(group->validation()->formula2(), "9");
    // The group spans both ranges, so this removes the rule from A1:A10 and from E5, and the list
    // on C1:C3 is what remains.
    group->validation()->remove();
    EXPECT_EQ(found("A1", allValidation), "C1:C3");
    EXPECT_THROW(ws->range("A1")->validation()->type(), excel::Error);
    // Overwriting part of a rule's range takes those cells from it.
    ws->addValidation("C2", excel::validationType::decimal, excel::conditionOperator::greater, "0");
    EXPECT_EQ(found("C1", sameValidation), "C1,C3");
    EXPECT_EQ(ws->range("C2")->validation()->type(), excel::validationType::decimal);
}

TEST_F(RangeTest, FormatConditionsAndTheirGroups) {
    EXPECT_THROW(ws->range("A1")->specialCells(allFormatConditions), excel::Error);
    ws->addFormatCondition("A1:B3", excel::formatConditionType::cellValue,
                           excel::conditionOperator::greater, "5");
    ws->addFormatCondition("B2:C4", excel::formatConditionType::expression, 0, "=ISBLANK(B2)");
    auto all = ws->range("A1")->specialCells(allFormatConditions);
    // Two blocks of six cells share B2:B3, and shared cells count once, which leaves 10. How those
    // cells are divided into areas is left open by the check below.
    EXPECT_EQ(all->count(), 6 + 6 - 2);
    EXPECT_GE(all->areas()->count(), 1);
    // B2:B3 has both rules; the rest of each block has one.
    auto both = ws->range("B2")->specialCells(sameFormatConditions);
    EXPECT_EQ(both->address(false, false), "B2:B3");
    EXPECT_EQ(both->formatConditions()->count(), 2);
    // A1 has the first rule alone, so its group is A1:B3 without B2:B3, given as two rectangles.
    EXPECT_EQ(found("A1", sameFormatConditions), "A1:B1,A2:A3");
    both->formatConditions()->remove();
    EXPECT_EQ(ws->range("A1")->specialCells(allFormatConditions)->count(), 8);
}

TEST_F(RangeTest, PasteSpecialCopiesValidationsAndFormatsOnly) {
    ws->setCell("A1", "5");
    ws->addValidation("A1:A3", excel::validationType::wholeNumber, 1, "1", "9");
    ws->addFormatCondition("B1", excel::formatConditionType::expression, 0, "=TRUE");
    auto scratch = wb->worksheet(2);
    // Copying the whole sheet and pasting at A1 puts every rule at the address it came from.
    ws->cells()->copy();
    scratch->range("A1")->pasteSpecial(excel::pasteType::validation, excel::pasteOperation::none);
    // Leaving copy mode drops the copied source. The formats paste further down therefore throws
    // until the cells are copied again.
    app->setCutCopyMode(false);
    EXPECT_EQ(scratch->range("A1")->specialCells(allValidation)->address(false, false), "A1:A3");
    EXPECT_THROW(scratch->range("A1")->specialCells(allFormatConditions), excel::Error);
    EXPECT_EQ(scratch->range("A1")->formula(), "");
    EXPECT_THROW(scratch->range("A1")->pasteSpecial(excel::pasteType::formats), excel::Error);
    ws->cells()->copy();
    scratch->range("A1")->pasteSpecial(excel::pasteType::formats);
    EXPECT_EQ(scratch->range("A1")->specialCells(allFormatConditions)->address(false, false), "B1");
}

TEST_F(RangeTest, PrecedentsAndDependentsOnTheSameSheet) {
    ws->setCell("A1", "1").setCell("B1", "=A1+A2").setCell("C1", "=B1*Sheet2!A1+SUM(A1:A3)");
    // The reference to Sheet2 is left out, since tracing stays on the formula's own sheet. In the
    // other direction, C1 depends on A1 through the range A1:A3 inside SUM.
    EXPECT_EQ(ws->range("C1")->directPrecedents()->address(false, false), "A1:A3,B1");
    EXPECT_EQ(ws->range("A1")->directDependents()->address(false, false), "B1:C1");
    EXPECT_THROW(ws->range("A1")->directPrecedents(), excel::Error);
}

TEST_F(RangeTest, SelectingNeedsTheActiveSheet) {
    // The second sheet is not active yet, so selecting on it throws. After activate the same sheet
    // accepts a selection, and its top left cell becomes the active cell.
    EXPECT_THROW(wb->worksheet(2)->range("B2")->select(), excel::Error);
    wb->worksheet(2)->activate();
    wb->worksheet(2)->range("B2:C3")->select();
    EXPECT_EQ(app->activeWindow()->selection()->address(), "$B$2:$C$3");
    EXPECT_EQ(app->activeWindow()->activeCell()->address(), "$B$2");
}

}  // namespace
