/*
 * Runs script text of the kind that pages and the ASP-style converter produce, and checks its
 * effects on doubles. The constructor gives the host an IIF function and a Request object, and the
 * base fixture supplies Response. Tests fill the document behind Request with fields, run a
 * script, then read back field values, the list of executed actions or the written text.
 */
#include "ScriptFixture.h"

using namespace scripttest;

namespace {

// The scripts that the input behaviours put into their pages, run against doubles of the page viewer.
class GeneratedScripts : public ScriptFixture
{
protected:
    GeneratedScripts()
    {
        // An ordinary script function, so both parts are evaluated before the call, whichever one
        // is returned.
        host.AddCode(QStringLiteral("Function IIF(ByVal Expression, ByVal TruePart, ByVal FalsePart)\r\n"
                                    "If Expression Then IIF = TruePart Else IIF = FalsePart\r\nEnd Function"));
        host.AddObject(QStringLiteral("Request"), com::ObjectRef(request));
    }

    // For "rate" the script compares the field rate with its stored copy Value_rate. If they
    // differ, it sets isdirty when that field exists, copies the new value, then runs the action
    // ondirty_rate. The copy comes first, so the action already sees the new value.
    static QString onchangeIsland(const QString& id)
    {
        // Ends inside an open script string, so what follows must be an id and then the closing
        // quote and bracket.
        const QString get = QStringLiteral("Request.ViewWindow.Doc.getElementById(\"");
        return QStringLiteral("\r\n") + QStringLiteral("If ") + get + QStringLiteral("Value_") + id
            + QStringLiteral("\").Value <> ") + get + id + QStringLiteral("\").Value Then\r\n") + QStringLiteral("If Not ")
            + get + QStringLiteral("isdirty\") Is Nothing Then\r\n") + get + QStringLiteral("isdirty\").Value = \"-1\"\r\n")
            + QStringLiteral("End If\r\n") + get + QStringLiteral("Value_") + id + QStringLiteral("\").Value = ") + get
            + id + QStringLiteral("\").Value\r\n") + QStringLiteral("Request.ExecuteActions \"ondirty_") + id
            + QStringLiteral("\"\r\n") + QStringLiteral("End If\r\n");
    }

    std::shared_ptr<RequestDouble> request = std::make_shared<RequestDouble>();
};

TEST_F(GeneratedScripts, OnchangeIslandCopiesAChangedFieldMarksDirtyAndRunsTheUpdate)
{
    request->doc().add("rate", "12");
    request->doc().add("Value_rate", "10");
    request->doc().add("isdirty", "0");
    host.ExecuteStatement(onchangeIsland("rate"));
    EXPECT_EQ(request->doc().valueOf("Value_rate"), "12");
    EXPECT_EQ(request->doc().valueOf("isdirty"), "-1");
    EXPECT_EQ(request->executed, QStringList{"ondirty_rate"});
}

// With no isdirty field the lookup must yield Nothing, so that the inner If skips the marking but
// not the copy and the action.
TEST_F(GeneratedScripts, OnchangeIslandWithoutDirtyFieldStillUpdates)
{
    request->doc().add("rate", "12");
    request->doc().add("Value_rate", "10");
    host.ExecuteStatement(onchangeIsland("rate"));
    EXPECT_EQ(request->doc().valueOf("Value_rate"), "12");
    EXPECT_EQ(request->executed, QStringList{"ondirty_rate"});
}

TEST_F(GeneratedScripts, OnchangeIslandLeavesAnUnchangedFieldAlone)
{
    request->doc().add("rate", "10");
    request->doc().add("Value_rate", "10");
    request->doc().add("isdirty", "0");
    host.ExecuteStatement(onchangeIsland("rate"));
    EXPECT_EQ(request->doc().valueOf("isdirty"), "0");
    EXPECT_TRUE(request->executed.isEmpty());
}

TEST_F(GeneratedScripts, DirtyIslandMarksThePage)
{
    request->doc().add("isdirty", "0");
    host.ExecuteStatement("Request.ViewWindow.Doc.getElementById(\"isdirty\").Value = \"-1\"");
    EXPECT_EQ(request->doc().valueOf("isdirty"), "-1");
}

TEST_F(GeneratedScripts, UpdateValueEvalReadsTheField)
{
    request->doc().add("rate", "0.25");
    EXPECT_EQ(com::CStr(host.Eval("Request.ViewWindow.Doc.getElementById(\"rate\").Value")), "0.25");
}

// On a host without Request the name is just an empty variable, so calling a member raises 424,
// object required.
TEST_F(GeneratedScripts, MissingRequestIsAScriptError)
{
    platform::script::ScriptHost bare;
    try {
        bare.ExecuteStatement("Request.ExecuteActions \"x\"");
        FAIL() << "no error";
    } catch (const com::ComError& e) {
        EXPECT_EQ(e.number(), 424);
    }
    EXPECT_EQ(bare.Error().Line, 1);
}

// Code in the shape the ASP-style converter writes: literal lines through Response.Output, code blocks as lines.
TEST_F(GeneratedScripts, AspStyleCodeWritesItsPage)
{
    // After the loop i is 3, one past its end value, so IIF(i > 2, ...) picks "done".
    const QString code = QStringLiteral(
        "Response.Output \"<p>Hello \" &  Name  & \"</p>\" & vbCrLf\r\n"
        " For i = 1 To 2 \r\n"
        "Response.Output \"Row \" & i & vbCrLf\r\n"
        " Next \r\n"
        "Response.Output \"<a href=\"\"x\"\">\" & IIF(i > 2, \"done\", \"not\") & \"</a>\"");
    // Sets a global in a separate call; run() clears the response text but leaves script variables
    // alone.
    host.ExecuteStatement("Name = \"Ann\"");
    EXPECT_EQ(run(code), "<p>Hello Ann</p>\r\nRow 1\r\nRow 2\r\n<a href=\"x\">done</a>");
}

TEST_F(GeneratedScripts, AspStyleCodeBlockSpanningLines)
{
    const QString code = QStringLiteral(
        " If Request Is Nothing Then\r\nx = 1\r\nElse\r\nx = 2\r\nEnd If \r\n"
        "Response.Output \"value: \" & x");
    EXPECT_EQ(run(code), "value: 2");
}

} // namespace
