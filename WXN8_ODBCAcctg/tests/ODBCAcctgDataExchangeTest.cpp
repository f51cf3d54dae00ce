/*
 * Checks ODBCAcctgDataExchange in two ways: by class and member name, as a host without the type
 * would use it, and by direct C++ calls. Each test builds its own exchange, so the tests do not
 * depend on their order; the message hook belongs to the class and is therefore cleared by the
 * test that sets it. The closing suite runs LoadElement over a table of text, nodes and a plain
 * number. The moc include at the end is needed because RecordingPlan declares Q_OBJECT in a source
 * file.
 */
#include "WXN8_ODBCAcctg/ODBCAcctgDataExchange.h"

#include "platform/com/ClassRegistry.h"
#include "platform/com/ComError.h"
#include "platform/com/Dispatch.h"
#include "platform/com/Variant.h"
#include "platform/xml/XmlDocument.h"
#include "testsupport/CaseNames.h"
#include "testsupport/ComErrors.h"

#include <gtest/gtest.h>

using namespace WXN8_ODBCAcctg;

namespace {

/** A plan object as the host hands it over: reached only by member name. */
class RecordingPlan : public QObject
{
    Q_OBJECT

public:
    // Q_INVOKABLE puts the method in the meta-object, without which a call by name could not find
    // it. The stored argument and the suffix-dependent result let a test see that both directions
    // of the call get through.
    Q_INVOKABLE bool OpenPlan(const QString& PlanFile)
    {
        opened = PlanFile;
        return PlanFile.endsWith(".sbp");
    }
    QString opened;
};

} // namespace

TEST(ODBCAcctgDataExchange, IsCreatedByClassNameWithItsDefaults)
{
    const auto object = com::ClassRegistry::create("WXN8_ODBCAcctg.ODBCAcctgDataExchange");
    // An ASSERT, since the lines below dereference the object and must not run on a null one.
    ASSERT_TRUE(object);
    EXPECT_EQ(com::Dispatch::get(object.get(), "WXNProduct").toInt(), AcctgWXN_VZT);
    EXPECT_EQ(com::Dispatch::get(object.get(), "ErrorNumber").toInt(), 0);
    EXPECT_EQ(com::Dispatch::get(object.get(), "AccountingApplication").toInt(), 0);
    EXPECT_EQ(com::Dispatch::get(object.get(), "AcctgAppMajorVersion").toInt(), 0);
    EXPECT_FALSE(com::Dispatch::get(object.get(), "IncludePersonnel").toBool());
    com::Dispatch::set(object.get(), "GrowthRateIncome", 7);
    // Read back in lower case on purpose: member names have to match whatever their case.
    EXPECT_EQ(com::Dispatch::get(object.get(), "growthrateincome").toInt(), 7);
    com::Dispatch::set(object.get(), "LocaleID", QString("en-GB"));
    // The locale was written by name and is read here through the real type, so both routes must
    // reach the same object.
    EXPECT_TRUE(std::dynamic_pointer_cast<ODBCAcctgDataExchange>(object)->nonUSLocale());
}

TEST(ODBCAcctgDataExchange, TheLocaleChoosesGrownAmountsOnlyForItsOwnList)
{
    ODBCAcctgDataExchange exchange;
    // One exchange runs through all the steps, so each answer must replace the one before: "en-us"
    // switches the flag off and "en-ca" switches it on again. Both spellings of "en-us" give
    // false, so case does not count.
    const std::pair<const char*, bool> steps[] = {{"EN-GB", true},
                                                  {"fr-fr", true},
                                                  {"", true},
                                                  {"en-us", false},
                                                  {"en-ca", true},
                                                  {"En-Uk", true},
                                                  {"EN-US", false}};
    for (const auto& [locale, nonUS] : steps) {
        exchange.setLocaleID(locale);
        EXPECT_EQ(exchange.nonUSLocale(), nonUS) << locale;
    }
}

