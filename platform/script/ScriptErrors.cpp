/*
 * Turns error numbers into texts and into thrown com::ComError exceptions. description() is the
 * language's own table, and both raisedText() and raise() consult it first and turn to
 * com::ComError::standardText() for a number it lacks. They differ in what they accept from there:
 * raisedText() replaces a missing or generic text with a fixed one, while raise() passes on
 * whatever it gets. The functions keep no state, so they can be called in any order.
 */
#include "platform/script/ScriptErrors.h"

#include "platform/com/ComError.h"

namespace platform::script::ScriptErrors {

// An empty result is the signal on which raisedText() and raise() go on to their second source, so
// a number without a text must not get a placeholder here.
QString description(int number)
{
    // A number added to the enum needs a case here too; without one it falls to the default and
    // gets its text from com::ComError, if there is one.
    switch (number) {
    case InvalidProcedureCall: return QStringLiteral("Invalid procedure call or argument");
    case Overflow: return QStringLiteral("Overflow");
    // QStringLiteral lays out its data at compile time, so this text needs no heap allocation when
    // ScriptHost reports a std::bad_alloc.
    case OutOfMemory: return QStringLiteral("Out of memory");
    case SubscriptOutOfRange: return QStringLiteral("Subscript out of range");
    case ArrayFixed: return QStringLiteral("This array is fixed or temporarily locked");
    case DivisionByZero: return QStringLiteral("Division by zero");
    case TypeMismatch: return QStringLiteral("Type mismatch");
    case OutOfStringSpace: return QStringLiteral("Out of string space");
    case UserInterrupt: return QStringLiteral("User interrupt occurred");
    case OutOfStack: return QStringLiteral("Out of stack space");
    case SubNotDefined: return QStringLiteral("Sub or Function not defined");
    case ForNotInitialized: return QStringLiteral("For loop not initialized");
    case InvalidTypeForVBScript: return QStringLiteral("Variable uses an Automation type not supported in VBScript");
    case ObjectNotSet: return QStringLiteral("Object variable not set");
    case InvalidUseOfNull: return QStringLiteral("Invalid use of Null");
    case ObjectRequired: return QStringLiteral("Object required");
    case CannotCreateObject: return QStringLiteral("ActiveX component can't create object");
    case MemberNotSupported: return QStringLiteral("Object doesn't support this property or method");
    case ActionNotSupported: return QStringLiteral("Object doesn't support this action");
    case WrongArguments: return QStringLiteral("Wrong number of arguments or invalid property assignment");
    case NotACollection: return QStringLiteral("Object not a collection");
    case VariableUndefined: return QStringLiteral("Variable is undefined");
    case IllegalAssignment: return QStringLiteral("Illegal assignment");
    case ClassNotDefined: return QStringLiteral("Class not defined");
    case SyntaxError: return QStringLiteral("Syntax error");
    case ExpectedLParen: return QStringLiteral("Expected '('");
    case ExpectedRParen: return QStringLiteral("Expected ')'");
    case ExpectedIdentifier: return QStringLiteral("Expected identifier");
    case ExpectedEquals: return QStringLiteral("Expected '='");
    case ExpectedIf: return QStringLiteral("Expected 'If'");
    case ExpectedTo: return QStringLiteral("Expected 'To'");
    case ExpectedEnd: return QStringLiteral("Expected 'End'");
    case ExpectedFunction: return QStringLiteral("Expected 'Function'");
    case ExpectedSub: return QStringLiteral("Expected 'Sub'");
    case ExpectedThen: return QStringLiteral("Expected 'Then'");
    case ExpectedWend: return QStringLiteral("Expected 'Wend'");
    case ExpectedLoop: return QStringLiteral("Expected 'Loop'");
    case ExpectedNext: return QStringLiteral("Expected 'Next'");
    case ExpectedCase: return QStringLiteral("Expected 'Case'");
    case ExpectedSelect: return QStringLiteral("Expected 'Select'");
    case ExpectedExpression: return QStringLiteral("Expected expression");
    case ExpectedStatement: return QStringLiteral("Expected statement");
    case ExpectedEndOfStatement: return QStringLiteral("Expected end of statement");
    case ExpectedWhileUntilOrEnd: return QStringLiteral("Expected 'While', 'Until' or end of statement");
    case InvalidCharacter: return QStringLiteral("Invalid character");
    case UnterminatedString: return QStringLiteral("Unterminated string constant");
    case InvalidMe: return QStringLiteral("Invalid use of 'Me' keyword");
    case LoopWithoutDo: return QStringLiteral("'loop' without 'do'");
    case InvalidExit: return QStringLiteral("Invalid 'exit' statement");
    case NameRedefined: return QStringLiteral("Name redefined");
    case ExpectedLiteral: return QStringLiteral("Expected literal constant");
    case ExpectedIn: return QStringLiteral("Expected 'In'");
    case ExpectedClass: return QStringLiteral("Expected 'Class'");
    case MustBeInsideClass: return QStringLiteral("Must be defined inside a Class");
    case ExpectedLetSetGet: return QStringLiteral("Expected Let or Set or Get in property declaration");
    case ExpectedProperty: return QStringLiteral("Expected 'Property'");
    case UnexpectedNext: return QStringLiteral("Unexpected 'Next'");
    // Raised when a pattern is compiled for use, so it reaches scripts as a run-time error
    // although it concerns syntax.
    case RegExpSyntax: return QStringLiteral("Syntax error in regular expression");
    default: return {};
    }
}

QString raisedText(int number)
{
    // A number in the table is settled here: 11 gives "Division by zero" and neither test below
    // changes it.
    QString text = description(number);
    // The text for 0 serves as the mark of a number that com::ComError does not know either; a
    // text equal to it is not taken over.
    if (text.isEmpty() && com::ComError::standardText(number) != com::ComError::standardText(0))
        text = com::ComError::standardText(number);
    // Reached with an empty text when both sources fail. For 0 the comparison above is between
    // equal texts, so the result is this one.
    if (text.isEmpty())
        text = QStringLiteral("Unknown runtime error");
    return text;
}

// Used by raise(), and by ScriptHost for a caught error that carries no source of its own.
QString runtimeSource()
{
    return QStringLiteral("Script runtime error");
}

// Run-time and compile errors share one set of numbers, so the source text is what names the
// phase. An error thrown through raise() carries the run-time source.
QString compileSource()
{
    return QStringLiteral("Script compilation error");
}

void raise(int number)
{
    // Unlike raisedText(), this accepts the standard text even if it equals the one for 0.
    QString text = description(number);
    if (text.isEmpty())
        text = com::ComError::standardText(number);
    // The source comes before the description here, while ScriptError holds them the other way
    // round. Both are strings, so the compiler would not notice a swap.
    throw com::ComError(number, runtimeSource(), text);
}

} // namespace platform::script::ScriptErrors
