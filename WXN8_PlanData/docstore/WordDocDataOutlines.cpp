// The outlines of a plan kept in a word-processor document in bookmark form, and the items its body leaves out. The
// plan part keeps the relationship rows of every outline of the plan (an `outlines` element naming the one the body
// shows) and each item the body does not hold as a plan file keeps it (a `leftout` element): what the brief outline,
// a topic taken out of the outline or an item the plan settings do not qualify leaves out is never lost, and comes
// back into the body when the outline places it again.
#include "WXN8_PlanData/docstore/WordDocData.h"

#include "WXN8_PlanData/docstore/WordDocBodyRow.h"
#include "WXN8_PlanData/docstore/WordDocParentChild.h"
#include "WXN8_PlanData/interfaces/IData2.h"
#include "WXN8_PlanData/interfaces/IParentChildCollection.h"
#include "WXN8_PlanData/interfaces/IXMLObjectLoad.h"
#include "WXN8_PlanData/interfaces/IcolCharts.h"
#include "WXN8_PlanData/interfaces/IcolOtherPlanElements.h"
#include "WXN8_PlanData/interfaces/IcolPlanSettings.h"
#include "WXN8_PlanData/interfaces/IcolTables.h"
#include "WXN8_PlanData/interfaces/IcolTopics.h"
#include "WXN8_PlanData/interfaces/IcolTreeCharts.h"
#include "WXN8_PlanData/items/BlobItem.h"
#include "WXN8_PlanData/items/ChartItem.h"
#include "WXN8_PlanData/items/OtherProperties.h"
#include "WXN8_PlanData/items/PlanStringItem.h"
#include "WXN8_PlanData/items/TableItem.h"
#include "WXN8_PlanData/items/TopicItem.h"
#include "WXN8_PlanData/items/TreechartItem.h"
#include "WXN8_PlanData/items/ValueItem.h"
#include "WXN8_PlanData/outline/PlanOutline.h"
#include "WXN8_PlanData/plan/Helper.h"
#include "WXN8_PlanData/plan/IgnoredError.h"
#include "WXN8_PlanData/plan/PlanData.h"
#include "WXN8_PlanData/plan/PlanTexts.h"
#include "WXN8_PlanData/relationships/XMLParentChild.h"

#include "platform/com/ComError.h"
#include "platform/com/Variant.h"
#include "platform/wordproc/WordDocument.h"
#include "platform/xml/XmlDocument.h"
#include "platform/xml/XmlNode.h"
#include "platform/xml/XmlNodeList.h"

#include <QtCore/QHash>
#include <QtCore/QRegularExpression>
#include <QtCore/QSet>

#include <algorithm>
#include <functional>

using namespace Qt::StringLiterals;
using platform::xml::XmlNode;

