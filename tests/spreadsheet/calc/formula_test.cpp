// Formulas typed into a workbook compute what the application computes.
#include <gtest/gtest.h>

#include "platform/excel/excel.h"
#include "spreadsheet/application.h"
#include "spreadsheet/workbook.h"
#include "spreadsheet/worksheet.h"

namespace excel {
// GoogleTest finds this overload by argument-dependent lookup, so it has to stand in the namespace
// of Variant. Elsewhere a failed comparison would not print the value's text.
void PrintTo(const Variant& v, std::ostream* os) { *os << v.toText(); }
}  // namespace excel

namespace {

using excel::CellError;
using excel::Variant;

// GoogleTest builds a new fixture for every test, so a test may overwrite the table or switch the
// calculation mode without affecting the next one.
class FormulaTest : public ::testing::Test {
protected:
    // The members below are initialised before this body runs, so ws already points to a sheet
    // here.
    FormulaTest() {
        // A small table: names, numbers and a mix of kinds.
        ws->setCell("A1", "apple").setCell("A2", "Banana").setCell("A3", "cherry");
        ws->setCell("B1", "3").setCell("B2", "5").setCell("B3", "8");
        // The apostrophe makes C2 the text "12". Arithmetic converts it, so =C2*2 gives 24, but
        // SUM skips it within a range: B1:C3 adds 3+5+8+2.5 = 18.5, leaving out TRUE as well.
        ws->setCell("C1", "TRUE").setCell("C2", "'12").setCell("C3", "2.5");
        ws->setCell("D1", "2024-02-29");
    }
    // Evaluates a formula in Z100, far from the table, so no case reads its own cell through a
    // range. The row matters: =ROW() gives 100, and =B1:B3 has no cell in row 100 to take. Each
    // call replaces the formula before it.
    Variant result(const std::string& formula) {
        ws->range("Z100")->setFormula(formula);
        return ws->range("Z100")->value();
    }

