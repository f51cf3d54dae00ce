#include "WXN8_Workbook/definitions/TableDefinitions.h"

#include "WXN8_Workbook/definitions/Builder.h"
#include "WXN8_Workbook/definitions/BuilderDialogs.h"
#include "WXN8_Workbook/definitions/IBookviewMaster.h"

#include "platform/com/ComError.h"
#include "platform/sheet/View.h"
#include "platform/xml/XmlDocument.h"

namespace WXN8_Workbook {

using namespace WorkbookHelper;
using platform::sheet::View;
using platform::xml::XmlNode;

namespace {

const QString kSheetName = QStringLiteral("Table Definitions");

IBookviewMaster& masterOf(Builder* builder)
{
    if (!builder || !builder->BookviewMaster())
        throw com::ComError(com::ComError::ObjectVariableNotSet);
    return *builder->BookviewMaster();
}

/** The id of the family member named by digit (the id's second character). */
QString memberKey(const QString& key, QChar digit)
{
    return key.left(1) + digit + key.mid(2);
}

} // namespace

TableDefinitions::TableDefinitions()
{
    m_rows.setIsTableDefinitions(true);
    connect(&m_rows, &MovingCollectionWxn6::GetNewObject, this, &TableDefinitions::supplyItem);
}

TableDefinitions::~TableDefinitions() = default;

void TableDefinitions::Init(Builder& builder)
{
    m_builder = &builder;
    View* master = masterOf(&builder).BookView();
    if (!master)
        throw com::ComError(com::ComError::ObjectVariableNotSet);
    auto view = std::make_unique<View>();
    view->AttachBook(master->BookHandle());
    m_view = std::move(view);
    m_view->setCurrentSheet(SheetIndex(*m_view, kSheetName, kSheetName));
    m_rows.InitCollection(*m_view, 3, 25, 2, QStringLiteral("PS_"));
}

void TableDefinitions::supplyItem(MovingCollectionWxn6::ItemPtr& newObject)
{
    if (m_item)
        disconnect(m_item.get(), nullptr, this, nullptr);
    m_item = std::make_shared<TableDefItem>();
    connect(m_item.get(), &TableDefItem::DetermineIsPAVobject, this, &TableDefinitions::determineIsPAVobject);
    connect(m_item.get(), &TableDefItem::GetDBARangeInfo, this, &TableDefinitions::getDBARangeInfo);
    connect(m_item.get(), &TableDefItem::GetInsertRulesObject, this, &TableDefinitions::getInsertRulesObject);
    connect(m_item.get(), &TableDefItem::GetSelection, this, &TableDefinitions::getSelection);
    newObject = m_item;
}

void TableDefinitions::setUseLoadFormulas(bool on)
{
    m_useLoadFormulas = on;
    m_rows.setUseLoadFormulas(on);
}

TableDefinitions::ItemPtr TableDefinitions::Item(const QString& key)
{
    return std::dynamic_pointer_cast<TableDefItem>(m_rows.Item(key));
}

TableDefinitions::ItemPtr TableDefinitions::ItemByIndex(int index)
{
    return std::dynamic_pointer_cast<TableDefItem>(m_rows.ItemByIndex(index));
}

TableDefinitions::ItemPtr TableDefinitions::ItemByPropertyValue(const QString& prop, const QString& propValue)
{
    return std::dynamic_pointer_cast<TableDefItem>(m_rows.ItemByPropertyValue(prop, propValue));
}

int TableDefinitions::Count() const
{
    return m_rows.Count();
}

void TableDefinitions::Remove(const QString& key)
{
    m_rows.RemoveItem(key);
}

void TableDefinitions::RemoveAllData()
{
    for (int index = Count(); index >= 1; --index) {
        const ItemPtr item = ItemByIndex(index);
        if (!item)
            return;
        m_rows.RemoveItem(item->ID());
    }
}

TableDefinitions::ItemPtr TableDefinitions::Add(const QString& key, const QString& title, const QString& worksheetName)
{
    QString worksheet = worksheetName;
    if (worksheet.isEmpty() && m_builder && m_view)
        worksheet = m_builder->dialogs().chooseWorksheet(*m_view, title);
    if (worksheet.isEmpty())
        return nullptr;
    IBookviewMaster& master = masterOf(m_builder);
    const ItemPtr item = std::dynamic_pointer_cast<TableDefItem>(m_rows.AddNew(key, title, worksheet));
    if (!item)
        throw com::ComError(
            com::ComError::ObjectVariableNotSet, QStringLiteral("TableDefinitions"), u"No definition row for " + key);
    m_rows.DefineRange(key, 19, u"dba_" + key, QStringLiteral("Future LastSavedID"));
    m_view->setCurrentSheet(SheetIndex(*m_view, worksheet, worksheet));

    QString templateId;
    if (m_builder->UseDialogs())
        templateId = m_builder->dialogs().chooseTemplate(*m_builder);
    QString displayRange;
    if (!templateId.isEmpty()) {
        master.Execute(QStringLiteral("ApplyTableTemplate"), {key, templateId, worksheet});
        View& masterView = *master.BookView();
        int row = 0;
        int col = 0;
        UsedExtent(masterView, row, col);
        masterView.SelectRange(1, 1, row, col);
        const QString reference = masterView.Selection();
        masterView.SelectRange(1, 1, 1, 1);
        displayRange = SheetReference(worksheet, reference);
    } else {
        displayRange = SheetReference(worksheet, QStringLiteral("$A$1:$F$20"));
    }
    m_view->setDefinedName(u"table_" + key, displayRange);
    item->RangeNames = std::make_shared<StringCollection>();
    item->RangeNames->add(u"table_" + key);
    item->dbRangeGroupName = u"dba_" + key;
    Save(item);
    master.RefreshTableTitles();
    return item;
}

void TableDefinitions::Save(const ItemPtr& item)
{
    if (!item)
        return;
    const QString id = item->ID();
    ItemPtr stored;
    try {
        stored = Item(id);
    } catch (const std::exception&) {
    }
    if (!stored)
        stored = item;
    try {
        m_rows.Save(id, item);
    } catch (const std::exception&) {
    }
    try {
        IBookviewMaster& master = masterOf(m_builder);
        if (stored->Title() != item->Title())
            master.RefreshTableTitles();
        else
            master.RefreshTableDefinition(id);
    } catch (const std::exception&) {
    }
}

QString TableDefinitions::Serialize(int serializeOptions, int level)
{
    QString text = Indent(level) + u"<tableDefinitions>";
    const int count = Count();
    for (int index = 1; index <= count; ++index) {
        const ItemPtr item = ItemByIndex(index);
        if (!item)
            throw com::ComError(com::ComError::ObjectVariableNotSet);
        text += u"\r\n" + item->Serialize(serializeOptions, level + 1);
    }
    return text + u"\r\n" + Indent(level) + u"</tableDefinitions>";
}

void TableDefinitions::determineIsPAVobject(const QString& key, bool& pav)
{
    if (key.size() < 2 || key.at(1) != u'0') {
        pav = true;
        return;
    }
    pav = m_rows.ItemExists(memberKey(key, u'4')) || m_rows.ItemExists(memberKey(key, u'2'));
}

void TableDefinitions::getDBARangeInfo(const QString& dbaRange, StringCollectionPtr& ranges, QString& lastSavedID)
{
    if (dbaRange.isEmpty() || !m_view)
        return;
    try {
        m_view->setSelection(dbaRange);
    } catch (const std::exception&) {
        return;
    }
    try {
        for (int row = m_view->SelectionTopRow(); row <= m_view->SelectionBottomRow(); ++row) {
            for (int col = m_view->SelectionLeftColumn(); col <= m_view->SelectionRightColumn(); ++col) {
                const QString text = m_view->CellText(row, col);
                if (text.left(2).toUpper() == u"DB") {
                    if (!ranges->contains(text))
                        ranges->add(text, text);
                } else {
                    lastSavedID = text;
                }
            }
        }
    } catch (const std::exception&) {
    }
}

void TableDefinitions::getInsertRulesObject(const QString&, StringCollectionPtr& rangeNames, XmlNode& rules)
{
    if (!rangeNames || !m_view)
        return;
    for (const QString& name : *rangeNames) {
        try {
            m_view->setSelection(name);
            const QString group = m_view->CellText(m_view->SelectionTopRow(), 35);
            if (!group.contains(u"insertgroup", Qt::CaseInsensitive))
                continue;
            m_view->setSelection(group);
            bool member = false;
            QStringList others;
            const int col = m_view->SelectionLeftColumn();
            for (int row = m_view->SelectionTopRow(); row <= m_view->SelectionBottomRow(); ++row) {
                const QString text = m_view->CellText(row, col);
                if (text == name)
                    member = true;
                else
                    others << text;
            }
            if (!member)
                continue;
            bool present = false;
            for (XmlNode node = rules.firstChild(); !node.isNull(); node = node.nextSibling()) {
                if (node.isElement() && node.nodeName() == u"duplicateInsertRule" &&
                    node.attribute(QStringLiteral("id")) == name)
                    present = true;
            }
            if (present)
                continue;
            XmlNode rule = rules.ownerDocument().createElement(QStringLiteral("duplicateInsertRule"));
            rule.setAttribute(QStringLiteral("id"), name);
            rule.setText(others.join(u','));
            rules.appendChild(rule);
        } catch (const std::exception&) {
        }
    }
}

void TableDefinitions::getSelection(
    const QString& rangeName, qint32& row1, qint32& col1, qint32& row2, qint32& col2, bool& failed)
{
    try {
        m_view->setSelection(rangeName);
        m_view->GetSelectionBounds(0, row1, col1, row2, col2);
    } catch (const std::exception&) {
        failed = true;
    }
}

} // namespace WXN8_Workbook