TEST(ODBCAcctgDataExchange, BalancesImportKeepsEveryBitAndSetsThePlannedAndActualFlags)
{
    ODBCAcctgDataExchange exchange;
    // 13 is 8 + 4 + 1. The number has to come back whole, whichever of its bits the two flag
    // getters look at.
    exchange.setBalancesImport(13);
    EXPECT_EQ(exchange.BalancesImport(), 13);
    EXPECT_TRUE(exchange.plannedBalances());
    EXPECT_TRUE(exchange.actualBalances());
    // A new value replaces the old bits instead of adding to them, so both flags drop.
    exchange.setBalancesImport(BalImport_2ndYear);
    EXPECT_FALSE(exchange.plannedBalances());
    EXPECT_FALSE(exchange.actualBalances());
}

TEST(ODBCAcctgDataExchange, StartingPeriodsFallBackToTheirPartnersStoredValues)
{
    ODBCAcctgDataExchange nothingSet;
    // The order of these reads matters, because a read may store the value it fell back on. The
    // third read must still give -1 and not slip by another year.
    EXPECT_EQ(nothingSet.StartingYear(), -1);
    EXPECT_EQ(nothingSet.WXNStartingYear(), -1);
    EXPECT_EQ(nothingSet.StartingYear(), -1);

    ODBCAcctgDataExchange planSet;
    planSet.setWXNStartingMonth(4);
    planSet.setWXNStartingYear(2025);
    EXPECT_EQ(planSet.StartingMonth(), 4);
    // The year falls back to one before the plan's, so 2025 gives 2024, while month 4 is taken
    // over as it is.
    EXPECT_EQ(planSet.StartingYear(), 2024);
    EXPECT_EQ(planSet.StartingMonth2(), 4);
    EXPECT_EQ(planSet.StartingYear2(), 2024);
    // StartingMonth stored the 4 when it was first read, so the later 9 no longer reaches it.
    planSet.setWXNStartingMonth(9);
    EXPECT_EQ(planSet.StartingMonth(), 4) << "a fallback, once taken, is kept";

    ODBCAcctgDataExchange periodSet;
    periodSet.setStartingMonth(7);
    periodSet.setStartingYear(2023);
    // In this direction the year is not shifted: 2023 stays 2023.
    EXPECT_EQ(periodSet.WXNStartingMonth(), 7);
    EXPECT_EQ(periodSet.WXNStartingYear(), 2023);
}

TEST(ODBCAcctgDataExchange, TheTablesAffectedFollowTheProduct)
{
    ODBCAcctgDataExchange exchange;
    const QStringList forPlans = {"20000000000000000000000000000400",
                                  "20000000000000000000000000000600",
                                  "20000000000000000000000000000800",
                                  "20000000000000000000000000000500"};
    // No product has been set yet, so this covers the default, AcctgWXN_VZT. List comparison
    // includes the order of the entries.
    EXPECT_EQ(exchange.GetTablesAffected(), forPlans);
    exchange.setWXNProduct(AcctgWXN_YOV);
    EXPECT_EQ(exchange.GetTablesAffected(), forPlans);
    exchange.setWXNProduct(AcctgWXN_RZK);
    EXPECT_EQ(exchange.GetTablesAffected(),
              QStringList({"20000000000000000000000000002090",
                           "20000000000000000000000000003500",
                           "20000000000000000000000000000400"}));
    // A product number without tables of its own gives an empty list, not an error.
    exchange.setWXNProduct(4);
    EXPECT_TRUE(exchange.GetTablesAffected().isEmpty());
}

TEST(ODBCAcctgDataExchange, AnUnknownPackageConnectsNothingAndSucceeds)
{
    ODBCAcctgDataExchange exchange;
    // Init reports success although nothing is connected, so a caller has to ask isConnected as
    // well. The package number and the locale are stored all the same.
    EXPECT_TRUE(exchange.Init(3, "Anything", "en-gb"));
    EXPECT_EQ(exchange.AccountingApplication(), 3);
    EXPECT_FALSE(exchange.isConnected());
    EXPECT_TRUE(exchange.nonUSLocale());
    EXPECT_EQ(exchange.AcctgAppStartingMonth(), 0);
    EXPECT_EQ(exchange.ErrorNumber(), 0);
}

