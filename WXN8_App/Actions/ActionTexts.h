#pragma once

#include <QtCore/QString>

#include <memory>

namespace common {
class Resources;
}

namespace WXN8_App::Actions {

/**
 * The engines' texts: the program's "misc" texts and its "actions" texts, each read from the program's
 * resources by id, with the English text as the default when the resources lack it.
 */
class ActionTexts
{
public:
    ActionTexts() = default;
    ActionTexts(std::shared_ptr<common::Resources> misc, std::shared_ptr<common::Resources> actions);

    QString misc(const QString& id) const;
    QString action(const QString& id) const;

private:
    std::shared_ptr<common::Resources> m_misc;
    std::shared_ptr<common::Resources> m_actions;
};

} // namespace WXN8_App::Actions
