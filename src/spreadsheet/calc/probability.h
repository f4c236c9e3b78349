#pragma once

#include <functional>
#include <optional>

// Special functions and distributions for the statistical functions: the
// regularized incomplete gamma and beta functions (series and continued
// fractions), the distributions built on them, and inversion by bisection.
namespace spreadsheet::calc {

// P(a, x) and Q(a, x) = 1 - P(a, x), for a > 0 and x >= 0.
double gammaLower(double a, double x);
double gammaUpper(double a, double x);
// I_x(a, b), for a, b > 0 and 0 <= x <= 1.
double betaRegularized(double x, double a, double b);

// Left-tail probabilities.
double chiSquareCdf(double x, double degrees);
double fCdf(double x, double degrees1, double degrees2);
double studentCdf(double t, double degrees);
// The upper tails, computed directly so that small tails keep their digits.
double chiSquareUpper(double x, double degrees);
double fUpper(double x, double degrees1, double degrees2);
double studentUpper(double t, double degrees);

// The x in [low, high] where the increasing `cdf` reaches p; the bracket
// grows upward while cdf(high) < p. nullopt when no bracket holds p.
std::optional<double> inverseOf(const std::function<double(double)>& cdf, double p, double low,
                                double high);

}  // namespace spreadsheet::calc
