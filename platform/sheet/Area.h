#pragma once

#include <QtCore/QString>
#include <QtCore/QStringView>

namespace platform::sheet {

constexpr int kMaxRow = 65536;
constexpr int kMaxColumn = 256;

/** A rectangular reference: one cell, a range, whole rows or whole columns, optionally on a given sheet. */
struct Area
{
    enum Flag : quint8
    {
        AbsRow1 = 1,
        AbsCol1 = 2,
        AbsRow2 = 4,
        AbsCol2 = 8,
        Invalid = 16, // a reference whose cells were deleted: #REF!
    };
    enum class Kind : quint8
    {
        Cell,
        Range,
        Rows,
        Columns,
    };

    qint32 sheet = -1; // sheet id; -1 = the sheet of the formula that holds it
    qint32 row1 = 1;
    qint32 col1 = 1;
    qint32 row2 = 1;
    qint32 col2 = 1;
    quint8 flags = 0;
    Kind kind = Kind::Cell;

    static Area cell(int row, int col, int sheet = -1);
    static Area range(int row1, int col1, int row2, int col2, int sheet = -1);
    static Area absolute(int row1, int col1, int row2, int col2, int sheet = -1);

    bool isValid() const { return !(flags & Invalid); }
    bool isSingleCell() const { return row1 == row2 && col1 == col2; }
    int rows() const { return row2 - row1 + 1; }
    int columns() const { return col2 - col1 + 1; }
    bool contains(int row, int col) const { return row >= row1 && row <= row2 && col >= col1 && col <= col2; }
    bool operator==(const Area& other) const = default;
};

QString columnName(int column);
/** Parses "A", "IV" (letters only); returns 0 when the text is no column in range. */
int columnFromName(QStringView letters);

/**
 * Parses a sheet-less reference at text[pos]: "A1", "$A$1:B2", "A:C", "3:5". Stops at the first character that
 * cannot continue it and requires that the next character cannot continue a name. Advances pos on success.
 */
bool parseAreaAt(QStringView text, qsizetype& pos, Area& area);

/** The reference text without a sheet part, keeping the "$" marks. */
QString areaText(const Area& area);
/** Appends areaText(area) to out. */
void appendAreaText(QString& out, const Area& area);

/** Whether a sheet name must be quoted inside a reference. */
bool sheetNameNeedsQuotes(QStringView name);
/** The sheet name as it appears before "!" in a reference. */
QString quotedSheetName(const QString& name);

} // namespace platform::sheet
