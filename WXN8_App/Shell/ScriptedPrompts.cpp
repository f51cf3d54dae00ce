/*
 * Answers prompts from a queue instead of showing them. Each prompt goes through nextAsWritten(),
 * which reports the id and takes one answer off the front, so answers must be listed in the order
 * the prompts come up. Keyword answers are lowered by next(); dialogs and file names get theirs as
 * written, since a path may depend on case.
 */
#include "WXN8_App/Shell/ScriptedPrompts.h"

#include <QtWidgets/QDialog>

#include <cstdio>

using namespace Qt::StringLiterals;

namespace WXN8_App {

// Empty parts are dropped, so "yes,,no" holds two answers, and no answer can contain a comma.
ScriptedPrompts::ScriptedPrompts(const QString& answers) : m_answers(answers.split(u',', Qt::SkipEmptyParts)) {}

QString ScriptedPrompts::nextAsWritten(const QString& id)
{
    std::fprintf(stderr, "prompt %s\n", qPrintable(id));
    std::fflush(stderr);
    return m_answers.isEmpty() ? QString() : m_answers.takeFirst().trimmed();
}

QString ScriptedPrompts::next(const QString& id)
{
    return nextAsWritten(id).toLower();
}

void ScriptedPrompts::Message(const QString& id, const QString& text, Icon)
{
    // A message uses up an answer too, though its value is ignored.
    next(id);
    // The text follows on a line of its own, so that a test can read what the user would have been told.
    std::fprintf(stderr, "message %s\n", qPrintable(text.simplified()));
    std::fflush(stderr);
}

namespace {

/** A question's text follows on a line of its own, as a message's does. */
void tellQuestion(const QString& text)
{
    if (text.isEmpty())
        return;
    std::fprintf(stderr, "question %s\n", qPrintable(text.simplified()));
    std::fflush(stderr);
}

} // namespace

bool ScriptedPrompts::Question(const QString& id, const QString& text)
{
    // The answer is taken first so that the "prompt" line precedes the "question" line.
    const bool yes = next(id) == u"yes"_s;
    tellQuestion(text);
    return yes;
}

bool ScriptedPrompts::Confirm(const QString& id, const QString& text, Icon)
{
    const QString answer = next(id);
    tellQuestion(text);
    return answer == u"ok"_s || answer == u"yes"_s;
}

ShellPrompts::Reply ScriptedPrompts::YesNoCancel(const QString& id, const QString&)
{
    const QString answer = next(id);
    if (answer == u"yes"_s)
        return Reply::Yes;
    // An exhausted list gives an empty answer and therefore No, not Cancel.
    return answer == u"cancel"_s ? Reply::Cancel : Reply::No;
}

void ScriptedPrompts::ShowDialog(const QString& id, QDialog& dialog)
{
    const QString answer = nextAsWritten(id);
    // Called by name, and directly, so the slot has run before this returns.
    QMetaObject::invokeMethod(&dialog, "applyAnswer", Qt::DirectConnection, Q_ARG(QString, answer));
}

FirstRunAnswers ScriptedPrompts::FirstRun(bool enableAutoUpdate, bool enableFMK)
{
    const QString answer = next(u"frmFMK"_s);
    std::fprintf(stderr, "frmFMK preset %d%d\n", enableAutoUpdate ? 1 : 0, enableFMK ? 1 : 0);
    if (answer == u"ok"_s)
        return FirstRunAnswers{true, enableAutoUpdate, enableFMK};
    // "ok:10" has five characters: the one at 3 turns updates on, the one at 4 leaves FMK off.
    if (answer.startsWith(u"ok:"_s) && answer.size() == 5)
        return FirstRunAnswers{true, answer.at(3) == u'1', answer.at(4) == u'1'};
    return FirstRunAnswers{};
}

bool ScriptedPrompts::confirmReplaceTemplate(const QString&)
{
    return next(u"prompt_overwritetemplate"_s) == u"yes"_s;
}

} // namespace WXN8_App

namespace WXN8_App {

QString ScriptedPrompts::FileName(const QString& kind)
{
    const QString answer = nextAsWritten(u"file_"_s + kind);
    return answer.startsWith(u"file:"_s, Qt::CaseInsensitive) ? answer.mid(5) : QString();
}

} // namespace WXN8_App
