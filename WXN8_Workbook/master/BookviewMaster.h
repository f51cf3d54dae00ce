#pragma once

#include "WXN8_Workbook/definitions/IBookviewMaster.h"
#include "WXN8_Workbook/master/TableDBRangesItem.h"

#include "platform/sheet/CellFormat.h"
#include "platform/sheet/FormatChange.h"
#include "platform/sheet/io/FileError.h"
#include "platform/sheet/io/WorkbookFile.h"
#include "platform/xml/XmlNode.h"

#include <QtCore/QHash>
#include <QtCore/QObject>
#include <QtCore/QVariant>

#include <functional>
#include <memory>
#include <optional>

namespace common {
class TableStyleItem;
}

namespace platform::sheet {
class Book;
class View;
} // namespace platform::sheet

namespace WXN8_Workbook {

class Builder;
class TableDefItem;

/** One published cell: column width in twips (first row only), the cell's format, rule bits of column 1. */
struct PublishCell
{
    qint32 Width = 0;
    std::optional<platform::sheet::CellFormat> Format;
    qint32 Borders = 0;
};
/** Rows of published cells or texts, row 1 at index 0. */
using PublishCells = QList<QList<PublishCell>>;
using PublishTexts = QList<QStringList>;

/** Cell formats of a table's `styles` element, keyed by style id. */
using StyleFormats = QHash<QString, platform::sheet::FormatChange>;

/**
 * The workbook of one open plan: opens, recalculates and saves it, reads and writes named ranges, keeps the
 * registry of the plan's tables and moves each table's data between the workbook and the plan's table items.
 */
class BookviewMaster : public QObject, public IBookviewMaster
{
    Q_OBJECT
    Q_PROPERTY(QString WorkBookVersion READ WorkBookVersion WRITE setWorkBookVersion)
    Q_PROPERTY(QString WorkbookPath READ WorkbookPath WRITE setWorkbookPath)
    Q_PROPERTY(bool UseLoadSaveOptimization READ UseLoadSaveOptimization WRITE setUseLoadSaveOptimization)
    Q_PROPERTY(bool UseBuilder READ UseBuilder WRITE setUseBuilder)
    Q_PROPERTY(QObject* BookView READ bookViewObject)
    Q_PROPERTY(bool IsDirty READ IsDirty WRITE setIsDirty)

public:
    explicit BookviewMaster(QObject* parent = nullptr);
    ~BookviewMaster() override;

