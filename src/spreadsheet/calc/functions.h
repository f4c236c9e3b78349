#pragma once

#include <span>
#include <string_view>
#include <vector>

#include "spreadsheet/calc/formula.h"

namespace spreadsheet::calc {

class Evaluator;

// A worksheet function: how many arguments it takes and how it computes.
struct Function {
    std::string_view name;
    int minArgs = 0;
    int maxArgs = 0;  // -1: any number
    Value (*call)(Evaluator& ev, const std::vector<Node>& args) = nullptr;
    bool isVolatile = false;  // recalculates on every calculation
    // Evaluates its arguments as arrays even outside an array formula
    // (SUMPRODUCT), instead of intersecting ranges with the formula's cell.
    bool arrayArguments = false;
};

// The function of that name (case-insensitive, with or without the "_xlfn."
// prefix of newer functions); null when the engine does not know it.
const Function* findFunction(std::string_view name);

// The tables of each group, merged by findFunction.
std::span<const Function> mathFunctions();
std::span<const Function> statisticalFunctions();
std::span<const Function> logicalFunctions();  // and the information functions
std::span<const Function> lookupFunctions();
std::span<const Function> textFunctions();
std::span<const Function> dateFunctions();
std::span<const Function> financialFunctions();
std::span<const Function> engineeringFunctions();
std::span<const Function> distributionFunctions();
std::span<const Function> matrixFunctions();
std::span<const Function> complexFunctions();
std::span<const Function> besselFunctions();
std::span<const Function> regressionFunctions();
std::span<const Function> arrayFunctions();
std::span<const Function> continuousDistributionFunctions();
std::span<const Function> statisticalTestFunctions();
std::span<const Function> securityFunctions();
std::span<const Function> depreciationFunctions();
std::span<const Function> databaseFunctions();
std::span<const Function> conversionFunctions();
std::span<const Function> aggregateFunctions();
std::span<const Function> informationFunctions();
std::span<const Function> pivotFunctions();

}  // namespace spreadsheet::calc
