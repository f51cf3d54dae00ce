/*
 * Supplies the texts shown by actions from two optional resource sets, with built-in English
 * wording as the fallback. Both public lookups go through lookUp and share one default table, so
 * an id has the same default in either set.
 */
#include "WXN8_App/Actions/ActionTexts.h"

#include "common/Resources.h"

#include <QtCore/QHash>

namespace WXN8_App::Actions {

namespace {

QString englishDefault(const QString& id)
{
    static const QHash<QString, QString> texts = {
        {QStringLiteral("separator"), QStringLiteral(", ")},
        {QStringLiteral("notinstalled"),
         QStringLiteral("This page is not installed on this computer. Install the full edition from its package, or "
                        "open the page from the edition's web site.")},
        {QStringLiteral("doaction_error"), QStringLiteral("DoAction error: ")},
        {QStringLiteral("notanumber"),
         QStringLiteral("Enter a number here, such as 7.5. The field keeps the value it had.")},
        {QStringLiteral("missing_files"),
         QStringLiteral("The application is missing some required files. Please reinstall and try again.")},
        {QStringLiteral("stop_script"),
         QStringLiteral("A script of this template is taking a long time. Do you want to stop the script?")},
        {QStringLiteral("program_refused"),
         QStringLiteral("The program is not on the list of programs that templates may start.")},
        {QStringLiteral("nesting_too_deep"), QStringLiteral("action chain too deep")},
        {QStringLiteral("no_engine"), QStringLiteral("No engine is installed for this action type.")},
    };
    // An unknown id gives an empty string, not an error.
    return texts.value(id);
}

QString lookUp(const std::shared_ptr<common::Resources>& resources, const QString& id)
{
    // The default applies only when the set or the entry is missing; an entry that exists is used
    // whatever its value.
    if (resources && !resources->item(id).isNull())
        return resources->ItemValue(id);
    return englishDefault(id);
}

} // namespace

// Either pointer may be null, and that set's ids then come from the defaults.
ActionTexts::ActionTexts(std::shared_ptr<common::Resources> misc, std::shared_ptr<common::Resources> actions)
    : m_misc(std::move(misc)), m_actions(std::move(actions))
{
}

QString ActionTexts::misc(const QString& id) const
{
    return lookUp(m_misc, id);
}

QString ActionTexts::action(const QString& id) const
{
    return lookUp(m_actions, id);
}

} // namespace WXN8_App::Actions
