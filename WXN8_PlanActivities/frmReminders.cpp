/*
 * Lists a plan's reminders and lets the user add, remove, rename, filter and edit them. Each row
 * carries only the ID of its reminder, and activityOf looks it up in the list again whenever it is
 * needed. Actions that change or rebuild rows first call commitEdit, so that a title still being
 * typed is not lost. While m_filling is set, item changes come from the program; otherwise
 * titleEdited takes a change in the first column as a rename and marks the reminder as changed.
 */
#include "WXN8_PlanActivities/frmReminders.h"

#include "WXN8_PlanActivities/Activity.h"
#include "WXN8_PlanActivities/ActivityDates.h"
#include "WXN8_PlanActivities/ActivityTexts.h"
#include "WXN8_PlanActivities/PlanActivities.h"
#include "WXN8_PlanActivities/ReminderIcons.h"

#include "common/Resources.h"
#include "platform/com/ComError.h"

#include <QtCore/QScopedValueRollback>
#include <QtGui/QActionGroup>
#include <QtGui/QKeyEvent>
#include <QtGui/QMouseEvent>
#include <QtGui/QPainter>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QMenu>
#include <QtWidgets/QMenuBar>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QToolBar>
#include <QtWidgets/QTreeWidget>
#include <QtWidgets/QVBoxLayout>

using namespace Qt::StringLiterals;

namespace WXN8_PlanActivities {

namespace {

// Window layout in pixels (twips / 15).
constexpr int kBannerHeight = 33;
// The band covers pixel rows 24 to 28 of the 33, which leaves 4 white rows below it.
constexpr int kBandTop = 24;
constexpr int kBandHeight = 5;
constexpr int kShadowOffset = 2;
constexpr int kReminderPaneHeight = 92;

/** The white strip with the window's title, its shadow and the coloured band. */
class ReminderBanner : public QWidget
{
public:
    explicit ReminderBanner(QWidget* parent) : QWidget(parent)
    {
        setObjectName(u"picBanner"_s);
        setFixedHeight(kBannerHeight);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.fillRect(rect(), Qt::white);
        p.fillRect(QRect(0, kBandTop, width(), kBandHeight), QColor(255, 207, 48));
        QFont font(u"Arial Black"_s);
        font.setPointSizeF(14.25);
        font.setWeight(QFont::Black);
        p.setFont(font);
        const QString title = u"Plan Activities"_s;
        // The text area is 29 pixels high and so ends with the band's lower edge; the title is
        // centred in it and overlaps the band.
        const QRect area(8, 0, width() - 8, kBannerHeight - 4);
        // The shadow is painted first, 2 pixels right and down, so that the black title covers it.
        p.setPen(palette().color(QPalette::Button));
        p.drawText(area.translated(kShadowOffset, kShadowOffset), Qt::AlignLeft | Qt::AlignVCenter, title);
        p.setPen(Qt::black);
        p.drawText(area, Qt::AlignLeft | Qt::AlignVCenter, title);
    }
};

// The data role under which column 0 keeps the reminder's ID, separate from the visible title.
constexpr int kIdRole = Qt::UserRole;

} // namespace

frmReminders::frmReminders(const QString& localeId, QWidget* parent) : QDialog(parent), m_localeId(localeId)
{
    setObjectName(u"frmReminders"_s);
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::WindowMaximizeButtonHint);
    QFont windowFont(u"Arial"_s);
    windowFont.setPointSizeF(9.75);
    setFont(windowFont);

    const auto texts = ActivityTexts::load(localeId);
    setWindowTitle(texts->ItemValue(u"caption"_s));
    // The position in this list is the repeat pattern number, so the order must match
    // EnumRepeatPattern: fillItem takes entry 2 for a weekly reminder.
    m_repeatNames = {u"Never"_s, u"Daily"_s, u"Weekly"_s, u"Monthly"_s};
    const QStringList repeatIds = {
        u"repeatpattern_never"_s, u"repeatpattern_daily"_s, u"repeatpattern_weekly"_s, u"repeatpattern_monthly"_s};
    for (int i = 0; i < repeatIds.size(); ++i)
        m_repeatNames[i] = texts->ItemValue(repeatIds.at(i));
    m_defaultTitle = texts->ItemValue(u"defaulttitle"_s);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(new ReminderBanner(this));

