/*
 * Checks what a class offers by name against a table of the members its callers use. A table entry
 * gives a name, the kind of call and the number of arguments; missingFrom reports entries the
 * class cannot answer in that way, and beyond reports members of the class that the table does not
 * name. The answers come from static meta-objects alone, so no Account is created and the bodies
 * of its members do not matter.
 */
#include "platform/com/MemberContract.h"

#include <gtest/gtest.h>

#include <QtCore/QObject>

using com::ContractMember;
using com::Dispatch;
using com::MemberContract;

namespace {

// A class reached by name: a read-only and a writable property, a method with a default argument, a put method.
class Account : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString Owner READ owner)
    Q_PROPERTY(bool IsDirty READ dirty WRITE setDirty)

public:
    // With the default for row, this answers calls with one or two arguments, but not with three.
    Q_INVOKABLE QVariant Balance(const QString& name, int row = 1) const { return name.size() + row; }
    Q_INVOKABLE QObject* Ledger() const { return nullptr; }
    Q_INVOKABLE void Limit(const QString& key, const QVariant& value) { Q_UNUSED(key) Q_UNUSED(value) }
    QString owner() const { return {}; }
    bool dirty() const { return false; }
    void setDirty(bool) {}
};

struct Case
{
    const char* name;
    ContractMember member;
    // True when the class can answer the member, in which case missingFrom has to return an empty
    // list.
    bool answered;
};

// For an assignment, the argument count leaves out the assigned value: Limit with 1 argument fits
// two parameters, the key and then the value. Ledger takes no parameter, yet a read with 1
// argument is answered, as the index can go to the object it returns.
const Case kCases[] = {
    {"MethodAtFullArity", {QStringLiteral("Balance"), Dispatch::Method, 2}, true},
    {"MethodWithDefaultArgumentLeftOut", {QStringLiteral("balance"), Dispatch::Method, 1}, true},
    {"MethodWithTooManyArguments", {QStringLiteral("Balance"), Dispatch::Method, 3}, false},
    {"ReadOnlyPropertyRead", {QStringLiteral("Owner"), Dispatch::PropertyGet, 0}, true},
    {"ReadOnlyPropertyAssigned", {QStringLiteral("Owner"), Dispatch::PropertyPut, 0}, false},
    {"WritablePropertyAssigned", {QStringLiteral("IsDirty"), Dispatch::PropertyPut, 0}, true},
    {"MethodResultIndexed", {QStringLiteral("Ledger"), Dispatch::PropertyGet, 1}, true},
    {"PutThroughMethodWithValueLast", {QStringLiteral("Limit"), Dispatch::PropertyPut, 1}, true},
    {"UnknownMember", {QStringLiteral("Workbook"), Dispatch::PropertyGet, 0}, false},
};

class MemberContractCases : public testing::TestWithParam<Case>
{
};

TEST_P(MemberContractCases, AClassAnswersAMemberOnlyAsItIsCalled)
{
    const MemberContract contract(QStringLiteral("Account"), {GetParam().member});
    EXPECT_EQ(contract.missingFrom(Account::staticMetaObject).isEmpty(), GetParam().answered)
        << contract.missingFrom(Account::staticMetaObject).join(u' ').toStdString();
}

// GoogleTest builds the test names from these texts, so they must be unique and contain letters,
// digits or underscores only.
INSTANTIATE_TEST_SUITE_P(Members, MemberContractCases, testing::ValuesIn(kCases), [](const auto& info) {
    return std::string(info.param.name);
});

TEST(MemberContract, MissingMembersAreNamedWithHowTheyAreCalled)
{
    const MemberContract contract(QStringLiteral("Account"),
                                  {{QStringLiteral("Owner"), Dispatch::PropertyGet, 0},
                                   {QStringLiteral("Workbook"), Dispatch::PropertyGet, 0},
                                   {QStringLiteral("Owner"), Dispatch::PropertyPut, 0}});
    // Entries are reported in table order as name, kind of call and argument count, with an
    // assignment written as "let". Reading Owner is answered, so just its assignment appears.
    EXPECT_EQ(contract.missingFrom(Account::staticMetaObject),
              QStringList({QStringLiteral("Workbook/get/0"), QStringLiteral("Owner/let/0")}));
}

TEST(MemberContract, WhatAClassOffersBeyondTheTableIsListed)
{
    const MemberContract contract(QStringLiteral("Account"),
                                  {{QStringLiteral("owner"), Dispatch::PropertyGet, 0},
                                   {QStringLiteral("Balance"), Dispatch::Method, 2},
                                   {QStringLiteral("Ledger"), Dispatch::PropertyGet, 0}});
    // The entry "owner" covers the property Owner, so letter case does not matter here either.
    // What is left is given by name alone.
    EXPECT_EQ(contract.beyond(Account::staticMetaObject),
              QStringList({QStringLiteral("IsDirty"), QStringLiteral("Limit")}));
}

// A double built on the real class adds one member of its own.
class AccountDouble : public Account
{
    Q_OBJECT
public:
    Q_INVOKABLE void Audit() {}
};

TEST(MemberContract, ADoubleOnTheRealClassIsAskedOnlyForWhatItAdds)
{
    const MemberContract contract(QStringLiteral("Account"), {{QStringLiteral("Owner"), Dispatch::PropertyGet, 0}});
    // The second argument is the class whose members are left out. Without that limit, Account's
    // other members would be listed too, as the table names just Owner.
    EXPECT_EQ(contract.beyond(AccountDouble::staticMetaObject, &Account::staticMetaObject),
              QStringList({QStringLiteral("Audit")}));
}

TEST(MemberContract, TwoTablesTogetherNameTheMembersOfBoth)
{
    const MemberContract own(QStringLiteral("Account"), {{QStringLiteral("Owner"), Dispatch::PropertyGet, 0}});
    const MemberContract toCome(QStringLiteral("Account"), {{QStringLiteral("Ledger"), Dispatch::PropertyGet, 0}});
    // The combination is a contract of its own; the check after it shows that the first table has
    // not gained the second one's member.
    EXPECT_TRUE(own.with(toCome).names(QStringLiteral("ledger")));
    EXPECT_FALSE(own.names(QStringLiteral("Ledger")));
}

} // namespace

#include "MemberContractTest.moc"
