/*
 * Drives CompanyFileProcessor the way a client does: connect, begin a session on a small company
 * file, send request text, parse the reply and compare the nodes an XPath picks from it. The
 * shared fixture opens the connection and session before each of its tests. The tests of failing
 * sessions and of a processor that stops answering build their own processor, because they need
 * another starting state. Expected names and figures come from the company file, so a change there
 * has to be matched here.
 */
#include "platform/acctg/CompanyFileProcessor.h"

#include "platform/com/ComError.h"
#include "platform/xml/XmlDocument.h"
#include "platform/xml/XmlNodeList.h"
#include "testsupport/CaseNames.h"

#include <gtest/gtest.h>

#include <QtCore/QCoreApplication>
#include <QtCore/QFile>

using platform::acctg::CompanyFileProcessor;
using platform::xml::XmlDocument;

namespace {

using testsupport::PrintTo;

// The directory macro has to expand to a string literal, since it is joined to the file name at
// compile time.
const QString kCompany = QStringLiteral(WXN8_FIXTURES_DIR "/TinyCompany.qbxml");

// Wraps a request body in a complete message. Version 1.0 is announced by a DOCTYPE, any other by
// a processing instruction, so "2.0" gives <?qbxml version="2.0"?>. The body is joined on after
// arg() has run, so a percent sign in it is left alone.
QString message(const QString& body, const QString& version = QStringLiteral("2.0"))
{
    const QString second = version == QStringLiteral("1.0")
                               ? QStringLiteral("<!DOCTYPE QBXML PUBLIC '-//INTUIT//DTD QBXML QBD 1.0//EN' >")
                               : QStringLiteral("<?qbxml version=\"%1\"?>").arg(version);
    return "<?xml version=\"1.0\"?>\r\n" + second + "\r\n<QBXML>\r\n<QBXMLMsgsRq onError=\"continueOnError\">\r\n" + body
           + "\r\n</QBXMLMsgsRq>\r\n</QBXML>";
}

class Processor : public ::testing::Test
{
protected:
    // The connection has to come first: BeginSession without one raises 0x80040410, as the
    // NotConnected case below expects.
    void SetUp() override
    {
        processor.OpenConnection("WXN8_QB2004.dll", "Data Exchange");
        ticket = processor.BeginSession(kCompany, 2);
    }
    // A reply that does not parse is recorded as a failure without stopping the test. A ComError
    // is not caught here and reaches the caller.
    XmlDocument ask(const QString& body, const QString& version = QStringLiteral("2.0"))
    {
        XmlDocument reply;
        EXPECT_TRUE(reply.loadXML(processor.ProcessRequest(ticket, message(body, version))));
        return reply;
    }
    // Gives element text or attribute value for each match, so one helper serves paths ending in
    // either. A path that matches nothing gives an empty list.
    static QStringList texts(const XmlDocument& reply, const QString& path)
    {
        QStringList found;
        for (const auto& node : reply.selectNodes(path))
            found << (node.isElement() ? node.text() : node.nodeValue());
        return found;
    }

