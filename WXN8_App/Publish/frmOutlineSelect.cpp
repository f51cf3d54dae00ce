/*
 * Shows the open plan as a tree with check boxes and hands the ticked keys back as a collection.
 * The constructor builds the widgets and wires the four command buttons straight to the outline;
 * Init then supplies the texts, the rules and the plan. Keys travel through m_selectedItems in
 * both directions: the caller's set becomes ticks at the first show, and pressOK replaces it with
 * the keys ticked by then. Init has to run before that first show, because the ticks are put on
 * the tree it builds.
 */
#include "WXN8_App/Publish/frmOutlineSelect.h"

#include "WXN8_App/Helper/AppCalls.h"
#include "WXN8_App/Helper/AppTexts.h"
#include "WXN8_App/Helper/Collection.h"
#include "WXN8_App/Helper/HelpLib.h"
#include "WXN8_App/Publish/ItemSet.h"
#include "WXN8_App/Publish/PublishSteps.h"

#include "WXN8_Outline/Outline.h"
#include "WXN8_PlanData/plan/PlanData.h"
#include "WXN8_Template/Template.h"
#include "common/widgets/Divider.h"
#include "platform/com/Variant.h"

#include <QtWidgets/QApplication>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QVBoxLayout>

using namespace Qt::StringLiterals;

namespace WXN8_App::Publish {

namespace {

constexpr int kMargin = 8;

QPushButton* button(const QString& name, QWidget* parent)
{
    auto* made = new QPushButton(parent);
    made->setObjectName(name);
    // A push button in a QDialog is auto-default unless told otherwise, so Enter would press
    // whichever one has the focus. With that off, Enter goes to the default button, OK.
    made->setAutoDefault(false);
    return made;
}

} // namespace

frmOutlineSelect::frmOutlineSelect(QWidget* parent) : QDialog(parent)
{
    setObjectName(u"frmOutlineSelect"_s);
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    m_outline = new WXN8_Outline::Outline(this);
    m_outline->setObjectName(u"OutlineSelector"_s);
    m_outline->setCheckboxes(true);
    m_outline->setAutoCheck(true);
    m_outline->setWhatsThisHelpID2(21400);
    m_outline->setMinimumSize(320, 360);
    m_selectAll = button(u"cmdSelectAll"_s, this);
    m_unselectAll = button(u"cmdUnselectAll"_s, this);
    m_expandAll = button(u"cmdExpandAll"_s, this);
    m_collapseAll = button(u"cmdCollapseAll"_s, this);
    m_divider = new common::Divider(this);
    m_divider->setObjectName(u"Divider"_s);
    m_okButton = button(u"cmdOK"_s, this);
    m_cancelButton = button(u"cmdCancel"_s, this);
    m_okButton->setDefault(true);

    auto* commands = new QVBoxLayout;
    for (QPushButton* command : {m_selectAll, m_unselectAll, m_expandAll, m_collapseAll})
        commands->addWidget(command);
    commands->addStretch(1);
    auto* top = new QHBoxLayout;
    top->addWidget(m_outline, 1);
    top->addLayout(commands);
    auto* answers = new QHBoxLayout;
    answers->addStretch(1);
    answers->addWidget(m_okButton);
    answers->addWidget(m_cancelButton);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(kMargin, kMargin, kMargin, kMargin);
    layout->addLayout(top, 1);
    layout->addWidget(m_divider);
    layout->addLayout(answers);

    connect(m_selectAll, &QPushButton::clicked, m_outline, &WXN8_Outline::Outline::CheckAll);
    connect(m_unselectAll, &QPushButton::clicked, m_outline, &WXN8_Outline::Outline::UncheckAll);
    connect(m_expandAll, &QPushButton::clicked, m_outline, &WXN8_Outline::Outline::ExpandAll);
    connect(m_collapseAll, &QPushButton::clicked, m_outline, &WXN8_Outline::Outline::CollapseAll);
    connect(m_okButton, &QPushButton::clicked, this, &frmOutlineSelect::pressOK);
    connect(m_cancelButton, &QPushButton::clicked, this, &QDialog::reject);
}

frmOutlineSelect::~frmOutlineSelect() = default;

void frmOutlineSelect::Init(QObject* AppObject)
{
    m_application = AppObject;
    const auto text = [](const QString& id) { return appText(u"outlineselector"_s, id); };
    m_okButton->setText(text(u"ok"_s));
    m_cancelButton->setText(text(u"cancel"_s));
    setWindowTitle(text(u"caption"_s));
    m_expandAll->setText(text(u"expandall"_s));
    m_collapseAll->setText(text(u"collapseall"_s));
    m_selectAll->setText(text(u"selectall"_s));
    m_unselectAll->setText(text(u"unselectall"_s));

    m_outline->Init(appLocale(), HelpLib::programHelpFile());
    AppCalls app(AppObject);
    // The rules and the plan are handed over before Update, so that the tree is built from both. A
    // template that gives no rules leaves the outline's own in place.
    skipping([&] {
        if (const auto rules = need(app.templ()).ItemTypeRules())
            m_outline->setRules(rules);
    });
    skipping([&] { m_outline->setPlandata(app.plan().get()); });
    skipping([&] { m_outline->Update(); });
}

void frmOutlineSelect::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // A window can be shown more than once. The flag lets the caller's keys be applied at the
    // first show alone, so that showing it again does not overwrite what the user has ticked
    // since.
    if (m_activated)
        return;
    m_activated = true;
    QApplication::processEvents();
    QStringList keys;
    // A value that yields no list of members counts as an empty list, so nothing is ticked.
    for (const QVariant& key : ItemSet::members(m_selectedItems).value_or(QVariantList()))
        keys << com::CStr(key);
    m_outline->setCheckedItems(keys);
}

void frmOutlineSelect::pressOK()
{
    // The keys go into a new collection, so the one the caller passed in is left unchanged. Result
    // and flag are set before accept(), because the caller may read them as soon as the window
    // closes. Cancel goes to reject() and touches neither.
    auto chosen = std::make_shared<Collection>();
    for (const QString& key : m_outline->CheckedItems())
        chosen->Add(key);
    m_selectedItems = com::fromObject(chosen);
    m_ok = true;
    accept();
}

} // namespace WXN8_App::Publish
