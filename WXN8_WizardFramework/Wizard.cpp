/*
 * Runs a wizard frame: it validates and completes the current step, picks the next or previous
 * one, places and shows its page, and raises signals at which the host may refuse. Next and Back
 * clicks pass through guarded to nextBody or backBody, run under runBusy, and move on by ShowStep.
 * The step list is shared with the section bar, which also holds the WizardState used here. With
 * the bar visible, Start has to build its rows before a step is shown. Positions are 1-based with
 * 0 for unlisted, while at() takes a 0-based index.
 */
#include "WXN8_WizardFramework/Wizard.h"

#include "WXN8_WizardFramework/LibraryResources.h"
#include "WXN8_WizardFramework/NavBar.h"
#include "WXN8_WizardFramework/Step.h"
#include "WXN8_WizardFramework/WizardState.h"
#include "common/ActionFailures.h"
#include "common/Resources.h"
#include "common/widgets/Divider.h"
#include "platform/com/ClassRegistry.h"
#include "platform/com/ComError.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QTimer>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>

using namespace Qt::StringLiterals;

namespace WXN8_WizardFramework {

WXN8_REGISTER_CLASS("WXN8_WizardFramework.Wizard", Wizard);

namespace {

constexpr int kMargin = 8;
constexpr int kBandHeight = 44;
constexpr int kButtonWidth = 88;
constexpr int kButtonHeight = 25;
constexpr int kNavBarWidth = 170;
constexpr int kNextHelpId = 27003;
constexpr int kFinishHelpId = 27004;

void setTextColour(QWidget* widget, const QColor& colour)
{
    QPalette colours = widget->palette();
    colours.setColor(QPalette::WindowText, colour);
    widget->setPalette(colours);
}

void setBackground(QWidget* widget, const QColor& colour)
{
    QPalette colours = widget->palette();
    colours.setColor(QPalette::Window, colour);
    widget->setPalette(colours);
}

[[noreturn]] void raiseNoSection()
{
    com::raise(com::ComError::InvalidProcedureCall,
               QStringLiteral("Wizard"),
               QStringLiteral("No section comes before this step."));
}

} // namespace

Wizard::Wizard(QWidget* parent)
    : QWidget(parent), m_pictureTop(new QWidget(this)), m_taskTitle(new QLabel(m_pictureTop)),
      m_navBar(new NavBar(this)), m_divider(new common::Divider(this)), m_help(new QPushButton(this)),
      m_cancel(new QPushButton(this)), m_back(new QPushButton(this)), m_next(new QPushButton(this)),
      m_foreColor(palette().color(QPalette::ButtonText)), m_backColor(palette().color(QPalette::Window))
{
    setObjectName(QStringLiteral("Wizard"));
    // A child widget paints its palette's Window colour only with auto fill on; applyColours
    // relies on that here and for the title band.
    setAutoFillBackground(true);
    m_pictureTop->setObjectName(QStringLiteral("PictureTop"));
    m_pictureTop->setAutoFillBackground(true);
    m_taskTitle->setObjectName(QStringLiteral("lblTaskTitle"));
    QFont titleFont(QStringLiteral("Verdana"));
    titleFont.setPointSize(12);
    titleFont.setBold(true);
    m_taskTitle->setFont(titleFont);
    m_taskTitle->setText(resourceText(QStringLiteral("steptitle")));
    m_navBar->setVisible(false);
    m_divider->setObjectName(QStringLiteral("DividerBottom"));
    const struct
    {
        QPushButton* button;
        const char* name;
        const char* caption;
    } buttons[] = {{m_help, "cmdHelp", "help"},
                   {m_cancel, "cmdCancel", "cancel"},
                   {m_back, "cmdBack", "back"},
                   {m_next, "cmdNext", "next"}};
    for (const auto& entry : buttons) {
        entry.button->setObjectName(QLatin1StringView(entry.name));
        entry.button->setText(resourceText(QLatin1StringView(entry.caption)));
        entry.button->resize(kButtonWidth, kButtonHeight);
        entry.button->setAutoDefault(false);
    }
    m_next->setDefault(true);
    m_next->setProperty("WhatsThisHelpID", kNextHelpId);
    m_back->setEnabled(false);

    connect(m_next, &QPushButton::clicked, this, [this] { guarded(QStringLiteral("Next"), [this] { Nav_Next(); }); });
    connect(m_back, &QPushButton::clicked, this, [this] { guarded(QStringLiteral("Back"), [this] { Nav_Back(); }); });
    connect(m_cancel, &QPushButton::clicked, this, [this] { guarded(QStringLiteral("Cancel"), [this] { Finish(); }); });
    connect(
        m_help, &QPushButton::clicked, this, [this] { guarded(QStringLiteral("Help"), [this] { Q_EMIT OnHelp(); }); });
    connect(m_navBar, &NavBar::TaskClick, this, &Wizard::taskClicked);

    applyColours();
    resize(600, 400);
}

Wizard::~Wizard()
{
    Dispose();
    // Adopted pages are both Qt children and held by shared_ptr. They must leave the parent before
    // the QWidget destructor deletes its children, or they would be deleted twice.
    for (const auto& control : m_adopted)
        control->setParent(nullptr);
    m_adopted.clear();
}

std::shared_ptr<StepList> Wizard::Steps()
{
    if (!m_steps)
        m_steps = std::make_shared<StepList>();
    return m_steps;
}

void Wizard::Start(const std::shared_ptr<Step>& step)
{
    // The bar takes the same list object, and its rows must exist before ShowStep calls Update and
    // SelectItem on it. A null step has position 0, so NextSelectable searches from the first
    // entry; if nothing is selectable, ShowStep gets null and does nothing.
    m_navBar->setStepList(Steps());
    m_navBar->Init();
    ShowStep(step ? step : NextSelectable({}, false), true);
}

void Wizard::AddControl(QWidget* Control, const QString& Title, const QString& ID, bool AutoShow)
{
    // Counted before validation, so a refused call uses up a number: with no ID given, the first
    // page gets key_1, a refused one takes 2, and the next page gets key_3.
    ++m_addControlCount;
    const QString id = ID.isEmpty() ? QStringLiteral("key_%1").arg(m_addControlCount) : ID;
    // The first page has nothing to validate. When called from OnNext, nextBody has validated the
    // same step already, so ValidateStep handlers run twice for one click.
    if (m_current && !ValidateCurrent())
        return;
    auto step = AddStep(Control, Title, id, true);
    ShowStep(step, AutoShow);
    m_backDisabled = Steps()->count() < 2;
    m_back->setEnabled(!m_backDisabled);
}

std::shared_ptr<Step> Wizard::AddStep(QWidget* Control, const QString& Title, const QString& ID, bool IsSection)
{
    if (Control)
        Control->setVisible(false);
    auto step = std::make_shared<Step>();
    step->setControl(Control);
    step->setTitle(Title);
    ++m_addStepCount;
    step->setID(ID.isEmpty() ? QString::number(m_addStepCount) : ID);
    step->setIsSection(IsSection);
    Steps()->add(step, step->ID());
    return step;
}

bool Wizard::ShowStep(const std::shared_ptr<Step>& NewStep, bool AutoShow)
{
    if (!NewStep || NewStep == m_current)
        return false;
    Q_EMIT BeforeChange(NewStep);
    auto old = m_current;
    m_current = NewStep;
    QWidget* page = NewStep->Control();
    if (page)
        PlacePage(page);
    if (AutoShow && page) {
        page->setVisible(true);
        page->setFocus();
    }
    m_taskTitle->setText(NewStep->Title());
    if (old && old->Control() && old->Control() != page)
        old->Control()->setVisible(false);
    setAtEnd(m_autoPilot ? !NextSelectable(m_current, true) : false);
    m_back->setEnabled(bool(PreviousSelectable(m_current, false)));
    if (m_showNavBar) {
        m_navBar->Update();
        m_navBar->SelectItem(GetSection(m_current)->ID());
    }
    Q_EMIT AfterChange(old);
    return false;
}

void Wizard::Finish()
{
    Q_EMIT OnClose();
}

void Wizard::Nav_Next()
{
    runBusy([this] { nextBody(); });
}

void Wizard::Nav_Back()
{
    runBusy([this] { backBody(); });
}

// Without AutoPilot the host decides in OnNext what follows, and its Cancel is not read. With
// AutoPilot the last selectable step raises OnFinish, then OnClose unless cancelled.
void Wizard::nextBody()
{
    if (!ValidateCurrent())
        return;
    bool cancel = false;
    if (!m_autoPilot) {
        Q_EMIT OnNext(cancel);
        return;
    }
    if (!NextSelectable(m_current, false)) {
        Q_EMIT OnFinish(cancel);
        if (!cancel)
            Q_EMIT OnClose();
        return;
    }
    Q_EMIT OnNext(cancel);
    // Looked up again after OnNext, since a handler may have enabled, hidden or added steps.
    if (!cancel)
        ShowStep(NextSelectable(m_current, false), true);
}

void Wizard::backBody()
{
    bool cancel = false;
    Q_EMIT OnBack(cancel);
    if (cancel)
        return;
    if (m_autoPilot) {
        ShowStep(PreviousSelectable(m_current, false), true);
        return;
    }
    auto steps = Steps();
    if (steps->isEmpty())
        return;
    // Kept now because ShowStep replaces m_current; removeChild comes after it so that the old
    // page is hidden before it goes away.
    const QString removedId = m_current ? m_current->ID() : QString();
    // remove takes a 1-based position and at a 0-based index: of three steps, position 3 is
    // dropped and index 1, the second, is shown.
    steps->remove(qint32(steps->count()));
    if (!steps->isEmpty())
        ShowStep(steps->at(steps->count() - 1), true);
    removeChild(removedId);
}

// Runs the body with the frame disabled and a wait cursor, and restores both on success and on
// failure; an exception then travels on to the caller.
template <class Body> void Wizard::runBusy(Body body)
{
    beginBusy();
    setCursor(Qt::WaitCursor);
    QCoreApplication::processEvents();
    auto finish = [this] {
        // Disabled again in case the body enabled the frame, so that clicks queued meanwhile reach
        // a disabled widget and are dropped. Enabling first would let them start another move.
        setEnabled(false);
        QCoreApplication::processEvents();
        unsetCursor();
        endBusy();
        m_next->setFocus();
        // A window closed by the body asked its loop to stop; the events processed since took the loop's
        // wake-up, so it would sleep until some later event. Give it one.
        QTimer::singleShot(0, this, [] {});
    };
    try {
        body();
    } catch (...) {
        finish();
        throw;
    }
    finish();
}

// From here until endBusy, setNextEnabled and setBackEnabled only record wishes in the two flags.
// Both start clear, so Next comes back enabled unless the body asks otherwise.
void Wizard::beginBusy()
{
    m_busy = true;
    m_nextDisabled = false;
    m_backDisabled = false;
    m_next->setEnabled(false);
    m_back->setEnabled(false);
    m_cancel->setEnabled(false);
    m_help->setEnabled(false);
    setEnabled(false);
}

void Wizard::endBusy()
{
    m_busy = false;
    m_next->setEnabled(!m_nextDisabled);
    // Back needs both an earlier selectable step and no request to disable it, so
    // setBackEnabled(true) during the body cannot turn it on at the first step.
    m_back->setEnabled(PreviousSelectable(m_current, false) && !m_backDisabled);
    m_help->setEnabled(true);
    m_cancel->setEnabled(true);
    setEnabled(true);
}

bool Wizard::ValidateCurrent()
{
    bool cancel = false;
    Q_EMIT ValidateStep(cancel);
    if (cancel)
        return false;
    CompleteStep(m_current);
    if (m_showNavBar)
        m_navBar->Update();
    return true;
}

// A section counts as completed when each of its visible, enabled members is; completing a member
// re-examines its section through one recursive call.
void Wizard::CompleteStep(const std::shared_ptr<Step>& step)
{
    if (!step)
        return;
    auto steps = Steps();
    auto state = State();
    const qsizetype position = positionOf(step);
    if (step->IsSection()) {
        bool complete = true;
        // position is 1-based, so as an index it names the entry after the section: for a section
        // at position 1 with two members and another section at position 4, indexes 1 and 2 are
        // checked and index 3 ends the loop.
        for (qsizetype i = position; i < steps->count() && !steps->at(i)->IsSection(); ++i) {
            const auto& member = steps->at(i);
            if (member->CanSelect() && !state->IsCompleted(member->ID()))
                complete = false;
        }
        if (complete)
            state->Complete(step->ID());
        return;
    }
    state->Complete(step->ID());
    for (qsizetype i = position - 1; i >= 1; --i) {
        if (steps->at(i - 1)->IsSection()) {
            CompleteStep(steps->at(i - 1));
            return;
        }
    }
    raiseNoSection();
}

qsizetype Wizard::positionOf(const std::shared_ptr<Step>& step) const
{
    return m_steps ? indexOfStep(*m_steps, step.get()) : 0;
}

// While busy the real button is off whatever the host wants, so the answer comes from the recorded
// flag.
bool Wizard::BackEnabled() const
{
    return m_busy ? !m_backDisabled : m_back->isEnabled();
}

void Wizard::setBackEnabled(bool enabled)
{
    if (m_busy)
        m_backDisabled = !enabled;
    else
        m_back->setEnabled(enabled);
}

bool Wizard::NextEnabled() const
{
    return m_busy ? !m_nextDisabled : m_next->isEnabled();
}

void Wizard::setNextEnabled(bool enabled)
{
    if (m_busy)
        m_nextDisabled = !enabled;
    else
        m_next->setEnabled(enabled);
}

void Wizard::setAtEnd(bool atEnd)
{
    if (atEnd == m_atEnd)
        return;
    m_atEnd = atEnd;
    m_next->setText(resourceText(atEnd ? QStringLiteral("finish") : QStringLiteral("next")));
    m_next->setProperty("WhatsThisHelpID", atEnd ? kFinishHelpId : kNextHelpId);
}

bool Wizard::StepExists(const QString& key) const
{
    return m_steps && m_steps->contains(key);
}

void Wizard::Init(const QString& LocaleID, const QString& Helpfile)
{
    resourcesGlobal().setLocaleID(LocaleID);
    setHelpFile(Helpfile);
    const auto resources = resourcesGlobal().GetResources();
    m_next->setText(resources->ItemValue(QStringLiteral("next")));
    m_back->setText(resources->ItemValue(QStringLiteral("back")));
    m_help->setText(resources->ItemValue(QStringLiteral("help")));
    setCloseCaption(m_closeCaption);
}

void Wizard::setShowNavBar(bool show)
{
    m_showNavBar = show;
    m_navBar->setVisible(show);
    arrange();
}

void Wizard::setForecolor(const QColor& color)
{
    m_foreColor = color;
    applyColours();
}

void Wizard::setBackcolor(const QColor& color)
{
    m_backColor = color;
    applyColours();
}

void Wizard::setAllowHelp(bool allow)
{
    m_allowHelp = allow;
    m_help->setVisible(allow);
    arrange();
}

void Wizard::setAppearance(int appearance)
{
    m_appearance = appearance;
    applyColours();
}

void Wizard::applyColours()
{
    setBackground(this, m_backColor);
    setTextColour(this, m_foreColor);
    m_navBar->setForecolor(m_foreColor);
    m_navBar->setBackcolor(m_backColor);
    const bool threeD = m_appearance != 0;
    m_divider->setVisible(threeD);
    m_navBar->setBorderStyle(threeD ? 1 : 0);
    if (threeD) {
        setBackground(m_pictureTop, palette().color(QPalette::Base));
        setTextColour(m_taskTitle, m_foreColor);
    } else {
        setBackground(m_pictureTop, m_foreColor);
        setTextColour(m_taskTitle, m_backColor);
    }
}

void Wizard::setCloseCaption(int closeCaption)
{
    m_closeCaption = closeCaption;
    static const char* const captions[] = {"close", "cancel", "exit"};
    if (closeCaption >= 0 && closeCaption <= 2)
        m_cancel->setText(resourceText(QLatin1StringView(captions[closeCaption])));
}

std::shared_ptr<WizardState> Wizard::State()
{
    return m_navBar->BarState();
}

void Wizard::setState(std::shared_ptr<WizardState> state)
{
    m_navBar->setBarState(std::move(state));
}

void Wizard::Update()
{
    m_taskTitle->setText(m_current ? m_current->Title() : QString());
    m_navBar->Update();
}

QList<std::shared_ptr<Step>> Wizard::GetSections(bool AvailableOnly) const
{
    QList<std::shared_ptr<Step>> sections;
    if (!m_steps)
        return sections;
    for (const auto& step : *m_steps)
        if (step->IsSection() && (!AvailableOnly || step->CanSelect()))
            sections.append(step);
    return sections;
}

void Wizard::Dispose()
{
    // Others may still hold these Step objects, so each loses its page pointer before the list is
    // let go. The pages themselves are not deleted.
    if (m_steps)
        for (const auto& step : *m_steps)
            step->setControl(nullptr);
    m_navBar->setStepList(nullptr);
    m_current.reset();
    m_steps.reset();
}

std::shared_ptr<Step> Wizard::GetSection(const std::shared_ptr<Step>& step) const
{
    const qsizetype position = positionOf(step);
    if (position == 0)
        com::raise(com::ComError::InvalidProcedureCall,
                   QStringLiteral("Wizard"),
                   QStringLiteral("The step is not part of this wizard."));
    for (qsizetype i = position; i >= 1; --i)
        if (m_steps->at(i - 1)->IsSection())
            return m_steps->at(i - 1);
    raiseNoSection();
}

QWidget* Wizard::childControl(const QString& name) const
{
    if (name.isEmpty())
        return nullptr;
    for (QObject* child : children()) {
        auto* widget = qobject_cast<QWidget*>(child);
        if (widget && child->objectName().compare(name, Qt::CaseInsensitive) == 0)
            return widget;
    }
    return nullptr;
}

// The widget gets two owners, the Qt parent and m_adopted, so removeChild and the destructor both
// detach it before letting go. setParent also hides it.
void Wizard::adoptChild(const QString& name, std::shared_ptr<QWidget> control)
{
    control->setParent(this);
    control->setObjectName(name);
    m_adopted.add(control, name);
}

void Wizard::removeChild(const QString& name)
{
    if (m_adopted.contains(name)) {
        // This local copy keeps the widget alive past remove; it is deleted on return if nobody
        // else shares it, by then without a parent.
        auto control = m_adopted.item(name);
        m_adopted.remove(name);
        control->setParent(nullptr);
        return;
    }
    delete childControl(name);
}

// With includeDisabled, being visible is enough. A member needs its section to qualify too, so a
// hidden section shuts out its members. The section lookup runs even when the member itself fails
// the test, and raises an error for an unlisted member.
bool Wizard::IsSelectable(const std::shared_ptr<Step>& step, bool includeDisabled) const
{
    const bool own = (includeDisabled && step->Visible()) || step->CanSelect();
    if (step->IsSection())
        return own;
    return IsSelectable(GetSection(step), includeDisabled) && own;
}

std::shared_ptr<Step> Wizard::NextSelectable(const std::shared_ptr<Step>& step, bool includeDisabled) const
{
    if (!m_steps)
        return {};
    // The 1-based position is the 0-based index of the entry after it: position 2 starts at index
    // 2, the third step. An unlisted or null step has position 0 and starts at the top.
    for (qsizetype i = positionOf(step); i < m_steps->count(); ++i)
        if (IsSelectable(m_steps->at(i), includeDisabled))
            return m_steps->at(i);
    return {};
}

std::shared_ptr<Step> Wizard::PreviousSelectable(const std::shared_ptr<Step>& step, bool includeDisabled) const
{
    if (!m_steps)
        return {};
    for (qsizetype i = positionOf(step) - 1; i >= 1; --i)
        if (IsSelectable(m_steps->at(i - 1), includeDisabled))
            return m_steps->at(i - 1);
    return {};
}

void Wizard::guarded(const QString& what, const std::function<void()>& action)
{
    // Qt does not support exceptions leaving a slot, so standard ones end here. A failing Next on
    // step key_2 is told as "Wizard.Next key_2".
    try {
        action();
    } catch (const std::exception& error) {
        // The step the user was on names where it broke off.
        common::ActionFailures::tell(
            this, u"Wizard."_s + what + (m_current ? u' ' + m_current->ID() : QString()), error);
    }
}

void Wizard::taskClicked(const QString& ID, bool& Cancel)
{
    // A click on a section moves without ValidateCurrent, so no ValidateStep is raised and the
    // step left is not completed.
    guarded(u"Section "_s + ID, [&] {
        ShowStep(Steps()->item(ID), true);
        Cancel = true;
    });
    // Set again for the case where the lookup or ShowStep raised an error that guarded caught.
    Cancel = true;
}

void Wizard::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    arrange();
}

