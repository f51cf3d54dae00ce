/*
 * Leads the user through importing QuickBooks figures into a plan and runs the import at the end
 * of the walk. Steps replays that walk from its start: a page method counts itself through
 * isCurrentStep and, when the count meets m_currentId, fills its page and answers true, which ends
 * the walk. The answers in m_store decide which pages are counted, so one number can mean
 * different pages on different paths. At the last page runImport turns the answers into settings
 * of m_exchange, runs it and reports the outcome. Init must come before Steps, after the plan,
 * store and wizard are set.
 */
#include "Wxn8_ImportWizard/accounting/Quickbooks.h"

#include "Wxn8_ImportWizard/ImportWizard.h"
#include "Wxn8_ImportWizard/Steps.h"
#include "Wxn8_ImportWizard/WizardTexts.h"
#include "Wxn8_ImportWizard/accounting/AccountingSteps.h"
#include "Wxn8_ImportWizard/help/HelpLib.h"
#include "Wxn8_ImportWizard/steps/ChoiceSteps.h"
#include "Wxn8_ImportWizard/steps/GradeBox.h"
#include "Wxn8_ImportWizard/steps/MenuSteps.h"

#include "WXN8_PlanData/interfaces/IData.h"
#include "WXN8_PlanData/interfaces/IcolPlanSettings.h"
#include "WXN8_PlanData/items/OtherProperties.h"
#include "WXN8_PlanData/items/ValueItem.h"
#include "WXN8_PlanData/outline/OutlineNodeItem.h"
#include "WXN8_PlanData/outline/OutlineNodes.h"
#include "WXN8_PlanData/outline/PlanOutline.h"
#include "WXN8_PlanData/plan/PlanData.h"
#include "WXN8_PlanData/plan/PlanDataEnums.h"
#include "WXN8_QB2004/QBDataExchange.h"
#include "WXN8_Wizard/Wizard.h"
#include "WXN8_Wizard/frmWizard.h"
#include "WXN8_WizardFramework/Step.h"
#include "Wxn8_Port/PortLibrary.h"
#include "Wxn8_Port/document/PlanItems.h"

#include "platform/com/ComError.h"
#include "platform/com/Variant.h"
#include "platform/xml/XmlNode.h"
#include "platform/xml/XmlNodeList.h"

#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QPushButton>

using namespace Qt::StringLiterals;
using WXN8_QB2004::QBDataExchange;

