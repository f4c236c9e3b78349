/*
 * Looks up worksheet functions by name in one hash table merged from the tables of all the groups.
 * The first lookup builds the table; every lookup then normalizes the name and searches it. The
 * pointers handed out lead into the groups' own arrays, which therefore have to outlive them.
 */
#include "spreadsheet/calc/functions.h"

#include <cctype>
#include <string>
#include <unordered_map>

namespace spreadsheet::calc {

namespace {

class FunctionTable {
public:
    // emplace leaves an existing key alone, so if two groups list the same name, the group earlier
    // in this list wins.
    FunctionTable() {
        for (auto group : {mathFunctions(),
                           statisticalFunctions(),
                           logicalFunctions(),
                           lookupFunctions(),
                           textFunctions(),
                           dateFunctions(),
                           financialFunctions(),
                           engineeringFunctions(),
                           distributionFunctions(),
                           matrixFunctions(),
                           complexFunctions(),
                           besselFunctions(),
                           regressionFunctions(),
                           arrayFunctions(),
                           continuousDistributionFunctions(),
                           statisticalTestFunctions(),
                           securityFunctions(),
                           depreciationFunctions(),
                           databaseFunctions(),
                           conversionFunctions(),
                           aggregateFunctions(),
                           informationFunctions(),
                           pivotFunctions()})
            for (const Function& f : group) byName_.emplace(f.name, &f);
    }
    const Function* find(std::string_view name) const {
        auto it = byName_.find(name);
        return it == byName_.end() ? nullptr : it->second;
    }

private:
    // The keys are views of the names in the groups' tables, not copies.
    std::unordered_map<std::string_view, const Function*> byName_;
};

}  // namespace

const Function* findFunction(std::string_view name) {
    // Built once, on the first call; the language makes this initialization thread-safe.
    static const FunctionTable table;
    std::string key(name);
    for (char& c : key) c = char(std::toupper(static_cast<unsigned char>(c)));
    std::string_view k = key;
    // Prefixes are compared after upper-casing, so "_xlfn.stdev.s" is searched as "STDEV.S". Table
    // names must be upper case and without prefix to be found.
    for (std::string_view prefix : {"_XLFN._XLWS.", "_XLFN.", "_XLWS."})
        if (k.substr(0, prefix.size()) == prefix) k.remove_prefix(prefix.size());
    return table.find(k);
}

}  // namespace spreadsheet::calc
