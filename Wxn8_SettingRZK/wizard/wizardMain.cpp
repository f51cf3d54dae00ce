/*
 * Drives the setup wizard's page flow: it registers the steps with the frame and works out afresh,
 * from the answers in the plan, which of them are offered. A page change passes through
 * beforeChange, which stores a touched page, saves the progress, moves the current step id and
 * re-runs applyRules; the rules in turn enter the page whose id is current. Next also goes through
 * validateStep, which has the page write its answer. The current step id, the document and the
 * context nodes are kept in SettingSteps rather than here, so Init has to fill them before the
 * steps are added and the rules run.
 */
#include "Wxn8_SettingRZK/wizard/wizardMain.h"

#include "Wxn8_SettingRZK/context/PlanValues.h"
#include "Wxn8_SettingRZK/context/SettingSteps.h"
#include "Wxn8_SettingRZK/context/SuperResources.h"
#include "Wxn8_SettingRZK/pages/PageFactory.h"
#include "Wxn8_SettingRZK/pages/SetupPage.h"
#include "Wxn8_SettingRZK/wizard/StepSequence.h"

#include "WXN8_Document/Document.h"
#include "WXN8_PlanData/interfaces/IData.h"
#include "WXN8_PlanData/interfaces/IcolOtherPlanElements.h"
#include "WXN8_PlanData/interfaces/IcolOtherSettings.h"
#include "WXN8_PlanData/items/PlanStringItem.h"
#include "WXN8_PlanData/items/ValueItem.h"
#include "WXN8_Template/Template.h"
#include "WXN8_WizardFramework/Step.h"
#include "WXN8_WizardFramework/Wizard.h"
#include "WXN8_WizardFramework/WizardState.h"
#include "common/Resources.h"
#include "common/ResourcesGlobal.h"
#include "platform/com/ComError.h"
#include "platform/com/Variant.h"
#include "platform/xml/XmlDocument.h"

#include <QtWidgets/QApplication>

using platform::xml::XmlNode;
using WXN8_WizardFramework::Step;

