/*
 * Reads a tree of tasks from XML and answers questions about their captions and availability,
 * passing typed values and actions to the host. Deserialize first builds a top-level step with all
 * its sub-steps, then registerStep walks that branch, announces its steps through InitStep and
 * files them in the shared lookup lists. Values with a type attribute are kept as XML and sent
 * through evaluate on each read, so their answers can change between calls. Destroy must come
 * last, because it cuts the steps off from the tree they evaluate through.
 */
#include "WXN8_TaskWizard/TaskTree.h"

#include "platform/com/ClassRegistry.h"
#include "platform/com/ComError.h"
#include "platform/com/Variant.h"

#include <QtCore/QSet>

using namespace Qt::StringLiterals;
using platform::xml::XmlNode;
using platform::xml::XmlNodeType;

namespace WXN8_TaskWizard {

WXN8_REGISTER_CLASS("WXN8_TaskWizard.Wizard", TaskTree);

namespace {

// Looks at direct children only and compares names with letter case. The first match wins, and a
// null node means there was none.
XmlNode childElement(const XmlNode& parent, const QString& name)
{
    for (XmlNode child = parent.firstChild(); !child.isNull(); child = child.nextSibling()) {
        if (child.nodeType() == XmlNodeType::Element && child.nodeName() == name)
            return child;
    }
    return {};
}

/** A 16-bit whole number as the standard conversion reads it; nullopt when the text is none or too large. */
std::optional<qint16> readShort(const QString& text)
{
    // Only ComError is turned into nullopt; other exceptions still reach the caller. Text such as
    // 70000 is past the 16-bit limit of 32767 and so counts as unreadable.
    try {
        return com::CInt(QVariant(text));
    } catch (const com::ComError&) {
        return std::nullopt;
    }
}

} // namespace

std::optional<bool> readBoolean(const QString& text)
{
    try {
        return com::CBool(QVariant(text));
    } catch (const com::ComError&) {
        return std::nullopt;
    }
}

// ---- TaskStep ----------------------------------------------------------------------------------------------------

TaskStep::TaskStep(TaskTree* tree, QObject* parent) : QObject(parent), m_tree(tree) {}

bool TaskStep::IsDynamic() const
{
    return !m_captionExpression.isNull() || !m_availableExpression.isNull();
}

bool TaskStep::Available() const
{
    if (m_availableExpression.isNull())
        return m_availableValue;
    if (!m_tree)
        return false;
    // The catch takes every exception type, so a failing host action makes the task unavailable
    // instead of breaking off the caller. Caption has no such catch.
    try {
        return com::CBool(m_tree->evaluate(m_availableExpression).nodeTypedValue());
    } catch (...) {
        return false;
    }
}

QString TaskStep::Caption() const
{
    if (m_captionExpression.isNull())
        return m_captionText;
    if (!m_tree)
        com::raise(com::ComError::ObjectVariableNotSet);
    return m_tree->evaluate(m_captionExpression).nodeTypedValue().toString();
}

// The action is run for its effect alone, and its result is dropped. Without a tree or an action
// nothing happens.
void TaskStep::OnInitialize()
{
    if (m_tree && !m_initializeAction.isNull())
        m_tree->evaluate(m_initializeAction);
}

void TaskStep::OnTerminate()
{
    if (m_tree && !m_terminateAction.isNull())
        m_tree->evaluate(m_terminateAction);
}

void TaskStep::Deserialize(const XmlNode& data)
{
    m_steps.clear();
    ID = data.attribute(u"id"_s);
    // The id stands in as the task id until a taskid element replaces it, so several steps may
    // share one TaskID while their IDs differ.
    TaskID = ID;

    // Optional children: a value that cannot be read leaves the field as it was.
    if (const XmlNode bold = childElement(data, u"bold"_s); !bold.isNull())
        Bold = readBoolean(bold.text()).value_or(Bold);
    if (const XmlNode visible = childElement(data, u"visible"_s); !visible.isNull())
        m_visible = readBoolean(visible.text()).value_or(m_visible);
    if (const XmlNode task = childElement(data, u"taskid"_s); !task.isNull())
        TaskID = task.text();
    if (const XmlNode caption = childElement(data, u"caption"_s); !caption.isNull()) {
        if (caption.hasAttribute(u"type"_s))
            m_captionExpression = caption.cloneNode(true);
        else
            m_captionText = caption.text();
    }
    // A missing element means available, while unreadable text keeps the old value, which is false
    // for a new step. Plain text is read as a number here: 0 gives false and -1 gives true.
    const XmlNode available = childElement(data, u"available"_s);
    if (available.isNull())
        m_availableValue = true;
    else if (available.hasAttribute(u"type"_s))
        m_availableExpression = available.cloneNode(true);
    else if (const auto value = readShort(available.text()))
        m_availableValue = *value != 0;
    if (const XmlNode action = childElement(data, u"initialize"_s); !action.isNull())
        m_initializeAction = action.cloneNode(true);
    if (const XmlNode action = childElement(data, u"terminate"_s); !action.isNull())
        m_terminateAction = action.cloneNode(true);

    QSet<QString> keys;
    for (XmlNode child = data.firstChild(); !child.isNull(); child = child.nextSibling()) {
        if (child.nodeType() != XmlNodeType::Element || child.nodeName() != u"step"_s)
            continue;
        auto* step = new TaskStep(m_tree, this);
        step->Deserialize(child);
        // The check ignores letter case, so A1 and a1 clash. The rejected step is not in m_steps
        // yet and is deleted before the error leaves. Clashes between different branches are found
        // later, in registerStep.
        if (keys.contains(step->ID.toLower())) {
            delete step;
            com::raise(com::ComError::KeyAlreadyAssociated);
        }
        keys.insert(step->ID.toLower());
        m_steps.append(step);
    }
}

// ---- TaskTree ----------------------------------------------------------------------------------------------------

void TaskTree::Deserialize(const XmlNode& element)
{
    if (element.isNull())
        com::raise(com::ComError::ObjectVariableNotSet);
    // Listeners hear this while the old steps still exist, so the outline can drop its pointers to
    // them before they are deleted below. The null check comes earlier still, so a null element
    // leaves the loaded tree untouched.
    emit StartLoading();
    m_allSteps.clear();
    m_dynamicSteps.clear();
    m_byId.clear();
    // Sub-steps are QObject children of their parent step, so deleting the top-level ones removes
    // them all.
    qDeleteAll(m_topSteps);
    m_topSteps.clear();
    m_terminateAction = XmlNode();

    for (XmlNode child = element.firstChild(); !child.isNull(); child = child.nextSibling()) {
        if (child.nodeType() != XmlNodeType::Element || child.nodeName() != u"step"_s)
            continue;
        auto* step = new TaskStep(this, this);
        // Listed before it is read, so that if reading raises, the next load still finds the step
        // and deletes it.
        m_topSteps.append(step);
        step->Deserialize(child);
        registerStep(step, 0);
    }
    // Runs after every step is registered, so the host can look up any of them while it handles
    // the action.
    if (const XmlNode initialize = childElement(element, u"initialize"_s); !initialize.isNull())
        evaluate(initialize);
    m_terminateAction = childElement(element, u"terminate"_s);
    emit FinishLoading();
}

// Goes depth first, parent before children, which is the order the outline relies on to find
// parents. Ids must be unique in the whole tree, ignoring letter case. InitStep goes out before
// the step is filed, so a listener cannot yet find it through step().
void TaskTree::registerStep(TaskStep* step, int level)
{
    const QString key = step->ID.toLower();
    if (m_byId.contains(key))
        com::raise(com::ComError::KeyAlreadyAssociated);
    emit InitStep(step, level);
    m_byId.insert(key, step);
    m_allSteps.append(step);
    if (step->IsDynamic())
        m_dynamicSteps.append(step);
    for (TaskStep* child : step->Steps())
        registerStep(child, level + 1);
}

std::optional<QString> TaskTree::StepCaption(const QString& ID) const
{
    const TaskStep* found = step(ID);
    if (!found)
        return std::nullopt;
    return found->Caption();
}

TaskStep* TaskTree::step(const QString& ID) const
{
    return m_byId.value(ID.toLower(), nullptr);
}

void TaskTree::Destroy()
{
    // The action runs while the steps still know the tree. Afterwards a typed availability reads
    // as false and a typed caption raises.
    if (!m_terminateAction.isNull())
        evaluate(m_terminateAction);
    for (TaskStep* step : std::as_const(m_allSteps))
        step->setWizard(nullptr);
}

XmlNode TaskTree::evaluate(const XmlNode& source)
{
    XmlNode result;
    // The host writes its answer into result through the reference, so it must do so before emit
    // returns. If it leaves result null, the source element supplies the value itself.
    emit Execute(source, result);
    return result.isNull() ? source : result;
}

} // namespace WXN8_TaskWizard