    QString WorkBookVersion() const { return m_workBookVersion; }
    void setWorkBookVersion(const QString& version) { m_workBookVersion = version; }
    /** Makes a new book and reads the file into it (the stored path when empty); false on any failure. */
    Q_INVOKABLE bool Init(const QString& workbookPath = QString());
    /** Why the last Init could not read its file; none when it read it, or when what failed was not the file. */
    std::optional<platform::sheet::io::FileError::Kind> loadFailure() const { return m_loadFailure; }
    /** What the file the last Init read held that the book cannot; a save writes the book without it. */
    const platform::sheet::io::WorkbookFile::Losses& loadLosses() const { return m_loadLosses; }
    /** A cell of a circular reference that recalculation leaves unresolved ("Sheet1!$A$1"), empty for none. */
    QString circularReference();
    platform::sheet::View* BookView() override { return m_view.get(); }
    /** The master's book as callers by name see it. */
    QObject* bookViewObject() const;
    /** Replaces the book by a grid book's; anything else raises a type error. */
    void setBookView(QObject* view);
    qint16 FileType() const { return m_fileType; }
    /** Values of a named range or one of its cells; raises when the name is unknown. */
    Q_INVOKABLE QVariant GetRangeValues(const QString& rangeName, qint32 row, qint32 col, bool valuesOnly);
    Q_INVOKABLE bool SetRangeValues(const QVariant& newValue, const QString& rangeName, qint32 row, qint32 col);
    Q_INVOKABLE void Recalc();
    /** Writes the workbook through a temporary file renamed over the target; raises when no write worked. */
    Q_INVOKABLE void Save(const QString& workbookPath = QString());
    Q_INVOKABLE bool SaveTableData();
    Q_INVOKABLE bool LoadTableData();
    /** A table's blocks as the workbook holds them now, as a save hands them over; null for no such table. */
    platform::xml::XmlNode TableBlocks(const QString& tableId);
    /**
     * Writes a table's blocks into the workbook as loading the table's data does, its rows fitted first; false for no
     * such table or blocks it does not take.
     */
    bool LoadTableBlocks(const QString& tableId, platform::xml::XmlNode tableBlocks);
    QString WorkbookPath() const { return m_workbookPath; }
    void setWorkbookPath(const QString& path) { m_workbookPath = path; }
    Q_INVOKABLE QVariant AddToDBRangesCollection(const QVariant& key, const QString& title, const QString& printRange);
    /** The table's own range list, or null for an unknown id. */
    StringCollectionPtr GetDBRangesCollection(const QString& id) const;
    /** Whether the workbook defines the table itself, as against a table a user added to the plan. */
    bool definesTable(const QString& id) const;
    bool UseLoadSaveOptimization() const { return m_useLoadSaveOptimization; }
    void setUseLoadSaveOptimization(bool on) { m_useLoadSaveOptimization = on; }
    /** Raises the collection's error for an unknown key. */
    bool IsTableDirty(const QString& key);
    void setIsTableDirty(const QString& key, bool dirty);
    bool IsDirty();
    void setIsDirty(bool dirty);
    /** A text command; a caller by name may give one argument without an array. */
    Q_INVOKABLE QVariant Execute(const QString& action, const QVariantList& args) override;
    bool UseBuilder() const { return m_useBuilder; }
    void setUseBuilder(bool on);
    /** The definitions of the workbook, made when definition access is switched on. */
    Builder* builder() const { return m_builder.get(); }
    void RefreshTableTitles() override { emit RefreshTableTitlesEvent(); }
    void RefreshTableDefinition(const QString& tableID) override { emit RefreshTableDefinitionEvent(tableID); }
    void RefreshChartTitles() override { emit RefreshChartTitlesEvent(); }
    void RefreshChartDefinition(const QString& chartID) override { emit RefreshChartDefinitionEvent(chartID); }
    /** Writes the book straight to the file (the stored path when empty); raises the write error. */
    Q_INVOKABLE void Save3(const QString& workbookPath = QString());
    /**
     * The value of a formula text computed in the scratch cell "evaluatethis": the text the grid shows, a Boolean
     * for a logical result, empty when the workbook lacks the name.
     */
    Q_INVOKABLE QVariant Evaluate(const QString& evaluateString);
    /** Removes a user-added table's sheet, list row and registry entry; anything else changes nothing. */
    Q_INVOKABLE void RemoveTable(const QString& tableID);
    /** The entry's user-added flag as it stands; true for an unknown key. */
    Q_INVOKABLE bool IsTablePredefined(const QString& key) const;
    /** Lets go of the definitions and the table style collection. */
    Q_INVOKABLE void Dispose();
    /** Replaces the definitions without attaching them. */
    void setBuilder(std::unique_ptr<Builder> builder);
    bool appendixYearColumns() const { return m_appendixYearColumns; }
    /** The `tableblocks` XML text of a named range, for a new template; empty on failure. */
    QString TemplateBlocksXML(const QString& rangeName);
    /** After the user's confirmation, writes a template's blocks at the top left of the table's worksheet. */
    void ApplyTemplateBlocks(const QString& tableID, const QString& templateID, const QString& worksheet);
    /** Asks caption and question with OK and Cancel; true for OK. A message box unless replaced. */
    using ConfirmFunction = std::function<bool(const QString& caption, const QString& question)>;
    void setConfirm(ConfirmFunction confirm) { m_confirm = std::move(confirm); }
    /** The style published tables take, or null. */
    std::shared_ptr<common::TableStyleItem> tableStyle() const { return m_tableStyle; }
    /** Currency formats of every sheet rewritten for the current symbol (the replaced one looked for). */
    void ApplyCustomCurrency();
    QString replacedCurrencySymbol() const { return m_replacedCurrencySymbol; }

