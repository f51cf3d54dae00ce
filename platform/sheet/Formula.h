#pragma once

#include "platform/sheet/Area.h"

#include <QtCore/QString>
#include <QtCore/QStringList>

#include <functional>
#include <memory>
#include <span>
#include <vector>

namespace platform::sheet {

/** Sheet and name lookups a formula needs to be read and written as text. */
class FormulaContext
{
public:
    virtual ~FormulaContext() = default;
    /** Sheet id of a sheet name (any letter case), or -1. */
    virtual int sheetIdByName(QStringView name) const = 0;
    /** Name of a sheet id, or an empty text for a deleted sheet. */
    virtual QString sheetNameById(int id) const = 0;
    /** A stable id for a defined-name text, matched without regard to letter case. */
    virtual int nameId(QStringView name) = 0;
    virtual QString nameText(int id) const = 0;
};

/** One step of a compiled formula, evaluated on a stack. */
struct Instr
{
    enum class Op : quint8
    {
        Number,  // numbers[index]
        String,  // strings[index]
        Bool,    // index 0/1
        Error,   // index = ErrorCode
        Ref,     // areas[index]
        Name,    // index = name id
        Missing, // an omitted function argument
        Add,
        Sub,
        Mul,
        Div,
        Pow,
        Concat,
        Eq,
        Ne,
        Lt,
        Gt,
        Le,
        Ge,
        Neg,
        Plus,
        Percent,
        Paren,
        Func, // index = function id, argc
    };
    Op op;
    quint8 argc = 0;
    bool array = false; // inside an argument that takes arrays: ranges combine element by element
    qint32 index = 0;
};

struct FormulaParts;

/**
 * A formula compiled once: instructions in evaluation order and their operands, all in one block of memory with
 * the formula itself, so that running it touches one place.
 */
class Formula
{
public:
    /** Compiles formula text (without the leading "="); returns null and sets error on a syntax fault. */
    static std::unique_ptr<Formula> parse(QStringView text, FormulaContext& context, QString* error = nullptr);

    Formula(const Formula&) = delete;
    Formula& operator=(const Formula&) = delete;
    ~Formula();
    static void operator delete(void* block) { ::operator delete(block); }

    std::unique_ptr<Formula> clone() const;

    /** Formula text without "=", written from the compiled form. */
    QString text(const FormulaContext& context) const;

    bool isVolatile() const { return m_volatile; }
    /** Whether it reads references computed at run time (INDIRECT, OFFSET). */
    bool hasDynamicReferences() const { return m_dynamic; }
    std::span<const Instr> code() const { return {codeData(), m_codeCount}; }
    std::span<const double> numbers() const { return {numberData(), m_numberCount}; }
    std::span<const QString> strings() const { return {stringData(), m_stringCount}; }
    std::span<Area> areas() { return {areaData(), m_areaCount}; }
    std::span<const Area> areas() const { return {areaData(), m_areaCount}; }
    bool usesNames() const { return m_usesNames; }
    /** Ids of the defined names the formula uses, once each. */
    std::vector<int> nameIds() const;
    void renameName(int fromId, int toId);
    /** The functions it calls that the engine does not know, as written upper case, once each. */
    QStringList unknownFunctions() const;

private:
    Formula() = default;
    static std::unique_ptr<Formula> build(const FormulaParts& parts);

    // Instructions, numbers, areas and texts follow the object, in that order.
    static constexpr size_t align(size_t offset, size_t to) { return (offset + to - 1) / to * to; }
    static constexpr size_t codeAt() { return align(sizeof(Formula), alignof(Instr)); }
    size_t numbersAt() const { return align(codeAt() + m_codeCount * sizeof(Instr), alignof(double)); }
    size_t areasAt() const { return align(numbersAt() + m_numberCount * sizeof(double), alignof(Area)); }
    size_t stringsAt() const { return align(areasAt() + m_areaCount * sizeof(Area), alignof(QString)); }
    const char* base() const { return reinterpret_cast<const char*>(this); }
    char* base() { return reinterpret_cast<char*>(this); }
    const double* numberData() const { return reinterpret_cast<const double*>(base() + numbersAt()); }
    double* numberData() { return reinterpret_cast<double*>(base() + numbersAt()); }
    const Area* areaData() const { return reinterpret_cast<const Area*>(base() + areasAt()); }
    Area* areaData() { return reinterpret_cast<Area*>(base() + areasAt()); }
    const Instr* codeData() const { return reinterpret_cast<const Instr*>(base() + codeAt()); }
    Instr* codeData() { return reinterpret_cast<Instr*>(base() + codeAt()); }
    const QString* stringData() const { return reinterpret_cast<const QString*>(base() + stringsAt()); }
    QString* stringData() { return reinterpret_cast<QString*>(base() + stringsAt()); }

    quint32 m_codeCount = 0;
    quint32 m_numberCount = 0;
    quint32 m_stringCount = 0;
    quint32 m_areaCount = 0;
    bool m_volatile = false;
    bool m_dynamic = false;
    bool m_usesNames = false;
};

/** Reads one sheet-less reference at text[pos] and advances pos, as parseAreaAt does. */
using AreaReader = std::function<bool(QStringView text, qsizetype& pos, Area& area)>;

/**
 * Reads "Sheet1!$A$1:$B$2,'My Sheet'!C3" (sheet parts optional); areas without a sheet get defaultSheet.
 * readArea reads the references after the sheet parts (another notation than A1 where given).
 */
bool parseReferenceList(QStringView text, const FormulaContext& context, int defaultSheet, std::vector<Area>& areas,
    const AreaReader& readArea = parseAreaAt);
QString referenceListText(const std::vector<Area>& areas, const FormulaContext& context, bool withSheet);

} // namespace platform::sheet
