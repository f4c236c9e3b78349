// The function groups compute the values the application gives: known
// values (many from the values the application stored in the corpus),
// identities, and the errors of arguments out of range.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/excel/excel.h"
#include "spreadsheet/application.h"
#include "spreadsheet/workbook.h"
#include "spreadsheet/worksheet.h"

namespace {

using excel::CellError;
using excel::Variant;

struct Case {
    const char* formula;
    Variant expected;
};

class FunctionGroupsTest : public ::testing::Test {
protected:
    Variant result(const std::string& formula) {
        ws->range("Z100")->setFormula(formula);
        return ws->range("Z100")->value();
    }
    // Numbers agree within `relative`; other values exactly.
    void check(std::initializer_list<Case> cases, double relative = 1e-12) {
        for (const auto& c : cases) {
            Variant got = result(c.formula);
            if (c.expected.isNumber() && got.isNumber()) {
                double a = c.expected.number(), b = got.number();
                EXPECT_LE(std::fabs(a - b), relative * std::max(std::fabs(a), 1e-300))
                    << c.formula << " gave " << got.toText();
            } else {
                EXPECT_EQ(got, c.expected) << c.formula << " gave " << got.toText();
            }
        }
    }

    std::shared_ptr<spreadsheet::Application> app = spreadsheet::Application::create();
    std::shared_ptr<spreadsheet::Workbook> wb = app->addWorkbook();
    std::shared_ptr<spreadsheet::Worksheet> ws = wb->worksheet(1);
};

TEST_F(FunctionGroupsTest, ComplexNumbers) {
    ws->setCell("A1", "2+3j").setCell("A2", "4+5j").setCell("A3", "1-i");
    check({
        {"=COMPLEX(2,3)", "2+3i"},
        {"=COMPLEX(0,-1,\"j\")", "-j"},
        {"=COMPLEX(1.5,0)", "1.5"},
        {"=COMPLEX(1,1,\"k\")", CellError::Value},
        {"=IMREAL(\"-1E2+4i\")&\",\"&IMAGINARY(\"-1E2+4i\")", "-100,4"},
        {"=IMAGINARY(\"i\")+IMAGINARY(\"-i\")", 0.0},
        {"=IMABS(A1)", std::sqrt(13.0)},
        {"=IMARGUMENT(A1)", 0.98279372324732905},
        {"=IMARGUMENT(0)", CellError::Div0},
        {"=IMCONJUGATE(A1)", "2-3j"},
        {"=IMCOS(A1)", "-4.18962569096881-9.10922789375534j"},
        {"=IMSIN(A1)", "9.15449914691143-4.16890695996656j"},
        {"=IMEXP(A1)", "-7.3151100949011+1.0427436562359j"},
        {"=IMLN(A1)", "1.28247467873077+0.982793723247329j"},
        {"=IMLOG10(A1)", "0.556971676153418+0.426821890855467j"},
        {"=IMLN(0)", CellError::Num},
        {"=IMSQRT(A1)", "1.67414922803554+0.895977476129838j"},
        {"=IMPOWER(A1,2)", "-5+12j"},
        {"=IMPRODUCT(A1,\"4+6j\")", "-10+24j"},
        {"=IMSUB(A1,A2)", "-2-2j"},
        {"=IMSUM(A1:A2,\"1+j\")", "7+9j"},
        {"=IMDIV(\"-10+24i\",\"4+6i\")", "2+3i"},
        {"=IMDIV(A1,0)", CellError::Num},
        // Suffixes must agree; unreadable text is #NUM!, a boolean #VALUE!.
        {"=IMSUM(A1,A3)", CellError::Value},
        {"=IMREAL(\"2+3k\")", CellError::Num},
        {"=IMREAL(\"2 + 3i\")", CellError::Num},
        {"=IMABS(TRUE)", CellError::Value},
    });
}

TEST_F(FunctionGroupsTest, BesselFunctions) {
    // The application's values at (2, 3), and identities of order 0.
    check(
        {
            {"=BESSELI(2,3)", 0.21273995970273565},
            {"=BESSELI(-2,3)", -0.21273995970273565},
            {"=BESSELJ(2,3)", 0.12894324997562717},
            {"=BESSELK(2,3)", 0.6473854},
            {"=BESSELI(0,0)+BESSELJ(0,0)", 2.0},
            {"=BESSELI(-1,-1)", CellError::Num},
            {"=BESSELK(0,1)", CellError::Num},
            {"=BESSELY(-1,1)", CellError::Num},
            {"=BESSELJ(\"x\",1)", CellError::Value},
        },
        1e-14);
    // Against exact values: large arguments and orders, within the
    // accuracy of the approximations.
    check(
        {
            {"=BESSELJ(30,5)", -0.143240295512077},
            {"=BESSELJ(1.5,6)", 0.000228012695393612},
            {"=BESSELI(10,4)", 1226.49053775949},
            {"=BESSELY(2,3)", -1.1277837768404277},
            {"=BESSELK(5,2)", 0.005308943712223460},
        },
        1e-6);
}

TEST_F(FunctionGroupsTest, RegressionFits) {
    // y = 2x + 1 exactly, and the corpus's noisy series.
    for (int i = 1; i <= 6; ++i) {
        ws->setCell("A" + std::to_string(i), std::to_string(i));
        ws->setCell("B" + std::to_string(i), std::to_string(2 * i + 1));
        ws->setCell("C" + std::to_string(i), std::to_string(std::pow(2.0, i)));
    }
    ws->setCell("D1", "2").setCell("D2", "4").setCell("D3", "6");
    ws->setCell("D4", "8").setCell("D5", "11").setCell("D6", "11");
    // Two variables: y = 3 + 2 x1 - x2.
    ws->setCell("E1", "1").setCell("F1", "5").setCell("G1", "0");
    ws->setCell("E2", "2").setCell("F2", "3").setCell("G2", "4");
    ws->setCell("E3", "3").setCell("F3", "4").setCell("G3", "5");
    ws->setCell("E4", "4").setCell("F4", "1").setCell("G4", "10");
    check(
        {
            {"=INDEX(LINEST(B1:B6,A1:A6),1)", 2.0},
            {"=INDEX(LINEST(B1:B6,A1:A6),2)", 1.0},
            {"=INDEX(LINEST(B1:B6),2)", 1.0},
            {"=INDEX(LINEST(B1:B6,A1:A6,FALSE),2)", 0.0},
            {"=INDEX(LINEST(D1:D6,A1:A6,TRUE,TRUE),1,1)", 1.9428571428571431},
            {"=INDEX(LINEST(D1:D6,A1:A6,TRUE,TRUE),2,1)", 0.16659862556700861},
            {"=INDEX(LINEST(D1:D6,A1:A6,TRUE,TRUE),2,2)", 0.64880843162861335},
            {"=INDEX(LINEST(D1:D6,A1:A6,TRUE,TRUE),3,1)", 0.97142857142857131},
            {"=INDEX(LINEST(D1:D6,A1:A6,TRUE,TRUE),4,1)", 136.0},
            {"=INDEX(LINEST(D1:D6,A1:A6,TRUE,TRUE),5,2)", 1.9428571428571435},
            {"=INDEX(LINEST(G1:G4,E1:F4,TRUE,TRUE),3,3)", CellError::NA},
            {"=INDEX(LOGEST(C1:C6,A1:A6),1)", 2.0},
            {"=INDEX(LOGEST(D1:D6,A1:A6,TRUE,TRUE),3,2)", 0.21456489602231923},
            {"=INDEX(LINEST(G1:G4,E1:F4),1,1)", -1.0},
            {"=INDEX(LINEST(G1:G4,E1:F4),1,2)", 2.0},
            {"=INDEX(LINEST(G1:G4,E1:F4),1,3)", 3.0},
            {"=TREND(B1:B6,A1:A6,10)", 21.0},
            {"=SUM(TREND(D1:D6,A1:A6))", 42.0},
            {"=TREND(G1:G4,E1:F4,{2,2})", 5.0},
            {"=GROWTH(C1:C6,A1:A6,10)", 1024.0},
            {"=GROWTH(D1:D6,A1:A6)", 2.5725901588088202},
            {"=LOGEST(-B1:B6,A1:A6)", CellError::Num},
            {"=LINEST(B1:B6,A1:A3)", CellError::Ref},
            {"=LINEST({1,\"x\"})", CellError::Value},
        },
        1e-9);
}

TEST_F(FunctionGroupsTest, UniqueKeepsFirstOccurrences) {
    ws->setCell("A1", "b").setCell("A2", "B").setCell("A3", "a").setCell("A4", "c");
    ws->setCell("A5", "a");
    check({
        {"=ROWS(UNIQUE(A1:A5))", 3.0},
        {"=INDEX(UNIQUE(A1:A5),2)", "a"},
        {"=INDEX(UNIQUE(A1:A5,FALSE,TRUE),1)", "c"},
        {"=COLUMNS(UNIQUE({1,2,1},TRUE))", 2.0},
        {"=UNIQUE({1,1},TRUE,TRUE)", CellError::Value},
    });
}

}  // namespace
