/*
 * Copies the text of one category's log messages into a list by standing in for Qt's process-wide
 * message handler, and passes each message on to the handler it replaced.
 */
#pragma once

#include <QtCore/QByteArray>
#include <QtCore/QLoggingCategory>
#include <QtCore/QStringList>

namespace testsupport {

/** The lines logged in the category `category` while it lives, warnings and above. One at a time. */
class LoggedLines
{
public:
    explicit LoggedLines(const char* category)
    {
        current = this;
        s_category = category;
        previousHandler =
            qInstallMessageHandler([](QtMsgType type, const QMessageLogContext& context, const QString& text) {
                if (current && s_category == context.category)
                    current->lines << text;
                if (previousHandler)
                    previousHandler(type, context, text);
            });
    }
    ~LoggedLines()
    {
        // Put back before `current` is cleared, so new messages already go to the earlier handler.
        qInstallMessageHandler(previousHandler);
        current = nullptr;
    }
    LoggedLines(const LoggedLines&) = delete;
    LoggedLines& operator=(const LoggedLines&) = delete;

    QStringList lines;

private:
    // Static because Qt takes a plain function pointer as handler, so the lambda can capture
    // nothing.
    static inline LoggedLines* current = nullptr;
    static inline QByteArray s_category;
    static inline QtMessageHandler previousHandler = nullptr;
};

} // namespace testsupport
