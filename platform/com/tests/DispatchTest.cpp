/*
 * Exercises late-bound access to Qt objects: a member is found by name at run time, its arguments
 * are converted to the parameter types, and failures surface as numbered ComErrors. Ledger is
 * reached through its meta-object, while Bag answers memberId and invokeMember itself. The fixture
 * makes a new Ledger titled "Cash" for each test, so balance and entries start at zero. Argument
 * lists are named variables because a call can write changed values back into them.
 */
#include "platform/com/ClassRegistry.h"
#include "platform/com/Dispatch.h"
#include "platform/com/DynamicObject.h"
#include "platform/com/VariantArray.h"
#include "platform/com/tests/VariantTestSupport.h"

#include <gtest/gtest.h>

#include <QtCore/QObject>

#include <stdexcept>

using namespace com;
using namespace vbtest;

namespace {

// A small late-bound object: properties, overloads, default arguments, by-reference parameters and a
// collection-like default member.
class Ledger : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString Title READ title WRITE setTitle)
    Q_PROPERTY(double Balance READ balance)
    Q_PROPERTY(int Count READ count)
    Q_PROPERTY(QVariantList Entries READ entries)
    Q_CLASSINFO("DefaultMember", "Item")

public:
    // Each deposit is both added to the balance and kept as an entry, so Count, Entries and Item
    // reflect it. DepositAll goes through here too.
    Q_INVOKABLE double Deposit(double amount)
    {
        m_balance += amount;
        m_entries.append(amount);
        return m_balance;
    }
    Q_INVOKABLE QString Describe() const { return m_title; }
    // The overloads differ in their number of parameters, and that number alone decides between
    // them in the tests.
    Q_INVOKABLE QString Describe(const QString& prefix) const { return prefix + m_title; }
    // Qt's meta-object lists a method with a default argument a second time without that
    // parameter, so a call with one argument finds a match: Sum(1) is 1 + 10 = 11.
    Q_INVOKABLE int Sum(int a, int b = 10) const { return a + b; }
    // QVariant references carry a value with its type, so an Integer and a String can change
    // places without conversion.
    Q_INVOKABLE void Swap(QVariant& a, QVariant& b) const { std::swap(a, b); }
    // The typed reference needs a converted temporary whose result is copied back; an Integer 21
    // therefore returns as a Long 42.
    Q_INVOKABLE void Grow(int& value) const { value *= 2; }
    // Changes its two arguments and leaves m_title alone, so a test sees the effect only through
    // the argument list.
    Q_INVOKABLE void Rename(QString& title, bool& cancel)
    {
        title = title.toUpper();
        cancel = true;
    }
    Q_INVOKABLE QVariant Item(const QVariant& index) const
    {
        // Positions count from 1, so index 2 reads m_entries[1]; 0, negative numbers and positions
        // past the end raise an error before the list is touched.
        const qint32 i = CLng(index);
        if (i < 1 || i > m_entries.size())
            raiseError(ComError::SubscriptOutOfRange);
        return m_entries[i - 1];
    }
    // Raises a ComError of its own, whose number, source and description have to reach the caller
    // unchanged.
    Q_INVOKABLE void Fail() const { throw ComError::object(12, QStringLiteral("Ledger"), QStringLiteral("Closed")); }
    // Raises an exception that is no ComError, so the dispatcher has to translate it.
    Q_INVOKABLE void Jam() const { throw std::runtime_error("Drawer jammed"); }
    // Takes over the title but not the balance or the entries. The shared pointer keeps the new
    // object alive inside the caller's variant.
    Q_INVOKABLE std::shared_ptr<QObject> Copy() const
    {
        auto copy = std::make_shared<Ledger>();
        copy->m_title = m_title + QStringLiteral(" copy");
        return copy;
    }
    // Returns how many amounts were deposited, not the balance. If CDbl raises for one amount,
    // those before it stay deposited.
    Q_INVOKABLE int DepositAll(const QVariantList& amounts)
    {
        for (const QVariant& amount : amounts)
            Deposit(CDbl(amount));
        return int(amounts.size());
    }
    // Compares titles, not identity, so two separate ledgers with the same title match; a null
    // pointer gives false.
    Q_INVOKABLE bool Holds(Ledger* other) const { return other && other->m_title == m_title; }
    // Takes shared ownership for the length of the call, which a plain pointer argument cannot
    // supply. A null reference gives an empty text.
    Q_INVOKABLE QString TitleOf(std::shared_ptr<Ledger> other) const { return other ? other->m_title : QString(); }

    QString title() const { return m_title; }
    void setTitle(const QString& title) { m_title = title; }
    double balance() const { return m_balance; }
    int count() const { return int(m_entries.size()); }
    QVariantList entries() const { return m_entries; }