void Wizard::arrange()
{
    const int w = width();
    const int h = height();
    m_pictureTop->setGeometry(0, 0, w, kBandHeight);
    m_taskTitle->setGeometry(kMargin, 0, w - 2 * kMargin, kBandHeight);
    // Next, Back and Cancel are placed right to left, each from the one before: at width 600 with
    // 88-pixel buttons they land at x 504, 408 and 312. Without Help, Cancel takes its place at
    // the left margin.
    m_next->move(w - m_next->width() - kMargin, m_next->y());
    m_back->move(m_next->x() - m_back->width() - kMargin, m_back->y());
    m_cancel->move(m_allowHelp ? m_back->x() - m_cancel->width() - kMargin : kMargin, m_cancel->y());
    m_help->move(kMargin, m_help->y());
    const int top = h - m_next->height() - kMargin;
    for (QPushButton* button : {m_next, m_back, m_cancel, m_help})
        button->move(button->x(), top);
    // The bar and the page measure from the divider, so it is set first: at height 400 the buttons
    // start at 367, the divider at 358, and the bar is 298 high.
    m_divider->setGeometry(8, top - kMargin - 1, w - 16, 2);
    m_navBar->setGeometry(w - kNavBarWidth - 8, kBandHeight + 8, kNavBarWidth, m_divider->y() - kBandHeight - 16);
    if (m_current && m_current->Control())
        PlacePage(m_current->Control());
}

void Wizard::PlacePage(QWidget* page)
{
    const int width = m_showNavBar ? m_navBar->x() - 16 : this->width() - 16;
    QRect area(8, kBandHeight + 8, width, m_divider->y() - kBandHeight - 16);
    QWidget* parent = page->parentWidget();
    // A page the host put in another parent has its top-left corner translated through global
    // coordinates into that parent's; the size stays.
    if (parent && parent != this)
        area.moveTopLeft(parent->mapFromGlobal(mapToGlobal(area.topLeft())));
    page->setGeometry(area);
}

} // namespace WXN8_WizardFramework
