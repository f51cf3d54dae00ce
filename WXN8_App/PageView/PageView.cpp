/*
 * Assembles the page around one outline item and carries out the switch from one item to the next.
 * ShowItem fires the old item's exit event, lets listeners cancel, fills the workspace and then
 * the instructions, and may end by running a wizard. m_currentId ties the rest together: events,
 * heading, wizards and refreshes all work on it. The dispatcher set by Init is used without a
 * check by most methods, so Init has to come first, and AfterOpen has to run for each plan before
 * its items are shown.
 */
#include "WXN8_App/PageView/PageView.h"

#include "WXN8_App/Actions/ActionDispatcher.h"
#include "WXN8_App/Actions/ActionHooks.h"
#include "WXN8_App/Actions/LateBound.h"
#include "WXN8_App/PageView/Instructions.h"
#include "WXN8_App/PageView/MiscWrap.h"
#include "WXN8_App/PageView/SplitBar.h"
#include "WXN8_App/PageView/Workspace.h"

#include "common/Resources.h"
#include "platform/com/Variant.h"

#include <QtWidgets/QApplication>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QToolButton>

namespace WXN8_App::PageView {

namespace LateBound = Actions::LateBound;
using platform::xml::XmlNode;

PageView::PageView(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("PageView"));
    m_caption = new QLabel(this);
    m_caption->setObjectName(QStringLiteral("lblCaption"));
    QFont captionFont(QStringLiteral("Verdana"));
    captionFont.setPointSizeF(14.25);
    m_caption->setFont(captionFont);
    m_caption->setGeometry(8, 4, 200, 28);

    m_toggle = new QToolButton(this);
    m_toggle->setObjectName(QStringLiteral("InstructionController"));
    m_toggle->setAutoRaise(true);
    m_toggle->setGeometry(0, 6, 130, 24);
    connect(m_toggle, &QToolButton::clicked, this, &PageView::toggleInstructions);

    m_background = new QWidget(this);
    m_background->setObjectName(QStringLiteral("background"));
    m_background->move(0, 36);
    // The children have no layout manager; the filter lays them out when the background is
    // resized, and the filter on the workspace below catches its focus.
    m_background->installEventFilter(this);
    m_instructions = new Instructions(m_background);
    m_splitbar = new SplitBar(m_background);
    connect(m_splitbar, &SplitBar::Released, this, &PageView::layOutBackground);
    m_workspace = new Workspace(m_background);
    m_workspace->installEventFilter(this);

    QFont buttonFont(QStringLiteral("MS Sans Serif"));
    buttonFont.setPointSizeF(8.25);
    buttonFont.setBold(true);
    m_back = new QPushButton(this);
    m_back->setObjectName(QStringLiteral("cmdBack"));
    m_next = new QPushButton(this);
    m_next->setObjectName(QStringLiteral("cmdNext"));
    for (QPushButton* button : {m_back, m_next}) {
        button->setFont(buttonFont);
        button->resize(96, 26);
    }
    m_back->move(8, 0);
    m_next->move(8 + 96 + 6, 0);
    // The navigator is looked up at each click rather than kept, so the button acts on the one the
    // desktop has at that moment.
    connect(m_back, &QPushButton::clicked, this, [this] { LateBound::call(navigator(), QStringLiteral("MoveBack")); });
    connect(
        m_next, &QPushButton::clicked, this, [this] { LateBound::call(navigator(), QStringLiteral("MoveForward")); });

    // The height is remembered only while the pane is showing. A second Hide would otherwise store
    // the 0 set below, and the next Show would open an empty pane. isVisibleTo asks about the
    // pane's own state, so this also works while the whole page is hidden.
    connect(m_instructions, &Instructions::Hide, this, [this] {
        if (m_instructions->isVisibleTo(m_background))
            m_instructionHeight = float(m_instructions->height());
        m_instructions->resize(m_instructions->width(), 0);
        m_instructions->hide();
        m_splitbar->hide();
        layOutBackground();
        m_toggle->setText(text(m_pageview, QStringLiteral("showinstructions")));
    });
    connect(m_instructions, &Instructions::Show, this, [this] {
        m_instructions->show();
        m_splitbar->show();
        // The bar must stand at the remembered height before layOutBackground runs, because that
        // method takes the split position from the bar and not from m_instructionHeight.
        m_splitbar->move(0, int(m_instructionHeight));
        m_instructions->resize(m_instructions->width(), int(m_instructionHeight));
        layOutBackground();
        m_toggle->setText(text(m_pageview, QStringLiteral("hideinstructions")));
    });
    // A click on the link is an explicit request, so wizards not marked for automatic start are
    // allowed too.
    connect(m_workspace, &Workspace::ShowWizard, this, [this] { RunAutoWizards(false); });
    m_instructionHeight = 150;
    m_splitbar->move(0, int(m_instructionHeight));
}

