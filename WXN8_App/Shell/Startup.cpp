/*
 * Runs start-up as a chain of steps with early exits. Clean-up and the locale come first, then the
 * parsed command line decides: embedding stops at once, two file types get a message instead of a
 * launch, a file or edition id is launched, and anything else opens the application manager.
 */
#include "WXN8_App/Shell/Startup.h"

#include "WXN8_App/Helper/AppTexts.h"
#include "WXN8_App/Shell/AppPool.h"
#include "WXN8_App/Shell/CommandLine.h"
#include "WXN8_App/Shell/ShellLog.h"
#include "WXN8_App/Shell/ShellPrompts.h"
#include "WXN8_App/Shell/UpdateManager.h"
#include "WXN8_App/Shell/frmAppManager.h"

#include "WXN8_App/Library/Library.h"
#include "WXN8_Document/SaveNote.h"
#include "WXN8_Template/GlobalTemplates.h"
#include "common/ResourcesGlobal.h"
#include "platform/files/PrivateFolder.h"

#include <QtCore/QDir>

using namespace Qt::StringLiterals;

namespace WXN8_App::Startup {

void Main(const QStringList& arguments)
{
    // What earlier runs that did not end cleanly left in the temporary folder.
    platform::files::PrivateFolder::removeStale(QDir::tempPath());
    appResources().setLocaleID(u"en-us"_s);
    const CommandLine commandLine = CommandLine::parse(arguments);
    if (commandLine.embedding()) {
        qCInfo(lcShell) << "Embedding";
        return;
    }
    if (commandLine.afterUpdate())
        UpdateManager::clearUpdateFolder();
    // Saves that earlier runs did not live to end: finished where they can be, their temporaries removed.
    WXN8_Document::SaveNote::settleEnded();

    const QString extension = Library::GetExtension(commandLine.file()).toLower();
    // The extension was lowered, so "A.PDP" matches too and gives the id "prompt_openpdp", which
    // names both the prompt and its text.
    if (extension == u"pdp"_s || extension == u"pdc"_s) {
        const QString id = u"prompt_open"_s + extension;
        ShellPrompts::current().Message(id, appText(u"misc"_s, id), ShellPrompts::Icon::None);
        return;
    }

    // Must precede both paths below: the application manager's Load() reads these templates to
    // find the installed editions.
    WXN8_Template::GlobalTemplates::instance().InitTemplates();
    if (!commandLine.file().isEmpty() || !commandLine.editionId().isEmpty()) {
        QString id = commandLine.editionId();
        qCInfo(lcShell).noquote() << "Launch" << id << commandLine.file();
        AppPool::Launch(id, commandLine.file());
        return;
    }
    qCInfo(lcShell) << "AppManager";
    auto* manager = new frmAppManager();
    // The window has no parent and Main returns while it is open, so closing it is what deletes
    // it.
    manager->setAttribute(Qt::WA_DeleteOnClose);
    manager->Load();
    manager->show();
}

} // namespace WXN8_App::Startup
