/*
 * Runs short VBScript programs through the script fixture and compares what each one wrote through
 * Response with an exact expected text. The programs sit in tables of StmtCase rows, grouped by
 * area of the language. One parameterised test body serves all the tables: each
 * INSTANTIATE_TEST_SUITE_P hands it a table, and nameOf turns a row's name into the last part of
 * the test name. A new rule needs only a new row, but a new table also needs its own
 * instantiation, because the array alone registers no tests.
 */
#include "ScriptFixture.h"
#include "testsupport/CaseNames.h"

using namespace scripttest;

namespace {

struct StmtCase
{
    // Ends up in the GoogleTest name, so it may hold only ASCII letters, digits and underscores,
    // must not be empty and must be unique within its table.
    const char* name;
    const char* code;
    const char* expected; // what the code wrote to Response
};

class Statements : public ScriptFixture, public ::testing::WithParamInterface<StmtCase>
{
};

TEST_P(Statements, RunAsTheLanguageDoes)
{
    // The comparison is exact, so blanks count: a loop that writes a separator after each item
    // needs the trailing blank in the expected text, as in "low mid other text high ".
    EXPECT_EQ(run(QString::fromUtf8(GetParam().code)), QString::fromUtf8(GetParam().expected));
}

// Without this generator GoogleTest would number the rows. With it a failure reads
// Language/Statements.RunAsTheLanguageDoes/BlockIf, which can also be used as a filter.
std::string nameOf(const ::testing::TestParamInfo<StmtCase>& info)
{
    return info.param.name;
}

// A finished For leaves its counter one step past the limit: 10 To 1 Step -3 ends at -2. In
// ByRefAndByVal x goes 1, 2, 3 and then stays, since (x) passes a copy, while y remains 1, giving
// 21, 31, 31. The left operand is fetched before Bump changes x, so the sum is 1 + 1 = 2 although
// x is 11 afterwards. When a condition fails under Resume Next, execution goes on inside the Then
// branch. The totals row crosses 32767 to force Long: 65520 + 65529 + 65537 = 196586.
const StmtCase kStatements[] = {
    {"BlockIf", R"vbs(
x = 5
If x > 10 Then
    Response.Output "big"
ElseIf x > 3 Then
    Response.Output "middle"
Else
    Response.Output "small"
End If)vbs",
     "middle"},
    {"SingleLineIfElse", "x = 1\nIf x = 2 Then Response.Output \"a\" : Response.Output \"b\" Else Response.Output \"c\" : "
                         "Response.Output \"d\"\nResponse.Output \"e\"",
     "cde"},
    {"SingleLineIfWithoutElse", "If True Then Response.Output \"yes\"", "yes"},
    {"SelectCase", R"vbs(
For Each v In Array(1, 4, 9, "x", 20)
    Select Case v
        Case 1, 2: Response.Output "low "
        Case 3 To 6
            Response.Output "mid "
        Case "x": Response.Output "text "
        Case Is >= 15: Response.Output "high "
        Case Else: Response.Output "other "
    End Select
Next)vbs",
     "low mid other text high "},
    {"ForStepDown", "For i = 10 To 1 Step -3 : Response.Output i & \",\" : Next : Response.Output i", "10,7,4,1,-2"},
    {"ForEmptyRange", "For i = 1 To 0 : Response.Output \"never\" : Next : Response.Output i", "1"},
    {"ForFractionalStep", "For x = 0 To 1 Step 0.25 : Response.Output x & \" \" : Next", "0 0.25 0.5 0.75 1 "},
    {"ForEachArray", "For Each s In Split(\"a b c\") : Response.Output UCase(s) : Next", "ABC"},
    {"DoWhileTop", "i = 0\nDo While i < 3\n i = i + 1\nLoop\nResponse.Output i", "3"},
    {"DoUntilBottomRunsOnce", "i = 10\nDo\n i = i + 1\nLoop Until i > 5\nResponse.Output i", "11"},
    {"DoWhileBottom", "i = 0\nDo\n i = i + 2\nLoop While i < 7\nResponse.Output i", "8"},
    {"DoUntilTop", "i = 0\nDo Until i = 4 : i = i + 1 : Loop : Response.Output i", "4"},
    {"WhileWend", "i = 0\nWhile i < 5\n i = i + 1\nWend\nResponse.Output i", "5"},
    {"ExitFor", "For i = 1 To 10\n If i = 4 Then Exit For\nNext\nResponse.Output i", "4"},
    {"ExitDoFromNestedFor", R"vbs(
Do
    For i = 1 To 3
        If i = 2 Then Exit Do
    Next
    Response.Output "unreached"
Loop
Response.Output "out " & i)vbs",
     "out 2"},
    {"ExitFunction", "Function F(x)\n F = 1\n If x Then Exit Function\n F = 2\nEnd Function\nResponse.Output F(True) & F(False)",
     "12"},
    {"ByRefAndByVal", R"vbs(
Sub Change(ByRef a, ByVal b)
    a = a + 1
    b = b + 1
End Sub
x = 1 : y = 1
Change x, y
Response.Output x & y
Call Change(x, y)
Response.Output x & y
Change (x), y
Response.Output x & y)vbs",
     "213131"},
    {"ByRefIsTheDefault", "Sub S(v)\n v = \"changed\"\nEnd Sub\nDim t : t = \"orig\" : S t : Response.Output t",
     "changed"},
    {"ParenthesisedArgumentIsByValue", "Sub S(v)\n v = 9\nEnd Sub\nn = 1 : S(n) : Response.Output n", "1"},
    {"RecursiveFunction", "Function Fact(n)\n If n <= 1 Then Fact = 1 Else Fact = n * Fact(n - 1)\nEnd Function\n"
                          "Response.Output Fact(10)",
     "3628800"},
    {"FunctionNameReadsResult", "Function F()\n F = 1\n F = F + 1\nEnd Function\nResponse.Output F()", "2"},
    {"LocalsShadowGlobals", "x = \"global\"\nSub S()\n Dim x : x = \"local\"\nEnd Sub\nS : Response.Output x",
     "global"},
    {"ImplicitLocalInProcedure", "Sub S()\n y = 5\nEnd Sub\nS : Response.Output IsEmpty(y)", "True"},
    {"ProcedureAssignsGlobal", "Dim g\nSub S()\n g = 5\nEnd Sub\nS : Response.Output g", "5"},
    {"ConstAndArrays", R"vbs(
Const Size = 2
Dim a(2), m(1, 2)
a(0) = "x" : a(Size) = "z"
m(1, 2) = 7
Response.Output UBound(a) & a(0) & a(2) & m(1, 2) & UBound(m, 2))vbs",
     "2xz72"},
    {"ReDimPreserve", R"vbs(
Dim d()
ReDim d(1)
d(0) = "a" : d(1) = "b"
ReDim Preserve d(3)
d(3) = "d"
Response.Output UBound(d) & Join(d, "") 
ReDim d(0)
Response.Output "|" & d(0) & UBound(d))vbs",
     "3abd|0"},
    {"ArraysCopyOnAssign", "a = Array(1, 2)\nb = a\nb(0) = 9\nResponse.Output a(0) & b(0)", "19"},
    {"EraseClearsElements", "Dim a(1)\na(0) = 5\nErase a\nResponse.Output IsEmpty(a(0))", "True"},
    {"WithBlock", R"vbs(
Class Box
    Public Width, Height
End Class
Set b = New Box
With b
    .Width = 3
    .Height = 4
    Response.Output .Width * .Height
End With)vbs",
     "12"},
    {"LineContinuationAndColons", "x = 1 + _\n    2 + _\n    3 : y = x * 2\nResponse.Output x & \",\" & y", "6,12"},
    {"Comments", "' a comment\nx = 1 ' trailing\nRem whole line\nx = x + 1 : Rem after a colon\nResponse.Output x",
     "2"},
    {"KeywordsIgnoreCase", "DIM x : x = 2\nIF x = 2 THEN\n response.OUTPUT \"ok\"\nEND IF", "ok"},
    {"ExecuteGlobalDefinesProcedures", "ExecuteGlobal \"Function Sq(v) : Sq = v * v : End Function\"\n"
                                       "Response.Output Sq(7)",
     "49"},
    {"LeftOperandIsReadBeforeTheRightRuns",
     "Function Bump(ByRef v)\n v = v + 10\n Bump = 1\nEnd Function\nx = 1\nResponse.Output x + Bump(x) & \" \" & x", "2 11"},
    {"ResumeNextEntersIfWhoseConditionFailed",
     "On Error Resume Next\nIf 1 / 0 = 1 Then Response.Output \"entered \"\nResponse.Output Err.Number", "entered 11"},
    {"ExecuteAndEvalSeeProcedureLocals",
     "Function F()\n Dim a : a = 2\n Execute \"a = a * 5\"\n F = Eval(\"a + 1\")\nEnd Function\nResponse.Output F()", "11"},
    {"ExecuteRunsStatements", "Execute \"x = 5 : y = x + 1\"\nResponse.Output y", "6"},
    {"RandomizeAndRnd", "Randomize 1\nr = Rnd\nResponse.Output (r >= 0 And r < 1)", "True"},
    {"IIFAsTemplatesUseIt",
     "Function IIF(ByVal Expression, ByVal TruePart, ByVal FalsePart)\r\nIf Expression Then IIF = TruePart Else IIF = "
     "FalsePart\r\nEnd Function\r\nResponse.Output IIF(1 > 2, \"a\", \"b\") & IIF(2 > 1, \"c\", \"d\")",
     "bc"},
    {"RegExpReplaceAndMatches", R"vbs(
Set re = New RegExp
re.Pattern = "(\d+)"
re.Global = True
Response.Output re.Replace("a1b22", "<$1>") & " "
Set ms = re.Execute("x12y345")
Response.Output ms.Count & " "
For Each m In ms
    Response.Output m.Value & "@" & m.FirstIndex & "/" & m.Length & " "
Next
Response.Output ms(1).SubMatches(0) & " " & re.Test("abc"))vbs",
     "a<1>b<22> 2 12@1/2 345@4/3 345 False"},
    {"RegExpIgnoreCaseFirstOnly", R"vbs(
Set re = CreateObject("VBScript.RegExp")
re.Pattern = "A"
re.IgnoreCase = True
Response.Output re.Replace("banana", "_"))vbs",
     "b_nana"},
    {"JoinsLeaveTheirOperandsAlone", R"vbs(
s = "ab"
t = s & s & s
u = t & "-" & t & "-" & 12
t = t & "!"
Response.Output s & " " & t & " " & u)vbs",
     "ab ababab! ababab-ababab-12"},
    {"CounterAndTotalsKeepTheirTypes", R"vbs(
Dim i, total, n, s
For i = 32760 To 32770 Step 5
    total = total + i * 2 - (i \ 3) Mod 7
    s = "item" & i & ";"
    n = n + Len(s)
Next
Response.Output TypeName(i) & " " & TypeName(total) & " " & total & " " & n)vbs",
     "Long Long 196586 30"},
};
using testsupport::PrintTo;
// ValuesIn copies the rows, whose pointers refer to string literals and so stay valid for the
// whole run. The first argument is the prefix of the test names and must differ between
// instantiations of the same suite.
INSTANTIATE_TEST_SUITE_P(Language, Statements, ::testing::ValuesIn(kStatements), nameOf);