namespace Wxn8_ImportWizard {

namespace {

// The text group for the page texts as well as for the words that errorText finds by number.
const QString kGroup = u"steps-quickbooks"_s;
// Ids by which planHolds and planHoldsBooksTable look for a table in the plan. The three whose
// names end in 2 serve balancesFlags alone.
const QString kSales = u"20000000000000000000000000000400"_s;
const QString kPersonnel = u"20000000000000000000000000000500"_s;
const QString kExpenses = u"20000000000000000000000000000600"_s;
const QString kPast = u"20000000000000000000000000000800"_s;
const QString kRzkExpenses = u"20000000000000000000000000003500"_s;
const QString kSales2 = u"21000000000000000000000000000400"_s;
const QString kExpenses2 = u"21000000000000000000000000000600"_s;
const QString kRzkExpenses2 = u"21000000000000000000000000003500"_s;
constexpr qint32 kHelpContext = 801;

// Raises instead of answering null, so the page methods use the result unchecked. Steps are keyed
// by number, so a page left under the same number by another path, with another control, would
// stop here.
template <class Control> Control* pageAs(QWidget* page)
{
    auto* control = qobject_cast<Control*>(page);
    if (!control)
        com::raise(com::ComError::TypeMismatch);
    return control;
}

} // namespace

Quickbooks::Quickbooks(QObject* parent) : QObject(parent) {}

// With no exchange held there is nothing to tell the holder: the failure paths in fiscalYear and
// runImport have emitted DestroyQB themselves after their reset.
Quickbooks::~Quickbooks()
{
    if (!m_exchange)
        return;
    m_exchange.reset();
    // Nothing may leave a destructor: the holder's own failures stay with it.
    try {
        emit DestroyQB();
    } catch (const std::exception&) {
    }
}

// The number is handed on by reference, so a caller must pass a variable it can spare, as
// replaceMonthFields does with its local month.
QString Quickbooks::GetMonth(qint16& Month)
{
    return ImportWizard::GetMonth(Month);
}

// Checks the three pointers that later methods use without a test, then keeps the edition in lower
// case because rzEdition compares it with lower-case words.
void Quickbooks::Init()
{
    if (!m_plan || !m_store || !m_wizard)
        com::raise(com::ComError::ObjectVariableNotSet);
    m_editionKey = Wxn8_Port::PlanItems::GetOtherSetting(WXN8_PlanData::prefPlan, u"EditionID"_s, m_plan).toLower();
}

// Clears m_shown but not m_counter, so a second call on the same object would go on counting from
// where the first one stopped.
void Quickbooks::Steps()
{
    m_shown = false;
    pass();
}

// ---- The walk ------------------------------------------------------------------------------------------------

bool Quickbooks::isCurrentStep()
{
    // Counts the page even when it is not the one wanted. Every page method must therefore call
    // this exactly once, before it decides anything, or the pages after it change their numbers.
    ++m_counter;
    // Once a page is in place no other may match, and the exchange it was filled from must not be
    // replaced below.
    if (m_shown)
        return false;
    // Enables Back on an ordinary page: for page 5 the limit is 4, and enterStep finds 4 < 5. For
    // page 2 the limit is raised to 2, and 2 < 2 leaves Back off. Smaller numbers are brought up
    // to 2 as well.
    m_backLimit = qint16(m_currentId - 1);
    if (m_currentId <= 2) {
        m_backLimit = 2;
        m_currentId = 2;
    }
    // The first pages leave no exchange of the plan behind; from the company file on, the holder's is used.
    if (m_currentId <= 3) {
        m_exchange = std::make_shared<QBDataExchange>();
        emit DestroyQB();
    } else {
        // The receiver fills m_exchange through the reference. It may hand over an exchange
        // without an open session, which is why pages reach it through company().
        emit RequestQBDAtaExchange(m_exchange);
    }
    return m_counter == m_currentId;
}

// Puts the page for the current count in place and answers it hidden, so that the user does not
// see it half filled; the caller fills it and then calls showStep. Only a caller for which
// isCurrentStep answered true may use it.
QWidget* Quickbooks::enterStep(const QString& control, const QString& title)
{
    // The key comes from the count, so a step visited before is found again under its number and
    // not added twice.
    const QString id = ImportWizard::StepKey(m_counter);
    if (!m_wizard->StepExists(id))
        m_wizard->AddControl(u"Wxn8_ImportWizard."_s + control, title, id, false);
    QWidget* page = m_wizard->currentPage();
    if (!page)
        com::raise(com::ComError::ObjectRequired);
    page->setVisible(false);
    // Set once the page is in place: adding a page enables Back of its own accord.
    m_wizard->setBackEnabled(m_backLimit < m_counter);
    // Takes the number from the wizard's own step, so that m_currentId names the page really in
    // place; the count serves when the wizard has no current step.
    const auto step = m_wizard->CurrentStep();
    m_currentId = step ? ImportWizard::StepNumber(step->ID()) : m_counter;
    // From here on isCurrentStep answers false for the rest of the walk.
    m_shown = true;
    return page;
}

void Quickbooks::showStep() const
{
    if (QWidget* page = m_wizard->currentPage())
        page->setVisible(true);
}

// Moves the wanted number on so that the next page counted matches. With page 4 wanted and
// skipped, m_currentId becomes 5, and the next page counts as 5. The skipped page keeps its
// number, so later pages are numbered alike whether it shows or not.
void Quickbooks::skipStep()
{
    ++m_currentId;
}

// Used when the wanted page cannot be entered: the number goes back to the page the user is still
// on, so the next press of Next tries the same page again.
void Quickbooks::stepBack()
{
    --m_currentId;
}

QString Quickbooks::text(const QString& page, const QString& id) const
{
    return WizardTexts::text(kGroup, page, id);
}

// Puts month names in place of fields written between two # signs. A name it does not know is
// replaced too, with what GetMonth gives for 0, so callers must fill other fields such as
// #QBStartYear# first. Text that may itself hold a # goes in afterwards.
QString Quickbooks::replaceMonthFields(QString text) const
{
    // Without an exchange the first month counts as 0, the same number an unknown field gets.
    const qint16 first = m_exchange ? m_exchange->QBStartingMonth() : qint16(0);
    qsizetype from = 0;
    for (;;) {
        const qsizetype open = text.indexOf(u'#', from);
        const qsizetype close = open < 0 ? -1 : text.indexOf(u'#', open + 1);
        // A single # without a partner ends the search and stays in the text.
        if (close < 0)
            break;
        const QString name = text.mid(open + 1, close - open - 1);
        qint16 month = 0;
        if (name == u"QBStartMonth"_s)
            month = first;
        else if (name == u"QBEndMonth"_s)
            month = qint16(first + 11);
        // Replaces each occurrence of this field at once. The end month can pass 12 on its way to
        // GetMonth: a year that starts in month 4 gives 4 + 11 = 15.
        text.replace(u'#' + name + u'#', GetMonth(month));
        // The search resumes where the field stood, since the text after it has moved.
        from = open;
    }
    return text;
}

void Quickbooks::message(const QString& prompt) const
{
    QString title = WizardTexts::title();
    Wxn8_Port::PortLibrary::ShowMessage(
        prompt, Wxn8_Port::PortLibrary::HelpButton, title, [] { HelpLib::ShowContext(kHelpContext, QString()); });
}

QString Quickbooks::errorText(qint32 number) const
{
    return WizardTexts::text(kGroup, u"Error"_s + QString::number(number));
}

bool Quickbooks::planHolds(const QString& id) const
{
    return AccountingSteps::planHolds(m_plan, id);
}

// Answers true also for a table the plan does not show yet but whose outline node depends on a
// QuickBooks property. Asking planHolds alone would keep the choice from a plan that has never had
// an import.
bool Quickbooks::planHoldsBooksTable(const QString& id) const
{
    if (planHolds(id))
        return true;
    // A table that shows only with an accounting program is held still: a run that writes it tells the plan of one.
    const auto nodes = m_plan->Outline()->itemNodes();
    const auto node = nodes ? nodes->Item(QVariant(id)) : nullptr;
    const auto properties = node ? node->ItemProperties() : nullptr;
    if (!properties)
        return false;
    for (const auto& property : properties->items()) {
        // Only a property used to qualify the node counts, and its name matches in any letter
        // case.
        if (property->UseToQualify() && property->Name().compare(u"QuickBooks"_s, Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

bool Quickbooks::salesByUnits() const
{
    // Books hold amounts: on a plan that sells by units they would add to the units, so they stay out.
    return AccountingSteps::planSetting(m_plan, u"SalesByUnits"_s);
}

bool Quickbooks::salesOffered() const
{
    return planHolds(kSales) && !salesByUnits();
}

// Tells the user why the sales choice is missing: on a plan that sells by units a sentence is
// added, worded for a non-profit or a profit plan. Otherwise the page's own footer stands alone.
QString Quickbooks::footer(const QString& page) const
{
    QString footer = text(page, u"footer"_s);
    if (salesByUnits()) {
        const bool funding = AccountingSteps::planSetting(m_plan, u"NonProfit"_s);
        footer += u' ' + text(u"sales-by-units"_s, funding ? u"nonprofit"_s : u"profit"_s);
    }
    return footer;
}

// Either expense table is enough for offering expenses. Only the first can count while it is still
// hidden.
bool Quickbooks::planHoldsExpenses() const
{
    return planHoldsBooksTable(kExpenses) || planHolds(kRzkExpenses);
}

bool Quickbooks::rzEdition() const
{
    return m_editionKey == u"zubens"_s || m_editionKey == u"zubeng"_s;
}

// The run applies the answers of the path the walk takes now, never those of a path left by Back.
bool Quickbooks::forecastPath() const
{
    // These editions are never asked for forecast or past figures once they have picked their
    // tables, so the answer about tables alone puts them on the forecast path.
    if (rzEdition() && m_store->Exists(QBForecastType))
        return true;
    return AccountingSteps::chosen(*m_store, QBHistorical, u"optionforecast"_s);
}

// The forecast path takes precedence, so the two can never both be true, even when the store holds
// answers from both.
bool Quickbooks::pastPath() const
{
    return !forecastPath() && AccountingSteps::chosen(*m_store, QBHistorical, u"optionpast"_s);
}

// Needs the yes as well as a year from the second list. A year left in the store after the user
// went back and chose no is thus ignored.
bool Quickbooks::secondYear() const
{
    return forecastPath() && !rzEdition() && AccountingSteps::planSetting(m_plan, u"AnnualDetail"_s) &&
           AccountingSteps::chosen(*m_store, QBForecast2nd, u"optionyes"_s) && m_store->Exists(QBForecast2ndFiscal);
}

// Repeats the conditions under which pass shows expenseAccounts, so that a selection left in the
// store by another path is not applied. A change to those conditions in pass must be made here
// too.
bool Quickbooks::expenseListOnWalk() const
{
    if (!m_store->Exists(QBRzSelectedExpenses))
        return false;
    if (rzEdition() && m_store->Exists(QBForecastType))
        return AccountingSteps::chosen(*m_store, QBForecastType, u"expense_forecast"_s);
    if (forecastPath())
        return AccountingSteps::chosen(*m_store, QBForecastType, u"expense_forecast"_s) && planHolds(kRzkExpenses);
    if (pastPath())
        return AccountingSteps::chosen(*m_store, QBPastType, u"expense"_s) && planHolds(kRzkExpenses);
    return false;
}

QString Quickbooks::companyPath() const
{
    return m_store->Exists(FilePath) ? m_store->item(FilePath).toString().trimmed() : QString();
}

// The way to an exchange with its company file open. A session already open is left as it is. With
// no path, or when the file does not open, the answer has no session, so callers that depend on
// one must ask IsSessionOpen.
QBDataExchange& Quickbooks::company()
{
    if (!m_exchange)
        com::raise(com::ComError::ObjectVariableNotSet);
    // The holder's exchange may be a fresh one: it opens the company file chosen on its page.
    if (!m_exchange->IsSessionOpen() && !companyPath().isEmpty()) {
        m_exchange->setQBCompany(companyPath());
        m_exchange->EnsureSession();
        takePlanMonthWhenUnknown(*m_exchange);
    }
    return *m_exchange;
}

// Turns the unknown fiscal month from an error into a usable month, and answers whether it did.
// Other errors are left in place for the caller to report.
bool Quickbooks::takePlanMonthWhenUnknown(QBDataExchange& qb)
{
    if (qb.ErrorNumber() != QBDataExchange::kFiscalMonthUnknown)
        return false;
    // The pages' months, the lists' years and the run's months then follow the plan's year, never a blank month.
    const qint16 planMonth = qb.WXNStartingMonth();
    // A plan month outside 1..12 gives way to January: 7 stays 7, while 0 becomes 1.
    qb.setQBStartingMonth(planMonth >= 1 && planMonth <= 12 ? planMonth : qint16(1));
    // Cleared because the month is now settled; left standing, the number could be reported later
    // as the run's own failure.
    qb.setErrorNumber(0);
    qb.setErrorDescription(QString());
    return true;
}

// The order of the calls here is the order and numbering of the pages. A branch may read only
// answers given on pages before it, and a condition must give the same result on each replay, or
// the wanted number would land on another page.
void Quickbooks::pass()
{
    if (instruction(u"introduction"_s) || setting())
        return;
    // The user declined, so the walk has one closing page and then ends the wizard; no company
    // file is asked for.
    if (AccountingSteps::chosen(*m_store, QBSetting, u"optiondont"_s)) {
        if (!settingEnd())
            finish();
        return;
    }
    if (companyFile() || fiscalYear())
        return;
    // These editions choose tables directly and have neither a past path nor a second forecast
    // year.
    if (rzEdition()) {
        if (forecastType(true))
            return;
        // Without an answer about the tables the walk goes on to the historical page, as in other
        // editions.
        if (m_store->Exists(QBForecastType)) {
            if (AccountingSteps::chosen(*m_store, QBForecastType, u"expense_forecast"_s) && expenseAccounts())
                return;
            if (fiscalList(u"forecast-1st-fiscal"_s, QBForecast1stFiscal) || growth() ||
                instruction(u"ready-to-import"_s) || runImport() || finish())
                return;
        }
    }
    if (historical())
        return;
    if (AccountingSteps::chosen(*m_store, QBHistorical, u"optionforecast"_s)) {
        if (forecastType(false))
            return;
        // The account list adds a page only when expenses are ticked and the plan holds that
        // table. If the year list would be page 7 without it, it is page 8 with it, and what
        // follows moves along.
        if (m_store->Exists(QBForecastType) &&
            AccountingSteps::chosen(*m_store, QBForecastType, u"expense_forecast"_s) && planHolds(kRzkExpenses) &&
            expenseAccounts())
            return;
        if (fiscalList(u"forecast-1st-fiscal"_s, QBForecast1stFiscal))
            return;
        // A second forecast year is asked for only when the plan keeps its years in detail; the
        // list of years then follows a yes.
        if (AccountingSteps::planSetting(m_plan, u"AnnualDetail"_s)) {
            if (forecast2nd())
                return;
            if (AccountingSteps::chosen(*m_store, QBForecast2nd, u"optionyes"_s) &&
                fiscalList(u"forecast-2nd-fiscal"_s, QBForecast2ndFiscal))
                return;
        }
        if (growth() || instruction(u"ready-to-import"_s) || runImport())
            return;
        finish();
    } else if (AccountingSteps::chosen(*m_store, QBHistorical, u"optionpast"_s)) {
        if (pastType())
            return;
        if (m_store->Exists(QBPastType) && AccountingSteps::chosen(*m_store, QBPastType, u"expense"_s) &&
            planHolds(kRzkExpenses) && expenseAccounts())
            return;
        if (instruction(u"ready-to-import"_s) || runImport())
            return;
        finish();
    }
}

// ---- Pages ---------------------------------------------------------------------------------------------------

bool Quickbooks::instruction(const QString& page)
{
    // Shared by the pages that only show text, which store no answer; the name picks both title
    // and text.
    if (!isCurrentStep())
        return false;
    auto* step = pageAs<InstructionStep>(enterStep(u"Instruction"_s, text(page, u"title"_s)));
    step->Instruction()->setText(text(page, u"instruction"_s));
    showStep();
    return true;
}

// Asks whether to import at all. A plan already marked with QuickBooks, which writePlanSettings
// does after a run that wrote figures, is not asked again.
bool Quickbooks::setting()
{
    if (!isCurrentStep())
        return false;
    if (AccountingSteps::planSetting(m_plan, u"QuickBooks"_s)) {
        skipStep();
        return false;
    }
    const QString page = u"setting"_s;
    auto* step = pageAs<MultiRadio>(enterStep(u"MultiRadio"_s, text(page, u"title"_s)));
    step->setUserSet(m_store);
    step->setUserSetID(QBSetting);
    step->Title()->setText(text(page, u"sub-title"_s));
    step->Footer()->setText(text(page, u"footer"_s));
    step->AddChoice(u"optiondont"_s, text(page, u"optiondont"_s), m_helpBase + 622);
    step->AddChoice(u"optionimport"_s, text(page, u"optionimport"_s), m_helpBase + 621);
    step->Init();
    showStep();
    return true;
}

// Closing page for a user who chose not to import; marking the wizard as at its end makes this the
// last page.
bool Quickbooks::settingEnd()
{
    if (!isCurrentStep())
        return false;
    const QString page = u"settingend"_s;
    auto* step = pageAs<InstructionStep>(enterStep(u"Instruction"_s, text(page, u"title"_s)));
    step->Instruction()->setText(text(page, u"instruction"_s));
    m_wizard->setAtEnd(true);
    showStep();
    return true;
}

// Stores the path under FilePath, which companyPath trims and each later pass uses to open the
// file again. Nothing is opened here: a wrong path comes to light in fiscalYear.
bool Quickbooks::companyFile()
{
    if (!isCurrentStep())
        return false;
    const QString page = u"company"_s;
    auto* step = pageAs<GetFileStep>(enterStep(u"GetFile"_s, text(page, u"title"_s)));
    step->Title()->setText(text(page, u"sub-title"_s));
    step->Instruction()->setText(text(page, u"instruction"_s));
    step->Command()->setText(text(page, u"browse-button"_s));
    const QString path = companyPath();
    step->setUserSet(m_store);
    step->setUserSetID(FilePath);
    step->Text()->setText(path);
    // The exchange's own dialog finds the file; a cancelled dialog keeps the path typed.
    QLineEdit* box = step->Text();
    // Captures the text box alone and makes an exchange of its own, so a later press of Browse
    // does not depend on this object or on m_exchange.
    step->setBrowser([box] {
        QBDataExchange chooser;
        const QString chosen = chooser.ShowDialog(QBDataExchange::dlg_SelectQBcompany).toString();
        return chosen.isEmpty() ? box->text() : chosen;
    });
    showStep();
    return true;
}

// Opens the chosen file before its page is decided, which makes it the check on the company page
// as well. There are three outcomes: back to the company page with a message, no page because the
// months agree, or a page that tells of the month.
bool Quickbooks::fiscalYear()
{
    if (!isCurrentStep())
        return false;
    if (!m_exchange)
        com::raise(com::ComError::ObjectVariableNotSet);
    const QString path = companyPath();
    // Answers true without entering a page: the walk stops and the company page stays in place.
    if (path.isEmpty()) {
        stepBack();
        message(text(u"company"_s, u"choose"_s));
        return true;
    }
    // A session of its own on the file chosen now, whatever an earlier pass opened.
    QBDataExchange& qb = *m_exchange;
    // The month and error are cleared along with the session, so that what is read below comes
    // from this file and not from one opened earlier.
    qb.ReleaseSession();
    qb.setQBStartingMonth(0);
    qb.setErrorNumber(0);
    qb.setErrorDescription(QString());
    qb.setQBCompany(path);
    // Called for its effect, not its result: the error number is read straight after it.
    qb.QBCompany();
    const qint32 error = qb.ErrorNumber();
    if (error != 0 && error != QBDataExchange::kFiscalMonthUnknown) {
        // An unknown fiscal month is not a failure, as the plan's month can stand in for it. Any
        // other error sends the user back to choose a file.
        stepBack();
        message(QString(qb.ErrorDescription() + u"\n\n"_s + errorText(error)).trimmed());
        // The next Next opens a new session.
        m_exchange.reset();
        emit DestroyQB();
        return true;
    }
    // The page says when the company's year is taken to start in the plan's first month.
    const bool monthUnknown = takePlanMonthWhenUnknown(qb);
    // The substitute month may equal the plan's own, for instance both 4. Without the first test
    // the page would then be skipped and the user never told that the month was assumed.
    if (!monthUnknown && qb.StartingMonth() == qb.QBStartingMonth()) {
        skipStep();
        return false;
    }
    const QString page = u"fiscalyear"_s;
    auto* step = pageAs<InstructionStep>(enterStep(u"Instruction"_s, text(page, u"title"_s)));
    step->Instruction()->setText(
        replaceMonthFields(text(page, monthUnknown ? u"instruction-month-unknown"_s : u"instruction"_s)));
    showStep();
    return true;
}

bool Quickbooks::historical()
{
    if (!isCurrentStep())
        return false;
    const QString page = u"historical"_s;
    auto* step = pageAs<MultiRadio>(enterStep(u"MultiRadio"_s, text(page, u"title"_s)));
    step->setUserSet(m_store);
    step->setUserSetID(QBHistorical);
    step->Title()->setText(text(page, u"sub-title"_s));
    step->Footer()->setText(text(page, u"footer"_s));
    step->AddChoice(u"optionforecast"_s, text(page, u"optionforecast"_s), m_helpBase + 611);
    step->AddChoice(u"optionpast"_s, text(page, u"optionpast"_s), m_helpBase + 612);
    step->Init();
    showStep();
    return true;
}

// Serves two pages that share one store key, so applyChoices reads the same ids for both. The
// tables page offers expenses without asking what the plan holds; the other offers only what the
// plan can take.
bool Quickbooks::forecastType(bool rzTables)
{
    if (!isCurrentStep())
        return false;
    const QString page = rzTables ? u"rz-tables"_s : u"forecast-type"_s;
    auto* step = pageAs<MultiCheckBox>(enterStep(u"MultiCheckBox"_s, text(page, u"title"_s)));
    step->setUserSet(m_store);
    step->setUserSetID(QBForecastType);
    step->Title()->setText(text(page, u"sub-title"_s));
    step->Footer()->setText(footer(page));
    // Only the wording and the help differ for a non-profit plan. The id stays sales_forecast, so
    // the run need not know which was shown.
    const auto addSales = [&] {
        if (AccountingSteps::planSetting(m_plan, u"NonProfit"_s))
            step->AddChoice(u"sales_forecast"_s, text(page, u"funding_forecast"_s), m_helpBase + 502);
        else
            step->AddChoice(u"sales_forecast"_s, text(page, u"sales_forecast"_s), m_helpBase + 501);
    };
    if (rzTables) {
        if (!salesByUnits())
            addSales();
        step->AddChoice(u"expense_forecast"_s, text(page, u"expense_forecast"_s), m_helpBase + 503);
    } else {
        if (salesOffered())
            addSales();
        if (planHoldsExpenses())
            step->AddChoice(u"expense_forecast"_s, text(page, u"expense_forecast"_s), m_helpBase + 503);
        // Personnel needs a major version above 1, a test applyChoices repeats. The plan is asked
        // first, so the company file is not opened for a plan without that table.
        if (planHolds(kPersonnel) && company().QBMajorVersion() > 1)
            step->AddChoice(
                u"personnel_expense_forecast"_s, text(page, u"personnel_expense_forecast"_s), m_helpBase + 504);
    }
    step->Init();
    showStep();
    return true;
}

// Offers the kinds of past figures that the plan and the books' version allow. Sales and past
// performance need a major version above 1, as in applyChoices; expenses and personnel do not.
bool Quickbooks::pastType()
{
    if (!isCurrentStep())
        return false;
    const QString page = u"past-type"_s;
    auto* step = pageAs<MultiCheckBox>(enterStep(u"MultiCheckBox"_s, text(page, u"title"_s)));
    step->setUserSet(m_store);
    step->setUserSetID(QBPastType);
    step->Title()->setText(text(page, u"sub-title"_s));
    step->Footer()->setText(footer(page));
    const qint16 major = company().QBMajorVersion();
    if (salesOffered() && major > 1) {
        if (AccountingSteps::planSetting(m_plan, u"NonProfit"_s))
            step->AddChoice(u"sales_cos"_s, text(page, u"funding_cos"_s), m_helpBase + 512);
        else
            step->AddChoice(u"sales_cos"_s, text(page, u"sales_cos"_s), m_helpBase + 511);
    }
    // One expense choice, whichever expense table the plan holds.
    if (planHoldsBooksTable(kExpenses))
        step->AddChoice(u"expense"_s, text(page, u"expense"_s), m_helpBase + 513);
    else if (planHolds(kRzkExpenses))
        step->AddChoice(u"expense"_s, text(page, u"rzk-expense"_s), m_helpBase + 513);
    if (planHolds(kPersonnel))
        step->AddChoice(u"personnel"_s, text(page, u"personnel"_s), m_helpBase + 514);
    if (planHolds(kPast) && major > 1)
        step->AddChoice(u"past"_s, text(page, u"past"_s), m_helpBase + 515);
    step->Init();
    showStep();
    return true;
}

// Lists the accounts in the order the exchange gives them. applyChoices matches a row to its
// account by position alone, so sorting or leaving out rows here would tick the wrong accounts.
bool Quickbooks::expenseAccounts()
{
    if (!isCurrentStep())
        return false;
    const QString page = u"rz-expenseaccounts"_s;
    auto* step = pageAs<MenuListbox>(enterStep(u"MenuListbox"_s, text(page, u"title"_s)));
    // A list left from an earlier visit gives way to what this page shows.
    if (m_store->Exists(QBRzSelectedExpenses))
        m_store->Remove(QBRzSelectedExpenses);
    step->setUserSet(m_store);
    step->setUserSetID(QBRzSelectedExpenses);
    step->Instruction()->setText(text(page, u"sub-title"_s));
    step->Footer()->setText(text(page, u"footer"_s));
    step->Listbox()->clear();
    const platform::xml::XmlNode list = company().SelectedExpenses();
    for (const platform::xml::XmlNode& account : list.selectNodes(u"/expenseAccounts/account"_s)) {
        step->Listbox()->addItem(account.selectSingleNode(u"name"_s).text());
        // The row just added is the last, at count - 1. Only the exact word True ticks it, the
        // same word applyChoices writes back.
        if (account.attribute(u"selected"_s) == u"True"_s)
            step->Listbox()->item(step->Listbox()->count() - 1)->setSelected(true);
    }
    showStep();
    return true;
}

// Serves the first and the second forecast year, told apart by the page name and the store key.
// The run passes chosenYear the years from the same YearsHeld, so the answer is read against the
// list it was chosen from.
bool Quickbooks::fiscalList(const QString& page, UserSetEnum key)
{
    if (!isCurrentStep())
        return false;
    auto* step = pageAs<MenuDropdown>(enterStep(u"MenuDropdown"_s, text(page, u"title"_s)));
    // The years the company file's transactions fall in, whatever year the plan starts in.
    const auto years = company().YearsHeld();
    AccountingSteps::fillFiscalYears(*step,
                                     m_store,
                                     key,
                                     AccountingSteps::fiscalYears(company().QBStartingMonth(), years),
                                     AccountingSteps::latestWithFigures(years),
                                     m_helpBase + 401,
                                     text(page, u"sub-title"_s),
                                     text(page, u"footer"_s));
    showStep();
    return true;
}

// Init comes after both the choices and the store key, as on the other pages with choices.
bool Quickbooks::forecast2nd()
{
    if (!isCurrentStep())
        return false;
    const QString page = u"forecast-2nd"_s;
    auto* step = pageAs<MultiRadio>(enterStep(u"MultiRadio"_s, text(page, u"title"_s)));
    step->Title()->setText(text(page, u"sub-title"_s));
    step->Footer()->setText(text(page, u"footer"_s));
    step->AddChoice(u"optionyes"_s, text(page, u"optionyes"_s), m_helpBase + 601);
    step->AddChoice(u"optionno"_s, text(page, u"optionno"_s), m_helpBase + 602);
    step->setUserSet(m_store);
    step->setUserSetID(QBForecast2nd);
    step->Init();
    showStep();
    return true;
}

// The rates shown follow what the plan can hold, not what was ticked on the earlier page. A rate
// for something not ticked does no harm, since applyChoices leaves that kind out of the run.
bool Quickbooks::growth()
{
    if (!isCurrentStep())
        return false;
    const QString page = u"forecast-growth"_s;
    auto* step = pageAs<GradeBox>(enterStep(u"GradeBox"_s, text(page, u"title"_s)));
    step->Instruction()->setText(text(page, u"sub-title"_s));
    step->Footer()->setText(text(page, u"footer"_s));
    step->GrowthSales()->setText(text(page, u"growth-sales"_s));
    step->GrowthCogs()->setText(text(page, u"growth-cogs"_s));
    step->GrowthExpenses()->setText(text(page, u"growth-expenses"_s));
    step->GrowthPersonnel()->setText(text(page, u"growth-personnel"_s));
    // Sales and their costs go together: a plan that sells by units shows neither rate.
    const bool sales = salesOffered();
    step->GrowthSales()->setVisible(sales);
    step->GrowthCogs()->setVisible(sales);
    step->GrowthPersonnel()->setVisible(planHolds(kPersonnel));
    step->GrowthExpenses()->setVisible(planHoldsExpenses());
    step->setUserSet(m_store);
    step->Init();
    showStep();
    return true;
}

// ---- The run -------------------------------------------------------------------------------------------------

void Quickbooks::applyChoices(bool& nothingChosen)
{
    // Also guarantees runImport an exchange, as company() raises when there is none.
    QBDataExchange& qb = company();
    qb.setQBCompany(companyPath());
    if (expenseListOnWalk()) {
        const auto list =
            std::dynamic_pointer_cast<ListSelection>(com::objectRefOf(m_store->item(QBRzSelectedExpenses)));
        platform::xml::XmlNode accounts = qb.SelectedExpenses();
        if (list && !accounts.isNull()) {
            // The list was filled from the same accounts in the same order.
            for (qint32 i = 1; i <= list->ListCount(); ++i) {
                // XPath counts from 1 and the list from 0, so account[1] takes its mark from
                // Selected(0).
                platform::xml::XmlNode account =
                    accounts.selectSingleNode(u"/expenseAccounts/account["_s + QString::number(i) + u']');
                if (!account.isNull())
                    account.setAttribute(u"selected"_s, list->Selected(i - 1) ? u"True"_s : u"False"_s);
            }
            qb.setSelectedExpenses(accounts);
        }
    }

    // The company's first month is used for both years and for the plan's side of the exchange, so
    // the months line up; runImport later reads it back for the plan's own setting.
    const qint16 month = qb.QBStartingMonth();
    qb.setStartingMonth(month);
    qb.setStartingMonth2(month);
    qb.setWXNStartingMonth(qb.StartingMonth());

    const bool forecast = forecastPath();
    // Without a session the books give no years: the run then fails with the session's reason.
    const bool session = qb.IsSessionOpen();
    const bool listed = forecast && m_store->Exists(QBForecast1stFiscal) && session;
    const auto years = session ? qb.YearsHeld() : QList<WXN8_AcctgTables::BookYear>();
    // The past path has no list of years and takes the plan's own. So does a forecast whose year
    // was not answered or whose session is not open.
    if (listed)
        qb.setStartingYear(AccountingSteps::chosenYear(*m_store, QBForecast1stFiscal, years));
    else
        qb.setStartingYear(qb.WXNStartingYear());
    // When no second year applies, the year after the plan's start is set: 2024 gives 2025.
    if (secondYear() && session)
        qb.setStartingYear2(AccountingSteps::chosenYear(*m_store, QBForecast2ndFiscal, years));
    else
        qb.setStartingYear2(qint16(qb.WXNStartingYear() + 1));
    qb.setUseAnnualColumnsUpdate(pastPath());

    // Everything is switched off first, because the exchange may be the holder's and carry choices
    // from an earlier run. On neither path they all stay off.
    qb.setIncludeIncomeAccounts(false);
    qb.setIncludeExpenseAccounts(false);
    qb.setIncludePersonnel(false);
    qb.setIncludePastPerformance(false);
    const auto ticked = [this](UserSetEnum key, const QString& choice) {
        return AccountingSteps::chosen(*m_store, key, choice);
    };
    if (forecast) {
        qb.setIncludeIncomeAccounts(ticked(QBForecastType, u"sales_forecast"_s));
        qb.setIncludeExpenseAccounts(ticked(QBForecastType, u"expense_forecast"_s));
        qb.setIncludePersonnel(ticked(QBForecastType, u"personnel_expense_forecast"_s) && qb.QBMajorVersion() > 1);
        // Reads a whole number with or without a percent sign: "5 %" gives 5. A missing answer
        // gives 0, as does text that is no whole number, such as "2.5".
        const auto rate = [this](UserSetEnum key) {
            return m_store->Exists(key) ? qint16(m_store->item(key).toString().remove(u'%').trimmed().toInt())
                                        : qint16(0);
        };
        qb.setGrowthRateIncome(rate(DEGrowthSales));
        qb.setGrowthRateCOGS(rate(DEGrowthCogs));
        qb.setGrowthRateExpenses(rate(DEGrowthExpenses));
        qb.setGrowthRatePersonnel(rate(DEGrowthPersonnel));
    } else if (pastPath()) {
        qb.setIncludeExpenseAccounts(ticked(QBPastType, u"expense"_s));
        qb.setIncludePersonnel(ticked(QBPastType, u"personnel"_s));
        qb.setIncludeIncomeAccounts(ticked(QBPastType, u"sales_cos"_s) && qb.QBMajorVersion() > 1);
        qb.setIncludePastPerformance(ticked(QBPastType, u"past"_s) && qb.QBMajorVersion() > 1);
    }
    // Judged by what the exchange will really do, not by the ticks. Personnel alone, ticked for a
    // forecast from books of major version 1, counts as nothing chosen.
    nothingChosen = !qb.IncludeIncomeAccounts() && !qb.IncludeExpenseAccounts() && !qb.IncludePersonnel() &&
                    !qb.IncludePastPerformance();
}

// Balances go to the planned side unless past figures are imported into a plan that holds the
// second sales table and one of the second expense tables.
qint16 Quickbooks::balancesFlags() const
{
    qint16 flags = QBDataExchange::BalImport_Planned;
    if (pastPath() && planHolds(kSales2) && (planHolds(kExpenses2) || planHolds(kRzkExpenses2)))
        flags = QBDataExchange::BalImport_Actual;
    // Can only join the planned flag: a second year needs the forecast path, the actual flag the
    // past path.
    if (secondYear())
        flags = qint16(flags + QBDataExchange::BalImport_2ndYear);
    return flags;
}

// Called only after a run that wrote tables. The month is passed in because the session it came
// from is closed by then.
void Quickbooks::writePlanSettings(qint16 month)
{
    const auto settings = m_plan->Data()->PlanSettings();
    // Both comparisons are made before the settings are written; afterwards they would find no
    // difference and the outline would not be refreshed.
    const bool told = AccountingSteps::planSetting(m_plan, u"QuickBooks"_s);
    const bool moved = settings->Item(u"StartingMonth"_s)->Value().toInt() != month;
    if (!told)
        settings->Add(u"QuickBooks"_s, true);
    settings->Add(u"StartingMonth"_s, month);
    // The outline's refresh brings the new settings into the workbook, whose months then follow the new start.
    if (!told || moved) {
        if (const auto outline = m_plan->Outline())
            outline->Refresh();
    }
}

// Runs the import while its page is being decided, then shows the outcome in that page. The plan's
// tables are moved to the new start month before the run and put back if it fails or the user
// declines; the plan's settings change only after figures were written.
bool Quickbooks::runImport()
{
    if (!isCurrentStep())
        return false;
    bool nothingChosen = false;
    applyChoices(nothingChosen);
    QBDataExchange& qb = *m_exchange;
    // The page for a run with nothing to bring in; the branches below replace it. That case counts
    // as a success, so its text gets no reason.
    QString page = u"import-noimport"_s;
    QString reason;
    QString instruction = u"instruction"_s;
    bool succeeded = true;
    WXN8_AcctgTables::StartMoved moved;
    QString typedFigures; // those the user let the run take out of the plan
    if (!nothingChosen) {
        qb.setBalancesImport(balancesFlags());
        // Read before the run, which closes the session the month comes from.
        const qint16 month = qb.StartingMonth();
        // The plan takes the company's first month: the rows from the books follow their months.
        const WXN8_AcctgTables::PlanStart from = AccountingSteps::planStart(m_plan);
        // Only the month changes. The start year remains the plan's.
        WXN8_AcctgTables::PlanStart start = from;
        start.month = month;
        WXN8_AcctgTables::PlanTables& tables = AccountingSteps::tablesOf(qb.planTables());
        moved = AccountingSteps::moveWithStart(m_plan, tables, start);
        // What the user typed leaves the plan with an import only when the user says so; else the run stops before
        // it reads the books.
        bool typedKept = false;
        if (!moved.typedLeft.isEmpty()) {
            // The typed figures are filled in last, so a # or a field name in the user's own text
            // is not taken for a field.
            typedFigures = AccountingSteps::typedFiguresLeft(moved);
            typedKept = !Wxn8_Port::PortLibrary::AskYesNo(
                replaceMonthFields(text(u"import-typed-figures"_s, u"question"_s)
                                       .replace(u"#QBStartYear#"_s, QString::number(start.year)))
                    .arg(typedFigures));
        }
        QMap<QString, QString> unwritten;
        // Declining is treated as a failure, with the typed figures as its reason, though the
        // books were never read.
        if (typedKept) {
            reason = typedFigures;
            succeeded = false;
        } else {
            if (!moved.before.isEmpty())
                AccountingSteps::tablesChanged(m_plan);
            unwritten = AccountingSteps::rowsFromBooks(tables);
            // The rows are gathered just before, while the tables do not yet hold what this run
            // writes; recordImported needs them afterwards.
            succeeded = qb.Go();
        }
        // Needed after a refusal too, because moveWithStart has already changed the tables when
        // the question is asked.
        if (!succeeded)
            AccountingSteps::putBack(m_plan, tables, moved.before);
        // After a refusal the error number is not asked, as no run has set it.
        const bool pastYears = !typedKept && qb.ErrorNumber() == QBDataExchange::kNoPastFigures;
        if (typedKept) {
            page = u"import-typed-figures"_s;
        } else if (!succeeded && (qb.ErrorNumber() == QBDataExchange::kNoFigures || pastYears)) {
            // Each path says where its years come from, and how to choose others.
            page = u"import-no-figures"_s;
            reason = qb.ErrorDescription();
            if (pastYears)
                instruction = u"instruction-past-performance"_s;
            else
                instruction = pastPath() ? u"instruction-past"_s : u"instruction-forecast"_s;
        } else if (!succeeded) {
            page = u"import-failed"_s;
            // The exchange's own words come first, then the text for the number; trimming drops
            // the blank lines when either is empty.
            reason = QString(qb.ErrorDescription() + u"\n\n"_s + errorText(qb.ErrorNumber())).trimmed();
        } else if (qb.tablesWritten().isEmpty()) {
            page = u"import-nothing-written"_s;
        } else {
            // The plan takes the company's first month, and knows it holds its figures, only after a run that
            // wrote them.
            writePlanSettings(month);
            AccountingSteps::recordImported(m_plan, tables, unwritten);
            page = u"import-complete"_s;
        }
    }
    // Entered only now because the title depends on the outcome.
    auto* step = pageAs<InstructionStep>(enterStep(u"Instruction"_s, text(page, u"title"_s)));
    // The year field goes first, since replaceMonthFields would take it for an unknown month. The
    // year is read from the plan after the run.
    QString caption = replaceMonthFields(
        text(page, instruction).replace(u"#QBStartYear#"_s, QString::number(AccountingSteps::startingYear(m_plan))));
    // Notes are added only to a successful outcome, worded from the texts of the page finally
    // chosen.
    if (succeeded)
        caption += AccountingSteps::importNotes(
            moved, typedFigures, qb.UnreadAmounts(), qb.PastYearsLeft(), [&](const QString& id) {
                return text(page, id);
            });
    // The reason goes in after the fields are replaced, so its own # signs are left alone. The
    // reset must follow the last use of qb, which refers to the object m_exchange holds.
    if (!succeeded) {
        caption = caption.arg(reason);
        // The holder shows the plan's tables as the failed run left them: unchanged.
        m_exchange.reset();
        emit DestroyQB();
    }
    step->Instruction()->setText(caption);
    showStep();
    m_wizard->setAtEnd(true);
    // Reserved for a run that wrote figures; a run with nothing chosen or nothing written ends
    // without it.
    if (page == u"import-complete"_s)
        AccountingSteps::importDone(*m_wizard);
    emit LogEvent(succeeded ? u"Import.Success"_s : u"Import.Failure"_s);
    return true;
}

// Takes the count after the last page: when Next is pressed there, no page is left to show and the
// wizard closes.
bool Quickbooks::finish()
{
    if (!isCurrentStep())
        return false;
    m_wizard->Finish();
    return true;
}

} // namespace Wxn8_ImportWizard
