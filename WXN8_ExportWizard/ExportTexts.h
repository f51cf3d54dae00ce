#pragma once

#include "WXN8_ExportWizard/ExportTypes.h"

#include <QtCore/QString>

#include <functional>

class QWidget;

namespace WXN8_ExportWizard {

/**
 * The library's texts (`ExportWizard.xml` beside the library, or `ExportWizard-<locale>.xml`): the set's own
 * items and groups of items by key. A missing text reads as empty. Also the few things the pages ask of the
 * program: help topics, messages, questions and the file and folder pickers, which tests replace.
 */
class ExportTexts
{
public:
    /** The locale of every lookup, "en-us" until the wizard's Init sets it. */
    static void setLocale(const QString& localeId);
    static QString locale();
    /** An item of the set itself ("caption"). */
    static QString text(const QString& id);
    /** An item of a group ("saveas" -> "browse"); groups nest with "/" ("choices/doc"). */
    static QString text(const QString& group, const QString& id);
    /** The text with every "#productname#" and then every "#docname#" replaced. */
    static QString withNames(QString text, const QString& productName, const QString& documentName);
    /** The application help file, set by the wizard's Init. */
    static void setHelpFile(const QString& helpFile);
    static QString helpFile();
    /** The resource key of a format ("doc", "xls"...); empty for the chart folder and unknown values. */
    static QString formatKey(qint32 exportType);

    struct Hooks
    {
        std::function<void(qint32 contextId, const QString& helpFile)> showHelp;
        std::function<void(const QString& text, const QString& caption)> message;
        std::function<bool(const QString& text, const QString& caption)> question;
        /** The chosen file, or empty when cancelled. */
        std::function<QString(QWidget* owner, const QString& filter, const QString& defaultExt, const QString& start)>
            saveFile;
        /** The chosen folder, or empty when cancelled. */
        std::function<QString(QWidget* owner, const QString& title)> browseFolder;
    };
    /** The hooks in use; the defaults show Qt's dialogs and ask the installed help handler. */
    static Hooks& hooks();
    static void resetHooks();
};

} // namespace WXN8_ExportWizard