// Set copies a reference, so both Bump calls reach one object and N goes from Empty to 1 to 2.
// Chain nests its two Ifs because And evaluates both sides, and the last node's m_next is still
// Empty, on which Is Nothing would fail. TerminateRunsOnRelease fixes the moment of destruction:
// dropping the last reference runs Class_Terminate at once, so "bye" comes before " done" and not
// at the end of the script. Greet reads Name through Property Get, so it sees the upper-case text
// that Property Let stored.
const StmtCase kClasses[] = {
    {"PropertiesAndMethods", R"vbs(
Class Person
    Private m_name
    Public Age
    Public Property Get Name
        Name = m_name
    End Property
    Public Property Let Name(value)
        m_name = UCase(value)
    End Property
    Public Function Greet(other)
        Greet = "Hi " & other & ", I am " & Name
    End Function
    Private Sub Class_Initialize()
        Age = 42
    End Sub
End Class
Set p = New Person
p.Name = "bob"
Response.Output p.Greet("ann") & " " & p.Age & " " & TypeName(p))vbs",
     "Hi ann, I am BOB 42 Person"},
    {"PropertySetAndMe", R"vbs(
Class Node
    Public Value
    Private m_next
    Public Property Set NextNode(n)
        Set m_next = n
    End Property
    Public Property Get NextNode
        Set NextNode = m_next
    End Property
    Public Function Chain()
        Chain = Value
        If IsObject(m_next) Then
            If Not m_next Is Nothing Then Chain = Value & ">" & m_next.Chain()
        End If
    End Function
    Public Function Self()
        Set Self = Me
    End Function
End Class
Set a = New Node : a.Value = "a"
Set b = New Node : b.Value = "b"
Set a.NextNode = b
Response.Output a.Chain() & " " & (a.Self() Is a) & " " & (a.NextNode Is b))vbs",
     "a>b True True"},
    {"DefaultProperty", R"vbs(
Class Bag
    Private items
    Private Sub Class_Initialize()
        items = Array("x", "y")
    End Sub
    Public Default Property Get Item(i)
        Item = items(i)
    End Property
End Class
Set bag = New Bag
Response.Output bag(1) & bag.Item(0))vbs",
     "yx"},
    {"ObjectsAreShared", R"vbs(
Class Counter
    Public N
    Public Sub Bump()
        N = N + 1
    End Sub
End Class
Set c1 = New Counter
Set c2 = c1
c1.Bump : c2.Bump
Response.Output c1.N)vbs",
     "2"},
    {"TerminateRunsOnRelease", R"vbs(
Class Noisy
    Private Sub Class_Terminate()
        Response.Output "bye"
    End Sub
End Class
Set n = New Noisy
Response.Output "hi "
Set n = Nothing
Response.Output " done")vbs",
     "hi bye done"},
};
INSTANTIATE_TEST_SUITE_P(Classes, Statements, ::testing::ValuesIn(kClasses), nameOf);

