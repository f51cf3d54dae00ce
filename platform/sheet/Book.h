#pragma once

#include "platform/sheet/Area.h"
#include "platform/sheet/CellFormat.h"
#include "platform/sheet/Clip.h"
#include "platform/sheet/FormatChange.h"
#include "platform/sheet/Value.h"

#include <QtCore/QDateTime>
#include <QtCore/QLocale>
#include <QtCore/QObject>
#include <QtCore/QStringList>

#include <functional>
#include <memory>
#include <vector>

namespace platform::sheet {

class BookData;
struct Sheet;

/**
 * A workbook: sheets, cells, defined names, formats, row and column attributes. Sheets, rows and columns count
 * from 1. Writes never recalculate; recalc() does.
 */
class Book : public QObject, public std::enable_shared_from_this<Book>
{
    Q_OBJECT

public:
    enum class PasteKind
    {
        All = 0,
        Formulas = 1,
        Values = 2,
        Formats = 3,
    };

    /** A very hidden sheet is one that only code can show again; the book itself treats it as hidden. */
    enum class SheetVisibility : quint8
    {
        Visible = 0,
        Hidden = 1,
        VeryHidden = 2,
    };

    static constexpr int kStandardRowHeight = 255;     // twips: one line of a 10 point font
    static constexpr int kStandardColumnWidth = 2304;  // 1/256 of a digit width: nine digits

    explicit Book(QObject* parent = nullptr);
    ~Book() override;

    /** A number that finds this book again while it lives (views attach by it). */
    qint64 handle() const { return m_handle; }
    static Book* fromHandle(qint64 handle);

    // Sheets
    int sheetCount() const;
    /** A larger count appends empty sheets, a smaller one deletes the last sheets. */
    void setSheetCount(int count);
    int addSheet(const QString& name = {});
    QString sheetName(int sheet) const;
    void setSheetName(int sheet, const QString& name);
    void deleteSheet(int sheet);
    /** Position of a sheet by name (any letter case), 0 when there is none. */
    int sheetIndex(const QString& name) const;
    SheetVisibility sheetVisibility(int sheet) const;
    /** One sheet at least stays visible: hiding the last visible sheet fails. */
    void setSheetVisibility(int sheet, SheetVisibility visibility);
    /**
     * The protection a file keeps for the sheet. It is stored only: a view's protection switch alone decides
     * whether writes to locked cells fail, so code can lift the switch around an action without touching it.
     */
    bool isSheetProtected(int sheet) const;
    void setSheetProtected(int sheet, bool on);
    /** The sheet's print area, sheet-qualified and absolute; empty when it has none or its cells are gone. */
    QString printArea(int sheet) const;
    /** Sets the print area from a reference list on that sheet ("$A$1:$Q$32", "Sales!$A$1:$Q$32"); empty clears. */
    void setPrintArea(int sheet, const QString& refersTo);
    /** Exchanges everything this book holds with other; handles, and the views that hold each book, stay. */
    void swapContents(Book& other);

    // Cells
    Value value(int sheet, int row, int col) const;
    /** The formula without "=", empty when the cell holds none. */
    QString formula(int sheet, int row, int col) const;
    void setValue(int sheet, int row, int col, const Value& value);
    void setFormula(int sheet, int row, int col, const QString& formula);
    /** Stores text as typed: "=..." a formula, a number, TRUE/FALSE, else a text. */
    void setEntry(int sheet, int row, int col, const QString& entry);
    QString entry(int sheet, int row, int col) const;
    void clear(int sheet, const Area& area, PasteKind what = PasteKind::All);
    int lastUsedRow(int sheet) const;
    int lastUsedColumn(int sheet) const;

    // Names
    /** Defines or redefines a name as a reference list ("Sheet1!$A$1:$B$2,Sheet1!C3"). */
    void defineName(const QString& name, const QString& refersTo, int defaultSheet = 1);
    void deleteName(const QString& name);
    int nameCount() const;
    /** Position 1..count, oldest first. */
    QString nameAt(int position) const;
    bool hasName(const QString& name) const;
    /** Sheet-qualified absolute reference text, "#REF!" when its cells are gone; error when absent. */
    QString nameRefersTo(const QString& name) const;
    std::vector<Area> nameAreas(const QString& name) const;
    /** Whether one of the areas of a defined name holds a cell; false for a name the book does not define. */
    bool nameHolds(const QString& name, int sheet, int row, int col) const;