    m_toolBar = new QToolBar(this);
    m_toolBar->setObjectName(u"tbrMain"_s);
    m_toolBar->setIconSize(QSize(16, 16));
    m_toolAdd = m_toolBar->addAction(reminderIcon(u"add"_s), QString(), this, &frmReminders::addActivity);
    m_toolAdd->setObjectName(u"add"_s);
    m_toolAdd->setToolTip(u"Add New Activity"_s);
    m_toolRemove = m_toolBar->addAction(reminderIcon(u"remove"_s), QString(), this, &frmReminders::removeActivity);
    m_toolRemove->setObjectName(u"remove"_s);
    m_toolRemove->setToolTip(u"Remove Activity"_s);
    m_toolProperties =
        m_toolBar->addAction(reminderIcon(u"properties"_s), QString(), this, &frmReminders::showProperties);
    m_toolProperties->setObjectName(u"properties"_s);
    m_toolProperties->setToolTip(u"Show Activity Properties"_s);
    layout->addWidget(m_toolBar);

    m_list = new QTreeWidget(this);
    m_list->setObjectName(u"lstReminders"_s);
    m_list->setRootIsDecorated(false);
    m_list->setUniformRowHeights(true);
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    // Renamed with F2 or right after Add; a click only selects, so that opening the window and clicking a
    // reminder never starts an edit.
    m_list->setEditTriggers(QAbstractItemView::EditKeyPressed);
    m_list->setHeaderLabels({u"Reminder"_s, u"Dates"_s, u"Repeat"_s});
    m_list->header()->resizeSection(0, 200);
    m_list->header()->resizeSection(1, 200);
    m_list->setContextMenuPolicy(Qt::CustomContextMenu);
    // Keys arrive at the list itself but mouse presses at its viewport, so eventFilter has to
    // watch both.
    m_list->installEventFilter(this);
    m_list->viewport()->installEventFilter(this);
    layout->addWidget(m_list, 1);

    m_text = new QPlainTextEdit(this);
    m_text->setObjectName(u"txtReminder"_s);
    m_text->setReadOnly(true);
    m_text->setFixedHeight(kReminderPaneHeight);
    m_text->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    QPalette palette = m_text->palette();
    palette.setColor(QPalette::Base, palette.color(QPalette::Button));
    m_text->setPalette(palette);
    layout->addWidget(m_text);

    // Comes after the layout has been created, because buildMenus attaches the menu bar to
    // layout().
    buildMenus(localeId);

    connect(m_list, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem*, int) {
        if (const auto activity = selectedActivity())
            showReminderText(*activity);
    });
    connect(m_list, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem*, int) { showProperties(); });
    // Covers selection by keyboard and by code as well as by mouse, so the tool buttons follow the
    // selection however it changes.
    connect(m_list, &QTreeWidget::itemSelectionChanged, this, &frmReminders::updateToolBar);
    connect(m_list, &QTreeWidget::itemChanged, this, &frmReminders::titleEdited);
    connect(m_list, &QWidget::customContextMenuRequested, this, [this](const QPoint& point) {
        // The Activities menu doubles as the context menu. The point is in viewport coordinates,
        // so the viewport does the mapping; aboutToShow sets the entries here too.
        m_activitiesMenu->popup(m_list->viewport()->mapToGlobal(point));
    });
    resize(520, 380);
    // Nothing is selected yet, so this starts Remove and Properties disabled.
    updateToolBar();
}