// An object used where a plain value is needed is replaced by the result of its default member.
// For 2.5, CInt and Hex round halves to the even number and give 2, while Fix and Int cut the
// fraction and also give 2. IsNumeric sees "12" through Amount's default, but Bare has none and
// gives False. Class_Initialize runs once for New and again for the explicit call, so N is 2. The
// last two rows guard the parser: Property, Default, Error and a bracketed Class must still work
// as names.
const StmtCase kDefaultMembers[] = {
    {"ConversionsReadTheDefaultProperty", R"vbs(
Class Holder
    Public Value
    Public Default Property Get Current
        Current = Value
    End Property
End Class
Set h = New Holder
h.Value = 2.5
Response.Output CInt(h) & " " & CDbl(h) & " " & CBool(h) & " " & Fix(h) & " " & Int(h) & " " & Hex(h))vbs",
     "2 2.5 True 2 2 2"},
    {"OperatorsReadTheDefaultFunction", R"vbs(
Class Seven
    Public Default Function Value()
        Value = 7
    End Function
End Class
Set s = New Seven
Response.Output (s + 1) & " " & (s = 7) & " " & -s & " " & s())vbs",
     "8 True -7 7"},
    {"InitializeCallableAsMember", R"vbs(
Class Counter
    Public N
    Public Sub Class_Initialize
        N = N + 1
    End Sub
End Class
Set c = New Counter
c.Class_Initialize
Response.Output c.N)vbs",
     "2"},
    {"IsNumericReadsTheDefault", R"vbs(
Class Amount
    Public Default Function Text()
        Text = "12"
    End Function
End Class
Class Bare
End Class
Response.Output IsNumeric(New Amount) & IsNumeric(New Bare))vbs",
     "TrueFalse"},
    {"MeInCodeThatExecuteRunsInAMethod", R"vbs(
Class Counter
    Public N
    Public Sub Bump
        Execute "Me.N = Me.N + 1"
    End Sub
End Class
Set c = New Counter
c.N = 1
c.Bump
Response.Output c.N)vbs",
     "2"},
    {"ClassConstants", R"vbs(
Class Labels
    Private Const Prefix = "item"
    Const Size = 3
    Public Default Property Get Item(index)
        Item = Prefix & index & "/" & Size
    End Property
End Class
Set l = New Labels
Response.Output l(2))vbs",
     "item2/3"},
    {"PropertyIsAnOrdinaryName", "Sub S\n Dim Property\n Property = 2\n Response.Output Property\nEnd Sub\nS", "2"},
    {"KeywordLikeMemberNames", R"vbs(
Class Names
    Public Default
    Public Property Get Error
        Error = "e"
    End Property
    Public Property Get [Class]
        [Class] = "c" & Default
    End Property
End Class
Set n = New Names
n.Default = 1
Response.Output n.Error & n.Class)vbs",
     "ec1"},
};
INSTANTIATE_TEST_SUITE_P(DefaultMembers, Statements, ::testing::ValuesIn(kDefaultMembers), nameOf);