    // GoogleTest builds a new fixture object for each test, so an ended session or a request count
    // does not carry over to the next.
    CompanyFileProcessor processor;
    QString ticket;
};

TEST_F(Processor, SessionNamesItsCompanyFileUntilItEnds)
{
    EXPECT_FALSE(ticket.isEmpty());
    EXPECT_EQ(processor.GetCurrentCompanyFileName(ticket), kCompany);
    // Asking for the file name with an unknown ticket gives an empty string, while a request after
    // the session has ended raises an error.
    EXPECT_EQ(processor.GetCurrentCompanyFileName("another"), "");
    EXPECT_EQ(processor.MajorVersion(), 3);
    EXPECT_EQ(processor.QBXMLVersionsForSession(ticket).value(0), "1.1");
    processor.endSession();
    EXPECT_EQ(processor.GetCurrentCompanyFileName(ticket), "");
    EXPECT_THROW(processor.ProcessRequest(ticket, message("<HostQueryRq requestID=\"100\"/>")), com::ComError);
}

struct SessionFailure
{
    const char* name;
    QString path;
    // Whether OpenConnection is called before BeginSession.
    bool connect;
    qint32 number;
};

class SessionFailures : public ::testing::TestWithParam<SessionFailure>
{
};

TEST_P(SessionFailures, RaiseTheProcessorsNumber)
{
    CompanyFileProcessor processor;
    if (GetParam().connect)
        processor.OpenConnection("id", "name");
    try {
        processor.BeginSession(GetParam().path, 2);
        // FAIL records the failure and returns, so the handler below checks just what BeginSession
        // raised.
        FAIL() << "no error";
    } catch (const com::ComError& error) {
        EXPECT_EQ(error.number(), GetParam().number);
        EXPECT_FALSE(error.description().isEmpty());
    }
}

// Reads kCompany during static initialization, so it must stay below that constant in this file.
// NotAnXmlCompany names this source file, which exists but is not XML. It expects the same number
// as MissingFile, so if this file moves, the case still passes but merely repeats the missing-file
// check.
const SessionFailure kSessionFailures[] = {
    {"NoCompanyOpen", "", true, qint32(0x80040416u)},
    {"MissingFile", "/nonexistent/none.qbxml", true, qint32(0x80040408u)},
    {"NotAnXmlCompany", WXN8_FIXTURES_DIR "/../CompanyFileProcessorTest.cpp", true, qint32(0x80040408u)},
    {"NotConnected", kCompany, false, qint32(0x80040410u)},
};
INSTANTIATE_TEST_SUITE_P(Cases, SessionFailures, ::testing::ValuesIn(kSessionFailures), testsupport::CaseName{});

TEST_F(Processor, AnswersTheVersionOneFormWithItsPublicDoctype)
{
    const XmlDocument reply = ask("<AccountQueryRq requestID=\"4\">\r\n<AccountType>Expense</AccountType>\r\n"
                                  "</AccountQueryRq>",
                                  "1.0");
    EXPECT_EQ(texts(reply, "//AccountQueryRs/@requestID"), QStringList{"4"});
    EXPECT_EQ(texts(reply, "//AccountRet/Name"), (QStringList{"Rent", "Heating"}));
}

// The bodies vary in form on purpose of coverage: self-closed, with a doubled space, or holding
// just a line break. The cost is compared as text, so the trailing zero of 0.40 must survive.
TEST_F(Processor, ListsEmployeesItemsAndTheCompany)
{
    EXPECT_EQ(texts(ask("<EmployeeQueryRq  requestID=\"5\"/>"), "//EmployeeRet/Name"), QStringList{"Ann"});
    EXPECT_EQ(texts(ask("<ItemQueryRq requestID=\"50\">\r\n</ItemQueryRq>"), "//ItemInventoryRet/AverageCost"),
              QStringList{"0.40"});
    EXPECT_EQ(texts(ask("<CompanyQueryRq requestID=\"101\"/>"), "//CompanyRet/FirstMonthFiscalYear"),
              QStringList{"April"});
    EXPECT_EQ(texts(ask("<HostQueryRq requestID=\"100\"/>"), "//SupportedQBXMLVersion[text() = \"1.1\"]"),
              QStringList{"1.1"});
}

// The range leaves one check, dated 2026-03-01. Its expense lines appear when IncludeLineItems is
// 1 and are left out when the element is absent.
TEST_F(Processor, TransactionsFollowTheDateFilterAndLineOption)
{
    const QString filter = "<TxnDateRangeFilter><FromTxnDate>2026-02-01</FromTxnDate><ToTxnDate>2026-03-31</ToTxnDate>"
                           "</TxnDateRangeFilter>";
    const XmlDocument withLines =
        ask("<CheckQueryRq requestID=\"11\">" + filter + "\r\n<IncludeLineItems>1</IncludeLineItems>\r\n</CheckQueryRq>");
    EXPECT_EQ(texts(withLines, "//CheckRet/TxnDate"), QStringList{"2026-03-01"});
    EXPECT_EQ(texts(withLines, "//CheckRet/ExpenseLineRet/Amount"), QStringList{"25.00"});
    const XmlDocument without = ask("<CheckQueryRq requestID=\"11\">" + filter + "</CheckQueryRq>");
    EXPECT_TRUE(texts(without, "//ExpenseLineRet").isEmpty());
    // A query that matches nothing is still answered, with status 1 instead of a raised error. The
    // company file must therefore hold no bill in this range.
    const XmlDocument none = ask("<BillQueryRq requestID=\"10\">" + filter + "</BillQueryRq>");
    EXPECT_EQ(texts(none, "//BillQueryRs/@statusCode"), QStringList{"1"});
}

struct ReportCase
{
    const char* name;
    const char* filter;
    // Matched against the row's RowData value, which for a sub-account is the colon-joined full
    // name, while the label column holds the account's own name.
    const char* account;
    QStringList columns; // label, months, total
};

// Takes the parameter through WithParamInterface because Processor already derives from Test;
// TestWithParam would bring in that base a second time.
class MonthlyReport : public Processor, public ::testing::WithParamInterface<ReportCase>
{
};

TEST_P(MonthlyReport, SumsEachAccountAndWhatLiesBelowItByMonth)
{
    const XmlDocument reply = ask(QStringLiteral("<GeneralSummaryReportQueryRq>\r\n<GeneralSummaryReportType>"
                                                 "ProfitAndLossStandard</GeneralSummaryReportType>\r\n<ReportPeriod>"
                                                 "<FromReportDate>2026-01-01</FromReportDate><ToReportDate>2026-03-31"
                                                 "</ToReportDate></ReportPeriod>\r\n<ReportAccountFilter>"
                                                 "<AccountTypeFilter>%1</AccountTypeFilter></ReportAccountFilter>\r\n"
                                                 "<SummarizeColumnsBy>Month</SummarizeColumnsBy>\r\n"
                                                 "</GeneralSummaryReportQueryRq>")
                                      .arg(GetParam().filter));
    // Finds the row by its RowData, then steps up to its parent to collect the columns beside it
    // as one list.
    EXPECT_EQ(texts(reply, QStringLiteral("//RowData[@value = \"%1\"]/../ColData/@value").arg(GetParam().account)),
              GetParam().columns);
}

// A parent's row includes its sub-accounts: Rent's 540.00 in January contains Heating's 40.00,
// leaving 500.00 of its own. The last column sums the months, 540.00 + 800.00 + 25.00 = 1365.00.
// February's 800.00 equals the pay that the payroll test below finds for that month.
const ReportCase kReports[] = {
    {"IncomeBySale", "OrdinaryIncome", "Tea Sales", {"Tea Sales", "30.00", "15.00", "0.00", "45.00"}},
    {"CostOfSalesByAverageCost", "CostOfSales", "Leaves", {"Leaves", "4.00", "2.00", "0.00", "6.00"}},
    {"ExpenseWithSubAccountAndPayroll", "OrdinaryExpense", "Rent", {"Rent", "540.00", "800.00", "25.00", "1365.00"}},
    {"SubAccountRowCarriesItsFullName", "OrdinaryExpense", "Rent:Heating", {"Heating", "40.00", "0.00", "25.00", "65.00"}},
};
INSTANTIATE_TEST_SUITE_P(Cases, MonthlyReport, ::testing::ValuesIn(kReports), testsupport::CaseName{});

TEST_F(Processor, BalanceSheetKnowsOnlyRealAccountTypes)
{
    // Keeps its %1 placeholder, since arg() returns a filled copy; the same text serves both
    // account types.
    const QString request = "<GeneralSummaryReportQueryRq><GeneralSummaryReportType>BalanceSheetStandard"
                            "</GeneralSummaryReportType><ReportPeriod><FromReportDate>2026-12-31</FromReportDate>"
                            "<ToReportDate>2026-12-31</ToReportDate></ReportPeriod><ReportAccountFilter>"
                            "<AccountTypeFilter>%1</AccountTypeFilter></ReportAccountFilter>"
                            "<SummarizeColumnsBy>Month</SummarizeColumnsBy></GeneralSummaryReportQueryRq>";
    // XPath positions start at 1, so the second column is the first figure after the label.
    EXPECT_EQ(texts(ask(request.arg("Bank")), "//RowData/../ColData[2]/@value"), QStringList{"310.50"});
    // A type the processor does not accept is refused inside the reply, with a status other than 0
    // and no rows, and not by a ComError.
    const XmlDocument refused = ask(request.arg("RetainedEarnings"));
    EXPECT_NE(texts(refused, "//GeneralSummaryReportQueryRs/@statusCode"), QStringList{"0"});
    EXPECT_TRUE(texts(refused, "//RowData").isEmpty());
}

// Columns are picked by their colID attribute, not by position, so columns left out of a row would
// not shift the match. The February range holds a single pay line.
TEST_F(Processor, PayrollDetailNamesEmployeeAndAmountInColumnsFourAndEight)
{
    const XmlDocument reply = ask("<PayrollDetailReportQueryRq><PayrollDetailReportType>PayrollItemDetail"
                                  "</PayrollDetailReportType><ReportPeriod><FromReportDate>2026-02-01</FromReportDate>"
                                  "<ToReportDate>2026-02-28</ToReportDate></ReportPeriod></PayrollDetailReportQueryRq>",
                                  "3.0");
    EXPECT_EQ(texts(reply, "//PayrollDetailReportQueryRs/@statusCode"), QStringList{"0"});
    EXPECT_EQ(texts(reply, "//DataRow/ColData[@colID=\"4\"]/@value"), QStringList{"Ann"});
    EXPECT_EQ(texts(reply, "//DataRow/ColData[@colID=\"8\"]/@value"), QStringList{"800.00"});
}

TEST(ProcessorFailure, StopsAnsweringAfterTheCompanysRequestCount)
{
    XmlDocument company;
    ASSERT_TRUE(company.load(kCompany));
    // The failure is added to a copy in memory and saved elsewhere, so the shared company file
    // stays as it is for the other tests.
    auto failure = company.createElement("ProcessorFailure");
    failure.setAttribute("afterRequests", "2");
    // The signed decimal form of 0x8004040A, the same form error.number() returns.
    failure.setAttribute("number", "-2147220470");
    failure.setAttribute("description", "The connection to the company file was lost.");
    company.documentElement().appendChild(failure);
    // The process id keeps test processes running side by side from overwriting each other's file.
    const QString path = QString::fromUtf8(qgetenv("TMPDIR").isEmpty() ? "/tmp" : qgetenv("TMPDIR"))
                         + "/acctg-failure-" + QString::number(QCoreApplication::applicationPid()) + ".qbxml";
    ASSERT_TRUE(company.save(path));
    CompanyFileProcessor processor;
    processor.OpenConnection("id", "name");
    const QString ticket = processor.BeginSession(path, 2);
    // Removed as soon as the session is open, so the requests below must be answered from what
    // BeginSession has loaded.
    QFile::remove(path);
    const QString request = message("<HostQueryRq requestID=\"100\"/>");
    // With afterRequests at 2, these two succeed and the third raises. Opening the session does
    // not count as a request.
    EXPECT_NO_THROW(processor.ProcessRequest(ticket, request));
    EXPECT_NO_THROW(processor.ProcessRequest(ticket, request));
    try {
        processor.ProcessRequest(ticket, request);
        FAIL() << "no error";
    } catch (const com::ComError& error) {
        EXPECT_EQ(error.number(), -2147220470);
        EXPECT_EQ(error.description(), "The connection to the company file was lost.");
    }
}

} // namespace