    // Formats
    CellFormat format(int sheet, int row, int col) const;
    void setFormat(int sheet, const Area& area, const CellFormat& format);
    /** Changes the set properties of every cell of the areas; whole rows and columns change their used cells. */
    void applyFormat(int sheet, const std::vector<Area>& areas, const FormatChange& change);
    /** What the cells of the areas agree on. */
    FormatChange readFormat(int sheet, const std::vector<Area>& areas) const;
    /** The cell's value as its number format shows it. */
    QString formattedText(int sheet, int row, int col, const QLocale& locale = QLocale()) const;

    // Rows and columns; sizes are kept apart from the hidden flags.
    int rowHeight(int sheet, int row) const;
    void setRowHeight(int sheet, int row, int height);
    int columnWidth(int sheet, int col) const;
    void setColumnWidth(int sheet, int col, int width);
    bool isRowHidden(int sheet, int row) const;
    void setRowHidden(int sheet, int row, bool hidden);
    bool isColumnHidden(int sheet, int col) const;
    void setColumnHidden(int sheet, int col, bool hidden);

    // Structural edits; references follow the cells they point to.
    void insertRows(int sheet, int row, int count);
    void deleteRows(int sheet, int row, int count);
    void insertColumns(int sheet, int col, int count);
    void deleteColumns(int sheet, int col, int count);
    /** Exchanges two rows' cells and attributes; a reference to one of the rows alone follows its cells. */
    void swapRows(int sheet, int row1, int row2);

    Clip copy(int sheet, const Area& area) const;
    /** Pastes at (row, col), shifting relative references by the distance moved. */
    void paste(const Clip& clip, int sheet, int row, int col, PasteKind kind = PasteKind::All);
    void fillDown(int sheet, const Area& area);
    void fillRight(int sheet, const Area& area);
    /** Sorts the rows of area by up to three keys: absolute column numbers, negative for descending. */
    void sortRows(int sheet, const Area& area, const std::vector<int>& keys);

    // Calculation
    /** Recomputes what changed since the last call and what depends on it, and volatile formulas. */
    void recalc();
    /** Recomputes every formula. */
    void recalcAll();
    bool isIterationEnabled() const;
    int maxIterations() const;
    double maxChange() const;
    void setIteration(bool enabled, int maxIterations = 100, double maxChange = 0.001);
    /**
     * A cell of a circular reference that the last recalculation left unresolved, as "Sheet1!$A$1"; empty when there
     * is none. A cycle is unresolved without iteration, or when iteration does not settle it within the limits; its
     * cells then hold 0 until what it reads changes.
     */
    QString circularReference() const;
    /** Computes a formula text (without "=") against the book's current values. */
    Value evaluate(const QString& formula, int sheet = 1);
    /** The functions a formula text (with or without "=") calls that the engine does not know; none when unreadable. */
    QStringList unknownFunctions(const QString& formula);
    /** The same of a cell's formula; none without one. */
    QStringList unknownFunctions(int sheet, int row, int col) const;
    void setClock(std::function<QDateTime()> clock);

    bool isModified() const;
    void setModified(bool modified);
    QString defaultFontName() const;
    double defaultFontSize() const;
    void setDefaultFont(const QString& name, double size);

    BookData& data() { return *d; }
    const BookData& data() const { return *d; }

private:
    Sheet* sheetAt(int sheet) const;
    int visibleSheetCount() const;
    int sheetIdAt(int sheet) const;
    void adjustReferences(int sheetId, bool rows, int at, int count, bool insert);
    void moveCells(Sheet& sheet, bool rows, int at, int count, bool insert);

    std::unique_ptr<BookData> d;
    qint64 m_handle = 0;
};

} // namespace platform::sheet
