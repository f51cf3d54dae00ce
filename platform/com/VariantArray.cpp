/*
 * Stores a many-dimensional array as one flat list of variants, with the bounds of each dimension
 * kept beside it. Construction multiplies the bounds into an element count, refuses counts that
 * are negative or too large, and fills the list with the starting value for the element type. Both
 * forms of at() go through offsetOf(), which checks the indices and turns them into a list
 * position. redim() depends on that same layout when it keeps elements, since it copies them by
 * position and not by index.
 */
#include "platform/com/VariantArray.h"
#include "platform/com/ComError.h"
#include "platform/com/Variant.h"

#include <new>

using namespace Qt::StringLiterals;

namespace com {

namespace {

QVariant initialElement(int elementType)
{
    switch (elementType) {
    case vbInteger: return QVariant::fromValue(qint16(0));
    case vbLong: return QVariant(qint32(0));
    case vbSingle: return QVariant(0.0f);
    case vbDouble: return QVariant(0.0);
    case vbCurrency: return QVariant::fromValue(Currency());
    case vbDate: return QVariant::fromValue(Date());
    case vbString: return QVariant(QString());
    case vbBoolean: return QVariant(false);
    case vbByte: return QVariant::fromValue(quint8(0));
    case vbObject: return Nothing();
    default: return QVariant();
    }
}

// More elements than any script can use: refused as Out of memory before anything is allocated.
constexpr qsizetype kMaxElements = qsizetype(1) << 28;

// Multiplies the dimension sizes: bounds 0..2 and 1..4 give 3 * 4 = 12. No dimensions give 0, and
// so does a dimension such as 0..-1. An upper bound further below the lower one gives a negative
// size and raises.
qsizetype elementCount(const QList<VariantArray::Bounds>& bounds)
{
    qsizetype count = bounds.isEmpty() ? 0 : 1;
    for (const auto& b : bounds) {
        const qint64 n = b.count();
        if (n < 0)
            raise(ComError::SubscriptOutOfRange);
        // Dividing the limit tests the product before it is formed, so count cannot overflow. The
        // n > 0 test keeps a zero size out of the division.
        if (n > 0 && count > kMaxElements / n)
            raise(ComError::OutOfMemory);
        count *= n;
    }
    return count;
}

} // namespace

VariantArray::VariantArray(QList<Bounds> bounds, int elementType)
    : m_bounds(std::move(bounds)), m_elementType(elementType)
{
    // Counts from m_bounds because `bounds` has already been moved from.
    const qsizetype count = elementCount(m_bounds);
    try {
        m_data = QVariantList(count, initialElement(m_elementType));
    } catch (const std::bad_alloc&) {
        raise(ComError::OutOfMemory);
    }
}

VariantArray VariantArray::fromList(const QVariantList& items, int elementType)
{
    VariantArray array;
    // An empty list gives bounds 0..-1, whose count() is 0, so bounds and data agree. The items
    // are stored as they come, without conversion to elementType.
    array.m_bounds = {Bounds{0, qint32(items.size()) - 1}};
    array.m_elementType = elementType;
    array.m_data = items;
    return array;
}

qint32 VariantArray::lbound(int dimension) const
{
    if (dimension < 1 || dimension > dimensions())
        raise(ComError::SubscriptOutOfRange);
    return m_bounds[dimension - 1].lower;
}

qint32 VariantArray::ubound(int dimension) const
{
    if (dimension < 1 || dimension > dimensions())
        raise(ComError::SubscriptOutOfRange);
    return m_bounds[dimension - 1].upper;
}

qsizetype VariantArray::offsetOf(const qint32* indices, int count) const
{
    if (count != dimensions())
        raise(ComError::SubscriptOutOfRange);
    // The first index runs fastest.
    qsizetype offset = 0;
    // Starts at the last dimension, so the first gets the smallest stride. With bounds 0..2 and
    // 1..4, indices (2, 3) give 3 - 1 = 2, then 2 * 3 + 2 = 8.
    for (int i = count - 1; i >= 0; --i) {
        const Bounds& b = m_bounds[i];
        if (indices[i] < b.lower || indices[i] > b.upper)
            raise(ComError::SubscriptOutOfRange);
        offset = offset * b.count() + (qsizetype(indices[i]) - b.lower);
    }
    return offset;
}

const QVariant& VariantArray::at(const qint32* indices, int count) const
{
    return m_data[offsetOf(indices, count)];
}

QVariant& VariantArray::at(const qint32* indices, int count)
{
    return m_data[offsetOf(indices, count)];
}

void VariantArray::redim(QList<Bounds> bounds, bool preserve)
{
    if (!preserve) {
        *this = VariantArray(std::move(bounds), m_elementType);
        return;
    }
    // An array without dimensions has nothing to keep, so it takes new bounds of any shape.
    if (!m_bounds.isEmpty()) {
        // Only the last dimension may change when the elements are kept.
        if (bounds.size() != m_bounds.size())
            raise(ComError::SubscriptOutOfRange);
        for (qsizetype i = 0; i + 1 < bounds.size(); ++i) {
            if (!(bounds[i] == m_bounds[i]))
                raise(ComError::SubscriptOutOfRange);
        }
    }
    // The last dimension runs slowest, so the kept elements are the leading ones.
    VariantArray resized(bounds, m_elementType);
    // Growing 3 x 4 to 3 x 6 copies 12 elements and leaves the last 6 at their starting value;
    // shrinking to 3 x 2 copies 6.
    const qsizetype keep = qMin(m_data.size(), resized.m_data.size());
    for (qsizetype i = 0; i < keep; ++i)
        resized.m_data[i] = m_data[i];
    *this = std::move(resized);
}

} // namespace com
