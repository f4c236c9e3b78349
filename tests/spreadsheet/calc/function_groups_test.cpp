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

// Declared outside the fixture because check takes a list of these. The table of each test
// converts its plain numbers, texts, booleans and errors to Variant.
struct Case {
    const char* formula;
    Variant expected;
};

class FunctionGroupsTest : public ::testing::Test {
protected:
    // Z100 lies outside the data of every test here, so a formula cannot read itself. CELL("row")
    // without a reference relies on this row and expects 100.
    Variant result(const std::string& formula) {
        ws->range("Z100")->setFormula(formula);
        return ws->range("Z100")->value();
    }
    // Numbers agree within `relative`; other values exactly.
    void check(std::initializer_list<Case> cases, double relative = 1e-12) {
        // A failure does not stop the loop, so one run reports all the cases of a list that
        // disagree.
        for (const auto& c : cases) {
            Variant got = result(c.formula);
            // The tolerance applies only when both sides are numbers. A number where an error or
            // text is expected, or the reverse, goes to the exact comparison and fails there.
            if (c.expected.isNumber() && got.isNumber()) {
                double a = c.expected.number(), b = got.number();
                // The allowed difference scales with the expected value, so 1.55e-21 is checked to
                // as many digits as 1000. For an expected 0 the floor makes the limit
                // relative*1e-300, which in practice demands 0 itself. A case that should give 0
                // therefore cannot hide a small rounding remainder.
                EXPECT_LE(std::fabs(a - b), relative * std::max(std::fabs(a), 1e-300))
                    << c.formula << " gave " << got.toText();
            } else {
                EXPECT_EQ(got, c.expected) << c.formula << " gave " << got.toText();
            }
        }
    }

    // The order of these members matters: each is initialised from the one before it.
    std::shared_ptr<spreadsheet::Application> app = spreadsheet::Application::create();
    std::shared_ptr<spreadsheet::Workbook> wb = app->addWorkbook();
    std::shared_ptr<spreadsheet::Worksheet> ws = wb->worksheet(1);
};

TEST_F(FunctionGroupsTest, ComplexNumbers) {
    // A1 and A2 use the suffix j and A3 uses i. Results keep the suffix of their arguments, and
    // mixing A1 with A3 is an error.
    ws->setCell("A1", "2+3j").setCell("A2", "4+5j").setCell("A3", "1-i");
    // Complex results are text, so they are compared exactly: every printed digit, the sign and
    // the suffix count, and the tolerance has no effect. IMPRODUCT can be followed by hand:
    // (2+3j)(4+6j) = 8-18+(12+12)j = -10+24j, and IMDIV takes the same product back to 2+3i.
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

// The first list is held to 1e-14, so it pins the application's own approximations. BESSELK(2,3)
// has to give 0.6473854; the mathematically closer 0.64738539 would fail. The second list allows
// 1e-6, which leaves room for those approximations. An odd order changes sign with x, hence the
// pair BESSELI(2,3) and BESSELI(-2,3).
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
        // Column A is x = 1 to 6, B is 2x+1 and C is 2^x. Linear fits of B and exponential fits of
        // C thus have exact answers, such as 2*10+1 = 21 and 2^10 = 1024 at x = 10.
        ws->setCell("A" + std::to_string(i), std::to_string(i));
        ws->setCell("B" + std::to_string(i), std::to_string(2 * i + 1));
        // to_string writes six decimals, as in "2.000000". The cell reads that as a number, and
        // nothing is lost because these powers are whole.
        ws->setCell("C" + std::to_string(i), std::to_string(std::pow(2.0, i)));
    }
    // These values add up to 42, which the SUM(TREND) case relies on: the fitted values of a line
    // with a constant have the same sum as the data.
    ws->setCell("D1", "2").setCell("D2", "4").setCell("D3", "6");
    ws->setCell("D4", "8").setCell("D5", "11").setCell("D6", "11");
    // Two variables: y = 3 + 2 x1 - x2.
    ws->setCell("E1", "1").setCell("F1", "5").setCell("G1", "0");
    // Each row keeps to the formula: here 3+2*2-3 = 4. Changing a single cell would make the fit
    // inexact and break the whole coefficients expected below.
    ws->setCell("E2", "2").setCell("F2", "3").setCell("G2", "4");
    ws->setCell("E3", "3").setCell("F3", "4").setCell("G3", "5");
    ws->setCell("E4", "4").setCell("F4", "1").setCell("G4", "10");
    // LINEST lists coefficients from the last variable to the first, with the constant at the end,
    // so the plane gives -1, 2, 3. For column D the slope is 34/17.5 = 1.942857. The residual sum
    // in row 5 is 68-66.057, the same number by coincidence of the data. Rows 3 to 5 of the
    // statistics fill two columns, so column 3 is #N/A. A formula giving an array shows its first
    // element in Z100, as GROWTH does here.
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