void PageView::Init(Actions::ActionDispatcher* dispatcher,
                    std::shared_ptr<common::Resources> pageview,
                    std::shared_ptr<common::Resources> misc)
{
    m_dispatcher = dispatcher;
    m_pageview = std::move(pageview);
    m_misc = std::move(misc);
    m_workspace->Init(dispatcher);
    m_instructions->Init(dispatcher);
    m_next->setText(text(m_pageview, QStringLiteral("next")));
    m_back->setText(text(m_pageview, QStringLiteral("back")));
    // Read after the instructions pane's own Init, so that the caption is chosen from the state
    // the pane has by then.
    m_toggle->setText(
        text(m_pageview,
             m_instructions->IsVisible() ? QStringLiteral("hideinstructions") : QStringLiteral("showinstructions")));
}

// A missing resource set or an unknown id gives an empty text instead of an error.
QString PageView::text(const std::shared_ptr<common::Resources>& resources, const QString& id) const
{
    if (!resources || resources->item(id).isNull())
        return {};
    return resources->ItemValue(id);
}

QVariant PageView::navigator() const
{
    const QVariant desktop = LateBound::call(m_dispatcher->application(), QStringLiteral("Desktop"));
    return LateBound::call(desktop, QStringLiteral("Navigator"));
}

// Help opens with the active host's number, or with 0 when the workspace has no active host;
// errors are swallowed because this is only a help request.
void PageView::F1()
{
    try {
        if (auto* host = m_workspace->ActiveComponent())
            m_dispatcher->hooks().showHelp(host->HelpID(), QString());
        else
            m_dispatcher->hooks().showHelp(0, QString());
    } catch (const std::exception&) {
    }
}

// Returns true when the item is on screen at the end, also when it was there already; in that case
// no events fire and nothing is reloaded. An empty ID, a cancel or a refusal by the workspace
// gives false. IgnorePrompts skips the automatic wizard.
bool PageView::ShowItem(const QString& ID, bool IgnorePrompts)
{
    if (ID.isEmpty())
        return false;
    if (ID == m_currentId)
        return true;
    if (m_hasEvents && !m_currentId.isEmpty())
        FireItemEvent(m_currentId, QStringLiteral("onexit"));
    bool cancel = false;
    // A directly connected slot writes its veto through the reference, so the answer is there as
    // soon as emit returns.
    emit BeforeShow(ID, cancel);
    if (cancel)
        return false;
    if (!m_workspace->ShowItem(ID))
        return false;
    // Set only after the workspace has accepted the item, so a refused one leaves the old ID in
    // force. The steps below, among them refreshCaption and RunAutoWizards, already need the new
    // ID.
    m_currentId = ID;
    // When the pane finds no instructions for the ID, the behavior comes from the host's custom
    // one, then the host's default, then the general instruction_default; the first that is not
    // null wins.
    if (!m_instructions->ShowItem(ID, IgnorePrompts)) {
        XmlNode behavior;
        if (auto* host = m_workspace->ActiveComponent()) {
            behavior = host->CustomBehavior();
            if (behavior.isNull())
                behavior = host->DefaultBehavior();
        }
        if (behavior.isNull() && m_misc)
            behavior = m_misc->item(QStringLiteral("instruction_default"));
        m_instructions->setCurrentBehavior(behavior);
    }
    emit AfterShow(ID);
    refreshCaption();
    // When the focus is already in the workspace, switching items need not bring a FocusIn event,
    // so the first-focus check is made here.
    if (m_workspace->isAncestorOf(focusWidget()) || focusWidget() == m_workspace)
        focusCheck();
    if (IgnorePrompts)
        return true;
    try {
        const QVariant others = Actions::PlanAccess(m_dispatcher->application()).otherSettings();
        const QVariant autoShow =
            LateBound::call(others, QStringLiteral("Item"), QVariantList{106, QStringLiteral("autoShowWizards")});
        // Automatic wizards need this setting to exist and to be true; without it the item just
        // stays shown.
        if (!com::isObject(autoShow) || !com::objectOf(autoShow) ||
            !com::CBool(LateBound::call(autoShow, QStringLiteral("Value"))))
            return true;
        const QVariant settings = Actions::PlanAccess(m_dispatcher->application()).planSettings();
        // Each item has its own flag, so for an ID "sales" the key is "IsFinished_sales". A
        // missing flag counts as not finished, and the wizard runs.
        const QVariant finished =
            LateBound::call(settings, QStringLiteral("Item"), {QString(QStringLiteral("IsFinished_") + ID)});
        if (com::isObject(finished) && com::objectOf(finished) &&
            com::CBool(LateBound::call(finished, QStringLiteral("Value"))))
            return true;
    } catch (const std::exception&) {
        // The item is already on screen, so a failed lookup of the settings costs only the wizard,
        // not the result.
        return true;
    }
    RunAutoWizards(true);
    return true;
}

