/*
 * Turns whatever a caller hands in as an item set into a list of outline nodes and instructions,
 * and sets the switches that say what the document contains. PrepareItemSet drives it: it resets
 * the switches, tries the set as a print job in XML, and otherwise reads the switches from the
 * outline, a list or a single node. The results are kept in the Use... members and in m_job, which
 * the exports read later. The reset therefore has to come first and the stored print settings are
 * loaded last.
 */
#include "WXN8_App/Publish/PublishWrapper.h"

#include "WXN8_App/Publish/ItemSet.h"
#include "WXN8_App/Publish/PublishSteps.h"

#include "WXN8_PlanData/interfaces/IData.h"
#include "WXN8_PlanData/interfaces/IcolPlanSettings.h"
#include "WXN8_PlanData/items/ValueItem.h"
#include "WXN8_PlanData/outline/OutlineNodeItem.h"
#include "WXN8_PlanData/outline/OutlineNodes.h"
#include "WXN8_PlanData/outline/PlanOutline.h"
#include "platform/com/Variant.h"
#include "platform/xml/XmlDocument.h"

// The item set of a job brought into shape, and the switches it gives: what the document holds.

using namespace Qt::StringLiterals;
using platform::xml::XmlNode;
using WXN8_PlanData::OutlineNodeItem;

