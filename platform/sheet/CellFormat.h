#pragma once

#include <QtCore/QHashFunctions>
#include <QtCore/QString>

namespace platform::sheet {

/** The format of a cell, held once per distinct value in the book. */
struct CellFormat
{
    QString numberFormat = QStringLiteral("General");

    bool operator==(const CellFormat& other) const = default;
};

inline size_t qHash(const CellFormat& format, size_t seed = 0)
{
    return qHash(format.numberFormat, seed);
}

} // namespace platform::sheet