    // Inside the library
    TableRegistry& tableRegistry() { return m_registry; }
    bool BuildTableRegistry();
    QString UserTableSheet(const QString& key, const QString& title);
    QString UserTableIDBySheet(const QString& sheetName);
    void PurgeUserTableList();
    static QString LegacyTableID(const QString& id);
    static QStringList LegacyDBRanges(const QString& oldNumber);
    QString currencySymbol() const { return m_currencySymbol; }
    void setCurrencySymbol(const QString& symbol) { m_currencySymbol = symbol; }
    void setTablesRemoved(bool removed) { m_tablesRemoved = removed; }

    /** Option bits of publishing; the block writer reads 64 and 128. */
    enum PublishOption : qint32 {
        pubDefault = 0,
        pubTableXML = 1,
        PubTableHTML = 4,
        pubTableVSPrinter = 8,
        PubTableMonthly = 16,
        PubTableAnnual = 32,
        PubTableValuesOnly = 64,
        PubTableFormattedText = 128,
        PubTableQuarterly = 256,
        PubTableExcludeFormatting = 512,
        pubWysiwig = 1024,
    };
    /** Codes of a table's quarter-rules column. */
    enum QuarterlyRules : qint32 { qrAdd = 1, qrAverage = 2, qrColumn3 = 3, qrHeader = 4 };
    static constexpr qint32 tcbBorderBottom = 4;

    /**
     * A table as published: its `tableblocks` element, HTML text or print rows (a PublishTexts) by the output
     * bits; "" when no column is published, empty without an output bit. The view's rows and column-width unit
     * are as before on return. defaultTableFont: an object whose DefaultFont size scales the widths, or null.
     */
    QVariant PublishGetTable(platform::sheet::View& bookView,
                             const QString& key,
                             qint32 publishOptions,
                             const QObject* defaultTableFont,
                             qint32 targetPageWidth);
    /** A digest of a `tableblocks` element: two that hold the same blocks have the same digest. */
    static QByteArray blocksDigest(const platform::xml::XmlNode& tableBlocks);
    /**
     * A table's blocks as it shows them: every cell of its ranges (of its sheet, for a table a user added) as its
     * formatted text, with the rows' heights; null for a table the workbook does not know.
     */
    platform::xml::XmlNode shownBlocksOf(const QString& tableID);
    /** Published column numbers from index 1 (index 0 holds 0); empty for an empty list or unknown key. */
    QList<int> PublishColumns(const QString& key, bool monthly, bool quarterly);
    static QString QuarterEndColumns(const TableDBRangesItem& entry);
    /** The view's selection as a `tableblocks` element, null when the writer gives no block. */
    platform::xml::XmlNode PublishTableXML(platform::sheet::View& bookView, qint32 publishOptions);
    /**
     * Per row: column-format line, text line, row marker ("<f>" with "<borderbottom/>" for a rule, "<bodyrow/>" for
     * a first row that is no title) and, WYSIWYG, the cells' formats. A table the user added has no title row.
     */
    static PublishTexts TableToPrintRows(const PublishTexts& texts,
                                         const PublishCells& cells,
                                         qint32 targetPageWidth,
                                         bool wysiwyg,
                                         bool isUserAdded = false);
    static QString CellFormatXML(const PublishCell& cell);
    /** The HTML text of a published table in its look; "" when the builder fails. */
    QString TableToHTML(
        const PublishTexts& texts, const PublishCells& cells, bool exclude, bool wysiwyg, bool isUserAdded) const;
    static qint16 BorderStyleToHTML(const QString& style);
    QList<int> appendixYearList() const { return m_appendixYearList; }
    /**
     * A `block` element of the named range (the user table's sheet for a user table, the selection when empty);
     * a null node when it does not parse. Null styles or columns are made when given.
     */
    platform::xml::XmlNode SerializeTableBlock(platform::sheet::View& book,
                                               const QString& rangeName,
                                               platform::xml::XmlNode* styles = nullptr,
                                               platform::xml::XmlNode* columns = nullptr,
                                               bool isUserTable = false,
                                               qint32 options = 0);
    /** Writes a block into its range or sheet; false when neither exists. */
    bool DeserializeTableBlock(const platform::xml::XmlNode& block,
                               const StyleFormats* styleFormats,
                               bool rowsOnly,
                               qint16 rulesColumn,
                               bool writeLocked);
    /** Measure: makes the range as long as count rows and returns the difference; apply: fills new rows. */
    qint32 FitTableRows(const QString& rangeName, qint32 count, bool apply, qint16 rulesColumn);
    /**
     * Gives every block of the insert group `groupName` (a column of range names, the first block heading it) at
     * least `count` item rows: new items come last, after the items already there, and start with their typed inputs
     * at zero; in the first block an item's label is `labelFormulas` at its position (0-based). References to an
     * item's row follow it.
     * Blocks of fewer than two rows are left alone. Returns the number of items added.
     */
    qint32 GrowInsertGroup(const QString& groupName, qint32 count, const QStringList& labelFormulas);
    /**
     * Makes the insert group `groupName` hold an item for each of `labelFormulas` from position `from` below
     * `count`, and none for those from `count` on: an item stands for a label when its label cell in the first block
     * holds that formula. A missing item comes in last, with its typed inputs at zero; one that is no longer asked for
     * leaves every block, while each block keeps two items. Items labelled otherwise (typed, or inserted by the user)
     * stay. Returns the number of items added less the number removed.
     */
    qint32
    FollowInsertGroupLabels(const QString& groupName, qint32 count, const QStringList& labelFormulas, qint32 from);
    static void WidenInvestmentRows(platform::xml::XmlNode& block);
    /** Adds or removes rows of a stored block until it has n rows; formulas in it become "*null*". */
    static void FitBlockRows(platform::xml::XmlNode& block, qint32 n);

