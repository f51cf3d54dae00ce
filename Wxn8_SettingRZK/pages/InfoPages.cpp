/*
 * Fills the wizard pages that inform rather than ask: an HTML welcome, a header with an optional
 * help link, and a summary of the answers. Each Init refreshes the resource context first and then
 * reads its texts from the context node, so that order has to stay. The summary gets its lines by
 * having other pages initialise or reset themselves and then asking them for their summaries. Its
 * texts, steps, link flags and heading flags are parallel lists that grow together in addLine, and
 * the labels follow the same index. Clicks on labels arrive through event filters and become
 * document actions or wizard steps.
 */
#include "Wxn8_SettingRZK/pages/InfoPages.h"

#include "Wxn8_SettingRZK/context/PlanValues.h"
#include "Wxn8_SettingRZK/context/SettingSteps.h"
#include "Wxn8_SettingRZK/pages/PageSupport.h"
#include "Wxn8_SettingRZK/wizard/StepSequence.h"
#include "Wxn8_SettingRZK/wizard/wizardMain.h"

#include "WXN8_Document/Document.h"
#include "WXN8_HTMLViewer/HTMLViewer.h"
#include "WXN8_Template/Template.h"
#include "WXN8_WizardFramework/Step.h"
#include "WXN8_WizardFramework/StepList.h"
#include "WXN8_WizardFramework/Wizard.h"
#include "Wxn8_TableWizard2/WizardCommon.h"
#include "common/Resources.h"
#include "platform/com/ComError.h"
#include "platform/com/Variant.h"
#include "platform/html/HtmlEscape.h"

#include <QtGui/QMouseEvent>
#include <QtWidgets/QFrame>
#include <QtWidgets/QLabel>
#include <QtWidgets/QScrollBar>
#include <QtWidgets/QStyle>

#include <algorithm>

using platform::xml::XmlNode;
using namespace Qt::StringLiterals;
using namespace Wxn8_TableWizard2::WizardCommon;

