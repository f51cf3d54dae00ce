#pragma once

#include "WXN8_Workbook/definitions/FormulaResetItem.h"
#include "WXN8_Workbook/definitions/IDefinitionObjectLoad.h"
#include "WXN8_Workbook/helper/WorkbookHelper.h"

#include "platform/xml/XmlNode.h"

#include <QtCore/QObject>

namespace WXN8_Workbook {

/** Which member of a planned/actual/variance family a table or chart is. */
enum TableDataEnum : qint32 {
    tbplanned = 1,
    tbActual = 2,
    tbVariance = 3,
    tbPlannedYear2 = 100,
};

/**
 * The definition of one financial table: a value object loaded from its row of "Table Definitions" (or its
 * element) and written back only through the collection's Save. While a row is read, the events ask the
 * listening collection for facts of the workbook.
 */
class TableDefItem : public QObject, public IDefinitionObjectLoad
{
    Q_OBJECT
    Q_PROPERTY(QString Title READ Title WRITE setTitle)
    Q_PROPERTY(QString Worksheet MEMBER Worksheet)
    Q_PROPERTY(QString ID READ ID WRITE setID)
    Q_PROPERTY(bool Views MEMBER Views)
    Q_PROPERTY(qint16 FixedRows MEMBER FixedRows)
    Q_PROPERTY(bool FixedCols MEMBER FixedCols)
    Q_PROPERTY(bool InsertRows MEMBER InsertRows)
    Q_PROPERTY(qint16 DuplicateInsertCol MEMBER DuplicateInsertCol)
    Q_PROPERTY(bool SortRows MEMBER SortRows)
    Q_PROPERTY(QString PrintCols MEMBER PrintCols)
    Q_PROPERTY(QString AppCols MEMBER AppCols)
    Q_PROPERTY(QVariant HelpID MEMBER HelpID)
    Q_PROPERTY(bool PAVObject MEMBER PAVObject)
    Q_PROPERTY(bool IsUserDefined MEMBER IsUserDefined)
    Q_PROPERTY(QString PrintRange MEMBER PrintRange)
    Q_PROPERTY(QString GroupID MEMBER GroupID)
    Q_PROPERTY(QString dbRangeGroupName MEMBER dbRangeGroupName)
    Q_PROPERTY(qint16 InsertRulesCol MEMBER InsertRulesCol)
    Q_PROPERTY(qint16 RowHelpCol MEMBER RowHelpCol)
    Q_PROPERTY(QString AppYearCols MEMBER AppYearCols)
    Q_PROPERTY(qint16 QuartersRulesCol MEMBER QuartersRulesCol)
    Q_PROPERTY(qint16 RowIDCol MEMBER RowIDCol)
    Q_PROPERTY(qint32 PAVNumber MEMBER PAVNumber)
    Q_PROPERTY(QString LastSavedID MEMBER LastSavedID)
    Q_PROPERTY(qint16 FixedCols2 MEMBER FixedCols2)
    Q_PROPERTY(qint16 PAVFirstMonthColumn MEMBER PAVFirstMonthColumn)

public:
    explicit TableDefItem(QObject* parent = nullptr);
    ~TableDefItem() override;

    StringCollectionPtr RangeNames;
    QString Worksheet;
    StringCollectionPtr colDataRanges;
    bool Views = false;
    qint16 FixedRows = 0;
    bool FixedCols = false;
    bool InsertRows = false;
    qint16 DuplicateInsertCol = 0;
    bool SortRows = false;
    QString PrintCols = QStringLiteral("A:F");
    QString AppCols;
    QVariant HelpID;
    bool PAVObject = false;
    bool IsDisplayInitialized = false;
    qint32 MaxRow = 0;
    qint32 MaxCol = 0;
    StringCollectionPtr colShowColumns;
    QString CurrentSelection;
    StringCollectionPtr colHideRanges;
    FormulaResetCollectionPtr colFormulaResets;
    bool IsUserDefined = false;
    QString PrintRange;
    StringCollectionPtr LinkedTables;
    QString GroupID;
    QString dbRangeGroupName;
    qint16 InsertRulesCol = 20;
    qint16 RowHelpCol = 26;
    StringCollectionPtr colShowRanges;
    StringCollectionPtr colPublishHideRanges;
    QString AppYearCols;
    qint16 QuartersRulesCol = 38;
    QString QuarterlyCols;
    qint16 RowIDCol = 0;
    qint32 PAVNumber = tbplanned;
    QString LastSavedID;
    /** The duplicateInsertRules element (live). */
    platform::xml::XmlNode objInsertRules;
    qint16 FixedCols2 = 0;
    qint16 PAVFirstMonthColumn = 3;

    /** The tableDefItem element; values are escaped so that they read back unchanged. */
    QString Serialize(int serializeOptions, int level);
    /** Reads the tableDefItem element; children that are absent leave their properties unchanged. */
    int DeserializeElement(const QVariant& serialData);
    FormulaResetCollectionPtr ParseFormulaResets(const QString& formulaResetsXML);

    // IDefinitionObjectLoad
    void Deserialize(const QVariant& vXML) override { DeserializeElement(vXML); }
    QString Serialize() override { return Serialize(0, 1); }
    QString SerializeAt(int serializeOptions, int level) override { return Serialize(serializeOptions, level); }
    QObject* Myself() override { return this; }
    QString Title() const override { return m_title; }
    void setTitle(const QString& title) override { m_title = title; }
    QString ID() const override { return m_id; }
    void setID(const QString& id) override { m_id = id; }
    QVariantList DefinitionArray() const override;
    void setDefinitionArray(const QVariantList& values) override;
    QString WorksheetName() const override { return Worksheet; }
    void setWorksheetName(const QString& name) override { Worksheet = name; }

    static StringCollectionPtr SplitList(const QString& text, const QString& delimiter = QStringLiteral(","));
    static QString JoinList(const StringCollectionPtr& list, const QString& delimiter = QStringLiteral(","));
    QString SerializeBuilderDef(int level) const;
    QString SerializeFormulaResets(int level) const;
    QString NormaliseFormulaResets(const QString& text) const;
    void ReadBuilderDef(const QString& text);
    void ApplyHideRangesFormula(const QString& text);
    /** The family member an id names by its second character. */
    static qint32 FamilyMember(const QString& id);

signals:
    void DetermineIsPAVobject(const QString& key, bool& bPAVObject);
    void
    GetDBARangeInfo(const QString& dbaRange, WXN8_Workbook::StringCollectionPtr& colDBRanges, QString& sLastSavedID);
    void GetInsertRulesObject(const QString& key,
                              WXN8_Workbook::StringCollectionPtr& rangeNames,
                              platform::xml::XmlNode& insertRulesObject);
    /** A handler that cannot find the range sets failed; the read of the builder block then stops. */
    void GetSelection(const QString& rangeName, qint32& row1, qint32& col1, qint32& row2, qint32& col2, bool& failed);

private:
    qint16 firstMonthColumn();

    QString m_title;
    QString m_id;
};

} // namespace WXN8_Workbook