private:
    QString m_title;
    double m_balance = 0;
    QVariantList m_entries;
};

// Enters the class under a name with a library prefix; the ClassRegistry tests below create it by
// that name.
WXN8_REGISTER_CLASS("WXN8_Test.Ledger", Ledger);

// Members known at run time only, as a script class has them.
class Bag : public QObject, public DynamicObject
{
public:
    // An empty name shares id 0 with "value" in whatever letter case. The -1 for other names is
    // what Dispatch turns into error 438.
    int memberId(const QString& name) const override
    {
        if (name.isEmpty() || name.compare(QStringLiteral("value"), Qt::CaseInsensitive) == 0)
            return 0;
        return -1;
    }
    // The id is ignored because there is just one member. On an assignment the new value comes
    // last in args, so the list must not be empty then; a read leaves args untouched.
    QVariant invokeMember(int, Dispatch::CallType type, QVariantList& args) override
    {
        if (type & Dispatch::PropertyPut)
            m_value = args.last();
        return m_value;
    }
    bool isEnumerable() const override { return true; }
    // Lists the value twice, so that the enumeration test can expect a size of 2.
    QVariantList enumerate() override { return {m_value, m_value}; }

private:
    QVariant m_value;
};

class DispatchTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ledger = std::make_shared<Ledger>();
        ledger->setTitle(QStringLiteral("Cash"));
    }
    // Held by a shared pointer so that tests can pass the ledger both as a shared reference and as
    // a plain pointer.
    std::shared_ptr<Ledger> ledger;
};

TEST_F(DispatchTest, NamesIgnoreLetterCase)
{
    EXPECT_EQ(Dispatch::get(ledger.get(), "tItLe").toString(), "Cash");
    Dispatch::set(ledger.get(), "TITLE", S("Bank"));
    EXPECT_EQ(ledger->title(), "Bank");
    QVariantList args{I(5)};
    EXPECT_DOUBLE_EQ(Dispatch::call(ledger.get(), "deposit", args).toDouble(), 5.0);
    EXPECT_EQ(Dispatch::memberId(ledger.get(), "DEPOSIT"), Dispatch::memberId(ledger.get(), "Deposit"));
}

TEST_F(DispatchTest, ArgumentsConvertWithVBRules)
{
    // The text is converted to the Double 2.5 for the parameter. Text that is no number raises 13,
    // type mismatch, and the member is not run.
    QVariantList args{S("2.5")};
    Dispatch::call(ledger.get(), "Deposit", args);
    EXPECT_DOUBLE_EQ(ledger->balance(), 2.5);
    QVariantList bad{S("lots")};
    EXPECT_EQ(errorOf([&] { Dispatch::call(ledger.get(), "Deposit", bad); }), 13);
}

TEST_F(DispatchTest, AListParameterTakesAnArrayASingleValueOrNothing)
{
    QVariantList array{QVariant::fromValue(VariantArray::fromList({I(1), I(2)}))};
    EXPECT_TRUE(sameValue(Dispatch::call(ledger.get(), "DepositAll", array), L(2)));
    QVariantList single{S("4")};
    EXPECT_TRUE(sameValue(Dispatch::call(ledger.get(), "DepositAll", single), L(1)));
    // An Empty argument becomes a list without elements, not a list holding one Empty, hence the
    // result 0.
    QVariantList empty{QVariant()};
    EXPECT_TRUE(sameValue(Dispatch::call(ledger.get(), "DepositAll", empty), L(0)));
    // 1 + 2 from the array, 4 from the single text and nothing from the Empty argument give 7.
    EXPECT_DOUBLE_EQ(ledger->balance(), 7.0);
}

TEST_F(DispatchTest, OverloadsAndDefaultArgumentsChooseByCount)
{
    QVariantList none;
    EXPECT_EQ(Dispatch::call(ledger.get(), "Describe", none).toString(), "Cash");
    QVariantList one{S("Account: ")};
    EXPECT_EQ(Dispatch::call(ledger.get(), "Describe", one).toString(), "Account: Cash");
    QVariantList a{I(1)};
    EXPECT_TRUE(sameValue(Dispatch::call(ledger.get(), "Sum", a), L(11)));
    QVariantList ab{I(1), I(2)};
    EXPECT_TRUE(sameValue(Dispatch::call(ledger.get(), "Sum", ab), L(3)));
    // An argument marked as missing still holds its place in the list, yet the default is used: 1
    // + 10 = 11.
    QVariantList omitted{I(1), Missing()};
    EXPECT_TRUE(sameValue(Dispatch::call(ledger.get(), "Sum", omitted), L(11)));
    // Three arguments fit no form of Sum, which raises 450 rather than dropping the third.
    QVariantList tooMany{I(1), I(2), I(3)};
    EXPECT_EQ(errorOf([&] { Dispatch::call(ledger.get(), "Sum", tooMany); }), 450);
}

