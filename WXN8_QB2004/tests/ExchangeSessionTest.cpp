/*
 * Checks what QBDataExchange does around an import run: the request texts, the date periods, the
 * fallback of its settings, the opening of a session with its error texts, and the reading of
 * amounts. The larger sets of cases sit in tables that drive one parameterized test each. Session
 * tests set the company path first, then read QBCompany(), and look at the error number and text
 * only after that. A processor factory set beforehand makes the opening fail or counts the
 * processors created.
 */
#include "WXN8_QB2004/QBDataExchange.h"

#include "platform/acctg/CompanyFileProcessor.h"
#include "platform/com/ComError.h"
#include "platform/xml/XmlDocument.h"
#include "testsupport/CaseNames.h"

#include <gtest/gtest.h>

#include <QtCore/QTemporaryDir>

using WXN8_QB2004::QBDataExchange;

namespace {

using testsupport::PrintTo;

const QString kBakery = QStringLiteral(WXN8_FIXTURES_DIR "/LanternLaneBakery.qbxml");

// Puts CRLF between the lines but none after the last, so the expected texts below add the break
// between their parts themselves.
QString crlf(const QStringList& lines)
{
    return lines.join("\r\n");
}

// Requests in version 1.0 open with this DOCTYPE and name no version. The blank before its closing
// bracket is part of the expected bytes.
const QString kHead1 = crlf({"<?xml version=\"1.0\"?>",
                             "<!DOCTYPE QBXML PUBLIC '-//INTUIT//DTD QBXML QBD 1.0//EN' >",
                             "<QBXML>",
                             "<QBXMLMsgsRq onError=\"continueOnError\">"});
// The head of requests in the other versions, which carries the version in a processing
// instruction. A country prefix goes in unchanged, so CA2.0 gives version="CA2.0".
QString head(const QString& version)
{
    return crlf({"<?xml version=\"1.0\"?>",
                 "<?qbxml version=\"" + version + "\"?>",
                 "<QBXML>",
                 "<QBXMLMsgsRq onError=\"continueOnError\">"});
}
// Has no break at either end; the text before it supplies one.
const QString kFoot = "</QBXMLMsgsRq>\r\n</QBXML>";

// One request and its whole expected text. Where the text has a requestID, it is the kind itself,
// so kind 21 writes requestID="21"; the report requests have none.
struct RequestCase
{
    const char* name;
    qint16 kind;
    QString version;
    QString expected;
};

class RequestTexts : public ::testing::TestWithParam<RequestCase>
{
};

TEST_P(RequestTexts, AreWrittenByteForByte)
{
    const RequestCase& c = GetParam();
    // Kinds from 10 to 99 except 50 and 60, and those from 300 up, take a date range; the others
    // get empty dates. Thus 11, 21 and 310 are dated, while 5, 50 and 100 are not. A new kind
    // outside these ranges needs this condition changed too.
    const bool dated = (c.kind >= 10 && c.kind != 50 && c.kind != 60 && c.kind < 100) || c.kind >= 300;
    EXPECT_EQ(QBDataExchange::requestText(c.kind, c.version, dated ? "2004-02-01" : "", dated ? "2004-02-29" : ""),
              c.expected);
}

// Must hold the same dates as the test passes in. It has no line break, because the request writes
// it right behind its opening tag, on the same line.
const QString kFilter = "<TxnDateRangeFilter><FromTxnDate>2004-02-01</FromTxnDate><ToTxnDate>2004-02-29</ToTxnDate>"
                        "</TxnDateRangeFilter>";
// The reports' form of the same dates; unlike the filter it stands on a line of its own, after the
// report type.
const QString kPeriod = "<ReportPeriod><FromReportDate>2004-02-01</FromReportDate><ToReportDate>2004-02-29"
                        "</ToReportDate></ReportPeriod>";

// The comparison covers every byte, oddities included: the two spaces before requestID in kind 5,
// and the literal AccountTypeFilterValue in kind 330. The unfiltered item and account queries have
// an opening and a closing tag on two lines, while the employee and host queries close themselves.
const RequestCase kRequests[] = {
    {"IncomeAccounts",
     1,
     "1.0",
     kHead1 + "\r\n" +
         crlf({"<AccountQueryRq requestID=\"1\">", "<AccountType>Income</AccountType>", "</AccountQueryRq>"}) + "\r\n" +
         kFoot},
    {"CostAccountsCanadian",
     2,
     "CA2.0",
     head("CA2.0") + "\r\n" +
         crlf({"<AccountQueryRq requestID=\"2\">", "<AccountType>CostOfGoodsSold</AccountType>", "</AccountQueryRq>"}) +
         "\r\n" + kFoot},
    {"EmployeesWithTwoSpaces", 5, "1.0", kHead1 + "\r\n<EmployeeQueryRq  requestID=\"5\"/>\r\n" + kFoot},
    {"Checks",
     11,
     "1.0",
     kHead1 + "\r\n" +
         crlf({"<CheckQueryRq requestID=\"11\">" + kFilter,
               "<IncludeLineItems>1</IncludeLineItems>",
               "</CheckQueryRq>"}) +
         "\r\n" + kFoot},
    {"SalesReceiptsUK",
     21,
     "UK2.0",
     head("UK2.0") + "\r\n" +
         crlf({"<SalesReceiptQueryRq requestID=\"21\">" + kFilter,
               "<IncludeLineItems>1</IncludeLineItems>",
               "</SalesReceiptQueryRq>"}) +
         "\r\n" + kFoot},
    {"Items", 50, "1.0", kHead1 + "\r\n<ItemQueryRq requestID=\"50\">\r\n</ItemQueryRq>\r\n" + kFoot},
    {"AllAccounts", 60, "1.0", kHead1 + "\r\n<AccountQueryRq requestID=\"60\">\r\n</AccountQueryRq>\r\n" + kFoot},
    {"Host", 100, "1.0", kHead1 + "\r\n<HostQueryRq requestID=\"100\"/>\r\n" + kFoot},
    {"ExpenseReport",
     310,
     "2.0",
     head("2.0") + "\r\n" +
         crlf({"<GeneralSummaryReportQueryRq>",
               "<GeneralSummaryReportType>ProfitAndLossStandard</GeneralSummaryReportType>",
               kPeriod,
               "<ReportAccountFilter><AccountTypeFilter>OrdinaryExpense</AccountTypeFilter></ReportAccountFilter>",
               "<SummarizeColumnsBy>Month</SummarizeColumnsBy>",
               "</GeneralSummaryReportQueryRq>"}) +
         "\r\n" + kFoot},
    {"BalanceSheetPlaceholder",
     330,
     "2.0",
     head("2.0") + "\r\n" +
         crlf({"<GeneralSummaryReportQueryRq>",
               "<GeneralSummaryReportType>BalanceSheetStandard</GeneralSummaryReportType>",
               kPeriod,
               "<ReportAccountFilter><AccountTypeFilter>AccountTypeFilterValue</AccountTypeFilter>"
               "</ReportAccountFilter>",
               "<SummarizeColumnsBy>Month</SummarizeColumnsBy>",
               "</GeneralSummaryReportQueryRq>"}) +
         "\r\n" + kFoot},
    {"Payroll",
     400,
     "3.0",
     head("3.0") + "\r\n" +
         crlf({"<PayrollDetailReportQueryRq>",
               "<PayrollDetailReportType>PayrollItemDetail</PayrollDetailReportType>",
               kPeriod,
               "</PayrollDetailReportQueryRq>"}) +
         "\r\n" + kFoot},
};
INSTANTIATE_TEST_SUITE_P(Cases, RequestTexts, ::testing::ValuesIn(kRequests), testsupport::CaseName{});

// The flag twelve picks TwelveMonthPeriod over MonthPeriod; both return their dates through the
// two reference arguments.
struct PeriodCase
{
    const char* name;
    bool twelve;
    qint16 month;
    qint16 year;
    QString from;
    QString to;
};

class Periods : public ::testing::TestWithParam<PeriodCase>
{
};

TEST_P(Periods, RunToTheLastDayOfTheirLastMonth)
{
    QString from;
    QString to;
    if (GetParam().twelve)
        QBDataExchange::TwelveMonthPeriod(GetParam().month, GetParam().year, from, to);
    else
        QBDataExchange::MonthPeriod(GetParam().month, GetParam().year, from, to);
    EXPECT_EQ(from, GetParam().from);
    EXPECT_EQ(to, GetParam().to);
}

// A twelve-month period ends with the month before its start month. March 2003 runs to February
// 2004, and as 2004 is a leap year its last day is the 29th; a January start stays within one
// year. The two single Februaries pin the leap rule for one month, and December shows that a month
// at the year's end does not spill into the next.
const PeriodCase kPeriods[] = {
    {"MarchToLeapFebruary", true, 3, 2003, "2003-03-01", "2004-02-29"},
    {"CalendarYear", true, 1, 2004, "2004-01-01", "2004-12-31"},
    {"NovemberStart", true, 11, 2003, "2003-11-01", "2004-10-31"},
    {"LeapFebruary", false, 2, 2004, "2004-02-01", "2004-02-29"},
    {"PlainFebruary", false, 2, 2003, "2003-02-01", "2003-02-28"},
    {"December", false, 12, 2003, "2003-12-01", "2003-12-31"},
};
INSTANTIATE_TEST_SUITE_P(Cases, Periods, ::testing::ValuesIn(kPeriods), testsupport::CaseName{});

// A setting that was not given is replaced at its first reading, and the replacement then stays,
// whatever the plan's own setting becomes later. The order of the calls is therefore the subject
// of this test: reading a value earlier would freeze a different one.
TEST(Settings, FallBackOnceAndKeepTheReplacement)
{
    QBDataExchange exchange;
    // Without a processor no company file can supply a starting month or year.
    exchange.setProcessorFactory([] { return nullptr; });
    EXPECT_EQ(exchange.StartingYear(), -1);
    exchange.setWXNStartingYear(2027);
    // The first reading already settled on -1, so the plan's year of 2027 comes too late.
    EXPECT_EQ(exchange.StartingYear(), -1);
    exchange.setWXNStartingMonth(4);
    // This is the first reading of the month, so it takes the 4 set just before and keeps it when
    // the plan's month turns to 7.
    EXPECT_EQ(exchange.StartingMonth(), 4);
    exchange.setWXNStartingMonth(7);
    EXPECT_EQ(exchange.StartingMonth(), 4);
    // One less than the plan's 2027, although StartingYear() still answers -1.
    EXPECT_EQ(exchange.StartingYear2(), 2026);
    // Setting the import's month does not write back into the plan's month.
    exchange.setStartingMonth(9);
    EXPECT_EQ(exchange.WXNStartingMonth(), 7);
}

TEST(Settings, BalancesImportAndTablesAffected)
{
    QBDataExchange exchange;
    // The value comes back unchanged, so a combination of flags is kept as given.
    exchange.setBalancesImport(13);
    EXPECT_EQ(exchange.BalancesImport(), 13);
    exchange.setWXNProduct(QBDataExchange::QBWXN_RZK);
    // This product has the margin table at the head of its list and lacks the two tables that
    // other products keep for personnel and expenses.
    const QStringList rzk = exchange.GetTablesAffected();
    EXPECT_EQ(rzk.first(), "20000000000000000000000000002090");
    EXPECT_FALSE(rzk.contains("20000000000000000000000000000500"));
    EXPECT_FALSE(rzk.contains("20000000000000000000000000000600"));
    // Product 3 still has tables, six of them; 4 gives an empty list and not an error.
    exchange.setWXNProduct(3);
    EXPECT_EQ(exchange.GetTablesAffected().size(), 6);
    exchange.setWXNProduct(4);
    EXPECT_TRUE(exchange.GetTablesAffected().isEmpty());
}

// A company file made from the bakery's with one change, for the session's failure paths.
class Company
{
public:
    // The checks here are EXPECT and not ASSERT, since an ASSERT returns from its function and
    // cannot stand in a constructor. A failed load is reported, and construction goes on.
    explicit Company(const std::function<void(platform::xml::XmlDocument&)>& change)
    {
        platform::xml::XmlDocument company;
        EXPECT_TRUE(company.load(kBakery));
        change(company);
        path = dir.filePath("company.qbxml");
        EXPECT_TRUE(company.save(path));
    }
    // The folder goes with this object, and the file in it too, so a Company must live as long as
    // an exchange reads its path.
    QTemporaryDir dir;
    QString path;
};

// Removal goes through the parent, as a DOM node cannot take itself out. A path that matches
// nothing leaves the document as it is.
void removeAll(platform::xml::XmlDocument& company, const QString& path)
{
    for (auto node : company.selectNodes(path))
        node.parentNode().removeChild(node);
}

// The change shapes the company file, and the two flags break the opening from outside:
// noProcessor makes the factory throw, noCompany sets an empty path. Success is expected as number
// 0 with an empty text.
struct SessionCase
{
    const char* name;
    std::function<void(platform::xml::XmlDocument&)> change;
    bool noProcessor;
    bool noCompany;
    qint32 number;
    QString description;
    bool returnsPath; // the path set before, returned as it stood when no session opens
};

class Sessions : public ::testing::TestWithParam<SessionCase>
{
};

TEST_P(Sessions, ReportTheirFailuresWithTheFixedTexts)
{
    const SessionCase& c = GetParam();
    // Declared before the exchange and so destroyed after it; the file is there for the exchange's
    // whole life.
    Company company(c.change);
    QBDataExchange exchange;
    // The lambda needs its return type spelled out: it only throws, so the type would otherwise be
    // deduced as void.
    if (c.noProcessor)
        exchange.setProcessorFactory(
            []() -> std::shared_ptr<platform::acctg::RequestProcessor> { throw com::ComError(429); });
    exchange.setQBCompany(c.noCompany ? QString() : company.path);
    // The path is read before the error is looked at, since the outcome of opening the session is
    // what the next two checks compare.
    const QString opened = exchange.QBCompany();
    EXPECT_EQ(exchange.ErrorNumber(), c.number);
    EXPECT_EQ(exchange.ErrorDescription(), c.description);
    // An empty answer counts as no path, so a case cannot pass because both texts happen to be
    // empty.
    EXPECT_EQ(!opened.isEmpty() && opened == company.path, c.returnsPath);
}

const QString kNotInstalled =
    "U.S. users must have a version of one of the following Quickbooks 2002 or newer products to perform this import:  "
    "Quickbooks Premier, Quickbooks Premier Accountant Edition, or QuickBooks Pro.\r\n\r\nCanadian and U.K. users must "
    "have a version of one of the following Quickbooks 2003 or newer products to perform this import:  Quickbooks "
    "Premier, Quickbooks Premier Accountant Edition, or QuickBooks Pro.\r\n\r\nIf you have the correct QuickBooks "
    "product installed, click the 'Help' button below to learn more about what might be causing this problem.";

// Closes the three texts about a missing or unreadable month, which share one error number and put
// a blank line before this part.
const QString kEnglishRequired = "To perform the import from QuickBooks Pro you need the United States version of "
                                 "QuickBooks Pro and an English regional setting locale.";

// A problem with the fiscal month still returns the path, whereas an empty path and a missing
// version 1.1 return none. The long month name shows the limit on quoted text: of 60 letters the
// message keeps 40 and adds an ellipsis character.
const SessionCase kSessions[] = {
    {"Opens", [](auto&) {}, false, false, 0, "", true},
    {"NoProcessor", [](auto&) {}, true, false, 429, kNotInstalled, true},
    {"NoCompanyOpen",
     [](auto&) {},
     false,
     true,
     qint32(0x80040416u),
     "Your QuickBooks company file must be open to perform this import.",
     false},
    {"NoCompanyReply",
     [](auto& company) { removeAll(company, "//CompanyRet"); },
     false,
     false,
     qint32(0x80040064u),
     "To perform the import you need to provide the QuickBooks fiscal year start month.",
     true},
    {"UnreadableMonth",
     [](auto& company) { company.selectSingleNode("//FirstMonthFiscalYear").setText("Primo"); },
     false,
     false,
     qint32(0x80040000u),
     "The company file gives \"Primo\" as the first month of its fiscal year, which is not the English name of a "
     "month.\r\n\r\n" +
         kEnglishRequired,
     true},
    {"LongUnreadableMonthIsCutShort",
     [](auto& company) { company.selectSingleNode("//FirstMonthFiscalYear").setText(QString(60, u'x')); },
     false,
     false,
     qint32(0x80040000u),
     "The company file gives \"" + QString(40, u'x') + QChar(0x2026) +
         "\" as the first month of its fiscal year, which is not the English name of a month.\r\n\r\n" +
         kEnglishRequired,
     true},
    {"NoMonthNamed",
     [](auto& company) { removeAll(company, "//FirstMonthFiscalYear"); },
     false,
     false,
     qint32(0x80040000u),
     "The company file gives no first month of its fiscal year.\r\n\r\n" + kEnglishRequired,
     true},
    // The file says what it lacks, whatever version it answers in beside.
    {"WithoutVersionOnePointOne",
     [](auto& company) { removeAll(company, "//SupportedQBXMLVersion[. = '1.1']"); },
     false,
     false,
     qint32(0x80040002u),
     "The company file's program answers requests in versions 1.0, 2.0, 3.0, but not in version 1.1, the one this "
     "import writes its requests in.",
     false},
    {"CanadianNeedsNoHostCheck",
     [](auto& company) {
         // The edition alone makes the difference: the same removal fails the case above and
         // passes here.
         company.documentElement().setAttribute("edition", "CA");
         removeAll(company, "//SupportedQBXMLVersion[. = '1.1']");
     },
     false,
     false,
     0,
     "",
     true},
};
INSTANTIATE_TEST_SUITE_P(Cases, Sessions, ::testing::ValuesIn(kSessions), testsupport::CaseName{});

// One session serves all the readings, so the factory is called once. The bakery's file gives
// January as first fiscal month, major version 3 and the US edition.
TEST(Session, ReadsFiscalMonthEditionAndVersionAndIsReused)
{
    QBDataExchange exchange;
    int created = 0;
    exchange.setProcessorFactory([&created] {
        ++created;
        return platform::acctg::createRequestProcessor();
    });
    exchange.setQBCompany(kBakery);
    EXPECT_EQ(exchange.QBCompany(), kBakery);
    EXPECT_EQ(exchange.QBStartingMonth(), 1);
    EXPECT_EQ(exchange.QBMajorVersion(), 3);
    EXPECT_FALSE(exchange.isNonUSEdition());
    EXPECT_TRUE(exchange.IsSDKVersionSupported("1.1"));
    // The argument is compared as plain text, so quotes and path operators in it match no version.
    EXPECT_FALSE(exchange.IsSDKVersionSupported("9.9\"] | //*[\""));
    // A value set by hand does not replace the version the company file reported.
    exchange.setQBMajorVersion(7);
    EXPECT_EQ(exchange.QBMajorVersion(), 3);
    EXPECT_EQ(created, 1);
    // Releasing clears the path but keeps the version already read.
    exchange.ReleaseSession();
    EXPECT_EQ(exchange.QBCompany(), "");
    EXPECT_EQ(exchange.QBMajorVersion(), 3);
}

TEST(Session, UnknownProductSelectsNoExpensesAndSendsNothing)
{
    QBDataExchange exchange;
    int created = 0;
    exchange.setProcessorFactory([&created] {
        ++created;
        return platform::acctg::createRequestProcessor();
    });
    exchange.setQBCompany(kBakery);
    exchange.setWXNProduct(QBDataExchange::QBWXN_VZT);
    EXPECT_TRUE(exchange.SelectedExpenses().isNull());
    // An option that runs a dialog would wait in exec() for a user; 0 and 5 must pass both
    // branches and reach the null value at the end.
    EXPECT_TRUE(exchange.ShowDialog(0).isNull());
    EXPECT_TRUE(exchange.ShowDialog(5).isNull());
}

struct NumberCase
{
    const char* name;
    QString text;
    double value;
};

class LeadingNumbers : public ::testing::TestWithParam<NumberCase>
{
};

TEST_P(LeadingNumbers, ReadAnAmountAsBooksWriteItOrElseTheNumberTheTextStartsWith)
{
    // NaN equals nothing, itself included, so the NotANumber case would fail here if the function
    // passed a NaN through.
    EXPECT_DOUBLE_EQ(QBDataExchange::leadingNumber(GetParam().text), GetParam().value);
}

// Parentheses mean a negative amount, so (200.00) reads as -200. Grouping commas are skipped:
// -5,000.00 gives -5000 and not -5. Text behind the number is ignored, and text without a number
// gives 0, which keeps sums usable.
const NumberCase kNumbers[] = {
    {"Plain", "1234.56", 1234.56},
    {"Negative", "-75.00", -75},
    {"TrailingText", "12.5 USD", 12.5},
    {"NoNumber", "n/a", 0},
    {"Empty", "", 0},
    {"Grouped", "-5,000.00", -5000},
    {"Parentheses", "(200.00)", -200},
    {"NotANumber", "NaN", 0},
};
INSTANTIATE_TEST_SUITE_P(Cases, LeadingNumbers, ::testing::ValuesIn(kNumbers), testsupport::CaseName{});

} // namespace
