/*
 * Provides the engine's shared services as static functions with state for the whole process: the
 * help file path and the message hook live in function-level statics, so all engines see the same
 * values. Resource file names build on the library folder, which is looked up once and then kept.
 * Messages are logged first and then go to the hook or to a message box.
 */
#include "WXN8_Publish/engine/PublishLibrary.h"

#include "platform/files/AnsiCodePage.h"
#include "common/ResourcesGlobal.h"
#include "common/TempFolder.h"

#include <QtCore/QFile>
#include <QtWidgets/QApplication>
#include <QtWidgets/QMessageBox>

using namespace Qt::StringLiterals;

namespace WXN8_Publish {

Q_LOGGING_CATEGORY(lcPublish, "wxn8.publish")

namespace {

QString& helpFileValue()
{
    static QString value;
    return value;
}

PublishLibrary::MessageHook& messageHook()
{
    static PublishLibrary::MessageHook hook;
    return hook;
}

} // namespace

QString PublishLibrary::libraryFolder()
{
    // The function's own address identifies the module that contains it, so the folder is that of
    // this library even when another program loads it.
    static const QString folder = common::ResourcesGlobal::moduleFolder(reinterpret_cast<const void*>(&libraryFolder));
    return folder;
}

QString PublishLibrary::resourceFile(const QString& localeId)
{
    return libraryFolder() + u"/Publish-"_s + localeId + u".xml"_s;
}

QString PublishLibrary::ReadTextFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    return platform::files::AnsiCodePage::decodeText(file.readAll());
}

QString PublishLibrary::GetTempFolder()
{
    const QString folder = common::TempFolder::path();
    return folder.isEmpty() ? QString() : folder + u'/';
}

QString PublishLibrary::helpFile()
{
    return helpFileValue();
}

void PublishLibrary::setHelpFile(const QString& path)
{
    helpFileValue() = path;
}

void PublishLibrary::showMessage(const QString& text, const QString& title)
{
    qCWarning(lcPublish).noquote() << title << text;
    if (messageHook()) {
        messageHook()(text, title);
        return;
    }
    // A message box needs a QApplication; in a process with only a core application the log entry
    // is all that remains.
    if (qobject_cast<QApplication*>(QCoreApplication::instance()))
        QMessageBox::warning(QApplication::activeWindow(), title, text);
}

void PublishLibrary::setMessageHook(MessageHook hook)
{
    messageHook() = std::move(hook);
}

} // namespace WXN8_Publish
