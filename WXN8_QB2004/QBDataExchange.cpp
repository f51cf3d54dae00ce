/*
 * Holds the settings of an accounting import and manages the session with the request processor.
 * EnsureSession is the gate: it reuses an open session or creates the processor, connects, begins
 * a session, and works out the edition and the first fiscal month. Requests then go out with the
 * processor and ticket it leaves behind. Session failures are turned into m_errorNumber and
 * m_errorDescription and a false result, while errors from a request sent through QbSerialize
 * reach the caller as exceptions.
 */
#include "WXN8_QB2004/QBDataExchange.h"

#include "WXN8_QB2004/QB2004Texts.h"
#include "WXN8_QB2004/QBDataExchangeHelpers.h"

#include "WXN8_AcctgTables/PlanDataTables.h"

#include "WXN8_PlanData/plan/PlanData.h"

#include "platform/com/ComError.h"

#include <cmath>

using namespace Qt::StringLiterals;
using platform::xml::XmlDocument;
using platform::xml::XmlNode;
using WXN8_AcctgTables::Subtotals;

namespace WXN8_QB2004 {

using namespace detail;

namespace {

// Gives 1 to 12, or 0 when the name matches no month. A prefix of three letters or more is enough,
// since three letters already tell the English months apart: " Sept " becomes "sept" and gives 9,
// "ju" is too short and gives 0, and "mars" gives 0 because "march" does not start with it.
qint16 englishMonth(const QString& name)
{
    static const QStringList kMonths = {u"january"_s,
                                        u"february"_s,
                                        u"march"_s,
                                        u"april"_s,
                                        u"may"_s,
                                        u"june"_s,
                                        u"july"_s,
                                        u"august"_s,
                                        u"september"_s,
                                        u"october"_s,
                                        u"november"_s,
                                        u"december"_s};
    const QString key = name.trimmed().toLower();
    for (int i = 0; i < kMonths.size(); ++i) {
        if (key == kMonths.at(i) || (key.size() >= 3 && kMonths.at(i).startsWith(key)))
            return qint16(i + 1);
    }
    return 0;
}

/** What the company file gives as the first month of its fiscal year, named (a long text cut short). */
QString unreadableMonthText(const QString& named)
{
    constexpr qsizetype kShown = 40;
    const QString month = named.simplified();
    if (month.isEmpty())
        return errorText(u"fiscal-month-missing"_s);
    // A name of 45 characters is shown as its first 40 and an ellipsis, which keeps the message
    // short whatever the file holds.
    const QString shown = month.size() > kShown ? month.left(kShown) + QChar(0x2026) : month;
    return errorText(u"fiscal-month-unreadable"_s).replace(u"#MONTH#"_s, shown);
}

} // namespace

QBDataExchange::QBDataExchange(QObject* parent) : QObject(parent), m_factory(&platform::acctg::createRequestProcessor)
{
    setBalancesImport(BalImport_None);
}

QBDataExchange::~QBDataExchange() = default;

void QBDataExchange::setWXNPlanData(WXN8_PlanData::PlanData* plan)
{
    // The plan is held as a plain pointer, so the caller must keep it alive while it is set here.
    // The tables are rebuilt with it, replacing ones given through setPlanTables; a null plan
    // clears both.
    m_plan = plan;
    m_tables = plan ? std::make_shared<WXN8_AcctgTables::PlanDataTables>(plan) : nullptr;
}

bool QBDataExchange::WXNOpenPlan(const QString& planFile)
{
    if (!m_plan)
        com::raiseError(com::ComError::ObjectVariableNotSet);
    return m_plan->OpenPlan(planFile);
}

void QBDataExchange::setBalancesImport(qint16 value)
{
    m_balances = value;
    // The value is a sum of flags: 5 is 1 + 4 and sets planned and actual, 12 is 4 + 8 and sets
    // actual and second year.
    m_planned = value & BalImport_Planned;
    m_actual = value & BalImport_Actual;
    m_secondYear = value & BalImport_2ndYear;
}

// ---- Period settings -------------------------------------------------------------------------------------------

qint16 QBDataExchange::WXNStartingMonth()
{
    // In these period getters 0 means not set. The fallback is stored on the first read, so a
    // later change of the other month no longer moves this one.
    if (m_wxnMonth == 0)
        m_wxnMonth = m_month;
    return m_wxnMonth;
}

qint16 QBDataExchange::WXNStartingYear()
{
    if (m_wxnYear == 0)
        m_wxnYear = m_year;
    return m_wxnYear;
}

qint16 QBDataExchange::StartingMonth()
{
    // The result is not looked at: the month is returned either way, and a failed opening leaves
    // its error in m_errorNumber.
    if (!IsSessionOpen())
        EnsureSession();
    if (m_month == 0)
        m_month = m_wxnMonth;
    return m_month;
}

qint16 QBDataExchange::StartingYear()
{
    // The import period defaults to the year before the plan starts: a plan year of 2005 gives
    // 2004.
    if (m_year == 0)
        m_year = qint16(m_wxnYear - 1);
    return m_year;
}

qint16 QBDataExchange::StartingMonth2()
{
    if (!IsSessionOpen())
        EnsureSession();
    if (m_month2 == 0)
        m_month2 = m_wxnMonth;
    return m_month2;
}

qint16 QBDataExchange::StartingYear2()
{
    // The second period has the same default as the first, the year before the plan's, until a
    // caller sets another.
    if (m_year2 == 0)
        m_year2 = qint16(m_wxnYear - 1);
    return m_year2;
}

qint16 QBDataExchange::QBMajorVersion()
{
    // Without a session, or when the processor raises, the numbers last read are kept. This call
    // also refreshes m_minor, which QBMinorVersion hands out without asking the processor.
    if (EnsureSession()) {
        try {
            m_major = m_processor->MajorVersion();
            m_minor = m_processor->MinorVersion();
        } catch (const com::ComError&) {
        }
    }
    return m_major;
}

QStringList QBDataExchange::GetTablesAffected() const
{
    if (m_product == QBWXN_VZT || m_product == QBWXN_YOV)
        return {u"20000000000000000000000000000400"_s,
                u"21000000000000000000000000000400"_s,
                u"20000000000000000000000000000600"_s,
                u"21000000000000000000000000000600"_s,
                u"20000000000000000000000000000800"_s,
                u"20000000000000000000000000000500"_s};
    if (m_product == QBWXN_RZK)
        return {kMarginTable,
                u"20000000000000000000000000003500"_s,
                u"21000000000000000000000000003500"_s,
                u"20000000000000000000000000000400"_s,
                u"21000000000000000000000000000400"_s};
    return {};
}

// ---- Session ---------------------------------------------------------------------------------------------------

bool QBDataExchange::IsSessionOpen()
{
    if (!m_processor)
        return false;
    // The processor is asked each time instead of keeping a flag, so a session that has ended is
    // noticed. An error and an empty file name both count as closed.
    try {
        return !m_processor->GetCurrentCompanyFileName(m_ticket).isEmpty();
    } catch (const com::ComError&) {
        return false;
    }
}

bool QBDataExchange::EnsureSession()
{
    if (IsSessionOpen())
        return true;
    try {
        // A missing factory and a factory that returns null both raise here and are caught below,
        // so they get the same "not installed" text as a processor that cannot be created.
        m_processor = m_factory ? m_factory() : nullptr;
        if (!m_processor)
            com::raiseError(com::ComError::CannotCreateObject);
        m_processor->OpenConnection(QB2004Texts::text(QString(), u"app-id"_s),
                                    QB2004Texts::text(QString(), u"app-name"_s));
        // The years read earlier may belong to another company file, so they are dropped before
        // the new session begins.
        m_yearsHeld.reset();
        m_ticket = m_processor->BeginSession(m_company, 2);
    } catch (const com::ComError& error) {
        // Dropping the processor makes IsSessionOpen answer false, so the next call starts again
        // from the factory.
        m_processor.reset();
        m_errorNumber = error.number();
        if (error.number() == com::ComError::CannotCreateObject || error.number() == kProcessorMissing)
            m_errorDescription = errorText(u"not-installed-1"_s) + kCrLf + kCrLf + errorText(u"not-installed-2"_s) +
                                 kCrLf + kCrLf + errorText(u"not-installed-3"_s);
        else if (error.number() == kNoCompanyOpen)
            m_errorDescription = errorText(u"company-not-open"_s);
        else
            m_errorDescription = processorErrorText(error.number(), error.description());
        return false;
    }
    // Cleared first because the new session may be of another edition. The first listed version
    // decides: one starting with "CA" sets m_nonUS, one starting with "UK" sets both flags, and
    // "1.1", an empty list or an error leaves both false.
    m_nonUS = false;
    m_uk = false;
    try {
        const QString first = m_processor->QBXMLVersionsForSession(m_ticket).value(0).left(2).toUpper();
        if (first == u"CA"_s)
            m_nonUS = true;
        else if (first == u"UK"_s)
            m_nonUS = m_uk = true;
    } catch (const com::ComError&) {
    }
    bool result = true;
    // A month that is already known, from an earlier reply or setQBStartingMonth, is kept and the
    // company request is not sent.
    if (m_fiscalMonth == 0) {
        XmlDocument reply;
        try {
            reply.loadXML(m_processor->ProcessRequest(m_ticket, BuildRequest(Company)));
        } catch (const com::ComError& error) {
            // A processor that fails to answer is named with its error, not taken for a company without a
            // first fiscal month: the fiscal-year page would have no month to show.
            m_errorNumber = error.number();
            m_errorDescription = processorErrorText(error.number(), error.description());
            return false;
        }
        // A reply without company data and a month that cannot be read get different error
        // numbers, so callers can tell them apart.
        if (reply.selectSingleNode(u"//CompanyRet"_s).isNull()) {
            m_errorNumber = kFiscalMonthUnknown;
            m_errorDescription = errorText(u"fiscal-month"_s);
            result = false;
        } else {
            // The month name is read as English, whatever the user's regional settings.
            const QString named = childText(reply.documentElement(), u"//FirstMonthFiscalYear"_s);
            m_fiscalMonth = englishMonth(named);
            if (m_fiscalMonth == 0) {
                m_errorNumber = kUnsupported;
                m_errorDescription = unreadableMonthText(named) + kCrLf + kCrLf + errorText(u"english-required"_s);
                result = false;
            }
        }
    }
    return result;
}

void QBDataExchange::ReleaseSession()
{
    m_yearsHeld.reset();
    m_processor.reset();
    m_ticket.clear();
    // The path goes too, so the next session begins with an empty one unless setQBCompany is
    // called first.
    m_company.clear();
}

QString QBDataExchange::QBCompany()
{
    // When no session opens, the path as last set comes back; when the request version is lacking,
    // the result is empty and the refusal is in m_errorNumber.
    if (!EnsureSession())
        return m_company;
    if (!requireRequestVersion())
        return QString();
    m_company = m_processor->GetCurrentCompanyFileName(m_ticket);
    m_major = m_processor->MajorVersion();
    m_minor = m_processor->MinorVersion();
    return m_company;
}

bool QBDataExchange::IsSDKVersionSupported(const QString& version)
{
    // For the CA and UK editions the answer is true without a request. Otherwise the text must
    // match a listed version exactly.
    return m_nonUS || hostVersions().contains(version);
}

QStringList QBDataExchange::hostVersions()
{
    XmlDocument reply;
    // A reply that does not load raises, so it cannot pass for a processor that lists no versions.
    if (!reply.loadXML(QbSerialize(BuildRequest(Host))))
        com::raiseError(com::ComError::ObjectVariableNotSet);
    QStringList versions;
    for (const XmlNode& version : reply.documentElement().selectNodes(u"//SupportedQBXMLVersion"_s))
        versions << version.text().trimmed();
    return versions;
}

bool QBDataExchange::requireRequestVersion()
{
    // The requests are written in version 1.1, which a processor lists among those it speaks.
    const QString written = u"1.1"_s;
    if (m_nonUS)
        return true;
    const QStringList versions = hostVersions();
    if (versions.contains(written))
        return true;
    m_errorNumber = kVersionMissing;
    // The two marks end in "#", so replacing #Version# leaves #Versions# alone. A processor that
    // lists 1.0 and 2.0 is refused, and the text names "1.0, 2.0".
    m_errorDescription = errorText(u"version-missing"_s)
                             .replace(u"#Version#"_s, written)
                             .replace(u"#Versions#"_s, versions.isEmpty() ? u"none"_s : versions.join(u", "_s));
    return false;
}

QString QBDataExchange::QbSerialize(const QString& request)
{
    // The empty result means that no session could be opened, and the reason is in m_errorNumber.
    if (!EnsureSession())
        return QString();
    return m_processor->ProcessRequest(m_ticket, request);
}

} // namespace WXN8_QB2004
