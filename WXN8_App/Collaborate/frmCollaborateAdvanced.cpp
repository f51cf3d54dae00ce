/*
 * Builds a tickable list of nine kinds of plan-wide data from one static table and answers
 * questions about it by position. A kind has the same index in the table, the list and the
 * description texts, while callers pass positions that start at 1. The constructor fills all three
 * in one go; Init() then hides or shows rows by the three Include flags, so these must be set
 * before it runs. The ticks live in the list items themselves, and hiding a row leaves its tick as
 * it was.
 */
#include "WXN8_App/Collaborate/frmCollaborateAdvanced.h"

#include "WXN8_App/Collaborate/CollaborateTexts.h"
#include "WXN8_App/Helper/AppCalls.h"

#include "Wxn8_Port/PortEnums.h"

#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QVBoxLayout>

using namespace Qt::StringLiterals;

namespace WXN8_App::Collaborate {

namespace {

// One list row: `key` is logged on a click, `section` picks the caption and description texts, and
// `group` is what groupOf() returns.
struct Kind
{
    const char16_t* key;
    const char16_t* section;
    qint32 group;
};

// In list order; the key of position 7 only reaches the run log.
const Kind kKinds[] = {
    {u"plansettings", u"plansettings", Wxn8_Port::EnumPlanSettings},
    {u"printing", u"printing", Wxn8_Port::EnumPrintingSettings},
    {u"text", u"text", Wxn8_Port::EnumTopicSettings},
    {u"tables", u"tables", Wxn8_Port::EnumTableSettings},
    {u"charts", u"charts", Wxn8_Port::EnumChartSettings},
    {u"orgcharts", u"orgcharts", Wxn8_Port::EnumOrganizationalChartSettings},
    {u"strategypryamids", u"strategypyramids", Wxn8_Port::EnumPyramidChartSettings},
    {u"planactivities", u"planactivities", Wxn8_Port::EnumPlanActivitiesSettings},
    {u"teammembers", u"teammembers", Wxn8_Port::EnumMyTeamSettings},
};

} // namespace

frmCollaborateAdvanced::frmCollaborateAdvanced(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    setObjectName(u"frmCollaborateAdvanced"_s);
    setWindowTitle(collaborateText(u"caption"_s, u"advanced"_s));
    m_list = new QListWidget(this);
    m_list->setObjectName(u"SmartUI1"_s);
    for (const Kind& kind : kKinds) {
        const QString section = QString::fromUtf16(kind.section);
        auto* item = new QListWidgetItem(collaborateText(u"caption"_s, u"advanced"_s, section), m_list);
        item->setData(Qt::UserRole, QString::fromUtf16(kind.key));
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Unchecked);
        // Appended in the same pass as the item, so that the click handler can find the text by
        // the item's row.
        m_descriptions.append(collaborateText(u"description"_s, u"advanced"_s, section));
    }
    m_description = new QLabel(this);
    m_description->setObjectName(u"lblDescription"_s);
    m_description->setWordWrap(true);
    m_description->setMinimumHeight(48);
    m_description->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    auto* ok = new QPushButton(collaborateText(u"ok"_s, u"advanced"_s), this);
    ok->setObjectName(u"cmdOK"_s);
    ok->setDefault(true);
    auto* bottom = new QHBoxLayout;
    bottom->addStretch();
    bottom->addWidget(ok);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_list);
    layout->addWidget(m_description);
    layout->addLayout(bottom);
    resize(340, 330);

    m_list->setCurrentRow(0);
    // Selecting a row in code does not emit itemClicked, so the first description is set by hand.
    m_description->setText(m_descriptions.value(0));
    connect(m_list, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) {
        AppCalls::log(u"Collaborate.Advanced.Click"_s + item->data(Qt::UserRole).toString());
        m_description->setText(m_descriptions.value(m_list->row(item)));
    });
    connect(ok, &QPushButton::clicked, this, [this] {
        AppCalls::log(u"Collaborate.Advanced.OK"_s);
        accept();
    });
}

void frmCollaborateAdvanced::Init()
{
    // These row numbers follow the order of kKinds: 2 is `text`, 5 `orgcharts` and 6 the pyramids.
    // A kind inserted further up shifts them.
    m_list->item(2)->setHidden(!IncludeTopics);
    m_list->item(5)->setHidden(!IncludeOrgCharts);
    m_list->item(6)->setHidden(!IncludePyramids);
}

bool frmCollaborateAdvanced::isChecked(int position) const
{
    // QListWidget gives null for a row that does not exist, so position 0 or 10 answers false.
    const QListWidgetItem* item = m_list->item(position - 1);
    return item && item->checkState() == Qt::Checked;
}

bool frmCollaborateAdvanced::isShown(int position) const
{
    const QListWidgetItem* item = m_list->item(position - 1);
    return item && !item->isHidden();
}

qint32 frmCollaborateAdvanced::groupOf(int position)
{
    // Position 1 reads kKinds[0] and position 9 reads kKinds[8]; 0 or 10 gives -1. The bound must
    // follow the table's length.
    return position >= 1 && position <= 9 ? kKinds[position - 1].group : -1;
}

void frmCollaborateAdvanced::reject()
{
    // Closed from the frame or with Esc; the buttons do not come here.
    AppCalls::log(u"Collaborate.Advanced.Close"_s);
    QDialog::reject();
}

} // namespace WXN8_App::Collaborate
