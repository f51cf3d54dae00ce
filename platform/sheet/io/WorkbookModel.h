#pragma once

#include <QtCore/QString>
#include <QtCore/QStringList>

#include <map>
#include <set>
#include <vector>

namespace platform::sheet::io {

/** A cell value as files store it; an error keeps its text ("#DIV/0!"). */
struct CellValue
{
    enum class Type : quint8
    {
        Empty,
        Number,
        Text,
        Bool,
        Error,
    };

    Type type = Type::Empty;
    double number = 0.0;
    QString text;

    static CellValue fromNumber(double n) { return {Type::Number, n, {}}; }
    static CellValue fromText(const QString& t) { return {Type::Text, 0.0, t}; }
    static CellValue fromBool(bool b) { return {Type::Bool, b ? 1.0 : 0.0, {}}; }
    static CellValue fromError(const QString& t) { return {Type::Error, 0.0, t}; }
    bool operator==(const CellValue& other) const = default;
};

/** One stored cell: value (the cached result of a formula), formula without "=", style index. */
struct CellRecord
{
    int row = 1;
    int col = 1;
    CellValue value;
    QString formula;
    int style = 0;
};

struct BorderLine
{
    int style = 0;      // 0 none, 1 thin, 2 medium, 3 dashed, 4 dotted, 5 thick, 6 double, 7 hair
    quint32 color = 0;  // red in the lowest byte
    bool operator==(const BorderLine& other) const = default;
};

/** A complete cell format; colours are 32-bit with red in the lowest byte. */
struct CellStyle
{
    QString fontName = QStringLiteral("Arial");
    double fontSize = 10.0;
    quint32 fontColor = 0;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool strikeout = false;
    int horizontal = 1;  // 1 general, 2 left, 3 centre, 4 right, 5 fill, 6 justify, 7 centre across
    int vertical = 3;    // 1 top, 2 centre, 3 bottom
    bool wrap = false;
    bool locked = true;
    bool hidden = false;
    QString numberFormat = QStringLiteral("General");
    BorderLine left;
    BorderLine right;
    BorderLine top;
    BorderLine bottom;
    int pattern = 0;  // 0 none, 1 solid (the foreground colour), 2.. the shaded patterns
    quint32 patternForeground = 0;
    quint32 patternBackground = 0xFFFFFF;

    bool operator==(const CellStyle& other) const = default;
};

struct SheetModel
{
    enum class Visibility : quint8
    {
        Visible,
        Hidden,
        VeryHidden,
    };

    QString name;
    Visibility visibility = Visibility::Visible;
    bool isProtected = false;
    std::vector<CellRecord> cells;    // in row order, then column order
    std::map<int, int> columnWidths;  // 1/256 of a digit width
    std::set<int> hiddenColumns;
    std::map<int, int> rowHeights;    // twips
    std::set<int> hiddenRows;
    /** Cells holding something beyond the sheet's last row or column, which the reader left out. */
    qint64 cellsLeftOut = 0;
};

struct DefinedName
{
    /** The name a file gives a sheet's print area, local to that sheet. */
    static inline const QString PrintArea = QStringLiteral("_xlnm.Print_Area");
    /** The name a file gives the rows and columns a sheet repeats on every printed page. */
    static inline const QString PrintTitles = QStringLiteral("_xlnm.Print_Titles");

    QString name;
    QString refersTo;  // without "=", sheet-qualified: "'My Sheet'!$A$1:$B$2,Sheet1!$C$3"
    int localSheet = -1;  // 0-based sheet of a sheet-level name, -1 for the book

    bool isPrintArea() const { return localSheet >= 0 && name.compare(PrintArea, Qt::CaseInsensitive) == 0; }
    bool isPrintTitles() const { return localSheet >= 0 && name.compare(PrintTitles, Qt::CaseInsensitive) == 0; }
};

/** A workbook as the file readers and writers see it, apart from any engine. */
struct WorkbookModel
{
    std::vector<SheetModel> sheets;
    std::vector<DefinedName> names;
    std::vector<CellStyle> styles{CellStyle{}};  // styles[0] is the default
    bool iterate = false;
    int maxIterations = 100;
    double maxChange = 0.001;
    /** What a reader skipped or changed, one line each ("3 cells beyond column 256"). */
    QStringList warnings;
    /** Cells holding something beyond the sheets' last row or column, which the reader left out (all sheets). */
    qint64 cellsLeftOut = 0;
};

} // namespace platform::sheet::io