// Runs the first wizard action listed in the item's instruction; with AutoOnly, only tools with
// autoload -1 are considered. An item without an instruction is left as it is.
void PageView::RunAutoWizards(bool AutoOnly)
{
    const XmlNode instruction = templateItem(
        m_dispatcher->application(), QStringLiteral("instructions"), QStringLiteral("instruction.") + m_currentId);
    if (instruction.isNull())
        return;
    const XmlNode wizard =
        instruction.selectSingleNode(AutoOnly ? QStringLiteral("tools/tool[@autoload='-1']/action[@type='wizard']")
                                              : QStringLiteral("tools/tool/action[@type='wizard']"));
    runPageAction(m_dispatcher, wizard, nullptr);
    // The two panes are refreshed directly, because PageView::ShowItem would return at once for
    // the ID that is already current. This picks up what the wizard may have changed.
    m_workspace->ShowItem(m_currentId);
    m_instructions->ShowItem(m_currentId, true);
}

// Looks for "item." plus the ID in the template's events and runs the action of the matching
// event. A missing item or an error ends quietly, so a template event can't stop navigation.
void PageView::FireItemEvent(const QString& itemId, const QString& eventId)
{
    try {
        const XmlNode item =
            templateItem(m_dispatcher->application(), QStringLiteral("events"), QStringLiteral("item.") + itemId);
        if (item.isNull())
            return;
        // The event name is passed as an XPath variable, so it needs no quoting inside the
        // expression.
        const XmlNode action =
            item.selectSingleNode(QStringLiteral("event[@id=$event]/action"), {{QStringLiteral("event"), eventId}});
        runPageAction(m_dispatcher, action, nullptr);
    } catch (const std::exception&) {
    }
}

void PageView::focusCheck()
{
    if (!m_hasEvents)
        return;
    // The host decides whether this focus counts as the first; the page keeps no record of its
    // own.
    auto* host = m_workspace->ActiveComponent();
    if (host && host->IsFirstFocus())
        FireItemEvent(m_currentId, QStringLiteral("onfirstfocus"));
}

// The instructions pane answers only while the keyboard focus is in it. With the focus anywhere
// else, or nowhere, the workspace's component is used.
Actions::IComponent* PageView::ActiveComponent() const
{
    QWidget* focus = QApplication::focusWidget();
    if (focus && (focus == m_instructions || m_instructions->isAncestorOf(focus)))
        return m_instructions->AsComponent();
    return m_workspace->activeIComponent();
}

float PageView::DefaultInstructionHeight() const
{
    // Half of the room beside the splitter, less the context help: a background 504 high with 50
    // of help gives (504 - 4) / 2 - 50 = 200.
    return float(m_background->height() - SplitterHeight) / 2 - m_workspace->ContextHelpHeight();
}

// A hidden pane reports the height it will get back when shown, not its present height of 0.
qint16 PageView::InstructionHeight() const
{
    return qint16(m_instructions->isVisibleTo(m_background) ? m_instructions->height() : qRound(m_instructionHeight));
}

// While the pane is hidden the height is only stored, and the Show handler applies it. While it is
// showing, the bar is moved first because the layout reads the position there and limits it.
void PageView::setInstructionHeight(qint16 height)
{
    m_instructionHeight = height;
    if (m_instructions->isVisibleTo(m_background)) {
        m_splitbar->move(0, height);
        m_instructions->resize(m_instructions->width(), height);
        layOut();
    }
}

bool PageView::BackEnabled() const
{
    return m_back->isEnabled();
}

void PageView::setBackEnabled(bool enabled)
{
    m_back->setEnabled(enabled);
}

bool PageView::NextEnabled() const
{
    return m_next->isEnabled();
}

void PageView::setNextEnabled(bool enabled)
{
    m_next->setEnabled(enabled);
}

void PageView::AfterOpen()
{
    // Without this, a new plan's first item would be taken for already shown if it had the same ID
    // as the last one, or would fire the old item's onexit.
    m_currentId.clear();
    m_hasEvents = false;
    try {
        const QVariant templ = LateBound::call(m_dispatcher->application(), QStringLiteral("Template"));
        const QVariant events = LateBound::call(templ, QStringLiteral("Resources"), {QStringLiteral("events")});
        // Remembering whether the template has events at all spares ShowItem and focusCheck a
        // lookup each time.
        m_hasEvents = com::isObject(events) && com::objectOf(events);
    } catch (const std::exception&) {
    }
    m_instructions->AfterOpen();
    m_workspace->GetMiscEditor()->AfterOpen();
}