namespace WXN8_PlanData {

namespace {

// The names below are both written and looked up, so renaming one leaves parts that are already
// saved unreadable.
const QString kOutlines = u"outlines"_s;
const QString kLeftOut = u"leftout"_s;
const QString kShown = u"shown"_s;
const QString kGroup = u"relationships"_s;
// The outline of last resort, taken when neither the part nor the plan settings name one;
// outlineIDs puts it first in its list.
const QString kMain = u"main"_s;
/** In the left-out items, the appendix the body no longer shows: an element of its own, by the appendix's id. */
const QString kAppendixLeftOut = u"appendix"_s;

/** The item's whole element as a plan file keeps it, with the title given; empty for items of other kinds. */
QString wholeElement(IXMLObjectLoad& item, const QString& title)
{
    // The given title stands in just while the item is written out, and the item gets its own back
    // below. An empty title leaves the item's own title in the text.
    const QString kept = item.Title();
    if (!title.isEmpty())
        item.setTitle(title);
    // Stays empty when none of the casts below fits, which keepLeftOut takes as nothing to keep.
    QString text;
    if (auto* topic = dynamic_cast<TopicItem*>(&item)) {
        text = topic->Serialize(sxmlDefault, 0, u"topicitem"_s);
    } else if (auto* table = dynamic_cast<TableItem*>(&item)) {
        // Written out, a table without a save id gets one: the item keeps the one it had, and the part none.
        const QVariant saved = table->LastSavedID();
        text = table->Serialize(sxmlExludeTableBlocks, 0);
        table->setLastSavedID(saved);
        if (com::CStr(saved).isEmpty())
            text.remove(QRegularExpression(u"<lastsavedid>[^<]*</lastsavedid>"_s));
    } else if (auto* tree = dynamic_cast<TreechartItem*>(&item)) {
        text = tree->Serialize(sxmlDefault, 0, u"treechartitem"_s);
    } else if (auto* page = dynamic_cast<PlanStringItem*>(&item)) {
        text = page->Serialize(sxmlDefault, 0, u"planstringitem"_s);
    } else if (auto* chart = dynamic_cast<ChartItem*>(&item)) {
        text = chart->Serialize(sxmlDefault, 0);
    }
    item.setTitle(kept);
    return text;
}

/** A chart keeps its own format of its attachments: the picture the document showed of it is drawn again. */
void keepChartFormatOnly(XmlNode element)
{
    if (element.nodeName() != u"chartitem"_s)
        return;
    for (const XmlNode& blobs : element.selectNodes(u"./blobs"_s)) {
        for (const XmlNode& blob : XmlNode(blobs).selectNodes(u"./blobitem"_s)) {
            // The extension is compared without regard to case. An attachment with another
            // extension is taken out of the copy about to be stored; the chart item itself is not
            // touched.
            if (blob.selectSingleNode(u"./extension"_s)
                    .text()
                    .compare(BlobItem::chartFormatExtension(), Qt::CaseInsensitive) != 0)
                XmlNode(blobs).removeChild(blob);
        }
    }
}

} // namespace

// Without `make` the result is null when the part has no such element, so a caller can ask whether
// it is there without changing the part. With `make` a missing element is created, and an existing
// one is returned as it is.
XmlNode WordDocData::outlinesElement(bool make)
{
    XmlNode root = planPart();
    XmlNode element = root.selectSingleNode(kOutlines);
    if (element.isNull() && make)
        element = root.appendChild(m_settingsPart.createElement(kOutlines));
    return element;
}

// Works as outlinesElement does: readers pass false and must cope with null, writers pass true.
XmlNode WordDocData::leftOutElement(bool make)
{
    XmlNode root = planPart();
    XmlNode element = root.selectSingleNode(kLeftOut);
    if (element.isNull() && make)
        element = root.appendChild(m_settingsPart.createElement(kLeftOut));
    return element;
}

// Fills m_leftOut, the map from an item's id to its element in the part, once per object. Later
// changes go through methods that update the element and the map together; a change to just one of
// them would let lookups return nodes the part no longer holds.
void WordDocData::indexLeftOut()
{
    if (m_leftOutIndexed)
        return;
    m_leftOutIndexed = true;
    XmlNode element = leftOutElement(false);
    static const QSet<QString> kinds{u"topicitem"_s,
                                     u"tableitem"_s,
                                     u"chartitem"_s,
                                     u"treechartitem"_s,
                                     u"planstringitem"_s,
                                     kAppendixLeftOut};
    // Dropped nodes are gathered first and removed after the walk, because a node taken out during
    // it would no longer lead to its next sibling.
    QList<XmlNode> unread;
    for (XmlNode child = element.isNull() ? XmlNode() : element.firstChild(); !child.isNull();
         child = child.nextSibling()) {
        if (!child.isElement())
            continue;
        // The first element with an id wins. If two topicitem elements both carry the id 12, the
        // first is indexed and the second is dropped with a message, as is an element without an
        // id or of an unknown kind.
        const QString id = child.attribute(u"id"_s);
        // Only plan items are kept: anything else in their place is dropped, and said so.
        if (!kinds.contains(child.nodeName()) || id.isEmpty() || m_leftOut.contains(id)) {
            unread << child;
            m_partRepairs << PlanTexts::text(u"partitemnotread"_s,
                                             u"The plan part keeps an item left out of the document that is no plan "
                                             u"item (%1): it is dropped."_s,
                                             {child.nodeName() + (id.isEmpty() ? QString() : u' ' + id)});
            continue;
        }
        m_leftOut.insert(id, child);
    }
    for (const XmlNode& child : std::as_const(unread))
        element.removeChild(child);
}

// Both readings add their messages to m_partRepairs, so they have to run before the list is
// returned. Each does its work once, so asking again does not repeat a message.
QStringList WordDocData::partRepairs()
{
    initOutlines();
    indexLeftOut();
    return m_partRepairs;
}

// Finds the stored copy of an item by the last section of its id, so that the row key A.5 and the
// plain id 5 lead to the same element. The result is null outside bookmark mode, for an unknown id
// and for the appendix mark, which stands for no item with fields to read.
XmlNode WordDocData::leftOutItem(const QString& id)
{
    if (m_mode != u"bookmarks"_s || id.isEmpty())
        return XmlNode();
    PlanSettings();
    indexLeftOut();
    const XmlNode element = m_leftOut.value(id.section(u'.', -1));
    return element.isNull() || element.nodeName() == kAppendixLeftOut ? XmlNode() : element;
}

// Stores the item whole in the part, in place of an earlier copy with the same id, so an id has
// one copy at most. An item that cannot be written out leaves the part, the index and an earlier
// copy as they were.
void WordDocData::keepLeftOut(IXMLObjectLoad& item, const QString& title)
{
    const QString id = item.ID().section(u'.', -1);
    if (m_mode != u"bookmarks"_s || id.isEmpty())
        return;
    QString text;
    try {
        text = wholeElement(item, title);
    } catch (const com::ComError& error) {
        logIgnoredError(error, u"WordDocData::keepLeftOut"_s);
    }
    // The text is parsed before anything in the part changes, so an empty or unreadable text ends
    // here without effect.
    XmlNode written = text.isEmpty() ? XmlNode() : Helper::GetXMLElement(text, QString());
    if (written.isNull())
        return;
    keepChartFormatOnly(written);
    PlanSettings();
    indexLeftOut();
    XmlNode element = leftOutElement(true);
    // An earlier copy is replaced where it stands, which keeps the order of the left-out items; a
    // new one goes to the end.
    const XmlNode old = m_leftOut.value(id);
    if (old.isNull())
        element.appendChild(written);
    else
        element.replaceChild(written, old);
    // The element as the part now holds it, found again by its id.
    for (XmlNode child = element.firstChild(); !child.isNull(); child = child.nextSibling()) {
        if (child.isElement() && child.attribute(u"id"_s) == id)
            m_leftOut.insert(id, child);
    }
    m_dirty = true;
}

// Takes the item out of the index and the part together. An id that is not kept changes nothing
// and does not mark the data as dirty. The appendix mark can be dropped this way too, by the
// appendix's id.
void WordDocData::dropLeftOut(const QString& id)
{
    indexLeftOut();
    const QString key = id.section(u'.', -1);
    const XmlNode old = m_leftOut.take(key);
    if (old.isNull())
        return;
    XmlNode(old.parentNode()).removeChild(old);
    m_dirty = true;
}

// Asks the plan settings whether an item belongs in the plan, going by its `otherproperties`. The
// answer leans towards yes: an item without such properties, or one whose check fails with an
// error, counts as qualified, so it is held back just when the settings say so.
bool WordDocData::qualifiesItem(const QString& id)
{
    // The stored copy comes first; the fields of the item in the body are asked for when no copy
    // is kept.
    XmlNode element = leftOutItem(id);
    if (element.isNull())
        element = itemFields(id);
    const XmlNode properties = element.isNull() ? XmlNode() : element.selectSingleNode(u"./otherproperties"_s);
    if (properties.isNull())
        return true;
    auto read = std::make_shared<OtherProperties>();
    read->Deserialize(QVariant::fromValue(properties));
    std::shared_ptr<QObject> asked = read;
    try {
        return PlanSettings()->QualifyItem(asked);
    } catch (const com::ComError& error) {
        logIgnoredError(error, u"WordDocData::qualifiesItem"_s);
        return true;
    }
}

// Lists, in the part's order, the stored items that could be placed now: those the body does not
// hold already and the plan settings qualify. A copy may stay in the part while the body holds the
// item, so being stored is not enough to be listed.
QList<WordDocData::LeftOut> WordDocData::leftOutItems()
{
    QList<LeftOut> items;
    if (m_mode != u"bookmarks"_s)
        return items;
    PlanSettings();
    indexLeftOut();
    const XmlNode element = leftOutElement(false);
    for (XmlNode child = element.isNull() ? XmlNode() : element.firstChild(); !child.isNull();
         child = child.nextSibling()) {
        if (!child.isElement() || child.nodeName() == kAppendixLeftOut)
            continue;
        const QString id = child.attribute(u"id"_s);
        if (id.isEmpty() || bodyHolds(id) || !qualifiesItem(id))
            continue;
        LeftOut item;
        item.id = id;
        item.title = child.selectSingleNode(u"./title"_s).text();
        // Topics, tables and charts are told apart by their element name. The names
        // `treechartitem` and `planstringitem` do not settle the node type, so for these it is
        // read from the item's own `type` element.
        const QString name = child.nodeName();
        if (name == u"topicitem"_s)
            item.type = nodeTopic;
        else if (name == u"tableitem"_s)
            item.type = nodeTable;
        else if (name == u"chartitem"_s)
            item.type = nodeChart;
        else
            item.type = com::CLng(child.selectSingleNode(u"./type"_s).text());
        item.addedByUser = Helper::TextToBool(child.selectSingleNode(u"./useradded"_s).text());
        items << item;
    }
    return items;
}

// Looks for a bookmark made of a known prefix and the id: for the id 12 it tries WxnTopic12, then
// WxnTable12 and so on, and stops at the first one found. The id is used as given, so a row key
// such as A.12 must be cut to 12 by the caller.
bool WordDocData::bodyHolds(const QString& id) const
{
    if (!m_document || id.isEmpty())
        return false;
    for (const QString& prefix : {u"WxnTopic"_s,
                                  u"WxnTable"_s,
                                  u"WxnAppdx"_s,
                                  u"WxnChart"_s,
                                  u"WxnOrgCh"_s,
                                  u"WxnPyram"_s,
                                  u"WxnCover"_s,
                                  u"WxnLegal"_s}) {
        if (m_document->bookmarkExists(prefix + id))
            return true;
    }
    return false;
}

// Gives the rows of the body as the document stands now. The walker is made once and kept, but it
// writes out its rows anew on each call, and these are read back from that XML. The list is empty
// outside bookmark mode or without a document.
QList<WordDocBodyRow> WordDocData::bodyRows()
{
    QList<WordDocBodyRow> rows;
    if (m_mode != u"bookmarks"_s || !m_document)
        return rows;
    if (!m_bodyWalk) {
        auto walk = std::make_shared<WordDocParentChild>();
        walk->Init(this, m_document, QString());
        m_bodyWalk = walk;
    }
    const XmlNode walked = Helper::GetXMLElement(m_bodyWalk->Serialize(0, 1), QString());
    for (XmlNode row = walked.isNull() ? XmlNode() : walked.firstChild(); !row.isNull(); row = row.nextSibling()) {
        if (!row.isElement())
            continue;
        WordDocBodyRow read;
        read.key = row.attribute(u"id"_s);
        read.type = Helper::NodeTypeFromName(row.attribute(u"type"_s));
        read.parent = row.attribute(u"parentid"_s);
        // A missing or non-numeric order or level reads as 0.
        read.order = row.attribute(u"order"_s).toInt();
        read.level = row.attribute(u"level"_s).toInt();
        read.title = row.attribute(u"title"_s).trimmed();
        read.number = row.attribute(u"outlinenumber"_s);
        rows << read;
    }
    return rows;
}

// Takes the appendix's id from the first bookmark that begins with "appendix" in any case and has
// more text after those 8 characters: Appendix3 gives 3, while a bare Appendix is passed over.
// Without such a bookmark the root id stands in.
QString WordDocData::appendixRowID() const
{
    if (m_document) {
        for (const platform::wordproc::Bookmark& mark : m_document->bookmarks()) {
            if (mark.name.startsWith(u"appendix"_s, Qt::CaseInsensitive) && mark.name.size() > 8)
                return mark.name.mid(8);
        }
    }
    return WordDocParentChild::RootID();
}

// Reads the outlines once: settles which one the body shows, brings that outline's rows in line
// with the body, and sets up m_rows on them. The rows of the other outlines are left as the part
// keeps them. Outside bookmark mode or without a document nothing is read, and m_outlinesRead is
// not set here.
void WordDocData::initOutlines()
{
    if (m_outlinesRead || m_mode != u"bookmarks"_s || !m_document)
        return;
    // Set before the work starts, so a call that comes back here on the way returns at once
    // instead of starting over.
    m_outlinesRead = true;
    PlanSettings();
    // Has to be asked before the next line creates the element, after which it would be found in
    // any case. adoptOutlinesOf relies on this to tell a part that came with outlines from one
    // that had none.
    m_outlinesInPart = !outlinesElement(false).isNull();
    XmlNode outlines = outlinesElement(true);
    m_shown = outlines.attribute(kShown);
    QString named;
    try {
        if (const auto setting = PlanSettings()->Item(u"OutlineType"_s))
            named = com::CStr(setting->Value());
    } catch (const com::ComError& error) {
        logIgnoredError(error, u"WordDocData::initOutlines"_s);
    }
    // The part's own `shown` attribute counts first, then the outline the settings name, then the
    // main one. A part that shows brief under settings that name main therefore opens on brief.
    if (m_shown.isEmpty())
        m_shown = named;
    if (m_shown.isEmpty())
        m_shown = kMain;
    // Settings that name an outline the part does not keep open on the one the body shows.
    if (!named.isEmpty() && named != m_shown) {
        bool kept = false;
        for (XmlNode child = outlines.firstChild(); !child.isNull(); child = child.nextSibling())
            kept = kept || (child.isElement() && child.nodeName() == kGroup && child.attribute(u"id"_s) == named);
        if (!kept)
            m_partRepairs << PlanTexts::text(u"partoutlinenotkept"_s,
                                             u"The plan settings name the outline \"%1\", which the document does not "
                                             u"keep: it opens on the outline it shows, \"%2\"."_s,
                                             {named, m_shown});
    }
    outlines.setAttribute(kShown, m_shown);
    XmlNode group;
    for (XmlNode child = outlines.firstChild(); !child.isNull(); child = child.nextSibling()) {
        if (child.isElement() && child.nodeName() == kGroup && child.attribute(u"id"_s) == m_shown) {
            group = child;
            break;
        }
    }
    // A part without a group for the shown outline gets an empty one, which the merge below fills
    // from the body alone.
    if (group.isNull()) {
        group = outlines.appendChild(m_settingsPart.createElement(kGroup));
        group.setAttribute(u"id"_s, m_shown);
    }

    // The body places its items as it shows them; the rows the part keeps of the items it leaves out stay, each after
    // the sibling it followed, so that placing such an item again puts it back where it stood.
    const QList<WordDocBodyRow> body = bodyRows();
    // A row whose key is in here comes from the body, with the place and title it has there; the
    // part's row for it serves just to find the place of left-out neighbours.
    QSet<QString> inBody;
    for (const WordDocBodyRow& row : body)
        inBody.insert(row.key);
    indexLeftOut();
    const QList<WordDocBodyRow> kept = WordDocBodyRow::readGroup(group);
    // An appendix row may stay without being in the body if the left-out items hold the appendix
    // mark under its key.
    QSet<QString> keptAppendix;
    for (const WordDocBodyRow& row : kept) {
        if (row.type == nodeAppendix && !m_leftOut.value(row.key).isNull() &&
            m_leftOut.value(row.key).nodeName() == kAppendixLeftOut)
            keptAppendix.insert(row.key);
    }
    // Decides whether a row of the part that the body lacks is carried over. Contents rows never
    // are, and an appendix needs its mark. A key with a dot, such as A.5, needs its parent
    // appendix or body row to be there and table 5 to exist in the body or among the left-out
    // items. Other rows need a stored copy, since a row without an item behind it would place
    // nothing.
    const auto keeps = [&](const WordDocBodyRow& row) {
        if (inBody.contains(row.key) || row.type == nodeTOC)
            return false;
        if (row.type == nodeAppendix)
            return keptAppendix.contains(row.key);
        if (row.key.contains(u'.')) {
            const QString table = row.key.section(u'.', -1);
            return (keptAppendix.contains(row.parent) || inBody.contains(row.parent)) &&
                   (bodyHolds(table) || !leftOutItem(table).isNull());
        }
        return !leftOutItem(row.key).isNull();
    };
    // The hash has no order of its own, so `parents` remembers the order in which the body first
    // names each parent.
    QHash<QString, QList<WordDocBodyRow>> children;
    QStringList parents;
    for (const WordDocBodyRow& row : body) {
        if (!children.contains(row.parent))
            parents << row.parent;
        children[row.parent] << row;
    }
    const QHash<QString, QList<WordDocBodyRow>> keptChildren = WordDocBodyRow::byParent(kept);
    for (auto it = keptChildren.cbegin(); it != keptChildren.cend(); ++it) {
        // This reference stays valid through the loop below because nothing else is added to
        // `children` until it is done.
        QList<WordDocBodyRow>& placed = children[it.key()];
        if (!parents.contains(it.key()))
            parents << it.key();
        // Holds the last sibling from the part's order that is still present. Say the part keeps
        // A, B, C and the body shows A, C: at B, `previous` is A at index 0, so B goes in at 1 and
        // the result is A, B, C. With the body reordered to C, A it becomes C, A, B.
        QString previous;
        for (const WordDocBodyRow& row : it.value()) {
            if (keeps(row)) {
                // Stays 0 when there is no earlier sibling, or when that sibling now stands under
                // another parent; the row then goes to the front.
                qsizetype at = 0;
                for (qsizetype i = 0; i < placed.size(); ++i) {
                    if (placed.at(i).key == previous)
                        at = i + 1;
                }
                placed.insert(at, row);
            }
            // A row just put in counts as well, so two left-out items in a row keep their order.
            if (keeps(row) || inBody.contains(row.key))
                previous = row.key;
        }
    }
    QList<WordDocBodyRow> merged;
    for (const QString& parent : std::as_const(parents)) {
        QList<WordDocBodyRow>& list = children[parent];
        for (qsizetype i = 0; i < list.size(); ++i) {
            // Orders start again at 1 under each parent, since the inserted rows still carry the
            // numbers they had in the part.
            list[i].order = int(i + 1);
            merged << list.at(i);
        }
    }
    // The merged rows go into the group first, because m_rows is then set up on that same element.
    WordDocBodyRow::writeGroup(group, merged);
    m_rows = std::make_shared<XMLParentChild>();
    m_rows->InitFromElement(this, group, m_plan ? m_plan->PlanType() : 0);
    // Once read, the body is brought into its outline's rows as the plan settings qualify the items.
    m_arrangePending = true;
}

// Gives each outline's id once, with the main outline in front and the rest in the part's order.
// The list is empty when the outlines could not be read, as outside bookmark mode.
QStringList WordDocData::outlineIDs()
{
    initOutlines();
    QStringList ids;
    const XmlNode outlines = m_outlinesRead ? outlinesElement(false) : XmlNode();
    for (XmlNode child = outlines.isNull() ? XmlNode() : outlines.firstChild(); !child.isNull();
         child = child.nextSibling()) {
        const QString id = child.isElement() && child.nodeName() == kGroup ? child.attribute(u"id"_s) : QString();
        if (!id.isEmpty() && !ids.contains(id))
            ids << id;
    }
    // removeAll tells whether the main outline was there, so it is moved to the front but never
    // added to a plan that does not keep it.
    if (ids.removeAll(kMain) > 0)
        ids.prepend(kMain);
    return ids;
}

// Returns the rows as the part holds them, from the first group with this id, and an empty list
// for an unknown id. An outline without rows gives the same answer, so this does not show whether
// an outline exists.
QList<WordDocBodyRow> WordDocData::outlineRows(const QString& id)
{
    initOutlines();
    const XmlNode outlines = m_outlinesRead ? outlinesElement(false) : XmlNode();
    for (XmlNode child = outlines.isNull() ? XmlNode() : outlines.firstChild(); !child.isNull();
         child = child.nextSibling()) {
        if (child.isElement() && child.nodeName() == kGroup && child.attribute(u"id"_s) == id)
            return WordDocBodyRow::readGroup(child);
    }
    return {};
}

// Unlike leftOutItems, this does not ask whether the plan settings qualify an item, so that a copy
// of the plan also gets those they hold back. The nodes still belong to this object's part; a
// caller that wants them elsewhere has to copy them.
QList<XmlNode> WordDocData::leftOutElements()
{
    QList<XmlNode> elements;
    if (m_mode != u"bookmarks"_s)
        return elements;
    PlanSettings();
    const XmlNode element = leftOutElement(false);
    for (XmlNode child = element.isNull() ? XmlNode() : element.firstChild(); !child.isNull();
         child = child.nextSibling()) {
        if (child.isElement() && child.nodeName() != kAppendixLeftOut && !bodyHolds(child.attribute(u"id"_s)))
            elements << child;
    }
    return elements;
}

QString WordDocData::shownOutlineID()
{
    initOutlines();
    return m_shown;
}

// Can be null: initOutlines sets up no rows outside bookmark mode or without a document.
std::shared_ptr<XMLParentChild> WordDocData::shownRows()
{
    initOutlines();
    return m_rows;
}

// Switches the body to another outline that the part keeps. The answer is false for an empty or
// unknown id, or when there are no rows, and true without any work when that outline is shown
// already.
bool WordDocData::showOutline(const QString& id)
{
    initOutlines();
    if (!m_rows || id.isEmpty())
        return false;
    if (id == m_shown)
        return true;
    XmlNode outlines = outlinesElement(true);
    XmlNode group;
    for (XmlNode child = outlines.firstChild(); !child.isNull(); child = child.nextSibling()) {
        if (child.isElement() && child.nodeName() == kGroup && child.attribute(u"id"_s) == id) {
            group = child;
            break;
        }
    }
    // Checked before any state changes, so a request for an unknown outline leaves the present one
    // in place.
    if (group.isNull())
        return false;
    // The id, the part's attribute and the rows change together, ahead of arrangeBody, so that it
    // finds the new outline in place and not a mix of both.
    m_shown = id;
    outlines.setAttribute(kShown, id);
    m_rows = std::make_shared<XMLParentChild>();
    m_rows->InitFromElement(this, group, m_plan ? m_plan->PlanType() : 0);
    m_dirty = true;
    m_arrangePending = true;
    arrangeBody();
    return true;
}

// Makes this document keep the outlines of another plan in place of its own, together with the
// plan's items that its body does not show. The rows are read first, then the groups are replaced,
// the items stored, and at last the outlines read anew so that the shown one matches the body.
void WordDocData::keepOutlinesOf(PlanData& plan)
{
    initOutlines();
    const std::shared_ptr<IData> from = plan.Data();
    if (!m_rows || !from)
        return;
    // The plan's outlines: the relationship groups of a plan file, or those a document plan keeps.
    auto* document = dynamic_cast<WordDocData*>(from.get());
    // The rows are held here as values, so they no longer depend on the elements they were read
    // from when the old groups are removed.
    QList<std::pair<QString, QList<WordDocBodyRow>>> groups;
    QString planAppendix;
    if (document) {
        for (const QString& id : document->outlineIDs())
            groups << std::pair(id, document->outlineRows(id));
        planAppendix = document->appendixRowID();
    } else {
        const auto store = std::dynamic_pointer_cast<IData2>(from);
        const std::shared_ptr<IParentChildCollection> collection = store ? store->ParentChildCollection() : nullptr;
        for (qint32 i = 1; collection && i <= collection->Count(); ++i) {
            const auto group = std::dynamic_pointer_cast<XMLParentChild>(collection->ItemByIndex(i));
            if (group && !group->ID().isEmpty())
                groups << std::pair(group->ID(), WordDocBodyRow::readGroup(group->container()));
        }
        try {
            if (const auto appendix = from->Appendix(); appendix && appendix->Count() > 0)
                planAppendix = appendix->ItemByIndex(1)->ID();
        } catch (const com::ComError& error) {
            logIgnoredError(error, u"WordDocData::keepOutlinesOf"_s);
        }
    }
    // A plan without outlines leaves those of this document untouched; nothing has been removed
    // yet.
    if (groups.isEmpty())
        return;
    // The document names its appendix in its own way: the plan's appendix rows take the document's id.
    const QString appendix = appendixRowID();
    // With the plan's appendix 7 and the document's appendix 3, the key 7 becomes 3 and 7.12
    // becomes 3.12. The dot in the test keeps an unrelated key such as 70 as it is.
    const auto named = [&](const QString& key) -> QString {
        if (planAppendix.isEmpty())
            return key;
        if (key == planAppendix)
            return appendix;
        if (key.startsWith(planAppendix + u'.'))
            return appendix + key.mid(planAppendix.size());
        return key;
    };

    XmlNode outlines = outlinesElement(true);
    while (outlines.hasChildNodes())
        outlines.removeChild(outlines.firstChild());
    const std::shared_ptr<PlanOutline> current = plan.Outline();
    // A plan without a current outline is taken to show the main one.
    const QString shown = current ? current->ID() : kMain;
    bool appendixShown = false;
    bool appendixKept = false;
    for (auto& [id, rows] : groups) {
        XmlNode element = outlines.appendChild(m_settingsPart.createElement(kGroup));
        element.setAttribute(u"id"_s, id);
        for (WordDocBodyRow& row : rows) {
            // Key and parent are renamed alike; otherwise the rows under the appendix would point
            // to a parent that no longer exists.
            row.key = named(row.key);
            row.parent = named(row.parent);
            appendixKept = appendixKept || row.type == nodeAppendix;
            if (id == shown && row.type == nodeAppendix)
                appendixShown = true;
        }
        WordDocBodyRow::writeGroup(element, rows);
    }
    outlines.setAttribute(kShown, shown);

    // Every item of the plan that the document does not show is kept whole.
    const auto keepAll = [this](const auto& items) {
        // The collections count from 1. Errors are caught for each item, so one that cannot be
        // read is logged and the ones after it are still kept.
        const qint32 count = items ? items->Count() : 0;
        for (qint32 i = 1; i <= count; ++i) {
            try {
                const auto item = items->ItemByIndex(i);
                if (item && !bodyHolds(item->ID()))
                    keepLeftOut(*item);
            } catch (const com::ComError& error) {
                logIgnoredError(error, u"WordDocData::keepOutlinesOf"_s);
            }
        }
    };
    keepAll(from->Topics());
    keepAll(from->Tables());
    keepAll(from->Charts());
    keepAll(from->OrgCharts());
    keepAll(from->StrategyPyramids());
    keepAll(from->CoverPage());
    keepAll(from->LegalPage());
    // The map must be filled before the lookups below, and keepAll fills it only if it had
    // something to store.
    indexLeftOut();
    if (document) {
        for (const XmlNode& element : document->leftOutElements()) {
            const QString id = element.attribute(u"id"_s);
            // What the body holds or keepAll has just stored takes precedence over the source
            // document's copy.
            if (bodyHolds(id) || !m_leftOut.value(id).isNull())
                continue;
            // The element goes through its XML text, so this part gets a node of its own and the
            // source document keeps the original.
            XmlNode copy = leftOutElement(true).appendChild(
                Helper::GetXMLElement(element.xml(), QString()));
            if (!copy.isNull())
                m_leftOut.insert(id, copy);
        }
    }
    // An appendix the shown outline leaves out is kept too, for the outlines that place it.
    if (appendixKept && !appendixShown && m_leftOut.value(appendix).isNull()) {
        XmlNode mark = leftOutElement(true).appendChild(m_settingsPart.createElement(kAppendixLeftOut));
        mark.setAttribute(u"id"_s, appendix);
        m_leftOut.insert(appendix, mark);
    }
    // Clearing the flag makes initOutlines run again on the new groups and merge the body into the
    // shown one. The plan part is kept after that, when its rows are final.
    m_outlinesRead = false;
    m_rows.reset();
    initOutlines();
    KeepPlanPart();
}

// Gives a document whose part came without outlines those of a seed plan. The outline already set
// up from the body stays as it is, and a part that had its own `outlines` element is left alone.
void WordDocData::adoptOutlinesOf(IData& seed)
{
    initOutlines();
    const auto groups = dynamic_cast<IData2*>(&seed);
    const std::shared_ptr<IParentChildCollection> collection = groups ? groups->ParentChildCollection() : nullptr;
    if (!m_rows || m_outlinesInPart || !collection)
        return;
    QString seedAppendix;
    try {
        if (const auto appendix = seed.Appendix(); appendix && appendix->Count() > 0)
            seedAppendix = appendix->ItemByIndex(1)->ID();
    } catch (const com::ComError& error) {
        logIgnoredError(error, u"WordDocData::adoptOutlinesOf"_s);
    }
    const QString appendix = appendixRowID();
    // This holds the shown outline that initOutlines made from the body. If that is main, the
    // seed's main is skipped and its brief outline is added.
    const QStringList kept = outlineIDs();
    XmlNode outlines = outlinesElement(true);
    bool appendixKept = false;
    for (qint32 i = 1; i <= collection->Count(); ++i) {
        const auto group = std::dynamic_pointer_cast<XMLParentChild>(collection->ItemByIndex(i));
        if (!group || group->ID().isEmpty() || kept.contains(group->ID()))
            continue;
        QList<WordDocBodyRow> rows = WordDocBodyRow::readGroup(group->container());
        for (WordDocBodyRow& row : rows) {
            // What follows the seed's appendix id is carried over: nothing for the appendix
            // itself, the dot and the table's id for a row under it.
            for (QString* key : {&row.key, &row.parent}) {
                if (!seedAppendix.isEmpty() && (*key == seedAppendix || key->startsWith(seedAppendix + u'.')))
                    *key = appendix + key->mid(seedAppendix.size());
            }
            appendixKept = appendixKept || row.type == nodeAppendix;
        }
        XmlNode element = outlines.appendChild(m_settingsPart.createElement(kGroup));
        element.setAttribute(u"id"_s, group->ID());
        WordDocBodyRow::writeGroup(element, rows);
    }
    // An appendix the shown outline leaves out comes back with the outlines that place it.
    indexLeftOut();
    bool appendixShown = false;
    // Just the shown outline is asked, because its rows were merged with the body, while the
    // adopted ones may place an appendix that the body lacks.
    for (const WordDocBodyRow& row : outlineRows(m_shown))
        appendixShown = appendixShown || row.type == nodeAppendix;
    if (appendixKept && !appendixShown && m_leftOut.value(appendix).isNull()) {
        XmlNode mark = leftOutElement(true).appendChild(m_settingsPart.createElement(kAppendixLeftOut));
        mark.setAttribute(u"id"_s, appendix);
        m_leftOut.insert(appendix, mark);
    }
}

} // namespace WXN8_PlanData