// In a call statement without Call, a parenthesis after the name may only begin the first
// argument: Take(10)+5 passes 15, and Two(10)+5, 7 passes 15 and 7. For the same reason Inc(x)
// passes a copy, so of the four Inc calls only Call Inc(x) and Inc x count, and x goes from 1 to
// 3. Parentheses around the procedure name change nothing: (SetFirst)(x) still passes x by
// reference and sets x(0) to 2. Dup is called above both definitions, so procedures must be bound
// before the first statement runs, the later one winning.
const StmtCase kCallSyntax[] = {
    {"ParenthesisedFirstArgumentTakesTheRest", R"vbs(
Sub Take(a)
    Response.Output a & " "
End Sub
Sub Two(a, b)
    Response.Output a & "/" & b & " "
End Sub
Take(10)+5
Take(10) * 3
Two(10)+5, 7
Take (2) * 8)vbs",
     "15 30 15/7 16 "},
    {"CallWithAndWithoutParentheses", R"vbs(
Sub Inc(v)
    v = v + 1
End Sub
x = 1 : Call Inc(x) : Inc x : Inc(x) : Call Inc((x))
Sub Hello
    Response.Output "hi "
End Sub
Call Hello
Call Hello()
Response.Output x)vbs",
     "hi hi 3"},
    {"ContinuedMemberChain", R"vbs(
Class Node
    Public Function Self()
        Set Self = Me
    End Function
    Public Function Value()
        Value = 5
    End Function
End Class
Set n = New Node
Response.Output n _
    .Self() _
    .Value())vbs",
     "5"},
    {"GetRefCallsTheProcedure", R"vbs(
Function Twice(v)
    Twice = v * 2
End Function
Sub Show(v)
    Response.Output "[" & v & "]"
End Sub
Set f = GetRef("Twice")
Set s = GetRef("show")
s f(21))vbs",
     "[42]"},
    {"ParenthesisedProcedureName", R"vbs(
Function SetFirst(arr)
    arr(0) = 2
    SetFirst = 1
End Function
x = Array(1)
y = (SetFirst)(x)
Call (((SetFirst))) ((x))
z = Array(1)
Call (SetFirst) (z)
Response.Output y & x(0) & z(0))vbs",
     "122"},
    {"LaterProcedureOfTheSameNameWins", "Response.Output Dup()\nFunction Dup\n Dup = 1\nEnd Function\n"
                                        "Function Dup\n Dup = 2\nEnd Function",
     "2"},
};
INSTANTIATE_TEST_SUITE_P(CallSyntax, Statements, ::testing::ValuesIn(kCallSyntax), nameOf);