TEST(ODBCAcctgDataExchange, ThePlanObjectIsReachedByMemberName)
{
    ODBCAcctgDataExchange exchange;
    // With no plan set the call itself fails; a value that is not an object is already refused by
    // the setter, with a different error.
    EXPECT_EQ(testsupport::errorOf([&] { exchange.WXNOpenPlan("a.sbp"); }), com::ComError::ObjectVariableNotSet);
    EXPECT_EQ(testsupport::errorOf([&] { exchange.setWXNPlanData(QString("plan")); }), com::ComError::ObjectRequired);
    auto plan = std::make_shared<RecordingPlan>();
    // The test keeps its own shared pointer, so it can look at what the plan recorded after the
    // calls by name.
    exchange.setWXNPlanData(com::fromObject(plan));
    EXPECT_TRUE(exchange.WXNOpenPlan("/plans/cafe.sbp"));
    EXPECT_EQ(plan->opened, "/plans/cafe.sbp");
    EXPECT_FALSE(exchange.WXNOpenPlan("/plans/cafe.doc"));
    EXPECT_EQ(com::objectOf(exchange.WXNPlanData()), plan.get());
}

TEST(ODBCAcctgDataExchange, ACustomRequestOnlySaysItIsForTheFuture)
{
    QStringList shown;
    ODBCAcctgDataExchange::setMessageHook([&](const QString& text) { shown.append(text); });
    ODBCAcctgDataExchange exchange;
    EXPECT_FALSE(exchange.SubmitCustomRequest("<request/>").isValid());
    // The hook captures the local list by reference, so it must be removed before the test ends.
    ODBCAcctgDataExchange::setMessageHook({});
    EXPECT_EQ(shown, QStringList({"future implementation"}));
}

namespace {

struct LoadCase
{
    const char* name;
    QVariant source;
    const char* rootName;
    const char* expected; // the element's name, "" for none
};
using testsupport::PrintTo;

// The table keeps the returned node long after the local document has gone out of scope, so a node
// has to stay usable without it.
platform::xml::XmlNode elementNamed(const QString& name)
{
    platform::xml::XmlDocument document;
    document.loadXML(u'<' + name + u"/>");
    return document.documentElement();
}

// "<Tables/>" asked for as "tables" gives no element, so root names are case-sensitive, unlike the
// member names and locales above. Malformed text and the number 42 also end in a null node rather
// than an error.
const LoadCase kLoadCases[] = {
    {"TextWithAnyRoot", QString("<tables><tableitem/></tables>"), "", "tables"},
    {"TextWithTheRootAsked", QString("<tables/>"), "tables", "tables"},
    {"TextWithAnotherRoot", QString("<tableitem/>"), "tables", ""},
    {"RootNameComparedExactly", QString("<Tables/>"), "tables", ""},
    {"TextThatDoesNotLoad", QString("<a><b></a>"), "", ""},
    {"EmptyText", QString(""), "", ""},
    {"NodeWithAnyRoot", QVariant::fromValue(elementNamed("block")), "", "block"},
    {"NodeWithAnotherRoot", QVariant::fromValue(elementNamed("block")), "tables", ""},
    {"NeitherTextNorNode", QVariant(42), "", ""},
};

class LoadElement : public testing::TestWithParam<LoadCase>
{
};

TEST_P(LoadElement, GivesTheElementOnlyWhenItLoadsWithTheRightName)
{
    const platform::xml::XmlNode element =
        ODBCAcctgDataExchange::LoadElement(GetParam().source, QString::fromLatin1(GetParam().rootName));
    // A null QString equals an empty one, so a missing element and a found name can be checked by
    // the same comparison.
    EXPECT_EQ(element.isNull() ? QString() : element.nodeName(), QString::fromLatin1(GetParam().expected));
}

INSTANTIATE_TEST_SUITE_P(Cases, LoadElement, testing::ValuesIn(kLoadCases), testsupport::CaseName{});

} // namespace

#include "ODBCAcctgDataExchangeTest.moc"
