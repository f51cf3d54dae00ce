#pragma once

#include <QtCore/QString>

#include <functional>
#include <optional>

class QWidget;

namespace WXN8_App {

/**
 * The open and save dialogs of the helper. The program shows the desktop's file dialogs; a test installs a hook
 * that answers instead. Filters come in the pipe form: description and pattern pairs separated by "|".
 */
class FileDialogs
{
public:
    struct Request
    {
        bool save = false;
        QString filter;
        QString title;
        /** The folder the dialog starts in; empty for the last one used. */
        QString folder;
        /** The proposed file name. */
        QString fileName;
        /** The extension without its dot (save only). */
        QString defaultExt;
    };
    /** The chosen path exactly as the user gave it, or nothing on cancel. */
    using Hook = std::function<std::optional<QString>(const Request& request)>;

    /** Replaces the dialogs with the hook; an empty function restores them. */
    static void setHook(Hook hook);
    static std::optional<QString> ask(QWidget* owner, const Request& request);
    /**
     * "Plans|*.wxp;*.xml|All|*.*" as the dialog's name filters: "Plans (*.wxp *.xml)", "All (*)". A description
     * that already ends with its patterns ("Plans (*.wxp)|*.wxp") keeps them once.
     */
    static QStringList nameFilters(const QString& filter);
    /**
     * The folder a dialog opens in: the request's folder, else the folder of a proposed full path, else the folder
     * of the file last chosen in a dialog, else the user's documents folder.
     */
    static QString startFolder(const Request& request);
};

} // namespace WXN8_App
