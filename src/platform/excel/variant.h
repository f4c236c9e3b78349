#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <variant>

namespace excel {

// The error values a cell can hold, with the codes the object model reports.
enum class CellError : std::int32_t {
    Null = 2000,   // #NULL!
    Div0 = 2007,   // #DIV/0!
    Value = 2015,  // #VALUE!
    Ref = 2023,    // #REF!
    Name = 2029,   // #NAME?
    Num = 2036,    // #NUM!
    NA = 2042,     // #N/A
};

// "#DIV/0!" for CellError::Div0; empty for an unknown code.
std::string_view cellErrorText(CellError error);
// The error whose text is `text` ("#N/A"); false when there is none.
bool parseCellError(std::string_view text, CellError& error);

// A cell value or an argument: empty, number, text, boolean or error code.
class Variant {
public:
    enum class Kind { Empty, Number, Text, Boolean, Error };

    Variant() = default;
    Variant(double number) : value_(number) {}
    Variant(int number) : value_(static_cast<double>(number)) {}
    Variant(std::string text) : value_(std::move(text)) {}
    Variant(std::string_view text) : value_(std::string(text)) {}
    Variant(const char* text) : value_(std::string(text)) {}
    Variant(bool boolean) : value_(boolean) {}
    Variant(CellError error) : value_(error) {}

    Kind kind() const { return static_cast<Kind>(value_.index()); }
    bool isEmpty() const { return kind() == Kind::Empty; }
    bool isNumber() const { return kind() == Kind::Number; }
    bool isText() const { return kind() == Kind::Text; }
    bool isBoolean() const { return kind() == Kind::Boolean; }
    bool isError() const { return kind() == Kind::Error; }

    // Each accessor requires the matching kind.
    double number() const { return std::get<double>(value_); }
    const std::string& text() const { return std::get<std::string>(value_); }
    bool boolean() const { return std::get<bool>(value_); }
    CellError error() const { return std::get<CellError>(value_); }

    // The value as the application converts it to text: "" for empty, numbers
    // in shortest general form ("12", "0.5", "1E+20"), "TRUE"/"FALSE", "#N/A".
    std::string toText() const;

    friend bool operator==(const Variant&, const Variant&) = default;

private:
    std::variant<std::monostate, double, std::string, bool, CellError> value_;
};

}  // namespace excel
