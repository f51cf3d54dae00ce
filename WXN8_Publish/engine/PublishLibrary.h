#pragma once

#include <QtCore/QLoggingCategory>
#include <QtCore/QString>

#include <functional>

namespace WXN8_Publish {

Q_DECLARE_LOGGING_CATEGORY(lcPublish)

/** What the engine and its windows share: the library's folder and resource files, texts, help and messages. */
class PublishLibrary
{
public:
    /** The folder that holds the library, where its resource files lie. */
    static QString libraryFolder();
    /** "Publish-<locale>.xml" in the library's folder. */
    static QString resourceFile(const QString& localeId);
    /** The whole text of a file (UTF-8, else the Western code page); empty when it cannot be read. */
    static QString ReadTextFile(const QString& path);
    /** The private temporary folder of the process, with a trailing separator; empty when there is none. */
    static QString GetTempFolder();

    /** The help file of the library's windows, one for the whole library. */
    static QString helpFile();
    static void setHelpFile(const QString& path);

    /** Shows a message with an OK button; the program's message box unless a hook is installed. */
    using MessageHook = std::function<void(const QString& text, const QString& title)>;
    static void showMessage(const QString& text, const QString& title);
    /** Installs a hook (tests record the messages); an empty one restores the message box. */
    static void setMessageHook(MessageHook hook);
};

} // namespace WXN8_Publish
