#pragma once

#include "WXN8_TaskWizard/TaskWizardInterfaces.h"

#include <QtCore/QObject>
#include <QtCore/QString>
#include <QtWidgets/QWidget>

#include <functional>
#include <memory>
#include <optional>

namespace WXN8_App::Navigator {

using ITaskTree = WXN8_TaskWizard::ITaskTree;
using IWizardOutline = WXN8_TaskWizard::IWizardOutline;

/**
 * Where the task navigator gets its task-tree control and its trees: created by name from the task wizard library
 * unless a test installs constructors of its own. Without either the task page stays empty.
 */
class TaskWizardParts
{
public:
    using OutlineFactory = std::function<IWizardOutline*(QWidget* parent)>;
    using TreeFactory = std::function<std::shared_ptr<ITaskTree>()>;

    static void install(OutlineFactory outline, TreeFactory tree);
    /** A new control owned by parent, or nullptr when none can be made (without a parent none is created by
     *  name: nothing would own it). */
    static IWizardOutline* newOutline(QWidget* parent);
    /** A new tree, or nullptr when none is installed. */
    static std::shared_ptr<ITaskTree> newTree();
};

} // namespace WXN8_App::Navigator
