#include "WXN8_App/Shell/ApplicationHooks.h"

#include "WXN8_App/Helper/AppTexts.h"
#include "WXN8_App/Helper/HelpLib.h"
#include "WXN8_App/Helper/PdfViewer.h"
#include "WXN8_App/Library/Library.h"
#include "WXN8_App/Shell/ShellPrompts.h"

#include "platform/com/ComError.h"

using namespace Qt::StringLiterals;

namespace WXN8_App {

namespace {

const QString kSource = u"WXN8_App.Application"_s;
// The prompt id of every box an action shows.
const QString kActionPrompt = u"action"_s;

ShellPrompts::Icon promptIcon(Actions::ActionHooks::Icon icon)
{
    switch (icon) {
    case Actions::ActionHooks::Icon::Information:
        return ShellPrompts::Icon::Information;
    case Actions::ActionHooks::Icon::Question:
        return ShellPrompts::Icon::Question;
    case Actions::ActionHooks::Icon::Error:
        return ShellPrompts::Icon::Critical;
    case Actions::ActionHooks::Icon::None:
        break;
    }
    return ShellPrompts::Icon::None;
}

} // namespace

Actions::ActionHooks::Answer ApplicationHooks::messageBox(const QString& text, Buttons buttons, Icon icon)
{
    ShellPrompts& prompts = ShellPrompts::current();
    switch (buttons) {
    case Buttons::YesNo:
        return prompts.Question(kActionPrompt, text) ? Answer::Yes : Answer::No;
    case Buttons::OkCancel:
        return prompts.Confirm(kActionPrompt, text, promptIcon(icon)) ? Answer::Ok : Answer::Cancel;
    case Buttons::Ok:
        break;
    }
    prompts.Message(kActionPrompt, text, promptIcon(icon));
    return Answer::Ok;
}

bool ApplicationHooks::askStopScript(const QString& question)
{
    return ShellPrompts::current().Question(u"stop_script"_s, question);
}

void ApplicationHooks::shellOpen(const QString& target, const QString& program)
{
    if (program.isEmpty())
        Library::ShellOpen(target, QString());
    else
        Library::ShellOpen(program, target);
}

void ApplicationHooks::openPdf(const QString& file, const QString& namedDestination)
{
    if (!PdfViewer::OpenPDF(file, namedDestination))
        throw com::ComError::object(0, kSource, appText(u"startup"_s, u"prerequisite_pdfviewer"_s));
}

void ApplicationHooks::showHelp(qint32 contextId, const QString& helpFile)
{
    HelpLib::ShowContext(contextId, helpFile);
}

void ApplicationHooks::showReports(QObject*, const QString&)
{
    throw com::ComError::object(0, kSource, appText(u"misc"_s, u"prompt_noreports"_s));
}

} // namespace WXN8_App