void frmReminders::buildMenus(const QString& localeId)
{
    const auto texts = ActivityTexts::load(localeId);
    auto* menuBar = new QMenuBar(this);
    menuBar->setObjectName(u"mnuMain"_s);
    QMenu* file = menuBar->addMenu(texts->ItemValue(u"file"_s));
    file->setObjectName(u"mnuFile"_s);
    QAction* exit = file->addAction(texts->ItemValue(u"file_exit"_s), this, &QDialog::accept);
    exit->setObjectName(u"mnuFileExit"_s);

    m_activitiesMenu = menuBar->addMenu(texts->ItemValue(u"activities"_s));
    m_activitiesMenu->setObjectName(u"mnuActivities"_s);
    m_add = m_activitiesMenu->addAction(texts->ItemValue(u"activities_add"_s), this, &frmReminders::addActivity);
    m_add->setObjectName(u"mnuActivitiesAdd"_s);
    m_add->setShortcut(QKeySequence(Qt::SHIFT | Qt::Key_Insert));
    m_remove =
        m_activitiesMenu->addAction(texts->ItemValue(u"activities_remove"_s), this, &frmReminders::removeActivity);
    m_remove->setObjectName(u"mnuActivitiesRemove"_s);
    m_remove->setShortcut(QKeySequence(Qt::Key_Delete));
    m_activitiesMenu->addSeparator();
    m_properties =
        m_activitiesMenu->addAction(texts->ItemValue(u"activities_properties"_s), this, &frmReminders::showProperties);
    m_properties->setObjectName(u"mnuActivitiesProperties"_s);
    connect(m_activitiesMenu, &QMenu::aboutToShow, this, [this] {
        // The entries are greyed only while the menu is open, from the selection at that moment.
        const bool selected = selectedActivity() != nullptr;
        m_remove->setEnabled(selected);
        m_properties->setEnabled(selected);
    });
    // Keep the shortcuts alive while the menu is closed; their slots check the selection.
    connect(m_activitiesMenu, &QMenu::aboutToHide, this, [this] {
        m_remove->setEnabled(true);
        m_properties->setEnabled(true);
    });

    QMenu* view = menuBar->addMenu(texts->ItemValue(u"view"_s));
    view->setObjectName(u"mnuView"_s);
    auto* group = new QActionGroup(this);
    // The outer lambda may capture by reference because it runs only within this function; the
    // inner one copies the filter, since it runs later on a click.
    const auto addView = [&](const QString& id, const QString& name, ViewFilter filter) {
        QAction* action = view->addAction(texts->ItemValue(id));
        action->setObjectName(name);
        action->setCheckable(true);
        // An action group is exclusive by default, so exactly one of the three views stays ticked.
        group->addAction(action);
        connect(action, &QAction::triggered, this, [this, filter] { setViewFilter(filter); });
        return action;
    };
    m_viewAll = addView(u"view_all"_s, u"mnuViewAll"_s, ViewFilter::All);
    m_viewActive = addView(u"view_active"_s, u"mnuViewActive"_s, ViewFilter::Active);
    m_viewInactive = addView(u"view_inactive"_s, u"mnuViewInactive"_s, ViewFilter::Inactive);
    // setChecked does not emit triggered, so no refill starts before a list has been set.
    m_viewAll->setChecked(true);
    layout()->setMenuBar(menuBar);
}

void frmReminders::setActivities(PlanActivities* activities)
{
    // The list is not owned and must outlive the window's use of it; nullptr leaves the window
    // empty.
    m_activities = activities;
    fillList();
}

void frmReminders::setViewFilter(ViewFilter filter)
{
    // The refill deletes every row, so an open title editor is written back first.
    commitEdit();
    m_filter = filter;
    // The ticks are set here as well, so that a call from code shows in the menu. This raises no
    // triggered signal and so does not call back.
    m_viewAll->setChecked(filter == ViewFilter::All);
    m_viewActive->setChecked(filter == ViewFilter::Active);
    m_viewInactive->setChecked(filter == ViewFilter::Inactive);
    fillList();
}

bool frmReminders::passesFilter(const Activity& activity) const
{
    switch (m_filter) {
    case ViewFilter::Active:
        return activity.Active();
    case ViewFilter::Inactive:
        return !activity.Active();
    case ViewFilter::All:
        break;
    }
    return true;
}

void frmReminders::fillList()
{
    // Creating and filling rows emits itemChanged; the flag keeps titleEdited from taking that for
    // renames and marking every reminder as changed.
    m_filling = true;
    m_list->clear();
    if (m_activities) {
        for (const auto& activity : *m_activities->Activities()) {
            // The list can show fewer rows than the plan has reminders, so a row number is no
            // index into the collection.
            if (!activity->IsAvailable() || !passesFilter(*activity))
                continue;
            auto* item = new QTreeWidgetItem(m_list);
            item->setData(0, kIdRole, activity->ID());
            fillItem(item, *activity);
        }
    }
    m_filling = false;
    // fillItem shows the text of each row it fills, which would leave the last one in the pane;
    // this puts the first one back, or clears the pane when there are no rows.
    showFirstReminderText();
    updateToolBar();
}

