/*
 * Runs a single-choice question whose rule decides both the option proposed from the plan and the
 * value each option writes. Init fills the option body and ends in Reset, which turns stored
 * values into an option number; Validate does the reverse and records in m_wrote whether anything
 * was written. The two switches mirror each other, so a change to one rule's mapping usually needs
 * the same change in both. Option numbers count from 1, and 0 means that nothing is chosen or
 * proposed.
 */
#include "Wxn8_SettingRZK/pages/OptionPage.h"

#include "Wxn8_SettingRZK/context/PlanValues.h"
#include "Wxn8_SettingRZK/context/SettingSteps.h"
#include "Wxn8_SettingRZK/pages/PageSupport.h"

#include "WXN8_PlanData/interfaces/IData.h"
#include "WXN8_PlanData/interfaces/IcolOtherPlanElements.h"
#include "WXN8_PlanData/interfaces/IcolOtherSettings.h"
#include "WXN8_PlanData/items/PlanStringItem.h"
#include "Wxn8_TableWizard2/commonOptions.h"
#include "common/Resources.h"
#include "platform/com/ComError.h"
#include "platform/com/Variant.h"

#include <QtGui/QResizeEvent>

using platform::xml::XmlNode;

namespace Wxn8_SettingRZK {

namespace {

const QString kCoverPage = QStringLiteral("40000000000000000000000000000001");
// Reset reads and Validate writes under this one key, in the plan's other settings rather than
// through m_setting.
const QString kFinancialSection = QStringLiteral("Wizard.FinancialSection");

// The answered flag is a setting of its own, named after the question's setting: "X" is paired
// with "X_IsModified".
bool modified(const QString& setting)
{
    return PlanValues::isTrue(PlanValues::requiredSetting(setting + QStringLiteral("_IsModified")));
}

bool stored(const QString& setting)
{
    return PlanValues::isTrue(PlanValues::requiredSetting(setting));
}

// Yes (`yes`) when the stored value is true, No (`no`) when it is false or empty, nothing for a null value.
qint16 byStoredValue(const QString& setting, qint16 yes, qint16 no)
{
    const QVariant value = PlanValues::requiredSetting(setting);
    // Zero fails the final test in Reset, so the current choice stays as it is.
    if (com::isNull(value))
        return 0;
    return PlanValues::isTrue(value) ? yes : no;
}

// Pages that propose again on every Reset, whatever is chosen.
bool proposesAlways(OptionPage::Rule rule)
{
    using Rule = OptionPage::Rule;
    return rule == Rule::SalesByUnits1 || rule == Rule::FirstPage || rule == Rule::FirstPageAll ||
           rule == Rule::PeopleFirst;
}

} // namespace

// The Cover, FinancialSection and Review rules never read the setting name.
OptionPage::OptionPage(const QString& name, Rule rule, const QString& setting, QWidget* parent)
    : SetupPage(name, parent), m_rule(rule), m_setting(setting), m_body(new Wxn8_TableWizard2::commonOptions(this))
{
    m_body->setObjectName(QStringLiteral("commonOptions1"));
}

QString OptionPage::pTitle() const
{
    SettingSteps::refreshResourceContext();
    return SettingSteps::pageItem(objectName())->ItemValue(QStringLiteral("title"));
}

// Reading the choice also brings m_summary up to date, which is why this getter is not const. With
// nothing chosen the earlier summary stays.
qint16 OptionPage::pOptionIndex()
{
    const qint16 index = m_body->pOptionIndex();
    if (index > 0)
        summarise(index);
    return index;
}

void OptionPage::setPOptionIndex(qint16 index)
{
    m_body->setPOptionIndex(index);
    summarise(index);
}

void OptionPage::summarise(qint16 index)
{
    const auto item = PageSupport::evaluatedItem(objectName(), false);
    // Options count from 1 and children from 0, so option 2 takes its summary from child 1.
    m_summary = PageSupport::childText(item->item(QStringLiteral("options")), index - 1);
}

void OptionPage::Init()
{
    if (m_initialized)
        return;
    m_initialized = true;
    const auto item = PageSupport::evaluatedItem(objectName());
    PageSupport::enter(item);
    m_body->setPHeader(item->ItemValue(QStringLiteral("header")));
    const QString help = item->ItemValue(QStringLiteral("help"));
    // The help id and help file are set only along with a help text.
    if (!help.isEmpty()) {
        m_body->setPHelp(help);
        m_body->setPHelpID(com::CLng(item->ItemValue(QStringLiteral("helpid"))));
        m_body->setPHelpFile(SettingSteps::helpFile());
    }
    const XmlNode options = item->item(QStringLiteral("options"));
    if (m_rule == Rule::FirstPageAll) {
        QStringList texts;
        // This rule lists the children itself, so a missing element and an empty list are each
        // raised as an error here.
        if (options.isNull())
            com::raise(com::ComError::ObjectVariableNotSet);
        for (const XmlNode& child : PageSupport::elements(options))
            texts.append(child.text());
        if (texts.isEmpty())
            com::raise(com::ComError::SubscriptOutOfRange);
        m_body->setPStringArray(PageSupport::textArray(texts));
    } else {
        m_body->setPStringArray(PageSupport::textArray(PageSupport::regionalTexts(options)));
    }
    // Must come last, since the proposal selects one of the options just filled in.
    Reset();
}

void OptionPage::Reset()
{
    // A choice already made is kept, except under the rules that propose every time.
    if (!proposesAlways(m_rule) && m_body->pOptionIndex() != 0)
        return;
    qint16 proposed = 0;
    switch (m_rule) {
    case Rule::Services:
        if (!modified(m_setting)) {
            proposed = 2;
        } else {
            const QVariant value = PlanValues::requiredSetting(m_setting);
            bool number = false;
            const int stored = PlanValues::text(value).toInt(&number);
            // Stored 0, 1 and 2 become options 1, 2 and 3; other numbers or text leave proposed at
            // 0, so nothing is selected.
            if (number && stored >= 0 && stored <= 2)
                proposed = qint16(stored + 1);
        }
        break;
    case Rule::YesUnlessAnswered:
        // Option 1 needs both the answered flag and a stored true; every other case gives option
        // 2.
        proposed = !modified(m_setting) || !stored(m_setting) ? 2 : 1;
        break;
    case Rule::StartupYes:
        // Only an answered question with a stored false gives option 2.
        proposed = !modified(m_setting) || stored(m_setting) ? 1 : 2;
        break;
    case Rule::InvertedTerm:
        // Option 1 stands for false here, so a stored true selects option 2, as Validate writes
        // it.
        proposed = !modified(m_setting) || stored(m_setting) ? 2 : 1;
        break;
    case Rule::Cover:
        proposed = 1;
        break;
    case Rule::SalesByUnits1:
        // Unanswered gives option 3, for which Validate writes nothing.
        proposed = !modified(m_setting) ? 3 : stored(m_setting) ? 1 : 2;
        break;
    case Rule::SalesByUnits2:
        proposed = 2;
        break;
    case Rule::SalesByUnits3:
        proposed = stored(m_setting) ? 1 : 2;
        break;
    case Rule::Stored: {
        // Compared as text, so an empty value or anything other than true or false proposes
        // nothing.
        const QString value = PlanValues::text(PlanValues::requiredSetting(m_setting));
        if (value.compare(u"True", Qt::CaseInsensitive) == 0)
            proposed = 1;
        else if (value.compare(u"False", Qt::CaseInsensitive) == 0)
            proposed = 2;
        break;
    }
    case Rule::FinancialSection: {
        const QVariant value = PlanValues::otherSetting(WXN8_PlanData::prefPlan, kFinancialSection);
        // The stored number is the option number itself; without one the first option is proposed.
        proposed = PlanValues::text(value).isEmpty() ? 1 : com::CInt(value);
        break;
    }
    case Rule::FirstPage:
    case Rule::FirstPageAll:
    case Rule::GuardedFirst:
        proposed = !modified(m_setting) ? 3 : byStoredValue(m_setting, 1, 2);
        break;
    case Rule::GuardedYes:
        proposed = !modified(m_setting) ? 1 : byStoredValue(m_setting, 1, 2);
        break;
    case Rule::FollowUp:
        proposed = stored(m_setting) ? 1 : 2;
        break;
    case Rule::PeopleFirst:
        // The arguments are swapped against FirstPage because option 2 is the Yes here: a stored
        // true gives 2.
        proposed = !modified(m_setting) ? 3 : byStoredValue(m_setting, 2, 1);
        break;
    case Rule::PeopleSecond:
        proposed = stored(m_setting) ? 2 : 1;
        break;
    case Rule::Review:
        proposed = 1;
        break;
    }
    if (proposed > 0)
        setPOptionIndex(proposed);
}

void OptionPage::Validate()
{
    // Cleared first, so that each early return below reports that nothing was written.
    m_wrote = false;
    if (m_rule == Rule::Review)
        return;
    const qint16 chosen = pOptionIndex();
    // Stays invalid unless the rule gives the chosen option a value; the test after the switch
    // relies on that.
    QVariant value;
    switch (m_rule) {
    case Rule::Services:
        // The reverse of Reset: option 3 is stored as 2.
        if (chosen >= 1 && chosen <= 3)
            value = qint32(chosen - 1);
        break;
    case Rule::YesUnlessAnswered:
    case Rule::StartupYes:
    case Rule::SalesByUnits3:
    case Rule::Stored:
    case Rule::FirstPage:
    case Rule::FirstPageAll:
    case Rule::FollowUp:
    case Rule::GuardedFirst:
    case Rule::GuardedYes:
        if (chosen == 1 || chosen == 2)
            value = chosen == 1;
        break;
    case Rule::InvertedTerm:
        if (chosen == 1 || chosen == 2)
            value = chosen == 2;
        break;
    case Rule::SalesByUnits1:
        if (chosen == 1 || chosen == 2)
            value = chosen == 1;
        break;
    case Rule::SalesByUnits2:
    case Rule::PeopleSecond:
        // Only option 1 writes, and it writes false; option 2 leaves the setting untouched.
        if (chosen == 1)
            value = false;
        break;
    case Rule::PeopleFirst:
        if (chosen == 1 || chosen == 2)
            value = chosen == 2;
        break;
    case Rule::Review:
        return;
    case Rule::Cover:
        if (chosen == 1) {
            // The cover text goes to a plan element instead of a setting, so this case refreshes
            // the outline itself and skips the shared write at the end.
            writeCover();
            PlanValues::refreshOutline();
            m_wrote = true;
        }
        return;
    case Rule::FinancialSection:
        // Stores the option number directly and returns without refreshing the outline.
        SettingSteps::data().OtherSettings()->Add(
            WXN8_PlanData::prefPlan, kFinancialSection, QVariant::fromValue(chosen));
        m_wrote = true;
        return;
    }
    if (!value.isValid())
        return;
    PlanValues::setSetting(m_setting, value);
    // Follows the write so that the outline is refreshed with the new answer in place.
    PlanValues::refreshOutline();
    m_wrote = true;
}

void OptionPage::writeCover()
{
    const auto item = PageSupport::evaluatedItem(objectName(), false);
    const QString text = item->ItemValue(QStringLiteral("template"));
    auto& data = SettingSteps::data();
    const auto cover = data.CoverPage();
    // A missing cover page and a missing element both end as null and are caught by one test
    // before the text is set.
    const auto element = cover ? cover->Item(kCoverPage) : nullptr;
    if (!element)
        com::raise(com::ComError::ObjectVariableNotSet);
    element->setValue(text);
    std::shared_ptr<QObject> object = element;
    data.Save(object);
}

void OptionPage::resizeEvent(QResizeEvent* event)
{
    SetupPage::resizeEvent(event);
    m_body->setGeometry(rect());
}

} // namespace Wxn8_SettingRZK