TEST_F(DispatchTest, ReferenceParametersAreWrittenBack)
{
    QVariantList swap{S("left"), I(2)};
    Dispatch::call(ledger.get(), "Swap", swap);
    EXPECT_TRUE(sameValue(swap[0], I(2)));
    EXPECT_TRUE(sameValue(swap[1], S("left")));

    QVariantList grow{I(21)};
    Dispatch::call(ledger.get(), "Grow", grow);
    EXPECT_TRUE(sameValue(grow[0], L(42)));

    // Both parameters are written back, each in its own type: the text in capitals and the Boolean
    // turned to true.
    QVariantList rename{S("draft"), B(false)};
    Dispatch::call(ledger.get(), "Rename", rename);
    EXPECT_TRUE(sameValue(rename[0], S("DRAFT")));
    EXPECT_TRUE(sameValue(rename[1], B(true)));
}

TEST_F(DispatchTest, UnknownMembersRaise438)
{
    // Asking for an id reports an unknown name as -1 without raising; the error comes when the
    // member is used.
    EXPECT_EQ(Dispatch::memberId(ledger.get(), "Withdraw"), -1);
    EXPECT_EQ(errorOf([&] { Dispatch::get(ledger.get(), "Withdraw"); }), 438);
    // QObject's own members stay out of reach.
    EXPECT_EQ(errorOf([&] { Dispatch::call(ledger.get(), "deleteLater"); }), 438);
    // objectName is a property and deleteLater a slot of QObject, so a search of the whole
    // meta-object, base class included, would find both.
    EXPECT_EQ(errorOf([&] { Dispatch::get(ledger.get(), "objectName"); }), 438);
}

TEST_F(DispatchTest, ReadOnlyPropertyRefusesAssignment)
{
    // The name is known but has no WRITE function, so the error is 450 and not the 438 of an
    // unknown member.
    EXPECT_EQ(errorOf([&] { Dispatch::set(ledger.get(), "Balance", I(3)); }), 450);
}

TEST_F(DispatchTest, NothingRaises91)
{
    EXPECT_EQ(errorOf([] { Dispatch::get(nullptr, "Title"); }), 91);
}

TEST_F(DispatchTest, ErrorsOfTheMemberPassThrough)
{
    // Caught by hand rather than with errorOf, since the source and the description are checked as
    // well as the number.
    try {
        Dispatch::call(ledger.get(), "Fail");
        FAIL() << "no error";
    } catch (const ComError& e) {
        EXPECT_EQ(e.number(), ComError::objectNumber(12));
        EXPECT_EQ(e.source(), "Ledger");
        EXPECT_EQ(e.description(), "Closed");
    }
}

TEST_F(DispatchTest, AFailureOfAnotherKindReachesTheCallerAsARuntimeError)
{
    try {
        Dispatch::call(ledger.get(), "Jam");
        FAIL() << "no error";
    } catch (const ComError& e) {
        // The exception's own text is kept as the description, under the number for an invalid
        // procedure call.
        EXPECT_EQ(e.number(), ComError::InvalidProcedureCall);
        EXPECT_EQ(e.description(), "Drawer jammed");
    }
}

TEST_F(DispatchTest, DefaultMemberAndCollectionAccess)
{
    QVariantList one{I(7)}, two{I(8)};
    Dispatch::call(ledger.get(), "Deposit", one);
    Dispatch::call(ledger.get(), "Deposit", two);
    EXPECT_EQ(Dispatch::defaultMember(ledger.get()), "Item");
    QVariantList index{I(2)};
    // No member is named here: the class info "DefaultMember" leads to Item, and index 2 gives the
    // second deposit.
    EXPECT_DOUBLE_EQ(Dispatch::invokeDefault(ledger.get(), Dispatch::MethodOrGet, index).toDouble(), 8.0);
    const QVariantList items = Dispatch::enumerate(ledger.get());
    ASSERT_EQ(items.size(), 2);
    EXPECT_DOUBLE_EQ(items[0].toDouble(), 7.0);
    // A property holding a list takes the index itself: obj.Entries(1).
    QVariantList first{I(1)};
    // The list property counts from 0, unlike Item, so index 1 is the second deposit, 8.
    EXPECT_DOUBLE_EQ(Dispatch::get(ledger.get(), "Entries", first).toDouble(), 8.0);
}