    // Initialisation follows the order of declaration: wb needs app, and ws needs wb. Reordering
    // these three lines would use a pointer that is not yet set.
    std::shared_ptr<spreadsheet::Application> app = spreadsheet::Application::create();
    std::shared_ptr<spreadsheet::Workbook> wb = app->addWorkbook();
    std::shared_ptr<spreadsheet::Worksheet> ws = wb->worksheet(1);
};

TEST_F(FormulaTest, OperatorsAndFunctionsComputeAsTheApplication) {
    struct Case {
        const char* formula;
        Variant expected;
    };
    // Expected values follow from the fixture's table. For example, the approximate VLOOKUP of 6
    // stops at 5, the largest key not above it, and returns the text "12" from C2. COUNTIFS with
    // five question marks finds only apple, since Banana and cherry have six letters. An IF
    // without its third argument gives FALSE when the condition fails.
    const Case cases[] = {
        // Precedence: negation before ^, percent, comparison last.
        {"=-2^2", 4.0},
        {"=2+3*4^2/8", 8.0},
        {"=50%*B2", 2.5},
        {"=1+2=3", true},
        {"=\"a\"&1.5&TRUE", "a1.5TRUE"},
        {"=\"abc\"<\"ABD\"", true},
        {"=1<\"0\"", true},  // numbers sort before text
        // Coercions: numeric text in arithmetic, text ignored by SUM in ranges.
        {"=C2*2", 24.0},
        {"=\"3\"+1", 4.0},
        {"=\"x\"+1", CellError::Value},
        {"=SUM(B1:C3)", 18.5},
        {"=SUM(\"4\",TRUE)", 5.0},
        {"=COUNT(A1:C3)", 4.0},
        {"=COUNTA(A1:C3)", 9.0},
        {"=COUNTBLANK(A1:A5)", 2.0},
        {"=AVERAGE(B1:B3)", 16.0 / 3},
        {"=MAX(B1:B3,20)", 20.0},
        {"=MIN(B1:B3)", 3.0},
        {"=MEDIAN(1,5,2,9)", 3.5},
        {"=ROUND(2.675,2)", 2.68},
        {"=ROUND(-1234.5,-2)", -1200.0},
        {"=ROUNDUP(1.21,1)", 1.3},
        {"=ROUNDDOWN(-1.29,1)", -1.2},
        {"=INT(-1.5)", -2.0},
        {"=MOD(-7,3)", 2.0},
        {"=1/0", CellError::Div0},
        {"=SQRT(-1)", CellError::Num},
        {"=IFERROR(1/0,\"none\")", "none"},
        {"=IFNA(NA(),0)", 0.0},
        {"=AND(TRUE,1,C1:C1)", true},
        {"=OR(FALSE,0)", false},
        {"=IF(B1>4,\"big\")", false},
        {"=CHOOSE(2,\"a\",\"b\",\"c\")", "b"},
        // Lookups, exact and approximate.
        {"=VLOOKUP(\"banana\",A1:B3,2,FALSE)", 5.0},
        {"=VLOOKUP(6,B1:C3,2)", "12"},
        {"=VLOOKUP(\"fig\",A1:B3,2,FALSE)", CellError::NA},
        {"=HLOOKUP(5,B2:C3,2,FALSE)", 8.0},
        {"=INDEX(A1:B3,2,2)", 5.0},
        {"=SUM(INDEX(B1:B3,0,1))", 16.0},
        {"=MATCH(\"cher*\",A1:A3,0)", 3.0},
        {"=MATCH(6,B1:B3)", 2.0},
        {"=LOOKUP(7,B1:B3,A1:A3)", "Banana"},
        {"=SUM(OFFSET(A1,0,1,3,1))", 16.0},
        {"=INDIRECT(\"B\"&3)*2", 16.0},
        {"=ROWS(A1:C3)*COLUMNS(A1:C3)", 9.0},
        {"=ROW()", 100.0},
        {"=SUMPRODUCT(B1:B3,B1:B3)", 98.0},
        {"=SUMIF(B1:B3,\">4\")", 13.0},
        {"=SUMIF(A1:A3,\"b*\",B1:B3)", 5.0},
        {"=COUNTIF(A1:A3,\"<>apple\")", 2.0},
        {"=COUNTIFS(B1:B3,\">=3\",A1:A3,\"?????\")", 1.0},
        {"=AVERAGEIF(B1:B3,\"<8\")", 4.0},
        {"=SUBTOTAL(9,B1:B3)", 16.0},
        {"=LARGE(B1:B3,1)+SMALL(B1:B3,1)", 11.0},
        {"=RANK(5,B1:B3)", 2.0},
        // Text.
        {"=LEFT(A2,3)&RIGHT(A3,2)&MID(A1,2,3)", "Banryppl"},
        {"=LEN(\"héllo\")", 5.0},
        {"=FIND(\"n\",A2)", 3.0},
        {"=SEARCH(\"AN\",A2,4)", 4.0},
        {"=UPPER(A1)&LOWER(A2)&PROPER(\"a big deal\")", "APPLEbananaA Big Deal"},
        {"=TRIM(\"  a   b \")", "a b"},
        {"=SUBSTITUTE(\"a-b-c\",\"-\",\"+\",2)", "a-b+c"},
        {"=REPLACE(\"abcdef\",2,3,\"X\")", "aXef"},
        {"=REPT(\"ab\",3)", "ababab"},
        {"=TEXT(1234.567,\"#,##0.00\")", "1,234.57"},
        {"=VALUE(\"1,234\")+N(TRUE)", 1235.0},
        {"=CHAR(65)&CODE(\"a\")", "A97"},
        {"=EXACT(\"a\",\"A\")", false},
        // Dates in the 1900 system, with its 29 February 1900.
        {"=DATE(2024,2,29)", 45351.0},
        {"=DATE(1900,3,1)", 61.0},
        {"=DATE(2024,14,1)", 45689.0},
        {"=YEAR(45351)*10000+MONTH(45351)*100+DAY(45351)", 20240229.0},
        {"=WEEKDAY(45351)", 5.0},
        {"=EDATE(45351,12)", 45716.0},
        {"=EOMONTH(45351,1)", 45382.0},
        {"=HOUR(0.75)+MINUTE(0.5+1/1440)+SECOND(1.5/86400)", 21.0},
        {"=TIME(12,30,0)", 0.5 + 30.0 / 1440},
        {"=ISNUMBER(B1)+ISTEXT(C2)+ISBLANK(A9)+ISERROR(1/0)+ISNA(NA())", 5.0},
        // References: names, unions, intersections, whole columns.
        {"=SUM(B:B)", 16.0},
        {"=SUM((B1,B3))", 11.0},
        {"=SUM(B1:C3 B2:B3)", 13.0},
        {"=B1:B3", CellError::Value},  // no implicit intersection from row 100
        {"={1,2;3,4}", 1.0},
        {"=SUM({1,2;3,4})", 10.0},
        {"=FOO(1)", CellError::Name},
        {"=1+", CellError::Name},
    };
    // EXPECT_EQ lets the loop go on after a failure, and the streamed formula tells which case
    // failed.
    for (const auto& c : cases) EXPECT_EQ(result(c.formula), c.expected) << c.formula;
}

TEST_F(FormulaTest, ImplicitIntersectionTakesTheFormulasRow) {
    // The formula stands in row 2, so B1:B3 narrows to B2 and gives 5*2 = 10. The same range used
    // from Z100 is #VALUE! in the table above.
    ws->range("E2")->setFormula("=B1:B3*2");
    EXPECT_EQ(ws->range("E2")->value(), Variant(10.0));
}

TEST_F(FormulaTest, NamesAndOtherSheetsAreFollowed) {
    // The name holds absolute references with their sheet, so it means the same cells when it is
    // used from Sheet2.
    wb->addName("Prices", "=Sheet1!$B$1:$B$3");
    auto other = wb->worksheet(2);
    other->setCell("A1", "=SUM(Prices)+Sheet1!B1");
    EXPECT_EQ(other->range("A1")->value(), Variant(19.0));
    // B1 reaches the formula twice, through the name and directly: (3+5+8)+3 = 19 before,
    // (10+5+8)+10 = 33 after. The change has to pass through both the name and the sheet boundary.
    ws->range("B1")->setValue(10.0);
    EXPECT_EQ(other->range("A1")->value(), Variant(33.0));
}

TEST_F(FormulaTest, StructuredReferencesNameTheTablesCells) {
    auto other = wb->worksheet(2);
    other->setCell("A1", "Fruit").setCell("B1", "Amount").setCell("C1", "Tens");
    other->setCell("A2", "fig").setCell("B2", "4").setCell("A3", "kiwi").setCell("B3", "6");
    // The table is made before any formula names it. Row 1 becomes its header, and the rows below
    // are its data.
    other->addListObject("A1:C3", "Sales");
    // [@Amount] means the Amount cell in the formula's own row, here B2, so C2 is 4*10 = 40.
    other->setCell("C2", "=[@Amount]*10");
    ws->setCell("E1", "=SUM(Sales[Amount])");
    ws->setCell("E2", "=VLOOKUP(\"kiwi\",Sales[#All],2,FALSE)");
    ws->setCell("E3", "=ROWS(Sales[[#Headers],[Fruit]:[Amount]])");
    // Sales has no column Price, so the reference itself is the error and SUM passes on #REF!.
    // [#All] above includes the header row, while [#Headers] is that single row, hence ROWS gives
    // 1.
    ws->setCell("E4", "=SUM(Sales[Price])");
    EXPECT_EQ(other->range("C2")->value(), Variant(40.0));
    EXPECT_EQ(ws->range("E1")->value(), Variant(10.0));
    EXPECT_EQ(ws->range("E2")->value(), Variant(6.0));
    EXPECT_EQ(ws->range("E3")->value(), Variant(1.0));
    EXPECT_EQ(ws->range("E4")->value(), Variant(CellError::Ref));
}

TEST_F(FormulaTest, AChangeRecalculatesItsDependentsInOrder) {
    ws->setCell("F1", "1");
    for (int row = 2; row <= 2000; ++row)
        ws->setCell("F" + std::to_string(row), "=F" + std::to_string(row - 1) + "+1");
    ws->setCell("G1", "=F2000*2");
    // One edit makes the whole chain due. F2000 lies 1999 steps after F1, so it becomes 101+1999 =
    // 2100 and G1 4200. A cell calculated before its precedent would keep an older sum.
    ws->range("F1")->setValue(101.0);
    EXPECT_EQ(ws->range("F2000")->value(), Variant(2100.0));
    EXPECT_EQ(ws->range("G1")->value(), Variant(4200.0));
}

// Column 8 is H. H1 depends on H20000 through 19,999 links, so an evaluator that calls itself once
// for each link could exhaust the stack. Each link adds 1 to the final 1, which gives 20000 in H1.
TEST_F(FormulaTest, ALongChainWrittenBottomUpCalculatesWithoutDeepRecursion) {
    // Each formula refers to the one below it, so the order of the rows is
    // the reverse of the dependency order.
    for (int row = 1; row < 20000; ++row)
        ws->setFormula(row, 8, "=H" + std::to_string(row + 1) + "+1");
    ws->setCell("H20000", "1");
    app->calculateFull();
    EXPECT_EQ(ws->range("H1")->value(), Variant(20000.0));
}

TEST_F(FormulaTest, StoredValuesStayUntilAPrecedentChanges) {
    // As a file stores them: results the engine has not computed.
    ws->setFormula("E1", "=FOO(B1)", 42.0);
    // The third argument is the stored result. It is wrong on purpose: B2*2 would be 10, so
    // reading 99 shows that nothing was calculated.
    ws->setFormula("E2", "=B2*2", 99.0);
    // A1 is a precedent of neither formula, so this edit must leave both stored values alone.
    ws->range("A1")->setValue(Variant("pear"));
    EXPECT_EQ(ws->range("E2")->value(), Variant(99.0));
    // Makes E1 due, but FOO cannot be computed. The stored 42 is kept instead of #NAME?, and E1 is
    // the one formula that uncalculatedFormulas counts.
    ws->range("B1")->setValue(9.0);
    ws->range("B2")->setValue(1.0);
    EXPECT_EQ(ws->range("E1")->value(), Variant(42.0));
    EXPECT_EQ(ws->range("E2")->value(), Variant(2.0));
    EXPECT_EQ(app->uncalculatedFormulas(), 1);
    EXPECT_EQ(ws->range("E1")->formula(), "=FOO(B1)");
}

TEST_F(FormulaTest, ACircularReferenceShowsZeroAndIsReported) {
    // E1 and E2 form a ring of two cells, and E3 refers to itself, so both shapes of circle are
    // covered.
    ws->setCell("E1", "=E2+1");
    ws->setCell("E2", "=E1+1");
    ws->setCell("E3", "=E3*2");
    EXPECT_EQ(ws->range("E1")->value(), Variant(0.0));
    EXPECT_EQ(ws->range("E2")->value(), Variant(0.0));
    EXPECT_EQ(ws->range("E3")->value(), Variant(0.0));
    EXPECT_TRUE(app->hasCircularReferences());
    // A constant in E2 opens the ring, so E1 becomes 5+1 = 6. E3 has to be replaced too, because
    // its own circle would keep hasCircularReferences true.
    ws->setCell("E2", "5");
    ws->setCell("E3", "1");
    EXPECT_EQ(ws->range("E1")->value(), Variant(6.0));
    EXPECT_FALSE(app->hasCircularReferences());
}

TEST_F(FormulaTest, VolatileFormulasRecalculateOnEveryCalculation) {
    // INDIRECT's target is no precedent the graph knows of.
    ws->setCell("E1", "=INDIRECT(\"B\"&1)*2");
    ws->setCell("E2", "=E1+1");
    // E1 is recalculated because it is volatile, and E2 because it depends on E1: 7*2+1 = 15.
    ws->range("B1")->setValue(7.0);
    EXPECT_EQ(ws->range("E2")->value(), Variant(15.0));
    // In manual mode the edit alone starts nothing. The explicit calculate must still pick up E1,
    // though no edge from B1 leads to it: 8*2+1 = 17.
    app->setCalculation(excel::calculation::manual);
    ws->range("B1")->setValue(8.0);
    app->calculate();
    EXPECT_EQ(ws->range("E2")->value(), Variant(17.0));
}

TEST_F(FormulaTest, ManualCalculationWaitsForCalculate) {
    ws->setCell("E1", "=B1*10");
    app->setCalculation(excel::calculation::manual);
    ws->range("B1")->setValue(4.0);
    // The value is still 3*10 from before the edit.
    EXPECT_EQ(ws->range("E1")->value(), Variant(30.0));
    app->calculate();
    EXPECT_EQ(ws->range("E1")->value(), Variant(40.0));
    ws->range("B1")->setValue(6.0);
    // Switching back to automatic calculates what is pending, with no call to calculate: 6*10 =
    // 60.
    app->setCalculation(excel::calculation::automatic);
    EXPECT_EQ(ws->range("E1")->value(), Variant(60.0));
}

TEST_F(FormulaTest, DirectPrecedentsAndDependentsComeFromTheGraph) {
    ws->setCell("E1", "=SUM(B1:B3)+Sheet2!A1");
    ws->setCell("E2", "=E1+B2");
    // Only precedents on the formula's own sheet are given, so Sheet2!A1 is left out.
    EXPECT_EQ(ws->range("E1")->directPrecedents()->address(false, false), "B1:B3");
    // E1 uses B2 through the range B1:B3 and E2 uses it directly. The two adjacent cells come back
    // as one area.
    EXPECT_EQ(ws->range("B2")->directDependents()->address(false, false), "E1:E2");
    // A cell without dependents raises an error; no empty range is returned.
    EXPECT_THROW(ws->range("A1")->directDependents(), excel::Error);
}

}  // namespace