void frmReminders::showFirstReminderText()
{
    const auto first = m_list->topLevelItemCount() > 0 ? activityOf(m_list->topLevelItem(0)) : nullptr;
    if (first)
        showReminderText(*first);
    else
        m_text->clear();
}

void frmReminders::fillItem(QTreeWidgetItem* item, Activity& activity)
{
    const int pattern = activity.RepeatPattern();
    // The pattern indexes m_repeatNames, so only 0 to 3 are accepted; the test comes before any
    // cell is written.
    if (pattern < 0 || pattern >= m_repeatNames.size())
        com::raise(com::ComError::SubscriptOutOfRange);
    // The former state is remembered because fillItem runs both inside fillList and alone.
    // Resetting to false would make the key set on fillList's next row look like a rename.
    const bool filling = m_filling;
    m_filling = true;
    // Qt needs this flag for editing; it holds for the whole row, so titleEdited itself limits
    // renaming to column 0.
    item->setFlags(item->flags() | Qt::ItemIsEditable);
    item->setIcon(0, reminderIcon(u"activity"_s));
    item->setText(0, activity.Title());
    QString dates = ActivityDates::toShortText(activity.StartDate());
    // With an end date in use the column reads "start - end", otherwise the start date alone.
    if (activity.UseEndDate())
        dates += u" - "_s + ActivityDates::toShortText(activity.EndDate());
    item->setText(1, dates);
    item->setText(2, m_repeatNames.at(pattern));
    // Inactive reminders are written in the palette's disabled text colour but remain selectable
    // and editable.
    const QBrush brush = activity.Active() ? palette().brush(QPalette::Active, QPalette::Text)
                                           : palette().brush(QPalette::Disabled, QPalette::Text);
    for (int column = 0; column < 3; ++column)
        item->setForeground(column, brush);
    m_filling = filling;
    // The pane then shows this reminder; a caller that wants another text there must set it
    // afterwards.
    showReminderText(activity);
}

std::shared_ptr<Activity> frmReminders::selectedActivity() const
{
    const QList<QTreeWidgetItem*> selected = m_list->selectedItems();
    // Null when nothing is selected or the selected row's reminder is no longer in the list, so
    // callers test the result.
    return selected.isEmpty() ? nullptr : activityOf(selected.first());
}

std::shared_ptr<Activity> frmReminders::activityOf(const QTreeWidgetItem* item) const
{
    if (!item || !m_activities)
        return nullptr;
    const QString id = item->data(0, kIdRole).toString();
    const auto activities = m_activities->Activities();
    // The contains test gives null for a key that has gone, so item is asked only for one that
    // exists.
    return activities->contains(id) ? activities->item(id) : nullptr;
}

void frmReminders::showReminderText(const Activity& activity)
{
    QString text = activity.Reminder();
    m_text->setPlainText(text.replace(u"\r\n"_s, u"\n"_s));
}

void frmReminders::updateToolBar()
{
    const bool selected = !m_list->selectedItems().isEmpty();
    m_toolRemove->setEnabled(selected);
    m_toolProperties->setEnabled(selected);
}

void frmReminders::addActivity()
{
    // An open rename is finished before a new row takes over the selection and the editor.
    commitEdit();
    if (!m_activities)
        return;
    auto activity = std::make_shared<Activity>();
    activity->setTitle(m_defaultTitle);
    // The ID must be set before the reminder is added, because it is also its key in the
    // collection, and activityOf finds the reminder only through that key.
    activity->setID(m_activities->GetNewKey());
    activity->setParentList(m_activities);
    activity->setDirty(true);
    m_activities->Activities()->add(activity, activity->ID());
    // The own flag records that the list itself has grown, apart from the new reminder's flag.
    m_activities->setOwnDirty(true);
    QTreeWidgetItem* item = nullptr;
    {
        // Setting the key is a change of the item too: it must not pass for the user renaming a reminder.
        QScopedValueRollback filling(m_filling, true);
        item = new QTreeWidgetItem(m_list);
        item->setData(0, kIdRole, activity->ID());
    }
    fillItem(item, *activity);
    m_list->setCurrentItem(item);
    item->setSelected(true);
    // Opens the editor on the default title, so the user can type a name at once. It needs the
    // editable flag that fillItem has set.
    m_list->editItem(item, 0);
}