    static QString CellFormatKey(platform::sheet::View& book);
    static QString WriteStyleXML(platform::sheet::View& book, const QString& styleID, const QString& key);
    static std::optional<platform::sheet::FormatChange> ReadStyleXML(const platform::xml::XmlNode& style);
    void ApplyCellStyle(const platform::sheet::FormatChange& format, int leftBorder, int topBorder);

    /** Positions beyond these are refused with a clear error. */
    static constexpr qint32 kMaxBlockRows = 32767;

signals:
    void LoadTableDataBlocks(const QString& tableID,
                             QString& lastSavedID,
                             bool& cancel,
                             platform::xml::XmlNode& tableBlocks);
    void SaveTableDataBlocks(const QString& tableID, bool& cancel, platform::xml::XmlNode& tableBlocks);
    void SaveTableVerify(const QString& tableID, bool& saveTable);
    void TablesSavedPercent(qint16 percent);
    void TablesLoadedPercent(qint16 percent);
    void UpdateLastSavedID(const QString& tableID, const QString& lastSavedID);
    void UpdateTableDirtyFlags();
    void SetTableModifiedFlag(bool modified);
    void RefreshTableTitlesEvent();
    void RefreshChartTitlesEvent();
    void RefreshTableDefinitionEvent(const QString& tableID);
    void RefreshChartDefinitionEvent(const QString& chartID);
    /** A sheet is being imported: the host adds a table titled sheetName and answers with its item XML. */
    void NewSheet(QString& sheetName);
    void GetTableTitle(const QString& tableID, QString& title);

private:
    QVariant runCommand(const QString& action, const QVariantList& args);
    void writeBlock(const QVariant& block);
    bool hasAppendixView(const QString& id) const;
    /** The column of a sheet's table that holds each row's insert rule, or 0. */
    qint16 rulesColumnOf(const QString& sheetName) const;
    /** The range names of an insert group's blocks, the first block heading them; empty when there are none. */
    QStringList insertGroupBlocks(const QString& groupName);
    /** Adds an item last to every block of an insert group for each label, its label in the first block. */
    qint32 appendInsertGroupItems(const QStringList& blocks, const QStringList& labels);
    /** Takes the item at `offset` out of every block of an insert group; false when a block would keep fewer than two.
     */
    bool removeInsertGroupItem(const QStringList& blocks, int offset);
    bool HasAppendixYearColumns() const;
    void setPrintRange(const QString& id, const QString& rangeName);
    void ReloadPrintColumns();
    void setTableStyleText(const QString& text);
    QString tableStyleText() const;
    void setTableStyleByID(const QString& id);
    void setTableStyleCollection(const QVariant& collection);
    /** Shows hidden table columns of positive width; returns (sheet, column) of each one shown. */
    QList<QPair<int, int>> ShowHiddenTableColumns();
    QList<int> tableColumns(const TableDBRangesItem& entry);
    /** Writes the book as a workbook file, without the cells that only prepare a table sheet for typing. */
    void writeBookFile(const QString& path);
    /** The sheets of the tables the user added, by the list the book keeps of them. */
    QList<int> userTableSheets() const;
    void addEntry(const TableDefItem& definition);
    /** Writes a value into a cell of the current sheet; true when the cell holds something else than before. */
    bool writeCell(int row, int col, const QVariant& value);
    void writeContent(int row, int col, const QVariant& value);
    void markSheetDirty(const QString& sheetName);
    bool loadTableDataPhase(bool rowsOnly);
    /** One table's blocks into the workbook, in one phase of a load; false when the blocks are not for its cells. */
    bool loadEntryBlocks(const TableDBRangesItem& entry, platform::xml::XmlNode& tableBlocks, bool rowsOnly);
    void writeTableBlocks(const TableDBRangesItem& entry,
                          const platform::xml::XmlNode& tableBlocks,
                          bool rowsOnly,
                          bool writeLocked = false);
    bool blockRowsDiffer(const platform::xml::XmlNode& tableBlocks);
    void fitDuplicateInsertRanges(const TableDBRangesItem& entry, platform::xml::XmlNode& tableBlocks);
    void fitLinkedBlocks(const TableDefItem& definition,
                         platform::xml::XmlNode& tableBlocks,
                         const QString& range,
                         qint32 n);
    static platform::xml::XmlNode buildTableBlocksElement(const platform::xml::XmlNode& columns,
                                                          const platform::xml::XmlNode& styles,
                                                          const QList<platform::xml::XmlNode>& blocks);
    void writeUserTableStamp(const TableDBRangesItem& entry, const QString& stamp);
    /** The table's blocks as the workbook holds them, as a save hands them over. */
    platform::xml::XmlNode tableBlocksOf(const TableDBRangesItem& entry);
    /** Takes every table's blocks as those its item holds. */
    void rememberSavedBlocks();
    void writeBlockCell(const platform::xml::XmlNode& cell,
                        int row,
                        int col,
                        bool formulaOverwrite,
                        qint16 rulesColumn,
                        bool writeLocked);

