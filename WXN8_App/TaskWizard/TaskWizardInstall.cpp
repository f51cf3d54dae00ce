/*
 * Hands over factories, not finished objects: the outline is built under whatever parent the
 * caller passes, the tree as a new shared object.
 */
#include "WXN8_App/TaskWizard/TaskWizardInstall.h"

#include "WXN8_App/TaskWizard/TaskTree.h"
#include "WXN8_App/TaskWizard/WizardOutline.h"

namespace WXN8_App::TaskWizard {

void install()
{
    Navigator::TaskWizardParts::install([](QWidget* parent) { return new WizardOutline(parent); },
                                        [] { return std::make_shared<TaskTree>(); });
}

} // namespace WXN8_App::TaskWizard
