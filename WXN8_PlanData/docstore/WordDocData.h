#pragma once

#include "WXN8_PlanData/docstore/PublishedLayout.h"
#include "WXN8_PlanData/interfaces/IData.h"
#include "WXN8_PlanData/interfaces/IData2.h"
#include "WXN8_PlanData/interfaces/IPlanProgressBar.h"

#include "platform/xml/XmlDocument.h"
#include "platform/xml/XmlNode.h"

#include <QtCore/QDateTime>
#include <QtCore/QHash>
#include <QtCore/QObject>
#include <QtCore/QSet>

#include <memory>
#include <optional>

namespace platform::wordproc {
class WordDocument;
struct Paragraph;
} // namespace platform::wordproc

namespace WXN8_PlanData {

class IXMLObjectLoad;
class TableItem;
class XMLParentChild;
struct WordDocBodyRow;

/**
 * The store of a plan kept in a word-processor document: typed collections that read and write the document,
 * created on first read, the relationships of the document's storage mode, and plan XML loaded into them. It
 * also builds a document from publish XML, item by item through the same collections, with the document's
 * headers, footers and table of contents. The store never opens, saves or closes the document: its plan does.
 */
class WordDocData : public QObject, public IData, public IData2, public IPlanProgressBar
{
    Q_OBJECT
public:
    explicit WordDocData(QObject* parent = nullptr);
    ~WordDocData() override;

    /** Keeps the plan (borrowed) and the document, and fixes the storage mode. */
    void Init(PlanData* oPlanData, const std::shared_ptr<platform::wordproc::WordDocument>& oWordDocument);
    QString storageMode() const { return m_mode; }
    QString tableStyle() const { return m_tableStyle; }
    std::shared_ptr<platform::wordproc::WordDocument> document() const { return m_document; }
    /** How items are written while the store builds its document from publish XML; none at any other time. */
    const std::optional<PublishedLayout>& publishedLayout() const { return m_published; }
    /** The published layout of the store, when `store` is a document store that is building; none otherwise. */
    static std::optional<PublishedLayout> publishedLayoutOf(const IData* store);
    /** Writes items in that layout from now on, as a build does (none: as in the plan's own document). */
    void setPublishedLayout(const std::optional<PublishedLayout>& layout) { m_published = layout; }

