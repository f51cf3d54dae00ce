#pragma once

#include "platform/sheet/Area.h"

#include <QtCore/QString>

#include <functional>
#include <memory>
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

/** A formula compiled once: instructions in evaluation order and their operands. */
class Formula
{
public:
    /** Compiles formula text (without the leading "="); returns null and sets error on a syntax fault. */
    static std::unique_ptr<Formula> parse(QStringView text, FormulaContext& context, QString* error = nullptr);

    /** Formula text without "=", written from the compiled form. */
    QString text(const FormulaContext& context) const;

    bool isVolatile() const { return m_volatile; }
    /** Whether it reads references computed at run time (INDIRECT, OFFSET). */
    bool hasDynamicReferences() const { return m_dynamic; }
    const std::vector<Instr>& code() const { return m_code; }
    const std::vector<double>& numbers() const { return m_numbers; }
    const std::vector<QString>& strings() const { return m_strings; }
    std::vector<Area>& areas() { return m_areas; }
    const std::vector<Area>& areas() const { return m_areas; }
    bool usesNames() const { return m_usesNames; }
    /** Ids of the defined names the formula uses, once each. */
    std::vector<int> nameIds() const;
    void renameName(int fromId, int toId);

private:
    friend class FormulaParser;
    std::vector<Instr> m_code;
    std::vector<double> m_numbers;
    std::vector<QString> m_strings;
    std::vector<Area> m_areas;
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
