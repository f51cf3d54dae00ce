/*
 * Serves a plan kept in a word-processor document through the store interface the rest of the plan
 * code uses. Init binds plan and document and settles the storage mode; typed collections are then
 * made on first request, share that document and are held for the life of the store. Settings,
 * options, the carried workbook and the item list sit in one custom XML part, which planPart
 * loads, callers change in memory and KeepPlanPart puts back. Add, Item, Remove and Save route by
 * node type to those collections, while Serialize and Deserialize move plan XML through them. Init
 * has to come first, because what is read from the document is cached.
 */
#include "WXN8_PlanData/docstore/WordDocData.h"

#include "WXN8_PlanData/docstore/PlanDocumentTemplate.h"
#include "WXN8_PlanData/docstore/PlanMarkupTree.h"
#include "WXN8_PlanData/docstore/WordDocBookmarkRepair.h"
#include "WXN8_PlanData/docstore/WordDocCharts.h"
#include "WXN8_PlanData/docstore/WordDocEmptyCollections.h"
#include "WXN8_PlanData/docstore/WordDocHelper.h"
#include "WXN8_PlanData/docstore/WordDocOtherPlanElements.h"
#include "WXN8_PlanData/docstore/WordDocParentChild.h"
#include "WXN8_PlanData/docstore/WordDocTables.h"
#include "WXN8_PlanData/docstore/WordDocTopics.h"
#include "WXN8_PlanData/docstore/WordDocTreecharts.h"
#include "WXN8_PlanData/docstore/WordDocXMLParentChild.h"
#include "WXN8_PlanData/interfaces/IParentChild.h"
#include "WXN8_PlanData/interfaces/IcolBlobs.h"
#include "WXN8_PlanData/interfaces/IcolMovingCollection.h"
#include "WXN8_PlanData/interfaces/IcolReminders.h"
#include "WXN8_PlanData/interfaces/IcolTaskStatuses.h"
#include "WXN8_PlanData/items/ChartItem.h"
#include "WXN8_PlanData/items/PlanStringItem.h"
#include "WXN8_PlanData/items/TableItem.h"
#include "WXN8_PlanData/items/TableSetItem.h"
#include "WXN8_PlanData/items/TopicItem.h"
#include "WXN8_PlanData/items/TreechartItem.h"
#include "WXN8_PlanData/items/ValueItem.h"
#include "WXN8_PlanData/plan/Helper.h"
#include "WXN8_PlanData/plan/IgnoredError.h"
#include "WXN8_PlanData/plan/PlanData.h"
#include "WXN8_PlanData/store/XMLOtherSettings.h"
#include "WXN8_PlanData/store/XMLPlanSettingWXN6.h"

#include "platform/com/Clock.h"
#include "platform/com/ComError.h"
#include "platform/com/Variant.h"
#include "platform/wordproc/WordDocument.h"
#include "platform/xml/XmlDocument.h"
#include "platform/xml/XmlNode.h"

#include <cmath>
#include <functional>

using namespace Qt::StringLiterals;
using platform::xml::XmlNode;

