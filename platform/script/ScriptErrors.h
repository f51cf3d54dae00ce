#pragma once

#include <QtCore/QString>

namespace platform::script {

/** The language's error numbers and their standard descriptions. */
namespace ScriptErrors {

enum : int {
    InvalidProcedureCall = 5,
    Overflow = 6,
    OutOfMemory = 7,
    SubscriptOutOfRange = 9,
    ArrayFixed = 10,
    DivisionByZero = 11,
    TypeMismatch = 13,
    OutOfStringSpace = 14,
    SubNotDefined = 35,
    OutOfStack = 28,
    ForNotInitialized = 92,
    InvalidTypeForVBScript = 458,
    ObjectNotSet = 91,
    InvalidUseOfNull = 94,
    UserInterrupt = 18,
    ObjectRequired = 424,
    CannotCreateObject = 429,
    MemberNotSupported = 438,
    ActionNotSupported = 445,
    WrongArguments = 450,
    NotACollection = 451,
    VariableUndefined = 500,
    IllegalAssignment = 501,
    ClassNotDefined = 506,
    SyntaxError = 1002,
    ExpectedLParen = 1005,
    ExpectedRParen = 1006,
    ExpectedIdentifier = 1010,
    ExpectedEquals = 1011,
    ExpectedIf = 1012,
    ExpectedTo = 1013,
    ExpectedEnd = 1014,
    ExpectedFunction = 1015,
    ExpectedSub = 1016,
    ExpectedThen = 1017,
    ExpectedWend = 1018,
    ExpectedLoop = 1019,
    ExpectedNext = 1020,
    ExpectedCase = 1021,
    ExpectedSelect = 1022,
    ExpectedExpression = 1023,
    ExpectedStatement = 1024,
    ExpectedEndOfStatement = 1025,
    ExpectedWhileUntilOrEnd = 1028,
    InvalidCharacter = 1032,
    UnterminatedString = 1033,
    InvalidMe = 1037,
    LoopWithoutDo = 1038,
    InvalidExit = 1039,
    NameRedefined = 1041,
    ExpectedLiteral = 1045,
    ExpectedIn = 1046,
    ExpectedClass = 1047,
    MustBeInsideClass = 1048,
    ExpectedLetSetGet = 1049,
    ExpectedProperty = 1050,
    UnexpectedNext = 1055,
    RegExpSyntax = 5017,
};

/** The standard description of an error number; empty when the number has none. */
QString description(int number);
/** The description Err.Raise gives a number raised without one. */
QString raisedText(int number);
/** The source of errors raised by the language at run time / while compiling. */
QString runtimeSource();
QString compileSource();
/** An error with the standard description of `number`. */
[[noreturn]] void raise(int number);

} // namespace ScriptErrors

} // namespace platform::script
