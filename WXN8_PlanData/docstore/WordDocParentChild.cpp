/*
 * Reads an outline out of a word-processor document whose items are marked by bookmarks, and
 * places and styles items in that document. Serialize walks the blocks section by section and
 * works out parents, orders and levels from bookmark names, heading levels and title styles. The
 * editing calls mark the store dirty and change the rows it keeps, then report this with
 * rowsChanged; SetRelationship may also write the item into the body. While the store arranges the
 * body, keptRows gives null, so SetRelationship works on the document alone. Init must come first,
 * since placing and styling return early without the collection it creates.
 */
#include "WXN8_PlanData/docstore/WordDocParentChild.h"

#include "WXN8_PlanData/docstore/MovingCollectionWordDoc.h"
#include "WXN8_PlanData/docstore/WordDocData.h"
#include "WXN8_PlanData/docstore/WordDocHelper.h"
#include "WXN8_PlanData/interfaces/IData.h"
#include "WXN8_PlanData/plan/Helper.h"
#include "WXN8_PlanData/plan/IgnoredError.h"
#include "WXN8_PlanData/relationships/AttachedItem.h"
#include "WXN8_PlanData/relationships/XMLParentChild.h"

#include "platform/com/ComError.h"
#include "platform/wordproc/WordDocument.h"

#include <QtCore/QHash>
#include <QtCore/QSet>

using namespace Qt::StringLiterals;
using platform::wordproc::Block;
using platform::wordproc::Bookmark;
using platform::wordproc::WordDocument;

namespace WXN8_PlanData {

namespace {

/** Title and body bookmarks start where their item does: the walk passes over them. */
bool isPartOfItem(const QString& name)
{
    const QString lower = name.toLower();
    // The appendix title is matched as "wxnatitl", the eight-letter form that SetFormatting uses
    // for its bookmark.
    return lower.contains(u"wxnbody"_s) || lower.contains(u"wxntitle"_s) || lower.contains(u"wxnabody"_s) ||
           lower.contains(u"wxnatitl"_s);
}

/** The bookmark of a contents list: "toc" and the id of the plan's contents page. */
bool isContentsList(const QString& name)
{
    const QString prefix = WordDocParentChild::ContentsPrefix();
    // The length test asks for an id behind the prefix: "toc12" is a contents list, a bare "toc"
    // is not.
    return name.size() > prefix.size() && name.startsWith(prefix, Qt::CaseInsensitive);
}

/** The first cell's first paragraph of the first table under the bookmark; empty when there is none. */
QString firstCellOf(const WordDocument& document, const QString& name)
{
    const auto mark = document.bookmark(name);
    if (!mark)
        return {};
    // value() gives a default section for an index out of range, so the loop then finds no blocks.
    // Binding the reference to a member keeps the temporary section alive until the function ends.
    const QList<Block>& blocks = document.sections().value(mark->section).blocks;
    for (int i = mark->first; i <= mark->last && i < blocks.size(); ++i) {
        const Block& block = blocks.at(i);
        if (block.kind != Block::Kind::Table)
            continue;
        // An empty first table ends the search; a later table under the same bookmark is not
        // tried.
        if (block.table.rows.isEmpty() || block.table.rows.first().cells.isEmpty() ||
            block.table.rows.first().cells.first().paragraphs.isEmpty())
            return {};
        return block.table.rows.first().cells.first().paragraphs.first().text();
    }
    return {};
}

} // namespace

QString WordDocParentChild::RootID()
{
    return u"40000000000000000000000000000004"_s;
}

QString WordDocParentChild::ContentsPrefix()
{
    return u"toc"_s;
}

WordDocParentChild::WordDocParentChild() : WordDocRelationshipRows(false) {}

WordDocParentChild::~WordDocParentChild() = default;

// A DefaultTableStyle that starts with '<' is not taken as a style name: the collection gets an
// empty string instead.
void WordDocParentChild::Init(IData* Data,
                              const std::shared_ptr<WordDocument>& Document,
                              const QString& DefaultTableStyle)
{
    // Assigning the new collection destroys an earlier one, to which m_rows may still point;
    // bindRows has to follow at once to give m_rows the new address.
    m_moving = std::make_unique<MovingCollectionWordDoc>();
    // The contents and appendix pages are places for new items too, though they make no rows.
    bindRows(Data,
             Document,
             *m_moving,
             this,
             u"WxnTopic,WxnTable,WxnChart,WxnCover,WxnLegal,WxnOrgCh,WxnPyram,toc,appendix"_s,
             DefaultTableStyle.startsWith(u'<') ? QString() : DefaultTableStyle);
}

// The parent matters for tables alone, and is compared exactly: a table under "appendix" gets
// "WxnAppdx", under another parent "WxnTable". The prefix followed by the item's id is the
// bookmark name that SetRelationship looks for.
QString WordDocParentChild::GetKeyPrefix(NodeTypeEnum NodeType, const QString& ParentKey)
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
        return ParentKey == u"appendix"_s ? u"WxnAppdx"_s : u"WxnTable"_s;
    case nodeOrgChart:
        return u"WxnOrgCh"_s;
    case nodeStrategyPyramid:
        return u"WxnPyram"_s;
    default:
        // This prefix is not among those Init gives the collection, and GetStyleName has no style
        // for it.
        return u"WxnItem"_s;
    }
}