    // IData
    std::shared_ptr<IData> Myself() override { return nullptr; }
    void setMyself(const std::shared_ptr<IData>&) override {}
    bool UsePreventDuplicateTitles() const override { return m_preventDuplicateTitles; }
    void setUsePreventDuplicateTitles(bool value) override { m_preventDuplicateTitles = value; }
    bool UseAutoLastModified() const override { return m_autoLastModified; }
    void setUseAutoLastModified(bool value) override { m_autoLastModified = value; }
    std::shared_ptr<QObject> Add(NodeTypeEnum NodeType,
                                 const QVariant& Key = QString(),
                                 const QVariant& ParentKey = QString(),
                                 const QVariant& Order = QString(),
                                 bool RemoveRelationships = false) override;
    void Remove(const QVariant& Key, NodeTypeEnum NodeType = nodePlansetting) override;
    void RemoveAllData() override;
    QVariant Save(std::shared_ptr<QObject>& Item) override;
    std::shared_ptr<QObject> Item(const QVariant& Key, NodeTypeEnum NodeType = nodePlansetting) override;
    std::shared_ptr<IcolTopics> Topics() override;
    void setTopics(const std::shared_ptr<IcolTopics>& value) override { m_topics = value; }
    std::shared_ptr<IcolCollaborate> Collaborate() override { return nullptr; }
    void setCollaborate(const std::shared_ptr<IcolCollaborate>&) override {}
    std::shared_ptr<IcolTableSets> TableSets() override;
    void setTableSets(const std::shared_ptr<IcolTableSets>& value) override { m_tableSets = value; }
    /** Reminders and task statuses are not kept in the document: empty collections answer. */
    std::shared_ptr<IcolReminders> Reminders() override { return m_reminders; }
    void setReminders(const std::shared_ptr<IcolReminders>& value) override { m_reminders = value; }
    std::shared_ptr<IcolTaskStatuses> TaskStatuses() override { return m_taskStatuses; }
    void setTaskStatuses(const std::shared_ptr<IcolTaskStatuses>& value) override { m_taskStatuses = value; }
    std::shared_ptr<TableSetItem> ActiveTableSet() override;
    void setActiveTableSet(const std::shared_ptr<TableSetItem>& value) override { m_activeTableSet = value; }
    std::shared_ptr<IcolTables> Tables() override;
    void setTables(const std::shared_ptr<IcolTables>& value) override { m_tables = value; }
    std::shared_ptr<IcolCharts> Charts() override;
    void setCharts(const std::shared_ptr<IcolCharts>& value) override { m_charts = value; }
    /**
     * Created on first read over the plan settings the document carries in a custom XML part of its own (a
     * `plandata` element holding `plansettings` and the plan's `workbook`), or over none when it carries no such part.
     */
    std::shared_ptr<IcolPlanSettings> PlanSettings() override;
    void setPlanSettings(const std::shared_ptr<IcolPlanSettings>&) override {}
    /**
     * The plan's options (printing, tables, topics, charts, the desktop), kept as a plan file keeps them in an
     * `othersettings` element of the same part; created on first read.
     */
    std::shared_ptr<IcolOtherSettings> OtherSettings() override;
    void setOtherSettings(const std::shared_ptr<IcolOtherSettings>& value) override { m_otherSettings = value; }
    std::shared_ptr<IcolBlobs> Blobs() override { return m_blobs; }
    void setBlobs(const std::shared_ptr<IcolBlobs>& value) override { m_blobs = value; }
    void setParent(PlanData* value) override { m_plan = value; }
    PlanData* Parent() const override { return m_plan; }
    /** The plan's identity and its cover page, legal page, topics, tables, charts and tree charts. */
    QString Serialize(qint32 SerializeOptions = sxmlDefault, qint16 Level = 0) override;
    /**
     * Publish XML (`publishplan`, `planoutline`, `planitem`, whole or one fragment of an export) builds the
     * document; plan XML is one element of the plan, or a container (such as `plandata`) loaded child by child.
     * Nothing happens while the plan is read-only; `dxmlBadArgument` for what is neither XML text nor an element,
     * else 0.
     */
    DeserXMLStatus Deserialize(const QVariant& SerialData) override;
    std::shared_ptr<IcolOtherPlanElements> Appendix() override;
    void setAppendix(const std::shared_ptr<IcolOtherPlanElements>& value) override { m_appendix = value; }
    std::shared_ptr<IcolOtherPlanElements> CoverPage() override;
    void setCoverPage(const std::shared_ptr<IcolOtherPlanElements>& value) override { m_coverPage = value; }
    std::shared_ptr<IcolTreeCharts> OrgCharts() override;
    void setOrgCharts(const std::shared_ptr<IcolTreeCharts>& value) override { m_orgCharts = value; }
    std::shared_ptr<IcolTreeCharts> StrategyPyramids() override;
    void setStrategyPyramids(const std::shared_ptr<IcolTreeCharts>& value) override { m_pyramids = value; }
    std::shared_ptr<IcolOtherPlanElements> MiscPlanElements() override { return m_miscElements; }
    void setMiscPlanElements(const std::shared_ptr<IcolOtherPlanElements>& value) override { m_miscElements = value; }
    std::shared_ptr<IcolOtherPlanElements> LegalPage() override;
    void setLegalPage(const std::shared_ptr<IcolOtherPlanElements>& value) override { m_legalPage = value; }
    std::shared_ptr<IcolOtherPlanElements> TableOfContents() override;
    void setTableOfContents(const std::shared_ptr<IcolOtherPlanElements>& value) override { m_toc = value; }
    /** The relationships of the document's storage mode, created on first read; setting it is ignored. */
    std::shared_ptr<IParentChild> ParentChild() override;
    void setParentChild(const std::shared_ptr<IParentChild>&) override {}
    bool IsDirty() const override { return m_dirty; }
    void setIsDirty(bool value) override { m_dirty = value; }
    /** "cancel" (any letter case) stops a plan XML load or a document build before its next element. */
    QVariant Execute(const QString& Action, const QVariant& Args = QVariant()) override;
    std::shared_ptr<IAppData> AppData() override { return m_appData; }
    void setAppData(const std::shared_ptr<IAppData>& value) override { m_appData = value; }
    QString GetUniqueTitle(NodeTypeEnum NodeType, const QString& ProposedTitle, const QString& ID = QString()) override;
    QString GetDefaultTitle(const QVariant&) override { return {}; }