namespace Wxn8_SettingRZK {

// ---- IntroPage

namespace {

/**
 * The titles of the questions whose answers the plan does not keep, as a plan of an earlier release does not: Plan
 * Setup leaves their pages out. A question that only follows one left out (a sales group after the sales groups) is
 * not named again.
 */
QStringList questionsLeftOut()
{
    // Holds the settings already reported, even where the title turns out empty or repeated, so
    // that their followers are still recognised below.
    QStringList settings;
    QStringList titles;
    for (const StepEntry& step : stepSequence()) {
        const QString setting = questionOf(step.id);
        if (setting.isEmpty() || PlanValues::hasSetting(setting))
            continue;
        // The match is by prefix, so it relies on the sequence naming the leading question first.
        // With SalesBreakdown already recorded, SalesBreakdown1 starts with that name and is
        // skipped; met in the opposite order, both would be recorded.
        if (std::any_of(
                settings.begin(), settings.end(), [&](const QString& named) { return setting.startsWith(named); }))
            continue;
        settings << setting;
        const QString title = SettingSteps::pageItem(step.id)->ItemValue(QStringLiteral("title"));
        // Several steps may share one title, and a step may have none; neither adds an entry to
        // the list shown to the user.
        if (!title.isEmpty() && !titles.contains(title))
            titles << title;
    }
    return titles;
}

} // namespace

IntroPage::IntroPage(const QString& name, QWidget* parent)
    : SetupPage(name, parent), m_viewer(new WXN8_HTMLViewer::HTMLViewer(this))
{
    m_viewer->setObjectName(QStringLiteral("HTMLViewer1"));
    m_viewer->setBorder(false);
    connect(m_viewer, &WXN8_HTMLViewer::HTMLViewer::RunAction, this, [](const XmlNode& action, XmlNode& result) {
        // The action node travels to the document inside a QVariant and the answer comes back the
        // same way. An answer that holds no XmlNode turns into a default-constructed one, so the
        // viewer's result is overwritten in either case.
        const QVariant answer =
            SettingSteps::document().DoAction(QStringLiteral("doaction"), QVariant::fromValue(action));
        result = answer.value<XmlNode>();
    });
}

// Runs once per page object; later calls return at the flag, so the note about questions left out
// reflects the plan as it was on first entry.
void IntroPage::Init()
{
    if (m_initialized)
        return;
    m_initialized = true;
    SettingSteps::refreshResourceContext();
    common::Resources item;
    item.setRoot(SettingSteps::pSettingStepsContextNode());
    item.setLocaleID(SettingSteps::regionalLocale());
    // The first child of the resource may be white space or a comment, so siblings are passed over
    // until an element turns up. Running out of siblings leaves a null node, which is raised as an
    // error below.
    XmlNode page = item.item(QStringLiteral("html")).firstChild();
    while (!page.isNull() && !page.isElement())
        page = page.nextSibling();
    if (page.isNull())
        com::raise(com::ComError::ObjectVariableNotSet);
    // The welcome promises every part; a plan that keeps no answer to some questions is told which are left out.
    const QStringList leftOut = questionsLeftOut();
    const QString note = item.ItemValue(QStringLiteral("leftout"));
    if (!leftOut.isEmpty() && !note.isEmpty()) {
        // A deep copy takes the note, because the node belongs to the resource tree and writing to
        // it directly would leave the extra paragraph in the shared resources.
        page = page.cloneNode(true);
        // The markup is kept as the text of an html child. Where the page has no such child, the
        // note is dropped and the page is shown unaltered.
        XmlNode html = page.selectSingleNode(QStringLiteral("html"));
        if (!html.isNull()) {
            // The titles go into the placeholder before the escaping, so an ampersand or angle
            // bracket in a title is displayed as a character and not read as markup. The paragraph
            // tags are added outside the escaped part for the opposite reason.
            html.setText(html.text() + u"<p>"_s +
                         platform::html::escapeHtml(QString(note).replace(u"#questions#"_s, leftOut.join(u", "_s))) +
                         u"</p>"_s);
        }
    }
    m_viewer->Init(SettingSteps::document().Template()->Locale());
    m_viewer->ShowHTML(page, false);
}

void IntroPage::resizeEvent(QResizeEvent* event)
{
    SetupPage::resizeEvent(event);
    m_viewer->setGeometry(rect());
}

// ---- HeaderPage

HeaderPage::HeaderPage(const QString& name, QWidget* parent)
    : SetupPage(name, parent), m_header(new QLabel(this)), m_helpIcon(new QLabel(this)), m_help(new QLabel(this))
{
    m_header->setObjectName(QStringLiteral("lblHeader"));
    m_header->setWordWrap(true);
    m_header->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_helpIcon->setObjectName(QStringLiteral("imgHelp"));
    m_help->setObjectName(QStringLiteral("lblHelp"));
    m_helpIcon->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxQuestion).pixmap(16, 16));
    m_helpIcon->resize(16, 16);
    m_help->setStyleSheet(QStringLiteral("color: #0000c0; text-decoration: underline;"));
    m_help->setCursor(Qt::PointingHandCursor);
    m_help->move(20, 0);
    for (QLabel* link : {m_help, m_helpIcon}) {
        link->installEventFilter(this);
        link->hide();
    }
}

QString HeaderPage::pHeader() const
{
    return m_header->text();
}

// The header doubles as the page's summary text, so both change together, and the layout is redone
// because a new text may wrap to another height.
void HeaderPage::setPHeader(const QString& header)
{
    m_header->setText(header);
    m_summary = header;
    layOut();
}

QString HeaderPage::pHelp() const
{
    return m_help->text();
}

// An empty text is ignored, so it neither clears nor hides a link that is already showing. The
// labels are shown before layOut runs, since layOut decides by their visibility whether to reserve
// room for the link.
void HeaderPage::setPHelp(const QString& help)
{
    if (help.isEmpty())
        return;
    m_help->show();
    m_helpIcon->show();
    FitLabel(m_help, width(), help);
    layOut();
}