namespace Wxn8_SettingRZK {

namespace {

const QString kStateKey = QStringLiteral("State.Wizard.SettingRZK");
const QString kWizardMainCoverPage = QStringLiteral("40000000000000000000000000000001");

// Pairs of a question's setting and its page, in the order the rules offer them.
struct Question
{
    const char* setting;
    const char* page;
};

// Each page is offered as soon as its own setting is ready, whatever the others hold.
// ProductsServices, NonProfit and Startup are also the three questions gateB waits for.
constexpr Question kBusiness[] = {
    {"ProductsServices", "stepSetServices1"},
    {"Manufacture", "stepManufacturer1"},
    {"Retail", "stepRetail1"},
    {"ConsumerOrCompany", "stepSetB2B"},
    {"NonProfit", "stepSetNonprofit1"},
    {"Channels", "stepSetChannels"},
    {"Startup", "stepSetStartup1"},
};

QString wizardMainLatin(const char* text)
{
    return QString::fromLatin1(text);
}

} // namespace

wizardMain::wizardMain(QWidget* parent) : QWidget(parent), m_wizard(new WXN8_WizardFramework::Wizard(this))
{
    setObjectName(QStringLiteral("wizardMain"));
    m_wizard->setObjectName(QStringLiteral("Wizard1"));
    m_wizard->setShowNavBar(true);
    m_wizard->setAutoPilot(true);
    m_wizard->setAllowHelp(false);
    m_wizard->setBackcolor(Qt::white);
    m_wizard->setForecolor(QColor(0, 0, 0x40));
    m_wizard->setAppearance(0);
    m_wizard->setCloseCaption(WXN8_WizardFramework::Wizard::CloseCaption_Exit);
    m_wizard->setResizeInTwips(true);
    for (const QString& name : bodyPages()) {
        SetupPage* control = createPage(name, this);
        control->setVisible(false);
        m_pages.append(control);
        // Keys are stored in lower case and page() lowers the name it is given, so lookups ignore
        // case; both sides have to keep doing so.
        m_byName.insert(name.toLower(), control);
    }
    connect(m_wizard, &WXN8_WizardFramework::Wizard::BeforeChange, this, &wizardMain::beforeChange);
    connect(m_wizard, &WXN8_WizardFramework::Wizard::ValidateStep, this, &wizardMain::validateStep);
    connect(m_wizard, &WXN8_WizardFramework::Wizard::OnFinish, this, &wizardMain::finish);
    connect(m_wizard, &WXN8_WizardFramework::Wizard::OnClose, this, &wizardMain::close);
    // Clearing the mark on Back leaves a following beforeChange nothing to store, so entries on
    // the page being left are not written.
    connect(m_wizard, &WXN8_WizardFramework::Wizard::OnBack, this, [this](bool&) { m_pageTouched = false; });
    // Clicks and keys go to the widgets inside a page, not to this one, so the filter sits on the
    // application. Qt removes it when this object is destroyed.
    qApp->installEventFilter(this);
}

wizardMain::~wizardMain()
{
    m_wizard->Dispose();
}

// The order matters: the document is set before its template is read, and the steps are added
// before the state is restored and the rules look them up by id. The current step id is cleared
// first, so the applyRules call here matches no step and enters no page; that happens only once
// beforeChange has set an id.
void wizardMain::Init(std::shared_ptr<WXN8_Document::Document> newDocument, const QVariant& New_StartSettings)
{
    m_startSettings = New_StartSettings;
    SettingSteps::setCurrentStepID(QString());
    SettingSteps::setPSettingStepsDocument(std::move(newDocument));
    SettingSteps::resourcesGlobal().setLocaleID(QStringLiteral("en-us"));
    SettingSteps::refreshResourceContext();
    const auto templ = SettingSteps::document().Template();
    SettingSteps::setHelpFile(templ->Helpfile());
    m_wizard->setGeometry(rect());
    m_wizard->Init(templ->Locale(), SettingSteps::helpFile());

    auto resources = SettingSteps::freshResources();
    XmlNode root = resources->Root();
    SuperResources().Evaluate(root);
    SettingSteps::setPSettingStepsContextNode(root);
    const auto titles = resources->resources(QStringLiteral("SectionTitles"));
    for (const StepEntry& entry : stepSequence())
        m_wizard->AddStep(page(entry.id), titles->ItemValue(entry.section), entry.id, entry.opens);

    restoreState();
    applyRules();
    if (startsAtSummary()) {
        // Only the step that is current gets entered, so this page has had no Init when the wizard
        // opens straight at the summary. It is initialised by hand before its option is set.
        SetupPage* financial = page(QStringLiteral("stepFinancialSection"));
        financial->Init();
        financial->setProperty("pOptionIndex", 2);
        m_wizard->Start(m_wizard->Steps()->item(QStringLiteral("stepSummaryIntro")));
    } else {
        m_wizard->Start();
    }
}

void wizardMain::Dispose()
{
    m_wizard->Dispose();
}

void wizardMain::Navigate(const QString& step)
{
    m_wizard->ShowStep(m_wizard->Steps()->item(step));
}

// An unknown name gives null, as does the empty id held before the first step. eventFilter checks
// for that; the other callers use the result directly and so need an id that has a control.
SetupPage* wizardMain::page(const QString& name) const
{
    return m_byName.value(name.toLower());
}

QList<QWidget*> wizardMain::controls() const
{
    QList<QWidget*> list{m_wizard};
    for (SetupPage* control : m_pages)
        list.append(control);
    return list;
}

// Empty and Null count as no flags and are ruled out before the conversion. The number is a set of
// bits: 2, 3 and 6 open at the summary, 1 and 4 do not.
bool wizardMain::startsAtSummary() const
{
    if (com::isEmpty(m_startSettings) || com::isNull(m_startSettings))
        return false;
    return (com::CLng(m_startSettings) & 2) == 2;
}

// Starts from nothing each time: all steps are hidden, then those whose condition holds are shown
// again, so a step that no rule names stays hidden. Each run also re-enters the current page if it
// is offered, so that page's Init runs again, for instance after validateStep has stored its
// answer.
void wizardMain::applyRules()
{
    hideAllSteps();
    for (const char* id : {"stepIntro", "stepSetStartdate1", "stepSetTitle1", "stepSetLocation1"})
        makeAvailable(wizardMainLatin(id), true);

    auto cover = SettingSteps::pageItem(QStringLiteral("stepSetLocation2"));
    XmlNode coverNode = cover->Root();
    // The template is evaluated before the comparison, so that it is the finished text that is
    // held against the plan's cover page. The page is offered only while the two differ.
    SuperResources().Evaluate(coverNode);
    if (cover->ItemValue(QStringLiteral("template")) != coverPageText())
        makeAvailable(QStringLiteral("stepSetLocation2"), true);

    for (const Question& question : kBusiness) {
        if (PlanValues::isReady(wizardMainLatin(question.setting)))
            makeAvailable(wizardMainLatin(question.page), true);
    }

    // Until gateB opens, the outline step is visible but disabled, while the two pages that depend
    // on it stay hidden.
    if (!gateB()) {
        makeAvailable(QStringLiteral("stepSetOutlineType1"), false);
    } else {
        makeAvailable(QStringLiteral("stepSetOutlineType1"), true);
        if (PlanValues::isReady(QStringLiteral("SimplePlan")))
            makeAvailable(QStringLiteral("stepSetSimplePlan1"), true);
        if (PlanValues::text(PlanValues::setting(QStringLiteral("OutlineType"))) == u"main")
            makeAvailable(QStringLiteral("stepSetAddSettings1"), true);
    }

    if (gateF()) {
        // "SimpleFinancials" has no step of its own: its page is not offered, and the pairs after it still are.
        const Question financial[] = {
            {"QuickBooks", "stepSetQuickbooks1"},
            {"AnnualDetail", "stepSetAnnualDetail1"},
            {"StandardTerm", "stepSetLongterm1"},
            {"vat_pp", "stepSetVAT"},
        };
        for (const Question& question : financial) {
            if (PlanValues::isReady(wizardMainLatin(question.setting)))
                makeAvailable(wizardMainLatin(question.page), true);
        }
        // A chain whose first page offers Guide shows its second page, and so on.
        const struct
        {
            const char* setting;
            QList<const char*> pages;
            // Holds one entry fewer than pages: guides[i] is the option on pages[i] that opens
            // pages[i + 1]. A list as long as pages would read beyond the last page.
            QList<qint16> guides;
        } chains[] = {
            {"SalesByUnits", {"stepSetSbUnits1", "stepSetSbUnits2", "stepSetSbUnits3"}, {3, 2}},
            {"Receivables", {"stepSetReceivables1", "stepSetReceivables2"}, {3}},
            {"Inventory", {"stepSetInventory1", "stepSetInventory2"}, {3}},
            {"Accrual", {"stepSetAccrual1", "stepSetAccrual2", "stepSetAccrual3", "stepSetAccrual4"}, {3, 3, 3}},
            {"ExpenseCategories", {"stepSetFunctional1", "stepSetFunctional2"}, {3}},
            {"PersonnelbyPeople", {"stepSetbyPeople1", "stepSetbyPeople2", "stepSetbyPeople3"}, {3, 2}},
            {"NetOtherIncome", {"stepSetOtherIncome1", "stepSetOtherIncome2"}, {3}},
        };
        for (const auto& chain : chains) {
            if (!PlanValues::isReady(wizardMainLatin(chain.setting)))
                continue;
            makeAvailable(wizardMainLatin(chain.pages.first()), true);
            // For SalesByUnits, option 3 on the first page shows the second, and option 2 there
            // shows the third. With option 1 on the first page the loop stops at once, and the
            // third page stays hidden even if the second still holds 2.
            for (qsizetype i = 0; i < chain.guides.size(); ++i) {
                if (page(wizardMainLatin(chain.pages.at(i)))->chosenOption() != chain.guides.at(i))
                    break;
                makeAvailable(wizardMainLatin(chain.pages.at(i + 1)), true);
            }
        }
        const Question breakdowns[] = {
            {"SalesBreakdown", "stepSetSalesBreakdown"},
            {"SalesBreakdown1", "stepSetSalesB1"},
            {"SalesBreakdown2", "stepSetSalesB2"},
            {"SalesBreakdown3", "stepSetSalesB3"},
            {"ExpenseBreakdown", "stepSetExpenseBreakdown"},
            {"ExpenseBreakdown1", "stepSetExpenseB1"},
            {"ExpenseBreakdown2", "stepSetExpenseB2"},
            {"ExpenseBreakdown3", "stepSetExpenseB3"},
        };
        for (const Question& question : breakdowns) {
            if (PlanValues::isReady(wizardMainLatin(question.setting)))
                makeAvailable(wizardMainLatin(question.page), true);
        }
        // The workbook figures and labels that a Yes (or any answer) asks for.
        for (const FollowingPage& following : followingPages()) {
            if (PlanValues::isReady(following.setting) &&
                (following.afterAnyAnswer || PlanValues::isTrue(PlanValues::setting(following.setting))))
                makeAvailable(following.page, true);
        }
    }

    // Summary and conclusion are shown disabled until gateF opens. When the wizard was opened at
    // the summary, the conclusion is not touched here and so stays hidden.
    makeAvailable(QStringLiteral("stepSummaryIntro"), gateF());
    if (!startsAtSummary())
        makeAvailable(QStringLiteral("stepConcludeIntro"), gateF());
    openSectionsAtOfferedPages();
}

// Has to run after the rules, because it reads the visibility they set. The sequence is taken one
// run of equal section names at a time, so the steps of a section must stand next to each other; a
// section split into two runs would get two openers.
void wizardMain::openSectionsAtOfferedPages()
{
    // A section whose first page asks a question the plan keeps no answer to (a plan of an earlier release) opens at
    // its first page that is offered, so that the section bar lists it and Next reaches it. A first page held back
    // by the plan's answers still leaves its section out.
    const QList<StepEntry>& steps = stepSequence();
    for (qsizetype first = 0; first < steps.size();) {
        qsizetype end = first;
        while (end < steps.size() && steps.at(end).section == steps.at(first).section)
            ++end;
        qsizetype opener = first;
        for (qsizetype i = first; i < end; ++i) {
            if (steps.at(i).opens) {
                opener = i;
                break;
            }
        }
        const QString question = questionOf(steps.at(opener).id);
        // Take a section at indexes 4 to 7 whose marked opener is 4. If 4 is hidden, the plan has
        // no setting for its question and 6 is the first visible step, the opener becomes 6. If
        // the plan does have that setting, the opener stays 4 although it is hidden.
        if (!m_wizard->Steps()->item(steps.at(opener).id)->Visible() && !question.isEmpty() &&
            !PlanValues::hasSetting(question)) {
            for (qsizetype i = first; i < end; ++i) {
                if (m_wizard->Steps()->item(steps.at(i).id)->Visible()) {
                    opener = i;
                    break;
                }
            }
        }
        // The flag is written on each step of the section, not just the opener, so that an opener
        // chosen on an earlier run loses it when the answers change.
        for (qsizetype i = first; i < end; ++i)
            m_wizard->Steps()->item(steps.at(i).id)->setIsSection(i == opener);
        first = end;
    }
    m_wizard->Update();
}

// Being offered means visible; enabled only decides whether the step can be used. The current step
// is entered from here, in the middle of the rules, so when it belongs to a chain its Init has run
// before its chosenOption is read. A current page that the rules do not offer is not entered.
void wizardMain::makeAvailable(const QString& id, bool enabled)
{
    const auto step = m_wizard->Steps()->item(id);
    step->setVisible(true);
    step->setEnabled(enabled);
    if (id.compare(SettingSteps::currentStepID(), Qt::CaseInsensitive) == 0)
        enterPage(id);
}

// The page's resource node is evaluated and made the context before Init, which is therefore last.
// Reaching either the summary or the conclusion sets FirstTimeComplete, but only the conclusion is
// also marked complete in the saved state.
void wizardMain::enterPage(const QString& id)
{
    auto item = SettingSteps::pageItem(id);
    XmlNode node = item->Root();
    SuperResources().Evaluate(node);
    SettingSteps::setContextNodes(node);
    if (id == u"stepSummaryIntro") {
        FirstTimeComplete = true;
    } else if (id == u"stepConcludeIntro") {
        FirstTimeComplete = true;
        m_wizard->State()->Complete(id);
    }
    page(id)->Init();
}

void wizardMain::hideAllSteps()
{
    for (SetupPage* control : m_pages)
        control->setVisible(false);
    for (const auto& step : *m_wizard->Steps())
        step->setVisible(false);
}

void wizardMain::saveState()
{
    SettingSteps::data().OtherSettings()->Add(
        WXN8_PlanData::prefPlan, kStateKey, QVariant::fromValue(m_wizard->State()->Serialize()));
}

// Accepts the progress as an XML element or as text. With nothing saved, or text that does not
// parse, the frame keeps the state it already has.
void wizardMain::restoreState()
{
    const QVariant saved = PlanValues::otherSetting(WXN8_PlanData::prefPlan, kStateKey);
    if (saved.metaType() == QMetaType::fromType<XmlNode>()) {
        m_wizard->State()->Deserialize(saved.value<XmlNode>());
    } else if (!PlanValues::text(saved).isEmpty()) {
        // A plan read from its file holds the element as its text.
        platform::xml::XmlDocument state;
        if (state.loadXML(PlanValues::text(saved)))
            m_wizard->State()->Deserialize(state.documentElement());
    }
}

// A plan without a cover page collection or without this item gives an empty text, which
// applyRules sees as different from any template that has content.
QString wizardMain::coverPageText() const
{
    const auto cover = SettingSteps::data().CoverPage();
    const auto item = cover ? cover->Item(kWizardMainCoverPage) : nullptr;
    return item ? item->Value() : QString();
}

bool wizardMain::gateB() const
{
    return PlanValues::isDone(QStringLiteral("ProductsServices")) && PlanValues::isDone(QStringLiteral("NonProfit")) &&
           PlanValues::isDone(QStringLiteral("Startup"));
}

// Includes gateB, so the financial pages cannot open before the outline questions do.
bool wizardMain::gateF() const
{
    return gateB() && PlanValues::isDone(QStringLiteral("SimplePlan"));
}

// SettingSteps still names the page being left until setCurrentStepID is called, so storing that
// page comes first. applyRules comes last because it enters the new page through makeAvailable,
// which compares against the id just set.
void wizardMain::beforeChange(const std::shared_ptr<Step>& NewStep)
{
    // A page left through the section bar or a link keeps what the user changed on it, as Next would.
    const QString leaving = SettingSteps::currentStepID();
    if (m_pageTouched && isSettingPage(leaving)) {
        page(leaving)->Validate();
        markAnswered(leaving);
    }
    m_pageTouched = false;
    SettingSteps::document().LogEvent(QStringLiteral("Wizard.BeforeChange\t") + NewStep->ID());
    saveState();
    SettingSteps::setCurrentStepID(NewStep->ID());
    applyRules();
}

// Cancel is only read here. When it arrives true, the page has still run Validate, but its
// question is not marked as answered and the rules are not run again. Clearing the touched mark
// keeps beforeChange from writing the same page a second time.
void wizardMain::validateStep(bool& Cancel)
{
    const QString id = SettingSteps::currentStepID();
    if (!isSettingPage(id))
        return;
    page(id)->Validate();
    m_pageTouched = false;
    if (Cancel)
        return;
    markAnswered(id);
}

void wizardMain::markAnswered(const QString& id)
{
    // The question the page wrote now counts as answered, which opens the sections that wait for it.
    const QString question = questionOf(id);
    const QString answered = question + QStringLiteral("_IsModified");
    // For a question named Retail this sets Retail_IsModified, and only if the page reports that
    // it wrote an answer and the plan already has that setting. The rules run again in either
    // case.
    if (!question.isEmpty() && page(id)->wroteAnswer() && PlanValues::hasSetting(answered))
        PlanValues::setSetting(answered, true);
    applyRules();
}

// Cancel is handed on by reference, so a listener can stop the finish by setting it.
void wizardMain::finish(bool& Cancel)
{
    SettingSteps::document().LogEvent(QStringLiteral("Wizard.OnFinish"));
    Q_EMIT OnFinish(Cancel);
}

void wizardMain::close()
{
    // Saved before the signal, so that a listener acting on OnClose finds the progress already in
    // the plan.
    saveState();
    Q_EMIT OnClose();
}

// Only takes note of input and passes the event on. Input counts when it lands on the current page
// or a widget inside it, so clicks on the frame's own buttons or section bar do not mark the page.
// Watched objects may be other than widgets, hence the check on the cast.
bool wizardMain::eventFilter(QObject* watched, QEvent* event)
{
    const auto type = event->type();
    if (type == QEvent::MouseButtonPress || type == QEvent::KeyPress) {
        auto* widget = qobject_cast<QWidget*>(watched);
        SetupPage* current = page(SettingSteps::currentStepID());
        if (widget && current && (current == widget || current->isAncestorOf(widget)))
            m_pageTouched = true;
    }
    return QWidget::eventFilter(watched, event);
}

void wizardMain::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    m_wizard->setGeometry(rect());
}

} // namespace Wxn8_SettingRZK
