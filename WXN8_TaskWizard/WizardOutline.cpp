/*
 * Shows a task tree as a checkable outline and keeps the current task, the finished marks and the
 * host in step. The tree's loading signals fill m_entries, a flat list in document order where
 * level alone tells parents from children; moving, marking and lookup all work on that list.
 * Clicks and program calls meet in setCurrentTask and SetStatus, which notify the host. Changes
 * the code makes to the view run with m_selecting set, so the view's own signals are not taken for
 * user input. setWizard has to come before the tree is loaded, since entries are created only from
 * its signals.
 */
#include "WXN8_TaskWizard/WizardOutline.h"

#include "WXN8_TaskWizard/TaskTree.h"

#include "common/widgets/FocusKeeper.h"
#include "platform/com/ClassRegistry.h"
#include "platform/com/ComError.h"
#include "platform/com/Variant.h"

#include <QtCore/QScopedValueRollback>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QTreeWidget>

using namespace Qt::StringLiterals;

namespace WXN8_TaskWizard {

// A host parents the control; the last reference then leaves it to its parent.
WXN8_REGISTER_FACTORY("WXN8_TaskWizard.WizardOutline", [] {
    auto* outline = new WizardOutline;
    const QPointer<QObject> guard(outline);
    return std::shared_ptr<QObject>(outline, [guard](QObject*) {
        if (guard && !guard->parent())
            delete guard.data();
    });
});

QString OutlineEntry::Caption() const
{
    return item ? item->text(0) : QString();
}

bool OutlineEntry::Expanded() const
{
    return item && item->isExpanded();
}

void OutlineEntry::setExpanded(bool expanded)
{
    if (item)
        item->setExpanded(expanded);
}

WizardOutline::WizardOutline(QWidget* parent) : IWizardOutline(parent), m_view(new QTreeWidget(this))
{
    m_view->setObjectName(u"TaskOutline"_s);
    m_view->setHeaderHidden(true);
    m_view->setColumnCount(1);
    m_view->setSelectionMode(QAbstractItemView::SingleSelection);
    m_view->setRootIsDecorated(true);
    // Both signals also fire for changes made by code, so the two handlers start by testing
    // m_selecting.
    connect(m_view, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* item) { userSelected(item); });
    connect(m_view, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem* item) { userChecked(item); });
}

// Lets go of the current step without running its terminate action; that happens in Destroy or
// when another step becomes current.
WizardOutline::~WizardOutline()
{
    m_current = nullptr;
    m_bookmark = nullptr;
    m_pending = nullptr;
    m_currentStep = nullptr;
    if (m_tree)
        disconnect(m_tree, nullptr, this, nullptr);
}

ITaskTree* WizardOutline::Wizard() const
{
    return m_wizard.get();
}

void WizardOutline::setWizard(const std::shared_ptr<ITaskTree>& tree)
{
    if (m_tree)
        disconnect(m_tree, nullptr, this, nullptr);
    m_wizard = tree;
    // Another implementation of ITaskTree is still held and returned by Wizard(), but leaves
    // m_tree null, so its loading is not followed.
    m_tree = dynamic_cast<TaskTree*>(tree.get());
    if (!m_tree)
        return;
    connect(m_tree, &TaskTree::StartLoading, this, &WizardOutline::startLoading);
    connect(m_tree, &TaskTree::InitStep, this, &WizardOutline::initStep);
    connect(m_tree, &TaskTree::FinishLoading, this, &WizardOutline::finishLoading);
}

// ---- Loading -----------------------------------------------------------------------------------------------------

void WizardOutline::startLoading()
{
    // All pointers into the entries are dropped before the entries are. The view is emptied under
    // the guard, because clearing its current item would otherwise arrive in userSelected.
    m_current = nullptr;
    m_currentStep = nullptr;
    m_bookmark = nullptr;
    m_pending = nullptr;
    m_dynamic.clear();
    QScopedValueRollback selecting(m_selecting, true);
    m_view->setCurrentItem(nullptr);
    m_view->clear();
    m_entries.clear();
}

