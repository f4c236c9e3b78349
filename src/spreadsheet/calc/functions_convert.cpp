// CONVERT: measurements from one unit to another of the same kind, with
// the metric prefixes (and binary ones for information) where they apply.
#include <array>
#include <string_view>

#include "spreadsheet/calc/function_support.h"

namespace spreadsheet::calc {

namespace {

// Two units convert into each other just when their kinds are equal. Temperature is the one kind
// whose scales differ by an offset as well as a factor, so convert() treats it apart.
enum class Kind {
    Mass,
    Length,
    Time,
    Pressure,
    Force,
    Energy,
    Power,
    Magnetism,
    Temperature,
    Volume,
    Area,
    Information,
    Speed
};

// One row of the table below. A quantity x in this unit is x * factor in the base unit of its
// kind. The defaults let a plain unit without prefixes be written with three values.
struct Unit {
    std::string_view name;
    Kind kind;
    double factor;          // in the kind's base unit (temperatures: see kelvin())
    bool prefixed = false;  // takes metric prefixes
    int power = 1;          // a prefix counts squared or cubed (km2, cm3)
};

// Lengths in metres, named because the area and volume rows square and cube them. Twelve points
// make a pica, and the survey mile is about 3 mm longer than the ordinary one.
constexpr double inch = 0.0254, foot = 0.3048, yard = 0.9144, mile = 1609.344, nauticalMile = 1852,
                 pica = inch / 6, point = inch / 72, lightYear = 9460730472580800,
                 parsec = 3.0856775814913673e16, surveyMile = 1609.3472186944373;
// Cubic metres. The US and UK gallons differ by about a fifth, so the pints and quarts of each are
// derived from their own gallon.
constexpr double gallon = 3.785411784e-3, ukGallon = 4.54609e-3;

// The bases: gram, metre, second, pascal, newton, joule, watt, tesla,
// kelvin, cubic metre, square metre, bit, metre per second.
constexpr Unit units[] = {
    {"g", Kind::Mass, 1, true},
    {"sg", Kind::Mass, 14593.902937206364},
    {"lbm", Kind::Mass, 453.59237},
    {"u", Kind::Mass, 1.66053906660e-24, true},
    {"ozm", Kind::Mass, 28.349523125},
    {"grain", Kind::Mass, 0.06479891},
    {"cwt", Kind::Mass, 45359.237},
    {"shweight", Kind::Mass, 45359.237},
    {"uk_cwt", Kind::Mass, 50802.34544},
    {"lcwt", Kind::Mass, 50802.34544},
    {"hweight", Kind::Mass, 50802.34544},
    {"stone", Kind::Mass, 6350.29318},
    {"ton", Kind::Mass, 907184.74},
    {"uk_ton", Kind::Mass, 1016046.9088},
    {"LTON", Kind::Mass, 1016046.9088},
    {"brton", Kind::Mass, 1016046.9088},

    {"m", Kind::Length, 1, true},
    {"mi", Kind::Length, mile},
    {"Nmi", Kind::Length, nauticalMile},
    {"in", Kind::Length, inch},
    {"ft", Kind::Length, foot},
    {"yd", Kind::Length, yard},
    {"ang", Kind::Length, 1e-10, true},
    {"ell", Kind::Length, 1.143},
    {"ly", Kind::Length, lightYear},
    {"parsec", Kind::Length, parsec},
    {"pc", Kind::Length, parsec},
    {"Picapt", Kind::Length, point},
    {"Pica", Kind::Length, point},
    {"pica", Kind::Length, pica},
    {"survey_mi", Kind::Length, surveyMile},

    {"yr", Kind::Time, 31557600},
    {"day", Kind::Time, 86400},
    {"d", Kind::Time, 86400},
    {"hr", Kind::Time, 3600},
    {"mn", Kind::Time, 60},
    {"min", Kind::Time, 60},
    {"sec", Kind::Time, 1, true},
    {"s", Kind::Time, 1, true},

    {"Pa", Kind::Pressure, 1, true},
    {"p", Kind::Pressure, 1, true},
    {"atm", Kind::Pressure, 101325, true},
    {"at", Kind::Pressure, 101325, true},
    {"mmHg", Kind::Pressure, 101325.0 / 760, true},
    {"psi", Kind::Pressure, 6894.757293168361},
    {"Torr", Kind::Pressure, 101325.0 / 760},

    {"N", Kind::Force, 1, true},
    {"dyn", Kind::Force, 1e-5, true},
    {"dy", Kind::Force, 1e-5, true},
    {"lbf", Kind::Force, 4.4482216152605},
    {"pond", Kind::Force, 9.80665e-3, true},

    {"J", Kind::Energy, 1, true},
    {"e", Kind::Energy, 1e-7, true},
    {"c", Kind::Energy, 4.184, true},
    {"cal", Kind::Energy, 4.1868, true},
    {"eV", Kind::Energy, 1.602176634e-19, true},
    {"ev", Kind::Energy, 1.602176634e-19, true},
    {"HPh", Kind::Energy, 2684519.537696173},
    {"hh", Kind::Energy, 2684519.537696173},
    {"Wh", Kind::Energy, 3600, true},
    {"wh", Kind::Energy, 3600, true},
    {"flb", Kind::Energy, 1.3558179483314004},
    {"BTU", Kind::Energy, 1055.05585262},
    {"btu", Kind::Energy, 1055.05585262},

    {"HP", Kind::Power, 745.6998715822702},
    {"h", Kind::Power, 745.6998715822702},
    {"PS", Kind::Power, 735.49875},
    {"W", Kind::Power, 1, true},
    {"w", Kind::Power, 1, true},

    {"T", Kind::Magnetism, 1, true},
    {"ga", Kind::Magnetism, 1e-4, true},

    {"C", Kind::Temperature, 0},
    {"cel", Kind::Temperature, 0},
    {"F", Kind::Temperature, 0},
    {"fah", Kind::Temperature, 0},
    {"K", Kind::Temperature, 1, true},
    {"kel", Kind::Temperature, 1, true},
    {"Rank", Kind::Temperature, 0},
    {"Reau", Kind::Temperature, 0},

    {"l", Kind::Volume, 1e-3, true},
    {"L", Kind::Volume, 1e-3, true},
    {"lt", Kind::Volume, 1e-3, true},
    {"tsp", Kind::Volume, gallon / 768},
    {"tspm", Kind::Volume, 5e-6},
    {"tbs", Kind::Volume, gallon / 256},
    {"oz", Kind::Volume, gallon / 128},
    {"cup", Kind::Volume, gallon / 16},
    {"pt", Kind::Volume, gallon / 8},
    {"us_pt", Kind::Volume, gallon / 8},
    {"uk_pt", Kind::Volume, ukGallon / 8},
    {"qt", Kind::Volume, gallon / 4},
    {"uk_qt", Kind::Volume, ukGallon / 4},
    {"gal", Kind::Volume, gallon},
    {"uk_gal", Kind::Volume, ukGallon},
    {"m3", Kind::Volume, 1, true, 3},
    {"mi3", Kind::Volume, mile* mile* mile},
    {"Nmi3", Kind::Volume, nauticalMile* nauticalMile* nauticalMile},
    {"in3", Kind::Volume, inch* inch* inch},
    {"ft3", Kind::Volume, foot* foot* foot},
    {"yd3", Kind::Volume, yard* yard* yard},
    {"ang3", Kind::Volume, 1e-30, true, 3},
    {"Picapt3", Kind::Volume, point* point* point},
    {"Pica3", Kind::Volume, point* point* point},
    {"ly3", Kind::Volume, lightYear* lightYear* lightYear},
    {"barrel", Kind::Volume, gallon * 42},
    {"bushel", Kind::Volume, 0.03523907016688},
    {"regton", Kind::Volume, 2.8316846592},
    {"GRT", Kind::Volume, 2.8316846592},
    {"MTON", Kind::Volume, 1.13267386368},

    {"m2", Kind::Area, 1, true, 2},
    {"mi2", Kind::Area, mile* mile},
    {"Nmi2", Kind::Area, nauticalMile* nauticalMile},
    {"in2", Kind::Area, inch* inch},
    {"ft2", Kind::Area, foot* foot},
    {"yd2", Kind::Area, yard* yard},
    {"ang2", Kind::Area, 1e-20, true, 2},
    {"Picapt2", Kind::Area, point* point},
    {"Pica2", Kind::Area, point* point},
    {"ly2", Kind::Area, lightYear* lightYear},
    {"Morgen", Kind::Area, 2500},
    {"ar", Kind::Area, 100, true},
    {"uk_acre", Kind::Area, 4046.8564224},
    {"us_acre", Kind::Area, 4046.872609874252},
    {"ha", Kind::Area, 10000},

    {"bit", Kind::Information, 1, true},
    {"byte", Kind::Information, 8, true},

    {"m/s", Kind::Speed, 1, true},
    {"m/sec", Kind::Speed, 1, true},
    {"m/h", Kind::Speed, 1.0 / 3600, true},
    {"m/hr", Kind::Speed, 1.0 / 3600, true},
    {"mph", Kind::Speed, mile / 3600},
    {"kn", Kind::Speed, nauticalMile / 3600},
    {"admkn", Kind::Speed, 6080 * foot / 3600},
};

// A binary prefix is accepted for units of Kind::Information and no others; those units take the
// decimal ones too.
struct Prefix {
    std::string_view name;
    double factor;
    bool binary = false;
};

// The table is searched from the top and the first prefix that leaves a known unit wins. Names are
// case-sensitive: "Mg" is a million grams, "mg" a thousandth of one. Both "da" and "e" mean ten.
constexpr Prefix prefixes[] = {
    {"Y", 1e24},
    {"Z", 1e21},
    {"E", 1e18},
    {"P", 1e15},
    {"T", 1e12},
    {"G", 1e9},
    {"M", 1e6},
    {"k", 1e3},
    {"h", 1e2},
    {"da", 1e1},
    {"e", 1e1},
    {"d", 1e-1},
    {"c", 1e-2},
    {"m", 1e-3},
    {"u", 1e-6},
    {"n", 1e-9},
    {"p", 1e-12},
    {"f", 1e-15},
    {"a", 1e-18},
    {"z", 1e-21},
    {"y", 1e-24},
    {"Yi", 1208925819614629174706176.0, true},
    {"Zi", 1180591620717411303424.0, true},
    {"Ei", 1152921504606846976.0, true},
    {"Pi", 1125899906842624.0, true},
    {"Ti", 1099511627776.0, true},
    {"Gi", 1073741824.0, true},
    {"Mi", 1048576.0, true},
    {"ki", 1024.0, true},
};

// A null `unit` means that the name was not recognised. Otherwise it points into the static table,
// so it does not depend on the text that was looked up.
struct Found {
    const Unit* unit = nullptr;
    double scale = 1;  // the prefix's factor, raised to the unit's power
};

// A unit by its exact name, else a prefix and a unit that takes it.
Found findUnit(std::string_view name) {
    // The exact pass must come first, as some names could be read both ways: "pc" is the parsec
    // here, but split into a prefix it would be "p" and the unit "c".
    for (const Unit& u : units)
        if (u.name == name) return {&u, 1};
    for (const Prefix& p : prefixes) {
        // A name shorter than the prefix fails this comparison, so the substr below cannot start
        // beyond its end.
        if (name.substr(0, p.name.size()) != p.name) continue;
        std::string_view rest = name.substr(p.name.size());
        // A prefix that fits but leaves no unit does not end the search. "Mibyte" first matches
        // "M" and leaves "ibyte", which is unknown; later "Mi" leaves "byte", and the scale is
        // 1048576.
        for (const Unit& u : units) {
            if (u.name != rest || !u.prefixed) continue;
            if (p.binary && u.kind != Kind::Information) continue;
            // The prefix belongs to the length, not to the finished area or volume: "km2" scales
            // by 1000 squared, 1e6, and "cm3" by 0.01 cubed, 1e-6.
            return {&u, std::pow(p.factor, u.power)};
        }
    }
    return {};
}

// Temperatures go through kelvin.
double toKelvin(std::string_view name, double x, double scale) {
    // The scale matters just for the kelvin names on the last line, since the other temperature
    // rows take no prefix and arrive with 1. 212 F becomes 180 * 5 / 9 + 273.15 = 373.15, and 500
    // mK becomes 0.5.
    if (name == "C" || name == "cel") return x + 273.15;
    if (name == "F" || name == "fah") return (x - 32) * 5 / 9 + 273.15;
    if (name == "Rank") return x * 5 / 9;
    if (name == "Reau") return x * 1.25 + 273.15;
    return x * scale;
}
// Undoes toKelvin step by step in reverse order, so 373.15 gives 100 * 9 / 5 + 32 = 212 F. A
// temperature unit added to the table with its own offset or degree size needs a branch in both
// functions; without one it would be taken for kelvin.
double fromKelvin(std::string_view name, double k, double scale) {
    if (name == "C" || name == "cel") return k - 273.15;
    if (name == "F" || name == "fah") return (k - 273.15) * 9 / 5 + 32;
    if (name == "Rank") return k * 9 / 5;
    if (name == "Reau") return (k - 273.15) * 0.8;
    return k / scale;
}

Value convert(Evaluator& ev, const Args& args) {
    Scalar x = numberArg(ev, args, 0);
    Scalar from = textArg(ev, args, 1), to = textArg(ev, args, 2);
    // When several arguments are errors, the first in argument order is returned. The check must
    // precede the lookups, which read the text of both units.
    for (const Scalar* s : {&x, &from, &to})
        if (s->isError()) return *s;
    Found a = findUnit(from.text()), b = findUnit(to.text());
    // An unknown unit and a pair of different kinds, such as grams to metres, both give #N/A. The
    // null tests come first because the kinds are read through the pointers.
    if (!a.unit || !b.unit || a.unit->kind != b.unit->kind) return CellError::NA;
    // This branch has to come before the general formula: the temperature rows other than kelvin
    // carry a factor of 0, which would make C to F a 0 / 0.
    if (a.unit->kind == Kind::Temperature)
        return fromKelvin(b.unit->name, toKelvin(a.unit->name, x.number(), a.scale), b.scale);
    // The two sides are reduced to one ratio before x is multiplied, so converting a unit to
    // itself multiplies by exactly 1. From "mi" to "km" the ratio is 1609.344 / (1 * 1000) =
    // 1.609344.
    return finiteNumber(x.number() * ((a.unit->factor * a.scale) / (b.unit->factor * b.scale)));
}

const Function functions[] = {
    {"CONVERT", 3, 3, convert},
};

}  // namespace

std::span<const Function> conversionFunctions() { return functions; }

}  // namespace spreadsheet::calc