// Builds a style key from the prefix, part and level, ignoring case, and lets m_styles translate
// it into the name to apply. Pairs without a key, such as the body of a chart or the title of a
// cover page, give an empty string.
QString WordDocParentChild::GetStyleName(const QString& Prefix, const QString& Part, qint16 Level)
{
    const QString prefix = Prefix.toLower();
    const QString part = Part.toLower();
    QString key;
    // The body styles count one behind the headings: a level 1 topic gets "Heading 1" and
    // "WXNBody", a level 3 topic "Heading 3" and "WXNBody2".
    if (prefix == u"wxntopic"_s && part == u"wxntitle"_s)
        key = u"Heading "_s + QString::number(Level);
    else if (prefix == u"wxntopic"_s && part == u"wxnbody"_s)
        key = Level == 1 ? u"WXNBody"_s : u"WXNBody"_s + QString::number(Level - 1);
    else if ((prefix == u"wxnchart"_s || prefix == u"wxnorgch"_s || prefix == u"wxnpyram"_s ||
              prefix == u"wxntable"_s || prefix == u"wxnappdx"_s) &&
             part == u"wxntitle"_s)
        key = u"wxntableorchartheading"_s + QString::number(Level);
    else if ((prefix == u"wxntable"_s || prefix == u"wxnappdx"_s) && (part == u"wxnbody"_s || part == u"wxnabody"_s))
        key = u"defaulttablestyle"_s;
    return key.isEmpty() ? key : m_styles.translate(key);
}

// Gives rows only when m_data is a WordDocData that is not arranging. Callers rely on this: once
// they hold rows, they use the cast store without a null test.
std::shared_ptr<XMLParentChild> WordDocParentChild::keptRows() const
{
    auto* data = dynamic_cast<WordDocData*>(m_data);
    return data && !data->isArranging() ? data->shownRows() : nullptr;
}

// Changes the kept rows and leaves the body alone. The store is marked dirty even when no rows are
// kept.
void WordDocParentChild::RemoveRelationship(const QVariant& Key, const QVariant& ParentKey)
{
    markDirty();
    if (const auto rows = keptRows()) {
        rows->RemoveRelationship(Key, ParentKey);
        // Reported after the change, so that the store sees the rows in their new state.
        dynamic_cast<WordDocData*>(m_data)->rowsChanged();
    }
}

void WordDocParentChild::RemoveChildRelationships(const QVariant& ParentKey, bool IncludeDescendants)
{
    markDirty();
    if (const auto rows = keptRows()) {
        rows->RemoveChildRelationships(ParentKey, IncludeDescendants);
        dynamic_cast<WordDocData*>(m_data)->rowsChanged();
    }
}

void WordDocParentChild::SetRelationship2(std::shared_ptr<QObject>& Item,
                                          const QVariant& ParentKey,
                                          const QVariant& Order,
                                          bool RemoveRelationships)
{
    markDirty();
    if (const auto rows = keptRows()) {
        rows->SetRelationship2(Item, ParentKey, Order, RemoveRelationships);
        dynamic_cast<WordDocData*>(m_data)->rowsChanged();
    }
}

