/*
 * Shows one column of a workbook range for editing, set up from the resource item that bears the
 * page's object name. Init() reads the evaluated item, resolves its range names against the open
 * book and hands headings, columns and display factor to the embedded commonEditColumn. pSummary()
 * reads a single cell of the same data range and formats it with a shortened form of that cell's
 * mask. Both go through rangeNamed(), so the summary and the editor agree on the range.
 */
#include "Wxn8_SettingRZK/pages/ColumnPage.h"

#include "Wxn8_SettingRZK/context/PlanValues.h"
#include "Wxn8_SettingRZK/context/SettingSteps.h"
#include "Wxn8_SettingRZK/pages/PageSupport.h"

#include "WXN8_Document/Document.h"
#include "WXN8_Document/WorkbookWrapper.h"
#include "WXN8_PlanData/plan/PlanDataEnums.h"
#include "WXN8_Workbook/master/BookviewMaster.h"
#include "Wxn8_TableWizard2/BodyWorkbook.h"
#include "Wxn8_TableWizard2/commonEditColumn.h"
#include "common/Resources.h"
#include "platform/com/ComError.h"
#include "platform/com/Variant.h"
#include "platform/sheet/Book.h"
#include "platform/sheet/View.h"
#include "platform/xml/XmlNode.h"

#include <QtGui/QResizeEvent>

namespace Wxn8_SettingRZK {

// The body is created with this page as its parent, so Qt deletes it together with the page.
ColumnPage::ColumnPage(const QString& name, Mode mode, QWidget* parent)
    : SetupPage(name, parent), m_mode(mode), m_body(new Wxn8_TableWizard2::commonEditColumn(this))
{
    m_body->setObjectName(QStringLiteral("commonEditColumn1"));
}

QString ColumnPage::pTitle() const
{
    // Points the lookup at the current template first, since the title is read from whatever
    // folder and locale were set last.
    SettingSteps::refreshResourceContext();
    return SettingSteps::pageItem(objectName())->ItemValue(QStringLiteral("title"));
}

// Keeps the positive section of a mask, without its padding: "[$$-1009]#,##0.00_);(#,##0.00)"
// becomes "$#,##0.00_);(#,##0.00)", then "$#,##0.00_)" at the first ";", then "$#,##0.00" at the
// first "_".
QString ColumnPage::reducedMask(const QString& mask)
{
    QString reduced = mask;
    reduced.remove(QStringLiteral("[$-809]"));
    reduced.replace(QStringLiteral("[$$-1009]"), QStringLiteral("$"));
    reduced = reduced.section(u';', 0, 0);
    return reduced.section(u'_', 0, 0);
}

QString ColumnPage::rangeNamed(const std::shared_ptr<common::Resources>& item, const QString& id)
{
    const QString chosen = item->ItemValue(id);
    auto* workbook = SettingSteps::document().Workbook();
    auto* master = workbook ? workbook->BookViewMaster() : nullptr;
    // The chosen name is used when the book defines it, and also when there is no open book to
    // check it against.
    if (!master || !master->BookView() || master->BookView()->book().hasName(chosen))
        return chosen;
    for (auto child = item->Root().firstChild(); !child.isNull(); child = child.nextSibling()) {
        // The book lacks the chosen name, so the general entry is taken: the first child with this
        // id and no setting condition. Its name is not checked against the book.
        if (child.isElement() && child.attribute(QStringLiteral("id")) == id &&
            !child.hasAttribute(QStringLiteral("setting")))
            return child.text();
    }
    return chosen;
}

QString ColumnPage::pSummary()
{
    const auto item = PageSupport::evaluatedItem(objectName(), false);
    const QString range = rangeNamed(item, QStringLiteral("data-rangeid"));
    const qint32 row = com::CLng(item->ItemValue(QStringLiteral("data-row")));
    const qint32 column = com::CLng(item->ItemValue(QStringLiteral("name-column")));
    auto* workbook = SettingSteps::document().Workbook();
    if (!workbook)
        return item->ItemValue(QStringLiteral("name")); // a plan without its workbook still shows its summary
    // Mask and value come from the same cell, so the figure is shown in that cell's own format.
    const QString mask = reducedMask(workbook->GetFormatMask(range, row, column));
    const QVariant value = workbook->GetRangeValues(range, row, column);
    return item->ItemValue(QStringLiteral("name")) + u' ' + Wxn8_TableWizard2::BodyWorkbook::formatByMask(value, mask);
}

QString ColumnPage::dataRange() const
{
    return rangeNamed(PageSupport::evaluatedItem(objectName(), false), QStringLiteral("data-rangeid"));
}

void ColumnPage::Init()
{
    // In EveryTime mode the page is filled again on each call; in the other modes only the first
    // call fills it, and later calls return at once.
    if (m_mode != Mode::EveryTime) {
        if (m_initialized)
            return;
        m_initialized = true;
    }
    const auto item = PageSupport::evaluatedItem(objectName());
    PageSupport::enter(item);
    m_body->setPHeader(item->ItemValue(QStringLiteral("header")));
    if (m_mode == Mode::OnceWithSuffix)
        m_body->setPSuffix(item->ItemValue(QStringLiteral("suffix")));
    m_body->setPName(item->ItemValue(QStringLiteral("name")));
    // The example of a refused figure is written in the plan's own currency.
    const QString currency =
        PlanValues::text(PlanValues::otherSetting(WXN8_PlanData::prefTables, QStringLiteral("currencysymbol")));
    // The message comes from the shared "main" item, not from this page's own, and "$" stands in
    // when the plan has no currency symbol.
    m_body->setPNotANumber(
        SettingSteps::pageItem(QStringLiteral("main"))
            ->ItemValue(QStringLiteral("notanumber"))
            .replace(QStringLiteral("#currency#"), currency.isEmpty() ? QStringLiteral("$") : currency));
    // Header, names and the refused-figure message are set before the body is initialised with its
    // ranges. The columns are converted to integers, the display factor to a double.
    m_body->Init(rangeNamed(item, QStringLiteral("name-rangeid")),
                 com::CInt(item->ItemValue(QStringLiteral("name-column"))),
                 rangeNamed(item, QStringLiteral("data-rangeid")),
                 com::CInt(item->ItemValue(QStringLiteral("data-column"))),
                 com::CDbl(item->ItemValue(QStringLiteral("display-factor"))));
}

void ColumnPage::resizeEvent(QResizeEvent* event)
{
    SetupPage::resizeEvent(event);
    // No layout manages the body, so it is stretched over the whole page at each resize.
    m_body->setGeometry(rect());
}

} // namespace Wxn8_SettingRZK
