#pragma once

#include "platform/sheet/BookData.h"

#include <memory>
#include <vector>

namespace platform::sheet {

/** Values computed element by element from ranges: rows × columns, row by row. */
struct Matrix
{
    int rows = 0;
    int cols = 0;
    std::vector<Value> values;
};

/** A value on the evaluation stack: a plain value, one area, several areas of a defined name, or an array. */
struct Operand
{
    enum class Kind : quint8
    {
        Value,
        Ref,
        RefList,
        Array,
    };
    Kind kind = Kind::Value;
    Value value;
    Area area; // its sheet is always a sheet id
    const std::vector<Area>* list = nullptr;
    std::shared_ptr<const Matrix> array;

    static Operand of(Value v)
    {
        Operand o;
        o.value = std::move(v);
        return o;
    }
    static Operand ref(const Area& area)
    {
        Operand o;
        o.kind = Kind::Ref;
        o.area = area;
        return o;
    }
    static Operand of(std::shared_ptr<const Matrix> matrix)
    {
        Operand o;
        o.kind = Kind::Array;
        o.array = std::move(matrix);
        return o;
    }
    bool isRef() const { return kind == Kind::Ref || kind == Kind::RefList; }
    /** An array, or a reference to more than one cell. */
    bool isMany() const { return kind == Kind::Array || (kind == Kind::Ref && !area.isSingleCell()); }
    bool isError() const { return kind == Kind::Value && value.isError(); }
};

/** Runs compiled formulas of one book. */
class Evaluator
{
public:
    explicit Evaluator(BookData& book);

    Value evaluate(const Formula& formula, int sheet, int row, int col);

    // Helpers for the functions.
    BookData& book() { return m_book; }
    int sheet() const { return m_sheet; }
    int row() const { return m_row; }
    int col() const { return m_col; }
    /** The single value of an operand; a range meets the formula's row or column, else #VALUE!. */
    Value scalar(const Operand& operand) const;
    /** Rows and columns of an operand taken as an array; a single value is 1 × 1. */
    static void shape(const Operand& operand, int& rows, int& cols);
    /** Widens rows × cols to the size of an element-wise result that also takes in operand. */
    static void spreadShape(const Operand& operand, int& rows, int& cols);
    /**
     * Element (row, col), from 0, of an operand spread over a larger array: a single value, row or column
     * repeats; #N/A beyond the operand's own size.
     */
    Value element(const Operand& operand, int row, int col) const;
    /** The same element as an operand: a one-cell reference where the operand is a reference. */
    Operand elementOperand(const Operand& operand, int row, int col) const;
    /** Calls f(value, fromReference) for each argument value and each cell of a reference argument. */
    template <typename F>
    void forEach(const Operand& operand, F&& f) const
    {
        if (operand.kind == Operand::Kind::Value) {
            f(operand.value, false);
        } else if (operand.kind == Operand::Kind::Ref) {
            forEachInArea(operand.area, f);
        } else if (operand.kind == Operand::Kind::Array) {
            // Arrays count like references: only their numbers.
            for (const Value& v : operand.array->values)
                f(v, true);
        } else {
            for (const Area& area : *operand.list)
                forEachInArea(area, f);
        }
    }
    template <typename F>
    void forEachInArea(const Area& area, F&& f) const
    {
        const Sheet* sheet = m_book.sheetById(area.sheet);
        if (!sheet || !area.isValid()) {
            static const Value ref = Value::fromError(ErrorCode::Ref);
            f(ref, true);
            return;
        }
        const int lastCol = qMin(area.col2, int(sheet->columns.size()));
        for (int c = area.col1; c <= lastCol; ++c) {
            const auto& column = sheet->columns[c - 1];
            const int lastRow = qMin(area.row2, int(column.size()));
            for (int r = area.row1; r <= lastRow; ++r) {
                if (const int id = column[r - 1]; id != 0)
                    f(m_book.cells[id - 1].value, true);
            }
        }
    }

private:
    Operand resolve(const Area& area) const;
    void combineElements(Instr::Op op);
    void pushName(int nameId, Operand& out) const;

    BookData& m_book;
    std::vector<Operand> m_stack;
    int m_sheet = 0;
    int m_row = 0;
    int m_col = 0;
};

// Conversions shared by operators and functions; they return false and set error on failure.
bool toNumber(const Value& value, double& number, ErrorCode& error);
bool toBool(const Value& value, bool& result, ErrorCode& error);
QString toText(const Value& value);
/** Orders values as spreadsheets do: numbers < texts < logicals, texts without regard to case. */
int compareValues(const Value& a, const Value& b);

} // namespace platform::sheet

namespace platform::sheet {

/**
 * Runs built-in function id on args; result may be a value, a reference or an array. Inside an argument that takes
 * arrays, a function of single values called with arrays or ranges runs once for each element.
 */
void callFunction(int id, Evaluator& evaluator, Operand* args, int argc, Operand& result, bool arrayContext = false);

} // namespace platform::sheet
