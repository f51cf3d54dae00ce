#pragma once

#include "WXN8_AcctgTables/StartMove.h"
#include "WXN8_PlanData/plan/PlanData.h"
#include "WXN8_Workbook/chart/Chart.h"

#include "platform/com/Variant.h"
#include "platform/xml/XmlNode.h"

#include <QtCore/QHash>
#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtCore/QVariant>
#include <QtGui/QFont>

class QWidget;

#include <memory>
#include <optional>

namespace WXN8_PlanData {
class ChartItem;
class OutlineNodeItem;
class PlanOutline;
class TableItem;
} // namespace WXN8_PlanData

namespace WXN8_Workbook {
class BookviewMaster;
class Spreadsheet;
} // namespace WXN8_Workbook

class QWidget;

namespace WXN8_QB2004 {
class QBDataExchange;
}

namespace WXN8_ODBCAcctg {
class ODBCAcctgDataExchange;
}

namespace WXN8_Document {

class WorkbookTables;

/**
 * Ties one open plan to its workbook: owns the plan's workbook master, answers its events from the plan's table
 * items, and mirrors the plan settings into the workbook's named ranges.
 */
class WorkbookWrapper : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString WorkbookPath READ WorkbookPath WRITE setWorkbookPath)
    Q_PROPERTY(QString WorkbookVersion READ WorkbookVersion WRITE setWorkbookVersion)
    Q_PROPERTY(QString LocaleID READ LocaleID WRITE setLocaleID)
    Q_PROPERTY(QString Helpfile READ Helpfile WRITE setHelpfile)
    Q_PROPERTY(bool IsDirty READ IsDirty WRITE setIsDirty)
    Q_PROPERTY(bool UseLoadSaveOptimization READ UseLoadSaveOptimization WRITE setUseLoadSaveOptimization)
    Q_PROPERTY(QVariant Application READ Application WRITE setApplication)
    Q_PROPERTY(QObject* BookViewMaster READ masterObject)
    Q_PROPERTY(QVariant Item READ itemValue WRITE setItemValue)
    Q_PROPERTY(QObject* Spreadsheet READ spreadsheetObject)
    Q_PROPERTY(QObject* Chart READ chartObject)
    Q_PROPERTY(QObject* PlanDataObject READ planDataQObject WRITE setPlanDataQObject)