    // IData2: a document plan has one outline and no relationship groups.
    std::shared_ptr<IParentChildCollection> ParentChildCollection() override { return nullptr; }
    void setParentChildCollection(const std::shared_ptr<IParentChildCollection>&) override {}

    // IPlanProgressBar
    void ProgressBarChange(qint16 PercentComplete, qint32 IncrementNumber, const QString& Description) override;

    /**
     * The plan's workbook file that the document carries in the same part, as the export put it there; empty when it
     * carries none, or (`encoded` false then) when what it carries is not written as the part writes a file.
     */
    QByteArray CarriedWorkbook(bool* encoded = nullptr);
    /** When the carried workbook was put into the document; invalid when the part does not say. */
    QDateTime carriedWorkbookSaved();
    void setCarriedWorkbook(const QByteArray& workbook, const QDateTime& saved = QDateTime());
    /**
     * Why the document's plan part cannot be read: "damaged" (it is no XML), "outside" (the document names it, but
     * its package does not hold it); empty when it was read or the document names none.
     */
    QString planPartProblem();
    /** Whether the document holds a plan: a plan part, or plan items in its bookmarks or markup. */
    bool holdsPlan();
    /** A value of the plan's identity as the part records it ("planid", "templateid", "editionid", "version"). */
    QString planInfo(const QString& name);
    void setPlanInfo(const QString& name, const QString& value);
    /** The plan id the document records of itself, apart from its part; empty when it records none. */
    QString documentPlanID() const;
    void setDocumentPlanID(const QString& id);
    /**
     * Puts the plan settings and the carried workbook into the document's custom XML part, before it is written, and
     * breaks the pages before the topics' titles as the plan prints them.
     */
    void KeepPlanPart();
    /** Draws again, before the document is written, the pictures of the tree charts saved since it was last written. */
    void drawTreeChartPictures();
    /**
     * What the part keeps of a topic, table or tree chart beyond the title and body the document holds (an organisation
     * chart's boxes, a table's range and flags, a topic's page break), as children of an element of the item's kind;
     * a null node when it keeps nothing of that id. An appendix table (`appendix.table`) answers for its table.
     */
    platform::xml::XmlNode itemFields(const QString& id);
    /** The same fields as XML text, which a loaded item reads before what the document holds of it. */
    QString itemFieldsXml(const QString& id);
    /** The title the part keeps of a cover or legal page, which the document shows none of; empty without one. */
    QString keptTitle(const QString& id);
    /** Keeps those fields of a topic, table, tree chart or page in the part; any other item is left alone. */
    void keepItemFields(IXMLObjectLoad& item);
    /**
     * Keeps the fields of every topic, table, tree chart and page of another plan's store, as its export writes them;
     * the part takes them when it is next kept.
     */
    void keepItemFieldsOf(IData& plan);
    /**
     * Moves an annual table of the body too wide for its upright page's line into a landscape section of its own, and
     * saves it again to fit; false when it fits, or lies across already.
     */
    bool turnWideTable(const std::shared_ptr<TableItem>& table);
    // The plan's outlines and the items the body leaves out (WordDocDataOutlines.cpp, WordDocDataArrange.cpp)
    /**
     * The ids of the outlines the part keeps, "main" first; in bookmark form at least the one the body shows (named
     * by the part, else by the plan setting "OutlineType", else "main"), in markup form none.
     */
    QStringList outlineIDs();
    /** The outline the body shows; empty in markup form. */
    QString shownOutlineID();
    /**
     * The relationship rows of the outline the body shows, kept in the part: those of the body's items as the body
     * places them, and those of the items it leaves out that the outline keeps. None in markup form.
     */
    std::shared_ptr<XMLParentChild> shownRows();
    /**
     * What the reading of the part's outlines and left-out items had to correct, one line each: an outline the plan
     * settings name that the document does not keep, a left-out item that is no plan item.
     */
    QStringList partRepairs();
    /** The rows the part keeps of the outline `id`, as a plan file keeps them; none for an outline it does not keep. */
    QList<WordDocBodyRow> outlineRows(const QString& id);
    /** Shows the outline `id` in the body (arrangeBody); false when the document cannot (markup form). */
    bool showOutline(const QString& id);
    /**
     * Brings the body into the shown outline: the items its rows place and the plan settings qualify, in their
     * order and at their levels, moved with their text; the others taken out into the part, and those it places
     * again written back from there. Nothing happens in markup form or while a build or an arrangement runs.
     */
    void arrangeBody();
    bool isArranging() const { return m_arranging; }
    /** The shown outline's rows changed: the body is brought into them when the outline is next read. */
    void rowsChanged() { m_arrangePending = true; }
    /** The element of an item the body leaves out, as a plan file keeps it; a null node when the body holds it. */
    platform::xml::XmlNode leftOutItem(const QString& id);
    /** Keeps the whole item in the part as an item the body leaves out, its title `title` when one is given. */
    void keepLeftOut(IXMLObjectLoad& item, const QString& title = QString());
    /** Forgets an item the body leaves out. */
    void dropLeftOut(const QString& id);
    /** Whether the body holds an item of the id (a copy in the appendix counts for a table). */
    bool bodyHolds(const QString& id) const;
    /** The id the body gives its appendix: that of an appendix page it holds, else the plan's root. */
    QString appendixRowID() const;
    /** After an item was removed from the plan: the part forgets it, the appendix shows it no longer. */
    void forgetItem(const QString& id);
    /** The items the body leaves out that the plan settings qualify: id, node type and title of each. */
    struct LeftOut
    {
        QString id;
        qint32 type = 0;
        QString title;
        bool addedByUser = false;
    };
    QList<LeftOut> leftOutItems();
    /** The elements of every item the body leaves out, whatever the plan settings say of them. */
    QList<platform::xml::XmlNode> leftOutElements();
    /**
     * The export's part of a plan file's outlines: every relationship group of `plan`, its current one as the one
     * shown, and each of its items the document leaves out, whole.
     */
    void keepOutlinesOf(PlanData& plan);
    /**
     * A document whose part kept no outlines when it was read takes the relationship groups of a plan file `seed`
     * that it lacks (its edition's starting plan), the appendix named as the document names it.
     */
    void adoptOutlinesOf(IData& seed);
    /** Whether the part kept outlines of its own when it was read (in bookmark form). */
    bool keptOutlines()
    {
        initOutlines();
        return m_outlinesInPart;
    }
    /** Ends the document with a page break. */
    void AppendPageBreak();
    /** Ends the document with a section break that starts a new page. */
    void AppendSectionBreak();

signals:
    void progressBarChange(qint16 PercentComplete, const QString& Description);

private:
    struct PublishBuild;

