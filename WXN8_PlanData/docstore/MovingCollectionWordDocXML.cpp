/*
 * Stores plan items as markup elements laid over the blocks of a word-processing document: plan,
 * main body, items, and in them title and body. The reading methods build a PlanMarkupTree from
 * the document, find the element of a key and turn its blocks into item XML or a relationship row.
 * AddNew creates an element with placeholder text, Save replaces its title and body with those of
 * an item object, and ApplyStyle then works on either range. Edits move blocks, so the writing
 * methods read the tree again before they rely on element numbers after a change.
 */
#include "WXN8_PlanData/docstore/MovingCollectionWordDocXML.h"

#include "WXN8_PlanData/docstore/BodyHtml.h"
#include "WXN8_PlanData/docstore/PlanMarkupTree.h"
#include "WXN8_PlanData/docstore/WordDocHelper.h"
#include "WXN8_PlanData/interfaces/IXMLObjectLoad.h"
#include "WXN8_PlanData/plan/Helper.h"
#include "WXN8_PlanData/relationships/AttachedItem.h"

#include "platform/wordproc/HtmlImport.h"
#include "platform/wordproc/WordDocument.h"

#include <QtCore/QHash>

#include <cmath>

using namespace Qt::StringLiterals;
using platform::wordproc::Block;
using platform::wordproc::Markup;
using platform::wordproc::Paragraph;
using platform::wordproc::Run;
using platform::wordproc::WordDocument;

