#include "WXN8_App/Shell/ScriptedPrompts.h"

#include <cstdio>

using namespace Qt::StringLiterals;

namespace WXN8_App {

ScriptedPrompts::ScriptedPrompts(const QString& answers) : m_answers(answers.split(u',', Qt::SkipEmptyParts)) {}

QString ScriptedPrompts::next(const QString& id)
{
    std::fprintf(stderr, "prompt %s\n", qPrintable(id));
    std::fflush(stderr);
    return m_answers.isEmpty() ? QString() : m_answers.takeFirst().trimmed().toLower();
}

void ScriptedPrompts::Message(const QString& id, const QString&, Icon)
{
    next(id);
}

bool ScriptedPrompts::Question(const QString& id, const QString&)
{
    return next(id) == u"yes"_s;
}

bool ScriptedPrompts::Confirm(const QString& id, const QString&, Icon)
{
    const QString answer = next(id);
    return answer == u"ok"_s || answer == u"yes"_s;
}

FirstRunAnswers ScriptedPrompts::FirstRun(bool enableAutoUpdate, bool enableFMK)
{
    const QString answer = next(u"frmFMK"_s);
    std::fprintf(stderr, "frmFMK preset %d%d\n", enableAutoUpdate ? 1 : 0, enableFMK ? 1 : 0);
    if (answer == u"ok"_s)
        return FirstRunAnswers{true, enableAutoUpdate, enableFMK};
    if (answer.startsWith(u"ok:"_s) && answer.size() == 5)
        return FirstRunAnswers{true, answer.at(3) == u'1', answer.at(4) == u'1'};
    return FirstRunAnswers{};
}

bool ScriptedPrompts::confirmReplaceTemplate(const QString&)
{
    return next(u"prompt_overwritetemplate"_s) == u"yes"_s;
}

} // namespace WXN8_App
