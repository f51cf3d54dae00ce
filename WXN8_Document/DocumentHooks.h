#pragma once

#include <QtCore/QString>
#include <QtCore/QUrl>

#include <functional>

namespace WXN8_Workbook {
class frmPropsItem;
}

namespace platform::htmledit {
class EditSurface;
}

namespace WXN8_Document {

/** What a message box of the plan document shows. */
struct MessageRequest
{
    enum class Icon { Critical, Information, Question };
    enum class Buttons { Ok, OkCancel, YesNo };
    QString id;
    QString text;
    QString title;
    Icon icon = Icon::Critical;
    Buttons buttons = Buttons::Ok;
};

/** The answer to a message box. */
enum class MessageAnswer { Ok, Cancel, Yes, No };

/** The answers of the title-overwrite question; the values are those the plan keeps. */
enum EnumOverwrite : qint32 {
    Overwrite_Unknown = 0,
    Overwrite_No = 1,
    Overwrite_NoToAll = 2,
    Overwrite_Yes = 3,
    Overwrite_YesToAll = 4,
};

/**
 * The user-facing calls of the plan document. Each is a dialog or the desktop by default; tests put their own in.
 * `openUrl` is handed only http and https addresses.
 */
struct DocumentHooks
{
    std::function<MessageAnswer(const MessageRequest&)> message;
    std::function<bool(const QUrl&)> openUrl;
    /** The overwrite question for a title the user wrote by hand. */
    std::function<EnumOverwrite(const QString& question, const QString& title)> askSeries;
    /** Shows a table or chart property dialog modally; tests fill it and press its buttons instead. */
    std::function<void(WXN8_Workbook::frmPropsItem& dialog)> showProperties;
    /** The editing surface of a property dialog's notes; none gives the browser surface. */
    std::function<platform::htmledit::EditSurface*()> notesSurface;

    static DocumentHooks& current();
    /** Puts the default dialogs back. */
    static void reset();
};

} // namespace WXN8_Document
