#pragma once

#include <QtCore/QList>
#include <QtCore/QMetaType>
#include <QtCore/QVariant>

namespace com {

/**
 * A VB array: one or more dimensions, each with its own lower and upper bound, elements in the order VB keeps
 * them: the first index runs fastest. Copies share the data until one is written (value semantics, as VB arrays
 * assign).
 */
class VariantArray
{
public:
    struct Bounds
    {
        qint32 lower = 0;
        qint32 upper = -1;
        qint64 count() const { return qint64(upper) - lower + 1; }
        friend bool operator==(const Bounds&, const Bounds&) = default;
    };

    VariantArray() = default;
    /** Elements are initialised to an element of `elementType` (Empty for vbVariant, "" for vbString...). */
    explicit VariantArray(QList<Bounds> bounds, int elementType = 12);
    /** A one-dimensional array from 0 holding `items`. */
    static VariantArray fromList(const QVariantList& items, int elementType = 12);

    int dimensions() const { return int(m_bounds.size()); }
    /** Raise SubscriptOutOfRange (9) for a dimension outside 1..dimensions(). */
    qint32 lbound(int dimension = 1) const;
    qint32 ubound(int dimension = 1) const;
    const QList<Bounds>& bounds() const { return m_bounds; }
    int elementType() const { return m_elementType; }
    qsizetype size() const { return m_data.size(); }

    /** Raise SubscriptOutOfRange (9) for a wrong count of indices or an index outside its bounds. */
    const QVariant& at(const qint32* indices, int count) const;
    QVariant& at(const qint32* indices, int count);
    const QVariant& at(qint32 index) const { return at(&index, 1); }
    QVariant& at(qint32 index) { return at(&index, 1); }

    /** ReDim: new bounds; with `preserve` only the last dimension may change and elements are kept. */
    void redim(QList<Bounds> bounds, bool preserve);
    /** Elements in storage order (For Each walks them so). */
    const QVariantList& elements() const { return m_data; }
    QVariantList& elements() { return m_data; }

    friend bool operator==(const VariantArray& a, const VariantArray& b)
    {
        return a.m_bounds == b.m_bounds && a.m_elementType == b.m_elementType && a.m_data == b.m_data;
    }

private:
    qsizetype offsetOf(const qint32* indices, int count) const;

    QList<Bounds> m_bounds;
    int m_elementType = 12;
    QVariantList m_data;
};

} // namespace com

Q_DECLARE_METATYPE(com::VariantArray)