namespace WXN8_App::Publish {

namespace {

/** The word a print job's item gets for its node's type; empty for types that set no switch. */
QString typeWord(qint32 nodeType)
{
    // The words are matched elsewhere as written: ParsePrintJob looks for "appendix" and
    // BuildJobItemSet for "table", so changing one here means changing it there.
    switch (nodeType) {
    case WXN8_PlanData::nodeTOC:
        return u"toc"_s;
    case WXN8_PlanData::nodeAppendix:
        return u"appendix"_s;
    case WXN8_PlanData::nodeLegalPage:
        return u"legalpage"_s;
    case WXN8_PlanData::nodeCoverPage:
        return u"coverpage"_s;
    case WXN8_PlanData::nodeChart:
        return u"chart"_s;
    case WXN8_PlanData::nodeTopic:
        return u"topic"_s;
    case WXN8_PlanData::nodeTable:
        return u"table"_s;
    case WXN8_PlanData::nodeOrgChart:
    case WXN8_PlanData::nodeStrategyPyramid:
        return u"treechart"_s;
    default:
        return QString();
    }
}

/** Whether any element of that name in the job's document has the attribute with exactly that value. */
bool anyWithAttribute(const XmlNode& element, const QString& name, const QString& attribute, const QString& value)
{
    // The leading slashes search the whole document, not just what lies below the given element.
    for (const XmlNode& node : element.selectNodes(u"//"_s + name)) {
        if (node.attribute(attribute) == value)
            return true;
    }
    return false;
}

// Answers true when the walk fails, so callers that combine it with a print option let the option
// decide.
bool hasNodeType(const WXN8_PlanData::OutlineNodes& list, qint32 nodeType)
{
    try {
        for (const auto& node : list.items()) {
            if (node->NodeType() == nodeType)
                return true;
        }
        return false;
    } catch (const std::exception&) {
        // A list that cannot be walked has the setting read.
        return true;
    }
}

// Keeps the order of first appearance; a table named twice is listed once.
void addOnce(QStringList& ids, const QString& id)
{
    if (!ids.contains(id))
        ids << id;
}

} // namespace

// itemSet is changed in place: a print job is replaced by its list of nodes and instructions, or
// by the outline's node list when the job asks for the whole outline.
void PublishWrapper::PrepareItemSet(QVariant& itemSet)
{
    // The lists and switches are members and outlast a job. The steps below mostly turn switches
    // on, so anything left from the previous job would show up in this one.
    m_job.AppendixTableIDs.clear();
    m_job.BodyTableIDs.clear();
    UseCoverPage = UseLegalPage = UseTables = UseCharts = UseOrgCharts = UsePyramids = false;
    UseTOC = UseTOCIncludeTablesCharts = UseAppendix = false;
    m_job.TOCOnly = m_job.FitToPage = m_job.ItemSetIsOutline = false;
    bool parsed = false;
    // parsed stays false if the step fails, so ReadPrintOptions then gets its turn.
    skipping([&] { parsed = ParsePrintJob(itemSet); });
    if (!parsed)
        skipping([&] { ReadPrintOptions(itemSet); });
    skipping([&] { LoadPrintSettings(); });
    // A plan without the setting uses the standard term.
    m_job.StandardTerm = true;
    skipping([&] {
        if (const auto setting = need(need(m_data).PlanSettings()).Item(u"StandardTerm"_s))
            m_job.StandardTerm = com::CBool(setting->Value());
    });
}

// True means the job was read and its switches are set. False sends PrepareItemSet on to
// ReadPrintOptions, either because itemSet is no print job or because it was replaced by the whole
// outline, whose switches come from the print options.
bool PublishWrapper::ParsePrintJob(QVariant& itemSet)
{
    platform::xml::XmlDocument document;
    XmlNode element = ItemSet::element(itemSet);
    // Only text that contains the printjob tag is parsed; other strings, such as a lone
    // instruction, are left for ReadPrintOptions.
    if (element.isNull() && itemSet.typeId() == QMetaType::QString &&
        itemSet.toString().contains(u"<printjob"_s, Qt::CaseInsensitive) && document.loadXML(itemSet.toString()))
        element = document.documentElement();
    if (element.isNull()) {
        if (!UseTOC)
            m_job.TOCOnly = false;
        return false;
    }
    try {
        if (!element.selectSingleNode(u"//publishoutline"_s).isNull()) {
            // The false result is intended: ReadPrintOptions then finds a node list and takes the
            // switches from the stored options.
            itemSet = com::fromObject(need(m_outline).Nodes());
            return false;
        }
        const XmlNode head = element.selectSingleNode(u"//head"_s);
        const XmlNode body = element.selectSingleNode(u"//body"_s);
        if (body.isNull()) {
            // A job that names no items prints nothing (not the whole plan's contents).
            qCWarning(lcPublishJob) << "A print job without a body was given: nothing is published";
            itemSet = QVariantList();
            m_job.TOCOnly = false;
            return true;
        }
        // Has to run before the search for appendix items and before BuildJobItemSet, since both
        // read the type attribute it writes.
        TagJobItems(body);
        if (!head.isNull()) {
            if (anyWithAttribute(element, u"instruction"_s, u"action"_s, u"includetoc"_s)) {
                UseTOC = true;
                // TagJobItems leaves TOCOnly true for a body without items, so a job holding
                // nothing but the instruction is taken out of that case here.
                if (element.selectSingleNode(u"//item"_s).isNull())
                    m_job.TOCOnly = false;
            }
            if (anyWithAttribute(element, u"instruction"_s, u"action"_s, u"includeappendix"_s))
                UseAppendix = true;
        }
        if (anyWithAttribute(element, u"item"_s, u"type"_s, u"appendix"_s))
            UseAppendix = true;
        itemSet = BuildJobItemSet(body);
    } catch (const std::exception& error) {
        qCDebug(lcPublishJob) << "The print job was not read:" << error.what();
        return false;
    }
    // A job without a table of contents cannot be a contents-only job, even if no item cleared the
    // flag.
    if (!UseTOC)
        m_job.TOCOnly = false;
    return true;
}

// Looks up each item of the body in the outline, sets the switch for its node type and writes the
// type's word back into the job. Items whose ID is not found keep the attributes they came with.
void PublishWrapper::TagJobItems(const XmlNode& body)
{
    // Assumed true until an item of another known type clears it. Two contents items leave it
    // true; one contents item and one chart make it false.
    m_job.TOCOnly = true;
    for (XmlNode child = body.firstChild(); !child.isNull(); child = child.nextSibling()) {
        if (!child.isElement() || child.nodeName() != u"item"_s)
            continue;
        const auto node = FindNode(child.attribute(u"id"_s));
        if (!node)
            continue;
        const qint32 type = node->NodeType();
        switch (type) {
        case WXN8_PlanData::nodeTOC:
            UseTOC = true;
            break;
        case WXN8_PlanData::nodeAppendix:
            UseAppendix = true;
            break;
        case WXN8_PlanData::nodeLegalPage:
            UseLegalPage = true;
            break;
        case WXN8_PlanData::nodeCoverPage:
            UseCoverPage = true;
            break;
        case WXN8_PlanData::nodeChart:
            UseCharts = true;
            break;
        case WXN8_PlanData::nodeTable:
            UseTables = true;
            // Fit to page is one flag for the whole job, so a single table with this style turns
            // it on.
            if (child.attribute(u"style"_s) == u"fittopage"_s)
                m_job.FitToPage = true;
            break;
        case WXN8_PlanData::nodeOrgChart:
            UseOrgCharts = true;
            break;
        case WXN8_PlanData::nodeStrategyPyramid:
            UsePyramids = true;
            break;
        default:
            break;
        }
        const QString word = typeWord(type);
        if (word.isEmpty())
            continue;
        if (type != WXN8_PlanData::nodeTOC)
            m_job.TOCOnly = false;
        child.setAttribute(u"type"_s, word);
    }
}

// Keeps the order of the body: items become node objects, instructions stay as XML text, and other
// elements are dropped.
QVariantList PublishWrapper::BuildJobItemSet(const XmlNode& body)
{
    QVariantList items;
    for (XmlNode child = body.firstChild(); !child.isNull(); child = child.nextSibling()) {
        if (!child.isElement())
            continue;
        // Each child is handled in its own step, so one that fails is left out and the rest still
        // follow.
        skipping([&] {
            if (child.nodeName() == u"item"_s) {
                const QString id = child.attribute(u"id"_s);
                const auto node = FindNode(id);
                if (child.attribute(u"type"_s) == u"table"_s) {
                    // The style decides the list: a table styled "appendix" goes to
                    // AppendixTableIDs and turns the appendix on, any other style or none puts it
                    // in BodyTableIDs. The ID is listed even when no node is found for it.
                    if (child.attribute(u"style"_s) == u"appendix"_s) {
                        UseAppendix = true;
                        addOnce(m_job.AppendixTableIDs, id);
                    } else {
                        addOnce(m_job.BodyTableIDs, id);
                    }
                }
                if (node)
                    items << com::fromObject(std::static_pointer_cast<QObject>(node));
            } else if (child.nodeName() == u"instruction"_s) {
                items << child.xml();
            }
        });
    }
    return items;
}

// Handles four shapes in turn: plain text, the outline's node list, a list of members, and a
// single node. Only the node list reads the stored print options.
void PublishWrapper::ReadPrintOptions(const QVariant& itemSet)
{
    if (!ItemSet::isObject(itemSet)) {
        if (com::CStr(itemSet).contains(u"fittopage"_s))
            m_job.FitToPage = true;
        return;
    }
    if (const auto list = ItemSet::nodeList(itemSet)) {
        // Both have to hold, the page being in the outline and the option being on. The option is
        // not read when the outline has no such page.
        UseCoverPage = hasNodeType(*list, WXN8_PlanData::nodeCoverPage) && printOption(u"includecover"_s, true);
        UseLegalPage = hasNodeType(*list, WXN8_PlanData::nodeLegalPage) && printOption(u"includelegal"_s, true);
        if (hasNodeType(*list, WXN8_PlanData::nodeTOC)) {
            UseTOC = printOption(u"includetoc"_s, true);
            UseTOCIncludeTablesCharts = printOption(u"includetocTablesCharts"_s, false);
        } else {
            UseTOC = false;
        }
        // Tables, charts and pyramids follow their options alone; the outline is not searched for
        // them.
        UseTables = printOption(u"includetables"_s, true);
        UseCharts = printOption(u"includecharts"_s, true);
        UseOrgCharts = printOption(u"includeorgcharts"_s, true);
        UsePyramids = printOption(u"includepyramids"_s, true);
        UseAppendix = printOption(u"includeappendix"_s, true);
        // The outline is searched only when the option is on; without an appendix node the switch
        // goes off again.
        if (UseAppendix)
            UseAppendix = hasNodeType(*list, WXN8_PlanData::nodeAppendix);
        m_job.TOCOnly = false;
        m_job.FitToPage = false;
        m_job.ItemSetIsOutline = true;
        return;
    }
    if (const auto members = ItemSet::members(itemSet)) {
        m_job.TOCOnly = true;
        for (const QVariant& member : *members) {
            if (ItemSet::isObject(member)) {
                ApplyNodeOptions(member);
                continue;
            }
            if (member.typeId() != QMetaType::QString)
                continue;
            const QString text = member.toString();
            // The opening bracket and the word make 12 characters. Comparing in capitals accepts
            // any spelling of the tag, while the words searched for below have to be in lower
            // case.
            if (text.left(12).toUpper() != u"<INSTRUCTION"_s)
                continue;
            if (text.contains(u"fittopage"_s)) {
                m_job.TOCOnly = false;
                m_job.FitToPage = true;
            } else if (text.contains(u"landscape"_s) || text.contains(u"appendix"_s) ||
                       text.contains(u"excludetoc"_s) || text.contains(u"excludeportraittables"_s)) {
                m_job.TOCOnly = false;
            }
        }
        return;
    }
    ApplyNodeOptions(itemSet);
}

// Turns on the switch for one node and never turns one off, so calls for several members add up.
// Only a contents node leaves TOCOnly as it was.
void PublishWrapper::ApplyNodeOptions(const QVariant& item)
{
    OutlineNodeItem* node = ItemSet::node(item);
    if (!node)
        return;
    switch (node->NodeType()) {
    case WXN8_PlanData::nodeAppendix:
        UseAppendix = true;
        m_job.TOCOnly = false;
        break;
    case WXN8_PlanData::nodeCoverPage:
        UseCoverPage = true;
        m_job.TOCOnly = false;
        break;
    case WXN8_PlanData::nodeLegalPage:
        UseLegalPage = true;
        m_job.TOCOnly = false;
        break;
    case WXN8_PlanData::nodeTOC:
        UseTOC = true;
        break;
    case WXN8_PlanData::nodeTable: {
        UseTables = true;
        m_job.TOCOnly = false;
        bool appendix = false;
        // A table with no parent, or that is its own parent, belongs to the body. Otherwise the
        // parent's type decides: under a topic it goes to the body list, under an appendix node to
        // the appendix list.
        if (node->ID() != node->ParentID() && !node->ParentID().isEmpty()) {
            // A parent that cannot be looked up makes an appendix table as well.
            appendix = true;
            skipping([&] {
                const auto parent = need(need(m_outline).Nodes()).Item(node->ParentID());
                appendix = !parent || parent->NodeType() == WXN8_PlanData::nodeAppendix;
            });
        }
        if (appendix) {
            UseAppendix = true;
            addOnce(m_job.AppendixTableIDs, node->ID());
        } else {
            addOnce(m_job.BodyTableIDs, node->ID());
        }
        break;
    }
    case WXN8_PlanData::nodeChart:
        UseCharts = true;
        m_job.TOCOnly = false;
        break;
    case WXN8_PlanData::nodeOrgChart:
        UseOrgCharts = true;
        m_job.TOCOnly = false;
        break;
    case WXN8_PlanData::nodeStrategyPyramid:
        UsePyramids = true;
        m_job.TOCOnly = false;
        break;
    default:
        m_job.TOCOnly = false;
        break;
    }
}

// Each value has a default for plans that do not store it. The table style falls back to "100";
// the exports compare it with "1000" to choose the wysiwyg options.
void PublishWrapper::LoadPrintSettings()
{
    m_job.ChapterPageBreaks = printOption(u"chapterpagebreaks"_s, false);
    m_job.IncludeYears = printOption(u"includeyears"_s, false);
    m_job.IncludeQuarters = printOption(u"includequarters"_s, false);
    m_job.DefaultTableStyle = com::CStr(GetValue(u"defaultTableStyle"_s, u"100"_s));
}

bool PublishWrapper::printOption(const QString& key, bool defaultValue)
{
    return com::CBool(GetValue(key, defaultValue));
}

// Searches the outline's nodes first and its qualified items second, and gives null when neither
// has the ID, so callers have to test the result.
std::shared_ptr<OutlineNodeItem> PublishWrapper::FindNode(const QString& id) const
{
    std::shared_ptr<OutlineNodeItem> node;
    // The two lookups are separate steps, so a failure in the first one still lets the second run.
    skipping([&] { node = need(need(m_outline).Nodes()).Item(id); });
    if (!node)
        skipping([&] { node = need(need(m_outline).QualifiedItems()).Item(id); });
    return node;
}

} // namespace WXN8_App::Publish
