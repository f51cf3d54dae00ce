/*
 * Looks up the texts of the collaboration windows by stepping down through the resource groups,
 * and runs their dialogs through an installed runner or, when there is none, with exec().
 */
#include "WXN8_App/Collaborate/CollaborateTexts.h"

#include "WXN8_App/Helper/AppTexts.h"

#include "common/Resources.h"
#include "common/ResourcesGlobal.h"

#include <QtWidgets/QDialog>

using namespace Qt::StringLiterals;

namespace WXN8_App::Collaborate {

namespace {

ModalRunner& runner()
{
    static ModalRunner installed;
    return installed;
}

} // namespace

QString collaborateText(const QString& id, const QString& group, const QString& subGroup)
{
    auto resources = appResources().GetResources()->resources(u"collaborate"_s);
    // Empty names are skipped one by one, so a sub-group given without a group is looked up
    // directly under "collaborate".
    if (!group.isEmpty())
        resources = resources->resources(group);
    if (!subGroup.isEmpty())
        resources = resources->resources(subGroup);
    return resources->ItemValue(id);
}

void setModalRunner(ModalRunner made)
{
    // Passing an empty function brings back exec(), since runModal() tests the runner at each
    // call.
    runner() = std::move(made);
}

void runModal(QDialog& dialog)
{
    if (runner())
        runner()(dialog);
    else
        dialog.exec();
}

} // namespace WXN8_App::Collaborate