void HeaderPage::Init()
{
    if (m_initialized)
        return;
    m_initialized = true;
    SettingSteps::refreshResourceContext();
    common::Resources item;
    item.setRoot(SettingSteps::pSettingStepsContextNode());
    item.setLocaleID(SettingSteps::regionalLocale());
    setPHeader(item.ItemValue(QStringLiteral("header")));
    const QString help = item.ItemValue(QStringLiteral("help"));
    // The help number is converted only when there is a help text; otherwise m_helpId keeps its
    // value, and the hidden link cannot be clicked to use it.
    if (!help.isEmpty()) {
        setPHelp(help);
        m_helpId = com::CLng(item.ItemValue(QStringLiteral("helpid")));
    }
}

void HeaderPage::resizeEvent(QResizeEvent* event)
{
    SetupPage::resizeEvent(event);
    layOut();
}

bool HeaderPage::eventFilter(QObject* watched, QEvent* event)
{
    // The icon and the text act as one link. Returning true ends the handling of the release here,
    // while other events go on to the base class.
    if (event->type() == QEvent::MouseButtonRelease && (watched == m_help || watched == m_helpIcon)) {
        SettingSteps::document().DoAction(QStringLiteral("showhelp"), m_helpId);
        return true;
    }
    return SetupPage::eventFilter(watched, event);
}

void HeaderPage::layOut()
{
    m_header->move(0, 0);
    // isVisibleTo covers the time before the page itself is on screen: a link that has been shown
    // counts even though isVisible is still false. Without it the header would take the full
    // height and the link would not be placed.
    if (!m_help->isVisible() && !m_help->isVisibleTo(this)) {
        m_header->resize(width(), height());
        return;
    }
    FitLabel(m_header, width(), kKeepCaption);
    // The header is fitted first because its height places the link. With the link at x 20 and a
    // page 300 wide, the help text gets 300 - 20 - 4 = 276; the maximum keeps a very narrow page
    // from giving a negative width.
    FitLabel(m_help, std::max(0, width() - m_help->x() - 4), kKeepCaption);
    m_help->move(m_help->x(), m_header->height() + 4);
    m_helpIcon->move(0, m_help->y());
}

// ---- SummaryPage

namespace {

// A setting without an _IsReady companion counts as not ready, and the companion is looked up
// before it is read.
bool ready(const QString& setting)
{
    const QString companion = setting + QStringLiteral("_IsReady");
    return PlanValues::hasSetting(companion) && PlanValues::isTrue(PlanValues::setting(companion));
}

// Readiness is required first. After that a missing _IsModified companion counts as answered, and
// a present one has to be true: Retail with Retail_IsReady true is listed if Retail_IsModified is
// absent, but not if it is false.
bool answered(const QString& setting)
{
    if (!ready(setting))
        return false;
    const QString companion = setting + QStringLiteral("_IsModified");
    return !PlanValues::hasSetting(companion) || PlanValues::isTrue(PlanValues::setting(companion));
}

struct Pair
{
    const char* setting;
    const char* page;
};

QString latin(const char* text)
{
    return QString::fromLatin1(text);
}

} // namespace

SummaryPage::SummaryPage(const QString& name, QWidget* parent)
    : SetupPage(name, parent), m_header(new QLabel(this)), m_outer(new QFrame(this)), m_inner(new QWidget(m_outer)),
      m_bar(new QScrollBar(Qt::Vertical, m_outer))
{
    m_header->setObjectName(QStringLiteral("lblHeader"));
    m_header->setWordWrap(true);
    m_outer->setObjectName(QStringLiteral("Picture1"));
    m_outer->setFrameShape(QFrame::Box);
    m_inner->setObjectName(QStringLiteral("Picture2"));
    m_bar->setObjectName(QStringLiteral("VScroll1"));
    // The bar takes its natural width here because layOut subtracts that width when it sizes the
    // inner panel.
    m_bar->resize(m_bar->sizeHint().width(), m_bar->height());
    connect(m_bar, &QScrollBar::valueChanged, this, [this] { ScrollInner(m_bar, m_inner); });
}