TEST_F(FunctionGroupsTest, ContinuousDistributions) {
    // Many cases check each other. CHISQ.DIST(5,7) and CHIDIST(5,7) add up to 1, and the inverses
    // take probabilities from above back to 5, 4 and 3. With bounds 2 and 4, the 3 in BETA.DIST
    // scales to 0.5, which gives 11/16 = 0.6875. Far tails must be computed directly: 1 minus the
    // cumulative value would round 1.55e-21 to 0. GAMMA(0.5) is the root of pi, hence 24 + pi.
    check(
        {
            // The application's values (the corpus), legacy names beside new ones.
            {"=BETA.DIST(0.5,2,2,FALSE)", 1.5},
            {"=BETADIST(0.5,2,2)", 0.5},
            {"=BETA.DIST(3,2,3,TRUE,2,4)", 0.6875},
            {"=CHISQ.DIST(5,7,TRUE)", 0.34003677030571738},
            {"=CHIDIST(5,7)", 0.65996322969428256},
            {"=F.DIST(1,2,3,TRUE)", 0.53524199845511},
            {"=FDIST(5,4,2)", 0.17355371900826444},
            {"=GAMMA.DIST(4,2,3,TRUE)", 0.38494001106330422},
            {"=T.DIST(3,7,TRUE)", 0.99002893693400373},
            {"=T.DIST.2T(3,7)", 1.9942126131992539E-2},
            {"=TDIST(3,7,1)", 9.9710630659962697E-3},
            {"=CONFIDENCE.T(0.3,1,100)", 0.10418907592517826},
            // Far tails keep their digits.
            {"=CHISQ.DIST.RT(100,3)", 1.5541594313896049e-21},
            {"=T.DIST.2T(10,5)", 1.7094757574296357e-4},
            {"=F.DIST.RT(50,3,4)", 1.2539627866552716e-3},
            // Inverses, near the ends too.
            {"=CHIINV(0.65996322969428256,7)", 5.0},
            {"=CHISQ.INV(0.001,1)", 1.5707971492624899e-6},
            {"=F.INV.RT(0.46475800154489,2,3)", 1.0},
            {"=GAMMAINV(0.38494001106330422,2,3)", 4.0},
            {"=BETA.INV(0.99,0.5,0.5)", 0.99975328018286578},
            {"=BETAINV(0.6875,2,3,2,4)", 3.0},
            {"=T.INV(0.9995,3)", 12.923978636687483},
            {"=T.INV(0.0005,3)", -12.923978636687483},
            {"=TINV(1.9942126131992539E-2,7)", 3.0},
            {"=GAMMA(5)+GAMMA(0.5)^2", 24 + M_PI},
            // Arguments out of range.
            {"=BETA.DIST(1.5,2,2,TRUE)", CellError::Num},
            {"=BETA.INV(0,2,2)", CellError::Num},
            {"=CHISQ.DIST(-1,2,TRUE)", CellError::Num},
            {"=CHIDIST(1,0)", CellError::Num},
            {"=F.INV(1,2,3)", CellError::Num},
            {"=T.DIST.2T(-1,3)", CellError::Num},
            {"=TDIST(1,3,3)", CellError::Num},
            {"=T.INV(1,3)", CellError::Num},
            {"=GAMMA(-2)", CellError::Num},
            {"=CONFIDENCE.T(0.05,1,1)", CellError::Div0},
            {"=GAMMA.DIST(\"a\",1,1,TRUE)", CellError::Value},
        },
        1e-12);
}

