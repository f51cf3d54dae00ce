/*
 * Runs failureText on a set of ComError values and checks which of two routes each one takes. An
 * error judged internal gives the user one fixed text and leaves a single line in the
 * wxn8.app.error log, while an error with words of its own is shown in those words and logs
 * nothing. The table supplies the error and the expected route, and one test body checks both
 * outcomes.
 */
#include "WXN8_App/Helper/InternalError.h"
#include "WXN8_App/Helper/AppTexts.h"

#include "common/ResourcesGlobal.h"
#include "platform/com/ComError.h"
#include "testsupport/CaseNames.h"
#include "testsupport/Fixtures.h"
#include "testsupport/LoggedLines.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

using testsupport::PrintTo;

struct FailureCase
{
    const char* name;
    qint32 number;
    const char16_t* description; // nullptr: the runtime's standard text
    bool internal;
};

// InvalidProcedureCall is listed twice with opposite results: internal with an empty description,
// not internal with a sentence of its own. The number alone therefore does not decide the route.
const FailureCase kFailures[] = {
    {"TypeMismatch", com::ComError::TypeMismatch, nullptr, true},
    {"ObjectVariableNotSet", com::ComError::ObjectVariableNotSet, nullptr, true},
    {"WithoutAnyText", com::ComError::InvalidProcedureCall, u"", true},
    {"ObjectErrorWithItsMessage",
     com::ComError::objectNumber(0),
     u"The reports window is not available in this version of the program.",
     false},
    {"RuntimeErrorWithItsOwnWords", com::ComError::InvalidProcedureCall, u"The page did not answer in time.", false},
};

class InternalErrorText : public testing::TestWithParam<FailureCase>
{
protected:
    void SetUp() override { WXN8_App::appResources().setLibraryFolder(testsupport::built(u"WXN8_App"_s)); }
};

TEST_P(InternalErrorText, TellsAnInternalErrorInPlainWordsAndLogsIt)
{
    const FailureCase& c = GetParam();
    // A null description picks the constructor that takes just the number. An empty string is not
    // null, so WithoutAnyText still goes through the three-argument constructor and hands over a
    // blank description.
    const com::ComError error = c.description
                                    ? com::ComError(c.number, u"WXN8_App"_s, QString::fromUtf16(c.description))
                                    : com::ComError(c.number);
    // Created before failureText is called, so that the line written during the call is collected.
    const testsupport::LoggedLines log("wxn8.app.error");

    const QString told = WXN8_App::failureText(u"Plan Review"_s, error);

    EXPECT_EQ(WXN8_App::isInternalError(error), c.internal);
    if (c.internal) {
        EXPECT_EQ(told, WXN8_App::internalErrorText());
        EXPECT_TRUE(told.contains(u"error inside the program"_s)) << told.toStdString();
        // An ASSERT, because the checks below call first(), which must not be used on an empty
        // list.
        ASSERT_EQ(log.lines.size(), 1);
        EXPECT_TRUE(log.lines.first().startsWith(u"Plan Review failed: error "_s + QString::number(c.number)))
            << log.lines.first().toStdString();
        EXPECT_TRUE(log.lines.first().contains(com::ComError::standardText(c.number)) ||
                    log.lines.first().contains(error.description()))
            << log.lines.first().toStdString();
    } else {
        EXPECT_EQ(told, error.description());
        EXPECT_TRUE(log.lines.isEmpty());
    }
}

INSTANTIATE_TEST_SUITE_P(Failures, InternalErrorText, testing::ValuesIn(kFailures), testsupport::CaseName{});

} // namespace
