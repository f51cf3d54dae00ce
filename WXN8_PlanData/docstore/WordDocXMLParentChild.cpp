/*
 * Keeps a plan's outline as the nesting of markup elements in a word-processor document, and turns
 * that nesting back into relationship rows. An item object has its type, parent and key worked out
 * first and then takes the same path as a plain key: an element already there is moved, otherwise
 * one is added, and either may then be styled for its depth. Element names depend on the type and,
 * for tables, on the parent, so placing and styling both ask for the name with the parent in hand.
 * Init must come first, because placing and styling do nothing useful without the markup
 * collection it creates.
 */
#include "WXN8_PlanData/docstore/WordDocXMLParentChild.h"

#include "WXN8_PlanData/docstore/MovingCollectionWordDocXML.h"
#include "WXN8_PlanData/docstore/PlanMarkupTree.h"
#include "WXN8_PlanData/docstore/WordDocData.h"
#include "WXN8_PlanData/docstore/WordDocHelper.h"
#include "WXN8_PlanData/interfaces/IData.h"
#include "WXN8_PlanData/interfaces/IcolOtherPlanElements.h"
#include "WXN8_PlanData/items/ChartItem.h"
#include "WXN8_PlanData/items/PlanStringItem.h"
#include "WXN8_PlanData/items/TableItem.h"
#include "WXN8_PlanData/items/TopicItem.h"
#include "WXN8_PlanData/items/TreechartItem.h"
#include "WXN8_PlanData/plan/Helper.h"
#include "WXN8_PlanData/relationships/AttachedItem.h"

#include "platform/com/ComError.h"
#include "platform/wordproc/WordDocument.h"

using namespace Qt::StringLiterals;
using platform::wordproc::Block;
using platform::wordproc::Markup;
using platform::wordproc::WordDocument;