public:
    explicit WorkbookWrapper(QObject* parent = nullptr);
    ~WorkbookWrapper() override;

    WXN8_Workbook::BookviewMaster* BookViewMaster() const { return m_master.get(); }
    /** Binds the plan and opens the workbook in a new master (a second try when the first fails). */
    Q_INVOKABLE bool InitBookviewMaster(const QString& workbookPathName, WXN8_PlanData::PlanData* planData);
    /** Registers the tables the user added to the plan with the master; never fails. */
    Q_INVOKABLE void InitUserDefinedTables();
    /** Disposes of the master; the plan stays bound. */
    Q_INVOKABLE void CloseWorkbook();
    /** Writes the workbook (to `WorkbookPath` when empty); raises the master's error. */
    Q_INVOKABLE void Save(const QString& workbookPath = QString());
    /** Commits the table editor's edit under way; whether there was one, to open again with resumeEdit(). */
    bool commitEdit();
    /** Opens the table editor's edit on the active cell again, as commitEdit() found it. */
    void resumeEdit();
    Q_INVOKABLE void Refresh();
    /** Writes the plan settings changed since the last pass into their "IS_"/"PS_" ranges and recalculates. */
    Q_INVOKABLE void UpdatePlanSettingRanges();
    Q_INVOKABLE bool LoadTableData();
    Q_INVOKABLE bool SaveTableData();
    /**
     * The plan's start moved from `from` to the start its settings now hold: the figures of the plan's tables follow
     * their months and years (the workbook's cells go into the tables first, and are read again after); the months
     * that come into the first year take the inputs of the month next to them. `before`, tables as they stood before
     * an earlier move, go back into the plan first. Answers what moved.
     */
    WXN8_AcctgTables::StartMoved FollowStart(const WXN8_AcctgTables::PlanStart& from, const QStringList& before = {});
    /** FollowStart for callers by name: a page's answer moved the plan's start from that month and year. */
    Q_INVOKABLE void FollowStartFrom(qint32 month, qint32 year) { FollowStart({month, year}); }
    Q_INVOKABLE QVariant GetRangeValues(const QString& rangeName, qint32 row = 0, qint32 col = 0);
    Q_INVOKABLE bool SetRangeValues(const QVariant& newValue, const QString& rangeName, qint32 row = 0, qint32 col = 0);

    QString WorkbookPath() const { return m_workbookPath; }
    void setWorkbookPath(const QString& path) { m_workbookPath = path; }
    QString WorkbookVersion() const { return m_workbookVersion; }
    void setWorkbookVersion(const QString& version);
    QString LocaleID() const { return m_localeID; }
    void setLocaleID(const QString& locale);
    QString Helpfile() const { return m_helpfile; }
    void setHelpfile(const QString& file);
    Q_INVOKABLE bool IsTableDirty(const QString& key);
    void setIsTableDirty(const QString& key, bool dirty);
    /** IsTableDirty(Key) = value, as a caller by name assigns it. */
    Q_INVOKABLE void IsTableDirty(const QString& key, bool dirty) { setIsTableDirty(key, dirty); }
    bool IsDirty();
    void setIsDirty(bool dirty);
    bool UseLoadSaveOptimization();
    void setUseLoadSaveOptimization(bool on);
    /** A new accounting exchange bound to this wrapper, set up for the plan (nothing when creation failed). */
    std::shared_ptr<WXN8_QB2004::QBDataExchange> GetQBDataExchangeObject();
    /** The bound accounting exchange, made by GetQBDataExchangeObject when there is none. */
    std::shared_ptr<WXN8_QB2004::QBDataExchange> QBDataExchangeObject();
    void setQBDataExchangeObject(const std::shared_ptr<WXN8_QB2004::QBDataExchange>& exchange);
    /** A new ODBC accounting exchange bound to this wrapper, set up for the plan. */
    std::shared_ptr<WXN8_ODBCAcctg::ODBCAcctgDataExchange> GetODBCAcctgDataExchangeObject();
    /** The bound ODBC accounting exchange, made by GetODBCAcctgDataExchangeObject when there is none. */
    std::shared_ptr<WXN8_ODBCAcctg::ODBCAcctgDataExchange> ODBCAcctgDataExchangeObject();
    void setODBCAcctgDataExchangeObject(const std::shared_ptr<WXN8_ODBCAcctg::ODBCAcctgDataExchange>& exchange);
    /**
     * The tables an accounting exchange reads and writes: for a plan kept in a document, whose table items keep no
     * cells, the workbook's own (written into it when the workbook next loads the plan's tables); none, for the plan's
     * items, otherwise.
     */
    std::shared_ptr<WXN8_AcctgTables::PlanTables> ImportTables();

    WXN8_PlanData::PlanData* PlanDataObject() const { return m_planData; }
    /** Binds the plan and takes its current outline. */
    void setPlanDataObject(WXN8_PlanData::PlanData* planData);
    /** The plan-setting values written last, by setting name; none makes the next pass write every setting. */
    const std::optional<QHash<QString, QVariant>>& PlanSettings() const { return m_planSettings; }
    void clearPlanSettings() { m_planSettings.reset(); }
    /** True once the plan's currency symbol was found to differ from the workbook's. */
    bool currencyChanged() const { return m_currencyChanged; }
    void setCurrencyChanged(bool changed) { m_currencyChanged = changed; }
    /** The id of the item shown last (a new user table shows itself). */
    QString Item() const { return m_item; }
    /** Shows the plan item of that id in its view; the empty text shows nothing. */
    void setItem(const QString& id);

    // Members for callers by name.
    /** Whatever object the host keeps here; only held. */
    QVariant Application() const { return m_application; }
    void setApplication(const QVariant& application) { m_application = application; }
    QObject* masterObject() const;
    /** The plan item shown, or Nothing. */
    QVariant itemValue() const;
    /** An item id, or a plan item (its id is taken). */
    void setItemValue(const QVariant& item);
    /** The table view bound to the master; Nothing until the table host binds one. */
    QObject* spreadsheetObject() const;
    /** The chart view bound to the master; Nothing until the chart host binds one. */
    QObject* chartObject() const;
    QObject* planDataQObject() const;
    void setPlanDataQObject(QObject* planData);
    /** The master's value of a formula text; empty without a master. */
    Q_INVOKABLE QVariant Evaluate(const QString& evaluateString);
    /** Keeps the texts of the table and chart property dialogs: the "item" elements of those types in the data. */
    void DeserializeResources(const platform::xml::XmlNode& resourceData);
    Q_INVOKABLE void DeserializeResources(const QVariant& resourceData);
    platform::xml::XmlNode tableDialogResources() const { return m_tableDialogResources; }
    platform::xml::XmlNode chartDialogResources() const { return m_chartDialogResources; }
    /**
     * A worksheet came into the workbook as a new table: adds a table item titled `sheetName` and shows it;
     * `sheetName` becomes the new item's XML.
     */
    void NewSheet(QString& sheetName);

    /** The table editor changed a table's "title" or "printrange": the plan follows, then the holder is told. */
    void SpreadsheetItemChanged(const QString& key, const QString& propName, const QVariant& value);
    /** A button of the table editor; "force_workbook_save" stores the table data and writes the workbook. */
    void SpreadsheetButtonClicked(const QString& tag, bool& cancel);
    /** Whether the plan's outline takes the table; left as given without an outline. */
    void TableQualified(const QString& tableID, bool& qualified);
    /** The outline re-evaluated its items: settings, user tables and print columns follow. */
    void OutlineAfterRefresh();
    /**
     * A notice the plan sends to its holders: another outline became current ("CurrOutlineChange", exactly), so the
     * next settings pass rewrites every range and the new outline is followed; "tableitemchanged" (any case) tells
     * the holder the shown item changed.
     */
    void PlanForceEvent(const QString& actionID, std::shared_ptr<QObject>& eventArgs);
    /**
     * A table or chart preference of the plan, stored with `defaultValue` when the plan lacks it; the default when
     * the plan keeps no preferences.
     */
    QVariant GetTableSetting(const QString& name, const QVariant& defaultValue);
    QVariant GetChartSetting(const QString& name, const QVariant& defaultValue);
    // The chart view (WorkbookWrapperCharts.cpp).
    /** Binds the chart view (or, given none, binds the one held again) and gives it fonts, titles and currency. */
    void InitChart(WXN8_Workbook::Chart* chart, QWidget* ownerForm = nullptr);
    WXN8_Workbook::Chart* chartView() const { return m_chart; }
    /** The 3-D switch and the four chart fonts from the plan's chart settings; the current chart is shown again. */
    void InitChartFonts();
    /** Stores a chart item's changed format first, then shows the chart item of that id (empty: shows none). */
    void ShowChartItem(const QString& id);
    std::shared_ptr<WXN8_PlanData::ChartItem> currentChart() const { return m_currentChart; }
    /** Reloads the chart view when forced or when the outline changed since. */
    void RefreshChart(bool force);
    /** A chart whose format the user changed keeps it as the chart item's custom format. */
    void SaveChart();
    void setChartRefreshPending(bool pending) { m_chartRefreshPending = pending; }

    /** A `fontformat` element with the font's name and point size. */
    static QString FontFormatXML(const QString& fontName, qint16 pointSize);
    /** The font a `fontformat` element describes; the default font for a text that does not parse. */
    static QFont FontFromFormatXML(const QString& text);

    // The table view: the table editor bound to the workbook (WorkbookWrapperViews.cpp)
    /** Binds the table editor (or, given none, initialises the bound one again) with the plan's view settings. */
    void InitSpreadsheet(WXN8_Workbook::Spreadsheet* spreadsheet, QWidget* ownerForm = nullptr);
    WXN8_Workbook::Spreadsheet* Spreadsheet() const;
    /** Hands the current outline's qualified tables to the table editor's title list. */
    void LoadTableTitles();
    /** Shows a plan item in its view; none clears the table view. */
    void setItemObject(const std::shared_ptr<QObject>& item);
    std::shared_ptr<QObject> ItemObject() const { return m_itemObject; }
    /** Initialises the table editor again when forced or when an outline refresh asked for it. */
    void RefreshSpreadsheet(bool force);
    /** Gives the table editor the plan's currency symbol, reformatting the tables when it changed. */
    Q_INVOKABLE void InitCurrencySymbol();
    /** A table as published, from its view readied by the table editor; raises without a table editor. */
    QVariant PublishGetTable(const QString& key,
                             qint32 publishOptions,
                             const QObject* defaultTableFont = nullptr,
                             qint32 targetPageWidth = 0);
    /** The row help id and row id of a row of the shown table (0: the active row). */
    QVariant GetRowHelpID(qint32& currRow);
    QVariant GetRowID(qint32& currRow);
    QWidget* Ownerform() const;
    void setOwnerform(QWidget* form);
    bool ShowTabs() const;
    void setShowTabs(bool show);
    bool AllowFormatCellsProtection() const;
    void setAllowFormatCellsProtection(bool allow);

    // Table blocks for wizards and hosts (WorkbookWrapperBlocks.cpp)
    /** The block the master serialises for a range, its `r` rows numbered from 1 in `id`; raises on failure. */
    Q_INVOKABLE platform::xml::XmlNode GetBlockXML(const QString& rangeName, const QString& tableID = QString());
    /**
     * Writes back a block read and edited, when it has as many rows as its range (its `id`), and tells the table
     * editor; the block as re-read, or none when nothing could be written.
     */
    Q_INVOKABLE platform::xml::XmlNode SaveBlockXML(const QVariant& block, const QString& tableID = QString());
    /** Rows inserted by the table editor's own rules from a block row (from 1); the block after it, or none. */
    Q_INVOKABLE platform::xml::XmlNode
    BlockInsertRows(const QString& rangeName, const QString& tableID, qint16 blockRow, qint16 numberRows = 1);
    Q_INVOKABLE platform::xml::XmlNode BlockRemoveRows(const QString& rangeName,
                                                       const QString& tableID,
                                                       qint16 blockRow,
                                                       qint16 numberRows = 1,
                                                       bool suppressMessages = false);
    /** The corners of a range in the master's book and its reference; empty on failure. */
    QString
    GetSelection(const QString& rangeName, qint32& startRow, qint32& startCol, qint32& lastRow, qint32& lastCol);
    /** Whether the table editor would delete or insert at that row of a range (from 1); False without one. */
    Q_INVOKABLE bool AllowDeleteRow(const QString& rangeName, qint32 row);
    Q_INVOKABLE bool AllowInsertRow(const QString& rangeName, qint32 row);
    /** A cell's number format as a mask for showing its value: first section, no padding; empty on failure. */
    Q_INVOKABLE QString GetFormatMask(const QString& rangeName, qint32 row, qint32 column);
    /** The twelve months of a row through the table editor's forecaster; text for text, a node for a node. */
    Q_INVOKABLE QVariant ShowForecaster(const QVariant& data, bool showCurrency = false);
    Q_INVOKABLE QVariant GetTableHTML() const { return QVariant(); }
    Q_INVOKABLE QVariant ShowCashPilot(const QVariant& data = QVariant()) const
    {
        Q_UNUSED(data);
        return QVariant();
    }

    // The plan's requests for workbook content (WorkbookWrapperViews.cpp)
    /** A table item exported as a plan component receives the table's current blocks. */
    void SerializePlanComponent(platform::xml::XmlNode& element, qint32 serializeOptions);
    /** A chart drawn into a picture file in the chart view's folder, a metafile when the options ask for one. */
    void SerializePublishChart(const QVariant& id, QString& dataString, qint32 serializeOptions);
    /** A chart's format text and data text, a line break between them. */
    void SerializePublishChartData(const QVariant& id, QString& dataString, qint32 serializeOptions);
    /** Fills element 1 (annual) and, when there is room, element 2 (monthly) with the table as HTML. */
    void SerializePublishTable(const QVariant& id, QVariant& arrayDataString, qint32 serializeOptions);
    void BeforeItemRemove(const QString& itemID, qint16 itemNodeType, bool& cancel);

    // The table and chart property dialogs (WorkbookWrapperProperties.cpp)
    /**
     * Edits a table or chart item's title, notes and (for a table) print style in its dialog; after OK with a
     * change the item is saved and a new title reaches the views and the outline.
     */
    void ShowPropertiesDialog(const std::shared_ptr<QObject>& item);
    /** The tag of the last button pressed in a property dialog: "cancel" until one is pressed. */
    QString lastPropertiesButton() const { return m_lastPropertiesButton; }

    // The figures a plan kept in a word-processor document shows (WorkbookWrapperDocument.cpp)
    /**
     * Takes what each table and chart of the document publishes now as what the document shows; with `shown` false
     * (the document's figures are not those of this workbook) nothing is known, and the next save writes them all.
     */
    void rememberDocumentFigures(bool shown);
    /** Writes into the document again each table and chart picture whose figures differ from those it last got. */
    void writeChangedDocumentFigures();
    /** The document's pages changed: the next writing writes every table and chart picture again, to fit them. */
    void forgetDocumentFigures();

