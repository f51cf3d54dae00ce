/*
 * Drives the accounting import by a step number shared with the owner: next() reads the current
 * page's answers into members, checks them and has a show method build the following page through
 * enter(). Because the answers stay in members, a page visited again is filled with the earlier
 * choices. run() copies them onto the data exchange object, which exchange() gets from the holder
 * or makes itself. A refused company file or a failed import drops that object, and the next call
 * to exchange() obtains another.
 */
#include "Wxn8_ImportWizard/accounting/AccountingSequence.h"

#include "Wxn8_ImportWizard/WizardTexts.h"
#include "Wxn8_ImportWizard/accounting/AccountingPage.h"

#include "WXN8_QB2004/QBDataExchange.h"

#include "WXN8_PlanData/interfaces/IData.h"
#include "WXN8_PlanData/interfaces/IcolPlanSettings.h"
#include "WXN8_PlanData/interfaces/IcolTables.h"
#include "WXN8_PlanData/items/TableItem.h"
#include "WXN8_PlanData/items/ValueItem.h"
#include "WXN8_PlanData/plan/PlanData.h"
#include "WXN8_Wizard/Wizard.h"
#include "WXN8_Wizard/frmWizard.h"
#include "Wxn8_Port/PortLibrary.h"

#include "platform/com/ComError.h"

#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QSpinBox>

using namespace Qt::StringLiterals;
using WXN8_QB2004::QBDataExchange;