namespace WXN8_PlanData {

namespace {

// Uses the first cell of the first table as the title, its paragraphs joined by line breaks. The
// result is "Table" when there is no table, no cell or no text, so it is never empty.
QString tableTitle(const QList<Block>& blocks)
{
    for (const Block& block : blocks) {
        if (block.kind != Block::Kind::Table)
            continue;
        // An empty first table ends the search; a later table never lends its text.
        if (block.table.rows.isEmpty() || block.table.rows.first().cells.isEmpty())
            break;
        QStringList lines;
        for (const auto& paragraph : block.table.rows.first().cells.first().paragraphs)
            lines << paragraph.text();
        const QString text = lines.join(u'\n');
        return text.isEmpty() ? u"Table"_s : text;
    }
    return u"Table"_s;
}

} // namespace

WordDocXMLParentChild::WordDocXMLParentChild() : WordDocRelationshipRows(true) {}

// Defined here because the header only forward-declares MovingCollectionWordDocXML, and the
// unique_ptr needs the full type to delete it.
WordDocXMLParentChild::~WordDocXMLParentChild() = default;

void WordDocXMLParentChild::Init(IData* Data, const std::shared_ptr<WordDocument>& Document)
{
    // Created before bindRows, which is given a reference to it. Until this runs m_moving is null,
    // which is what the checks in the other methods test for.
    m_moving = std::make_unique<MovingCollectionWordDocXML>();
    bindRows(Data,
             Document,
             *m_moving,
             this,
             u"topic,table,chart,coverPage,legalPage,orgChart,strategyPyramid,appendix,toc,appdxTable"_s,
             QString());
}

// Only a table's name depends on the parent: "appdxTable" under an appendix, "table" elsewhere.
QString WordDocXMLParentChild::GetElementName(NodeTypeEnum NodeType, const QString& ParentKey)
{
    switch (NodeType) {
    case nodeTOC:
        return u"toc"_s;
    case nodeAppendix:
        return u"appendix"_s;
    case nodeLegalPage:
        return u"legalPage"_s;
    case nodeCoverPage:
        return u"coverPage"_s;
    case nodeChart:
        return u"chart"_s;
    case nodeTopic:
        return u"topic"_s;
    case nodeTable:
        if (ParentKey == u"appendix"_s)
            return u"appdxTable"_s;
        // Must stay ahead of the comparison below: m_lastAppendixKey starts out empty, so an empty
        // parent would match it and a top-level table would be named as an appendix table.
        if (ParentKey.isEmpty())
            return u"table"_s;
        // The last parent that proved to be an appendix is remembered, which spares a row lookup
        // for each further table under it.
        if (ParentKey == m_lastAppendixKey)
            return u"appdxTable"_s;
        if (m_moving) {
            if (const auto row = Item(ParentKey); row && row->TypeID() == nodeAppendix) {
                m_lastAppendixKey = ParentKey;
                return u"appdxTable"_s;
            }
        }
        return u"table"_s;
    case nodeOrgChart:
        return u"orgChart"_s;
    case nodeStrategyPyramid:
        return u"strategyPyramid"_s;
    default:
        return u"WxnItem"_s;
    }
}

// Builds a style key from element, part and level, ignoring case in the first two, and has
// m_styles translate it. A topic title at level 2 gives "Heading 2"; a topic body gives "WXNBody"
// at level 1 and "WXNBody2" at level 3. Table bodies ignore the level. Combinations not listed
// give an empty string.
QString WordDocXMLParentChild::GetStyleName(const QString& Element, const QString& Part, qint16 Level)
{
    const QString element = Element.toLower();
    const QString part = Part.toLower();
    const bool body = part == u"wxnbody"_s || part == u"wxnabody"_s;
    QString key;
    if (element == u"topic"_s && part == u"wxntitle"_s)
        key = u"Heading "_s + QString::number(Level);
    else if (element == u"topic"_s && part == u"wxnbody"_s)
        key = Level == 1 ? u"WXNBody"_s : u"WXNBody"_s + QString::number(Level - 1);
    else if ((element == u"chart"_s || element == u"orgchart"_s || element == u"strategypyramid"_s ||
              element == u"table"_s || element == u"appdxtable"_s) &&
             part == u"wxntitle"_s)
        key = u"wxntableorchartheading"_s + QString::number(Level);
    else if (element == u"table"_s && body)
        key = u"defaulttablestyle"_s;
    else if (element == u"appdxtable"_s && body)
        key = u"defaulttableappdxstyle"_s;
    return key.isEmpty() ? key : m_styles.translate(key);
}

void WordDocXMLParentChild::SetRelationship(
    NodeTypeEnum NodeType, const QVariant& Key, QVariant& ParentKey, const QVariant& Order, bool)
{
    const bool styling = takeStyling(ParentKey);
    markDirty();
    if (!m_moving)
        return;
    const QString element = GetElementName(NodeType, ParentKey.toString());
    QVariant key = Key;
    const bool exists = m_moving->Execute(u"itemexists"_s, QVariantList{Key.toString(), element, true}).toBool();
    bool restyle = true;
    if (exists) {
        // With m_disabled set, an element that exists stays where it is and nothing is styled, yet
        // a missing one still goes through addMissing.
        if (!m_disabled)
            MoveElement(element, Key.toString(), ParentKey.toString(), Order);
    } else {
        restyle = addMissing(Key, element, ParentKey, Order, key);
    }
    if (restyle && styling && !m_disabled)
        SetFormatting(NodeType, key, ParentKey);
}

// Moves by making a new element at the target, removing the old one, filling the new one with the
// old content and giving it the old key. Node indexes go stale with each change to the tree, so
// elements are looked up again by id after every step.
void WordDocXMLParentChild::MoveElement(const QString& element,
                                        const QString& Key,
                                        const QString& ParentKey,
                                        const QVariant& Order)
{
    const QString uri = WordDocHelper::PlanNamespace();
    PlanMarkupTree tree(*m_document, uri);
    int old = tree.find(element, Key);
    if (old < 0)
        return;
    // An element cannot go into itself or into one of its own items.
    if (!ParentKey.isEmpty()) {
        const int parent = tree.find(element == u"appdxTable"_s ? u"appendix"_s : u"topic"_s, ParentKey);
        if (parent >= 0 && tree.isInside(parent, old))
            return;
    }
    // The content, the outer mark and the inner marks are copied now, since the old element is
    // gone by the time they are put back.
    const QList<Block> blocks = tree.blocks(old);
    const Markup outer = tree.node(old).mark;
    QList<Markup> inner;
    // Collects descendants of every depth, not just direct children, so nested items keep their
    // marks after the move.
    for (int n = old + 1; n < tree.size(); ++n) {
        if (tree.isInside(n, old))
            inner << tree.node(n).mark;
    }

    // AddNew takes a pointer to the order, so it gets a local copy and not the caller's const
    // value.
    QVariant order = Order;
    // No key is passed, so the new element has an id of its own and can be told from the old one
    // while both exist.
    const auto added = m_moving->AddNew(QString(), element, ParentKey, &order);
    const QString newId = added ? added->ID() : QString();
    tree = PlanMarkupTree(*m_document, uri);
    // Leaving here, before the removal, keeps the old element and its content in place when the
    // new one cannot be found.
    if (newId.isEmpty() || tree.find(element, newId) < 0)
        return;
    tree.remove(tree.find(element, Key));
    const int target = tree.find(element, newId);
    if (target < 0)
        return;
    tree.replaceContent(target, blocks);
    const int moved = tree.find(element, newId);
    if (moved < 0)
        return;
    const Markup placed = tree.node(moved).mark;
    // Shifts both ends of each inner mark by the distance the outer one travelled. With the old
    // element starting at 10 and the new one at 40, a mark from 12 to 14 becomes 42 to 44.
    for (Markup& mark : inner) {
        mark.section = placed.section;
        mark.first += placed.first - outer.first;
        mark.last += placed.first - outer.first;
    }
    tree.add(inner);
    // The original key is given back last, once the element that carried it has been removed.
    tree.setId(tree.find(element, newId), Key);
}

void WordDocXMLParentChild::SetRelationship2(std::shared_ptr<QObject>& Item,
                                             const QVariant& ParentKey,
                                             const QVariant& Order,
                                             bool RemoveRelationships)
{
    markDirty();
    // A null item also ends in the type mismatch, because dynamic_cast of a null pointer gives
    // null.
    const auto* loaded = dynamic_cast<IXMLObjectLoad*>(Item.get());
    if (!loaded)
        com::raise(com::ComError::TypeMismatch);
    const QString id = loaded->ID();
    QString parent = ParentKey.toString();
    // An item named as its own parent counts as having none given, so it keeps its present parent
    // through the lookup below.
    if (parent == id)
        parent.clear();
    if (parent.isEmpty()) {
        // The parameter Item hides the method of that name, hence this->. An item without a row
        // ends up at the top.
        if (const auto row = this->Item(id))
            parent = row->ParentID().toString();
    } else if (parent == u"plan"_s) {
        // An empty parent from the caller means "keep the present one", so the top has to be asked
        // for by name and becomes empty only after that test.
        parent.clear();
    }
    qint32 type = 0;
    if (dynamic_cast<TopicItem*>(Item.get()))
        type = nodeTopic;
    else if (dynamic_cast<TableItem*>(Item.get()))
        type = nodeTable;
    else if (dynamic_cast<ChartItem*>(Item.get()))
        type = nodeChart;
    else if (const auto* text = dynamic_cast<PlanStringItem*>(Item.get()))
        type = text->TypeID();
    else if (const auto* treechart = dynamic_cast<TreechartItem*>(Item.get()))
        type = treechart->TypeID();
    // Under an appendix the key is made of both ids: item "T7" in appendix "A1" becomes "A1.T7".
    QString key = id;
    if (!parent.isEmpty() && GetNodeType(parent) == nodeAppendix)
        key = parent + u'.' + id;
    QVariant parentKey = parent;
    SetRelationship(NodeTypeEnum(type), key, parentKey, Order, RemoveRelationships);
}

void WordDocXMLParentChild::SetFormatting(NodeTypeEnum NodeType, const QVariant& Key, QVariant& ParentKey)
{
    if (!m_moving)
        return;
    takePublishedLayout();
    const QString element = GetElementName(NodeType, ParentKey.toString());
    QString key = Key.toString();
    if (ParentKey.toString().toLower() == u"appendix"_s) {
        // A key without a dot does not say which appendix it belongs to. It is tried with the id
        // of the appendix at index 1, and the longer key is used only if a row has it. A ComError
        // on the way leaves the key as it came.
        if (!key.contains(u'.')) {
            QString appendix;
            try {
                if (m_data && m_data->Appendix()) {
                    if (const auto first = m_data->Appendix()->ItemByIndex(1))
                        appendix = first->ID();
                }
            } catch (const com::ComError&) {
                appendix.clear();
            }
            if (!appendix.isEmpty() && Item(QString(appendix + u'.' + key)))
                key = appendix + u'.' + key;
        }
        // A titled appendix table (as a published document has them) keeps its title with the table.
        const qint16 level = m_moving->GetOutlineLevel(element, key, QString());
        if (level >= 1)
            m_moving->ApplyStyle(key, u"WxnTitle"_s, GetStyleName(element, u"WxnTitle"_s, level));
        // Level 0 is enough for a table, whose body style does not depend on the level.
        m_moving->ApplyStyle(key, u"WxnBody"_s, GetStyleName(element, u"WxnBody"_s, 0));
        return;
    }
    const qint16 level = m_moving->GetOutlineLevel(element, key, ParentKey.toString());
    if (level < 1)
        return;
    m_moving->ApplyStyle(key, u"WxnTitle"_s, GetStyleName(element, u"WxnTitle"_s, level));
    m_moving->ApplyStyle(key, u"WxnBody"_s, GetStyleName(element, u"WxnBody"_s, level));
}

std::shared_ptr<AttachedItem> WordDocXMLParentChild::Item(const QVariant& ChildKey)
{
    return findRow(ChildKey);
}

NodeTypeEnum WordDocXMLParentChild::GetNodeType(const QVariant& Key)
{
    const auto row = Item(Key);
    return NodeTypeEnum(row ? row->TypeID() : 0);
}

qint32 WordDocXMLParentChild::Count()
{
    return rowCount();
}

DeserXMLStatus WordDocXMLParentChild::Deserialize(const QVariant& SerialData)
{
    deserializeRows(SerialData, *this);
    return dxmlFailed;
}

// Writes the row of one node, then recurses into its item children one level deeper, numbering
// them from 1 within that parent. The title comes from the paragraphs of the title child; if that
// is empty, some element types have a substitute and the others stay untitled.
QString WordDocXMLParentChild::SerializeNode(
    const PlanMarkupTree& tree, int node, const QString& parentId, qint16 level, qint16 order)
{
    AttachedItem row;
    row.setID(tree.id(node));
    QString title;
    const int titleNode = tree.child(node, u"title"_s);
    if (titleNode >= 0) {
        QStringList lines;
        for (const Block& block : tree.blocks(titleNode)) {
            if (block.kind == Block::Kind::Paragraph)
                lines << block.paragraph.text();
        }
        title = lines.join(u'\n');
    }
    if (title.isEmpty()) {
        const QString name = tree.element(node).toLower();
        if (name == u"toc"_s) {
            title = u"Table of Contents"_s;
        } else if (name == u"coverpage"_s || name == u"legalpage"_s) {
            // A page shows no title: the part keeps the plan's own.
            if (auto* data = dynamic_cast<WordDocData*>(m_data))
                title = data->keptTitle(tree.id(node));
            if (title.isEmpty())
                title = name == u"legalpage"_s ? u"Legal Page"_s : u"Cover Page"_s;
        } else if (name == u"appendix"_s) {
            title = u"Appendix"_s;
        } else if (name == u"table"_s || name == u"appdxtable"_s) {
            title = tableTitle(tree.blocks(node));
        }
    }
    // Double quotes become single ones, so Say "go" is written as Say 'go'.
    row.setTitleField(title.replace(u'"', u'\''));
    row.setOrder(order);
    row.setOutlineLevel(level);
    row.setOutlineNumber(QString());
    row.setParentID(parentId);
    row.setTypeID(WordDocHelper::NodeTypeFromElementName(tree.element(node)));
    QString text = row.Serialize(0, level, u"parentchild"_s);
    qint16 count = 0;
    for (int child : tree.itemChildren(node))
        text += u"\r\n"_s + SerializeNode(tree, child, tree.id(node), qint16(level + 1), ++count);
    return text;
}

// Level indents only the enclosing element; the rows start at level 1 regardless. Without a
// document or a plan element the result is an empty relationships element.
QString WordDocXMLParentChild::Serialize(qint32, qint16 Level)
{
    QString text = Helper::Indent(Level) + u"<relationships>"_s;
    if (m_document) {
        const PlanMarkupTree tree(*m_document, WordDocHelper::PlanNamespace());
        qint16 count = 0;
        const int plan = tree.first(u"plan"_s);
        for (int child : plan < 0 ? QList<int>() : tree.children(plan)) {
            // mainBody gets no row itself. Its items count as top-level and share the numbering
            // with its siblings: a cover page, a main body of two topics and an appendix get the
            // orders 1, 2, 3 and 4.
            if (tree.element(child) == u"mainBody"_s) {
                for (int item : tree.children(child))
                    text += u"\r\n"_s + SerializeNode(tree, item, QString(), 1, ++count);
            } else {
                text += u"\r\n"_s + SerializeNode(tree, child, QString(), 1, ++count);
            }
        }
    }
    text += u"\r\n"_s + Helper::Indent(Level) + u"</relationships>"_s;
    return Helper::EscapePublishText(text);
}

} // namespace WXN8_PlanData
