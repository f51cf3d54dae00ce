#include "WXN8_App/Navigator/IWizardOutline.h"

namespace WXN8_App::Navigator {

namespace {

TaskWizardParts::OutlineFactory& outlineFactory()
{
    static TaskWizardParts::OutlineFactory factory;
    return factory;
}

TaskWizardParts::TreeFactory& treeFactory()
{
    static TaskWizardParts::TreeFactory factory;
    return factory;
}

} // namespace

void TaskWizardParts::install(OutlineFactory outline, TreeFactory tree)
{
    outlineFactory() = std::move(outline);
    treeFactory() = std::move(tree);
}

IWizardOutline* TaskWizardParts::newOutline(QWidget* parent)
{
    return outlineFactory() ? outlineFactory()(parent) : nullptr;
}

std::shared_ptr<ITaskTree> TaskWizardParts::newTree()
{
    return treeFactory() ? treeFactory()() : nullptr;
}

} // namespace WXN8_App::Navigator