    QString GetDocumentTableStyle() const;
    /** The document's plan part, read on first use; an empty plan element when it carries none. */
    platform::xml::XmlNode planPart();
    NodeTypeEnum GetNodeTypeOfKey(const QVariant& Key);
    static bool IsPlanXMLElementName(const QString& Name);
    void DeserializePlanNode(platform::xml::XmlNode& Node);
    platform::xml::XmlNode WrapPlanStringItem(const platform::xml::XmlNode& SerialData);
    std::shared_ptr<IcolOtherPlanElements>
    otherElements(std::shared_ptr<IcolOtherPlanElements>& held, NodeTypeEnum type, const QString& initText);
    std::shared_ptr<IcolTreeCharts> treeCharts(std::shared_ptr<IcolTreeCharts>& held, const QString& keyPrefix);
    void deserializePlanXML(platform::xml::XmlNode& root);
    /** The part's element of item fields, made when `make`; its children by id (WordDocDataItemFields.cpp). */
    platform::xml::XmlNode itemFieldsElement(bool make);
    void indexItemFields();
    /** A topic that starts a page when printed starts one in the document: its title breaks the page before. */
    void setTitlePageBreak(const QString& id, bool on);
    /**
     * Every topic's title breaks the page before as the topic prints: when the topic asks for it, and before each
     * chapter but the first when the print options ask for chapter page breaks.
     */
    void breakChapterPages();
    /** The paragraph of a title at that block; none where the document holds no paragraph there. */
    platform::wordproc::Paragraph* titleParagraph(int section, int block);
    /** Drops the fields of items the document no longer holds (in bookmark form, where every item has a bookmark). */
    void dropFieldsOfItemsNotIn(const QSet<QString>& ids);

