/*
 * Turns numeric codes for rules, chart types and auto-filter operators into English words. Rule
 * text is built by branching on type and operator, while the other two kinds share one search over
 * constant tables. No state is kept between calls. A code without words gives empty text instead
 * of an error, so callers must be ready for an empty result.
 */
#include "explorer/enumeration_labels.h"

#include <algorithm>
#include <array>
#include <utility>

namespace vellumax {
namespace {

using Label = std::pair<int, std::string_view>;

// The numbers are neither contiguous nor all positive, so rows are found by value and not by
// index. Each label begins with a blank, which lets it follow other text directly. The declared
// size has to grow with a new row, or the initializer no longer compiles.
constexpr std::array<Label, 78> kChartTypes{{
    {-4169, " Scatter"},
    {-4151, " Radar"},
    {-4120, " Doughnut"},
    {-4111, " Combination"},
    {-4103, " 3D Surface"},
    {-4102, " 3D Pie"},
    {-4101, " 3D Line"},
    {-4100, " 3D Column"},
    {-4099, " 3D Bar"},
    {-4098, " 3D Area"},
    {1, " Area"},
    {2, " Bar"},
    {3, " Column"},
    {4, " Line"},
    {5, " Pie"},
    {15, " Bubble"},
    {51, " Clustered Column"},
    {52, " Stacked Column"},
    {53, " 100% Stacked Column"},
    {54, " 3D Clustered Column"},
    {55, " 3D Stacked Column"},
    {56, " 3D 100% Stacked Column"},
    {57, " Clustered Bar"},
    {58, " Stacked Bar"},
    {59, " 100% Stacked Bar"},
    {60, " 3D Clustered Bar"},
    {61, " 3D Stacked Bar"},
    {62, " 3D 100% Stacked Bar"},
    {63, " Stacked Line"},
    {64, " 100% Stacked Line"},
    {65, " Line with Markers"},
    {66, " Stacked Line with Markers"},
    {67, " 100% Stacked Line with Markers"},
    {68, " Pie of Pie"},
    {69, " Exploded Pie"},
    {70, " Exploded 3D Pie"},
    {71, " Bar of Pie"},
    {72, " Scatter with Smoothed Lines"},
    {73, " Scatter with Smoothed Lines and No Data Markers"},
    {74, " Scatter with Lines"},
    {75, " Scatter with Lines and No Data Markers"},
    {76, " Stacked Area"},
    {77, " 100% Stacked Area"},
    {78, " 3D Stacked Area"},
    {79, " 100% Stacked Area"},
    {80, " Exploded Doughnut"},
    {81, " Radar with Data Markers"},
    {82, " Filled Radar"},
    {83, " 3D Surface"},
    {84, " 3D Surface (wireframe)"},
    {85, " Surface (Top View)"},
    {86, " Surface (Top View wireframe)"},
    {87, " Bubble with 3D effects"},
    {88, " High-Low-Close"},
    {89, " Open-High-Low-Close"},
    {90, " Volume-High-Low-Close"},
    {91, " Volume-Open-High-Low-Close"},
    {92, " Clustered Cone Column"},
    {93, " Stacked Cone Column"},
    {94, " 100% Stacked Cylinder Column"},
    {95, " Clustered Cylinder Bar"},
    {96, " Stacked Cylinder Bar"},
    {97, " 100% Stacked Cylinder Bar"},
    {98, " 3D Cylinder Column"},
    {99, " Clustered Cone Column"},
    {100, " Stacked Cone Column"},
    {101, " 100% Stacked Cone Column"},
    {102, " Clustered Cone Bar"},
    {103, " Stacked Cone Bar"},
    {104, " 100% Stacked Cone Bar"},
    {105, " 3D Cone Column"},
    {106, " Clustered Pyramid Column"},
    {107, " Stacked Pyramid Column"},
    {108, " 100% Stacked Pyramid Column"},
    {109, " Clustered Pyramid Bar"},
    {110, " Stacked Pyramid Bar"},
    {111, " 100% Stacked Pyramid Bar"},
    {112, " 3D Pyramid Column"},
}};

// AND and OR carry blanks on both sides to fit between two criteria; the other four have none.
constexpr std::array<Label, 6> kFilterOperators{{
    {1, " AND "},
    {2, " OR "},
    {3, "Top 10 Items"},
    {4, "Bottom 10 Items"},
    {5, "Top 10 Percent"},
    {6, "Bottom 10 Percent"},
}};

template <std::size_t N>
std::string_view lookUp(const std::array<Label, N>& table, int value) {
    auto found = std::find_if(table.begin(), table.end(),
                              [value](const Label& l) { return l.first == value; });
    // The view points at a string literal and so outlives the call. In kChartTypes, 5 gives " Pie"
    // and 6, which has no row, gives an empty view.
    return found == table.end() ? std::string_view() : found->second;
}

}  // namespace

// The type decides first: 2 returns formula1 unchanged and ignores the operator, 1 goes by the
// operator, and other types give empty text. Only operators 1 and 2 use formula2. Type 1, operator
// 1, "5" and "10" give "Between 5 and 10".
std::string ruleText(int type, int op, std::string_view formula1, std::string_view formula2) {
    std::string f1(formula1);
    if (type == 2) return f1;
    if (type != 1) return {};
    switch (op) {
        case 1:
            return "Between " + f1 + " and " + std::string(formula2);
        case 2:
            return "Not between " + f1 + " and " + std::string(formula2);
        case 3:
            return "Equal to " + f1;
        case 4:
            return "Not equal to " + f1;
        case 5:
            return "Greater than " + f1;
        case 6:
            return "Less than " + f1;
        case 7:
            return "Greater than or equal to " + f1;
        case 8:
            return "Less than or equal to " + f1;
        // Operator 0, used when none was read, lands here, so type 1 then has no text even if
        // formula1 is filled.
        default:
            return {};
    }
}

std::string_view chartTypeLabel(int chartType) { return lookUp(kChartTypes, chartType); }

std::string_view filterOperatorLabel(int op) { return lookUp(kFilterOperators, op); }

}  // namespace vellumax