TEST_F(FunctionGroupsTest, DiscreteDistributionsAndTests) {
    // The corpus's samples.
    const char* first[] = {"1", "2", "3", "4", "5", "6"};
    const char* second[] = {"1.1", "2.2", "3.1", "7", "4", "9"};
    const char* third[] = {"1", "2", "3", "4", "5", "4"};
    // Puts one sample in each column, A to C, typed as text that the cells read as numbers.
    for (int i = 0; i < 6; ++i) {
        std::string row = std::to_string(i + 1);
        ws->setCell("A" + row, first[i]).setCell("B" + row, second[i]);
        ws->setCell("C" + row, third[i]);
    }
    // The probabilities add up to 1, as PROB requires. Using A1:A6 in their place gives #NUM!.
    ws->setCell("D1", "0.1").setCell("D2", "0.1").setCell("D3", "0.2");
    ws->setCell("D4", "0.2").setCell("D5", "0.2").setCell("D6", "0.2");
    // The 5 as last argument of HYPGEOM.DIST counts as TRUE, so the result is cumulative:
    // 1/36+14/36 = 0.41667, against 14/36 for the single term. CHISQ.TEST changes when its ranges
    // are swapped, because the second one holds the expected counts; F.TEST does not. PROB from
    // 2.1 to 4.5 takes the values 3 and 4, so 0.2+0.2. MODE.MULT finds 2 and 3 equally often, and
    // without any repeat gives #N/A.
    check(
        {
            {"=HYPGEOM.DIST(1,2,7,9,5)", 0.41666666666666635},
            {"=HYPGEOM.DIST(1,2,7,9,FALSE)", 14.0 / 36},
            {"=NEGBINOM.DIST(5,7,0.3,TRUE)", 3.860084305800001E-2},
            {"=NEGBINOM.DIST(5,7,0.3,FALSE)", 1.6981691958000006E-2},
            {"=BINOM.INV(20,0.5,0.1)", 7.0},
            {"=CRITBINOM(120,0.5,0.75)", 64.0},
            {"=CRITBINOM(10,0.5,1)", 10.0},
            {"=BINOM.INV(10,1.5,0.5)", CellError::Num},
            {"=CHISQ.TEST(A1:A6,B1:B6)", 0.76649193674651417},
            {"=CHITEST(B1:B6,A1:A6)", 0.55181804073002705},
            {"=CHISQ.TEST(A1:A6,B1:B5)", CellError::NA},
            {"=F.TEST(A1:A6,B1:B6)", 0.31774423874816832},
            {"=FTEST(B1:B6,A1:A6)", 0.31774423874816832},
            {"=T.TEST(A1:A6,B1:B6,2,3)", 0.55113345694457505},
            {"=T.TEST(A1:A6,B1:B6,3,1)", CellError::Num},
            {"=Z.TEST(C1:C6,3)", 0.39075564749935676},
            {"=ZTEST(C1:C6,3,5)", 0.46746265582105867},
            {"=PROB(A1:A6,D1:D6,2.1,4.5)", 0.4},
            {"=PROB(A1:A6,D1:D6,3)", 0.2},
            {"=PROB(A1:A6,A1:A6,3)", CellError::Num},
            {"=INDEX(MODE.MULT(1,2,2,3,3,4),2)", 3.0},
            {"=MODE.MULT(1,2,3)", CellError::NA},
        },
        1e-12);
}