    // Outlines and left-out items (WordDocDataOutlines.cpp, WordDocDataArrange.cpp)
    platform::xml::XmlNode outlinesElement(bool make);
    platform::xml::XmlNode leftOutElement(bool make);
    void indexLeftOut();
    /** Reads the part's outlines once: the shown one's rows taken from the body where it holds the item. */
    void initOutlines();
    /** The rows the body walk gives, in document order. */
    QList<WordDocBodyRow> bodyRows();
    /** Whether the plan settings qualify the item (by the properties its element or its fields keep). */
    bool qualifiesItem(const QString& id);
    void arrangeBodyTo(const QList<WordDocBodyRow>& target, const QList<WordDocBodyRow>& body);
    /**
     * Writes a left-out item back into the body, at its end; whether it is there now. A table written back is handed
     * back with the text it was written with, to be given a page across the paper when too wide for the body's.
     */
    bool writeBack(const WordDocBodyRow& row, std::shared_ptr<TableItem>* table = nullptr);
    void writeBackAppendixCopy(const QString& tableId);
    void refreshContentsList();
    /** Which items with qualifying properties the plan settings qualify now, as one text. */
    QString qualification();

    // A document built from publish XML (WordDocDataBuild.cpp)
    void BuildDocumentFromPublishXML(const platform::xml::XmlNode& root);
    void placePublishedItem(PublishBuild& build, const platform::xml::XmlNode& item);
    void placePublishedTable(PublishBuild& build, platform::xml::XmlNode item, const QString& parentKey);
    void setAppendixPages(int firstSection);

    // Headers, footers and the table of contents of a built document (WordDocDataHeaders.cpp)
    void ApplyHeadersAndFooters(const platform::xml::XmlNode& header,
                                const platform::xml::XmlNode& appendixHeader,
                                const platform::xml::XmlNode& footer,
                                const platform::xml::XmlNode& appendixFooter);
    void FillSectionHeaderFooterByBookmarks(int section,
                                            const platform::xml::XmlNode& header,
                                            const platform::xml::XmlNode& appendixHeader,
                                            const platform::xml::XmlNode& footer,
                                            const platform::xml::XmlNode& appendixFooter);
    void FillSectionHeaderFooterByMarkup(int section,
                                         const platform::xml::XmlNode& header,
                                         const platform::xml::XmlNode& appendixHeader,
                                         const platform::xml::XmlNode& footer,
                                         const platform::xml::XmlNode& appendixFooter);
    /** 0 for a section left blank, 1 for the body, 2 for the appendix. */
    void FillSectionHeaderFooter(int section,
                                 int kind,
                                 const platform::xml::XmlNode& header,
                                 const platform::xml::XmlNode& appendixHeader,
                                 const platform::xml::XmlNode& footer,
                                 const platform::xml::XmlNode& appendixFooter);
    void RenderHeaderFooterText(const platform::xml::XmlNode& element,
                                platform::wordproc::Paragraph& paragraph,
                                int section);
    static void ReplaceFieldPlaceholders(platform::wordproc::Paragraph& paragraph);
    /** The contents list; in bookmark form under the bookmark "toc" and `key` when a key is given. */
    void InsertTableOfContents(const QString& key);
    /** In markup form, gives each page of the plan's main body (cover, legal and contents pages) a section. */
    void sectionsForMarkupPages();
    QList<platform::wordproc::Paragraph> contentsEntries() const;
    void titleContentsSection(int section);