void WizardOutline::initStep(TaskStep* step, int level)
{
    auto entry = std::make_unique<OutlineEntry>();
    entry->key = step->ID;
    entry->level = level + 1;
    entry->step = step;
    OutlineEntry* parent = nullptr;
    // Searches backwards for the nearest entry with a smaller level, which is the parent because
    // steps arrive depth first. With levels 1, 2, 2 already present, a new entry of level 2 passes
    // both 2s and lands under the 1, while a new entry of level 1 finds none and becomes
    // top-level.
    for (auto it = m_entries.rbegin(); it != m_entries.rend(); ++it) {
        if ((*it)->level < entry->level) {
            parent = it->get();
            break;
        }
    }
    QScopedValueRollback selecting(m_selecting, true);
    entry->item = parent ? new QTreeWidgetItem(parent->item) : new QTreeWidgetItem(m_view);
    entry->item->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled | Qt::ItemIsUserCheckable);
    QFont font = entry->item->font(0);
    font.setBold(step->Bold);
    entry->item->setFont(0, font);
    m_entries.push_back(std::move(entry));
    showMark(m_entries.back().get());
    // Dynamic steps would need the host's answer in the middle of loading, before the tree's
    // initialize action has run. They are filled in by RefreshItems instead.
    if (!step->IsDynamic())
        applyStep(m_entries.back().get());
}

void WizardOutline::finishLoading()
{
    m_dynamic.clear();
    for (TaskStep* step : m_tree->DynamicSteps()) {
        if (OutlineEntry* found = entry(step->ID))
            m_dynamic.push_back(found);
    }
}

// Copies caption and availability from the step to its line. An unavailable step is hidden as well
// as disabled, while an available step with Visible false is hidden but stays enabled. If Caption
// raises, the old flags remain and the rollback still restores m_selecting.
void WizardOutline::applyStep(OutlineEntry* entry)
{
    if (!entry->step)
        return;
    QScopedValueRollback selecting(m_selecting, true);
    entry->item->setText(0, entry->step->Caption());
    entry->enabled = entry->step->Available();
    entry->shown = entry->enabled && entry->step->Visible();
    Qt::ItemFlags flags = entry->item->flags();
    entry->item->setFlags(entry->enabled ? flags | Qt::ItemIsEnabled : flags & ~Qt::ItemIsEnabled);
    entry->item->setHidden(!entry->shown);
}

void WizardOutline::RefreshItems()
{
    // Only dynamic entries are asked again; the values of the others were applied when they were
    // loaded.
    for (OutlineEntry* entry : m_dynamic)
        applyStep(entry);
}

// ---- Finished marks ----------------------------------------------------------------------------------------------

void WizardOutline::showMark(OutlineEntry* entry)
{
    // Changing the check state fires itemChanged, which would look like a click in userChecked.
    // The rollback restores the earlier value, so nested guards do not lift each other.
    QScopedValueRollback selecting(m_selecting, true);
    entry->item->setCheckState(0, entry->complete ? Qt::Checked : Qt::Unchecked);
}

void WizardOutline::InitStatus()
{
    if (!m_tree)
        return;
    for (TaskStep* step : m_tree->AllSteps()) {
        // A host that does not answer leaves the step unfinished. Marks are set exactly as
        // answered, without UpdateStatus and without working out the parents.
        bool complete = false;
        emit GetStatus(step->ID, complete);
        if (OutlineEntry* found = entry(step->ID)) {
            found->complete = complete;
            showMark(found);
        }
    }
}

void WizardOutline::SetStatus(OutlineEntry* entry, bool checked, bool updateParents)
{
    // Stops the repeated visits: descendants() returns all depths and each call below walks its
    // own part again. For A over B over C, the call for B already sets C, and the later call for C
    // ends here, so UpdateStatus goes out once per change.
    if (!entry || entry->complete == checked)
        return;
    entry->complete = checked;
    showMark(entry);
    emit UpdateStatus(entry->key, checked);
    // Descendants are set with updateParents false, so no parent is worked out again while half of
    // its branch has changed. The caller's own parents follow afterwards.
    for (OutlineEntry* child : descendants(entry))
        SetStatus(child, checked, false);
    if (updateParents)
        RefreshStatus(parentEntry(entry));
}

