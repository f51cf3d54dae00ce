/*
 * Turns script values into the forms array access works with: a variable's list into a
 * VariantArray kept in that variable, arguments and upper bounds into 32-bit numbers through CLng.
 */
#include "platform/script/ArrayAccess.h"

#include "platform/script/ScriptErrors.h"

namespace platform::script {

com::VariantArray* arrayIn(QVariant& v)
{
    const int t = v.typeId();
    if (t == QMetaType::QVariantList) {
        v = QVariant::fromValue(com::VariantArray::fromList(v.toList()));
    } else if (t == QMetaType::QStringList) {
        QVariantList items;
        for (const QString& s : v.toStringList())
            items.push_back(s);
        v = QVariant::fromValue(com::VariantArray::fromList(items));
    } else if (t != qMetaTypeId<com::VariantArray>()) {
        return nullptr;
    }
    // Points into v itself, so writes reach the variable; it holds until v is assigned or
    // destroyed.
    return static_cast<com::VariantArray*>(v.data());
}

std::vector<qint32> indicesOf(const ArgList& args, size_t count)
{
    std::vector<qint32> idx;
    idx.reserve(count);
    for (size_t i = 0; i < count; ++i)
        idx.push_back(com::CLng(args[i].value));
    return idx;
}

QList<com::VariantArray::Bounds> boundsOf(const std::vector<QVariant>& uppers)
{
    QList<com::VariantArray::Bounds> bounds;
    for (const QVariant& u : uppers) {
        const qint32 upper = com::CLng(u);
        // -1 is let through as the empty range 0..-1, while 3 gives the four elements 0..3.
        if (upper < -1)
            ScriptErrors::raise(ScriptErrors::SubscriptOutOfRange);
        bounds.push_back({0, upper});
    }
    return bounds;
}

} // namespace platform::script
