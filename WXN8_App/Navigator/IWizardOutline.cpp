/*
 * Supplies the task page's control and its trees. Each request goes to an installed constructor if
 * there is one, and otherwise to the class registry by name. The constructors sit in
 * function-local statics, so install() changes what later requests return, not objects already
 * handed out.
 */
#include "WXN8_App/Navigator/IWizardOutline.h"

#include "platform/com/ClassRegistry.h"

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
    // An empty function is a valid argument: it tests false below and sends that kind back to
    // creation by name.
    outlineFactory() = std::move(outline);
    treeFactory() = std::move(tree);
}

IWizardOutline* TaskWizardParts::newOutline(QWidget* parent)
{
    if (outlineFactory())
        return outlineFactory()(parent);
    if (!parent)
        return nullptr;
    try {
        const auto created = std::dynamic_pointer_cast<IWizardOutline>(
            com::ClassRegistry::create(QStringLiteral("WXN8_TaskWizard.WizardOutline")));
        if (!created)
            return nullptr;
        // The parent owns the control from here on.
        created->setParent(parent);
        return created.get();
    } catch (const std::exception&) {
        return nullptr;
    }
}

std::shared_ptr<ITaskTree> TaskWizardParts::newTree()
{
    if (treeFactory())
        return treeFactory()();
    // A standard exception from the registry ends as nullptr, so callers test the result instead
    // of catching.
    try {
        return com::ClassRegistry::createAs<ITaskTree>(QStringLiteral("WXN8_TaskWizard.Wizard"));
    } catch (const std::exception&) {
        return nullptr;
    }
}

} // namespace WXN8_App::Navigator
