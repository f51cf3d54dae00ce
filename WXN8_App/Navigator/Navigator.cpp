/*
 * Builds the navigator pane and keeps its strip, its two pages and its mode in step. A click on
 * the strip arrives in tabClick, which turns it into setNavigationMode or setIsVisible, the same
 * entry points other code uses, so both routes end in the same signals. Lookups by id go to both
 * pages whichever is showing, while the moves go to the task page alone. Init has to hand over the
 * application before plan items can be looked up by title, since itemTitle reaches the plan
 * through it.
 */
#include "WXN8_App/Navigator/Navigator.h"

#include "WXN8_App/Helper/AppCalls.h"
#include "WXN8_App/Navigator/IWizardOutline.h"
#include "WXN8_App/Navigator/Navigator_Outline.h"
#include "WXN8_App/Navigator/Navigator_Wizard.h"

#include "WXN8_Outline/SuperOutline.h"
#include "WXN8_PlanData/interfaces/IData.h"
#include "WXN8_PlanData/plan/PlanData.h"
#include "platform/com/Dispatch.h"
#include "platform/com/Variant.h"
#include "platform/commandbar/CommandBar.h"
#include "platform/commandbar/Item.h"
#include "platform/commandbar/widgets/ImageList.h"
#include "platform/commandbar/widgets/ToolBarView.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QFileInfo>
#include <QtCore/QScopedValueRollback>
#include <QtGui/QPainter>
#include <QtGui/QPixmap>

#include <exception>

using namespace Qt::StringLiterals;
using platform::commandbar::CommandBar;
using platform::commandbar::Item;
using platform::commandbar::ItemKind;

namespace WXN8_App::Navigator {

namespace {

const QString kMode = u"NavigationMode"_s;
const QString kTasks = u"taskwizard"_s;
const QString kOutline = u"planoutline"_s;
const QString kClose = u"close"_s;

/** The program's cross from its icon folder, or a drawn one where the folder is missing. */
QIcon closeIcon()
{
    const QString file = QCoreApplication::applicationDirPath() + u"/icons/close-16.png"_s;
    if (QFileInfo::exists(file))
        return QIcon(file);
    QPixmap cross(16, 16);
    cross.fill(Qt::transparent);
    QPainter painter(&cross);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(0x50, 0x50, 0x50), 2));
    painter.drawLine(4, 4, 12, 12);
    painter.drawLine(12, 4, 4, 12);
    return QIcon(cross);
}

/** Runs a lookup whose failures leave the answer as it was. */
template <class F> void ignoringFailures(F&& step)
{
    // Only standard exceptions are swallowed; a step that throws halfway keeps whatever it had
    // already assigned.
    try {
        step();
    } catch (const std::exception&) {
        // The answer keeps what was found before the failure.
    }
}

} // namespace

Navigator::Navigator(QWidget* parent)
    : INavigator(parent), m_tabs(new CommandBar(u"Tabs"_s, CommandBar::Style::ToolBar, this)),
      m_images(std::make_unique<platform::commandbar::ImageList>())
{
    setObjectName(u"Navigator"_s);
    m_images->add(kClose, closeIcon());

    auto& items = m_tabs->items();
    items.add(u"lead"_s, QString(), ItemKind::Gap)->setSize(4);
    Item* mode = items.add(kMode, QString(), ItemKind::DropDownButton);
    mode->setSize(140);
    // Checked to match the initial mode 0. The click handler is connected further down, so setting
    // this check cannot reach tabClick before the pages exist.
    mode->subItems().add(kTasks, u"Task Wizard"_s, ItemKind::CheckEntry)->setChecked(true);
    mode->subItems().add(kOutline, u"Plan Outline"_s, ItemKind::CheckEntry);
    // The gap takes what the pane's width leaves, so the cross stays at the right edge.
    items.add(u"gap"_s, QString(), ItemKind::Gap);
    // kClose is both the item's key, which tabClick compares, and the key the icon was stored
    // under above.
    Item* close = items.add(kClose, QString(), ItemKind::Button, kClose);
    close->setSize(23);

    m_strip = new platform::commandbar::ToolBarView(m_tabs, m_images.get(), this);
    m_strip->setObjectName(u"Tabs"_s);
    m_strip->setIconSize(QSize(16, 16));
    m_strip->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    m_strip->setFont(QFont(u"Verdana"_s));
    m_strip->setMovable(false);
    if (QWidget* gap = m_strip->widgetOf(u"gap"_s))
        gap->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    connect(m_tabs, &CommandBar::itemClicked, this, &Navigator::tabClick);

    m_outline = new Navigator_Outline(this);
    // Only the outline is hidden, which leaves the task page as the one on show, again in line
    // with mode 0.
    m_outline->hide();
    m_wizard = new Navigator_Wizard(this);
    setNavigate_Tasks(u"Task Wizard"_s);
    setNavigate_Outline(u"Plan Outline"_s);
    // Comes after setNavigate_Tasks because it reads the caption stored there.
    mode->setCaption(m_navigateTasks + u' ');
}

Navigator::~Navigator()
{
    // The views go before the bar and the pictures they show.
    delete m_strip;
}

void Navigator::Init(QObject* AppObject)
{
    m_application = AppObject;
    m_outline->Init(AppObject);
    m_wizard->Init(AppObject);
}

void Navigator::setIsVisible(bool value)
{
    // Stored as -1 or 0, so a repeated value is recognised and emits nothing. The pane does not
    // show or hide itself here; whoever listens to Show and Hide does that.
    const qint16 stored = value ? -1 : 0;
    if (stored == m_isVisible)
        return;
    m_isVisible = stored;
    if (value)
        emit Show();
    else
        emit Hide();
}

