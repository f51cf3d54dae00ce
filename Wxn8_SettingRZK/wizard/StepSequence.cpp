/*
 * Keeps the wizard's fixed tables: the ordered steps, the pages of its body, the pages that depend
 * on an answer, and the question behind a page. The page id ties them together: the body list is
 * built from the steps, while the other tables repeat the ids as text, so a renamed id must be
 * changed wherever it is spelled out. Each table is built once, on first use. Nothing here reads a
 * plan; whether a question is ready or answered is for the caller to check.
 */
#include "Wxn8_SettingRZK/wizard/StepSequence.h"

#include <QtCore/QHash>

namespace Wxn8_SettingRZK {

namespace {

// Leaving out `opens` gives a step that continues the section of the one before it; only the first
// step of a section passes true.
StepEntry entry(const char* section, const char* id, bool opens = false)
{
    return {QString::fromLatin1(section), QString::fromLatin1(id), opens};
}

} // namespace

const QList<StepEntry>& stepSequence()
{
    // The order matters: bodyPages takes it over, and the steps of a section stand together with
    // the opening one first. A step inserted at the head of a section must take over the true
    // flag, which stepSetServices1 holds for "Typeofbusiness".
    static const QList<StepEntry> steps = {
        entry("Welcome", "stepIntro", true),
        entry("Startingdate", "stepSetStartdate1", true),
        entry("Startingdate", "stepSetTitle1"),
        entry("Startingdate", "stepSetLocation1"),
        entry("Startingdate", "stepSetLocation2"),
        entry("Typeofbusiness", "stepSetServices1", true),
        entry("Typeofbusiness", "stepManufacturer1"),
        entry("Typeofbusiness", "stepRetail1"),
        entry("Typeofbusiness", "stepSetB2B"),
        entry("Typeofbusiness", "stepSetNonprofit1"),
        entry("Typeofbusiness", "stepSetChannels"),
        entry("Typeofbusiness", "stepSetStartup1"),
        entry("Outlinesetup", "stepSetOutlineType1", true),
        entry("Outlinesetup", "stepSetSimplePlan1"),
        entry("Outlinesetup", "stepSetAddSettings1"),
        entry("Financialssetup", "stepSetQuickbooks1", true),
        entry("Financialssetup", "stepSetAccrual1"),
        entry("Financialssetup", "stepSetAccrual2"),
        entry("Financialssetup", "stepSetAccrual3"),
        entry("Financialssetup", "stepSetAccrual4"),
        entry("Financialssetup", "stepSetPaymentDelay"),
        entry("Financialssetup", "stepSetAnnualDetail1"),
        entry("Financialssetup", "stepSetLongterm1"),
        entry("Financialssetup", "stepSetVAT"),
        entry("Financialssetup", "stepSetVATRate"),
        entry("Financialssetup", "stepSetSbUnits1"),
        entry("Financialssetup", "stepSetSbUnits2"),
        entry("Financialssetup", "stepSetSbUnits3"),
        entry("Financialssetup", "stepSetReceivables1"),
        entry("Financialssetup", "stepSetReceivables2"),
        entry("Financialssetup", "stepSetReceivPercent"),
        entry("Financialssetup", "stepSetReceivCollect"),
        entry("Financialssetup", "stepSetInventory1"),
        entry("Financialssetup", "stepSetInventory2"),
        entry("Financialssetup", "stepSetInvenPurchase"),
        entry("Financialssetup", "stepSetInvenOnhand"),
        entry("Financialssetup", "stepSetSalesBreakdown"),
        entry("Financialssetup", "stepSetSalesB1"),
        entry("Financialssetup", "stepSetSalesB2"),
        entry("Financialssetup", "stepSetSalesB3"),
        entry("Financialssetup", "stepSetExpenseBreakdown"),
        entry("Financialssetup", "stepSetExpenseB1"),
        entry("Financialssetup", "stepSetExpenseB2"),
        entry("Financialssetup", "stepSetExpenseB3"),
        entry("Financialssetup", "stepSetFunctional1"),
        entry("Financialssetup", "stepSetFunctional2"),
        entry("Financialssetup", "stepSetFuncLabel1"),
        entry("Financialssetup", "stepSetFuncLabel2"),
        entry("Financialssetup", "stepSetFuncLabel3"),
        entry("Financialssetup", "stepSetFuncLabel4"),
        entry("Financialssetup", "stepSetbyPeople1"),
        entry("Financialssetup", "stepSetbyPeople2"),
        entry("Financialssetup", "stepSetbyPeople3"),
        entry("Financialssetup", "stepSetOtherIncome1"),
        entry("Financialssetup", "stepSetOtherIncome2"),
        entry("PlanSetupSummary", "stepSummaryIntro", true),
        entry("Congratulations", "stepConcludeIntro", true),
    };
    return steps;
}

const QStringList& bodyPages()
{
    static const QStringList pages = [] {
        QStringList names;
        for (const StepEntry& step : stepSequence())
            names.append(step.id);
        // No step entry names these two, so they are added by hand; stepSetFinancials1 still has a
        // question, "SimpleFinancials", in questionOf.
        names << QStringLiteral("stepFinancialSection") << QStringLiteral("stepSetFinancials1");
        return names;
    }();
    return pages;
}

const QList<FollowingPage>& followingPages()
{
    // One setting may bring in several pages, as "ExpenseCategories" does with four label pages.
    // None of the pages in this table is listed in questionOf, so the question they hang on has to
    // be found here.
    static const QList<FollowingPage> pages = [] {
        QList<FollowingPage> list;
        // Suppliers are paid after their days on either basis: the days are asked whatever the basis.
        list.append({QStringLiteral("Accrual"), QStringLiteral("stepSetPaymentDelay"), true});
        const char* pairs[][2] = {
            {"vat_pp", "stepSetVATRate"},
            {"Receivables", "stepSetReceivPercent"},
            {"Receivables", "stepSetReceivCollect"},
            {"Inventory", "stepSetInvenPurchase"},
            {"Inventory", "stepSetInvenOnhand"},
            {"ExpenseCategories", "stepSetFuncLabel1"},
            {"ExpenseCategories", "stepSetFuncLabel2"},
            {"ExpenseCategories", "stepSetFuncLabel3"},
            {"ExpenseCategories", "stepSetFuncLabel4"},
        };
        // Two values are given, so afterAnyAnswer keeps its default false: stepSetVATRate follows
        // only a Yes to "vat_pp", while the payment delay page above was appended with true.
        for (const auto& pair : pairs)
            list.append({QString::fromLatin1(pair[0]), QString::fromLatin1(pair[1])});
        return list;
    }();
    return pages;
}

// Ignores case by lower-casing both the stored ids and the argument: "STEPSETVAT" and "stepSetVAT"
// both give "vat_pp". The question keeps its own spelling, since just the key is folded.
QString questionOf(const QString& page)
{
    static const QHash<QString, QString> questions = [] {
        // Several pages may lead to one question, as stepSetAccrual1 to stepSetAccrual4 all give
        // "Accrual". A page id must appear once, because a later insert with the same key replaces
        // the earlier value.
        const char* pairs[][2] = {
            {"stepSetServices1", "ProductsServices"},
            {"stepManufacturer1", "Manufacture"},
            {"stepRetail1", "Retail"},
            {"stepSetB2B", "ConsumerOrCompany"},
            {"stepSetNonprofit1", "NonProfit"},
            {"stepSetChannels", "Channels"},
            {"stepSetStartup1", "Startup"},
            {"stepSetSimplePlan1", "SimplePlan"},
            {"stepSetFinancials1", "SimpleFinancials"},
            {"stepSetQuickbooks1", "QuickBooks"},
            {"stepSetAnnualDetail1", "AnnualDetail"},
            {"stepSetLongterm1", "StandardTerm"},
            {"stepSetVAT", "vat_pp"},
            {"stepSetSbUnits1", "SalesByUnits"},
            {"stepSetSbUnits2", "SalesByUnits"},
            {"stepSetSbUnits3", "SalesByUnits"},
            {"stepSetReceivables1", "Receivables"},
            {"stepSetInventory1", "Inventory"},
            {"stepSetReceivables2", "Receivables"},
            {"stepSetInventory2", "Inventory"},
            {"stepSetAccrual1", "Accrual"},
            {"stepSetAccrual2", "Accrual"},
            {"stepSetAccrual3", "Accrual"},
            {"stepSetAccrual4", "Accrual"},
            {"stepSetFunctional1", "ExpenseCategories"},
            {"stepSetFunctional2", "ExpenseCategories"},
            {"stepSetbyPeople1", "PersonnelbyPeople"},
            {"stepSetbyPeople2", "PersonnelbyPeople"},
            {"stepSetbyPeople3", "PersonnelbyPeople"},
            {"stepSetOtherIncome1", "NetOtherIncome"},
            {"stepSetOtherIncome2", "NetOtherIncome"},
            {"stepSetSalesBreakdown", "SalesBreakdown"},
            {"stepSetSalesB1", "SalesBreakdown1"},
            {"stepSetSalesB2", "SalesBreakdown2"},
            {"stepSetSalesB3", "SalesBreakdown3"},
            {"stepSetExpenseBreakdown", "ExpenseBreakdown"},
            {"stepSetExpenseB1", "ExpenseBreakdown1"},
            {"stepSetExpenseB2", "ExpenseBreakdown2"},
            {"stepSetExpenseB3", "ExpenseBreakdown3"},
        };
        QHash<QString, QString> map;
        for (const auto& pair : pairs)
            map.insert(QString::fromLatin1(pair[0]).toLower(), QString::fromLatin1(pair[1]));
        return map;
    }();
    // An id without an entry, such as stepIntro or stepSetVATRate, yields a default-constructed,
    // empty string.
    return questions.value(page.toLower());
}

// Works by exclusion: a page counts when the body carries it and it is not one of the three intro
// pages, so a new step becomes a setting page as soon as it joins the sequence. It needs no entry
// in questionOf: stepSetStartdate1 gives true here and an empty question there. Unlike questionOf,
// the match is case-sensitive, so "stepsetvat" gives false.
bool isSettingPage(const QString& id)
{
    static const QStringList notSetting = {
        QStringLiteral("stepIntro"), QStringLiteral("stepSummaryIntro"), QStringLiteral("stepConcludeIntro")};
    return bodyPages().contains(id) && !notSetting.contains(id);
}

} // namespace Wxn8_SettingRZK