// Works in two steps: first the kept row is placed, then the body gets the item if its bookmark is
// missing. Either step can be skipped without the other.
void WordDocParentChild::SetRelationship(
    NodeTypeEnum NodeType, const QVariant& Key, QVariant& ParentKey, const QVariant& Order, bool RemoveRelationships)
{
    // Has to run before ParentKey is read: it turns the "cancelapplystyle" marker into an empty
    // parent, in the caller's variable too.
    const bool styling = takeStyling(ParentKey);
    markDirty();
    if (!m_moving || !m_document)
        return;
    const QString id = Key.toString();
    auto* data = dynamic_cast<WordDocData*>(m_data);
    // The row: an appendix copy is "appendix.table" under the appendix, as the body names it. An item placed already
    // and given no place stays where its row puts it.
    const auto rows = keptRows();
    // A key that has a row, with empty parent and order and no removal asked for, leaves the rows
    // untouched.
    const bool placing =
        rows && (!rows->Item(id) || !ParentKey.toString().isEmpty() || !Order.toString().isEmpty() || RemoveRelationships);
    if (placing) {
        // The row's key and parent are separate copies because ParentKey must still read
        // "appendix" when the bookmark prefix is chosen below. With appendix row "7", table "12"
        // becomes row "7.12" under "7".
        QString rowKey = id;
        QVariant rowParent = ParentKey;
        if (ParentKey.toString() == u"appendix"_s) {
            const QString appendix = data->appendixRowID();
            rowKey = appendix + u'.' + id;
            rowParent = appendix;
            // The first copy in the appendix brings the appendix's own row.
            if (!rows->Item(appendix)) {
                // A named variable is needed, as SetRelationship takes the parent by non-const
                // reference.
                QVariant top = QString();
                rows->SetRelationship(nodeAppendix, appendix, top, QString(), false);
            }
        }
        // An order past the rows' range (a place at the end) appends the row.
        bool number = false;
        // "5" is kept as 5, while "0", "40000" and text that is no number become an empty order.
        const int order = Order.toString().toInt(&number);
        const QVariant rowOrder = number && order >= 1 && order <= 32767 ? QVariant(order) : QVariant(QString());
        try {
            rows->SetRelationship(NodeType, rowKey, rowParent, rowOrder, RemoveRelationships);
        } catch (const com::ComError& error) {
            // A ComError while placing the row is logged and does not stop the item from being
            // written into the body.
            logIgnoredError(error, u"WordDocParentChild::SetRelationship"_s);
        }
        data->rowsChanged();
    }
    // An item the outline leaves out, and a copy in the appendix, come into the body as the store arranges it.
    if (id.contains(u'.') || (data && !data->isArranging() && !data->leftOutItem(id).isNull()))
        return;
    const QString prefix = GetKeyPrefix(NodeType, ParentKey.toString());
    // Stays the given key unless addMissing creates the item, in which case it becomes the id of
    // the new row and is the one to style.
    QVariant key = Key;
    // An item already in the body is styled again; a new one added without parent and order is
    // not.
    bool restyle = true;
    if (!m_document->bookmarkExists(prefix + id))
        restyle = addMissing(Key, prefix, ParentKey, Order, key);
    if (restyle && styling)
        SetFormatting(NodeType, key, ParentKey);
}

// Finds the outline level through the collection and applies the title and body styles for it. A
// level of zero or less leaves the item's styles as they are.
void WordDocParentChild::SetFormatting(NodeTypeEnum NodeType, const QVariant& Key, QVariant& ParentKey)
{
    if (!m_moving)
        return;
    // The collection takes over the store's layout setting before it is asked for a level or
    // applies a style.
    takePublishedLayout();
    const QString prefix = GetKeyPrefix(NodeType, ParentKey.toString());
    const qint16 level = m_moving->GetOutlineLevel(prefix, Key.toString(), ParentKey.toString());
    if (level <= 0)
        return;
    // The bookmark parts differ in the appendix, but the title style is still asked for as
    // "WxnTitle", because GetStyleName has no entry for "WxnATitl".
    if (ParentKey.toString() == u"appendix"_s) {
        // A titled appendix table (as a published document has them) keeps its title with the table.
        m_moving->ApplyStyle(Key, u"WxnATitl"_s, GetStyleName(prefix, u"WxnTitle"_s, level));
        m_moving->ApplyStyle(Key, u"WxnABody"_s, GetStyleName(prefix, u"WxnABody"_s, level));
        return;
    }
    m_moving->ApplyStyle(Key, u"WxnTitle"_s, GetStyleName(prefix, u"WxnTitle"_s, level));
    m_moving->ApplyStyle(Key, u"WxnBody"_s, GetStyleName(prefix, u"WxnBody"_s, level));
}

