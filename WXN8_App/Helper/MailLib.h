#pragma once

#include <QtCore/QObject>
#include <QtCore/QStringList>

namespace WXN8_App {

/**
 * A new message in the user's mail program through the desktop's "xdg-email": arguments go to the program as a
 * list, never through a shell. The message is composed in the mail program; a failure to start it, or a desktop
 * without a mail program, is reported through `failed` with the program's message text.
 */
class MailLib : public QObject
{
    Q_OBJECT
public:
    explicit MailLib(QObject* parent = nullptr);

    /** SendTo and FileAttachments are lists separated by ";"; an empty body is sent as one blank. */
    void SendMail(const QString& SendTo, const QString& Subject, const QString& Body, const QString& FileAttachments);
    /** A new message holding only the attached files. */
    void SendDocuments(const QString& FileAttachments);

    /** The command lines SendMail and SendDocuments start (without the program name). */
    static QStringList mailArguments(const QString& SendTo,
        const QString& Subject,
        const QString& Body,
        const QString& FileAttachments);
    static QStringList documentArguments(const QString& FileAttachments);
    /** True when the desktop names a program for "mailto:" links. */
    static bool hasMailProgram();

signals:
    void failed(const QString& message);

private:
    void start(const QStringList& arguments);
};

} // namespace WXN8_App
