/*
 * Presents the bookmarks of a plan document as a tree of parent and child rows, and turns such
 * rows back into places in the document. The tree is not stored: Serialize works it out at each
 * call from bookmark order, heading levels and item kinds. Deserialize sends each row through
 * SetRelationship, which adds a missing place and lets SetFormatting style it. Init must run
 * before these, as it sets the document and the moving collection they use. COM errors are logged
 * and not passed on, so a call can end with part of its work done.
 */
#include "WXN8_PlanData/docstore/WordDocOutlineRows.h"

#include "WXN8_PlanData/docstore/MovingCollectionWordDoc.h"
#include "WXN8_PlanData/docstore/WordDocHelper.h"
#include "WXN8_PlanData/interfaces/IData.h"
#include "WXN8_PlanData/plan/Helper.h"
#include "WXN8_PlanData/plan/IgnoredError.h"
#include "WXN8_PlanData/relationships/AttachedItem.h"

#include "platform/com/ComError.h"
#include "platform/wordproc/WordDocument.h"
#include "platform/xml/XmlNode.h"
#include "platform/xml/XmlNodeList.h"

using namespace Qt::StringLiterals;
using platform::wordproc::Block;
using platform::wordproc::Bookmark;

namespace WXN8_PlanData {

namespace {

// The contents and appendix pages are places for new items too, though they make no rows.
const QString kItemPrefixes = u"WxnTopic,WxnTable,WxnChart,WxnCover,WxnLegal,WxnOrgCh,WxnPyram,toc,appendix"_s;
// Caps the styles SetFormatting picks at "Heading 5" and "WXNBody4".
constexpr int kDeepestHeadingLevel = 5;
// Stands in as the id of the appendix row when no bookmark name starts with "appendix".
const QString kAppendixRoot = u"40000000000000000000000000000004"_s;

QString defaultTitle(qint32 type)
{
    switch (type) {
    case nodeLegalPage:
        return u"Legal Page"_s;
    case nodeCoverPage:
        return u"Cover Page"_s;
    case nodeChart:
        return u"Chart"_s;
    case nodeOrgChart:
        return u"Organizational Chart"_s;
    case nodeStrategyPyramid:
        return u"Strategy Pyramid"_s;
    case nodeTopic:
        return u"Topic"_s;
    // Tables are not listed because Serialize has given them a title, at the least "Table", before
    // it asks here.
    default:
        return {};
    }
}

} // namespace

WordDocOutlineRows::WordDocOutlineRows() = default;

WordDocOutlineRows::~WordDocOutlineRows() = default;

void WordDocOutlineRows::Init(IData* Data,
                              const std::shared_ptr<platform::wordproc::WordDocument>& Document,
                              const QString& DefaultTableStyle)
{
    m_data = Data;
    m_document = Document;
    m_moving = std::make_unique<MovingCollectionWordDoc>();
    // Connected before InitCollection, so rows asked for from then on are of this type. The slot
    // fills the caller's pointer through the reference; a functor connected without a context
    // object runs directly, so the value is there when the signal returns.
    QObject::connect(m_moving.get(), &IcolMovingCollection::GetNewObject, [](std::shared_ptr<IXMLObjectLoad>& row) {
        row = std::make_shared<AttachedItem>();
    });
    // Text that starts with '<' is markup rather than a style name, so no default style is passed.
    const QString style = DefaultTableStyle.startsWith(u'<') ? QString() : DefaultTableStyle;
    m_moving->InitCollection(Document, kItemPrefixes, style, std::make_shared<AttachedItem>());
}

QString WordDocOutlineRows::GetKeyPrefix(NodeTypeEnum NodeType, const QString& ParentKey)
{
    switch (NodeType) {
    case nodeTOC:
        return u"toc"_s;
    case nodeAppendix:
        return u"appendix"_s;
    case nodeLegalPage:
        return u"WxnLegal"_s;
    case nodeCoverPage:
        return u"WxnCover"_s;
    case nodeChart:
        return u"WxnChart"_s;
    case nodeTopic:
        return u"WxnTopic"_s;
    case nodeTable:
        // Only the literal parent "appendix" selects the appendix prefix, not the id of an
        // appendix row. Key "7" is thus "WxnAppdx7" under "appendix" and "WxnTable7" under any
        // other parent.
        return ParentKey == u"appendix"_s ? u"WxnAppdx"_s : u"WxnTable"_s;
    case nodeOrgChart:
        return u"WxnOrgCh"_s;
    case nodeStrategyPyramid:
        return u"WxnPyram"_s;
    default:
        return u"WxnItem"_s;
    }
}

void WordDocOutlineRows::SetRelationship(NodeTypeEnum NodeType,
                                         const QVariant& Key,
                                         QVariant& ParentKey,
                                         const QVariant& Order,
                                         bool /*RemoveRelationships*/)
{
    try {
        bool restyle = true;
        // This parent value is a switch, not an id: it turns styling off. It is also cleared in
        // the caller's variable, which comes in by reference.
        if (ParentKey.toString() == u"cancelapplystyle"_s) {
            ParentKey = QString();
            restyle = false;
        }
        if (m_data)
            m_data->setIsDirty(true);
        const QString prefix = GetKeyPrefix(NodeType, ParentKey.toString());
        QVariant key = Key;
        // An item whose bookmark exists is not added again or moved; its parent then matters for
        // the styles alone.
        if (!m_document->bookmarkExists(prefix + Key.toString())) {
            QVariant order = Order;
            // The new row's own ID replaces the key, so that styling reaches the row that was
            // really made. The copy of Order is there because AddNew takes a pointer to a variant
            // it may change.
            if (const auto row = m_moving->AddNew(Key, prefix, ParentKey, &order))
                key = row->ID();
        }
        if (restyle)
            SetFormatting(NodeType, key, ParentKey);
    } catch (const com::ComError& error) {
        logIgnoredError(error, u"WordDocOutlineRows::SetRelationship"_s);
    }
}

void WordDocOutlineRows::SetFormatting(NodeTypeEnum NodeType, const QVariant& Key, QVariant& ParentKey)
{
    try {
        const QString parent = ParentKey.toString();
        const QString prefix = GetKeyPrefix(NodeType, parent);
        const QString key = Key.toString();
        // Appendix tables stand outside the heading outline, so they leave before a level is
        // worked out.
        if (parent == u"appendix"_s) {
            m_moving->ApplyStyle(key, u"WxnABody"_s, u"defaulttablestyle"_s);
            return;
        }
        // A child sits one level below its parent, and an item without a parent keeps the level of
        // its own title. A parent at level 2 gives 3; one at level 5 gives 6, which is cut back to
        // 5.
        int level = 0;
        if (!parent.isEmpty())
            level = m_moving->GetOutlineLevel(u"WxnTitle"_s, parent, QString()) + 1;
        else
            level = m_moving->GetOutlineLevel(u"WxnTitle"_s, key, QString());
        // A new title has no heading yet: it starts at the top level.
        level = qBound(1, level, kDeepestHeadingLevel);
        // Only topics and tables are styled; charts and pages pass through unchanged.
        if (NodeType == nodeTopic) {
            m_moving->ApplyStyle(key, u"WxnTitle"_s, u"Heading "_s + QString::number(level));
            // Body styles run one number behind the headings: level 1 takes "WXNBody", level 2
            // "WXNBody1" and level 5 "WXNBody4".
            m_moving->ApplyStyle(
                key, u"WxnBody"_s, level == 1 ? u"WXNBody"_s : u"WXNBody"_s + QString::number(level - 1));
        } else if (NodeType == nodeTable) {
            m_moving->ApplyStyle(key, u"WxnBody"_s, u"defaulttablestyle"_s);
        }
    } catch (const com::ComError& error) {
        logIgnoredError(error, u"WordDocOutlineRows::SetFormatting"_s);
    }
}

std::shared_ptr<AttachedItem> WordDocOutlineRows::Item(const QVariant& ChildKey)
{
    // The cast relies on the row type set up in Init and gives null when no row is found.
    return std::dynamic_pointer_cast<AttachedItem>(m_moving->Item(ChildKey, QString()));
}

qint32 WordDocOutlineRows::Count()
{
    return m_moving->Count();
}

QString WordDocOutlineRows::Serialize(qint32 SerializeOptions, qint16 Level)
{
    QString text = Helper::Indent(Level) + u"<relationships>"_s;
    struct Entry
    {
        // The id under which the rows of this depth hang; empty at the top.
        QString parent;
        // The order last given to a row of this entry. It is raised before use, so the first row
        // gets 1.
        qint16 counter = 0;
    };
    // One entry for each open depth, so the size of the list is also the outline level of the next
    // row. The top entry must stay, as the code below takes the last entry without a test.
    QList<Entry> parents{Entry{}};
    qint32 lastType = 0;
    QString lastKey;
    // Topics are numbered as numbered headings read: "1.0", "1.2", "1.2.3".
    QList<int> numbers;
    try {
        const auto headingLevel = [this](const Bookmark& bookmark) {
            const Block& block = m_document->sections()[bookmark.section].blocks[bookmark.first];
            // A title mark that starts on a table counts as having no heading level.
            return block.kind == Block::Kind::Paragraph ? WordDocHelper::OutlineLevel(*m_document, block.paragraph) : 0;
        };
        // Tables of the appendix hang under one appendix row: the document's appendix page, or the plan's root.
        QString appendixId = kAppendixRoot;
        QString appendixTitle = u"Appendix"_s;
        bool appendixBegun = false;
        const QList<Bookmark> bookmarks = m_document->bookmarks();
        // A pass of its own, because the appendix page may be listed after the tables that hang
        // under it. The first match is used.
        for (const Bookmark& bookmark : bookmarks) {
            if (bookmark.name.startsWith(u"appendix"_s, Qt::CaseInsensitive)) {
                // Cuts the eight letters of "appendix": "appendixAB12" gives "AB12", whose title
                // is then read from "WxnTitleAB12".
                appendixId = bookmark.name.mid(8);
                const QString text = m_document->bookmarkText(u"WxnTitle"_s + appendixId).trimmed();
                if (!text.isEmpty())
                    appendixTitle = text;
                break;
            }
        }
        const auto addRow = [&](const QString& id,
                                const QString& parent,
                                qint16 order,
                                qint32 type,
                                const QString& title,
                                int level,
                                const QString& number) {
            AttachedItem row;
            row.setID(id);
            row.setParentID(parent);
            row.setOrder(order);
            row.setTypeID(type);
            row.setTitleField(title);
            row.setOutlineLevel(qint16(level));
            row.setOutlineNumber(number);
            text += u"\r\n"_s + row.Serialize(SerializeOptions, qint16(Level + 1), u"parentchild"_s);
        };
        for (const Bookmark& bookmark : bookmarks) {
            // The Wxn prefixes compared here are eight characters long, so the head is the prefix
            // and the rest, from position 8, is the key.
            const QString head = bookmark.name.left(8).toLower();
            if (head == u"wxnappdx"_s) {
                if (!appendixBegun) {
                    appendixBegun = true;
                    // Closes all open depths so that the appendix becomes a top row, numbered on
                    // from those before it: after two top topics it gets order 3.
                    parents.resize(1);
                    addRow(appendixId, QString(), ++parents[0].counter, nodeAppendix, appendixTitle, 1, QString());
                    parents.append(Entry{appendixId, 0});
                }
                // The appendix id goes in front of the key, so table "7" of appendix "AB12" has
                // the row id "AB12.7".
                addRow(appendixId + u'.' + bookmark.name.mid(8),
                       appendixId,
                       ++parents.last().counter,
                       nodeTable,
                       u"Table"_s,
                       2,
                       QString());
                // Noted as a table so that a chart coming next is not taken as directly following
                // a topic.
                lastType = nodeTable;
                continue;
            }
            const qint32 type = WordDocHelper::NodeTypeFromKeyPrefix(head);
            // Title marks, contents pages and foreign names make no row; a title is read when the
            // bookmark of its item comes up.
            if (type == 0 || type == nodeAppendix || head == u"wxntitle"_s)
                continue;
            const QString key = bookmark.name.mid(8);
            QString title;
            // A topic takes its depth from the heading level of its title, or keeps the current
            // depth without one. Other items go one step below a topic just written, or else join
            // the row before them, so two tables after one topic become siblings.
            if (type == nodeTopic) {
                const auto titleMark = m_document->bookmark(u"WxnTitle"_s + key);
                if (titleMark) {
                    title = m_document->bookmarkText(u"WxnTitle"_s + key);
                    const int level = headingLevel(*titleMark);
                    if (level > 0) {
                        // Moving up drops the deeper entries, while the counter of the level
                        // reached carries on.
                        while (parents.size() > level)
                            parents.removeLast();
                        // Moving down, only the last entry added takes the previous row as its
                        // parent. A jump from depth 1 to level 3 adds an entry with an empty
                        // parent, then one with lastKey.
                        while (parents.size() < level)
                            parents.append(Entry{parents.size() + 1 == level ? lastKey : QString(), 0});
                    }
                }
            } else if (lastType == nodeTopic) {
                // A table or chart right after a topic belongs to it.
                parents.append(Entry{lastKey, 0});
            }
            QString number;
            if (type == nodeTopic) {
                const int depth = int(parents.size());
                // Shrinking forgets the deeper counters and growing adds zeros. Topics at depths
                // 1, 2, 2, 1 read "1.0", "1.1", "1.2", "2.0", and a jump from "1.0" straight to
                // depth 3 gives "1.0.1".
                numbers.resize(depth);
                ++numbers[depth - 1];
                QStringList parts;
                for (int n : numbers)
                    parts << QString::number(n);
                number = depth == 1 ? parts.first() + u".0"_s : parts.join(u'.');
            }
            // Topics are left out because their title mark was already tried above.
            if (title.isEmpty() && type != nodeTopic)
                title = m_document->bookmarkText(u"WxnTitle"_s + key);
            if (title.isEmpty() && type == nodeTable) {
                const auto body = m_document->bookmark(bookmark.name);
                const QList<Block>& blocks = m_document->sections()[body->section].blocks;
                // An untitled table is named by the first paragraph of its top left cell. The
                // search goes on through the marked blocks until one gives a text.
                for (int b = body->first; b <= body->last && title.isEmpty(); ++b) {
                    if (blocks[b].kind == Block::Kind::Table && !blocks[b].table.rows.isEmpty() &&
                        !blocks[b].table.rows.first().cells.isEmpty()) {
                        const auto& cell = blocks[b].table.rows.first().cells.first();
                        title = cell.paragraphs.isEmpty() ? QString() : cell.paragraphs.first().text();
                    }
                }
                if (title.isEmpty())
                    title = u"Table"_s;
            }
            if (title.isEmpty())
                title = defaultTitle(type);
            Entry& entry = parents.last();
            // Parent, order and level all come from the last entry, so rows that share it are
            // siblings with rising orders.
            addRow(key, entry.parent, ++entry.counter, type, title, int(parents.size()), number);
            // Set once the row is written, since the next bookmark may hang under this one.
            lastType = type;
            lastKey = key;
        }
    } catch (const com::ComError& error) {
        // Rows finished before the error stay in the text, and the closing tag is still added
        // below.
        logIgnoredError(error, u"WordDocOutlineRows::Serialize"_s);
    }
    text += u"\r\n"_s + Helper::Indent(Level) + u"</relationships>"_s;
    return Helper::EscapePublishText(text);
}

DeserXMLStatus WordDocOutlineRows::Deserialize(const QVariant& SerialData)
{
    try {
        if (m_data)
            m_data->setIsDirty(true);
        platform::xml::XmlNode element = Helper::GetXMLElement(SerialData, QString());
        if (element.isNull())
            return dxmlFailed;
        // This element carries the name of the default table style instead of rows, so it goes to
        // the moving collection and ends the call.
        if (element.baseName() == u"tablestyle"_s) {
            m_moving->Execute(u"DefaultTableStyle"_s, QVariantList{element.text()});
            return dxmlFailed;
        }
        if (element.baseName() == u"parentchild"_s) {
            // The search below sees only children of the element, so a lone row is wrapped in a
            // parent to be found.
            element =
                Helper::GetXMLElement(QString(u"<relationships>"_s + element.xml() + u"</relationships>"_s), QString());
        }
        // Rows are applied in the order given. A parent should come before its children, because
        // the child's style is worked out from the level of the parent's title.
        for (const platform::xml::XmlNode& child : element.selectNodes(u"./parentchild"_s)) {
            AttachedItem row;
            row.Deserialize(QVariant::fromValue(child));
            // Held in a variable because SetRelationship takes the parent by reference and may
            // clear it.
            QVariant parent = row.ParentID();
            SetRelationship(NodeTypeEnum(row.TypeID()), row.ID(), parent, row.Order(), true);
        }
    } catch (const com::ComError& error) {
        logIgnoredError(error, u"WordDocOutlineRows::Deserialize"_s);
    }
    // Every path ends with this value, also when all rows were applied, so callers cannot read
    // success or failure from it.
    return dxmlFailed;
}

} // namespace WXN8_PlanData