std::shared_ptr<AttachedItem> WordDocParentChild::Item(const QVariant& ChildKey)
{
    if (const auto rows = keptRows())
        return rows->Item(ChildKey);
    return findRow(ChildKey);
}

// Counts what the bookmark collection holds, not the kept rows.
qint32 WordDocParentChild::Count()
{
    return rowCount();
}

DeserXMLStatus WordDocParentChild::Deserialize(const QVariant& SerialData)
{
    deserializeRows(SerialData, *this);
    return dxmlFailed;
}

// Indexes the bookmarks by starting block, finds the appendix page, then walks the blocks and
// makes a row for each new item. Parent and order come from a stack with one entry per open level.
// Without a document the element is empty.
QString WordDocParentChild::Serialize(qint32 SerializeOptions, qint16 Level)
{
    QString text = Helper::Indent(Level) + u"<relationships>"_s;
    if (!m_document)
        return Helper::EscapePublishText(text + u"\r\n"_s + Helper::Indent(Level) + u"</relationships>"_s);

    // One open level: the parent of the rows on it and the order last given there. The counter is
    // raised before use, so orders start at 1.
    struct Entry
    {
        QString parentKey;
        qint16 counter = 0;
    };
    QList<std::pair<QString, std::shared_ptr<AttachedItem>>> rows;
    // Looked up by name and by starting block in sets: a search of all rows or bookmarks per block grows with the
    // square of the items.
    QSet<QString> rowNames;
    // Names are compared without regard to case, so two spellings of one bookmark make one row.
    const auto hasRow = [&rowNames](const QString& name) { return rowNames.contains(name.toCaseFolded()); };
    const auto addRow = [&rows, &rowNames](const QString& name, const std::shared_ptr<AttachedItem>& row) {
        rows.append({name, row});
        rowNames.insert(name.toCaseFolded());
    };
    // Holds exactly as many entries as level says, so parents[level - 1] is the current one. The
    // first entry has an empty parent key, stands for the top of the outline and is not removed.
    QList<Entry> parents{Entry{}};
    int level = 1;
    QString currentKey;
    // The last topic at each heading level so far: what stands one level below it hangs under it.
    QStringList topicAt;
    // The running topic number at each level, from which the outline numbers are built.
    QList<int> numbers;
    bool appendixBegun = false;
    qint16 appendixOrder = 0;
    const QList<Bookmark> bookmarks = m_document->bookmarks();
    // Packs both indexes into one key, the section in the upper 32 bits: section 2, block 5 gives
    // 8589934597.
    const auto blockKey = [](int section, int block) { return (qint64(section) << 32) | quint32(block); };
    QHash<qint64, QList<qsizetype>> startingAt;
    for (qsizetype i = 0; i < bookmarks.size(); ++i)
        startingAt[blockKey(bookmarks.at(i).section, bookmarks.at(i).first)].append(i);
    // The appendix tables hang under the document's appendix page when it has one, else under the plan's root.
    QString appendixId = RootID();
    QString appendixTitle = u"Appendix"_s;
    for (const Bookmark& mark : bookmarks) {
        // "appendix" has eight letters, so a longer name carries an id: "appendix77" gives "77".
        // The first such bookmark decides.
        if (mark.name.startsWith(u"appendix"_s, Qt::CaseInsensitive) && mark.name.size() > 8) {
            appendixId = mark.name.mid(8);
            const QString title = m_document->bookmarkText(u"WxnTitle"_s + appendixId).trimmed();
            if (!title.isEmpty())
                appendixTitle = title;
            break;
        }
    }

    for (int s = 0; s < m_document->sections().size(); ++s) {
        const QList<Block>& blocks = m_document->sections().at(s).blocks;
        int b = 0;
        // Moves one block on where no new item starts, and past the item's last block where one
        // does. Bookmarks that start further inside an item therefore make no rows.
        while (b < blocks.size()) {
            std::optional<Bookmark> candidate;
            for (const qsizetype at : startingAt.value(blockKey(s, b))) {
                const Bookmark& mark = bookmarks.at(at);
                // Bookmarks of other programs, and the title and body parts of an item, are no rows; the contents
                // list is one.
                if (isContentsList(mark.name)) {
                    candidate = mark;
                    break;
                }
                if (!mark.name.startsWith(u"wxn"_s, Qt::CaseInsensitive) || isPartOfItem(mark.name))
                    continue;
                candidate = mark;
                break;
            }
            // A name that has its row already is passed over, so that it is not listed twice.
            if (!candidate || hasRow(candidate->name)) {
                ++b;
                continue;
            }
            const QString name = candidate->name;
            const QString lower = name.toLower();
            auto row = std::make_shared<AttachedItem>();
            if (isContentsList(name)) {
                // The contents page is titled by the first header paragraph of its section;
                // value(0) gives an empty one when there is no header.
                const QString header = m_document->sections().at(s).header.value(0).text().trimmed();
                row->setID(name.mid(ContentsPrefix().size()));
                row->setTitleField(header.isEmpty() ? u"Table of Contents"_s : header);
                row->setTypeID(nodeTOC);
                row->setParentID(QString());
                row->setOrder(++parents[0].counter);
                row->setOutlineLevel(1);
                // Closes the deeper levels, so that the next item starts from the top of the
                // outline.
                parents.resize(1);
                level = 1;
                addRow(name, row);
                b = candidate->last + 1;
                continue;
            }
            currentKey = WordDocHelper::KeyFromBookmarkName(name);
            QString title;
            if (lower.contains(u"wxntopic"_s)) {
                if (const auto heading = m_document->bookmark(u"WxnTitle"_s + currentKey)) {
                    title = m_document->bookmarkText(heading->name);
                    const Block& block = m_document->sections().at(heading->section).blocks.at(heading->first);
                    // A heading without an outline level counts as level 1, which keeps the index
                    // into parents valid.
                    const int headingLevel = block.kind == Block::Kind::Paragraph
                                                 ? qMax(1, WordDocHelper::OutlineLevel(*m_document, block.paragraph))
                                                 : 1;
                    // Going back up drops the deeper entries and their counters but keeps the
                    // counter of the level returned to. Headings of level 1, 2, 2, 1 get the
                    // orders 1, 1, 2, 2.
                    if (headingLevel < level)
                        parents.resize(headingLevel);
                    if (headingLevel > level) {
                        // A heading may skip levels: a level 3 topic right after a level 1 topic
                        // hangs under that topic, and the entry between stays empty.
                        parents.resize(headingLevel);
                        parents[headingLevel - 1].parentKey = topicAt.isEmpty() ? QString() : topicAt.last();
                    }
                    level = headingLevel;
                    topicAt.resize(qMin<qsizetype>(topicAt.size(), headingLevel - 1));
                    // Skipped levels are filled with this topic. After A at level 1 and B at level
                    // 3 the list is A, B, B, so a table titled for level 3 finds B above it.
                    while (topicAt.size() < headingLevel)
                        topicAt << currentKey;
                } else {
                    // A topic without a title bookmark stays at the current level.
                    title = u"Topic"_s;
                }
            }
            const QString head = lower.left(8);
            if (head == u"wxntable"_s || head == u"wxnchart"_s || head == u"wxnorgch"_s || head == u"wxnpyram"_s) {
                // A table or chart stands at the level its title's style names, under the last topic one level up;
                // one without such a title belongs to the topic right before it.
                const std::optional<int> titled =
                    m_moving ? m_moving->levelAt(u"WxnTitle"_s + currentKey) : std::optional<int>();
                // The level may be at most one below the deepest topic. With topics A, B open,
                // level 3 is accepted and gives parent B, level 1 gives no parent, and level 4 is
                // not used.
                if (titled && *titled >= 1 && *titled <= topicAt.size() + 1) {
                    const QString parent = *titled > 1 ? topicAt.at(*titled - 2) : QString();
                    parents.resize(*titled);
                    // The entry is replaced only when the parent changes; otherwise the counter
                    // goes on and siblings keep rising orders.
                    if (parents[*titled - 1].parentKey != parent)
                        parents[*titled - 1] = Entry{parent, 0};
                    level = *titled;
                } else if (!rows.isEmpty() && rows.last().second->TypeID() == nodeTopic) {
                    // Opens a level under the topic. A second untitled chart after it finds a
                    // chart as the last row, so it stays on this level as the next sibling.
                    parents.append(Entry{rows.last().second->IDValue().toString(), 0});
                    ++level;
                }
            }
            const qint16 type = WordDocHelper::NodeTypeFromKeyPrefix(name);
            if (!lower.contains(u"wxntopic"_s)) {
                // The item's own title bookmark comes first; the names below stand in when there
                // is none.
                if (m_document->bookmarkExists(u"WxnTitle"_s + currentKey)) {
                    title = m_document->bookmarkText(u"WxnTitle"_s + currentKey);
                } else {
                    switch (type) {
                    case nodeLegalPage:
                    case nodeCoverPage:
                        // A page shows no title: the part keeps the plan's own.
                        if (auto* data = dynamic_cast<WordDocData*>(m_data))
                            title = data->keptTitle(currentKey);
                        // Used when the store keeps no title or m_data is no WordDocData.
                        if (title.isEmpty())
                            title = type == nodeLegalPage ? u"Legal Page"_s : u"Cover Page"_s;
                        break;
                    case nodeChart:
                        title = u"Chart"_s;
                        break;
                    case nodeOrgChart:
                        title = u"Organizational Chart"_s;
                        break;
                    case nodeStrategyPyramid:
                        title = u"Strategy Pyramid"_s;
                        break;
                    case nodeTable:
                    case nodeAppendix:
                        // An untitled table is named by its first cell.
                        title = firstCellOf(*m_document, name);
                        if (title.isEmpty())
                            title = u"Table"_s;
                        break;
                    default:
                        title.clear();
                    }
                }
            }
            row->setTitleField(title);
            if (type == nodeAppendix) {
                // The appendix's own row is made just before its first table, so an appendix
                // without tables adds no row. It takes the next top-level order.
                if (!appendixBegun) {
                    appendixBegun = true;
                    auto appendix = std::make_shared<AttachedItem>();
                    appendix->setID(appendixId);
                    appendix->setOutlineLevel(1);
                    appendix->setTitleField(appendixTitle);
                    appendix->setTypeID(nodeAppendix);
                    appendix->setParentID(QString());
                    appendix->setOrder(++parents[0].counter);
                    addRow(u"Appendix"_s, appendix);
                }
                // Uses the same "appendix.table" key as SetRelationship, for example "77.12".
                // These rows have their own counter and level and leave the parents stack as it
                // was.
                row->setID(appendixId + u'.' + currentKey);
                row->setParentID(appendixId);
                row->setTypeID(nodeTable);
                row->setOrder(++appendixOrder);
                row->setOutlineLevel(2);
            } else {
                row->setID(currentKey);
                row->setParentID(parents[level - 1].parentKey);
                row->setTypeID(type);
                row->setOrder(++parents[level - 1].counter);
                row->setOutlineLevel(qint16(level));
                if (type == nodeTopic) {
                    // Numbered as numbered headings read: "1.0", "1.2", "1.2.3".
                    numbers.resize(level);
                    ++numbers[level - 1];
                    QStringList parts;
                    for (int n : std::as_const(numbers))
                        parts << QString::number(n);
                    // The title is cut only when a space follows the number: for "1.2", "1.2
                    // Market" becomes "Market", while "1.25 Market" stays whole.
                    const QString number = level == 1 ? parts.first() + u".0"_s : parts.join(u'.');
                    row->setOutlineNumber(number);
                    // A published document writes each heading's number into its text: the number is not the title.
                    if (title.startsWith(number + u' '))
                        row->setTitleField(title.mid(number.size()).trimmed());
                }
            }
            addRow(name, row);
            // The last block belongs to the item, so the walk goes on behind it.
            b = candidate->last + 1;
        }
    }
    // Written once the walk is over, in the order the rows were found and one indent deeper than
    // the element.
    for (const auto& row : std::as_const(rows))
        text += u"\r\n"_s + row.second->Serialize(SerializeOptions, qint16(Level + 1), u"parentchild"_s);
    text += u"\r\n"_s + Helper::Indent(Level) + u"</relationships>"_s;
    return Helper::EscapePublishText(text);
}

} // namespace WXN8_PlanData
