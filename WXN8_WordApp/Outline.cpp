/*
 * Wraps the navigator outline as a restricted picker and passes its signals on to the host. Init
 * looks up the edition's template, or falls back to built-in rules, narrows the rules and only
 * then gives them and the plan to the inner outline. A removal travels the other way: it reaches
 * the host as an action that is already cancelled, and the host's answer goes back through the
 * same bool.
 */
#include "WXN8_WordApp/Outline.h"

#include "WXN8_Outline/Outline.h"
#include "WXN8_Outline/OutlineTreeView.h"
#include "WXN8_Outline/SuperOutline.h"

#include "WXN8_Template/GlobalTemplates.h"
#include "WXN8_Template/ItemTypeRule.h"
#include "WXN8_Template/ItemTypeRules.h"
#include "WXN8_Template/Template.h"

#include "platform/com/ComError.h"
#include "platform/xml/XmlDocument.h"

#include <QtCore/QEvent>

namespace WXN8_WordApp {

namespace {

// The parent id that makes itemKey build a compound key; the comparison is exact.
const QString kAppendixId = QStringLiteral("40000000000000000000000000000004");

/** The edition's registered template, or nothing. */
std::shared_ptr<WXN8_Template::Template> editionTemplate(const QString& editionId, bool mustExist)
{
    auto& registry = WXN8_Template::GlobalTemplates::instance();
    const auto templates = registry.Templates();
    // A missing registry and an unknown edition count alike: null for a caller that can do
    // without, an error when mustExist is set.
    if (templates && templates->contains(editionId))
        return templates->item(editionId);
    if (mustExist)
        com::raise(com::ComError::InvalidProcedureCall);
    return nullptr;
}

} // namespace

Outline::Outline(QWidget* parent) : QWidget(parent), m_super(new WXN8_Outline::SuperOutline(this))
{
    setObjectName(QStringLiteral("Outline"));
    m_super->setObjectName(QStringLiteral("SuperOutline"));
    try {
        WXN8_Template::GlobalTemplates::instance().InitTemplates();
    } catch (const com::ComError&) {
        // Without a registry the built-in rules serve.
    }
    m_super->setPropertiesEnabled(false);
    m_super->setPrintEnabled(false);
    m_super->setBorderStyle(0);
    m_super->outline()->AllowOtherTables = false;
    m_super->outline()->AllowOtherCharts = false;
    // Adds the parent id, which the inner signal does not carry. The bool stays a reference all
    // the way, so a cancel set by the host reaches the inner outline.
    connect(m_super, &WXN8_Outline::SuperOutline::showItem, this, [this](const QString& id, bool& cancel) {
        emit showItem(id, m_super->outline()->GetParentID(), cancel);
    });
    connect(m_super, &WXN8_Outline::SuperOutline::removeItem, this, [this](const QString& id, bool& cancel) {
        // Set before emitting, so a host that does not listen or does not answer keeps the item; a
        // handler has to clear it to let the removal happen.
        cancel = true;
        emit doAction(QStringLiteral("RemoveItem"), id, cancel);
    });
    // The keyboard focus goes to the tree view, not to this widget, so its focus events are
    // watched there.
    m_super->outline()->treeView()->installEventFilter(this);
}

Outline::~Outline() = default;

// Under the appendix id the item T gives "40000000000000000000000000000004.T"; under another
// parent the key is just T.
QString Outline::itemKey(const QString& ID, const QString& ParentID)
{
    return ParentID == kAppendixId ? ParentID + u'.' + ID : ID;
}

void Outline::SelectItem(const QString& ID, const QString& ParentID)
{
    m_super->SelectItem(itemKey(ID, ParentID));
}

// Builds a new set at each call, so a caller may change it freely. The four page types refuse
// adding, deleting and moving; the types without these attributes keep the defaults, and only
// topics can be parents.
std::shared_ptr<WXN8_Template::ItemTypeRules> Outline::BuildDefaultRules()
{
    platform::xml::XmlDocument document;
    document.loadXML(QStringLiteral("<rules allowactualvariance=\"-1\" allowyear2=\"-1\">"
                                    "<type id=\"6\" name=\"toc\" new=\"0\" delete=\"0\" move=\"0\" />"
                                    "<type id=\"8\" name=\"legalpage\" new=\"0\" delete=\"0\" move=\"0\" />"
                                    "<type id=\"9\" name=\"coverpage\" new=\"0\" delete=\"0\" move=\"0\" />"
                                    "<type id=\"7\" name=\"appendix\" new=\"0\" delete=\"0\" move=\"0\" />"
                                    "<type id=\"13\" name=\"table\" />"
                                    "<type id=\"10\" name=\"chart\" />"
                                    "<type id=\"12\" name=\"topic\" parent=\"-1\" />"
                                    "<type id=\"15\" name=\"orgchart\" />"
                                    "<type id=\"16\" name=\"pyramid\" />"
                                    "</rules>"));
    auto rules = std::make_shared<WXN8_Template::ItemTypeRules>();
    rules->Deserialize(document.documentElement());
    return rules;
}

void Outline::RestrictRules(WXN8_Template::ItemTypeRules& rules)
{
    // Table, chart, org chart and pyramid, by the names in the built-in rules. Topics (12) are
    // left as they are. A missing rule raises at that point, with the types before it already
    // restricted.
    for (const qint32 type : {13, 10, 15, 16}) {
        const auto rule = rules.Item(type);
        if (!rule)
            com::raise(com::ComError::ObjectVariableNotSet);
        rule->setAllowAddNew(false);
    }
    rules.setAllowOtherTables(false);
    rules.setAllowOtherCharts(false);
    rules.setAllowOtherTopics(false);
    rules.setAllowOthers(false);
}

void Outline::Init(const QString& EditionID, WXN8_PlanData::PlanData* Plandata)
{
    std::shared_ptr<WXN8_Template::Template> edition;
    // An error from the registry is treated like an edition without a template, so the picker
    // still opens.
    try {
        edition = editionTemplate(EditionID, false);
    } catch (const com::ComError&) {
        edition.reset();
    }
    std::shared_ptr<WXN8_Template::ItemTypeRules> rules;
    if (!edition) {
        m_super->Init(QStringLiteral("en-us"));
        rules = BuildDefaultRules();
    } else {
        m_super->Init(edition->Locale(), edition->Helpfile());
        rules = edition->ItemTypeRules();
    }
    // Applied to template rules and built-in rules alike. If it raises, the inner outline already
    // has its locale but no new rules or plan.
    RestrictRules(*rules);
    m_super->InitRulesFromObject(rules);
    m_super->setPlandata(Plandata);
}

bool Outline::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::FocusIn)
        emit myGotFocus();
    else if (event->type() == QEvent::FocusOut)
        emit myLostFocus();
    // The base class returns false, so the tree view still handles its focus events itself.
    return QWidget::eventFilter(watched, event);
}

void Outline::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // There is no layout, so the inner outline is fitted by hand at each resize.
    m_super->setGeometry(rect());
}

} // namespace WXN8_WordApp
