/*
 * Output and OutputLine append to one string that setBuffer replaces and Clear empties; Finish
 * sets a separate flag, read through CanContinue, that no method here resets and that does not
 * stop later writes.
 */
#include "WXN8_App/Actions/ScriptResponse.h"

namespace WXN8_App::Actions {

ScriptResponse::ScriptResponse() = default;
ScriptResponse::~ScriptResponse() = default;

void ScriptResponse::Output(const QString& text)
{
    m_text += text;
}

void ScriptResponse::OutputLine(const QString& text)
{
    m_text += text + QStringLiteral("\r\n");
}

QString ScriptResponse::Buffer() const
{
    return m_text;
}

void ScriptResponse::setBuffer(const QString& text)
{
    m_text = text;
}

void ScriptResponse::Clear()
{
    m_text.clear();
}

void ScriptResponse::Finish()
{
    m_finished = true;
}

bool ScriptResponse::CanContinue() const
{
    return !m_finished;
}

} // namespace WXN8_App::Actions
