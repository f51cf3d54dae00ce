/*
 * Tests the script host as a program uses it: running statements, evaluating expressions,
 * registering objects and code, and reading the error of a failed run. Most tests write through
 * Response and compare the text from run(), or take the ScriptError that failure() returns. Two
 * tables hold error cases: one checks number, description and line, the other feeds in extreme
 * scripts and checks the number alone. The rest cover state kept between calls, calls in both
 * directions between script and program, and ways of stopping a script.
 */
#include "ScriptFixture.h"

#include "platform/com/ClassRegistry.h"
#include "platform/com/Dispatch.h"
#include "platform/com/FakeClock.h"
#include "testsupport/CaseNames.h"

#include <QtCore/QLocale>

using namespace scripttest;

namespace {

struct ErrorCase
{
    // Used for the test name, so it must be unique in its table and consist of letters, digits and
    // underscores.
    const char* name;
    const char* code;
    int number;
    const char* description;
    // Counted from 1 within the text being run. For text passed to Eval or Execute that is the
    // inner text, so EvalOfIncompleteExpression expects 1 although the call is on the second line.
    int line;
};

class ScriptErrors : public ScriptFixture, public ::testing::WithParamInterface<ErrorCase>
{
};

TEST_P(ScriptErrors, RaiseTheStandardErrorAndTellTheLine)
{
    // If the code raises nothing, failure() returns number 0, so a missing error shows up as a
    // mismatch in the number.
    const platform::script::ScriptError e = failure(QString::fromUtf8(GetParam().code));
    EXPECT_EQ(e.Number, GetParam().number);
    EXPECT_EQ(e.Description, QString::fromUtf8(GetParam().description));
    EXPECT_EQ(e.Line, GetParam().line);
}

// The line is where the error arose, not where the call was made: in
// ErrorInsideProcedureGivesItsLine it is 3, inside F, not 5. MissingEndIf reports 3 because the
// text ends after its second newline, where the parser still waits for End. ErrRaiseCustom adds 5
// to vbObjectError, which gives 0x80040005; the cast to int makes it the negative number a script
// sees. ErrRaiseLanguageCode passes &H800A000D, whose low word 000D is 13, and gets the standard
// error 13.
const ErrorCase kErrors[] = {
    {"DivisionByZero", "x = 1\ny = x / 0", 11, "Division by zero", 2},
    {"IntegerDivisionByZero", "y = 5 \\ 0", 11, "Division by zero", 1},
    {"UndefinedWithOptionExplicit", "Option Explicit\nDim a\na = 1\nb = 2", 500, "Variable is undefined", 4},
    {"TypeMismatch", "x = CInt(\"abc\")", 13, "Type mismatch", 1},
    {"Overflow", "x = CInt(40000)", 6, "Overflow", 1},
    {"SubscriptOutOfRange", "a = Array(1)\nx = a(5)", 9, "Subscript out of range", 2},
    {"ObjectRequired", "Dim o\no.Foo", 424, "Object required", 2},
    {"ObjectNotSet", "Set o = Nothing\nx = o.Foo", 91, "Object variable not set", 2},
    {"UnknownMember", "Response.NoSuchThing 1", 438, "Object doesn't support this property or method", 1},
    {"WrongArgumentCount", "Sub S(a)\nEnd Sub\nS 1, 2", 450,
     "Wrong number of arguments or invalid property assignment", 3},
    {"UnknownFunction", "x = NoSuchFunction(1)", 13, "Type mismatch", 1},
    {"InvalidProcedureCall", "x = Left(\"abc\", -1)", 5, "Invalid procedure call or argument", 1},
    {"ReplaceWithNull", "x = Replace(\"abc\", Null, \"b\")", 94, "Invalid use of Null", 1},
    {"SplitWithACountBelowMinusOne", "x = Split(\"a,b\", \",\", -2)", 5, "Invalid procedure call or argument", 1},
    {"ReDimOfAFixedArrayInAProcedure", "Sub P\n  Dim a(3)\n  ReDim a(5)\nEnd Sub\nP", 10,
     "This array is fixed or temporarily locked", 3},
    {"ErrRaiseUnknownNumber", "Err.Raise 1000", 1000, "Unknown runtime error", 1},
    {"ClassNotDefined", "Set x = New Nowhere", 506, "Class not defined", 1},
    {"AssignToConst", "Const c = 1\nc = 2", 501, "Illegal assignment", 2},
    {"ErrorInsideProcedureGivesItsLine", "Sub F()\n    x = 1\n    x = x / 0\nEnd Sub\nF", 11, "Division by zero", 3},
    {"ErrRaiseCustom", "\n\nErr.Raise vbObjectError + 5, \"Mine\", \"custom text\"", int(0x80040005), "custom text", 3},
    {"ErrRaiseStandardText", "Err.Raise 9", 9, "Subscript out of range", 1},
    {"MissingEndIf", "If x Then\n  x = 1\n", 1014, "Expected 'End'", 3},
    {"MissingExpression", "x = (1 + )", 1023, "Expected expression", 1},
    {"UnterminatedString", "x = 1\nx = \"abc", 1033, "Unterminated string constant", 2},
    {"MissingThen", "If x Response.Output 1", 1017, "Expected 'Then'", 1},
    {"NextWithoutFor", "x = 1\nNext", 1055, "Unexpected 'Next'", 2},
    {"SyntaxAfterStatement", "x = 1 2", 1025, "Expected end of statement", 1},
    {"ExitOutsideLoop", "Exit For", 1039, "Invalid 'exit' statement", 1},
    {"HugeText", "s = Space(2000000000)", 14, "Out of string space", 1},
    {"ErrRaiseZero", "Err.Raise 0", 5, "Invalid procedure call or argument", 1},
    {"ErrRaiseLanguageCode", "Err.Raise &H800A000D", 13, "Type mismatch", 1},
    {"CallDropsAConversion", "Call CByte(1)", 458, "Variable uses an Automation type not supported in VBScript", 1},
    {"InStrBadCompare", "x = InStr(1, \"a\", \"a\", 3)", 5, "Invalid procedure call or argument", 1},
    {"FormatNumberOfNull", "x = FormatNumber(Null)", 13, "Type mismatch", 1},
    {"TextAgainstNumberLiteral", "x = (\"abc\" = 5)", 13, "Type mismatch", 1},
    {"GetRefOfUnknown", "Set f = GetRef(\"Nowhere\")", 5, "Invalid procedure call or argument", 1},
    {"ForWithNullBound", "For i = 1 To Null\nNext", 94, "Invalid use of Null", 1},
    {"EvalOfIncompleteExpression", "x = 1\nx = Eval(\"1 + \")", 1002, "Syntax error", 1},
    {"ExecuteOfIncompleteStatement", "Execute \"x = \"", 1002, "Syntax error", 1},
    {"EvalOfAStatement", "x = Eval(\"Dim y\")", 1002, "Syntax error", 1},
    {"ExecuteOfANumber", "Execute 42", 13, "Type mismatch", 1},
    {"MeOutsideAClass", "x = 1\nSet x = Me", 1037, "Invalid use of 'Me' keyword", 2},
    {"InStrRevOfNull", "x = InStrRev(\"abc\", Null)", 94, "Invalid use of Null", 1},
    {"NumberVariableAsStatement", "n = 42\nn", 13, "Type mismatch", 2},
    {"PlainFieldWithIndex", "Class C\nPublic v\nEnd Class\nSet o = New C\nx = o.v(0)", 438,
     "Object doesn't support this property or method", 5},
    {"SetWithOnlyPropertyLet", "Class C\nProperty Let P(v)\nEnd Property\nEnd Class\nSet o = New C\nSet o.P = o", 438,
     "Object doesn't support this property or method", 6},
};
using testsupport::PrintTo;
// HostileScripts below uses the prefix Host as well; this works because a prefix has to be unique
// only within its suite.
INSTANTIATE_TEST_SUITE_P(Host, ScriptErrors, ::testing::ValuesIn(kErrors), testsupport::CaseName{});

using ScriptHostTest = ScriptFixture;

// The locale belongs to one host: this one writes a decimal comma while a second host still
// follows the process locale. The last expectation is computed from QLocale, so it holds on
// machines with any default locale.
TEST_F(ScriptHostTest, SetLocaleLeavesTheProcessLocaleAsItWas)
{
    const QString before = QLocale().name();
    EXPECT_EQ(run("SetLocale \"de-DE\"\nResponse.Output CStr(0.5)"), "0,5");
    EXPECT_EQ(QLocale().name(), before);
    platform::script::ScriptHost other;
    EXPECT_EQ(other.Eval("CStr(0.5)").toString(), QLocale().toString(0.5));
}

// Err on its own yields its default member, the number, so both values after Clear print as 0.
TEST_F(ScriptHostTest, ResumeNextSkipsTheFailingStatementAndSetsErr)
{
    EXPECT_EQ(run("On Error Resume Next\n"
                  "x = 1 / 0\n"
                  "Response.Output Err.Number & \":\" & Err.Description & \":\" & Err.Source\n"
                  "Err.Clear\n"
                  "Response.Output \"|\" & Err.Number & \"|\" & Err"),
              "11:Division by zero:Script runtime error|0|0");
}

// F has no On Error of its own, so the failure leaves F before F = 5 runs. The caller then skips
// its whole assignment, and v keeps 7.
TEST_F(ScriptHostTest, ResumeNextInCallerSkipsTheCallWhoseProcedureFailed)
{
    EXPECT_EQ(run("Function F()\n F = 1 / 0\n F = 5\nEnd Function\n"
                  "On Error Resume Next\n"
                  "v = 7\n"
                  "v = F()\n"
                  "Response.Output v & \" \" & Err.Number"),
              "7 11");
}

TEST_F(ScriptHostTest, GoToZeroRestoresErrorsAndClearsErr)
{
    const auto e = failure("On Error Resume Next\nx = 1 / 0\nn = Err.Number\nOn Error GoTo 0\n"
                           "Response.Output n & Err.Number\ny = CLng(\"x\")");
    // The saved 11 followed by the 0 that On Error GoTo 0 left in Err.Number.
    EXPECT_EQ(response.text, "110");
    EXPECT_EQ(e.Number, 13);
    EXPECT_EQ(e.Line, 6);
}

TEST_F(ScriptHostTest, ErrorRaisedToTheHostIsACompleteComError)
{
    try {
        host.ExecuteStatement("x = 1\n\nx = 1 / 0");
        FAIL() << "no error";
    } catch (const com::ComError& e) {
        EXPECT_EQ(e.number(), 11);
        EXPECT_EQ(e.description(), "Division by zero");
    }
    EXPECT_EQ(host.Error().Line, 3);
    // The next successful call starts clean.
    host.ExecuteStatement("x = 2");
    EXPECT_EQ(host.Error().Number, 0);
}

// The error names the Sub or Function it arose in, with its class for a class's member; at the top level none.
TEST_F(ScriptHostTest, ErrorNamesTheRoutineItAroseIn)
{
    // Tick calls Ledger.Total, where CLng fails on "many"; the innermost routine is named, not its
    // caller. The top-level case runs last, so a routine name left over from an earlier error
    // would show.
    host.AddCode("Class Ledger\nFunction Total(n)\nTotal = CLng(n)\nEnd Function\nEnd Class\n"
                 "Sub Tick(n)\nDim book\nSet book = New Ledger\nx = book.Total(n)\nEnd Sub\n"
                 "Function Share(n)\nShare = 100 / n\nEnd Function");
    const struct
    {
        const char* call;
        const char* routine;
    } cases[] = {{"x = Share(0)", "Share"}, {"Tick \"many\"", "Ledger.Total"}, {"x = 1 / 0", ""}};
    for (const auto& c : cases) {
        EXPECT_THROW(host.ExecuteStatement(QString::fromLatin1(c.call)), com::ComError) << c.call;
        EXPECT_EQ(host.Error().Routine, QString::fromLatin1(c.routine)) << c.call;
    }
}

TEST_F(ScriptHostTest, GlobalsAndProceduresPersistAcrossCalls)
{
    host.AddCode("Dim total\nSub AddTo(n)\n total = total + n\nEnd Sub");
    host.ExecuteStatement("AddTo 2");
    host.ExecuteStatement("AddTo 3");
    EXPECT_EQ(host.Eval("total").toInt(), 5);
    EXPECT_EQ(host.Language(), "vbscript");
}

// Values come back with their script type: an object, a date, Null and Empty stay distinguishable
// and are not turned into text.
TEST_F(ScriptHostTest, EvalReturnsTheValueItself)
{
    host.ExecuteStatement("Set r = New RegExp\nd = #1/2/2024#");
    EXPECT_TRUE(com::isObject(host.Eval("r")));
    EXPECT_EQ(com::varTypeOf(host.Eval("d")), com::vbDate);
    EXPECT_TRUE(com::isNull(host.Eval("Null")));
    EXPECT_TRUE(com::isEmpty(host.Eval("Empty")));
}

TEST_F(ScriptHostTest, ObjectMembersAreCalledByNameIgnoringCase)
{
    CalcDouble calc;
    host.AddObject("Calc", &calc);
    EXPECT_EQ(host.Eval("calc.ADD(2, 3)").toInt(), 5);
    host.ExecuteStatement("Calc.name = \"renamed\"");
    EXPECT_EQ(calc.name(), "renamed");
    EXPECT_EQ(host.Eval("CALC.Name & \"!\"").toString(), "renamed!");
}

TEST_F(ScriptHostTest, ObjectWithGlobalMembersIsReachedWithoutItsName)
{
    CalcDouble calc;
    host.AddObject("Application", &calc, true);
    EXPECT_EQ(host.Eval("Add(4, 5) + Application.Add(1, 1)").toInt(), 11);
    // The assignment must reach the object's property; it would otherwise create a script variable
    // called Name and leave calc unchanged.
    host.ExecuteStatement("Name = \"via global member\"");
    EXPECT_EQ(calc.name(), "via global member");
}

TEST_F(ScriptHostTest, ObjectWithoutGlobalMembersNeedsItsName)
{
    CalcDouble calc;
    host.AddObject("Calc", &calc, false);
    EXPECT_EQ(failure("x = Add(4, 5)").Number, 13);
}

TEST_F(ScriptHostTest, ForEachWalksAProgramCollection)
{
    ListDouble list;
    host.AddObject("List", &list);
    // The loop writes "abc", List(2) adds "b" because the index counts from 1, and Count adds 3.
    EXPECT_EQ(run("For Each s In List : Response.Output s : Next\nResponse.Output List(2) & List.Count"), "abcb3");
}

TEST_F(ScriptHostTest, ByReferenceArgumentOfAnObjectMethodWritesBack)
{
    CalcDouble calc;
    host.AddObject("Calc", &calc);
    EXPECT_EQ(run("v = 21\nCalc.Twice v\nResponse.Output v"), "42");
}

// Script parameters are by reference unless declared otherwise, so the assignment to n inside
// Hello comes back in the caller's argument list. The script variable g keeps the object in use
// while the program holds a plain pointer to it.
TEST_F(ScriptHostTest, ScriptClassObjectsCanBeCalledFromTheProgram)
{
    host.ExecuteStatement("Class Greeter\n Public Function Hello(n)\n  Hello = \"hi \" & n\n  n = \"seen\"\n End Function\n"
                          "End Class\nSet g = New Greeter");
    QObject* g = com::objectOf(host.Eval("g"));
    ASSERT_NE(g, nullptr);
    QVariantList args{QStringLiteral("you")};
    EXPECT_EQ(com::Dispatch::call(g, "hello", args).toString(), "hi you");
    EXPECT_EQ(args[0].toString(), "seen");
}

TEST_F(ScriptHostTest, CreateObjectMakesOnlyRegisteredClasses)
{
    com::ClassRegistry::registerClass("ScriptTest.Calc", [] { return std::make_shared<CalcDouble>(); });
    EXPECT_EQ(host.Eval("CreateObject(\"ScriptTest.Calc\").Add(1, 2)").toInt(), 3);
    for (const char* name : {"Scripting.FileSystemObject", "WScript.Shell", "MSXML2.ServerXMLHTTP", "ADODB.Stream"})
        EXPECT_EQ(failure(QStringLiteral("Set o = CreateObject(\"%1\")").arg(QString::fromUtf8(name))).Number, 429)
            << name;
    // The registration is made through a static call, not on this host, so it is removed here to
    // keep it from reaching other tests.
    com::ClassRegistry::unregisterClass("ScriptTest.Calc");
}

// The answer 6 is vbYes, so the first statement writes True and the second adds the typed text.
TEST_F(ScriptHostTest, MessageAndInputBoxesGoThroughTheHook)
{
    UiDouble ui;
    ui.button = 6;
    ui.input = QStringLiteral("typed");
    host.setUi(&ui);
    EXPECT_EQ(run("Response.Output MsgBox(\"Save?\", vbYesNo) = vbYes\nResponse.Output InputBox(\"Name?\")"),
              "Truetyped");
    EXPECT_EQ(ui.prompts, QStringList({"Save?", "Name?"}));
    ui.input = QVariant();
    EXPECT_EQ(host.Eval("InputBox(\"Again?\")").toString(), "");
}

TEST_F(ScriptHostTest, WithoutAHookMessageBoxAnswersOk)
{
    EXPECT_EQ(host.Eval("MsgBox(\"hello\")").toInt(), 1);
}

TEST_F(ScriptHostTest, ProgramCanStopARunawayScript)
{
    CalcDouble calc;
    // The stop is requested from inside a call the script itself makes. Exactly 1000 ticks shows
    // that the host notices it before the loop calls Tick again.
    calc.onTick = [&] {
        if (calc.ticks == 1000)
            host.interrupt();
    };
    host.AddObject("Calc", &calc);
    // On Error Resume Next does not swallow the stop.
    const auto e = failure("On Error Resume Next\nDo\n  Calc.Tick\nLoop");
    EXPECT_EQ(e.Number, 18);
    EXPECT_EQ(calc.ticks, 1000);
    // The host runs again afterwards.
    EXPECT_EQ(host.Eval("1 + 1").toInt(), 2);
}

// The loop body is empty and calls no object, so the time limit has to be checked by the loop
// itself.
TEST_F(ScriptHostTest, TimeoutStopsAnEndlessLoop)
{
    host.setTimeout(50);
    EXPECT_EQ(failure("Do\nLoop").Number, 18);
}

TEST_F(ScriptHostTest, PastItsTimeTheHandlerDecidesWhetherTheScriptStops)
{
    host.setTimeout(20);
    int asked = 0;
    // Returning false lets the script go on until the host asks again; the third answer is true
    // and ends it with error 18.
    host.setOverTimeHandler([&] { return ++asked == 3; });
    EXPECT_EQ(failure("Do\nLoop").Number, 18);
    EXPECT_EQ(asked, 3);
    // A script that ends within its time never asks.
    asked = 0;
    EXPECT_EQ(host.Eval("1 + 1").toInt(), 2);
    EXPECT_EQ(asked, 0);
}

TEST_F(ScriptHostTest, DatesComeFromTheClock)
{
    // The clock stands still at 23:59:30 on January 31, so adding 31 seconds crosses midnight and
    // the month's end, to 12:00:01 AM on February 1.
    com::FakeClock clock{2024, 1, 31, 23, 59, 30};
    EXPECT_EQ(evalText("Now"), "Date:1/31/2024 11:59:30 PM");
    EXPECT_EQ(evalText("Date"), "Date:1/31/2024");
    EXPECT_EQ(evalText("Time"), "Date:11:59:30 PM");
    EXPECT_EQ(evalText("DateAdd(\"s\", 31, Now)"), "Date:2/1/2024 12:00:01 AM");
}

TEST_F(ScriptHostTest, ErrorLineCountsContinuedLines)
{
    EXPECT_EQ(failure("x = 1 + _\n    2\ny = x / 0").Line, 3);
}

// Error 28 covers two depths: nested brackets, which are met while parsing, and a function calling
// itself without end, which is met while running.
TEST_F(ScriptHostTest, RunawayNestingIsAnErrorNotACrash)
{
    EXPECT_EQ(failure("x = " + QString(20000, u'(') + "1" + QString(20000, u')')).Number, 28);
    EXPECT_EQ(failure("Function R(n)\n R = R(n + 1)\nEnd Function\nx = R(1)").Number, 28);
}

// Hostile scripts end in the language's error, never in a crash or a runaway allocation.
struct HostileCase
{
    const char* name;
    // A function instead of a string, so the long text is built when its case runs and not when
    // the table is initialised.
    QString (*code)();
    int number;
};

class HostileScripts : public ScriptFixture, public ::testing::WithParamInterface<HostileCase>
{
};

TEST_P(HostileScripts, RaiseAnError)
{
    EXPECT_EQ(failure(GetParam().code()).Number, GetParam().number);
}

// Long chains raise 28 even without brackets, since each further operator or member access nests
// the expression one level deeper. The array cases must raise 7 before memory is requested. Sixty
// dimensions of two elements make 2^60 elements. Thirty-two dimensions of four make 4^32 = 2^64,
// which wraps to 0 in a 64-bit count, so the size has to be checked while multiplying.
const HostileCase kHostileCases[] = {
    {"CompareChain", []() -> QString { return "x = 1" + QString(" = 1").repeated(20000); }, 28},
    {"PowerChain", []() -> QString { return "x = 2" + QString(" ^ 2").repeated(20000); }, 28},
    {"IsChain", []() -> QString { return "Set o = Nothing\nx = o" + QString(" Is o").repeated(20000); }, 28},
    {"MemberChain", []() -> QString { return "x = o" + QString(".M").repeated(50000); }, 28},
    {"CallChain", []() -> QString { return "a = Array(0)\nx = a" + QString("(0)").repeated(50000); }, 28},
    {"MixedChain", []() -> QString { return "x = 1" + QString(" + 1 * 2 & 3").repeated(5000); }, 28},
    {"ParenthesisedChains", []() -> QString { return "x = " + QString("(").repeated(600) + "1"
                                        + QString(" + 1 + 1 + 1 + 1 + 1 + 1)").repeated(600); }, 28},
    {"SixtyDimensions", []() -> QString { return "Dim a(" + QString("1, ").repeated(59) + "1)"; }, 7},
    {"ThirtyTwoDimensions", []() -> QString { return "Dim a(" + QString("3, ").repeated(31) + "3)"; }, 7},
    {"HugeArray", []() -> QString { return QString("Dim a(2147483646)"); }, 7},
    {"HugeReDim", []() -> QString { return QString("ReDim a(10, 2147483647)"); }, 7},
    {"HugeReDimPreserve", []() -> QString { return QString("ReDim a(2)\nReDim Preserve a(2147483647)"); }, 7},
};
INSTANTIATE_TEST_SUITE_P(Host, HostileScripts, ::testing::ValuesIn(kHostileCases), testsupport::CaseName{});

// The counterpart to the hostile cases, so that limits are not set too low: 1500 additions must
// still evaluate, and sixteen dimensions of two elements, 65536 in total, must still be allocated.
// The output "15" is the upper bound 1 followed by the stored 5.
TEST_F(ScriptHostTest, LongChainsAndManyDimensionsWithinTheLimitsWork)
{
    EXPECT_EQ(evalText("1" + QString(" + 1").repeated(1500)), "Integer:1501");
    EXPECT_EQ(run("Dim a(" + QString("1, ").repeated(15) + "1)\na(" + QString("1, ").repeated(15)
                  + "1) = 5\nResponse.Output UBound(a, 16) & a(" + QString("1, ").repeated(15) + "1)"),
              "15");
}

// After the reset x is unknown again, and reading an undeclared variable gives Empty.
TEST_F(ScriptHostTest, ResetDropsGlobals)
{
    host.ExecuteStatement("x = 5");
    host.reset();
    EXPECT_TRUE(com::isEmpty(host.Eval("x")));
}

} // namespace
