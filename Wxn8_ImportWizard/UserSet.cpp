/*
 * Keeps the answers as an insertion-ordered list of key text and value. Lookups by key go through
 * find(), whose -1 leaves Add() free to append but makes Remove() and item() raise. An entry
 * counts as present even when its value is an invalid QVariant, so Exists() tells nothing about
 * the value.
 */
#include "Wxn8_ImportWizard/UserSet.h"

#include "platform/com/ComError.h"

using namespace Qt::StringLiterals;

namespace Wxn8_ImportWizard {

namespace {

const QString kSource = u"Wxn8_ImportWizard.UserSet"_s;

QString keyText(UserSetEnum key)
{
    return QString::number(qint32(key));
}

} // namespace

UserSet::UserSet(QObject* parent) : QObject(parent) {}

qsizetype UserSet::find(UserSetEnum key) const
{
    const QString text = keyText(key);
    for (qsizetype i = 0; i < m_entries.size(); ++i) {
        if (m_entries[i].first == text)
            return i;
    }
    return -1;
}

void UserSet::Add(const QVariant& item, UserSetEnum key)
{
    if (find(key) >= 0)
        com::raise(com::ComError::KeyAlreadyAssociated, kSource, QString());
    m_entries.append({keyText(key), item});
}

void UserSet::Remove(UserSetEnum key)
{
    const qsizetype at = find(key);
    if (at < 0)
        com::raise(com::ComError::InvalidProcedureCall, kSource, QString());
    m_entries.removeAt(at);
}

QVariant UserSet::item(UserSetEnum key) const
{
    const qsizetype at = find(key);
    if (at < 0)
        com::raise(com::ComError::InvalidProcedureCall, kSource, QString());
    return m_entries[at].second;
}

bool UserSet::Exists(UserSetEnum key) const
{
    return find(key) >= 0;
}

void UserSet::KillChildren()
{
    m_entries.clear();
}

// Add() raises on a present key, hence the removal first. The new entry goes to the end: replacing
// the first of three answers makes values() return it last.
void UserSet::replace(const QVariant& item, UserSetEnum key)
{
    if (Exists(key))
        Remove(key);
    Add(item, key);
}

QVariantList UserSet::values() const
{
    QVariantList result;
    for (const auto& entry : m_entries)
        result << entry.second;
    return result;
}

} // namespace Wxn8_ImportWizard