// The name is either a page name or ready-made heading text: if the resources have an item under
// it, the page supplies the text, otherwise the name itself is the line. The four appends at the
// end must stay together to keep the lists parallel.
void SummaryPage::addLine(const QString& name, bool link, bool heading)
{
    QString text = name;
    if (!SettingSteps::pageItem(name)->Root().isNull()) {
        // Pages are found through the parent, so the summary page has to be a direct child of
        // wizardMain; with another parent no page is found and the call raises.
        auto* body = qobject_cast<wizardMain*>(parentWidget());
        SetupPage* page = body ? body->page(name) : nullptr;
        if (!page)
            com::raise(com::ComError::InvalidProcedureCall);
        // A page not yet visited is initialised so that it has a summary at all, and one already
        // filled is reset first. A page whose Initialized stays false, such as a ColumnPage in
        // EveryTime mode, is filled again on each pass.
        if (!page->Initialized())
            page->Init();
        else
            page->Reset();
        text = page->pSummary();
    }
    m_texts.append(text);
    m_steps.append(name);
    m_links.append(link);
    m_headings.append(heading);
}

void SummaryPage::Init()
{
    m_texts.clear();
    m_steps.clear();
    m_links.clear();
    m_headings.clear();
    SettingSteps::refreshResourceContext();
    common::Resources own;
    own.setRoot(SettingSteps::pSettingStepsContextNode());
    own.setLocaleID(SettingSteps::regionalLocale());
    // The page's own header is read before the first addLine, because addLine can run the Init of
    // another page, and some of those point the resource context at their own item.
    FitLabel(m_header, width(), own.ItemValue(QStringLiteral("header")));
    const auto titles = SettingSteps::pageItem(QStringLiteral("SectionTitles"));
    const auto heading = [&](const char* section) { addLine(titles->ItemValue(latin(section)), false, true); };

    heading("Startingdate");
    for (const char* page : {"stepSetStartdate1", "stepSetTitle1", "stepSetLocation1"})
        addLine(latin(page), true, false);

    // Any one of these three being ready brings in the whole section; the other settings in the
    // table decide about their own lines but not about the heading.
    if (ready(QStringLiteral("Startup")) || ready(QStringLiteral("NonProfit")) ||
        ready(QStringLiteral("ProductsServices"))) {
        heading("Typeofbusiness");
        const Pair business[] = {{"ProductsServices", "stepSetServices1"},
                                 {"Manufacture", "stepManufacturer1"},
                                 {"Retail", "stepRetail1"},
                                 {"ConsumerOrCompany", "stepSetB2B"},
                                 {"Channels", "stepSetChannels"},
                                 {"NonProfit", "stepSetNonprofit1"},
                                 {"Startup", "stepSetStartup1"}};
        for (const Pair& pair : business) {
            if (answered(latin(pair.setting)))
                addLine(latin(pair.page), true, false);
        }
    }

    heading("Outlinesetup");
    addLine(QStringLiteral("stepSetOutlineType1"), true, false);
    if (ready(QStringLiteral("SimplePlan")) && answered(QStringLiteral("SimplePlan")))
        addLine(QStringLiteral("stepSetSimplePlan1"), true, false);
    // The additional sections are listed whenever the wizard offers their page.
    if (ready(QStringLiteral("SimplePlan")) ||
        PlanValues::text(PlanValues::setting(QStringLiteral("OutlineType"))) == u"main")
        addLine(QStringLiteral("stepSetAddSettings1"), true, false);

    heading("Financialssetup");
    const Pair financial[] = {
        {"SimpleFinancials", "stepSetFinancials1"},
        {"QuickBooks", "stepSetQuickbooks1"},
        {"AnnualDetail", "stepSetAnnualDetail1"},
        {"StandardTerm", "stepSetLongterm1"},
        {"vat_pp", "stepSetVAT"},
        {"SalesByUnits", "stepSetSbUnits1"},
        {"SalesBreakdown", "stepSetSalesBreakdown"},
        {"SalesBreakdown1", "stepSetSalesB1"},
        {"SalesBreakdown2", "stepSetSalesB2"},
        {"SalesBreakdown3", "stepSetSalesB3"},
        {"ExpenseBreakdown", "stepSetExpenseBreakdown"},
        {"ExpenseBreakdown1", "stepSetExpenseB1"},
        {"ExpenseBreakdown2", "stepSetExpenseB2"},
        {"ExpenseBreakdown3", "stepSetExpenseB3"},
        {"Accrual", "stepSetAccrual1"},
        {"Receivables", "stepSetReceivables1"},
        {"Inventory", "stepSetInventory1"},
        {"ExpenseCategories", "stepSetFunctional1"},
        {"PersonnelbyPeople", "stepSetbyPeople1"},
        {"NetOtherIncome", "stepSetOtherIncome1"},
    };
    for (const Pair& pair : financial) {
        if (!answered(latin(pair.setting)))
            continue;
        addLine(latin(pair.page), true, false);
        const bool yes = PlanValues::isTrue(PlanValues::setting(latin(pair.setting)));
        // The figures and names asked for after the answer are listed after it.
        for (const FollowingPage& next : followingPages()) {
            // Following pages are matched by setting name. A yes lists them all, while a no lists
            // just those marked afterAnyAnswer, so a question answered no can still be followed by
            // a line.
            if (next.setting == latin(pair.setting) && (yes || next.afterAnyAnswer))
                addLine(next.page, true, false);
        }
    }

    // The old labels are deleted and the list emptied before new ones are made, which keeps stale
    // pointers out of the click lookup and the layout.
    qDeleteAll(m_labels);
    m_labels.clear();
    for (qsizetype i = 0; i < m_texts.size(); ++i) {
        auto* label = new QLabel(m_texts.at(i), m_inner);
        label->setObjectName(QStringLiteral("lblCol1"));
        label->setWordWrap(true);
        QFont font = label->font();
        font.setBold(m_headings.at(i));
        font.setUnderline(m_links.at(i));
        label->setFont(font);
        QPalette colours = label->palette();
        colours.setColor(QPalette::WindowText,
                         m_links.at(i) ? QColor(0, 0, 0xC0) : palette().color(QPalette::ButtonText));
        label->setPalette(colours);
        if (m_links.at(i))
            label->setCursor(Qt::PointingHandCursor);
        label->installEventFilter(this);
        // Widgets added to a parent that is already visible stay hidden until shown explicitly,
        // which matters when the page is entered a second time.
        label->show();
        m_labels.append(label);
    }
    layOut();
}