TEST_F(DispatchTest, ObjectsGoInAndOut)
{
    const QVariant copy = Dispatch::call(ledger.get(), "Copy");
    ASSERT_TRUE(isObject(copy));
    EXPECT_EQ(Dispatch::get(objectOf(copy), "Title").toString(), "Cash copy");
    QVariantList same{fromObject(ledger)};
    EXPECT_TRUE(Dispatch::call(ledger.get(), "Holds", same).toBool());
    // A plain QObject is an object but no Ledger, so the pointer parameter refuses it with 13
    // instead of receiving null.
    QVariantList notLedger{fromObject(std::make_shared<QObject>())};
    EXPECT_EQ(errorOf([&] { Dispatch::call(ledger.get(), "Holds", notLedger); }), 13);

    // A shared parameter takes a shared reference; a borrowed pointer cannot become one.
    QVariantList shared{copy};
    EXPECT_EQ(Dispatch::call(ledger.get(), "TitleOf", shared).toString(), "Cash copy");
    QVariantList borrowed{QVariant::fromValue(static_cast<QObject*>(ledger.get()))};
    EXPECT_EQ(errorOf([&] { Dispatch::call(ledger.get(), "TitleOf", borrowed); }), 13);
}

TEST_F(DispatchTest, DefaultValueTakesPartInOperators)
{
    QVariantList amount{I(4)};
    Dispatch::call(ledger.get(), "Deposit", amount);
    // A Ledger's default member needs an index, so its value alone is no number.
    EXPECT_NE(errorOf([&] { CDbl(fromObject(ledger)); }), 0);
    // A Bag gives its value without an index, so the conversions can read through the object to
    // the 5 inside.
    auto bag = std::make_shared<Bag>();
    Dispatch::set(bag.get(), "Value", I(5));
    EXPECT_EQ(CLng(fromObject(bag)), 5);
    EXPECT_EQ(CStr(fromObject(bag)), "5");
}

TEST(DynamicObject, MembersComeFromTheObject)
{
    // Bag declares no Q_OBJECT, property or invokable method, so the answers have to come from its
    // DynamicObject functions.
    Bag bag;
    Dispatch::set(&bag, "VALUE", S("x"));
    EXPECT_EQ(Dispatch::get(&bag, "value").toString(), "x");
    EXPECT_EQ(errorOf([&] { Dispatch::get(&bag, "Other"); }), 438);
    EXPECT_EQ(Dispatch::enumerate(&bag).size(), 2);
}

TEST(ClassRegistry, CreatesCompiledInClassesByNameIgnoringCase)
{
    const auto object = ClassRegistry::create("wxn8_test.LEDGER");
    ASSERT_NE(object, nullptr);
    EXPECT_NE(qobject_cast<Ledger*>(object.get()), nullptr);
    EXPECT_TRUE(ClassRegistry::isRegistered("WXN8_Test.Ledger"));
    // The list keeps the spelling used at registration, although creation ignores letter case.
    EXPECT_TRUE(ClassRegistry::classNames().contains("WXN8_Test.Ledger"));
    EXPECT_NE(ClassRegistry::createAs<Ledger>("WXN8_Test.Ledger"), nullptr);
}

TEST(ClassRegistry, UnknownNameRaises429)
{
    try {
        ClassRegistry::create("Some.Library");
        FAIL() << "no error";
    } catch (const ComError& e) {
        // An unknown class raises an error here rather than returning a null pointer.
        EXPECT_EQ(e.number(), 429);
        EXPECT_EQ(e.description(), "Cannot create object");
    }
}

TEST(ClassRegistry, SharedPointersOfRegisteredClassesReadAsObjects)
{
    // The pointer is stored under its own class type, without fromObject, and must still count as
    // an object. Its type name is the class name, not the registered name.
    const QVariant held = QVariant::fromValue(std::make_shared<Ledger>());
    EXPECT_TRUE(isObject(held));
    EXPECT_EQ(varTypeOf(held), vbObject);
    EXPECT_EQ(typeName(held), "Ledger");
}

TEST(ComError, StandardTextsAndObjectNumbers)
{
    EXPECT_EQ(ComError(13).description(), "Type mismatch");
    EXPECT_EQ(ComError(438).description(), "Object doesn't support this property or method");
    EXPECT_EQ(ComError(457).description(), "This key is already associated with an element of this collection");
    // The object's number is added to the base 0x80040000, so 5 gives 0x80040005, which is
    // negative as a signed 32-bit value.
    EXPECT_EQ(ComError::objectNumber(5), qint32(0x80040005u));
    EXPECT_STREQ(ComError(9).what(), "Subscript out of range");
}

} // namespace

#include "DispatchTest.moc"