void Navigator::setNavigationMode(int value)
{
    // Values other than 0 and 1 leave the pages and checks as they are, yet are still stored and
    // announced below. The signal also goes out when the mode is set to the value it already had.
    if (value == 0 || value == 1) {
        const bool outline = value == 1;
        m_tabs->item(kMode).setCaption((outline ? m_navigateOutline : m_navigateTasks) + u' ');
        // The cast gives both branches of the conditional a common type, as the two page classes
        // are unrelated pointers to the compiler.
        QWidget* shown = outline ? static_cast<QWidget*>(m_outline) : m_wizard;
        QWidget* hidden = outline ? static_cast<QWidget*>(m_wizard) : m_outline;
        shown->show();
        hidden->hide();
        // While the checks change, tabClick ignores clicks, so an update made here cannot call
        // back into this method. The flag returns to its former value at the end of the block,
        // before the signal is emitted.
        QScopedValueRollback updating(m_updatingTabs, true);
        m_tabs->item(kOutline).setChecked(outline);
        m_tabs->item(kTasks).setChecked(!outline);
    }
    m_navigationMode = value;
    emit NavigationModeChanged();
}

void Navigator::setNavigate_Tasks(const QString& caption)
{
    // Updates the menu entry only. The button's own text is written by setNavigationMode, which
    // picks up the stored caption.
    m_navigateTasks = caption;
    m_tabs->item(kTasks).setCaption(caption);
}

void Navigator::setNavigate_Outline(const QString& caption)
{
    m_navigateOutline = caption;
    m_tabs->item(kOutline).setCaption(caption);
}

void Navigator::tabClick(Item* item)
{
    if (m_updatingTabs || !item)
        return;
    if (item->key() == kOutline) {
        AppCalls::log(u"Navigator.PlanOutline"_s);
        setNavigationMode(1);
    } else if (item->key() == kTasks) {
        AppCalls::log(u"Navigator.TaskWizard"_s);
        setNavigationMode(0);
    } else if (item->key() == kClose) {
        AppCalls::log(u"Navigator.Close"_s);
        setIsVisible(false);
    }
}

void Navigator::ShowItem(const QString& ID)
{
    // Both pages follow the item, including the hidden one, so a later switch of mode finds it
    // already selected.
    m_outline->superOutline()->SelectItem(ID);
    m_wizard->SelectItem(ID);
}

bool Navigator::IsAvailable(const QString& ID)
{
    // Both pages are asked before the answers are joined, so the task page is queried even when
    // the outline has said yes.
    const bool inOutline = m_outline->superOutline()->IsAvailable(ID);
    const bool inTasks = m_wizard->IsAvailable(ID);
    return inOutline || inTasks;
}

QString Navigator::itemTitle(const QString& ID) const
{
    // Each link may be absent: no open plan, no data or an unknown id all give an empty title.
    const auto plan = AppCalls(m_application).plan();
    const auto data = plan ? plan->Data() : nullptr;
    const auto item = data ? data->Item(ID) : nullptr;
    return item ? com::CStr(com::Dispatch::get(item.get(), u"Title"_s)) : QString();
}

QString Navigator::GetTitle(const QString& ID)
{
    // With an id, a wizard step's caption wins over the plan item's title. Without one, the
    // current task's caption wins over the outline's title.
    QString result;
    if (!ID.isEmpty()) {
        bool isStep = false;
        ignoringFailures([&] {
            IWizardOutline* tasks = m_wizard->wizardOutline();
            ITaskTree* tree = tasks ? tasks->Wizard() : nullptr;
            const std::optional<QString> caption = tree ? tree->StepCaption(ID) : std::nullopt;
            if (caption) {
                // The flag records that a step was found, so a step with an empty caption still
                // keeps the plan item from being consulted.
                isStep = true;
                result = *caption;
            }
        });
        if (!isStep)
            ignoringFailures([&] { result = itemTitle(ID); });
        return result;
    }
    bool hasTask = false;
    ignoringFailures([&] {
        IWizardOutline* tasks = m_wizard->wizardOutline();
        if (QObject* task = tasks ? tasks->CurrentTask() : nullptr) {
            // Set before the caption is read: if that read fails, the title stays empty and the
            // outline is not asked instead.
            hasTask = true;
            result = com::CStr(com::Dispatch::get(task, u"Caption"_s));
        }
    });
    if (!hasTask)
        ignoringFailures([&] { result = m_outline->superOutline()->GetTitle(); });
    return result;
}

QObject* Navigator::GetPlanOutline() const
{
    return m_outline;
}

QObject* Navigator::GetPlanWizard() const
{
    return m_wizard;
}

void Navigator::MoveBack()
{
    m_wizard->MoveBack();
}

void Navigator::MoveForward()
{
    m_wizard->MoveNext();
}

Actions::IComponent* Navigator::ActiveComponent() const
{
    // Mode 1 alone means the outline; every other stored value answers with the task page.
    if (m_navigationMode == 1)
        return m_outline;
    return m_wizard;
}

QObject* Navigator::GetTabs() const
{
    return m_tabs;
}

void Navigator::resizeEvent(QResizeEvent* event)
{
    INavigator::resizeEvent(event);
    // The strip takes its preferred height and the pages share the rest. With a strip of 26 in a
    // pane of 400, both pages start at 26 and are 374 high; in a pane of 20 the height is held at
    // 0 instead of going to -6.
    const int top = m_strip->sizeHint().height();
    m_strip->setGeometry(0, 0, width(), top);
    const int below = std::max(0, height() - top);
    m_outline->setGeometry(0, top, width(), below);
    m_wizard->setGeometry(0, top, width(), below);
}

} // namespace WXN8_App::Navigator
