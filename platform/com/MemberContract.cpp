/*
 * Checks a class's meta-object against a table of member names, call kinds and argument counts.
 * missingFrom walks the table and asks Dispatch about each entry; beyond walks the names Dispatch
 * lists for the class and keeps those in neither the table nor the base.
 */
#include "platform/com/MemberContract.h"

namespace com {

MemberContract::MemberContract(QString interfaceName, std::initializer_list<ContractMember> members)
    : m_interface(std::move(interfaceName)), m_members(members)
{
}

bool MemberContract::names(const QString& member) const
{
    for (const ContractMember& m : m_members) {
        if (m.name.compare(member, Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

MemberContract MemberContract::with(const MemberContract& other) const
{
    // The copy keeps this table's interface name. Entries are appended without looking for
    // duplicates, so a member in both tables can be reported twice by missingFrom.
    MemberContract both = *this;
    both.m_members.append(other.m_members);
    return both;
}

QString MemberContract::describe(const ContractMember& member)
{
    const char* kind = member.kind == Dispatch::PropertyPut  ? "let"
                       : member.kind == Dispatch::PropertyGet ? "get"
                                                               : "call";
    return member.name + u'/' + QLatin1StringView(kind) + u'/' + QString::number(member.arguments);
}

QStringList MemberContract::missingFrom(const QMetaObject& meta) const
{
    QStringList missing;
    for (const ContractMember& member : m_members) {
        if (!Dispatch::answers(&meta, member.name, member.kind, member.arguments))
            missing.append(describe(member));
    }
    return missing;
}

QStringList MemberContract::beyond(const QMetaObject& meta, const QMetaObject* base) const
{
    const QStringList inherited = base ? Dispatch::memberNames(base) : QStringList();
    QStringList extra;
    for (const QString& name : Dispatch::memberNames(&meta)) {
        // Only names count here: a listed member with another kind or argument count is not extra.
        if (!names(name) && !inherited.contains(name, Qt::CaseInsensitive))
            extra.append(name);
    }
    return extra;
}

} // namespace com
