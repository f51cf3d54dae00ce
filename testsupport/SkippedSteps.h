#pragma once

#include <QtCore/QByteArray>
#include <QtCore/QLoggingCategory>
#include <QtCore/QStringList>

namespace testsupport {

/** The log lines of the categories named from `prefix` on ("wxn8.publish", or "wxn8." for all of the program's)
 *  that tell of a step skipped over an error, recorded while it lives (as "category: text"); the categories' debug
 *  lines are switched on meanwhile. One at a time. */
class SkippedSteps
{
public:
    explicit SkippedSteps(const char* prefix)
    {
        current = this;
        s_prefix = prefix;
        previousFilter = QLoggingCategory::installFilter([](QLoggingCategory* category) {
            if (previousFilter)
                previousFilter(category);
            if (QByteArray(category->categoryName()).startsWith(s_prefix))
                category->setEnabled(QtDebugMsg, true);
        });
        previousHandler =
            qInstallMessageHandler([](QtMsgType type, const QMessageLogContext& context, const QString& text) {
                if (current && text.contains(QStringLiteral("step was skipped")) &&
                    QByteArray(context.category).startsWith(s_prefix))
                    current->lines << QString::fromLatin1(context.category) + QStringLiteral(": ") + text;
                if (previousHandler)
                    previousHandler(type, context, text);
            });
    }
    ~SkippedSteps()
    {
        qInstallMessageHandler(previousHandler);
        QLoggingCategory::installFilter(previousFilter);
        current = nullptr;
    }
    SkippedSteps(const SkippedSteps&) = delete;
    SkippedSteps& operator=(const SkippedSteps&) = delete;

    QStringList lines;

private:
    static inline SkippedSteps* current = nullptr;
    static inline QByteArray s_prefix;
    static inline QLoggingCategory::CategoryFilter previousFilter = nullptr;
    static inline QtMessageHandler previousHandler = nullptr;
};

} // namespace testsupport