    PlanData* m_plan = nullptr;
    std::shared_ptr<platform::wordproc::WordDocument> m_document;
    QString m_mode;
    QString m_tableStyle;
    bool m_cancel = false;
    bool m_dirty = false;
    bool m_preventDuplicateTitles = false;
    bool m_autoLastModified = false;
    std::optional<PublishedLayout> m_published;
    /** Whether the store builds its document from publish XML now, as apart from writing an item in that layout. */
    bool m_building = false;
    /** The plan's contents page that a build met, which the contents list it inserts stands for. */
    QString m_contentsKey;
    qint32 m_progressTotal = 0;
    qint32 m_progressDone = 0;
    std::shared_ptr<IcolTopics> m_topics;
    std::shared_ptr<IcolTableSets> m_tableSets;
    std::shared_ptr<IcolTables> m_tables;
    std::shared_ptr<TableSetItem> m_activeTableSet;
    std::shared_ptr<IcolCharts> m_charts;
    std::shared_ptr<IcolTreeCharts> m_orgCharts;
    std::shared_ptr<IcolTreeCharts> m_pyramids;
    std::shared_ptr<IcolReminders> m_reminders;
    std::shared_ptr<IcolBlobs> m_blobs;
    std::shared_ptr<IcolPlanSettings> m_planSettings;
    /** The custom XML part the plan settings are bound to, and its place among the document's parts (-1: new). */
    platform::xml::XmlDocument m_settingsPart;
    qsizetype m_settingsPartIndex = -1;
    /** The place of a plan part that is no XML, which the part written next replaces (-1: none). */
    qsizetype m_damagedPartIndex = -1;
    /** The part's item fields by item id, once indexed. */
    QHash<QString, platform::xml::XmlNode> m_itemFields;
    bool m_itemFieldsIndexed = false;
    /** The part's left-out items by id, once indexed. */
    QHash<QString, platform::xml::XmlNode> m_leftOut;
    bool m_leftOutIndexed = false;
    /** Reads the body's rows for the outlines, apart from the store's relationships, whose creation it leaves alone. */
    std::shared_ptr<IParentChild> m_bodyWalk;
    /** The rows of the shown outline, over its element in the part, once the outlines are read. */
    std::shared_ptr<XMLParentChild> m_rows;
    QString m_shown;
    QStringList m_partRepairs;
    bool m_outlinesRead = false;
    /** Whether the part kept outlines when it was read. */
    bool m_outlinesInPart = false;
    bool m_arranging = false;
    /** Whether the rows changed since the body was last brought into them. */
    bool m_arrangePending = false;
    /** Which of the items the plan settings may leave out they qualified when the body was last arranged. */
    QString m_qualifiedWhenArranged;
    std::shared_ptr<IcolOtherPlanElements> m_legalPage;
    std::shared_ptr<IcolOtherPlanElements> m_appendix;
    std::shared_ptr<IcolOtherPlanElements> m_toc;
    std::shared_ptr<IcolOtherPlanElements> m_coverPage;
    std::shared_ptr<IcolOtherPlanElements> m_miscElements;
    std::shared_ptr<IParentChild> m_parentChild;
    std::shared_ptr<IcolOtherSettings> m_otherSettings;
    std::shared_ptr<IcolTaskStatuses> m_taskStatuses;
    std::shared_ptr<IAppData> m_appData;
};

} // namespace WXN8_PlanData