void frmReminders::removeActivity()
{
    commitEdit();
    const QList<QTreeWidgetItem*> selected = m_list->selectedItems();
    if (selected.isEmpty() || !m_activities)
        return;
    QTreeWidgetItem* item = selected.first();
    // The removed reminder takes its own changed flag with it, so only the list's flag can still
    // report the change.
    m_activities->setOwnDirty(true);
    // The key is read while the row still exists; the row is deleted further down.
    const QString id = item->data(0, kIdRole).toString();
    const auto activities = m_activities->Activities();
    if (activities->contains(id)) {
        // Detached before removal: afterwards the key finds nothing, and another holder of the
        // shared reminder would keep a pointer to this list.
        activities->item(id)->setParentList(nullptr);
        activities->remove(id);
    }
    // Deleting a QTreeWidgetItem also takes it out of the tree, so the count below no longer
    // includes it.
    delete item;
    if (m_list->topLevelItemCount() > 0) {
        // The first remaining row is selected, which matches the text shown next; repeated Delete
        // keys can thus empty the list.
        m_list->setCurrentItem(m_list->topLevelItem(0));
        m_list->topLevelItem(0)->setSelected(true);
    }
    showFirstReminderText();
    updateToolBar();
}

void frmReminders::showProperties()
{
    commitEdit();
    // The selection is read after commitEdit. The shared pointer keeps the reminder alive while
    // its properties are shown.
    const QList<QTreeWidgetItem*> selected = m_list->selectedItems();
    const auto activity = selectedActivity();
    if (selected.isEmpty() || !activity)
        return;
    activity->ShowProperties();
    // The edit may have changed Active. In the Active view a reminder just switched off no longer
    // belongs, so only its row goes; the reminder stays in the plan.
    if (passesFilter(*activity)) {
        fillItem(selected.first(), *activity);
    } else {
        delete selected.first();
        showFirstReminderText();
        updateToolBar();
    }
}

void frmReminders::titleEdited(QTreeWidgetItem* item, int column)
{
    // Qt emits itemChanged for icons, colours and data as well as for text. Only a change in the
    // title column outside a fill is the user's.
    if (m_filling || column != 0 || !m_activities)
        return;
    // The edited item's own reminder: a click elsewhere may have cleared the selection before the edit ends.
    const auto activity = activityOf(item);
    if (!activity)
        return;
    activity->setTitle(item->text(0));
    activity->setDirty(true);
    // The edited reminder need not be the one whose text was shown, so the pane is brought in line
    // with it.
    showReminderText(*activity);
}

void frmReminders::commitEdit()
{
    // Done at once, as the delegate's own signals would: the list may be refilled right after.
    QAbstractItemDelegate* delegate = m_list->itemDelegate();
    // The title editor is a line edit that the view places on its viewport; without an open edit
    // the list is empty and nothing happens.
    const auto editors = m_list->viewport()->findChildren<QLineEdit*>();
    for (QLineEdit* editor : editors) {
        // Writes the typed text into the row, which runs titleEdited before the emit returns; only
        // then is the editor closed. NoHint keeps the view from opening another one.
        emit delegate->commitData(editor);
        emit delegate->closeEditor(editor, QAbstractItemDelegate::NoHint);
    }
}

void frmReminders::done(int result)
{
    // Every way of closing the dialog passes through done, so a title still being typed is kept,
    // even on Escape in the dialog or the close box.
    commitEdit();
    QDialog::done(result);
}

bool frmReminders::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_list->viewport() && event->type() == QEvent::MouseButtonPress) {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        // Only a press beside the rows is handled here; a press on a row is left to the list.
        if (!m_list->itemAt(mouse->position().toPoint())) {
            m_list->clearSelection();
            // The current row is cleared along with the selection, because F2 edits the current
            // row even if it is not selected.
            m_list->setCurrentItem(nullptr);
            updateToolBar();
        }
    } else if (watched == m_list && event->type() == QEvent::KeyPress && m_list->hasFocus()) {
        const auto* key = static_cast<QKeyEvent*>(event);
        // Keys the title editor leaves unhandled reach the list too; they have the editor's focus, not the list's.
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            showProperties();
            // The key is used up here, so neither the list nor the dialog acts on it again.
            return true;
        }
    }
    // Everything else goes on, including the press on the empty area, so the list still does its
    // normal handling.
    return QDialog::eventFilter(watched, event);
}

} // namespace WXN8_PlanActivities