    // Spreadsheet files opened for import (MasterExcel.cpp).
    bool OpenExcelWorkbook(const QString& path);
    /** The names of the open file's sheets in its order; none without a file. */
    QStringList ExcelSheetNames();
    QString ImportExcelSheet(const QString& sheetName);
    void CloseExcelWorkbook();
    /** Writes the workbook for a spreadsheet program; with shownTables, only the sheets of those tables show. */
    void ExportWorkbookFile(const QString& path, const std::optional<QStringList>& shownTables = std::nullopt);

    std::shared_ptr<platform::sheet::View> m_view;
    std::optional<platform::sheet::io::FileError::Kind> m_loadFailure;
    platform::sheet::io::WorkbookFile::Losses m_loadLosses;
    std::shared_ptr<platform::sheet::Book> m_excelBook;
    QString m_excelError;
    /** Cells of the open file beyond the sheet's last row or column. */
    qint64 m_excelLeftOut = 0;
    qint16 m_fileType = 0;
    QString m_workbookPath;
    TableRegistry m_registry;
    bool m_dirtyTracking = true;
    bool m_tablesRemoved = false;
    bool m_useLoadSaveOptimization = true;
    QString m_workBookVersion = QStringLiteral("0");
    QString m_decimalSeparator = QStringLiteral(".");
    QString m_currencySymbol = QStringLiteral("$");
    QString m_replacedCurrencySymbol = QStringLiteral("$");
    bool m_useBuilder = false;
    std::unique_ptr<Builder> m_builder;
    bool m_appendixYearColumns = false;
    std::shared_ptr<common::TableStyleItem> m_tableStyle;
    /** Style texts keyed by style id in lower case. */
    std::optional<QHash<QString, QString>> m_tableStyles;
    ConfirmFunction m_confirm;
    QList<int> m_appendixYearList;
};

} // namespace WXN8_Workbook