// The coupon cases fit together: the previous coupon is 39036 and the next 39217, 181 days apart.
// Settlement at 39107 lies 71 days after the first and 110 before the second. Basis 0 counts 360
// days a year, so half a year is 180. TBILLPRICE covers 62 days: 100*(1-0.09*62/360) = 98.45. The
// round trips below feed a computed price to the yield function, so they check both without any
// stored value.
TEST_F(FunctionGroupsTest, Securities) {
    // The application's values (the corpus); dates as serials.
    check(
        {
            {"=COUPDAYBS(39107,39767,2,1)", 71.0},
            {"=COUPDAYS(39107,39767,2,1)", 181.0},
            {"=COUPDAYSNC(39107,39767,2,1)", 110.0},
            {"=COUPNCD(39107,39767,2,1)", 39217.0},
            {"=COUPPCD(39107,39767,2,1)", 39036.0},
            {"=COUPNUM(39107,39767,2,1)", 4.0},
            {"=COUPDAYS(39107,39767,2,0)", 180.0},
            {"=PRICE(39493,43054,0.0575,0.065,100,2)", 94.634361621322128},
            {"=YIELD(39493,42689,0.0575,95.04287,100,2)", 6.5000006880731431E-2},
            {"=DURATION(39448,42370,0.08,0.09,2,1)", 5.9937749555451862},
            {"=MDURATION(39448,42370,0.08,0.09,2,1)", 5.7356698139188387},
            {"=DISC(39107,39248,97.975,100)", 5.2071428571428838E-2},
            {"=PRICEDISC(39494,39508,0.0525,100,2)", 99.795833333333334},
            {"=YIELDDISC(39494,39508,99.795,100,2)", 5.2822571986858337E-2},
            {"=PRICEMAT(39493,39551,39397,0.061,0.061,0)", 99.984498875556937},
            {"=YIELDMAT(39522,39755,39394,0.0625,100.0123,0)", 6.0954333691538673E-2},
            {"=ACCRINT(39508,39691,39569,0.1,1000,2,0)", 16.666666666666664},
            {"=ACCRINTM(39539,39614,0.1,1000,3)", 20.547945205479451},
            {"=INTRATE(39493,39583,1000000,1014420,2)", 5.7680000000000002E-2},
            {"=RECEIVED(39493,39583,1000000,0.0575,2)", 1014584.6544071021},
            {"=ODDFPRICE(39763,44256,39736,39873,0.0785,0.0625,100,2,1)", 113.59771747407883},
            {"=ODDFYIELD(39763,44256,39736,39873,0.0575,84.5,100,2,0)", 7.7245541597298878E-2},
            {"=ODDLPRICE(39763,44256,39736,0.0785,0.0625,100,2,0)", 110.88286909824446},
            {"=ODDLYIELD(39763,44256,39736,0.0575,84.5,100,2,0)", 8.2548086314953334E-2},
            {"=TBILLEQ(39538,39600,0.0914)", 9.4151493565943017E-2},
            {"=TBILLPRICE(39538,39600,0.09)", 98.45},
            {"=TBILLYIELD(39538,39600,98.45)", 9.141696292534264E-2},
        },
        1e-9);
    // A price and its yield invert each other, also with one coupon left.
    check(
        {
            {"=YIELD(39493,43054,0.0575,PRICE(39493,43054,0.0575,0.07,100,4,3),100,4,3)", 0.07},
            {"=YIELD(39493,39600,0.05,PRICE(39493,39600,0.05,0.04,100,2),100,2)", 0.04},
            {"=ODDFYIELD(39763,44256,39736,39873,0.0785,"
             "ODDFPRICE(39763,44256,39736,39873,0.0785,0.0625,100,2,1),100,2,1)",
             0.0625},
        },
        1e-10);
    // Bad arguments are #NUM!: settlement after maturity, a frequency other than 1, 2 or 4, a
    // basis above 4, a price of 0, a bill running 366 days, and an issue date after the first
    // coupon. Text that is no date is #VALUE!.
    check({
        {"=COUPNUM(39767,39107,2,1)", CellError::Num},
        {"=COUPNUM(39107,39767,3,1)", CellError::Num},
        {"=PRICE(39493,43054,0.0575,0.065,100,2,5)", CellError::Num},
        {"=DISC(39107,39248,0,100)", CellError::Num},
        {"=TBILLPRICE(39538,39538+366,0.09)", CellError::Num},
        {"=ODDFPRICE(39763,44256,39873,39736,0.0785,0.0625,100,2,1)", CellError::Num},
        {"=ACCRINTM(\"x\",39614,0.1,1000,3)", CellError::Value},
    });
}

TEST_F(FunctionGroupsTest, Depreciation) {
    // VDB writes off 20% of the balance a year: 480, then 1920*0.2 = 384. Over the whole life it
    // stops at the salvage value, 2400-300 = 2100. With the last argument TRUE it never changes to
    // straight line, so a balance of 2400*0.8^10 is left. AMORLINC starts with 144 days of 366.
    // AMORDEGRC multiplies the rate by 2.5 to 0.375 and rounds each period: 354, then
    // (2400-354)*0.375 = 767.25, which becomes 767.
    check(
        {
            // The application's values (the corpus).
            {"=VDB(2400,300,3650,5,9)", 5.2415679423312396},
            {"=AMORDEGRC(2400,39669,39813,300,1,0.15,1)", 767.0},
            {"=AMORLINC(2400,39669,39813,300,1,0.15,1)", 360.0},
            // Whole periods of VDB agree with DDB until straight line is larger.
            {"=VDB(2400,300,10,0,1)", 480.0},
            {"=VDB(2400,300,10,1,2)", 384.0},
            {"=VDB(2400,300,10,0,0.5)", 240.0},
            {"=VDB(2400,300,10,0,10)", 2100.0},
            {"=VDB(2400,0,10,0,10,2,TRUE)", 2400 - 2400 * std::pow(0.8, 10)},
            {"=VDB(2400,0,10,0,10)", 2400.0},
            // AMORLINC: prorated first period, full ones, the rest, then nothing.
            {"=AMORLINC(2400,39669,39813,300,0,0.15,1)", 2400 * 0.15 * 144 / 366},
            {"=AMORLINC(2400,39669,39813,300,6,0.15,1)", 2100 - 360 * 5 - 2400 * 0.15 * 144 / 366},
            {"=AMORLINC(2400,39669,39813,300,7,0.15,1)", 0.0},
            {"=AMORDEGRC(2400,39669,39813,300,0,0.15,1)", 354.0},
            {"=VDB(2400,300,10,5,2)", CellError::Num},
            {"=AMORDEGRC(2400,39669,39813,300,1,0.6,1)", CellError::Num},
            {"=AMORLINC(2400,39669,39813,300,1,0.15,2)", CellError::Num},
        },
        1e-12);
}

