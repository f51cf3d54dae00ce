/*
 * Binds a row collection to one definition sheet and offers the work that does not depend on the
 * kind of definition. A derived class calls bind, which finds the workbook through the builder's
 * master and opens a separate view on it. Removal, serializing and the family test then go through
 * those rows. Indexes run from 1 to Count().
 */
#include "WXN8_Workbook/definitions/DefinitionCollection.h"

#include "WXN8_Workbook/definitions/Builder.h"
#include "WXN8_Workbook/definitions/IBookviewMaster.h"
#include "WXN8_Workbook/helper/WorkbookHelper.h"

#include "platform/com/ComError.h"
#include "platform/sheet/View.h"

namespace WXN8_Workbook {

DefinitionCollection::DefinitionCollection() = default;
DefinitionCollection::~DefinitionCollection() = default;

void DefinitionCollection::bind(Builder& builder, const QString& sheetName, int keyColumn, int lastColumn, int startRow)
{
    // Set first because master() reads it on the next line.
    m_builder = &builder;
    platform::sheet::View* masterView = master().BookView();
    if (!masterView)
        throw com::ComError(com::ComError::ObjectVariableNotSet);
    auto view = std::make_unique<platform::sheet::View>();
    view->AttachBook(masterView->BookHandle());
    m_view = std::move(view);
    // InitCollection receives the view but no sheet name, so the sheet must be made current before
    // the call.
    m_view->setCurrentSheet(WorkbookHelper::SheetIndex(*m_view, sheetName, sheetName));
    m_rows.InitCollection(*m_view, keyColumn, lastColumn, startRow, QStringLiteral("PS_"));
}

Builder* DefinitionCollection::builder() const
{
    return m_builder;
}

IBookviewMaster& DefinitionCollection::master() const
{
    // The builder is held by a QPointer, which turns null when the builder is destroyed, so both
    // links are checked on each call.
    if (!m_builder || !m_builder->BookviewMaster())
        throw com::ComError(com::ComError::ObjectVariableNotSet);
    return *m_builder->BookviewMaster();
}

void DefinitionCollection::setUseLoadFormulas(bool on)
{
    m_useLoadFormulas = on;
    m_rows.setUseLoadFormulas(on);
}

void DefinitionCollection::RemoveAllData()
{
    // Going from the last to the first keeps the remaining indexes valid: with three rows,
    // removing 3 leaves 1 and 2 where they were.
    for (int index = Count(); index >= 1; --index) {
        const auto item = m_rows.ItemByIndex(index);
        if (!item)
            return;
        m_rows.RemoveItem(item->ID());
    }
}

QString DefinitionCollection::serializeRows(const QString& element, int serializeOptions, int level)
{
    QString text = WorkbookHelper::Indent(level) + u'<' + element + u'>';
    const int count = Count();
    for (int index = 1; index <= count; ++index) {
        const auto item = m_rows.ItemByIndex(index);
        // A missing item raises an error, so a list with a gap is not returned as if it were
        // whole.
        if (!item)
            throw com::ComError(com::ComError::ObjectVariableNotSet);
        text += u"\r\n" + item->SerializeAt(serializeOptions, level + 1);
    }
    return text + u"\r\n" + WorkbookHelper::Indent(level) + u"</" + element + u'>';
}

bool DefinitionCollection::isFamilyMember(const QString& key) const
{
    // Only a key whose second character is 0 needs a lookup: "A0xy" is a member when "A4xy" or
    // "A2xy" exists. The length test also protects at(1).
    if (key.size() < 2 || key.at(1) != u'0')
        return true;
    return m_rows.ItemExists(key.left(1) + u'4' + key.mid(2)) || m_rows.ItemExists(key.left(1) + u'2' + key.mid(2));
}

} // namespace WXN8_Workbook
