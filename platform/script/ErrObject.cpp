/*
 * Turns a script's raise into a C++ exception and keeps the error state that scripts read
 * afterwards. Raise leaves the visible fields alone: it parks the number, help file and help
 * context in the m_raised members and throws a ComError. set() fills the visible fields once that
 * error is caught. Clear resets the visible fields only, so a parked raise survives it.
 */
#include "platform/script/ErrObject.h"

#include "platform/script/ScriptErrors.h"

#include "platform/com/ComError.h"
#include "platform/com/Variant.h"

namespace platform::script {

void ErrObject::Clear()
{
    m_number = 0;
    m_description.clear();
    m_source.clear();
    m_helpFile.clear();
    m_helpContext = 0;
}

void ErrObject::Raise(qint32 number, const QVariant& source, const QVariant& description, const QVariant& helpFile,
                      const QVariant& helpContext)
{
    if (number == 0)
        ScriptErrors::raise(ScriptErrors::InvalidProcedureCall);
    // The language's own error codes (facility 0x0A) read as their short numbers.
    if ((quint32(number) & 0xFFFF0000u) == 0x800A0000u)
        number &= 0xFFFF;
    const bool hasSource = source.isValid() && !com::isMissing(source);
    const bool hasDescription = description.isValid() && !com::isMissing(description);
    const QString text = hasDescription ? com::CStr(description) : ScriptErrors::raisedText(number);
    // The help file and context reach Err when On Error Resume Next catches this very error.
    m_raisedHelpFile = helpFile.isValid() && !com::isMissing(helpFile) ? com::CStr(helpFile) : QString();
    m_raisedHelpContext = helpContext.isValid() && !com::isMissing(helpContext) ? com::CLng(helpContext) : 0;
    m_raisedNumber = number;
    m_raisedPending = true;
    throw com::ComError(number, hasSource ? com::CStr(source) : ScriptErrors::runtimeSource(), text);
}

void ErrObject::set(const com::ComError& error)
{
    m_number = error.number();
    m_description = error.description();
    m_source = error.source().isEmpty() ? ScriptErrors::runtimeSource() : error.source();
    // The parked help values belong to one number only: after a Raise of 1000, a caught error 13
    // gets an empty help file and context 0.
    const bool raisedHere = m_raisedPending && m_raisedNumber == error.number();
    m_helpFile = raisedHere ? m_raisedHelpFile : QString();
    m_helpContext = raisedHere ? m_raisedHelpContext : 0;
    m_raisedPending = false;
}

} // namespace platform::script