namespace WXN8_PlanData {

namespace {

/** An element's outline level: 1 for one directly in the plan's body, one more for each element it stands in. */
int levelOf(const PlanMarkupTree& tree, int element)
{
    // A topic directly in mainBody ends the walk at once and has level 1; a table inside that
    // topic passes one parent and has level 2.
    int level = 1;
    for (int p = tree.parent(element); p >= 0; p = tree.parent(p)) {
        if (tree.element(p) == u"plan"_s || tree.element(p) == u"mainBody"_s)
            break;
        ++level;
    }
    return level;
}

Paragraph textParagraph(const QString& text)
{
    // Empty text leaves the paragraph without runs, the form that isLoneEmptyParagraph takes for
    // empty.
    Paragraph paragraph;
    if (!text.isEmpty())
        paragraph.runs.append(Run::plain(text));
    return paragraph;
}

bool isLoneEmptyParagraph(const QList<Block>& blocks)
{
    // Recognises the filler that keeps an empty container in place, which CreateItemNode swaps for
    // the first item. A paragraph that ends a section does not count, as removing it would take
    // the break along.
    return blocks.size() == 1 && blocks.first().kind == Block::Kind::Paragraph &&
           blocks.first().paragraph.runs.isEmpty() && !blocks.first().paragraph.endsSection;
}

/** The text of a node's paragraphs, joined by line feeds. */
QString nodeText(const PlanMarkupTree& tree, int n)
{
    QStringList lines;
    // A negative node gives empty text, so the result of tree.child can be passed in unchecked.
    if (n >= 0) {
        for (const Block& block : tree.blocks(n)) {
            if (block.kind == Block::Kind::Paragraph)
                lines << block.paragraph.text();
        }
    }
    return lines.join(u'\n');
}

/** The first cell's text of the first table among the blocks; empty when there is none. */
QString firstCellText(const QList<Block>& blocks)
{
    for (const Block& block : blocks) {
        if (block.kind != Block::Kind::Table)
            continue;
        // The first table decides alone: when it has no cell, later tables are not tried.
        if (block.table.rows.isEmpty() || block.table.rows.first().cells.isEmpty())
            return {};
        QStringList lines;
        for (const Paragraph& paragraph : block.table.rows.first().cells.first().paragraphs)
            lines << paragraph.text();
        return lines.join(u'\n');
    }
    return {};
}

} // namespace

MovingCollectionWordDocXML::MovingCollectionWordDocXML(QObject* parent) : MovingCollectionWordDocBase(parent) {}

MovingCollectionWordDocXML::~MovingCollectionWordDocXML() = default;

QString MovingCollectionWordDocXML::ElementNameFromPrefix(const QString& prefix)
{
    // The keys must be lower case, because the prefix is lowered before the lookup. An unlisted
    // prefix gives an empty name, which Count answers with 0 and RemoveItem by doing nothing,
    // while a search that is not strict goes on by the key alone.
    static const QHash<QString, QString> names{
        {u"wxntopic"_s, u"topic"_s},
        {u"topic"_s, u"topic"_s},
        {u"topicitem"_s, u"topic"_s},
        {u"wxncover"_s, u"coverPage"_s},
        {u"coverpage"_s, u"coverPage"_s},
        {u"wxnlegal"_s, u"legalPage"_s},
        {u"legalpage"_s, u"legalPage"_s},
        {u"wxntable"_s, u"table"_s},
        {u"table"_s, u"table"_s},
        {u"tableitem"_s, u"table"_s},
        {u"wxnappdx"_s, u"appdxTable"_s},
        {u"appdxtable"_s, u"appdxTable"_s},
        {u"wxnchart"_s, u"chart"_s},
        {u"chart"_s, u"chart"_s},
        {u"chartitem"_s, u"chart"_s},
        {u"wxnorgch"_s, u"orgChart"_s},
        {u"orgchart"_s, u"orgChart"_s},
        {u"wxnpyram"_s, u"strategyPyramid"_s},
        {u"pyramid"_s, u"strategyPyramid"_s},
        {u"strategypyramid"_s, u"strategyPyramid"_s},
        {u"appendix"_s, u"appendix"_s},
        {u"toc"_s, u"toc"_s},
    };
    return names.value(prefix.toLower());
}

void MovingCollectionWordDocXML::InitCollection(const std::shared_ptr<WordDocument>& oWordDocument,
                                                const QString& sKeyPrefix,
                                                const QString& sInitXML,
                                                const std::shared_ptr<IXMLObjectLoad>& MovingObject)
{
    bindCollection(oWordDocument, sKeyPrefix, sInitXML, MovingObject);
}

QVariant MovingCollectionWordDocXML::Execute(const QString& Action, const QVariant& Args)
{
    // A single argument is wrapped into a list of one, so the actions below read their arguments
    // the same way. A missing argument reads as an invalid value, not as an error.
    const QVariantList args = Args.typeId() == QMetaType::QVariantList ? Args.toList() : QVariantList{Args};
    const QString action = Action.toLower();
    // Sizes are kept as whole numbers in text form, with halves rounded away from zero: 10.5
    // becomes "11". Text that is no number becomes "0".
    const auto rounded = [&] { return QString::number(std::lround(args.value(0).toDouble())); };
    if (action == u"defaulttablestyle"_s)
        m_defaultTableStyle = args.value(0).toString();
    else if (action == u"appdxfontsize"_s)
        m_appendixFontSize = rounded();
    else if (action == u"tablefontsize"_s)
        m_tableFontSize = rounded();
    else if (action == u"itemexists"_s)
        return ItemExists(args.value(0).toString(), args.value(1).toString(), args.size() > 2 && args.at(2).toBool());
    // Only the itemexists action returns a value; the settings and unknown actions end here with
    // an invalid one.
    return {};
}

int MovingCollectionWordDocXML::FindItemNode(const PlanMarkupTree& tree,
                                             const QString& Key,
                                             const QString& element,
                                             bool strict) const
{
    // Tries up to three searches and returns a negative number when none succeeds: the key under
    // the given kind, the key joined to the appendix's id, and the key alone.
    int node = element.isEmpty() ? -1 : tree.find(element, Key);
    // With an appendix id of A, the key T7 is tried again as A.T7. A key that already holds a dot
    // is taken as complete.
    if (node < 0 && element == u"appdxTable"_s && !Key.contains(u'.')) {
        // An appendix table is known by the appendix's id and its own.
        const QString appendix = tree.id(tree.first(u"appendix"_s));
        if (!appendix.isEmpty())
            node = tree.find(element, appendix + u'.' + Key);
    }
    // A strict search stops before this step, so an item of another kind with the same key is not
    // taken for the one asked for.
    if (node < 0 && !strict)
        node = tree.find(QString(), Key);
    return node;
}

bool MovingCollectionWordDocXML::ItemExists(const QString& Key, const QString& KeyPrefix, bool strict) const
{
    if (!m_document)
        return false;
    // The tree is built from the document on each call, so edits made since the last call are
    // seen.
    const PlanMarkupTree tree(*m_document, WordDocHelper::PlanNamespace());
    return FindItemNode(tree, Key, ElementNameFromPrefix(KeyPrefix), strict) >= 0;
}

qint32 MovingCollectionWordDocXML::Count() const
{
    if (!m_document)
        return 0;
    const PlanMarkupTree tree(*m_document, WordDocHelper::PlanNamespace());
    qint32 count = 0;
    // Sums in the prefix order that ItemByIndex walks, so when each prefix names a kind, the valid
    // indexes run from 1 to this count.
    for (const QString& prefix : m_prefixes) {
        const QString element = ElementNameFromPrefix(prefix);
        // A prefix that names no kind is a query that fails: no count at all.
        if (element.isEmpty())
            return 0;
        count += qint32(tree.all(element).size());
    }
    return count;
}

std::shared_ptr<IXMLObjectLoad> MovingCollectionWordDocXML::Item(const QVariant& Key, const QString& sKeyPrefix)
{
    const QString key = Key.toString();
    // An appendix table can share its key with a table in the main body. Without the strict search
    // AddNew would find that table and never create the appendix copy.
    const bool strict = sKeyPrefix.toLower() == u"appdxtable"_s;
    if (!ItemExists(key, sKeyPrefix, strict))
        return nullptr;
    return loadItem(key);
}

std::shared_ptr<IXMLObjectLoad> MovingCollectionWordDocXML::ItemByIndex(qint32 Index)
{
    // Indexes start at 1.
    if (!m_document || Index < 1)
        return nullptr;
    const PlanMarkupTree tree(*m_document, WordDocHelper::PlanNamespace());
    qint32 before = 0;
    for (const QString& prefix : m_prefixes) {
        const QString element = ElementNameFromPrefix(prefix);
        if (element.isEmpty())
            return nullptr;
        const QList<int> nodes = tree.all(element);
        // With three topics and two tables, index 4 passes the topics, as 0 + 3 is less than 4.
        // Then 3 + 2 reaches it, and 4 - 3 - 1 = 0 picks the first table.
        if (before + nodes.size() >= Index) {
            const QString id = tree.id(nodes.at(Index - before - 1));
            // An element without an id takes up an index but cannot be looked up by key, so it
            // yields nothing.
            return id.isEmpty() ? nullptr : Item(id);
        }
        before += qint32(nodes.size());
    }
    return nullptr;
}

QString MovingCollectionWordDocXML::BuildItemXML(const QString& Key) const
{
    // The root is named after the current item object, so newObject has to run first, as it does
    // in loadItem.
    const QString basename = m_current ? m_current->Basename() : QString();
    const QString start = u'<' + basename + u" id=\""_s + escapeText(Key) + u"\">"_s;
    const QString end = u"</"_s + basename + u'>';
    const PlanMarkupTree tree(*m_document, WordDocHelper::PlanNamespace());
    const int element = FindItemNode(tree, Key, QString(), false);
    // An unknown key gives an empty root element, not empty XML, so loadItem still fills an item
    // with the id.
    if (element < 0)
        return start + end;
    QString title = nodeText(tree, tree.child(element, u"title"_s));
    const int body = tree.child(element, u"body"_s);
    // A table without title text is titled by its first cell, so a caption kept inside the table
    // still reaches the item.
    if (title.isEmpty() && body >= 0 &&
        (tree.element(element) == u"table"_s || tree.element(element) == u"appdxTable"_s))
        title = firstCellText(tree.blocks(body));
    QString xml = start;
    if (!title.isEmpty())
        xml += u"<title>"_s + escapeText(title) + u"</title>"_s;
    if (body >= 0) {
        QList<platform::wordproc::Picture> pictures;
        // BodyHtml also collects the pictures it meets, so it has to run before their data is
        // written behind the body.
        QString html = BodyHtml(*m_document, tree.blocks(body), &pictures);
        // A CDATA section cannot hold its own end mark. Each one in the HTML is split over two
        // sections, which a parser joins back into the same text.
        xml += u"<body><![CDATA["_s + html.replace(u"]]>"_s, u"]]]]><![CDATA[>"_s) + u"]]></body>"_s;
        xml += PicturesBlobsXml(pictures);
    }
    return Helper::EscapePublishText(xml + end);
}

QString MovingCollectionWordDocXML::BuildRelationshipXML(const QString& Key) const
{
    const PlanMarkupTree tree(*m_document, WordDocHelper::PlanNamespace());
    const int element = FindItemNode(tree, Key, QString(), false);
    // Unlike BuildItemXML this returns empty XML for an unknown key, which makes loadItem return
    // null.
    if (element < 0)
        return {};
    const int parent = tree.parent(element);
    const QList<int> siblings = tree.itemChildren(parent);
    AttachedItem row;
    row.setID(Key);
    // The order is the place among the parent's items, counted from 1: the third item gets 3. An
    // element without a parent gets 1.
    row.setOrder(qint16(parent < 0 ? 1 : siblings.indexOf(element) + 1));
    row.setParentID(tree.id(parent));
    row.setTypeID(WordDocHelper::NodeTypeFromElementName(tree.element(element)));
    return row.Serialize(0, 1, u"parentchild"_s);
}

bool MovingCollectionWordDocXML::CreateItemNode(const QString& id,
                                                const QString& element,
                                                const QString& parentKey,
                                                qint32 order)
{
    // Builds the element's blocks, picks the section and block where they go, inserts them and
    // then lays the markup over them. A parent that cannot be found gives false before the item's
    // blocks are inserted, though the plan and main body may have been created by then.
    const QString uri = WordDocHelper::PlanNamespace();
    PlanMarkupTree tree(*m_document, uri);
    if (tree.first(u"plan"_s) < 0) {
        // The markup needs a block to span; with an empty section the last index would be -1.
        if (m_document->sections().first().blocks.isEmpty())
            m_document->sections().first().blocks.append(Block::of(Paragraph{}));
        const int last = int(m_document->sections().first().blocks.size()) - 1;
        tree.add({planMarkup(u"plan"_s, 0, 0, last)});
    }
    if (tree.first(u"mainBody"_s) < 0) {
        // The main body starts out over the same blocks as the plan.
        const Markup& plan = tree.node(tree.first(u"plan"_s)).mark;
        tree.add({planMarkup(u"mainBody"_s, plan.section, plan.first, plan.last)});
    }

    // The element's blocks: a title when it has one, then its body.
    const bool titled = (element != u"coverPage"_s && element != u"legalPage"_s && element != u"appendix"_s &&
                         element != u"table"_s && element != u"appdxTable"_s && element != u"toc"_s) ||
                        titlesTable(element);
    // The title comes first and the body is the last block. The marks set at the end of the method
    // rely on that order.
    QList<Block> blocks;
    if (titled)
        blocks << Block::of(textParagraph(m_current ? m_current->Title() : QString()));
    if (element == u"toc"_s) {
        Paragraph contents;
        contents.runs << Run::field(u"TOC "_s, QString());
        blocks << Block::of(contents);
    } else if (element == u"appendix"_s) {
        // An empty paragraph holds the appendix's place until its first table replaces it.
        blocks << Block::of(Paragraph{});
    } else {
        blocks << Block::of(textParagraph(placeholderText()));
    }

    int parent = -1;
    int section = 0;
    int at = 0;
    bool pageBreak = false;
    bool replaceLone = false;
    // Aims behind the node's last block, and notes whether the node holds nothing but its filler
    // paragraph.
    const auto appendTo = [&](int node) {
        parent = node;
        const Markup& mark = tree.node(node).mark;
        section = mark.section;
        at = mark.last + 1;
        replaceLone = tree.children(node).isEmpty() && isLoneEmptyParagraph(tree.blocks(node));
    };
    const auto insertAt = [&](int node, qint32 position) {
        const QList<int> items = tree.itemChildren(node);
        // Positions count from 1, and the new item takes the place of the one standing there. With
        // three items, position 2 goes before the second, while 0 or 4 goes to the end.
        if (position < 1 || position > items.size()) {
            appendTo(node);
            return;
        }
        parent = node;
        section = tree.node(items.at(position - 1)).mark.section;
        at = tree.node(items.at(position - 1)).mark.first;
    };

    QString elementId = id;
    const int mainBody = tree.first(u"mainBody"_s);
    // A parent or an order between 1 and kLast leads to a chosen container. Otherwise an order up
    // to 1 means the front of the main body, and kLast or more means the end, where an appendix
    // opens a section of its own.
    if (!parentKey.isEmpty() || (order > 1 && order < kLast)) {
        int target = mainBody;
        if (element == u"appdxTable"_s && parentKey == u"appendix"_s) {
            // The appendix copy of a table goes into the plan's appendix, named after it.
            target = tree.first(u"appendix"_s);
            // The stored id joins the appendix's id and the table's own, as in A.T7, which is the
            // form FindItemNode tries second.
            if (target >= 0 && !tree.id(target).isEmpty() && !id.contains(u'.'))
                elementId = tree.id(target) + u'.' + id;
        } else if (!parentKey.isEmpty()) {
            // A parent is sought by kind: an appendix for appendix tables, a topic for everything
            // else.
            target = tree.find(element == u"appdxTable"_s ? u"appendix"_s : u"topic"_s, parentKey);
        }
        if (target < 0)
            return false;
        if (!parentKey.isEmpty() && order == kLast)
            appendTo(target);
        else
            insertAt(target, order);
    } else if (order <= 1) {
        insertAt(mainBody, 1);
    } else if (element == u"appendix"_s) {
        // The appendix lies across the document's paper.
        const platform::wordproc::PageSetup paper = m_document->sections().first().page;
        m_document->appendSectionBreak();
        platform::wordproc::PageSetup& page = m_document->lastSection().page;
        // The setup starts again from defaults, so of the old paper only the two sizes carry over.
        // Paper of 612 by 792 becomes 792 wide and 612 high.
        page = platform::wordproc::PageSetup{};
        page.landscape = true;
        page.width = qMax(paper.width, paper.height);
        page.height = qMin(paper.width, paper.height);
        page.top = 36;
        page.bottom = 72;
        // The new section is not in the old tree, so it is read again. The block position stays 0
        // and the parent -1: the appendix opens the section outside any element.
        tree = PlanMarkupTree(*m_document, uri);
        section = int(m_document->sections().size()) - 1;
    } else {
        appendTo(mainBody);
        // These pages start on a new page only when items already stand before them.
        pageBreak = (element == u"coverPage"_s || element == u"legalPage"_s || element == u"toc"_s) &&
                    !tree.itemChildren(mainBody).isEmpty();
    }
    // Each appendix table after the first starts on a new page.
    if (element == u"appdxTable"_s && parent >= 0 && !tree.itemChildren(parent).isEmpty())
        pageBreak = true;
    if (pageBreak && !replaceLone) {
        // A section break to a new page, inside the plan's markup.
        Paragraph breakParagraph;
        breakParagraph.endsSection = true;
        blocks.prepend(Block::of(breakParagraph));
    }

    // The break paragraph belongs to the parent, not to the item, so the item's markup begins one
    // block later.
    const int offset = pageBreak && !replaceLone ? 1 : 0;
    tree.insert(section, at, blocks, parent);
    // The filler goes only after the new blocks are in, so the parent never spans zero blocks. Its
    // removal moves them up by one: a filler at 4 put them at 5, and now they start at 4.
    if (replaceLone) {
        const Markup& holder = tree.node(parent).mark;
        m_document->removeBlocks(holder.section, holder.first, holder.first);
        tree = PlanMarkupTree(*m_document, uri);
        at -= 1;
    }
    // A break, a title and a body inserted at 5 give first = 6 and last = 7. Without a title and a
    // break both are 5, and the element and its body cover the same block.
    const int first = at + offset;
    const int last = at + int(blocks.size()) - 1;
    QList<Markup> marks{planMarkup(element, section, first, last, elementId)};
    if (titled)
        marks << planMarkup(u"title"_s, section, first, first);
    if (element != u"appendix"_s)
        marks << planMarkup(u"body"_s, section, last, last);
    tree.add(marks);
    // The appendix section ends in a paragraph of its own, so that it never ends in a table, which word
    // processors then draw in the section before.
    if (element == u"appendix"_s)
        m_document->lastSection().blocks.append(Block::of(Paragraph{}));
    return true;
}

std::shared_ptr<IXMLObjectLoad> MovingCollectionWordDocXML::AddNew(const QVariant& Key,
                                                                   const QString& sKeyPrefix,
                                                                   const QVariant& sParentKey,
                                                                   QVariant* nOrder)
{
    // An empty prefix falls back to the collection's own.
    const QString keyPrefix = sKeyPrefix.isEmpty() ? KeyPrefix() : sKeyPrefix;
    const QString element = ElementNameFromPrefix(keyPrefix);
    const QString key = Key.toString();
    if (!key.isEmpty()) {
        // A key already in use returns its stored item; nothing is created and the caller's order
        // stays untouched.
        if (auto existing = Item(key, keyPrefix))
            return existing;
    }
    if (!newObject())
        return nullptr;
    m_current->setID(key.isEmpty() ? Helper::NewItemID() : key);

    QVariant order = nOrder ? *nOrder : QVariant();
    // A missing, empty or zero order means last.
    if (order.toString().isEmpty() || order.toInt() == 0)
        order = kLast;
    // The order is written back, so the caller learns that kLast was used in place of a missing
    // one.
    if (nOrder)
        *nOrder = order;
    // Without a document, or with a prefix that names no element, the caller still gets the item
    // object but nothing is written.
    if (m_document && !element.isEmpty())
        CreateItemNode(m_current->ID(), element, sParentKey.toString(), order.toInt());
    return m_current;
}

void MovingCollectionWordDocXML::Save(const QVariant& Key, const std::shared_ptr<IXMLObjectLoad>& MovingObject)
{
    if (!m_document || !MovingObject)
        return;
    // Writes into an element that exists and never creates one: an unknown key ends the call. A
    // missing title or body element inside it is added first and then filled.
    const QString uri = WordDocHelper::PlanNamespace();
    const QString key = Key.toString();
    PlanMarkupTree tree(*m_document, uri);
    QString element = ElementNameFromPrefix(MovingObject->Basename());
    // Item objects named for the appendix are stored as tables in it, not as the appendix itself.
    if (element == u"appendix"_s)
        element = u"appdxTable"_s;
    int node = element.isEmpty() ? -1 : tree.find(element, key);
    if (node < 0 && element == u"appdxTable"_s) {
        const QString appendix = tree.id(tree.first(u"appendix"_s));
        if (!appendix.isEmpty())
            node = tree.find(element, appendix + u'.' + key);
    }
    if (node < 0) {
        node = tree.find(QString(), key);
        if (node < 0)
            return;
        // Found by key alone, the element may be of another kind than the object's name says. The
        // kind found is used from here on, for the title rule and for later searches.
        element = tree.element(node);
    }
    // The stored id can differ from the key, as A.T7 does from T7, and the repeated searches need
    // the stored one.
    const QString itemKey = tree.id(node);
    // Has to be called after each edit, since it replaces the tree; numbers taken from the old
    // tree, for a title or a body too, must not be used afterwards.
    const auto findAgain = [&] {
        tree = PlanMarkupTree(*m_document, uri);
        return tree.find(element, itemKey);
    };

    static const QStringList untitled{
        u"coverpage"_s, u"legalpage"_s, u"toc"_s, u"appendix"_s, u"appdxtable"_s, u"table"_s};
    if (!untitled.contains(element.toLower()) || titlesTable(element)) {
        int title = tree.child(node, u"title"_s);
        if (title < 0) {
            // Taken as a copy, because the insert changes the tree while these positions are still
            // needed for the mark.
            const Markup mark = tree.node(node).mark;
            tree.insert(mark.section, mark.first, {Block::of(Paragraph{})}, node);
            tree.add({planMarkup(u"title"_s, mark.section, mark.first, mark.first)});
            node = findAgain();
            title = tree.child(node, u"title"_s);
            if (title < 0)
                return;
        }
        // The title's first paragraph is reused with its style and formatting, and only its text
        // runs are replaced.
        Paragraph paragraph = tree.blocks(title).first().paragraph;
        paragraph.runs = {Run::plain(MovingObject->Title())};
        tree.replaceContent(title, {Block::of(paragraph)});
        node = findAgain();
        if (node < 0)
            return;
    }

    int body = tree.child(node, u"body"_s);
    if (body < 0) {
        const Markup mark = tree.node(node).mark;
        // The new body goes behind the element's last block but is inserted with the element as
        // parent, so it still counts as part of it.
        tree.insert(mark.section, mark.last + 1, {Block::of(Paragraph{})}, node);
        tree.add({planMarkup(u"body"_s, mark.section, mark.last + 1, mark.last + 1)});
        node = findAgain();
        body = tree.child(node, u"body"_s);
    }
    if (body < 0)
        return;
    // The section matters for a published document, where the width for tables and pictures comes
    // from its page.
    platform::wordproc::HtmlImport::Options options = bodyOptions(*MovingObject, tree.node(body).mark.section);
    // The headings of a published item's text stand below its title.
    if (m_published) {
        // An item directly in the main body has level 1, so its headings are offset by 1; an item
        // inside it uses 2.
        options.headingOffset = levelOf(tree, node);
        options.headingLook = true;
    }
    QList<Block> blocks = platform::wordproc::HtmlImport::blocks(*m_document, MovingObject->Body(), options);
    // Whether a title exists is read from the tree, not from the kind. The call also makes sure
    // there is at least one block for the body to hold.
    keepBlankBody(blocks, tree.child(node, u"title"_s) >= 0);
    tree.replaceContent(body, blocks);
}

void MovingCollectionWordDocXML::RemoveItem(const QVariant& Key)
{
    if (!m_document)
        return;
    PlanMarkupTree tree(*m_document, WordDocHelper::PlanNamespace());
    const QString element = ElementNameFromPrefix(KeyPrefix());
    if (element.isEmpty())
        return;
    // The strict search keeps a collection from removing an item of another kind that has the same
    // key.
    tree.remove(FindItemNode(tree, Key.toString(), element, true));
}

void MovingCollectionWordDocXML::ApplyStyle(const QVariant& Key, const QString& sKeyPrefix, const QString& sStyle)
{
    if (!m_document)
        return;
    QString styles = sStyle;
    if (styles.toLower() == u"defaulttablestyle"_s) {
        // The fallback name is stored, so later calls and the comparison for the table look use it
        // as well.
        if (m_defaultTableStyle.isEmpty())
            m_defaultTableStyle = u"table classic 1"_s;
        styles = m_defaultTableStyle;
    } else if (styles.toLower() == u"defaulttableappdxstyle"_s) {
        styles = m_defaultTableStyle;
        // "Table Classic 1" becomes "Table Appdx Classic 1". Unlike in tableStyleFor, the name is
        // not looked up first.
        styles.replace(u"Table "_s, u"Table Appdx "_s, Qt::CaseInsensitive);
    }
    if (styles.isEmpty())
        return;
    const PlanMarkupTree tree(*m_document, WordDocHelper::PlanNamespace());
    const int element = tree.find(QString(), Key.toString());
    // A prefix that contains "title" aims at the title element, and any other aims at the body.
    const bool title = sKeyPrefix.contains(u"title"_s, Qt::CaseInsensitive);
    const int target = element < 0 ? -1 : tree.child(element, title ? u"title"_s : u"body"_s);
    if (target < 0)
        return;
    const Markup range = tree.node(target).mark;
    StyleEffects effects;
    effects.keepLists = !title;
    effects.keepTogether = title;
    // The look depends on the resolved name: the default table style brings it, while an appendix
    // form that differs from the default does not.
    effects.tableLook = sKeyPrefix.toLower() != u"wxnabody"_s && styles == m_defaultTableStyle;
    // In a published document the body's own headings survive a new paragraph style, while a title
    // always takes it.
    effects.keepHeadings = m_published && !title;
    applyStyles(styles, range.section, range.first, range.last, effects);
}

qint16 MovingCollectionWordDocXML::GetOutlineLevel(const QString& sPrefix, const QString& Key, const QString&) const
{
    if (!m_document)
        return 0;
    const PlanMarkupTree tree(*m_document, WordDocHelper::PlanNamespace());
    // The prefix is only a first hint, since the search falls back to the key alone. The result is
    // 0 for an unknown item and at least 1 for a found one.
    const int element = FindItemNode(tree, Key, ElementNameFromPrefix(sPrefix), false);
    return element < 0 ? 0 : qint16(levelOf(tree, element));
}

} // namespace WXN8_PlanData
