/*
 * Runs a formula's compiled code on a stack of operands and converts, compares and combines the
 * values involved. evaluate() notes the formula's own cell, then walks the instructions: constants
 * and references are pushed, operators and functions replace the operands on top with one result.
 * References stay unread until a value is needed, through direct() for a plain value or single
 * cell and scalar() otherwise; in array mode combineElements() works element by element. Errors
 * travel as ordinary values and do not stop the run. The stack and the cell position are members,
 * so one Evaluator runs one formula at a time.
 */
#include "platform/sheet/Evaluator.h"

#include "platform/sheet/NumberFormat.h"

#include <algorithm>
#include <cmath>

namespace platform::sheet {

namespace {

using Op = Instr::Op;

// Numbers as typed (group separators, a currency sign, a percent) or dates and times, read in the process
// locale that the book's shown texts follow.
bool parseNumberText(const QString& text, double& number)
{
    const QLocale locale;
    bool hasDate = false;
    return parseNumericText(text, number, locale) || parseDateTimeText(text, number, hasDate, locale);
}

} // namespace

// error is written only on failure, so a caller can convert several values in a row and keep the
// first error. Text goes through the locale-aware parsers; text that is neither a number nor a
// date gives #VALUE!.
bool toNumber(const Value& value, double& number, ErrorCode& error)
{
    switch (value.type()) {
    case Value::Type::Empty:
        number = 0;
        return true;
    case Value::Type::Number:
    case Value::Type::Bool:
        number = value.number();
        return true;
    case Value::Type::Text:
        if (parseNumberText(value.text(), number))
            return true;
        error = ErrorCode::Value;
        return false;
    case Value::Type::Error:
        error = value.error();
        return false;
    }
    return false;
}

// Stricter with text than toNumber(): only TRUE and FALSE, in any case, convert, so the text "1"
// gives #VALUE! while the number 1 is true.
bool toBool(const Value& value, bool& result, ErrorCode& error)
{
    switch (value.type()) {
    case Value::Type::Empty:
        result = false;
        return true;
    case Value::Type::Number:
    case Value::Type::Bool:
        result = value.number() != 0.0;
        return true;
    case Value::Type::Text:
        if (value.text().compare(u"TRUE", Qt::CaseInsensitive) == 0) {
            result = true;
            return true;
        }
        if (value.text().compare(u"FALSE", Qt::CaseInsensitive) == 0) {
            result = false;
            return true;
        }
        error = ErrorCode::Value;
        return false;
    case Value::Type::Error:
        error = value.error();
        return false;
    }
    return false;
}

QString toText(const Value& value)
{
    return value.toText();
}

int compareValues(const Value& a, const Value& b)
{
    auto rank = [](const Value& v) {
        switch (v.type()) {
        case Value::Type::Number:
            return 0;
        case Value::Type::Text:
            return 1;
        case Value::Type::Bool:
            return 2;
        // Empty values are dealt with before rank() is called, so this is the rank of errors;
        // comparison() returns those before it gets here.
        default:
            return 3;
        }
    };
    // An empty cell compares as 0, "" or FALSE, whichever the other side is.
    if (a.isEmpty() && b.isEmpty())
        return 0;
    // Text is compared by emptiness alone: an empty cell equals "" and sorts before any other
    // text. Numbers and logicals are compared with 0.
    if (a.isEmpty()) {
        if (b.isText())
            return b.text().isEmpty() ? 0 : -1;
        return b.number() > 0 ? -1 : (b.number() < 0 ? 1 : 0);
    }
    // Swaps the sides so that the branch above handles it; a is not empty here, so this recurses
    // only once.
    if (b.isEmpty())
        return -compareValues(b, a);
    const int ra = rank(a);
    const int rb = rank(b);
    if (ra != rb)
        return ra < rb ? -1 : 1;
    if (a.isText()) {
        const int c = a.text().compare(b.text(), Qt::CaseInsensitive);
        return c < 0 ? -1 : (c > 0 ? 1 : 0);
    }
    // Numbers that differ only in the last bits compare equal (0.1+0.2 = 0.3).
    const double x = a.number();
    const double y = b.number();
    // The tolerance is relative: 0.1+0.2 and 0.3 differ by about 5.6e-17, well under 0.3 × 2^-48,
    // about 1.1e-15. Since it shrinks with the operands, 1e-20 still differs from 0. The exact
    // test comes first because the strict < would fail for two zeros.
    if (x == y || std::fabs(x - y) < std::max(std::fabs(x), std::fabs(y)) * 0x1p-48)
        return 0;
    return x < y ? -1 : 1;
}

Evaluator::Evaluator(BookData& book)
    : m_book(book)
{
    // clear() in evaluate() keeps this capacity, so later formulas reuse the same memory.
    m_stack.reserve(32);
}

Operand Evaluator::resolve(const Area& area) const
{
    Operand o;
    o.kind = Operand::Kind::Ref;
    o.area = area;
    // A negative sheet means the sheet of the formula being evaluated, so m_sheet must be set
    // before this runs.
    if (o.area.sheet < 0)
        o.area.sheet = m_sheet;
    if (!area.isValid())
        return Operand::of(Value::fromError(ErrorCode::Ref));
    return o;
}

// Expects a freshly made operand in out: the branch for several areas sets only kind and list.
// nameId must be a valid index into the book's names.
void Evaluator::pushName(int nameId, Operand& out) const
{
    const NameEntry& name = m_book.names[nameId];
    if (!name.defined) {
        out = Operand::of(Value::fromError(ErrorCode::Name));
    } else if (name.areas.empty()) {
        out = Operand::of(Value::fromError(ErrorCode::Ref));
    } else if (name.areas.size() == 1) {
        out = resolve(name.areas.front());
    } else {
        out.kind = Operand::Kind::RefList;
        // Points into the book's own name entry without copying, so the operand is good only while
        // that entry stays unchanged.
        out.list = &name.areas;
    }
}

Value Evaluator::scalar(const Operand& operand) const
{
    if (operand.kind == Operand::Kind::Value)
        return operand.value;
    if (operand.kind == Operand::Kind::RefList)
        return Value::fromError(ErrorCode::Value);
    if (operand.kind == Operand::Kind::Array)
        return operand.array->values.empty() ? Value::fromError(ErrorCode::Value) : operand.array->values.front();
    const Area& a = operand.area;
    if (a.row1 == a.row2 && a.col1 == a.col2)
        return m_book.valueAt(a.sheet, a.row1, a.col1);
    // A one-column range yields the cell in the formula's row: A1:A5 read from row 3 gives A3,
    // from row 7 it falls through to #VALUE!. One-row ranges do the same with the column.
    if (a.col1 == a.col2 && m_row >= a.row1 && m_row <= a.row2 && a.sheet == m_sheet)
        return m_book.valueAt(a.sheet, m_row, a.col1);
    if (a.row1 == a.row2 && m_col >= a.col1 && m_col <= a.col2 && a.sheet == m_sheet)
        return m_book.valueAt(a.sheet, a.row1, m_col);
    // For a range on another sheet the row or column number alone decides.
    if (a.col1 == a.col2 && m_row >= a.row1 && m_row <= a.row2)
        return m_book.valueAt(a.sheet, m_row, a.col1);
    if (a.row1 == a.row2 && m_col >= a.col1 && m_col <= a.col2)
        return m_book.valueAt(a.sheet, a.row1, m_col);
    return Value::fromError(ErrorCode::Value);
}

void Evaluator::shape(const Operand& operand, int& rows, int& cols)
{
    // Plain values and lists of areas keep this 1 × 1 size.
    rows = 1;
    cols = 1;
    if (operand.kind == Operand::Kind::Ref) {
        rows = operand.area.rows();
        cols = operand.area.columns();
    } else if (operand.kind == Operand::Kind::Array) {
        rows = operand.array->rows;
        cols = operand.array->cols;
    }
}

// Start with 1 × 1 and fold in each operand. A 3 × 1 column and a 1 × 4 row give 3 × 4; columns of
// 3 and 2 rows give 3 rows, the last of which reads #N/A from the shorter one.
void Evaluator::spreadShape(const Operand& operand, int& rows, int& cols)
{
    int r = 1;
    int c = 1;
    shape(operand, r, c);
    // A single row or column repeats; of two sizes the larger counts (the rest of the smaller is #N/A).
    rows = rows == 1 ? r : (r == 1 ? rows : qMax(rows, r));
    cols = cols == 1 ? c : (c == 1 ? cols : qMax(cols, c));
}

Value Evaluator::element(const Operand& operand, int row, int col) const
{
    if (operand.kind == Operand::Kind::Value)
        return operand.value;
    if (operand.kind == Operand::Kind::RefList)
        return Value::fromError(ErrorCode::Value);
    int rows = 1;
    int cols = 1;
    shape(operand, rows, cols);
    // A dimension of size 1 ignores the requested index, which is what repeats a single row or
    // column.
    const int r = rows == 1 ? 0 : row;
    const int c = cols == 1 ? 0 : col;
    if (r >= rows || c >= cols)
        return Value::fromError(ErrorCode::NA);
    // Values lie row by row, so element (1, 2) of a matrix with 4 columns is at 1 × 4 + 2 = 6.
    if (operand.kind == Operand::Kind::Array)
        return operand.array->values[size_t(r) * cols + c];
    return m_book.valueAt(operand.area.sheet, operand.area.row1 + r, operand.area.col1 + c);
}

Operand Evaluator::elementOperand(const Operand& operand, int row, int col) const
{
    if (operand.kind != Operand::Kind::Ref)
        return Operand::of(element(operand, row, col));
    const Area& a = operand.area;
    const int r = a.rows() == 1 ? 0 : row;
    const int c = a.columns() == 1 ? 0 : col;
    if (r >= a.rows() || c >= a.columns())
        return Operand::of(Value::fromError(ErrorCode::NA));
    // Stays a reference, so a function that needs the cell itself and not just its value can still
    // be run for each element.
    return Operand::ref(Area::cell(a.row1 + r, a.col1 + c, a.sheet));
}

namespace {

// The value scalar() would give, without copying it, where the operand holds it or names one cell; else null.
const Value* direct(const BookData& book, const Operand& operand)
{
    // The pointer may lead into the operand itself, so it must be used before that operand is
    // overwritten or popped.
    if (operand.kind == Operand::Kind::Value)
        return &operand.value;
    if (operand.kind == Operand::Kind::Ref && operand.area.isSingleCell())
        return &book.valueAt(operand.area.sheet, operand.area.row1, operand.area.col1);
    return nullptr;
}

Value arithmetic(Op op, const Value& left, const Value& right)
{
    double a = 0;
    double b = 0;
    ErrorCode error = ErrorCode::None;
    // The left side converts first and stops the test on failure, so with errors on both sides the
    // left one is returned.
    if (!toNumber(left, a, error) || !toNumber(right, b, error))
        return Value::fromError(error);
    switch (op) {
    case Op::Add:
        return Value::fromNumber(a + b);
    case Op::Sub:
        return Value::fromNumber(a - b);
    case Op::Mul:
        return Value::fromNumber(a * b);
    case Op::Div:
        if (b == 0.0)
            return Value::fromError(ErrorCode::Div0);
        return Value::fromNumber(a / b);
    case Op::Pow:
        // std::pow would give 1 for 0^0 and infinity for 0^-1; these two tests turn them into
        // #NUM! and #DIV/0!.
        if (a == 0.0 && b == 0.0)
            return Value::fromError(ErrorCode::Num);
        if (a == 0.0 && b < 0.0)
            return Value::fromError(ErrorCode::Div0);
        return Value::fromNumber(std::pow(a, b));
    default:
        return Value::fromError(ErrorCode::Value);
    }
}

Value comparison(Op op, const Value& left, const Value& right)
{
    // Errors must leave before compareValues(), which would rank them like ordinary values and
    // turn them into TRUE or FALSE.
    if (left.isError())
        return left;
    if (right.isError())
        return right;
    const int c = compareValues(left, right);
    switch (op) {
    case Op::Eq:
        return Value::fromBool(c == 0);
    case Op::Ne:
        return Value::fromBool(c != 0);
    case Op::Lt:
        return Value::fromBool(c < 0);
    case Op::Gt:
        return Value::fromBool(c > 0);
    case Op::Le:
        return Value::fromBool(c <= 0);
    case Op::Ge:
        return Value::fromBool(c >= 0);
    default:
        return Value::fromError(ErrorCode::Value);
    }
}

Value binary(Op op, const Value& left, const Value& right)
{
    switch (op) {
    case Op::Concat:
        if (left.isError())
            return left;
        if (right.isError())
            return right;
        // A joined text of exactly kMaxTextLength still passes; one character more gives #VALUE!.
        if (QString joined = left.toText() + right.toText(); joined.size() <= kMaxTextLength)
            return Value::fromText(joined);
        return Value::fromError(ErrorCode::Value);
    case Op::Eq:
    case Op::Ne:
    case Op::Lt:
    case Op::Gt:
    case Op::Le:
    case Op::Ge:
        return comparison(op, left, right);
    default:
        return arithmetic(op, left, right);
    }
}

// The same as operand = Operand::of(value), without a temporary operand.
void setValue(Operand& operand, Value value)
{
    // The parameter is taken by value, so a result computed from this very operand is complete
    // before its fields are overwritten.
    operand.kind = Operand::Kind::Value;
    operand.value = std::move(value);
    operand.area = Area{};
    operand.list = nullptr;
    operand.array.reset();
}

Value unary(Op op, const Value& v)
{
    double x = 0;
    ErrorCode error = ErrorCode::None;
    // Plus hands the value back unconverted, so text stays text, while the other two operators
    // turn it into a number or #VALUE!.
    if (op == Op::Plus)
        return v;
    if (!toNumber(v, x, error))
        return Value::fromError(error);
    return Value::fromNumber(op == Op::Neg ? -x : x / 100.0);
}

} // namespace

// Applies an operator to each element of the arrays or ranges on top of the stack (one operand for unary ones).
void Evaluator::combineElements(Op op)
{
    const bool isUnary = op == Op::Neg || op == Op::Plus || op == Op::Percent;
    // The right operand was pushed last, so it comes off first; swapping the two would reverse
    // subtraction and division.
    Operand right = std::move(m_stack.back());
    m_stack.pop_back();
    Operand left;
    if (!isUnary) {
        left = std::move(m_stack.back());
        m_stack.pop_back();
    }
    auto matrix = std::make_shared<Matrix>();
    matrix->rows = 1;
    matrix->cols = 1;
    // For a unary operator left is still a default operand, which counts as 1 × 1 and leaves the
    // size to the right one.
    spreadShape(left, matrix->rows, matrix->cols);
    spreadShape(right, matrix->rows, matrix->cols);
    matrix->values.reserve(size_t(matrix->rows) * matrix->cols);
    for (int r = 0; r < matrix->rows; ++r) {
        for (int c = 0; c < matrix->cols; ++c) {
            const Value b = element(right, r, c);
            matrix->values.push_back(isUnary ? unary(op, b) : binary(op, element(left, r, c), b));
        }
    }
    m_stack.push_back(Operand::of(std::shared_ptr<const Matrix>(std::move(matrix))));
}

Value Evaluator::evaluate(const Formula& formula, int sheet, int row, int col)
{
    // scalar(), resolve() and the functions read this position, so it has to be set before the
    // first instruction.
    m_sheet = sheet;
    m_row = row;
    m_col = col;
    m_stack.clear();
    const auto& numbers = formula.numbers();
    const auto& areas = formula.areas();
    for (const Instr& in : formula.code()) {
        switch (in.op) {
        case Op::Number:
            m_stack.emplace_back().value = Value::fromNumber(numbers[in.index]);
            break;
        case Op::String:
            m_stack.emplace_back().value = Value::fromText(formula.strings()[in.index]);
            break;
        case Op::Bool:
            m_stack.emplace_back().value = Value::fromBool(in.index != 0);
            break;
        case Op::Error:
            m_stack.emplace_back().value = Value::fromError(ErrorCode(in.index));
            break;
        case Op::Ref: {
            // As resolve() does, built in place.
            const Area& area = areas[in.index];
            Operand& o = m_stack.emplace_back();
            if (!area.isValid()) {
                o.value = Value::fromError(ErrorCode::Ref);
            } else {
                o.kind = Operand::Kind::Ref;
                o.area = area;
                if (o.area.sheet < 0)
                    o.area.sheet = m_sheet;
            }
            break;
        }
        case Op::Name:
            // The slot is made first because pushName() relies on the default fields of a new
            // operand.
            m_stack.emplace_back();
            pushName(in.index, m_stack.back());
            break;
        case Op::Missing:
            // A default operand holds the place, so that a following Func still finds argc slots
            // in the right order.
            m_stack.emplace_back();
            break;
        // The order of the instructions already carries the grouping, so nothing is left to do at
        // run time.
        case Op::Paren:
            break;
        case Op::Neg:
        case Op::Plus:
        case Op::Percent: {
            Operand& top = m_stack.back();
            // Only instructions marked as array work on whole ranges; elsewhere a range is first
            // reduced to one value by scalar().
            if (in.array && top.isMany())
                combineElements(in.op);
            else if (const Value* v = direct(m_book, top))
                setValue(top, unary(in.op, *v));
            else
                setValue(top, unary(in.op, scalar(top)));
            break;
        }
        case Op::Func: {
            // The arguments are the top argc slots, in order. The function gets a pointer straight
            // into the stack, so the stack must not grow or be cleared until it returns.
            const size_t first = m_stack.size() - in.argc;
            Operand result;
            if (in.index < 0)
                result = Operand::of(Value::fromError(ErrorCode::Name));
            else
                callFunction(in.index, *this, m_stack.data() + first, in.argc, result, in.array);
            // The result is built outside the stack, since the function may still read its
            // arguments while writing it; they are dropped only now.
            m_stack.resize(first);
            m_stack.push_back(std::move(result));
            break;
        }
        default: {
            // Everything else is a binary operator and needs two operands on the stack.
            if (in.array && (m_stack.back().isMany() || m_stack[m_stack.size() - 2].isMany())) {
                combineElements(in.op);
                break;
            }
            Operand& top = m_stack[m_stack.size() - 2];
            if (const Value* right = direct(m_book, m_stack.back()), *left = direct(m_book, top); left && right) {
                // Computed before the pop, because right may point into the slot that pop_back()
                // destroys.
                Value result = binary(in.op, *left, *right);
                m_stack.pop_back();
                setValue(m_stack.back(), std::move(result));
                break;
            }
            // Taken as a copy, so it outlives the pop; the left operand is then read from the new
            // top and overwritten in place.
            const Value right = scalar(m_stack.back());
            m_stack.pop_back();
            setValue(m_stack.back(), binary(in.op, scalar(m_stack.back()), right));
            break;
        }
        }
    }
    if (m_stack.empty())
        return Value::fromError(ErrorCode::Value);
    // A formula that ends in a range gives the cell in line with its own position, one that ends
    // in an array its first element.
    Value result = scalar(m_stack.back());
    // A formula that merely refers to a blank cell therefore yields 0, not an empty value.
    if (result.isEmpty())
        return Value::fromNumber(0);
    return result;
}

} // namespace platform::sheet
