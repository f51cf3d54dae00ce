/*
 * Reads and writes plan items in a word-processor document, where bookmarks named prefix plus key
 * mark each item's blocks. An item goes out as XML built from the bookmarked title and body, and
 * comes back when Save imports its HTML body over the old blocks and sets the bookmarks again.
 * InitCollection has to run first, because the other methods work on the document and prefix list
 * held by the base class. Positions are section and block numbers that shift with insertions and
 * removals, so bookmarks are looked up again after an edit. Order, parent and level are not
 * stored: they are worked out from headings and bookmark positions.
 */
#include "WXN8_PlanData/docstore/MovingCollectionWordDoc.h"

#include "WXN8_PlanData/docstore/BodyHtml.h"
#include "WXN8_PlanData/docstore/WordDocHelper.h"
#include "WXN8_PlanData/interfaces/IXMLObjectLoad.h"
#include "WXN8_PlanData/plan/Helper.h"
#include "WXN8_PlanData/relationships/AttachedItem.h"

#include "platform/wordproc/HtmlImport.h"
#include "platform/wordproc/WordDocument.h"

#include <QtCore/QHash>

#include <climits>

using namespace Qt::StringLiterals;
using platform::wordproc::Block;
using platform::wordproc::Bookmark;
using platform::wordproc::Paragraph;
using platform::wordproc::Run;
using platform::wordproc::WordDocument;

