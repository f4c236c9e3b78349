#include "spreadsheet/column_width.h"

#include <algorithm>
#include <cmath>

namespace spreadsheet {
namespace {

constexpr double digitPixels = 7;
constexpr double paddingPixels = 5;
// Below one character a column narrows with its padding: 12 pixels a character.
constexpr double firstCharacterPixels = digitPixels + paddingPixels;

double widthOfPixels(double pixels) { return std::trunc(pixels / digitPixels * 256) / 256; }

}  // namespace

int columnWidthPixels(double width) {
    if (!(width > 0)) return 0;
    // A file's width counts 256ths of a digit; half a digit's 256ths rounds.
    // No column is wider than 255 characters, whatever a file says.
    const double halfDigit = std::trunc(128 / digitPixels);
    return int(std::trunc((256 * std::min(width, 256.0) + halfDigit) / 256 * digitPixels));
}

double columnWidthCharacters(double width) {
    const int pixels = columnWidthPixels(width);
    if (pixels < firstCharacterPixels) return std::round(pixels / firstCharacterPixels * 100) / 100;
    return std::trunc((pixels - paddingPixels) / digitPixels * 100 + 0.5) / 100;
}

double columnWidthOfCharacters(double characters) {
    if (!(characters > 0)) return 0;
    if (characters < 1) return widthOfPixels(std::round(characters * firstCharacterPixels));
    return widthOfPixels(std::round(characters * digitPixels) + paddingPixels);
}

}  // namespace spreadsheet
