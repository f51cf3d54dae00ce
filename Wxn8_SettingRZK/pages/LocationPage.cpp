/*
 * Builds a scrolling column of labelled text boxes from the page's filtered "settings" rows and
 * writes what is typed back to the plan. Init creates the widgets once, and Validate reads the
 * rows again and pairs them with the boxes by position, so both go through the same filter. Labels
 * and boxes sit in an inner widget that slides behind a clipping view as the scroll bar moves.
 * Resizing only rearranges the existing rows, and a box that gains focus is scrolled into sight.
 */
#include "Wxn8_SettingRZK/pages/LocationPage.h"

#include "Wxn8_SettingRZK/context/PlanValues.h"
#include "Wxn8_SettingRZK/context/SettingSteps.h"
#include "Wxn8_SettingRZK/context/SuperResources.h"
#include "Wxn8_SettingRZK/pages/PageSupport.h"

#include "WXN8_Document/Document.h"
#include "Wxn8_TableWizard2/WizardCommon.h"
#include "common/Resources.h"
#include "platform/com/ComError.h"

#include <QtGui/QFocusEvent>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QScrollBar>

#include <algorithm>

using platform::xml::XmlNode;
using namespace Wxn8_TableWizard2::WizardCommon;

namespace Wxn8_SettingRZK {

namespace {

// Labels are kBoxLeft - 5 = 125 wide, which leaves a gap of 5 before the boxes start at 130.
constexpr int kBoxLeft = 130;
constexpr int kViewTop = 24;

// The page's "settings" element, filtered for the plan.
XmlNode settingRows(const std::shared_ptr<common::Resources>& item)
{
    XmlNode settings = item->item(QStringLiteral("settings"));
    if (settings.isNull())
        com::raise(com::ComError::ObjectVariableNotSet);
    // The filter works on this same node, so callers get only the rows left for the plan.
    SuperResources().Evaluate(settings);
    return settings;
}

} // namespace

// Each widget is the parent of a later one, so the members must stay declared in this order. The
// bar belongs to the view, not to the inner widget, and so does not scroll away with the rows.
LocationPage::LocationPage(const QString& name, QWidget* parent)
    : SetupPage(name, parent), m_header(new QLabel(this)), m_body(new QWidget(this)), m_view(new QWidget(m_body)),
      m_inner(new QWidget(m_view)), m_bar(new QScrollBar(Qt::Vertical, m_view))
{
    m_header->setObjectName(QStringLiteral("lblHeader"));
    m_header->setWordWrap(true);
    m_body->setObjectName(QStringLiteral("Picture3"));
    m_view->setObjectName(QStringLiteral("Picture1"));
    m_inner->setObjectName(QStringLiteral("Picture2"));
    m_bar->setObjectName(QStringLiteral("VScroll1"));
    m_view->move(0, kViewTop);
    connect(m_bar, &QScrollBar::valueChanged, this, [this] { ScrollInner(m_bar, m_inner); });
}

QString LocationPage::pHeader() const
{
    return m_header->text();
}

void LocationPage::setPHeader(const QString& header)
{
    FitLabel(m_header, width(), header);
}

void LocationPage::Init()
{
    // A second call returns here, which keeps text already typed in the boxes.
    if (m_initialized)
        return;
    m_initialized = true;
    SettingSteps::refreshResourceContext();
    const auto item = PageSupport::storedItem(objectName());
    setPHeader(item->ItemValue(QStringLiteral("header")));
    m_summary = item->ItemValue(QStringLiteral("title"));
    const XmlNode settings = settingRows(item);
    qDeleteAll(m_boxes);
    qDeleteAll(m_labels);
    m_boxes.clear();
    m_labels.clear();
    // The box widths below are taken from this width: 400 gives 400 - 130 - 10 = 260.
    m_inner->resize(std::max(0, m_view->width()), m_inner->height());
    int top = 0;
    for (const XmlNode& row : PageSupport::elements(settings)) {
        auto* box = new QLineEdit(m_inner);
        box->setObjectName(QStringLiteral("txtName"));
        box->installEventFilter(this);
        auto* label = new QLabel(row.text(), m_inner);
        label->setObjectName(QStringLiteral("lblName"));
        label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        // Box and label are appended together, so one index names the same row in both lists.
        m_boxes.append(box);
        m_labels.append(label);
        // A line that a plan of an earlier release does not keep starts empty.
        box->setText(PlanValues::text(PlanValues::setting(row.attribute(QStringLiteral("id")))));
        box->setAlignment(Qt::AlignLeft);
        box->setGeometry(kBoxLeft, top, std::max(0, m_inner->width() - kBoxLeft - 10), box->sizeHint().height());
        label->setGeometry(0, top, kBoxLeft - 5, box->height());
        // Qt keeps a child hidden when it is added to a parent that is already visible, until it
        // is shown.
        box->show();
        label->show();
        // With boxes 22 high, the rows start at 0, 26 and 52.
        top += box->height() + 4;
    }
    arrange();
}

void LocationPage::Validate()
{
    SettingSteps::refreshResourceContext();
    const XmlNode settings = settingRows(PageSupport::storedItem(objectName()));
    const QList<XmlNode> rows = PageSupport::elements(settings);
    // Row i belongs to box i; the double bound stops at the shorter list.
    for (qsizetype i = 0; i < rows.size() && i < m_boxes.size(); ++i) {
        const QString id = rows.at(i).attribute(QStringLiteral("id"));
        // A line the plan does not keep is added only once something is typed in it.
        if (PlanValues::hasSetting(id) || !m_boxes.at(i)->text().isEmpty())
            PlanValues::setSetting(id, m_boxes.at(i)->text());
    }
}

void LocationPage::resizeEvent(QResizeEvent* event)
{
    SetupPage::resizeEvent(event);
    arrange();
}

bool LocationPage::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::FocusIn) {
        // The cast pointer is only compared with the list; an object that is not one of the boxes
        // gives -1 and is passed on.
        const qsizetype index = m_boxes.indexOf(static_cast<QLineEdit*>(watched));
        if (index >= 0) {
            SettingSteps::document().LogEvent(QStringLiteral("Step.Location.GotFocus\t%1").arg(index + 1));
            EnsureVisible(m_boxes.at(index), m_bar);
        }
    }
    return SetupPage::eventFilter(watched, event);
}

// Works from the top down: the wrapped header's height depends on the page width, and the body,
// view and rows take their space from what remains.
void LocationPage::arrange()
{
    m_header->move(0, 0);
    FitLabel(m_header, width(), kKeepCaption);
    m_body->setGeometry(0, m_header->height(), width(), std::max(0, height() - m_header->height()));
    m_view->setGeometry(0, kViewTop, width(), std::max(0, m_body->height() - kViewTop));
    m_inner->resize(m_view->width(), m_inner->height());
    for (QLineEdit* box : m_boxes)
        box->resize(std::max(0, m_inner->width() - box->x() - 10), box->height());
    // The lower edge of the last label is the content height: at y 52 and 22 high it is 74, and 0
    // without rows.
    const int content = m_labels.isEmpty() ? 0 : m_labels.last()->y() + m_labels.last()->height();
    SetupScroll(m_bar, m_inner, m_view, content);
    // Widths are set again because SetupScroll is handed the inner widget and the boxes must match
    // the width it has afterwards.
    for (QLineEdit* box : m_boxes)
        box->resize(std::max(0, m_inner->width() - box->x() - 10), box->height());
}

} // namespace Wxn8_SettingRZK