namespace WXN8_PlanData {

namespace {

// The answer of GetDocumentTableStyle for bookmark documents, for no document, and for markup
// documents whose first plan table yields no known style.
const QString kDefaultTableStyle = u"Table Classic 1"_s;
// The document's own record of the plan it holds, apart from the plan's part.
const QString kDocumentPlanID = u"WXN8PlanID"_s;

/** Runs one step; an error is logged and the next step runs. */
void loggedStep(const std::function<void()>& body, const QString& where)
{
    // A ComError stops here; other exception types pass through to the caller.
    try {
        body();
    } catch (const com::ComError& error) {
        logIgnoredError(error, where);
    }
}

} // namespace

// Takes no document: the store is of no use for reading a plan until Init has run.
WordDocData::WordDocData(QObject* parent)
    : QObject(parent),
      // Callers that read these of any plan find them empty rather than missing.
      m_reminders(std::make_shared<WordDocReminders>()), m_taskStatuses(std::make_shared<WordDocStatuses>())
{
}

WordDocData::~WordDocData() = default;

// Lets code that holds a plain IData ask for the layout: a null pointer or a store of another kind
// fails the cast and gives no layout.
std::optional<PublishedLayout> WordDocData::publishedLayoutOf(const IData* store)
{
    const auto* data = dynamic_cast<const WordDocData*>(store);
    return data ? data->publishedLayout() : std::nullopt;
}

void WordDocData::Init(PlanData* oPlanData, const std::shared_ptr<platform::wordproc::WordDocument>& oWordDocument)
{
    // Set before the steps below, since planPart and the collections read these members rather
    // than taking the document as an argument.
    m_plan = oPlanData;
    m_document = oWordDocument;
    if (m_document)
        WordDocHelper::AdoptPlanNamespace(*m_document);
    // The namespace is adopted first because the mode is looked up by PlanNamespace(). Without a
    // document the mode is "bookmarks", so later tests of m_mode have a defined value.
    m_mode = m_document ? WordDocHelper::GetDocumentStorageMode(*m_document, WordDocHelper::PlanNamespace())
                        : u"bookmarks"_s;
    // Bookmarks that another word processor dropped or moved are put back before anything reads them.
    if (m_document && m_mode == u"bookmarks"_s) {
        // Item id to kind, as KeepPlanPart wrote them at the last save. The call to planPart also
        // loads and caches the part, so m_document must be set by now.
        QHash<QString, QString> kinds;
        for (const XmlNode& item : planPart().selectNodes(u"items/item"_s))
            kinds.insert(item.attribute(u"id"_s), item.attribute(u"kind"_s));
        WordDocBookmarkRepair::repair(*m_document, kinds);
    }
}

// The pattern of the collection getters here: the member is assigned before Init runs, so a call
// back into this getter during Init gets the same object instead of making a second one. Without a
// plan the plan type passed is 0.
std::shared_ptr<IcolTopics> WordDocData::Topics()
{
    if (!m_topics) {
        auto topics = std::make_shared<WordDocTopics>();
        m_topics = topics;
        topics->Init(this, m_document, m_plan ? m_plan->PlanType() : 0, QString());
    }
    return m_topics;
}

std::shared_ptr<IcolTables> WordDocData::Tables()
{
    if (!m_tables) {
        // A style already set, as by a "tablestyle" element in deserializePlanXML, wins over the
        // one found in the document. The lookup happens when the collection is made, so a later
        // change of m_tableStyle does not reach it through Init.
        if (m_tableStyle.isEmpty())
            m_tableStyle = GetDocumentTableStyle();
        auto tables = std::make_shared<WordDocTables>();
        m_tables = tables;
        tables->Init(this, m_document, m_plan ? m_plan->PlanType() : 0, m_tableStyle);
    }
    return m_tables;
}

std::shared_ptr<IcolCharts> WordDocData::Charts()
{
    if (!m_charts) {
        auto charts = std::make_shared<WordDocCharts>();
        m_charts = charts;
        charts->Init(this, m_document, m_plan ? m_plan->PlanType() : 0, QString());
    }
    return m_charts;
}

// Makes organisation charts and pyramids alike; `held` refers to the caller's member, so the
// collection made here is the one found next time. The prefix tells the two apart and travels as a
// small XML text, for example <init><keyprefix>WxnOrgCh</keyprefix></init>. The prefixes have to
// match those GetNodeTypeOfKey looks for.
std::shared_ptr<IcolTreeCharts> WordDocData::treeCharts(std::shared_ptr<IcolTreeCharts>& held, const QString& keyPrefix)
{
    if (!held) {
        auto charts = std::make_shared<WordDocTreecharts>();
        held = charts;
        charts->Init(this,
                     m_document,
                     m_plan ? m_plan->PlanType() : 0,
                     u"<init><keyprefix>"_s + keyPrefix + u"</keyprefix></init>"_s);
    }
    return held;
}

std::shared_ptr<IcolTreeCharts> WordDocData::OrgCharts()
{
    return treeCharts(m_orgCharts, u"WxnOrgCh"_s);
}

std::shared_ptr<IcolTreeCharts> WordDocData::StrategyPyramids()
{
    return treeCharts(m_pyramids, u"WxnPyram"_s);
}

// One class serves the cover page, legal page, appendix and contents page; the node type passed to
// Init sets them apart, and the appendix also hands over an init text. As in treeCharts, `held` is
// the caller's own member.
std::shared_ptr<IcolOtherPlanElements>
WordDocData::otherElements(std::shared_ptr<IcolOtherPlanElements>& held, NodeTypeEnum type, const QString& initText)
{
    if (!held) {
        auto elements = std::make_shared<WordDocOtherPlanElements>();
        held = elements;
        elements->Init(this, m_document, m_plan ? m_plan->PlanType() : 0, type, initText);
    }
    return held;
}

std::shared_ptr<IcolOtherPlanElements> WordDocData::CoverPage()
{
    return otherElements(m_coverPage, nodeCoverPage, QString());
}

std::shared_ptr<IcolOtherPlanElements> WordDocData::LegalPage()
{
    return otherElements(m_legalPage, nodeLegalPage, QString());
}

std::shared_ptr<IcolOtherPlanElements> WordDocData::Appendix()
{
    return otherElements(m_appendix, nodeAppendix, u"appendix"_s);
}

std::shared_ptr<IcolOtherPlanElements> WordDocData::TableOfContents()
{
    return otherElements(m_toc, nodeTOC, QString());
}

// Made without Init, so it has no tie to the document.
std::shared_ptr<IcolTableSets> WordDocData::TableSets()
{
    if (!m_tableSets)
        m_tableSets = std::make_shared<WordDocTableSets>();
    return m_tableSets;
}

// A blank item made on the first call and handed out again afterwards, so callers get an object
// rather than null.
std::shared_ptr<TableSetItem> WordDocData::ActiveTableSet()
{
    if (!m_activeTableSet)
        m_activeTableSet = std::make_shared<TableSetItem>();
    return m_activeTableSet;
}

// Returns the root of the plan's part and remembers where it was found. The result is cached, so
// later calls neither search nor parse again, and changes made to the returned element are changes
// to m_settingsPart. KeepPlanPart has to run before the document sees them.
XmlNode WordDocData::planPart()
{
    if (!m_settingsPart.documentElement().isNull())
        return m_settingsPart.documentElement();
    // The plan settings ride in a custom XML part of the document: a plan element without a namespace.
    const QList<QByteArray> parts = m_document ? m_document->customXmlParts() : QList<QByteArray>();
    // Stops at the first part that qualifies. With parts [foreign XML, unreadable text containing
    // "<plandata", good plan part], the damaged index becomes 1 and the settings index 2, and the
    // good part is used.
    for (qsizetype i = 0; i < parts.size() && m_settingsPartIndex < 0; ++i) {
        platform::xml::XmlDocument part;
        if (!part.loadBytes(parts.at(i))) {
            // A plan part that is no XML any more is replaced by the one the next save writes.
            if (m_damagedPartIndex < 0 && parts.at(i).contains("<plandata"))
                m_damagedPartIndex = i;
            // An unreadable part has no root to test, so the search goes on: a sound plan part may
            // still follow a damaged one.
            continue;
        }
        const XmlNode root = part.documentElement();
        // The namespace must be empty: a "plandata" root that belongs to a namespace is not taken
        // for the plan's part.
        if (!root.isNull() && root.baseName() == u"plandata"_s && root.namespaceURI().isEmpty()) {
            m_settingsPart = part;
            m_settingsPartIndex = i;
        }
    }
    // Nothing found gives an empty root in memory. The index stays negative, which tells
    // KeepPlanPart and planPartProblem that the document has no readable part of its own yet.
    if (m_settingsPartIndex < 0) {
        m_settingsPart = platform::xml::XmlDocument();
        m_settingsPart.appendChild(m_settingsPart.createElement(u"plandata"_s));
    }
    return m_settingsPart.documentElement();
}

// Works directly on the root element of m_settingsPart, so edits to settings change the part in
// memory. Once made, m_planSettings also unlocks KeepPlanPart, which writes nothing while it is
// null.
std::shared_ptr<IcolPlanSettings> WordDocData::PlanSettings()
{
    if (m_planSettings)
        return m_planSettings;
    // Loads m_settingsPart; the element handed to Init below would otherwise be null.
    planPart();
    auto settings = std::make_shared<XMLPlanSettingWXN6>();
    m_planSettings = settings;
    settings->Init(this, m_settingsPart.documentElement(), m_plan ? m_plan->PlanType() : 0);
    return m_planSettings;
}

std::shared_ptr<IcolOtherSettings> WordDocData::OtherSettings()
{
    if (m_otherSettings)
        return m_otherSettings;
    // Loads the part and creates m_planSettings, without which KeepPlanPart would return before
    // writing the options.
    PlanSettings();
    auto settings = std::make_shared<XMLOtherSettings>();
    m_otherSettings = settings;
    settings->Init(this, m_settingsPart.documentElement(), m_plan ? m_plan->PlanType() : 0);
    return m_otherSettings;
}

// Tells three outcomes apart: a workbook gives its bytes, a part without one gives empty bytes
// with `encoded` true, and text that is not Base64 gives empty bytes with `encoded` false.
// `encoded` may be null when the caller does not care.
QByteArray WordDocData::CarriedWorkbook(bool* encoded)
{
    if (encoded)
        *encoded = true;
    PlanSettings();
    const XmlNode workbook = m_settingsPart.documentElement().selectSingleNode(u"workbook"_s);
    if (workbook.isNull())
        return {};
    QByteArray text = workbook.text().toLatin1();
    // The decoder below aborts on any character outside the alphabet, so line breaks and
    // indentation picked up in the XML must go first. For example "QUJD\r\nREVG" becomes
    // "QUJDREVG", which decodes to "ABCDEF".
    text.replace(' ', QByteArray()).replace('\n', QByteArray()).replace('\r', QByteArray()).replace('\t', QByteArray());
    auto decoded = QByteArray::fromBase64Encoding(text, QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded) {
        if (encoded)
            *encoded = false;
        return {};
    }
    return *decoded;
}

// An invalid QDateTime stands both for no workbook and for a workbook whose "saved" attribute is
// absent or not an ISO date; callers should test isValid().
QDateTime WordDocData::carriedWorkbookSaved()
{
    PlanSettings();
    const XmlNode workbook = m_settingsPart.documentElement().selectSingleNode(u"workbook"_s);
    return workbook.isNull() ? QDateTime() : QDateTime::fromString(workbook.attribute(u"saved"_s), Qt::ISODate);
}

void WordDocData::setCarriedWorkbook(const QByteArray& workbook, const QDateTime& saved)
{
    // Needed for more than loading: KeepPlanPart at the end returns early unless the settings
    // collection exists.
    PlanSettings();
    XmlNode root = m_settingsPart.documentElement();
    XmlNode element = root.selectSingleNode(u"workbook"_s);
    // The element is reused when present, so the part holds one workbook and a new one replaces
    // the old text.
    if (element.isNull())
        element = root.appendChild(m_settingsPart.createElement(u"workbook"_s));
    element.setText(QString::fromLatin1(workbook.toBase64()));
    if (saved.isValid())
        element.setAttribute(u"saved"_s, saved.toString(Qt::ISODate));
    KeepPlanPart();
}

// Gives an empty text when the part was read or there is no document, "damaged" for a plan part
// that would not parse, and "outside" when the document reports custom XML parts it lacks. Damage
// is tested first and so hides the other. Once KeepPlanPart has written a part the index is no
// longer negative and the problem clears.
QString WordDocData::planPartProblem()
{
    planPart();
    if (!m_document || m_settingsPartIndex >= 0)
        return {};
    if (m_damagedPartIndex >= 0)
        return u"damaged"_s;
    return m_document->missingCustomXmlParts() > 0 ? u"outside"_s : QString();
}

// A damaged part counts as a plan, since its presence shows that the document carried one. Without
// any part the body decides, by the number of items its collections find.
bool WordDocData::holdsPlan()
{
    planPart();
    if (m_settingsPartIndex >= 0 || m_damagedPartIndex >= 0)
        return true;
    qint32 items = 0;
    loggedStep(
        [&] {
            // The assignment happens after the whole sum is worked out, so if one collection
            // raises, `items` stays 0 and the document counts as holding no plan. Appendix and
            // contents page are left out of the sum: either alone does not make a plan.
            items = Topics()->Count() + Tables()->Count() + Charts()->Count() + OrgCharts()->Count() +
                    StrategyPyramids()->Count() + CoverPage()->Count() + LegalPage()->Count();
        },
        u"WordDocData::holdsPlan"_s);
    return items > 0;
}

QString WordDocData::planInfo(const QString& name)
{
    return planPart().selectSingleNode(u"planinfo"_s).attribute(name);
}

// Changes the "planinfo" element in memory at once, creating it when missing; whether the value
// reaches the document now is up to the conditions in KeepPlanPart.
void WordDocData::setPlanInfo(const QString& name, const QString& value)
{
    XmlNode root = planPart();
    XmlNode info = root.selectSingleNode(u"planinfo"_s);
    if (info.isNull())
        info = root.appendChild(m_settingsPart.createElement(u"planinfo"_s));
    info.setAttribute(name, value);
    KeepPlanPart();
}

// Read from the document's custom properties rather than from the XML part, so it can be had even
// when planPartProblem reports trouble. Empty without a document or when the property is not set.
QString WordDocData::documentPlanID() const
{
    return m_document ? m_document->customProperties().value(kDocumentPlanID) : QString();
}

void WordDocData::setDocumentPlanID(const QString& id)
{
    if (m_document)
        m_document->setCustomProperty(kDocumentPlanID, id);
}

// Copies the part from memory into the document: it refreshes the list of items, drops fields of
// items that are gone, then replaces or appends the part's bytes. Changes made through planPart or
// the settings collections stay in memory until this has run.
void WordDocData::KeepPlanPart()
{
    const XmlNode root = m_settingsPart.documentElement();
    if (!m_document || !m_planSettings || root.isNull())
        return;
    // Placed ahead of the test below, so it also runs for a document that ends up getting no part.
    breakChapterPages();
    // A document that never carried the part gets one only once there is something to carry.
    if (m_settingsPartIndex < 0 && m_planSettings->Count() == 0 &&
        (!m_otherSettings || m_otherSettings->Count(prefAll) == 0) && root.selectSingleNode(u"workbook"_s).isNull() &&
        !itemFieldsElement(false).hasChildNodes() && !leftOutElement(false).hasChildNodes())
        return;
    // The kinds of the document's items, by which an item whose bookmark another program dropped is known again.
    XmlNode items = root.selectSingleNode(u"items"_s);
    // The copy of `root` is there because `root` is const; both handles refer to the same element,
    // so the new child lands in m_settingsPart.
    if (items.isNull())
        items = XmlNode(root).appendChild(m_settingsPart.createElement(u"items"_s));
    // The list is rebuilt from nothing, or items since deleted from the body would stay in it and
    // be handed to the bookmark repair at the next Init.
    while (items.hasChildNodes())
        items.removeChild(items.firstChild());
    const QHash<QString, QString> kinds = WordDocBookmarkRepair::itemKinds(*m_document);
    if (m_mode == u"bookmarks"_s) {
        // The ids whose kept fields survive. Appendix marks are added by name on top of what
        // itemKinds gives, whatever their letter case, so that fields of an appendix item are not
        // dropped.
        QSet<QString> held(kinds.keyBegin(), kinds.keyEnd());
        for (const platform::wordproc::Bookmark& mark : m_document->bookmarks()) {
            // The prefix "WxnAppdx" is 8 characters long, so "WxnAppdxA1" leaves the id "A1".
            if (mark.name.startsWith(u"WxnAppdx"_s, Qt::CaseInsensitive))
                held.insert(mark.name.mid(8));
        }
        // Limited to bookmark documents because `held` is built from bookmarks; fields dropped
        // here are gone from the part written below.
        dropFieldsOfItemsNotIn(held);
    }
    // QHash gives its keys in no fixed order; sorting makes the same set of items produce the same
    // list on each save.
    QStringList ids = kinds.keys();
    ids.sort();
    for (const QString& id : std::as_const(ids)) {
        XmlNode item = items.appendChild(m_settingsPart.createElement(u"item"_s));
        item.setAttribute(u"id"_s, id);
        item.setAttribute(u"kind"_s, kinds.value(id));
    }
    // Fetched afresh because the whole list is put back below; parts that belong to others pass
    // through unchanged.
    QList<QByteArray> parts = m_document->customXmlParts();
    const QByteArray bytes = m_settingsPart.toBytes();
    // With no readable plan part, the damaged one is overwritten in place, so the document does
    // not end up with both. If part 1 of 3 was damaged, the new bytes go to index 1.
    if (m_settingsPartIndex < 0 && m_damagedPartIndex >= 0 && m_damagedPartIndex < parts.size())
        m_settingsPartIndex = m_damagedPartIndex;
    if (m_settingsPartIndex >= 0 && m_settingsPartIndex < parts.size()) {
        parts[m_settingsPartIndex] = bytes;
    } else {
        // The size before appending is the index of the new part: with 3 parts it becomes 3, and
        // the next save replaces that entry instead of adding another.
        m_settingsPartIndex = parts.size();
        parts << bytes;
    }
    m_document->setCustomXmlParts(parts);
}

// Looks at the members rather than calling OrgCharts() and StrategyPyramids(), so a collection
// nobody has asked for is not created just to be drawn. Each is drawn in its own logged step, so a
// failure in one does not keep the other from being drawn.
void WordDocData::drawTreeChartPictures()
{
    for (const auto& charts : {m_orgCharts, m_pyramids}) {
        if (auto* held = dynamic_cast<WordDocTreecharts*>(charts.get()))
            loggedStep([held] { held->drawPictures(); }, u"WordDocData::drawTreeChartPictures"_s);
    }
}

// The storage mode picks the class: markup documents keep relationships through
// WordDocXMLParentChild, bookmark documents through WordDocParentChild. The choice is made once
// and lasts for the life of the store.
std::shared_ptr<IParentChild> WordDocData::ParentChild()
{
    if (m_parentChild)
        return m_parentChild;
    // Style names come from the template of the document's form.
    const bool markup = m_mode == u"xmlmarkup"_s;
    // A separate document used as the source of styles; it is handed over before Init so that it
    // is in place when the relationships bind to the plan's document.
    const auto styles = std::make_shared<const platform::wordproc::WordDocument>(PlanDocumentTemplate(markup));
    if (markup) {
        auto relationships = std::make_shared<WordDocXMLParentChild>();
        m_parentChild = relationships;
        relationships->setAttachedTemplate(styles);
        relationships->Init(this, m_document);
    } else {
        auto relationships = std::make_shared<WordDocParentChild>();
        m_parentChild = relationships;
        relationships->setAttachedTemplate(styles);
        // The table style is handed on only when the table collection already exists.
        relationships->Init(this, m_document, m_tables ? m_tableStyle : QString());
    }
    return m_parentChild;
}

QString WordDocData::GetDocumentTableStyle() const
{
    // Markup documents take the style of the first table in their first plan table; bookmark documents the
    // standard one.
    if (m_document && m_mode == u"xmlmarkup"_s) {
        // A negative result from first() means there is no "table" element; the loop below then
        // runs over an empty list and the default style is returned.
        const PlanMarkupTree tree(*m_document, WordDocHelper::PlanNamespace());
        const int element = tree.first(u"table"_s);
        for (const platform::wordproc::Block& block :
             element < 0 ? QList<platform::wordproc::Block>() : tree.blocks(element)) {
            if (block.kind != platform::wordproc::Block::Kind::Table)
                continue;
            if (const platform::wordproc::Style* style = m_document->style(block.table.style))
                return style->name;
            // The first table settles the matter: if its style is not defined in the document,
            // later tables are not tried and the default applies.
            break;
        }
    }
    return kDefaultTableStyle;
}

// Asks three sources in turn: the relationships, the item bookmarks in the body, then the items
// left out of the body. nodePlansetting doubles as "not known", which is why a relationship answer
// of that value does not end the search and why it is the final result.
NodeTypeEnum WordDocData::GetNodeTypeOfKey(const QVariant& Key)
{
    if (const std::shared_ptr<IParentChild> relationships = ParentChild()) {
        const NodeTypeEnum type = relationships->GetNodeType(Key);
        if (type != nodePlansetting)
            return type;
    }
    // Asked by key alone, a collection also answers for any item with a body of that key: look for the item
    // marks of the kinds in turn instead.
    const QString key = com::CStr(Key);
    // An empty key would turn the test below into a search for a bookmark named by the bare
    // prefix.
    if (!m_document || key.isEmpty())
        return nodePlansetting;
    // The order decides when a key has marks of more than one kind. For key "12" the names tried
    // are WxnTopic12, WxnTable12, WxnChart12, WxnOrgCh12 and WxnPyram12, and the first that exists
    // wins.
    const std::pair<const char16_t*, NodeTypeEnum> kinds[] = {{u"WxnTopic", nodeTopic},
                                                              {u"WxnTable", nodeTable},
                                                              {u"WxnChart", nodeChart},
                                                              {u"WxnOrgCh", nodeOrgChart},
                                                              {u"WxnPyram", nodeStrategyPyramid}};
    for (const auto& [prefix, type] : kinds) {
        if (m_document->bookmarkExists(QString::fromUtf16(prefix) + key))
            return type;
    }
    // An item the body leaves out is of the kind of its element in the part.
    if (const XmlNode kept = leftOutItem(key); !kept.isNull()) {
        const QString name = kept.nodeName();
        if (name == u"topicitem"_s)
            return nodeTopic;
        if (name == u"tableitem"_s)
            return nodeTable;
        if (name == u"chartitem"_s)
            return nodeChart;
        // The remaining element names, such as "treechartitem", cover several kinds, so the number
        // in their "type" child decides.
        return NodeTypeEnum(kept.selectSingleNode(u"./type"_s).text().toInt());
    }
    return nodePlansetting;
}

// Routes to the collection of the given kind and returns the new item as a QObject, or null when
// the kind has no collection or nothing was added. Errors pass on to the caller, unlike in Item
// and Save.
std::shared_ptr<QObject> WordDocData::Add(NodeTypeEnum NodeType,
                                          const QVariant& Key,
                                          const QVariant& ParentKey,
                                          const QVariant& Order,
                                          bool RemoveRelationships)
{
    // Set before the work, so the store counts as changed even when the add then raises or the
    // kind is unknown.
    m_dirty = true;
    const auto object = [](const auto& item) { return item ? item->Myself() : nullptr; };
    switch (NodeType) {
    case nodeTOC:
        return object(TableOfContents()->Add(Key, ParentKey, Order, RemoveRelationships));
    case nodeAppendix:
        return object(Appendix()->Add(Key, ParentKey, Order, RemoveRelationships));
    case nodeLegalPage:
        return object(LegalPage()->Add(Key, ParentKey, Order, RemoveRelationships));
    case nodeCoverPage:
        return object(CoverPage()->Add(Key, ParentKey, Order, RemoveRelationships));
    case nodeChart:
        return object(Charts()->Add(Key, ParentKey, Order, RemoveRelationships));
    case nodeTopic:
        return object(Topics()->Add(Key, ParentKey, Order, RemoveRelationships));
    case nodeTable:
        return object(Tables()->Add(Key, ParentKey, Order, RemoveRelationships));
    case nodeOrgChart:
        return object(OrgCharts()->Add(Key, ParentKey, Order, RemoveRelationships));
    case nodeStrategyPyramid:
        return object(StrategyPyramids()->Add(Key, ParentKey, Order, RemoveRelationships));
    case nodeOther:
        if (!m_miscElements)
            com::raise(com::ComError::ObjectVariableNotSet);
        return object(m_miscElements->Add(Key, ParentKey, Order, RemoveRelationships));
    default:
        return nullptr;
    }
}

// A ComError is logged and answered with null, so a caller cannot tell a failed lookup from a
// missing item; null has to be expected either way.
std::shared_ptr<QObject> WordDocData::Item(const QVariant& Key, NodeTypeEnum NodeType)
{
    try {
        // nodePlansetting asks for the kind to be found from the key. A key that matches no item
        // keeps that value and is then looked up among the plan settings.
        const NodeTypeEnum type = NodeType == nodePlansetting ? GetNodeTypeOfKey(Key) : NodeType;
        const auto object = [](const auto& item) -> std::shared_ptr<QObject> {
            return item ? item->Myself() : nullptr;
        };
        switch (type) {
        case nodePlansetting:
            return object(PlanSettings()->Item(com::CStr(Key)));
        case nodeTOC:
            return object(TableOfContents()->Item(Key));
        case nodeAppendix:
            return object(Appendix()->Item(Key));
        case nodeLegalPage:
            return object(LegalPage()->Item(Key));
        case nodeCoverPage:
            return object(CoverPage()->Item(Key));
        case nodeChart:
            return object(Charts()->Item(Key));
        case nodeTopic:
            return object(Topics()->Item(Key));
        case nodeTable:
            return object(Tables()->Item(Key));
        case nodeOrgChart:
            return object(OrgCharts()->Item(Key));
        case nodeStrategyPyramid:
            return object(StrategyPyramids()->Item(Key));
        case nodeOther:
            // A lookup without this collection is simply a miss, whereas Add and Remove raise in
            // the same case.
            return m_miscElements ? object(m_miscElements->Item(Key)) : nullptr;
        default:
            return nullptr;
        }
    } catch (const com::ComError& error) {
        logIgnoredError(error, u"WordDocData::Item"_s);
        return nullptr;
    }
}

// Finds the kind from the key when given nodePlansetting, as Item does, but errors reach the
// caller. A key that still resolves to nodePlansetting falls to the default branch: plan settings
// are not removed through here.
void WordDocData::Remove(const QVariant& Key, NodeTypeEnum NodeType)
{
    m_dirty = true;
    const NodeTypeEnum type = NodeType == nodePlansetting ? GetNodeTypeOfKey(Key) : NodeType;
    switch (type) {
    case nodeTOC:
        return TableOfContents()->Remove(Key);
    case nodeAppendix:
        return Appendix()->Remove(Key);
    case nodeLegalPage:
        return LegalPage()->Remove(Key);
    case nodeCoverPage:
        return CoverPage()->Remove(Key);
    case nodeChart:
        return Charts()->Remove(Key);
    case nodeTopic:
        return Topics()->Remove(Key);
    case nodeTable:
        return Tables()->Remove(Key);
    case nodeOrgChart:
        return OrgCharts()->Remove(Key);
    case nodeStrategyPyramid:
        return StrategyPyramids()->Remove(Key);
    case nodeOther:
        if (!m_miscElements)
            com::raise(com::ComError::ObjectVariableNotSet);
        return m_miscElements->Remove(Key);
    default:
        return;
    }
}

// The object's own type picks the collection. The outcome comes back through `Item`, as the return
// value is empty in every case, and a ComError is logged rather than raised.
QVariant WordDocData::Save(std::shared_ptr<QObject>& Item)
{
    m_dirty = true;
    try {
        // Saves a copy of the typed pointer, which the collection may replace, and then points
        // `Item` at the result. If the save raises, the assignment is not reached and the caller
        // keeps the object it passed in.
        const auto saved = [&Item](auto item, auto&& save) {
            save(item);
            Item = item ? item->Myself() : nullptr;
        };
        if (auto topic = std::dynamic_pointer_cast<TopicItem>(Item)) {
            saved(topic, [this](auto& item) { Topics()->Save(item); });
        } else if (auto table = std::dynamic_pointer_cast<TableItem>(Item)) {
            saved(table, [this](auto& item) { Tables()->Save(item); });
        } else if (auto chart = std::dynamic_pointer_cast<ChartItem>(Item)) {
            saved(chart, [this](auto& item) { Charts()->Save(item); });
        } else if (auto tree = std::dynamic_pointer_cast<TreechartItem>(Item)) {
            // One item class serves both tree collections, so TypeID decides; a tree chart of
            // another type is left unsaved and `Item` unchanged.
            if (tree->TypeID() == nodeOrgChart)
                saved(tree, [this](auto& item) { OrgCharts()->Save(item); });
            else if (tree->TypeID() == nodeStrategyPyramid)
                saved(tree, [this](auto& item) { StrategyPyramids()->Save(item); });
        } else if (auto page = std::dynamic_pointer_cast<PlanStringItem>(Item)) {
            std::shared_ptr<IcolOtherPlanElements> target;
            // Pages share one class as well. A type outside these cases leaves `target` null, and
            // the item is not saved.
            switch (page->TypeID()) {
            case nodeAppendix:
                target = Appendix();
                break;
            case nodeCoverPage:
                target = CoverPage();
                break;
            case nodeLegalPage:
                target = LegalPage();
                break;
            case nodeTOC:
                target = TableOfContents();
                break;
            case nodeOther:
                target = m_miscElements;
                if (!target)
                    com::raise(com::ComError::ObjectVariableNotSet);
                break;
            default:
                break;
            }
            if (target)
                saved(page, [&target](auto& item) { target->Save(item); });
        } else if (auto setting = std::dynamic_pointer_cast<ValueItem>(Item)) {
            // A bare value item carries no page or chart type, so it is taken for a plan setting;
            // entries of OtherSettings do not come this way.
            saved(setting, [this](auto& item) { PlanSettings()->Save(item); });
        }
    } catch (const com::ComError& error) {
        logIgnoredError(error, u"WordDocData::Save"_s);
    }
    return {};
}

void WordDocData::RemoveAllData()
{
    const QString description = u"remove all data"_s;
    // Run in this order without a catch, so an error in one step reaches the caller and the steps
    // after it do not run.
    const std::function<void()> steps[] = {
        [this] { PlanSettings()->RemoveAllData(); },
        [this] {
            if (const auto relationships = ParentChild())
                relationships->RemoveAllRelationships();
        },
        [this] { OtherSettings()->RemoveAllData(prefAll); },
        [this] { Topics()->RemoveAllData(); },
        [this] { Tables()->RemoveAllData(); },
        [this] { Charts()->RemoveAllData(); },
        [this] {
            if (!m_blobs)
                com::raise(com::ComError::ObjectVariableNotSet);
            m_blobs->RemoveAllData();
        },
        [this] {
            if (!m_reminders)
                com::raise(com::ComError::ObjectVariableNotSet);
            m_reminders->RemoveAllData();
        },
        [this] {
            if (!m_taskStatuses)
                com::raise(com::ComError::ObjectVariableNotSet);
            m_taskStatuses->RemoveAllData();
        },
    };
    // Must equal the number of entries in `steps`, as the loop indexes by it. Progress is
    // whole-number division: 11 after the first step, 22 after the second, 88 after the eighth,
    // then 100 once below.
    constexpr int kSteps = 9;
    for (int k = 1; k <= kSteps; ++k) {
        steps[k - 1]();
        if (k < kSteps)
            emit progressBarChange(qint16(k * 100 / kSteps), description);
    }
    emit progressBarChange(100, description);
    // A value of -1 with no text marks the end of the run; Serialize and deserializePlanXML close
    // the same way.
    emit progressBarChange(-1, QString());
}

// Builds plan XML from the cover and legal pages, topics, tables and charts, plus the tree charts
// for plan types above 99. Settings, options and relationships are not part of the text.
QString WordDocData::Serialize(qint32 SerializeOptions, qint16 Level)
{
    const qint32 planType = m_plan ? m_plan->PlanType() : 0;
    m_progressDone = 0;
    loggedStep(
        [&] {
            // While this total is at least 1, ProgressBarChange works out the percentage from item
            // counts, so collections can report single items without knowing the whole.
            m_progressTotal = Topics()->Count() + Tables()->Count() + Charts()->Count();
            if (planType > 99 && m_blobs)
                m_progressTotal += m_blobs->Count();
        },
        u"WordDocData::Serialize"_s);
    QString product;
    switch (m_plan ? m_plan->PlanProduct() : 0) {
    case wxnVZT:
        product = u"vzt"_s;
        break;
    case wxnRZK:
        product = u"rzk"_s;
        break;
    case wxnKVR:
        product = u"kvr"_s;
        break;
    default:
        break;
    }
    QString text = u"<plandata ver=\"7.00.00\" product=\""_s + product + u"\">"_s;
    // The invariant locale keeps the date text the same whatever the user's regional settings.
    text += u"\r\n"_s + Helper::Indent(qint16(Level + 1)) + u"<createdate>"_s +
            com::dateText(com::Date::fromDate(com::Clock::today()), com::invariantLocale()) + u"</createdate>"_s;
    const qint16 child = qint16(Level + 1);
    const auto append = [&](const std::function<QString()>& element) {
        // If a section raises, the text is not touched, not even by the line break, so the output
        // stays well formed with that section absent.
        loggedStep([&] { text += u"\r\n"_s + element(); }, u"WordDocData::Serialize"_s);
    };
    append([&] { return CoverPage()->Serialize(SerializeOptions, child, u"coverpage"_s); });
    append([&] { return LegalPage()->Serialize(SerializeOptions, child, u"legalpage"_s); });
    append([&] { return Topics()->Serialize(SerializeOptions, child); });
    append([&] { return Tables()->Serialize(SerializeOptions, child); });
    append([&] { return Charts()->Serialize(SerializeOptions, child); });
    if (planType > 99) {
        append([&] { return OrgCharts()->Serialize(SerializeOptions, child, u"organizationalcharts"_s); });
        append([&] { return StrategyPyramids()->Serialize(SerializeOptions, child, u"strategypyramids"_s); });
    }
    text += u"\r\n</plandata>"_s;
    // Applied once to the finished text. Deserialize runs the same helper over publish text before
    // it parses it.
    text = Helper::EscapePublishText(text);
    emit progressBarChange(-1, QString());
    m_progressDone = 0;
    // Back to 0 so that ProgressBarChange passes on the percentages it is given once this run is
    // over.
    m_progressTotal = 0;
    return text;
}

bool WordDocData::IsPlanXMLElementName(const QString& Name)
{
    // Tells deserializePlanXML whether the root is itself a section to load or a wrapper whose
    // children are. The comparison is case-sensitive.
    static const QStringList names{u"plansettings"_s,
                                   u"othersettings"_s,
                                   u"relationships"_s,
                                   u"coverpage"_s,
                                   u"legalpage"_s,
                                   u"topics"_s,
                                   u"tables"_s,
                                   u"charts"_s,
                                   u"miscplanelements"_s,
                                   u"blobs"_s,
                                   u"topicitem"_s,
                                   u"tableitem"_s,
                                   u"chartitem"_s,
                                   u"parentchild"_s,
                                   u"planstringitem"_s,
                                   u"treechartitem"_s};
    return names.contains(Name);
}

// Takes XML text or an XmlNode; any other type leaves the root null and is answered with
// dxmlBadArgument. A read-only plan is refused before the dirty flag is touched.
DeserXMLStatus WordDocData::Deserialize(const QVariant& SerialData)
{
    if (m_plan && m_plan->IsReadOnly())
        return dxmlFailed;
    m_dirty = true;
    // Compares the local name in lower case, so neither a namespace prefix nor letter case
    // matters.
    const auto isPublishRoot = [](const XmlNode& element) {
        const QString name = element.baseName().toLower();
        return name == u"publishplan"_s || name == u"planoutline"_s || name == u"planitem"_s;
    };
    platform::xml::XmlDocument loaded;
    XmlNode root;
    if (SerialData.metaType() == QMetaType::fromType<QString>()) {
        // Publish text is read with the export's escaping; plan XML as it stands.
        if (loaded.loadXML(SerialData.toString()))
            root = loaded.documentElement();
        if (!root.isNull() && isPublishRoot(root)) {
            // The first parse serves to learn what the text is. Publish text is then parsed again
            // after escaping, and the unescaped root is dropped first so that a failed second
            // parse ends as a bad argument instead of loading the wrong form.
            root = XmlNode();
            if (loaded.loadXML(Helper::EscapePublishText(SerialData.toString())))
                root = loaded.documentElement();
        }
    } else if (SerialData.metaType() == QMetaType::fromType<XmlNode>()) {
        root = SerialData.value<XmlNode>();
    }
    if (root.isNull() || !root.isElement())
        return dxmlBadArgument;
    if (isPublishRoot(root))
        loggedStep([&] { BuildDocumentFromPublishXML(root); }, u"WordDocData::Deserialize"_s);
    else
        deserializePlanXML(root);
    return dxmlFailed;
}

// Handles three shapes: a single section, a "tablestyle" element, and a wrapper such as "plandata"
// whose children are loaded one after another.
void WordDocData::deserializePlanXML(XmlNode& root)
{
    const QString name = root.nodeName();
    if (IsPlanXMLElementName(name)) {
        DeserializePlanNode(root);
        return;
    }
    if (name.toLower() == u"tablestyle"_s) {
        // Stored before the two steps below because either may create its collection now, and that
        // takes the style from this member. Tables go first: ParentChild passes the style to new
        // relationships only when the table collection exists.
        m_tableStyle = root.text();
        loggedStep([&] { Tables()->Deserialize(QVariant::fromValue(root)); }, u"WordDocData::Deserialize"_s);
        loggedStep(
            [&] {
                if (const auto relationships = ParentChild())
                    relationships->Deserialize(QVariant::fromValue(root));
            },
            u"WordDocData::Deserialize"_s);
        return;
    }
    // Listed before loading starts, which gives the total for the percentage and keeps the walk
    // independent of what a load does to the tree.
    QList<XmlNode> children;
    for (XmlNode child = root.firstChild(); !child.isNull(); child = child.nextSibling())
        children.append(child);
    const qint64 number = children.size();
    qint64 count = 0;
    for (XmlNode& child : children) {
        // Checked between children, so a section already begun is finished and those loaded so far
        // stay. The flag is cleared here so that it ends one load and not the next as well.
        if (m_cancel) {
            m_cancel = false;
            return;
        }
        ++count;
        // For the third of 8 children this gives 3 * 100 / 8 = 37. Text and comment nodes are
        // counted too, though DeserializePlanNode skips them. With no children the loop does not
        // run, so there is no division by zero.
        emit progressBarChange(qint16(count * 100 / number), u"deserialize"_s);
        DeserializePlanNode(child);
    }
    emit progressBarChange(-1, QString());
}

// Loads one section into the collection its element name calls for; unknown names are passed over.
// A ComError is logged here, so one bad section does not stop its siblings from loading.
void WordDocData::DeserializePlanNode(XmlNode& Node)
{
    if (Node.isNull() || !Node.isElement())
        return;
    try {
        // Such an item does not say by its name which page it belongs to. Wrapped, it takes the
        // "coverpage" or "legalpage" branch below; if it comes back unwrapped, no branch matches
        // and it is ignored. `Node` is a reference, so the caller's handle changes too.
        if (Node.nodeName().toLower() == u"planstringitem"_s)
            Node = WrapPlanStringItem(Node);
        const QString name = Node.nodeName();
        const QVariant element = QVariant::fromValue(Node);
        if (name == u"plansettings"_s) {
            PlanSettings()->Deserialize(element);
            // Settings live in the part held in memory, so it has to be written back to the
            // document here; the same goes for the options below.
            KeepPlanPart();
        } else if (name == u"othersettings"_s) {
            OtherSettings()->Deserialize(element);
            KeepPlanPart();
        } else if (name == u"relationships"_s || name == u"parentchild"_s) {
            if (const auto relationships = ParentChild())
                relationships->Deserialize(element);
        } else if (name == u"coverpage"_s) {
            CoverPage()->Deserialize(element);
        } else if (name == u"legalpage"_s) {
            LegalPage()->Deserialize(element);
        } else if (name == u"topics"_s || name == u"topicitem"_s) {
            Topics()->Deserialize(element);
        } else if (name == u"tables"_s || name == u"tableitem"_s) {
            Tables()->Deserialize(element);
        } else if (name == u"charts"_s || name == u"chartitem"_s) {
            Charts()->Deserialize(element);
        } else if (name == u"miscplanelements"_s) {
            if (!m_miscElements)
                com::raise(com::ComError::ObjectVariableNotSet);
            m_miscElements->Deserialize(element);
        } else if (name == u"blobs"_s) {
            if (!m_blobs)
                com::raise(com::ComError::ObjectVariableNotSet);
            m_blobs->Deserialize(element);
        } else if (name == u"treechartitem"_s) {
            const XmlNode type = Node.selectSingleNode(u"type"_s);
            if (type.isNull())
                com::raise(com::ComError::ObjectVariableNotSet);
            // Any type other than nodeOrgChart is loaded as a pyramid, so a new kind of tree chart
            // would need its own test here.
            if (com::CLng(type.text()) == nodeOrgChart)
                OrgCharts()->Deserialize(element);
            else
                StrategyPyramids()->Deserialize(element);
        } else if (name == u"tasks"_s) {
            if (!m_taskStatuses)
                com::raise(com::ComError::ObjectVariableNotSet);
            m_taskStatuses->Deserialize(element);
        } else if (name == u"tableofcontents"_s) {
            TableOfContents()->Deserialize(element);
        } else if (name == u"appendix"_s) {
            Appendix()->Deserialize(element);
        }
    } catch (const com::ComError& error) {
        logIgnoredError(error, u"WordDocData::DeserializePlanNode"_s);
    }
}

// Finds the page by looking the item's id up in the plan, the cover page before the legal page. If
// the cover page holds id "5", <planstringitem id="5"/> comes back inside a <coverpage> element.
// With no match, or after an error, the node is returned as it came.
XmlNode WordDocData::WrapPlanStringItem(const XmlNode& SerialData)
{
    try {
        const QString id = SerialData.attribute(u"id"_s);
        if (CoverPage()->Item(id))
            return Helper::GetXMLElement(QString(u"<coverpage>"_s + SerialData.xml() + u"</coverpage>"_s), QString());
        if (LegalPage()->Item(id))
            return Helper::GetXMLElement(QString(u"<legalpage>"_s + SerialData.xml() + u"</legalpage>"_s), QString());
    } catch (const com::ComError& error) {
        logIgnoredError(error, u"WordDocData::WrapPlanStringItem"_s);
    }
    return SerialData;
}

// Understands "cancel" in any letter case and ignores other actions. It just raises a flag, which
// deserializePlanXML looks at before each child.
QVariant WordDocData::Execute(const QString& Action, const QVariant& /*Args*/)
{
    if (Action.toLower() == u"cancel"_s)
        m_cancel = true;
    return {};
}

// Passes the title to the collection of the kind, with "Untitled" in place of an empty one.
// nodeOther gets the proposed title back unchecked, and kinds without a case, charts among them,
// get an empty text.
QString WordDocData::GetUniqueTitle(NodeTypeEnum NodeType, const QString& ProposedTitle, const QString& ID)
{
    const QString proposed = ProposedTitle.isEmpty() ? u"Untitled"_s : ProposedTitle;
    switch (NodeType) {
    case nodeTOC:
        return TableOfContents()->GetUniqueTitle(proposed, ID);
    case nodeAppendix:
        return Appendix()->GetUniqueTitle(proposed, ID);
    case nodeLegalPage:
        return LegalPage()->GetUniqueTitle(proposed, ID);
    case nodeCoverPage:
        return CoverPage()->GetUniqueTitle(proposed, ID);
    case nodeTopic:
        return Topics()->GetUniqueTitle(proposed, ID);
    case nodeTable:
        return Tables()->GetUniqueTitle(proposed, ID);
    case nodeOrgChart:
        return OrgCharts()->GetUniqueTitle(proposed, ID);
    case nodeStrategyPyramid:
        return StrategyPyramids()->GetUniqueTitle(proposed, ID);
    case nodeOther:
        return proposed;
    default:
        return {};
    }
}

void WordDocData::ProgressBarChange(qint16 PercentComplete, qint32 IncrementNumber, const QString& Description)
{
    qint16 value = PercentComplete;
    // During Serialize the given percentage is ignored in favour of the running count: with 8
    // items in total and 2 done, an increment of 1 gives 3 / 8 = 37.5, reported as 37. Otherwise
    // the caller's value goes out unchanged.
    if (m_progressTotal >= 1) {
        m_progressDone += IncrementNumber;
        value = qint16(std::floor(double(m_progressDone) / double(m_progressTotal) * 100.0));
    }
    emit progressBarChange(value, Description);
}

// Raises without a document, while AppendSectionBreak below quietly does nothing in that case.
void WordDocData::AppendPageBreak()
{
    if (!m_document)
        com::raise(com::ComError::ObjectVariableNotSet);
    m_document->appendPageBreak();
}

void WordDocData::AppendSectionBreak()
{
    // Markup documents get no section break from here.
    if (m_document && m_mode == u"bookmarks"_s)
        m_document->appendSectionBreak();
}

} // namespace WXN8_PlanData