signals:
    void ProgressBarChange(qint16 percentValue, const QString& description);
    void TableItemChanged(const QString& key, const QString& propName, const QVariant& value);
    void SelectedItemChange(const QString& key);
    void BeforeTableDataSave(const QString& key, bool& cancel);
    void BeforeTableDataLoad(const QString& key, bool& cancel);
    void RowChanged(qint32 row);
    void CellChanged(qint32 row, qint32 col);
    void SpreadsheetButtonClickedEvent(const QString& tag, bool& cancel);
    void AutoRefreshTable(bool& cancel);
    void AutoRefreshChart(bool& cancel);
    /** The table titles changed: the table view reloads its list. */
    void TableTitlesChanged();
    void ChartItemChanged(const QString& key, const QString& propName, const QVariant& value);
    void ChartButtonClicked(const QString& tag, bool& cancel);
    /** An item is about to be stored from a view; a handler may cancel. */
    void BeforeSaveItem(QObject* item, bool& cancel);

private:
    void connectMaster();
    /** The plan's table items get the workbook's current cells of every table, for an accounting exchange. */
    void handEveryTableToPlan();
    void followOutline(std::shared_ptr<WXN8_PlanData::PlanOutline> outline);
    /** The years and quarters the plan's print shows in its appendix. */
    std::pair<bool, bool> printedAppendix();
    QVariant viewSetting(WXN8_PlanData::PreferencesEnum group, const QString& name, const QVariant& defaultValue);
    std::shared_ptr<WXN8_PlanData::TableItem> tableItem(const QString& id) const;
    bool hasOwnTableRange(const WXN8_PlanData::TableItem& item) const;
    /** Whether the outline's table is one a user added, not one the workbook defines. */
    bool isUsersTable(const WXN8_PlanData::OutlineNodeItem& node) const;
    void onGetTableTitle(const QString& tableID, QString& title);
    void onLoadTableDataBlocks(const QString& tableID,
                               QString& lastSavedID,
                               bool& cancel,
                               platform::xml::XmlNode& tableBlocks);
    void onSaveTableDataBlocks(const QString& tableID, bool& cancel, platform::xml::XmlNode& tableBlocks);
    void onSaveTableVerify(const QString& tableID, bool& saveTable);
    void onUpdateLastSavedID(const QString& tableID, const QString& lastSavedID);
    void LoadChartTitles();
    void connectChart();
    std::shared_ptr<WXN8_PlanData::ChartItem> chartItem(const QString& id) const;
    /** A chart item exported as a plan component carries the chart's format file as its one blob. */
    void serializeChartComponent(platform::xml::XmlNode& element);
    void onPropertiesButtonClick(const QString& tag, bool& cancel, bool table);
    /** The window a property dialog belongs to: the owner form, else the window of the shown view. */
    QWidget* propertiesOwner(QWidget* view) const;
    void onLoadCustomChart(const QVariant& key, const QString& tempFilePath);
    void onSaveCustomChart(const QVariant& key, const QString& tempChartFile);
    void onRemoveCustomChart(const QVariant& key);
    void onChartItemChanged(const QVariant& key, const QString& propName, const QVariant& value);
    void onChartGetInitData(const QVariant& key, QVariant& initArray);
    void connectSpreadsheet();
    void connectPlanRequests();
    void ShowItemAgain(const std::shared_ptr<WXN8_PlanData::TableItem>& table);
    int firstRowOf(const QString& rangeName);
    void ShowBlockTable(const QString& tableID);
    void SelectBlockRows(const QString& rangeName, qint16 blockRow, qint16 numberRows);
    bool rowActionEnabled(const QString& rangeName, qint32 row, const QString& action);
    bool keptInDocument() const;
    /** The ids of the outline's items of the type, an appendix copy by its table's id, each once. */
    QStringList documentItems(qint32 nodeType) const;
    /** Digests of what a table shows and of a chart's format and data; empty when they cannot be read. */
    QByteArray tableFigures(const QString& id);
    QByteArray chartFigures(const QString& id);
    /** Takes the charts' figures as what the document shows, once the chart view is bound, when still to be taken. */
    void rememberDocumentCharts();

    std::unique_ptr<WXN8_Workbook::BookviewMaster> m_master;
    QPointer<WXN8_PlanData::PlanData> m_planData;
    std::shared_ptr<WXN8_QB2004::QBDataExchange> m_qb;
    std::shared_ptr<WXN8_ODBCAcctg::ODBCAcctgDataExchange> m_odbc;
    std::shared_ptr<WorkbookTables> m_importTables;
    std::shared_ptr<WXN8_PlanData::PlanOutline> m_planOutline;
    QMetaObject::Connection m_outlineConnection;
    QMetaObject::Connection m_planConnection;
    QString m_workbookPath;
    QString m_workbookVersion;
    QString m_localeID = QStringLiteral("en-us");
    QString m_helpfile;
    QString m_item;
    QVariant m_application;
    platform::xml::XmlNode m_tableDialogResources;
    platform::xml::XmlNode m_chartDialogResources;
    std::optional<QHash<QString, QVariant>> m_planSettings;
    /** Plan setup's sales group answers (grouped or not, how many) as the workbook last followed them. */
    std::optional<QVariantList> m_salesGroupAnswers;
    bool m_currencyChanged = false;
    QPointer<WXN8_Workbook::Chart> m_chart;
    QString m_lastPropertiesButton = QStringLiteral("cancel");
    std::shared_ptr<WXN8_PlanData::ChartItem> m_currentChart;
    bool m_chartRefreshPending = false;
    QPointer<WXN8_Workbook::Spreadsheet> m_spreadsheet;
    QPointer<QWidget> m_ownerForm;
    std::shared_ptr<QObject> m_itemObject;
    std::shared_ptr<WXN8_PlanData::TableItem> m_currentTable;
    bool m_tableRefreshPending = false;
    QList<QMetaObject::Connection> m_planConnections;
    /** What the document's tables and charts show, as digests by id; one not held here is written at the next save. */
    QHash<QString, QByteArray> m_documentTables;
    QHash<QString, QByteArray> m_documentCharts;
    bool m_documentChartsPending = false;
    /** Whether the tables written into the document now show quarters, as the plan's print does. */
    bool m_documentQuarters = false;
    /** The appendix's years and quarters the document's tables show. */
    std::pair<bool, bool> m_documentAppendix;
};

} // namespace WXN8_Document