void WizardOutline::SetStatus(const QVariant& item, bool checked, bool updateParents)
{
    OutlineEntry* found = entryNamed(item);
    // An unknown item raises here, whereas RefreshStatus ignores it.
    if (!found)
        com::raise(com::ComError::InvalidProcedureCall);
    SetStatus(found, checked, updateParents);
}

void WizardOutline::RefreshStatus(const QVariant& item)
{
    RefreshStatus(entryNamed(item));
}

void WizardOutline::RefreshStatus(OutlineEntry* entry)
{
    if (!entry)
        return;
    // Only descendants that are both shown and enabled can keep an entry open, so when none of
    // them counts the entry is marked finished. The climb ends at the first entry whose mark stays
    // the same, since nothing above it is affected by this change.
    bool allDone = true;
    for (const OutlineEntry* child : descendants(entry)) {
        if (child->shown && child->enabled && !child->complete) {
            allDone = false;
            break;
        }
    }
    if (allDone == entry->complete)
        return;
    entry->complete = allDone;
    showMark(entry);
    emit UpdateStatus(entry->key, allDone);
    RefreshStatus(parentEntry(entry));
}

void WizardOutline::userChecked(QTreeWidgetItem* item)
{
    if (m_selecting)
        return;
    OutlineEntry* found = entryOf(item);
    if (!found)
        return;
    // itemChanged also reports changes other than the check mark, so the state is compared with
    // the stored one first. SetStatus then stores it and passes it down and up.
    const bool checked = item->checkState(0) == Qt::Checked;
    if (checked != found->complete)
        SetStatus(found, checked, true);
}

// ---- The current task --------------------------------------------------------------------------------------------

QObject* WizardOutline::CurrentTask() const
{
    return m_current;
}

void WizardOutline::setCurrentTaskObject(QObject* object)
{
    auto* entry = qobject_cast<OutlineEntry*>(object);
    // Null is allowed and clears the current task. An entry that is not in this outline has index
    // 0 and is refused.
    if (object && (!entry || indexOf(entry) < 1))
        com::raise(com::ComError::InvalidProcedureCall);
    setCurrentTask(entry);
}

QObject* WizardOutline::CurrentStepObject() const
{
    return m_currentStep.data();
}

void WizardOutline::setCurrentStepObject(QObject* object)
{
    auto* step = qobject_cast<TaskStep*>(object);
    if (object && (!step || !m_tree || !m_tree->AllSteps().contains(step)))
        com::raise(com::ComError::InvalidProcedureCall);
    setCurrentStep(step);
}

// The old step's terminate action runs before the new step's initialize action. If terminating
// raises, the old step stays current. Setting the same step again runs both of its actions.
void WizardOutline::setCurrentStep(TaskStep* step)
{
    if (m_currentStep)
        m_currentStep->OnTerminate();
    m_currentStep = step;
    if (step)
        step->OnInitialize();
}

void WizardOutline::selectEntry(OutlineEntry* entry)
{
    QScopedValueRollback selecting(m_selecting, true);
    m_view->setCurrentItem(entry ? entry->item : nullptr);
    // Current item and selection are separate states in Qt's item views, so both are cleared.
    if (!entry)
        m_view->clearSelection();
}

void WizardOutline::setCurrentTask(OutlineEntry* entry)
{
    // Choosing the task that is already current raises no ShowItem and runs no action.
    if (entry == m_current)
        return;
    if (!entry) {
        setCurrentStep(nullptr);
        if (m_current && m_current->item)
            m_current->item->setSelected(false);
        m_current = nullptr;
        return;
    }
    {
        // Opens the entry and all its ancestors, so that the line can be seen when it is selected
        // and scrolled to.
        QScopedValueRollback selecting(m_selecting, true);
        for (OutlineEntry* open = entry; open; open = parentEntry(open))
            open->item->setExpanded(true);
    }
    OutlineEntry* old = m_current;
    // Set before ShowItem, so a host that reads CurrentTask in its handler gets the new task. On
    // cancel the old entry and its selection return; the steps' actions have not run by then,
    // because setCurrentStep follows only after the host agrees.
    m_current = entry;
    bool cancel = false;
    emit ShowItem(entry->step ? entry->step->TaskID : entry->key, cancel);
    if (cancel) {
        m_current = old;
        selectEntry(old);
        return;
    }
    setCurrentStep(entry->step);
    selectEntry(entry);
    m_view->scrollToItem(entry->item);
}