// End Sub, End Function and End If may close a body on the line that opened it, with no colon
// before them. Brackets turn text with a blank, or a keyword such as dim, into a name. In "x" &hi
// the scanner must not take &h for the start of a hex literal: i is no hex digit, so this is a
// concatenation with the variable hi.
const StmtCase kOneLineForms[] = {
    {"OneLineSubAndFunction", "Dim x\nSub S x = 5 End Sub\nFunction F() F = x * 2 End Function\nS : Response.Output F()",
     "10"},
    {"OneLineIfWithEndIf", "If False Then x = 1 Else x = 2 End If\nIf True Then y = 3 End If\nResponse.Output x & y",
     "23"},
    {"BracketedNames", "[my value] = 3 : [dim] = 4\nResponse.Output [my value] + [dim]", "7"},
    {"AmpersandBeforeNameStartingWithH", "hi = \"y\"\nResponse.Output \"x\" &hi", "xy"},
};
INSTANTIATE_TEST_SUITE_P(OneLineForms, Statements, ::testing::ValuesIn(kOneLineForms), nameOf);

// ReDim items(-1) makes an array whose UBound is -1, so the first Add grows it to 0 and the second
// to 1. ReDim inside a procedure resizes a global or field of that name if there is one; otherwise
// the array is local, which is why temp is Empty outside. Shrink replaces the array while one of
// its elements is passed by reference: the 9 must not land in the new array, hence "00". Erase
// keeps the bounds of a fixed array but frees a dynamic one, so UBound then raises 9. The failing
// For bound leaves x at 6.
const StmtCase kDeclarationsAndArrays[] = {
    {"ConstIsSetBeforeTheCodeRuns", R"vbs(
Response.Output Size & " "
Const Size = 3
Sub Show
    Response.Output Unit
    Const Unit = "cm"
End Sub
Show)vbs",
     "3 cm"},
    {"NestedElementAssignment", "a = Array(Array(1, 2), Array(3, 4))\na(0)(1) = 5\na(1)(0) = a(0)(1) * 2\n"
                                "Response.Output a(0)(1) & a(1)(0)",
     "510"},
    {"ReDimInAProcedureResizesTheGlobalOrField", R"vbs(
Dim items()
ReDim items(-1)
Sub Add(v)
    ReDim Preserve items(UBound(items) + 1)
    items(UBound(items)) = v
End Sub
Class Table
    Public Rows
    Sub Class_Initialize
        ReDim Rows(2)
    End Sub
End Class
Sub Scratch
    ReDim temp(1)
End Sub
Add "a" : Add "b" : Scratch
Set t = New Table
Response.Output Join(items, ",") & " " & UBound(t.Rows) & " " & IsEmpty(temp))vbs",
     "a,b 2 True"},
    {"ElementPassedByReference", R"vbs(
Sub Change(v)
    v = v * 10
End Sub
a = Array(1, Array(2, 3))
Change a(0)
Change (a(0))
Dim grid(1, 1)
grid(1, 0) = 4
Change grid(1, 0)
Response.Output a(0) & " " & grid(1, 0))vbs",
     "10 40"},
    {"ElementOfAnArrayResizedDuringTheCall", R"vbs(
a = Array(1, 2, 3)
Sub Shrink(v)
    a = Array(0)
    v = 9
End Sub
Shrink a(2)
Response.Output UBound(a) & a(0))vbs",
     "00"},
    {"EraseOfBothKinds", R"vbs(
On Error Resume Next
Dim fixed(2), dynamic()
fixed(0) = 1
ReDim dynamic(2)
Erase fixed
Erase dynamic
Response.Output UBound(fixed) & IsEmpty(fixed(0)) & " "
n = UBound(dynamic)
Response.Output Err.Number)vbs",
     "2True 9"},
    {"ReDimOfAFixedArray", "On Error Resume Next\nDim a(2)\nReDim a(5)\nResponse.Output Err.Number & \" \" & UBound(a)",
     "10 2"},
    {"ForWithFailingBoundUnderResumeNext", R"vbs(
On Error Resume Next
x = 6
For x = 1 / 0 To 10
    y = 1
Next
Response.Output Err.Number & " " & x)vbs",
     "92 6"},
};
INSTANTIATE_TEST_SUITE_P(DeclarationsAndArrays, Statements, ::testing::ValuesIn(kDeclarationsAndArrays), nameOf);