// Reloads the workspace when the current item's own IsReady_ setting changes. Actions named "add",
// in any letter case, and settings of other items are ignored.
void PageView::AfterPlanSettingChange(const QString& setting, const QString& action)
{
    if (action.compare(QStringLiteral("add"), Qt::CaseInsensitive) != 0 && !m_currentId.isEmpty() &&
        setting == QStringLiteral("IsReady_") + m_currentId)
        m_workspace->ShowItem(m_currentId);
}

void PageView::refreshCaption()
{
    try {
        m_caption->setText(com::CStr(LateBound::call(navigator(), QStringLiteral("GetTitle"), {m_currentId}))
                               .replace(u'&', QStringLiteral("&&")));
    } catch (const std::exception&) {
        // An empty heading is better than the title of the item shown before.
        m_caption->clear();
    }
    layOutBackground();
}

// After a refresh the current item may be gone; the page then goes to "myplan" through the
// application's helper. The early return keeps an available item where it is.
void PageView::AfterRefresh()
{
    try {
        if (com::CBool(LateBound::call(navigator(), QStringLiteral("IsAvailable"), {m_currentId}))) {
            // A rename refreshes the outline: the heading takes the item's new title.
            if (!m_currentId.isEmpty())
                refreshCaption();
            return;
        }
        const QVariant helper = LateBound::call(m_dispatcher->application(), QStringLiteral("Helper"));
        LateBound::call(helper, QStringLiteral("ShowItem"), {QStringLiteral("myplan"), false});
    } catch (const std::exception&) {
    }
}

void PageView::toggleInstructions()
{
    m_instructions->setIsVisible(!m_instructions->IsVisible());
    // The state is read again after the switch, so the log names what the pane has become.
    m_dispatcher->log(m_instructions->IsVisible() ? QStringLiteral("ShowInstructions")
                                                  : QStringLiteral("HideInstructions"));
}

// A caption 100 wide needs 8 + 100 + 8 beside the toggle's 130 + 6, so 252; the buttons need 110 +
// 96 + 8 = 214, and the larger one counts. The height 0 asks for no minimum.
QSize PageView::minimumSizeHint() const
{
    const int gap = m_back->x();
    const int caption = m_caption->x() + m_caption->fontMetrics().horizontalAdvance(m_caption->text()) + gap;
    const int buttons = m_next->x() + m_next->width() + gap;
    return {qMax(caption + m_toggle->width() + m_toggle->y(), buttons), 0};
}

void PageView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    layOut();
}

// The starting positions from the constructor serve as margins: m_back's x of 8 and the toggle's y
// of 6. In a page of 600 by 400 the toggle goes to x 464, the caption gets 448, the buttons go to
// y 366 and the background is 322 high.
void PageView::layOut()
{
    m_toggle->move(width() - m_toggle->y() - m_toggle->width(), m_toggle->y());
    m_caption->resize(qMax(0, m_toggle->x() - m_caption->x() - m_back->x()), m_caption->height());
    const int buttonTop = height() - m_back->x() - m_back->height();
    m_back->move(m_back->x(), buttonTop);
    m_next->move(m_next->x(), buttonTop);
    m_background->setGeometry(0, m_background->y(), width(), qMax(0, buttonTop - m_back->x() - m_background->y()));
    layOutBackground();
}

void PageView::layOutBackground()
{
    if (!m_background->isVisibleTo(this))
        return;
    const int h = m_background->height();
    const int w = m_background->width();
    const bool instructions = m_instructions->isVisibleTo(m_background);
    const bool workspace = m_workspace->isVisibleTo(m_background);
    if (instructions && workspace) {
        // The split is kept at least 8 from the top and leaves 20 below the bar. With a background
        // 322 high, a bar dropped at 310 goes back to 322 - 20 - 4 = 298, and one at 3 goes to 8.
        // Setting the bar's geometry stores the corrected position for the next layout.
        int top = m_splitbar->y();
        if (top < MinimumTop)
            top = MinimumTop;
        else if (h - MinimumBelow < top + SplitterHeight)
            top = h - MinimumBelow - SplitterHeight;
        m_splitbar->setGeometry(0, top, w, SplitterHeight);
        m_instructions->setGeometry(0, 0, w, top);
        m_workspace->setGeometry(0, top + SplitterHeight, w, qMax(0, h - top - SplitterHeight));
    } else if (workspace) {
        m_workspace->setGeometry(0, 0, w, h);
    } else if (instructions) {
        m_instructions->setGeometry(0, 0, w, h);
    }
}

bool PageView::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_background && event->type() == QEvent::Resize) {
        layOutBackground();
        // Returning false lets the widget handle the event itself as well.
        return false;
    }
    if (watched == m_workspace && event->type() == QEvent::FocusIn) {
        focusCheck();
        return false;
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace WXN8_App::PageView