void SummaryPage::clickLine(int index)
{
    if (index < 1 || index > m_links.size() || !m_links.at(index - 1))
        return;
    auto* body = qobject_cast<wizardMain*>(parentWidget());
    if (!body)
        return;
    const auto steps = body->wizard()->Steps();
    // A page that is no step of the wizard has nowhere to go.
    if (steps->contains(m_steps.at(index - 1)))
        body->wizard()->ShowStep(steps->item(m_steps.at(index - 1)));
}

void SummaryPage::resizeEvent(QResizeEvent* event)
{
    SetupPage::resizeEvent(event);
    layOut();
}

bool SummaryPage::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::MouseButtonRelease) {
        // The position is -1 for an object that is not a line, and the event then goes to the base
        // class. Headings are found too, but clickLine turns them away for lack of a link.
        const qsizetype index = m_labels.indexOf(static_cast<QLabel*>(watched));
        if (index >= 0) {
            clickLine(int(index + 1));
            return true;
        }
    }
    return SetupPage::eventFilter(watched, event);
}

void SummaryPage::layOut()
{
    m_header->move(0, 0);
    FitLabel(m_header, width(), kKeepCaption);
    const int top = m_header->height() + 10;
    m_outer->setGeometry(0, top, width(), std::max(0, height() - top));
    m_inner->resize(std::max(0, m_outer->width() - m_bar->width() - 2), m_inner->height());
    // Lines stack downwards with 5 pixels between them, and each is fitted to its width before its
    // height is used, as wrapping decides the height. With 16-pixel labels, a heading sits at y 4,
    // the answer below it at 25, and the content height passed to SetupScroll is 46.
    int y = 4;
    for (qsizetype i = 0; i < m_labels.size(); ++i) {
        QLabel* label = m_labels.at(i);
        const int left = m_headings.at(i) ? 4 : 14;
        label->move(left, y);
        FitLabel(label, std::max(0, m_inner->width() - left - m_bar->width()), kKeepCaption);
        y += label->height() + 5;
    }
    SetupScroll(m_bar, m_inner, m_outer, y);
}

} // namespace Wxn8_SettingRZK