// A negative argument reseeds the generator, so the number after each Rnd(-3) is the same, and
// Rnd(0) repeats the last number drawn. Randomize 7 alone does not restart the sequence, which is
// why each half calls Rnd(-1) first. No row expects a particular random number, only equality.
// Replace turns True into "-1", unlike the & operator, which gives "True".
const StmtCase kRandomAndRegExp[] = {
    {"RndRepeatsAfterANegativeArgument", R"vbs(
a = Rnd(-3) : b = Rnd : c = Rnd(0)
d = Rnd(-3) : e = Rnd
Response.Output (a = d) & (b = e) & (b = c))vbs",
     "TrueTrueTrue"},
    {"RandomizeWithASeedRepeatsAfterRndMinusOne", R"vbs(
x = Rnd(-1) : Randomize 7 : a = Rnd
x = Rnd(-1) : Randomize 7 : b = Rnd
Response.Output (a = b))vbs",
     "True"},
    {"RegExpReplaceWithBoolean", "Set r = New RegExp\nr.Pattern = \"b\"\nResponse.Output r.Replace(\"abc\", True)",
     "a-1c"},
};
// Eval and Execute treat only text as source: Eval(42) hands back the Integer and Eval(Null) stays
// Null, while an object given to Execute supplies its source through its default member. An object
// variable standing as a statement calls its default, with or without parentheses. Property Let
// gets the object itself, so TypeName gives Thing and not the type of the 1 its default would
// return.
const StmtCase kDynamicCode[] = {
    {"EvalOfAValueReturnsIt", "Response.Output TypeName(Eval(42)) & IsNull(Eval(Null))", "IntegerTrue"},
    {"ExecuteOfAnObjectRunsItsDefaultText", R"vbs(
Class Code
    Public Default Function Text()
        Text = "result = 99"
    End Function
End Class
Execute New Code
Response.Output result)vbs",
     "99"},
    {"ObjectVariableAsStatementCallsItsDefault", R"vbs(
Class Greeter
    Public Default Sub Greet(name)
        Response.Output "hi " & name & " "
    End Sub
End Class
Set g = New Greeter
g "ann"
g("bob"))vbs",
     "hi ann hi bob "},
    {"PropertyLetReceivesTheObject", R"vbs(
Class Box
    Public Kind
    Public Property Let Content(v)
        Kind = TypeName(v)
    End Property
End Class
Class Thing
    Public Default Property Get Value
        Value = 1
    End Property
End Class
Set b = New Box
b.Content = New Thing
Response.Output b.Kind)vbs",
     "Thing"},
};
INSTANTIATE_TEST_SUITE_P(DynamicCode, Statements, ::testing::ValuesIn(kDynamicCode), nameOf);