namespace WXN8_PlanData {

namespace {

// Compares without regard to case. The answer feeds two decisions: whether a whole collection is
// untitled and whether AddNew may leave out the title paragraph.
bool isUntitledPrefix(const QString& prefix)
{
    const QString lower = prefix.toLower();
    return lower == u"wxncover"_s || lower == u"wxnlegal"_s || lower == u"wxntable"_s || lower == u"wxnappdx"_s;
}

// Strict document order by section, then by first block: a bookmark that starts exactly at the
// given block is not before it.
bool before(const Bookmark& a, int section, int block)
{
    return a.section < section || (a.section == section && a.first < block);
}

QList<Block> blocksOf(const WordDocument& document, const Bookmark& bookmark)
{
    // Both ends of a bookmark belong to it, hence the + 1: first 4 and last 6 give three blocks. A
    // section number out of range yields an empty list through value().
    return document.sections().value(bookmark.section).blocks.mid(bookmark.first, bookmark.last - bookmark.first + 1);
}

} // namespace

MovingCollectionWordDoc::MovingCollectionWordDoc(QObject* parent) : MovingCollectionWordDocBase(parent) {}

MovingCollectionWordDoc::~MovingCollectionWordDoc() = default;

void MovingCollectionWordDoc::InitCollection(const std::shared_ptr<WordDocument>& oWordDocument,
                                             const QString& sKeyPrefix,
                                             const QString& sInitXML,
                                             const std::shared_ptr<IXMLObjectLoad>& MovingObject)
{
    bindCollection(oWordDocument, sKeyPrefix, sInitXML, MovingObject);
    // Just a collection with a single prefix can be untitled. With several prefixes the flag stays
    // false and Save treats every item as titled.
    m_untitled = m_prefixes.size() == 1 && isUntitledPrefix(m_prefixes.first());
}

QVariant MovingCollectionWordDoc::Execute(const QString& Action, const QVariant& Args)
{
    // The action name is matched without regard to case; other actions are ignored.
    if (Action.toLower() == u"defaulttablestyle"_s) {
        // A lone text is the style itself, not a list of its letters.
        const QVariantList list = Args.typeId() == QMetaType::QVariantList ? Args.toList() : QVariantList{Args};
        // An empty argument list clears the style, since value(0) then gives an invalid variant
        // whose text is empty. ApplyStyle compares against this value to decide on the table look.
        m_defaultTableStyle = list.value(0).toString();
    }
    return {};
}

MovingCollectionWordDoc::Prefixes MovingCollectionWordDoc::GetBookmarkPrefixes(const QString& Basename,
                                                                               const QString& KeyPrefix)
{
    // Either sign is enough for the appendix set: the basename or the key prefix. Both comparisons
    // are case-sensitive. For an appendix the given key prefix is replaced, so callers must go on
    // with the returned item prefix.
    if (Basename != u"appendix"_s && KeyPrefix != u"WxnAppdx"_s)
        return {KeyPrefix, u"WxnBody"_s, u"WxnTitle"_s};
    return {u"WxnAppdx"_s, u"WxnABody"_s, u"WxnATitl"_s};
}

bool MovingCollectionWordDoc::ItemExists(const QString& Key, const QString& KeyPrefix) const
{
    if (!m_document)
        return false;
    // A given prefix narrows the test to that one bookmark; the collection's own prefixes and the
    // body bookmark are then not tried.
    if (!KeyPrefix.isEmpty())
        return m_document->bookmarkExists(KeyPrefix + Key);
    for (int i = 0; i < m_prefixes.size(); ++i) {
        if (m_document->bookmarkExists(m_prefixes[i] + Key))
            return true;
        // An item whose key bookmark is gone still exists while its body bookmark is there. The
        // name does not depend on the prefix, so one test, after the first prefix, is enough.
        if (i == 0 && m_document->bookmarkExists(u"WxnBody"_s + Key))
            return true;
    }
    return false;
}

qint32 MovingCollectionWordDoc::Count() const
{
    if (!m_document)
        return 0;
    const QList<Bookmark> bookmarks = m_document->bookmarks();
    qint32 count = 0;
    // Counts pairs of prefix and matching bookmark. ItemByIndex counts the same pairs, so its
    // valid indexes run from 1 to this result; change both together.
    for (const QString& prefix : m_prefixes) {
        for (const Bookmark& bookmark : bookmarks) {
            if (bookmark.name.startsWith(prefix, Qt::CaseInsensitive))
                ++count;
        }
    }
    return count;
}

std::shared_ptr<IXMLObjectLoad> MovingCollectionWordDoc::Item(const QVariant& Key, const QString& sKeyPrefix)
{
    const QString key = Key.toString();
    // The prefix serves for the existence test alone; loading goes by the key.
    if (!ItemExists(key, sKeyPrefix))
        return nullptr;
    return loadItem(key);
}

std::shared_ptr<IXMLObjectLoad> MovingCollectionWordDoc::ItemByIndex(qint32 Index)
{
    if (!m_document || Index < 1)
        return nullptr;
    qint32 count = 0;
    for (const Bookmark& bookmark : m_document->bookmarks()) {
        for (const QString& prefix : m_prefixes) {
            // The increment stands behind the && so that just matching bookmarks advance the
            // count.
            if (bookmark.name.startsWith(prefix, Qt::CaseInsensitive) && ++count == Index) {
                QString key = bookmark.name;
                return Item(key.remove(prefix, Qt::CaseInsensitive));
            }
        }
    }
    return nullptr;
}

// Needs a bound document. The element takes its name from the current object, and an item without
// a body bookmark gets a title but no body or pictures.
QString MovingCollectionWordDoc::BuildItemXML(const QString& Key) const
{
    const QString basename = m_current ? m_current->Basename() : QString();
    QString xml = u'<' + basename + u" id=\""_s + Key + u"\"><title>"_s;
    xml += escapeText(m_document->bookmarkText(u"WxnTitle"_s + Key));
    xml += u"</title>"_s;
    if (const auto body = m_document->bookmark(u"WxnBody"_s + Key)) {
        QList<platform::wordproc::Picture> pictures;
        // Fills the picture list as it writes the HTML, so it has to run before the blobs are
        // written below.
        QString html = BodyHtml(*m_document, blocksOf(*m_document, *body), &pictures);
        // A CDATA section ends at the first closing mark, so one inside the HTML is split over two
        // sections: the two brackets close the first and the angle bracket opens the second. A
        // parser joins them back to the same text.
        xml += u"<body><![CDATA["_s + html.replace(u"]]>"_s, u"]]]]><![CDATA[>"_s) + u"]]></body>"_s;
        xml += PicturesBlobsXml(pictures);
    }
    return xml + u"</"_s + basename + u'>';
}

void MovingCollectionWordDoc::RemoveItem(const QVariant& Key)
{
    const QString key = Key.toString();
    // Each name is looked up just before its blocks go, so the range is right even after the
    // previous removal has shifted the blocks. A name that is not found is passed over.
    for (const QString& name : QStringList{KeyPrefix() + key, u"WxnBody"_s + key, u"WxnTitle"_s + key}) {
        if (const auto bookmark = m_document->bookmark(name))
            m_document->removeBlocks(bookmark->section, bookmark->first, bookmark->last);
    }
}

// The first prefix in the collection's order that has a bookmark for the key wins. The name is set
// only on success, so the caller's string is unchanged otherwise.
std::optional<Bookmark> MovingCollectionWordDoc::FindItemRange(const QString& Key, QString* name) const
{
    // Without this an empty key would look up a bookmark named by the bare prefix.
    if (Key.isEmpty())
        return std::nullopt;
    for (const QString& prefix : m_prefixes) {
        if (auto bookmark = m_document->bookmark(prefix + Key)) {
            if (name)
                *name = prefix + Key;
            return bookmark;
        }
    }
    return std::nullopt;
}

// Finds the place by walking the bookmarks after the parent's title, counting the bodies of direct
// children and remembering the last body passed; the new item goes behind the item that holds that
// body. Gives nothing when no such item can be found.
std::optional<MovingCollectionWordDoc::Place> MovingCollectionWordDoc::GetInsertionRange(const QString& ParentKey,
                                                                                         qint32 Order) const
{
    // One past the last block of the last section. The document must have at least one section.
    const auto end = [this] {
        return Place{int(m_document->sections().size()) - 1, int(m_document->sections().last().blocks.size())};
    };
    if (ParentKey.isEmpty() && Order >= kLast)
        return end();
    if (ParentKey.isEmpty() && Order <= 1)
        return Place{0, 0};
    // A published document is built in outline order: what is placed so far is the parent's subtree or lies before
    // it, so the parent's last item goes at the end, without a walk over the subtree for every item.
    if (m_published && Order >= kLast)
        return end();

    // A bookmark that starts at something other than a paragraph, such as a table, counts as level
    // 0.
    const auto levelOf = [this](const Bookmark& bookmark) {
        const Block& block = m_document->sections()[bookmark.section].blocks[bookmark.first];
        return block.kind == Block::Kind::Paragraph ? WordDocHelper::OutlineLevel(*m_document, block.paragraph) : 0;
    };
    int level = 0;
    // At the top level the count starts at 1 and the walk stops after the item that reaches the
    // order: order 2 goes behind the first level-1 item. Under a parent it starts at 0 and stops
    // before that item: order 2 goes behind the first child with its whole subtree, order 1 behind
    // the parent's own body.
    qint32 count = 1;
    std::optional<Bookmark> parentTitle;
    if (!ParentKey.isEmpty()) {
        parentTitle = m_document->bookmark(u"wxntitle"_s + ParentKey);
        if (!parentTitle)
            return end();
        level = levelOf(*parentTitle);
        count = 0;
    }

    // Title levels by lower-case bookmark name, filled as titles are passed, so that a body met
    // later can be judged by its title's level.
    QHash<QString, int> levels;
    QString lastBody;
    // Only what follows the parent's title counts.
    const int fromSection = parentTitle ? parentTitle->section : 0;
    // Starts after the title block so that the parent's own title does not end the walk at once;
    // its body is still passed and becomes the first anchor.
    const int fromBlock = parentTitle ? parentTitle->first + 1 : INT_MIN;
    m_document->visitBookmarks(fromSection, fromBlock, [&](const Bookmark& bookmark) {
        const QString head = bookmark.name.left(8).toLower();
        if (head == u"wxntitle"_s) {
            const int titleLevel = levelOf(bookmark);
            // A title at the parent's level or above ends the subtree, but only if a topic
            // bookmark has the same key. Other titles, such as those of tables, are passed over.
            // The prefix is eight characters long, hence mid(8).
            if (titleLevel <= level) {
                if (m_document->bookmarkExists(u"WxnTopic"_s + bookmark.name.mid(8)))
                    return false;
            } else {
                levels.insert(bookmark.name.toLower(), titleLevel);
            }
        } else if (head == u"wxncover"_s || head == u"wxnlegal"_s) {
            levels.insert(bookmark.name.toLower(), levelOf(bookmark));
        }
        const QString lower = bookmark.name.toLower();
        if (lower.contains(u"wxnbody"_s) || lower.contains(u"wxncover"_s) || lower.contains(u"wxnlegal"_s)) {
            // Turns a body name into its title's name for the lookup. Cover and legal names
            // contain no body prefix, stay as they are and match the entries stored under their
            // own names.
            QString titleName = lower;
            titleName.replace(u"wxnbody"_s, u"wxntitle"_s);
            // Deeper descendants do not count, though their bodies still move the anchor. The
            // default -1 marks a title that was not recorded.
            if (levels.value(titleName, -1) == level + 1)
                ++count;
            if (count >= Order) {
                // With a parent the anchor stays on the body before the counted child, so the new
                // item lands ahead of that child. Without one the counted item itself becomes the
                // anchor.
                if (!parentTitle)
                    lastBody = bookmark.name;
                return false;
            }
            lastBody = bookmark.name;
        }
        return true;
    });

    std::optional<Bookmark> answer;
    // No body was passed, so the parent's own range is the anchor. For an empty parent key this
    // finds nothing.
    if (lastBody.isEmpty()) {
        answer = FindItemRange(ParentKey);
    } else if (const auto body = m_document->bookmark(lastBody)) {
        // The item that holds the body: a bookmark with a key prefix over the body's blocks.
        for (const Bookmark& bookmark : m_document->bookmarksOver(body->section, body->first, body->last)) {
            for (const QString& prefix : m_prefixes) {
                if (!answer && bookmark.name.contains(prefix, Qt::CaseInsensitive))
                    answer = bookmark;
            }
            if (answer)
                break;
        }
        // No item bookmark lies over the body, so the key is cut out of the body's name and looked
        // up under each prefix.
        if (!answer) {
            QString key = lastBody;
            answer = FindItemRange(key.remove(u"wxnbody"_s, Qt::CaseInsensitive));
        }
    }
    if (!answer)
        return std::nullopt;
    // A bookmark's last block is its own, so the place is one further.
    return Place{answer->section, answer->last + 1};
}

std::shared_ptr<IXMLObjectLoad> MovingCollectionWordDoc::AddNew(const QVariant& Key,
                                                                const QString& sKeyPrefix,
                                                                const QVariant& sParentKey,
                                                                QVariant* nOrder)
{
    const QString keyPrefix = sKeyPrefix.isEmpty() ? KeyPrefix() : sKeyPrefix;
    const QString key = Key.toString();
    if (!key.isEmpty()) {
        // A key already in use under this prefix returns the item found; parent and order are then
        // ignored and the document is unchanged.
        if (auto existing = Item(key, keyPrefix))
            return existing;
    }
    if (!newObject())
        return nullptr;
    const QString id = key.isEmpty() ? Helper::NewItemID() : key;
    m_current->setID(id);
    const Prefixes prefixes = GetBookmarkPrefixes(m_current->Basename(), keyPrefix);

    QVariant order = nOrder ? *nOrder : QVariant();
    // A missing or empty order means last, and that value is written back through the caller's
    // pointer.
    if (order.toString().isEmpty())
        order = kLast;
    if (nOrder)
        *nOrder = order;
    const auto place = GetInsertionRange(sParentKey.toString(), order.toInt());
    // Without a place the new object is still returned, with its id set, but no blocks or
    // bookmarks are written.
    if (!place)
        return m_current;

    QList<Block> blocks;
    // An item of a kind the document titles gets a title too, or the title it is given has nowhere to go.
    const bool untitled =
        isUntitledPrefix(keyPrefix) && !titlesTable(keyPrefix) && !WordDocHelper::TitledIn(*m_document, prefixes.item, prefixes.title);
    if (!untitled) {
        Paragraph title;
        title.runs.append(Run::plain(m_current->Title()));
        blocks.append(Block::of(title));
    }
    // The placeholder gives the body bookmark a block to cover until Save replaces it.
    Paragraph body;
    body.runs.append(Run::plain(placeholderText()));
    blocks.append(Block::of(body));
    // The blocks must be in place before the bookmarks, whose ranges below count on them.
    m_document->insertBlocks(place->section, place->index, blocks);

    const int first = place->index;
    // At index 5 a titled item has its title at 5, its body at 6 and the item bookmark over 5 to
    // 6. An untitled one has body and item bookmark both on 5.
    const int last = first + int(blocks.size()) - 1;
    if (!untitled)
        m_document->addBookmark(prefixes.title + id, place->section, first, first);
    m_document->addBookmark(prefixes.body + id, place->section, last, last);
    m_document->addBookmark(prefixes.item + id, place->section, first, last);
    return m_current;
}

void MovingCollectionWordDoc::Save(const QVariant& Key, const std::shared_ptr<IXMLObjectLoad>& MovingObject)
{
    if (!m_document || !MovingObject)
        return;
    const QString key = Key.toString();
    const Prefixes prefixes = GetBookmarkPrefixes(MovingObject->Basename(), KeyPrefix());

    // In an untitled collection a title is still written if the prefix is one that has titles or
    // this item already has a title bookmark.
    const bool titled =
        !m_untitled || titlesTable(prefixes.item) || m_document->bookmarkExists(prefixes.title + key);
    std::optional<Bookmark> title;
    // The bookmark is read again after the title is written, because its range is needed below for
    // the item bookmark. It stays empty if the title could not be set.
    if (titled && WordDocHelper::SetBookmarkedTitle(*m_document, prefixes.title + key, MovingObject->Title()))
        title = m_document->bookmark(prefixes.title + key);

    // Looked up after the title step, so that the range matches the document as it now stands.
    // Without a body bookmark neither body nor item bookmark is written.
    std::optional<Bookmark> body = m_document->bookmark(prefixes.body + key);
    if (body) {
        platform::wordproc::HtmlImport::Options options = bodyOptions(*MovingObject, body->section);
        // The headings of a published item's text stand below its title.
        if (m_published) {
            // Read from the document, so the title has to be written by now.
            options.headingOffset = GetOutlineLevel(prefixes.item, key, QString());
            options.headingLook = true;
        }
        QList<Block> blocks = platform::wordproc::HtmlImport::blocks(*m_document, MovingObject->Body(), options);
        keepBlankBody(blocks, title.has_value());
        // New blocks go in behind the old ones first, which leaves the old range valid for the
        // removal. With old blocks 5 to 7 and two new ones, the new stand at 8 and 9, move up to 5
        // and 6, and the body's last becomes 5 + 2 - 1 = 6.
        m_document->insertBlocks(body->section, body->last + 1, blocks);
        m_document->removeBlocks(body->section, body->first, body->last);
        body->last = body->first + int(blocks.size()) - 1;
        m_document->addBookmark(prefixes.body + key, body->section, body->first, body->last);
    }

    // Without a title the item and its body cover the same blocks. A title that was due but could
    // not be set matches neither branch, and the item bookmark is not rewritten.
    if (!titled && body) {
        m_document->addBookmark(prefixes.item + key, body->section, body->first, body->last);
    } else if (body && title) {
        m_document->addBookmark(prefixes.item + key, title->section, title->first, body->last);
        // A chart's title and picture stay on one page.
        if (prefixes.item.toLower() == u"wxnchart"_s) {
            QList<Block>& blocks = m_document->sections()[title->section].blocks;
            for (int i = title->first; i <= body->last && i < blocks.size(); ++i) {
                if (blocks[i].kind == Block::Kind::Paragraph)
                    blocks[i].paragraph.keepWithNext = true;
            }
        }
    }
}

// Keeps a missing bookmark apart from level 0, which stands for text that is no heading or a start
// that is no paragraph. GetOutlineLevel relies on the difference.
std::optional<int> MovingCollectionWordDoc::levelAt(const QString& name) const
{
    const auto bookmark = m_document ? m_document->bookmark(name) : std::nullopt;
    if (!bookmark)
        return std::nullopt;
    const Block& block = m_document->sections()[bookmark->section].blocks[bookmark->first];
    if (block.kind != Block::Kind::Paragraph)
        return 0;
    // The title of a table or chart stands at the level its style names.
    const platform::wordproc::Style* style = m_document->style(block.paragraph.style);
    static const QString kTableOrChartTitle = u"wxntableorchartheading"_s;
    // The level is the number after the fixed part of the style name: a name ending in 3 gives 3.
    // Without a positive number the paragraph's outline level decides.
    if (style && style->name.startsWith(kTableOrChartTitle, Qt::CaseInsensitive)) {
        bool number = false;
        const int level = style->name.mid(kTableOrChartTitle.size()).toInt(&number);
        if (number && level > 0)
            return level;
    }
    return WordDocHelper::OutlineLevel(*m_document, block.paragraph);
}

qint16
MovingCollectionWordDoc::GetOutlineLevel(const QString& sPrefix, const QString& Key, const QString& ParentKey) const
{
    if (!m_document)
        return 0;
    // An empty parent key asks for the level of an item already in the document. An item without a
    // title bookmark counts as level 1.
    if (ParentKey.isEmpty()) {
        if (!m_document->bookmarkExists(u"WxnTitle"_s + Key))
            return 1;
        // A title that is no heading yet stands at the first level, as a paragraph outside any list does.
        const auto level = levelAt(sPrefix + Key);
        // A missing item bookmark gives 0; a level of 0 is raised to 1.
        return qint16(level ? qMax(1, *level) : 0);
    }
    if (ParentKey != Key) {
        // A parent of another kind (a table under its topic) is found by its title.
        auto level = levelAt(sPrefix + ParentKey);
        if (!level)
            level = levelAt(u"WxnTitle"_s + ParentKey);
        // A child stands one below its parent. If neither bookmark of the parent is found, the
        // parent is taken to be at level 1, hence 2.
        return qint16(level ? *level + 1 : 2);
    }
    // An item named as its own parent is treated as top level.
    return 1;
}

// An empty style, an unbound document or a missing bookmark leaves the text as it is.
void MovingCollectionWordDoc::ApplyStyle(const QVariant& Key, const QString& sKeyPrefix, const QString& sStyle)
{
    QString styles = sStyle;
    if (styles.toLower() == u"defaulttablestyle"_s) {
        // A published document's appendix tables take the appendix form of the export's table style.
        styles = tableStyleFor(m_published && sKeyPrefix.toLower() == u"wxnabody"_s ? u"defaulttableappdxstyle"_s
                                                                                     : styles);
    }
    if (styles.isEmpty() || !m_document)
        return;
    const auto range = m_document->bookmark(sKeyPrefix + Key.toString());
    if (!range)
        return;
    StyleEffects effects;
    // Judged by the prefix text: one that contains "title" does not keep its lists. The heading
    // rule below builds on this value, so the two change together.
    effects.keepLists = !sKeyPrefix.contains(u"title"_s, Qt::CaseInsensitive);
    effects.keepTogether = sKeyPrefix.toLower() == u"wxntitle"_s || sKeyPrefix.toLower() == u"wxnatitl"_s;
    // Compared after the placeholder name has been resolved, so the default style named outright
    // gets the table look too.
    effects.tableLook = sKeyPrefix.toLower() != u"wxnabody"_s && styles == m_defaultTableStyle;
    effects.keepHeadings = m_published && effects.keepLists;
    applyStyles(styles, range->section, range->first, range->last, effects);
}

QString MovingCollectionWordDoc::BuildRelationshipXML(const QString& Key) const
{
    QString name;
    const auto item = FindItemRange(Key, &name);
    if (!item)
        return {};
    const qint16 level = GetOutlineLevel(WordDocHelper::KeyPrefixFromBookmarkName(name), Key, QString());

    // Headings before the item, last first: one of its level is an earlier sibling, a higher one the parent.
    const QList<Bookmark> bookmarks = m_document->bookmarks();
    // Starts at 1 and grows by one for each sibling found before the item.
    qint16 order = 1;
    QString parentId;
    bool parentFound = false;
    // Stays empty in a document without headings; the cover and legal count below then has no
    // limit.
    std::optional<std::pair<int, int>> firstHeading;
    for (int s = 0; s < m_document->sections().size(); ++s) {
        const QList<Block>& blocks = m_document->sections()[s].blocks;
        for (int b = 0; b < blocks.size() && !firstHeading; ++b) {
            if (blocks[b].kind == Block::Kind::Paragraph &&
                WordDocHelper::OutlineLevel(*m_document, blocks[b].paragraph) > 0)
                firstHeading = std::pair(s, b);
        }
    }
    for (int s = item->section; s >= 0 && !parentFound; --s) {
        const QList<Block>& blocks = m_document->sections()[s].blocks;
        // In the item's own section the walk starts just before its first block, in earlier
        // sections at their last block.
        for (int b = (s == item->section ? item->first : int(blocks.size())) - 1; b >= 0; --b) {
            if (blocks[b].kind != Block::Kind::Paragraph)
                continue;
            const int paragraphLevel = WordDocHelper::OutlineLevel(*m_document, blocks[b].paragraph);
            // Plain text has level 0 and deeper headings belong to siblings' subtrees. For an item
            // of level 2 behind headings of levels 1, 2, 3, 2, the walk back meets 2, skips 3,
            // meets 2 and stops at 1: order 3, with the level-1 heading as parent.
            if (paragraphLevel == 0 || paragraphLevel > level)
                continue;
            if (paragraphLevel == level) {
                ++order;
                continue;
            }
            // The first bookmark over the heading gives the parent's key. If none covers it, the
            // parent stays empty and the search still ends here.
            for (const Bookmark& bookmark : bookmarks) {
                if (bookmark.section == s && bookmark.first <= b && bookmark.last >= b) {
                    parentId = WordDocHelper::KeyFromBookmarkName(bookmark.name);
                    break;
                }
            }
            parentFound = true;
            break;
        }
    }
    // Cover and legal pages ahead of the first heading come before the first top-level item.
    if (level == 1) {
        for (const Bookmark& bookmark : bookmarks) {
            // With two such pages ahead of it, the first heading at level 1 gets order 3.
            if (firstHeading && !before(bookmark, firstHeading->first, firstHeading->second))
                continue;
            if (bookmark.name.contains(u"wxncover"_s, Qt::CaseInsensitive) ||
                bookmark.name.contains(u"wxnlegal"_s, Qt::CaseInsensitive))
                ++order;
        }
    }

    AttachedItem row;
    row.setID(Key);
    row.setOrder(order);
    row.setParentID(parentId);
    row.setTypeID(WordDocHelper::NodeTypeFromKeyPrefix(name));
    return row.Serialize(0, 1, u"parentchild"_s);
}

} // namespace WXN8_PlanData
