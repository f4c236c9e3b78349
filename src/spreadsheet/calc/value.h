#pragma once

#include <memory>
#include <vector>

#include "platform/excel/variant.h"
#include "spreadsheet/address.h"

namespace spreadsheet::model {
struct Sheet;
}

// What formulas compute with: scalars (the cell values), references to cells
// and arrays.
namespace spreadsheet::calc {

using Scalar = excel::Variant;

// A rectangle of cells on one sheet.
struct Area {
    const model::Sheet* sheet = nullptr;
    Rect rect;
};

// A rectangular array of scalars, row-major.
struct Matrix {
    int rows = 0, columns = 0;
    std::vector<Scalar> cells;

    Matrix() = default;
    Matrix(int rowCount, int columnCount)
        : rows(rowCount), columns(columnCount), cells(std::size_t(rowCount) * columnCount) {}
    Scalar& at(int row, int column) { return cells[std::size_t(row) * columns + column]; }
    const Scalar& at(int row, int column) const {
        return cells[std::size_t(row) * columns + column];
    }
};

// A scalar, a reference (one or more areas) or an array.
struct Value {
    enum class Kind { Scalar, Reference, Array };
    Kind kind = Kind::Scalar;
    Scalar scalar;
    std::vector<Area> areas;
    std::shared_ptr<const Matrix> array;

    Value() = default;
    Value(Scalar s) : scalar(std::move(s)) {}
    Value(double number) : scalar(number) {}
    Value(bool boolean) : scalar(boolean) {}
    Value(excel::CellError error) : scalar(error) {}
    static Value reference(std::vector<Area> areas) {
        Value v;
        v.kind = Kind::Reference;
        v.areas = std::move(areas);
        return v;
    }
    static Value matrix(Matrix m) {
        Value v;
        v.kind = Kind::Array;
        v.array = std::make_shared<const Matrix>(std::move(m));
        return v;
    }
    bool isScalar() const { return kind == Kind::Scalar; }
    bool isReference() const { return kind == Kind::Reference; }
    bool isArray() const { return kind == Kind::Array; }
    bool isError() const { return isScalar() && scalar.isError(); }
};

}  // namespace spreadsheet::calc