// Null in a condition selects Else and never enters a loop. The second Err.Raise passes only a
// number, so help file and context fall back to empty and 0 instead of keeping guide.htm and 7. A
// successful ExecuteGlobal leaves the earlier error 13 in Err. SetLocale returns the previous
// locale, which the script uses to switch back: 1.5 prints as 1,5 under de-DE and as 1.5 again
// afterwards.
const StmtCase kLanguageDetails[] = {
    {"NullConditionCountsAsFalse", R"vbs(
If Null Then
    Response.Output "then"
Else
    Response.Output "else"
End If
Do While Null
    Response.Output "do"
Loop
While Null
    Response.Output "while"
Wend
Response.Output "|done")vbs",
     "else|done"},
    {"ErrRaiseKeepsHelpFileAndContext", R"vbs(
On Error Resume Next
Err.Raise 1000, "src", "text", "guide.htm", 7
Response.Output Err.HelpFile & "|" & Err.HelpContext & "|" & Err.Description & "|" & Err.Source
Err.Raise 9
Response.Output "|" & Err.HelpFile & "|" & Err.HelpContext & "|" & Err.Description)vbs",
     "guide.htm|7|text|src||0|Subscript out of range"},
    {"ErrRaiseKeepsAnHResult", "On Error Resume Next\nErr.Raise &H8007000E\nResponse.Output Hex(Err.Number)",
     "8007000E"},
    {"ExecuteGlobalRunsAfterAnUnrelatedError", R"vbs(
On Error Resume Next
x = CLng("zz")
ExecuteGlobal "z = 7"
Response.Output z & "|" & Err.Number)vbs",
     "7|13"},
    {"SetLocaleChangesTheScriptsConversions", R"vbs(
old = SetLocale("de-DE")
Response.Output CStr(1.5) & "|" & FormatNumber(1234.5, 2) & "|" & FormatPercent(0.125, 1) & "|" & Day("15.03.2026") & "|" & 2.5
SetLocale old
Response.Output "|" & CStr(1.5) & "|" & Month("3/15/2026"))vbs",
     "1,5|1.234,50|12,5%|15|2,5|1.5|3"},
};
INSTANTIATE_TEST_SUITE_P(LanguageDetails, Statements, ::testing::ValuesIn(kLanguageDetails), nameOf);

INSTANTIATE_TEST_SUITE_P(RandomAndRegExp, Statements, ::testing::ValuesIn(kRandomAndRegExp), nameOf);

} // namespace
