/*
 * Builds the error objects that the rest of the library throws and supplies the standard text for
 * each known number. The raise() functions are thin wrappers that construct a ComError and throw
 * it. The description is also stored as UTF-8 when the error is built, so what() has bytes to hand
 * out.
 */
#include "platform/com/ComError.h"

using namespace Qt::StringLiterals;

namespace com {

ComError::ComError(qint32 number) : ComError(number, QString(), standardText(number)) {}

// m_what is built from the member m_description, because the parameter has been moved from by
// then. This relies on the header declaring m_description before m_what, since members are
// initialised in declaration order.
ComError::ComError(qint32 number, QString source, QString description)
    : m_number(number), m_source(std::move(source)), m_description(std::move(description)),
      m_what(m_description.toUtf8())
{
}

// Offset 1 gives 0x80040001, which as a signed 32-bit number is -2147221503. Object-defined errors
// are therefore negative and cannot collide with the small runtime numbers.
ComError ComError::object(qint32 offset, QString source, QString description)
{
    return ComError(objectNumber(offset), std::move(source), std::move(description));
}

QString ComError::standardText(qint32 number)
{
    // The named constants in the header are a subset of these cases, so a number can have a text
    // without having a name. Different numbers may share a text, as 501 and 5008 do; callers
    // should tell errors apart by number.
    switch (number) {
    case 3: return u"Return without GoSub"_s;
    case 5: return u"Invalid procedure call or argument"_s;
    case 6: return u"Overflow"_s;
    case 7: return u"Out of memory"_s;
    case 9: return u"Subscript out of range"_s;
    case 10: return u"This array is fixed or temporarily locked"_s;
    case 11: return u"Division by zero"_s;
    case 13: return u"Type mismatch"_s;
    case 14: return u"Out of string space"_s;
    case 17: return u"Can't perform requested operation"_s;
    case 18: return u"User interrupt occurred"_s;
    case 28: return u"Out of stack space"_s;
    case 35: return u"Sub or Function not defined"_s;
    case 48: return u"Error in loading DLL"_s;
    case 51: return u"Internal error"_s;
    case 52: return u"Bad file name or number"_s;
    case 53: return u"File not found"_s;
    case 54: return u"Bad file mode"_s;
    case 55: return u"File already open"_s;
    case 57: return u"Device I/O error"_s;
    case 58: return u"File already exists"_s;
    case 61: return u"Disk full"_s;
    case 62: return u"Input past end of file"_s;
    case 67: return u"Too many files"_s;
    case 68: return u"Device unavailable"_s;
    case 70: return u"Permission denied"_s;
    case 71: return u"Disk not ready"_s;
    case 74: return u"Can't rename with different drive"_s;
    case 75: return u"Path/File access error"_s;
    case 76: return u"Path not found"_s;
    case 91: return u"Object variable not set"_s;
    case 92: return u"For loop not initialized"_s;
    case 94: return u"Invalid use of Null"_s;
    case 322: return u"Can't create necessary temporary file"_s;
    case 424: return u"Object required"_s;
    case 429: return u"Cannot create object"_s;
    case 430: return u"Class doesn't support Automation"_s;
    case 432: return u"File name or class name not found during Automation operation"_s;
    case 438: return u"Object doesn't support this property or method"_s;
    case 440: return u"Automation error"_s;
    case 445: return u"Object doesn't support this action"_s;
    case 446: return u"Object doesn't support named arguments"_s;
    case 447: return u"Object doesn't support current locale setting"_s;
    case 448: return u"Named argument not found"_s;
    case 449: return u"Argument not optional"_s;
    case 450: return u"Wrong number of arguments or invalid property assignment"_s;
    case 451: return u"Object not a collection"_s;
    case 453: return u"Specified DLL function not found"_s;
    case 455: return u"Code resource lock error"_s;
    case 457: return u"This key is already associated with an element of this collection"_s;
    case 458: return u"Variable uses an Automation type not supported"_s;
    case 462: return u"The remote server machine does not exist or is unavailable"_s;
    case 481: return u"Invalid picture"_s;
    case 500: return u"Variable is undefined"_s;
    case 501: return u"Illegal assignment"_s;
    case 502: return u"Object not safe for scripting"_s;
    case 503: return u"Object not safe for initializing"_s;
    case 505: return u"Invalid or unqualified reference"_s;
    case 506: return u"Class not defined"_s;
    case 5008: return u"Illegal assignment"_s;
    case 5017: return u"Syntax error in regular expression"_s;
    case 5018: return u"Unexpected quantifier"_s;
    case 5019: return u"Expected ']' in regular expression"_s;
    case 5020: return u"Expected ')' in regular expression"_s;
    case 5021: return u"Invalid range in character set"_s;
    // Object-defined numbers end here too, so the result is never empty.
    default: return u"Application-defined or object-defined error"_s;
    }
}

const char* ComError::what() const noexcept
{
    // The pointer belongs to this object and is valid only while the error lives. It follows the
    // original description; setSource() does not affect it.
    return m_what.constData();
}

void raise(qint32 number)
{
    // The source stays empty; use the overload below to name one.
    throw ComError(number);
}

void raise(qint32 number, const QString& source, const QString& description)
{
    throw ComError(number, source, description);
}

} // namespace com