TEST_F(FunctionGroupsTest, DatabaseFunctions) {
    // The corpus's database and criteria: (Foo V8 and 10 < Bar < 16) or Foo SM.
    const char* rows[][5] = {{"Foo", "Bar", "Baz", "Qux", "Sna"}, {"V8", "18", "20", "14", "105"},
                             {"SM", "12", "12", "10", "96"},      {"Nitro", "13", "14", "9", "105"},
                             {"V8", "14", "15", "10", "75"},      {"SM", "9", "8", "8", "76.8"},
                             {"V*", "8", "9", "6", "45"}};
    // Index r is 0 for the header, so the six records land in rows 2 to 7 and the database is
    // A1:E7.
    for (int r = 0; r < 7; ++r)
        for (int c = 0; c < 5; ++c)
            ws->setCell(std::string(1, char('A' + c)) + std::to_string(r + 1), rows[r][c]);
    // Bar appears twice because conditions in one row must all hold; two columns are needed to
    // give it a lower and an upper limit.
    ws->setCell("G1", "Foo").setCell("H1", "Bar").setCell("I1", "Bar");
    // Rows of criteria are alternatives. H3 and I3 stay blank and set no condition, so row 3 takes
    // every SM record whatever its Bar.
    ws->setCell("G2", "V8").setCell("H2", ">10").setCell("I2", "<16").setCell("G3", "SM");
    ws->setCell("K1", "Foo").setCell("K2", "N");
    // With G1:I3 three records match, with Baz 15, 12 and 8. That gives the sum 35, the product
    // 1440 and the average 35/3. DGET needs exactly one match, so G1:I2 gives 15 and G1:I3 is
    // #NUM!. A field may be a header in any case or a column number, and DCOUNT without one counts
    // the records. K1:K1 has a header but no row of conditions, which is #VALUE!.
    check(
        {
            {"=DAVERAGE(A1:E7,3,G1:I3)", 35.0 / 3},
            {"=DCOUNT(A1:E7,\"baz\",G1:I3)", 3.0},
            {"=DCOUNTA(A1:E7,1,G1:I3)", 3.0},
            {"=DCOUNT(A1:E7,,G1:I3)", 3.0},
            {"=DGET(A1:E7,3,G1:I2)", 15.0},
            {"=DGET(A1:E7,3,G1:I3)", CellError::Num},
            {"=DGET(A1:E7,3,K1:K2)", 14.0},  // text criteria match as beginnings
            {"=DMAX(A1:E7,3,G1:I3)", 15.0},
            {"=DMIN(A1:E7,3,G1:I3)", 8.0},
            {"=DPRODUCT(A1:E7,3,G1:I3)", 1440.0},
            {"=DSUM(A1:E7,3,G1:I3)", 35.0},
            {"=DSTDEV(A1:E7,3,G1:G3)", 5.0579969684978394},
            {"=DSTDEVP(A1:E7,3,G1:G3)", 4.3803538669838078},
            {"=DVAR(A1:E7,3,G1:I3)", 12.333333333333343},
            {"=DVARP(A1:E7,3,G1:I3)", 8.2222222222222214},
            {"=DSUM(A1:E7,\"Nope\",G1:I3)", CellError::Value},
            {"=DSUM(A1:E7,9,G1:I3)", CellError::Value},
            {"=DGET(A1:E7,3,K1:K1)", CellError::Value},
        },
        1e-12);
}