namespace Wxn8_ImportWizard {

namespace {

// Goes before the page name in text(), so the page "company" reads its texts from the group
// "qb-company".
const QString kGroup = u"qb-"_s;
const QString kSales = u"20000000000000000000000000000400"_s;
const QString kPersonnel = u"20000000000000000000000000000500"_s;
const QString kExpenses = u"20000000000000000000000000000600"_s;
const QString kRzkExpenses = u"20000000000000000000000000003500"_s;
const QString kPast = u"20000000000000000000000000000800"_s;

QString text(const QString& page, const QString& id)
{
    return WizardTexts::text(kGroup + page, id);
}

// Accepts months past December, so the last month of a year can be asked for as first + 11: April
// gives 4 + 11 = 15, which wraps to 3, March. Zero or less gives an empty text.
QString monthName(int month)
{
    while (month > 12)
        month -= 12;
    static const QStringList kMonths = {u"January"_s,
                                        u"February"_s,
                                        u"March"_s,
                                        u"April"_s,
                                        u"May"_s,
                                        u"June"_s,
                                        u"July"_s,
                                        u"August"_s,
                                        u"September"_s,
                                        u"October"_s,
                                        u"November"_s,
                                        u"December"_s};
    return month >= 1 ? kMonths.value(month - 1) : QString();
}

} // namespace

AccountingSequence::AccountingSequence(WXN8_Wizard::Wizard* wizard, WXN8_PlanData::PlanData* plan, qint16& currentId)
    : m_wizard(wizard), m_plan(plan), m_currentId(currentId)
{
}

// The session is released even when the exchange came from the holder, since the holder may keep
// the object itself alive.
AccountingSequence::~AccountingSequence()
{
    if (m_exchange)
        m_exchange->ReleaseSession();
}

// Lists seven years, latest first, from startingYear + 3 down to startingYear - 3. A fiscal year
// that begins after January ends in the next calendar year, so for April and 2025 the entry at
// index 3 reads "April 2025 to March 2026". run() turns the index back into a year, so the order
// and the span must match its arithmetic.
QStringList AccountingSequence::fiscalYears(qint16 firstMonth, qint16 startingYear)
{
    const QString first = monthName(firstMonth);
    const QString last = monthName(firstMonth + 11);
    const int carry = firstMonth != 1 ? 1 : 0;
    QStringList entries;
    for (int y = startingYear + 3; y >= startingYear - 3; --y)
        entries << first + u' ' + QString::number(y) + u" to "_s + last + u' ' + QString::number(y + carry);
    return entries;
}

std::shared_ptr<QBDataExchange> AccountingSequence::exchange()
{
    if (m_exchange)
        return m_exchange;
    std::shared_ptr<QBDataExchange> held;
    // A directly connected slot fills held through the reference before emit returns; with nothing
    // connected it stays null and the branch below makes an exchange.
    emit RequestQBDAtaExchange(held);
    if (!held) {
        // No holder: an exchange of our own, bound to the plan.
        held = std::make_shared<QBDataExchange>();
        held->setWXNPlanData(m_plan);
        held->setWXNProduct(QBDataExchange::QBWXN_VZT);
        held->setWXNStartingMonth(planSetting(u"StartingMonth"_s));
        held->setWXNStartingYear(planSetting(u"StartingYear"_s));
    }
    m_exchange = held;
    return m_exchange;
}

// A missing plan, missing data and a lookup that raises all count as "not held", so the pages
// leave that input out instead of failing.
bool AccountingSequence::planHolds(const QString& tableId) const
{
    try {
        return m_plan && m_plan->Data() && m_plan->Data()->Tables() && m_plan->Data()->Tables()->Item(tableId);
    } catch (const com::ComError&) {
        return false;
    }
}

// Gives 0 for a setting that is absent or cannot be read, which callers cannot tell from a stored
// 0.
qint16 AccountingSequence::planSetting(const QString& name) const
{
    try {
        if (m_plan && m_plan->Data() && m_plan->Data()->PlanSettings()->Exists(name))
            return qint16(m_plan->Data()->PlanSettings()->Item(name)->Value().toInt());
    } catch (const com::ComError&) {
    }
    return 0;
}

void AccountingSequence::inform(const QString& message) const
{
    QString caption = WizardTexts::title();
    Wxn8_Port::PortLibrary::ShowMessage(message, Wxn8_Port::PortLibrary::Information, caption);
}

// Adds the page to the wizard on the first visit, under "key_" and its number, and sets the texts
// of the group. Callers add their inputs to the returned page and then show it. Raises when the
// wizard's current page is not an AccountingPage.
AccountingPage* AccountingSequence::enter(Page page, const QString& group)
{
    const QString id = u"key_%1"_s.arg(page);
    if (!m_wizard->StepExists(id))
        m_wizard->AddControl(u"Wxn8_ImportWizard.AccountingPage"_s, text(group, u"title"_s), id, false);
    // next() switches on this number; as a reference it also updates the owner's variable.
    m_currentId = page;
    auto* shown = qobject_cast<AccountingPage*>(m_wizard->currentPage());
    if (!shown)
        com::raiseError(com::ComError::ObjectRequired);
    // A page reached again after Back is built afresh.
    for (QObject* child : shown->children()) {
        if (child->isWidgetType() && child->objectName() != u"Title"_s && child->objectName() != u"Instruction"_s &&
            child->objectName() != u"Footer"_s)
            delete child;
    }
    shown->setTexts(text(group, u"sub-title"_s), text(group, u"instruction"_s), text(group, u"footer"_s));
    m_wizard->setBackEnabled(true);
    return shown;
}

void AccountingSequence::next()
{
    // Null when the current page is of another type; the cases below then keep the earlier answer
    // or fall back to a default.
    auto* page = qobject_cast<AccountingPage*>(m_wizard->currentPage());
    switch (m_currentId) {
    case 1:
        showCompany();
        break;
    case Company:
        if (page && page->Path())
            m_company = page->Path()->text().trimmed();
        if (acceptCompany())
            showContents();
        break;
    case Contents:
        m_contents = page ? page->checkedKeys() : QStringList();
        if (m_contents.isEmpty()) {
            inform(text(u"forecast-type"_s, u"nothing"_s));
            break;
        }
        showFiscalYears();
        break;
    case FiscalYear:
        // Without a list the fallback is index 3, the plan's own first year.
        m_yearIndex = page && page->Choices() ? page->Choices()->currentIndex() : 3;
        showGrowth();
        break;
    case Growth:
        if (page) {
            const QStringList keys = {u"growth-sales"_s, u"growth-cogs"_s, u"growth-expenses"_s, u"growth-personnel"_s};
            // A rate box is absent when the plan lacks the table it belongs to. Its rate then
            // becomes 0, so a value from an earlier pass does not linger.
            for (int i = 0; i < 4; ++i)
                m_rates[size_t(i)] = page->rate(keys.at(i)) ? page->rate(keys.at(i))->value() : 0;
        }
        enter(Ready, u"ready-to-import"_s)->show();
        break;
    case Ready:
        run();
        break;
    case Outcome:
        m_wizard->Finish();
        break;
    default:
        break;
    }
}

void AccountingSequence::showCompany()
{
    AccountingPage* page = enter(Company, u"company"_s);
    page->addPath(m_company, text(u"company"_s, u"browse-button"_s));
    // The exchange is fetched at the click and not when the page is built, so a click after a
    // refused file uses the exchange that replaced the dropped one. An empty answer from the
    // dialog leaves the path box as it was.
    connect(page, &AccountingPage::browse, this, [this, page] {
        const QString chosen = exchange()->ShowDialog(QBDataExchange::dlg_SelectQBcompany).toString();
        if (!chosen.isEmpty())
            page->Path()->setText(chosen);
    });
    m_wizard->setBackEnabled(true);
    page->show();
}

// Opens the chosen company file and returns whether the sequence may go on. The old session is
// released before the path changes, and QBCompany() is then called for its effect on the error
// number. On a refusal the user sees the reason and stays on the page.
bool AccountingSequence::acceptCompany()
{
    if (m_company.isEmpty()) {
        inform(text(u"company"_s, u"choose"_s));
        return false;
    }
    const auto qb = exchange();
    qb->ReleaseSession();
    qb->setQBCompany(m_company);
    // Cleared so that the number tested below comes from this attempt and not from an earlier one.
    qb->setErrorNumber(0);
    qb->QBCompany();
    // An unknown fiscal month does not stop the import; showFiscalYears() has a substitute for it.
    if (qb->ErrorNumber() != 0 && qb->ErrorNumber() != QBDataExchange::kFiscalMonthUnknown) {
        inform(qb->ErrorDescription());
        // The next try opens a new session.
        m_exchange.reset();
        emit DestroyQB();
        return false;
    }
    return true;
}

void AccountingSequence::showContents()
{
    const auto qb = exchange();
    AccountingPage* page = enter(Contents, u"forecast-type"_s);
    // On the first visit m_contents is empty and the offered boxes start ticked; later on the ones
    // chosen before are ticked. What is not offered gets no box, so checkedKeys() cannot return
    // it.
    const auto offer = [&](const QString& key, bool offered) {
        if (offered)
            page->addCheck(key, text(u"forecast-type"_s, key), m_contents.isEmpty() || m_contents.contains(key));
    };
    offer(u"sales_forecast"_s, planHolds(kSales));
    offer(u"expense_forecast"_s, planHolds(kExpenses) || planHolds(kRzkExpenses));
    // Personnel and past figures need both the plan's table and a major version above 1; run()
    // tests the version again before it includes them.
    offer(u"personnel_expense_forecast"_s, planHolds(kPersonnel) && qb->QBMajorVersion() > 1);
    offer(u"past"_s, planHolds(kPast) && qb->QBMajorVersion() > 1);
    page->show();
}

void AccountingSequence::showFiscalYears()
{
    const auto qb = exchange();
    AccountingPage* page = enter(FiscalYear, u"forecast-1st-fiscal"_s);
    // A first month of 0 means the exchange knows none, so the list is built as calendar years
    // starting in January.
    page->addChoices(
        fiscalYears(qb->QBStartingMonth() ? qb->QBStartingMonth() : qint16(1), planSetting(u"StartingYear"_s)),
        m_yearIndex);
    page->show();
}

void AccountingSequence::showGrowth()
{
    AccountingPage* page = enter(Growth, u"forecast-growth"_s);
    // The sales table alone brings two rates, for sales and for cost of goods, whereas expenses
    // count as held when either of two tables is there.
    const bool sales = planHolds(kSales);
    if (sales) {
        page->addRate(u"growth-sales"_s, text(u"forecast-growth"_s, u"growth-sales"_s), m_rates[0]);
        page->addRate(u"growth-cogs"_s, text(u"forecast-growth"_s, u"growth-cogs"_s), m_rates[1]);
    }
    if (planHolds(kExpenses) || planHolds(kRzkExpenses))
        page->addRate(u"growth-expenses"_s, text(u"forecast-growth"_s, u"growth-expenses"_s), m_rates[2]);
    if (planHolds(kPersonnel))
        page->addRate(u"growth-personnel"_s, text(u"forecast-growth"_s, u"growth-personnel"_s), m_rates[3]);
    page->show();
}

// Transfers the collected answers to the exchange, runs the import and shows the outcome page. The
// company is set and queried before its first fiscal month is read, because the months set below
// are taken from it.
void AccountingSequence::run()
{
    const auto qb = exchange();
    // Every choice is set on the exchange again: nothing from an earlier pass is relied upon.
    qb->setQBCompany(m_company);
    qb->QBCompany();
    const qint16 fiscalMonth = qb->QBStartingMonth();
    // A month of 0 is not passed on, which leaves the exchange with the starting months it already
    // has.
    if (fiscalMonth != 0) {
        qb->setStartingMonth(fiscalMonth);
        qb->setStartingMonth2(fiscalMonth);
    }
    // Reverses fiscalYears(): for a plan starting in 2025, index 0 gives 2025 + 3 - 0 = 2028 and
    // the default index 4 gives 2025 + 3 - 4 = 2024.
    qb->setStartingYear(qint16(planSetting(u"StartingYear"_s) + 3 - m_yearIndex));
    qb->setStartingYear2(qint16(qb->WXNStartingYear() + 1));
    qb->setIncludeIncomeAccounts(m_contents.contains(u"sales_forecast"_s));
    qb->setIncludeExpenseAccounts(m_contents.contains(u"expense_forecast"_s));
    qb->setIncludePersonnel(m_contents.contains(u"personnel_expense_forecast"_s) && qb->QBMajorVersion() > 1);
    qb->setIncludePastPerformance(m_contents.contains(u"past"_s) && qb->QBMajorVersion() > 1);
    qb->setGrowthRateIncome(qint16(m_rates[0]));
    qb->setGrowthRateCOGS(qint16(m_rates[1]));
    qb->setGrowthRateExpenses(qint16(m_rates[2]));
    qb->setGrowthRatePersonnel(qint16(m_rates[3]));
    qb->setBalancesImport(QBDataExchange::BalImport_Planned);
    m_succeeded = qb->Go();
    AccountingPage* page = nullptr;
    if (m_succeeded) {
        // The plan starts in the company's first fiscal month, and knows it took the company's figures; both only
        // after an import that succeeded and wrote rows.
        if (m_plan && m_plan->Data() && !qb->tablesWritten().isEmpty()) {
            m_plan->Data()->PlanSettings()->Add(u"QuickBooks"_s, true);
            if (fiscalMonth != 0)
                m_plan->Data()->PlanSettings()->Add(u"StartingMonth"_s, fiscalMonth);
        }
        // Go() can succeed without writing a table. The page then says that nothing was written,
        // and the plan's settings stay as they were.
        page = enter(Outcome, qb->tablesWritten().isEmpty() ? u"import-nothing-written"_s : u"import-complete"_s);
    } else {
        // The reason is read from the exchange before it is given up; the local qb keeps the
        // object alive until this method returns.
        const QString reason = qb->ErrorDescription();
        m_exchange.reset();
        emit DestroyQB();
        page = enter(Outcome, u"import-failed"_s);
        // enter() has just loaded the failure text, so its numbered place marker is still there to
        // take the reason.
        page->Instruction()->setText(page->Instruction()->text().arg(reason));
    }
    const QString instruction = page->Instruction()->text();
    page->Instruction()->setText(QString(instruction)
                                     .replace(u"#QBStartMonth#"_s, monthName(fiscalMonth))
                                     .replace(u"#QBEndMonth#"_s, monthName(fiscalMonth + 11)));
    page->show();
    // From here Next finishes the wizard, after a failure as well as after a success.
    m_wizard->setAtEnd(true);
    emit LogEvent(m_succeeded ? u"Import.Success"_s : u"Import.Failure"_s);
}

} // namespace Wxn8_ImportWizard
