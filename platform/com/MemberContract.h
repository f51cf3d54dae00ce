#pragma once

#include "platform/com/Dispatch.h"

#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QStringList>

#include <initializer_list>

struct QMetaObject;

namespace com {

/** One member that callers reach by name: how they call it and with how many arguments. */
struct ContractMember
{
    QString name;
    /** Method, PropertyGet or PropertyPut. */
    Dispatch::CallType kind = Dispatch::Method;
    /** The arguments callers pass (for a put, the index arguments before the value). */
    int arguments = 0;
};

/**
 * The members that callers of one interface use by name, gathered in one table: the real class must answer each of
 * them as it is called, and a test double must offer nothing beyond them.
 */
class MemberContract
{
public:
    MemberContract(QString interfaceName, std::initializer_list<ContractMember> members);

    QString interfaceName() const { return m_interface; }
    const QList<ContractMember>& members() const { return m_members; }
    /** Whether the table names a member (letter case ignored). */
    bool names(const QString& member) const;

    /** The table's members that the class cannot answer as they are called, as "Name/get/0"; empty when none. */
    QStringList missingFrom(const QMetaObject& meta) const;
    /**
     * The class's by-name members that the table does not name: what a double must not offer. A double built on a
     * real class or interface (`base`) is asked only for the members it adds to it.
     */
    QStringList beyond(const QMetaObject& meta, const QMetaObject* base = nullptr) const;

    /** This table and another one's members together (as members still to come beside the ones there). */
    MemberContract with(const MemberContract& other) const;

    /** "Name/get/0" and the like: how a missing member is reported. */
    static QString describe(const ContractMember& member);

private:
    QString m_interface;
    QList<ContractMember> m_members;
};

} // namespace com