TEST_F(FunctionGroupsTest, ConvertAggregateAndCeiling) {
    ws->setCell("A1", "3").setCell("A2", "5").setCell("A4", "11");
    // The error stands inside the range on purpose, so that the options of AGGREGATE give
    // different results.
    ws->range("A3")->setFormula("=1/0");
    // Option 6 skips errors, so A1:A4 adds up to 3+5+11 = 19, while option 4 lets #DIV/0! through.
    // Function 14 needs its k: the second largest is 5, and leaving k out is #VALUE!. In CONVERT a
    // prefix is raised with its unit, so 1 km2 is 1000*1000 m2. Prefixes do not apply to feet, and
    // names are case-sensitive, so kft and M are #N/A.
    check(
        {
            {"=CONVERT(0,\"K\",\"C\")", -273.15},
            {"=CONVERT(212,\"F\",\"C\")", 100.0},
            {"=CONVERT(1,\"mi\",\"km\")", 1.609344},
            {"=CONVERT(12,\"in\",\"ft\")", 1.0},
            {"=CONVERT(1,\"km2\",\"m2\")", 1e6},
            {"=CONVERT(1,\"kibyte\",\"bit\")", 8192.0},
            {"=CONVERT(1,\"gal\",\"l\")", 3.785411784},
            {"=CONVERT(1,\"hr\",\"sec\")", 3600.0},
            {"=CONVERT(1,\"m\",\"sec\")", CellError::NA},
            {"=CONVERT(1,\"kft\",\"m\")", CellError::NA},
            {"=CONVERT(1,\"M\",\"m\")", CellError::NA},
            {"=AGGREGATE(1,2,3,5,7,9,11)", 7.0},
            {"=AGGREGATE(9,6,A1:A4)", 19.0},
            {"=AGGREGATE(9,4,A1:A4)", CellError::Div0},
            {"=AGGREGATE(14,6,A1:A4,2)", 5.0},
            {"=AGGREGATE(14,6,A1:A4)", CellError::Value},
            {"=AGGREGATE(20,6,A1:A4)", CellError::Value},
            {"=ECMA.CEILING(2.5,2)", 4.0},
        },
        1e-12);
}

TEST_F(FunctionGroupsTest, CellInfoAndAsc) {
    ws->setCell("B2", "x").setCell("B3", "4");
    // The types are l for text, v for a number and b for a blank cell. B3 gives 3+2 = 5 for row
    // plus column. The file name is empty because the workbook has not been saved. The release and
    // the number of sheets are asked from the application, so the test holds when they change. ASC
    // turns full-width letters, digits and signs into ordinary ones, and the wide space into a
    // plain one.
    check({
        {"=CELL(\"address\",B2)", "$B$2"},
        {"=CELL(\"row\",B3)+CELL(\"col\",B3)", 5.0},
        {"=CELL(\"contents\",B3)", 4.0},
        {"=CELL(\"type\",B2)&CELL(\"type\",B3)&CELL(\"type\",B9)", "lvb"},
        {"=CELL(\"width\",B2)", 8.0},
        {"=CELL(\"filename\",B2)", ""},
        {"=CELL(\"row\")", 100.0},
        {"=CELL(\"nonsense\",B2)", CellError::Value},
        {"=CELL(\"row\",5)", CellError::Value},
        {"=INFO(\"release\")", Variant(app->version())},
        {"=INFO(\"recalc\")", "Automatic"},
        {"=INFO(\"numfile\")", Variant(double(wb->worksheets()->count()))},
        {"=INFO(\"system\")", "pcdos"},
        {"=INFO(\"memavail\")", CellError::Value},
        {"=ASC(\"\uFF21\uFF42\uFF43\u3000\uFF11\uFF0B\")", "Abc 1+"},
        {"=ASC(\"\u30A2\")", "\u30A2"},
    });
}

TEST_F(FunctionGroupsTest, UniqueKeepsFirstOccurrences) {
    // b and B differ only in case and count as one value, so the unique values are b, a, c, in
    // order of first appearance.
    ws->setCell("A1", "b").setCell("A2", "B").setCell("A3", "a").setCell("A4", "c");
    ws->setCell("A5", "a");
    // A third argument of TRUE keeps only values that occur once, which leaves c. The second
    // argument compares columns instead of rows: {1,2,1} has two different ones. With both set,
    // {1,1} leaves nothing, and an empty result is #VALUE!.
    check({
        {"=ROWS(UNIQUE(A1:A5))", 3.0},
        {"=INDEX(UNIQUE(A1:A5),2)", "a"},
        {"=INDEX(UNIQUE(A1:A5,FALSE,TRUE),1)", "c"},
        {"=COLUMNS(UNIQUE({1,2,1},TRUE))", 2.0},
        {"=UNIQUE({1,1},TRUE,TRUE)", CellError::Value},
    });
}

}  // namespace