void WizardOutline::userSelected(QTreeWidgetItem* item)
{
    if (m_selecting)
        return;
    OutlineEntry* found = entryOf(item);
    if (!found)
        return;
    // A second click that arrives while the host is still handling the first is undone, and the
    // selection returns to the entry being opened.
    if (m_pending) {
        selectEntry(m_pending);
        return;
    }
    m_pending = found;
    setCurrentTask(found);
    m_pending = nullptr;
}

// Compares TaskID, not ID, and the first enabled match wins when steps share one. If nothing
// matches at all, the current entry becomes the bookmark, and moves continue from there: with
// entry 3 current, the next forward move starts looking at entry 4. A match that is merely
// disabled leaves the bookmark alone.
bool WizardOutline::SelectItem(const QString& ID)
{
    OutlineEntry* any = nullptr;
    for (const auto& candidate : m_entries) {
        if (!candidate->step || candidate->step->TaskID.compare(ID, Qt::CaseInsensitive) != 0)
            continue;
        if (candidate->enabled) {
            setCurrentTask(candidate.get());
            return true;
        }
        any = candidate.get();
    }
    if (!any)
        m_bookmark = m_current;
    setCurrentTask(nullptr);
    return false;
}

bool WizardOutline::IsAvailable(const QString& ID) const
{
    for (const auto& candidate : m_entries) {
        if (candidate->enabled && candidate->step && candidate->step->TaskID.compare(ID, Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

// ---- Moving ------------------------------------------------------------------------------------------------------

bool WizardOutline::IsFirst() const
{
    const OutlineEntry* at = m_current ? m_current : m_bookmark;
    return at && indexOf(at) == 1;
}

bool WizardOutline::IsLast() const
{
    // Compares with the end of the whole list, so disabled and hidden entries after the current
    // one count too.
    const OutlineEntry* at = m_current ? m_current : m_bookmark;
    return at && indexOf(at) == int(m_entries.size());
}

bool WizardOutline::MoveNext(int direction)
{
    // Held while it moves, the list loses the keys, and gets them back after.
    const common::FocusKeeper keys(this);
    setEnabled(false);
    // Stays true when no reachable entry is left in that direction, so Nav_Next can still mark the
    // last task finished. It becomes false when the host cancels the move.
    bool moved = true;
    // Without a current task or bookmark the start is 0: moving forward begins at entry 1, while
    // moving back finds nothing.
    const int start = m_current ? indexOf(m_current) : m_bookmark ? indexOf(m_bookmark) : 0;
    for (int index = start + direction; index >= 1 && index <= int(m_entries.size()); index += direction) {
        OutlineEntry* target = m_entries[size_t(index - 1)].get();
        if (!isReachable(target))
            continue;
        OutlineEntry* old = m_current;
        setCurrentTask(target);
        moved = m_current != old;
        break;
    }
    setEnabled(true);
    keys.giveBack();
    return moved;
}

void WizardOutline::Nav_Skip()
{
    if (!m_current)
        com::raise(com::ComError::ObjectVariableNotSet);
    // The 1-based position of the current entry is also the 0-based index of the one after it.
    // With levels 1, 2, 2, 1 and the first entry current, both 2s are passed and the fourth is
    // chosen. If none fits, the current task stays.
    for (size_t index = size_t(indexOf(m_current)); index < m_entries.size(); ++index) {
        OutlineEntry* candidate = m_entries[index].get();
        if (candidate->enabled && candidate->level <= m_current->level) {
            setCurrentTask(candidate);
            return;
        }
    }
}

void WizardOutline::MoveFirst()
{
    // Cleared directly, not through setCurrentTask, so the old step stays in m_currentStep and its
    // terminate action runs when the next step takes over.
    m_current = nullptr;
    MoveNext(1);
}

QString WizardOutline::GetTopLevelID(const QString& ID) const
{
    const OutlineEntry* found = entry(ID);
    if (!found)
        return QString();
    while (const OutlineEntry* parent = parentEntry(found))
        found = parent;
    return found->key;
}

void WizardOutline::Nav_Back()
{
    MoveNext(-1);
}

void WizardOutline::Nav_Next(bool IsDone)
{
    // Remembered before the move changes m_current. Only an entry without descendants is marked
    // here; a parent gets its mark through RefreshStatus.
    OutlineEntry* left = m_current;
    const bool moved = MoveNext(1);
    if (moved && left && IsDone && descendants(left).empty())
        SetStatus(left, true, true);
}

void WizardOutline::Destroy()
{
    m_dynamic.clear();
    // Has to come before the tree's Destroy, which unlinks the steps; after that the current
    // step's terminate action would no longer run.
    setCurrentStep(nullptr);
    if (m_tree) {
        disconnect(m_tree, nullptr, this, nullptr);
        m_tree->Destroy();
    }
    // Cleared together with the last use of the tree, since resetting m_wizard may delete it.
    m_tree = nullptr;
    m_wizard.reset();
}

// ---- Entries -----------------------------------------------------------------------------------------------------

OutlineEntry* WizardOutline::entry(const QString& key) const
{
    for (const auto& candidate : m_entries) {
        if (candidate->key.compare(key, Qt::CaseInsensitive) == 0)
            return candidate.get();
    }
    return nullptr;
}

OutlineEntry* WizardOutline::entryOf(const QTreeWidgetItem* item) const
{
    for (const auto& candidate : m_entries) {
        if (candidate->item == item)
            return candidate.get();
    }
    return nullptr;
}

// Accepts an entry of this outline, a step id or a 1-based position. The text "3" is an id, while
// the number 3 is a position. Foreign entries, positions out of range and other types give
// nullptr.
OutlineEntry* WizardOutline::entryNamed(const QVariant& item) const
{
    if (auto* line = qobject_cast<OutlineEntry*>(item.value<QObject*>())) {
        for (const auto& candidate : m_entries) {
            if (candidate.get() == line)
                return line;
        }
        return nullptr;
    }
    const QMetaType type = item.metaType();
    if (type == QMetaType::fromType<QString>())
        return entry(item.toString());
    if (type == QMetaType::fromType<int>() || type == QMetaType::fromType<qint16>() ||
        type == QMetaType::fromType<qint64>() || type == QMetaType::fromType<double>()) {
        const qint64 index = item.toLongLong();
        return index >= 1 && index <= qint64(m_entries.size()) ? m_entries[size_t(index - 1)].get() : nullptr;
    }
    return nullptr;
}

// Positions start at 1 so that 0 can mean not found.
int WizardOutline::indexOf(const OutlineEntry* entry) const
{
    for (size_t i = 0; i < m_entries.size(); ++i) {
        if (m_entries[i].get() == entry)
            return int(i) + 1;
    }
    return 0;
}

// Walks back from the entry just before this one to the first with a smaller level; a top-level
// entry has none and gives nullptr.
OutlineEntry* WizardOutline::parentEntry(const OutlineEntry* entry) const
{
    for (int index = indexOf(entry) - 1; index >= 1; --index) {
        OutlineEntry* candidate = m_entries[size_t(index - 1)].get();
        if (candidate->level < entry->level)
            return candidate;
    }
    return nullptr;
}

// Descendants follow their entry without a gap, so the walk ends at the first level that is not
// deeper. In levels 1, 2, 3, 2 the second entry yields just the third.
std::vector<OutlineEntry*> WizardOutline::descendants(const OutlineEntry* entry) const
{
    std::vector<OutlineEntry*> found;
    for (size_t index = size_t(indexOf(entry)); index < m_entries.size(); ++index) {
        if (m_entries[index]->level <= entry->level)
            break;
        found.push_back(m_entries[index].get());
    }
    return found;
}

// One disabled ancestor is enough to block an entry. The shown flag plays no part, so a hidden but
// enabled task can still be moved to.
bool WizardOutline::isReachable(const OutlineEntry* entry) const
{
    for (const OutlineEntry* at = entry; at; at = parentEntry(at)) {
        if (!at->enabled)
            return false;
    }
    return true;
}

void WizardOutline::resizeEvent(QResizeEvent* event)
{
    IWizardOutline::resizeEvent(event);
    // The view sits in no layout, so it is fitted to the control by hand on each resize.
    m_view->setGeometry(0, 0, width(), height());
}

} // namespace WXN8_TaskWizard
