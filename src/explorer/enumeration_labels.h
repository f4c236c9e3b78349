#pragma once

#include <string>
#include <string_view>

namespace vellumax {

// The words for a validation or conditional-format rule; operator 0 and an
// empty formula2 when they were not read. Empty for a type without words.
std::string ruleText(int type, int op, std::string_view formula1, std::string_view formula2);
// The label of a chart type, starting with a blank; empty when unknown.
std::string_view chartTypeLabel(int chartType);
// The label of an auto-filter operator; empty when unknown.
std::string_view filterOperatorLabel(int op);

}  // namespace vellumax
