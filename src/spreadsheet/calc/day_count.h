#pragma once

#include <optional>

// Day counts of the date and financial functions. The bases: 0 US 30/360,
// 1 actual/actual, 2 actual/360, 3 actual/365, 4 European 30/360.
namespace spreadsheet::calc {

// DAYS360's count, by the US or the European method.
std::optional<double> days360Between(double start, double end, bool european, bool is1904);
// YEARFRAC: the fraction of a year between two dates; nullopt for an unknown
// basis or a date out of range.
std::optional<double> yearFraction(double start, double end, int basis, bool is1904);
// Days from start to end: 30/360 for bases 0 and 4, actual otherwise.
double daysByBasis(double start, double end, int basis, bool is1904);
// The days of a year for the bases that fix it: 365 for basis 3, else 360.
double yearLength(int basis);
// A date moved by whole months, its day clipped to the month's end (or
// always the month's last day); nullopt out of range.
std::optional<double> addMonths(double serial, int months, bool toMonthEnd, bool is1904);
bool isMonthEnd(double serial, bool is1904);

}  // namespace spreadsheet::calc
