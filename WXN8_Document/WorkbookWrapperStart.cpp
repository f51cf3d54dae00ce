#include "WXN8_Document/WorkbookWrapper.h"

#include "WXN8_AcctgTables/PlanTables.h"
#include "WXN8_PlanData/interfaces/IData.h"
#include "WXN8_PlanData/interfaces/IcolPlanSettings.h"
#include "WXN8_PlanData/items/ValueItem.h"
#include "WXN8_Workbook/master/BookviewMaster.h"
#include "WXN8_Workbook/master/TableDBRangesItem.h"

#include "platform/com/ComError.h"
#include "platform/com/Variant.h"
#include "platform/xml/XmlDocument.h"
#include "platform/xml/XmlEscape.h"

#include <QtCore/QHash>

using namespace Qt::StringLiterals;
using platform::xml::XmlDocument;
using platform::xml::XmlNode;

namespace WXN8_Document {

namespace {

/**
 * The tables as the open workbook holds them: a plan kept in a document holds its tables' cells nowhere else. Each
 * table is read once, as it stood before the move; what is handed back is written into the workbook at `write`, so
 * that two tables over the same cells never move them twice.
 */
class WorkbookTables : public WXN8_AcctgTables::PlanTables
{
public:
    explicit WorkbookTables(WXN8_Workbook::BookviewMaster& master) : m_master(master) {}

    QString tableText(const QString& id) override
    {
        if (const auto handed = m_handed.constFind(id); handed != m_handed.cend())
            return *handed;
        const XmlNode blocks = m_master.TableBlocks(id);
        if (blocks.isNull())
            com::raise(com::ComError::ObjectVariableNotSet);
        const QString text =
            u"<tableitem id=\""_s + platform::xml::escapeAttribute(id) + u"\">"_s + blocks.xml() + u"</tableitem>"_s;
        m_handed.insert(id, text);
        return text;
    }
    QStringList tableIds() override
    {
        QStringList ids;
        for (const WXN8_Workbook::TableDBRangesItemPtr& entry : m_master.tableRegistry())
            ids << entry->ID;
        return ids;
    }
    void deserialize(const QString& text) override
    {
        XmlDocument batch;
        if (!batch.loadXML(text))
            return;
        const XmlNode root = batch.documentElement();
        QList<XmlNode> items;
        if (root.nodeName() == u"tableitem"_s)
            items << root;
        for (XmlNode child = root.firstChild(); !child.isNull(); child = child.nextSibling()) {
            if (child.nodeName() == u"tableitem"_s)
                items << child;
        }
        for (const XmlNode& item : items) {
            const QString id = item.attribute(u"id"_s);
            m_handed.insert(id, item.xml());
            if (!m_changed.contains(id))
                m_changed << id;
        }
    }
    /** Writes the tables handed back into the workbook. */
    void write()
    {
        for (const QString& id : std::as_const(m_changed)) {
            XmlDocument item;
            if (item.loadXML(m_handed.value(id)))
                m_master.LoadTableBlocks(id, item.documentElement().selectSingleNode(u"tableblocks"_s));
        }
    }

private:
    WXN8_Workbook::BookviewMaster& m_master;
    QHash<QString, QString> m_handed; // each table's text as read, or as handed back
    QStringList m_changed;
};

} // namespace

WXN8_AcctgTables::StartMoved WorkbookWrapper::FollowStart(const WXN8_AcctgTables::PlanStart& from,
                                                          const QStringList& before)
{
    if (!m_planData || !m_planData->Data() || !m_master)
        return {};
    WXN8_AcctgTables::PlanStart now;
    try {
        const auto settings = m_planData->Data()->PlanSettings();
        now = {com::CInt(settings->Item(u"StartingMonth"_s)->Value()),
               com::CInt(settings->Item(u"StartingYear"_s)->Value())};
    } catch (const std::exception&) {
        return {};
    }
    if (from.monthsTo(now) == 0 && before.isEmpty())
        return {};
    // Every table's cells as the workbook holds them, the figures moved there; the plan's tables take them at the
    // next save, as any edit.
    setIsDirty(true);
    WorkbookTables tables(*m_master);
    WXN8_AcctgTables::putBack(tables, before);
    // The months that come into the plan take the inputs of the month next to them, as Edit, Fill gives them.
    WXN8_AcctgTables::StartMoved moved = WXN8_AcctgTables::moveWithStart(tables, from, now, {}, true);
    tables.write();
    UpdatePlanSettingRanges();
    m_master->Recalc();
    if (!m_item.isEmpty() && tableItem(m_item))
        setItem(m_item);
    return moved;
}

} // namespace WXN8_Document
