#pragma once

#include "WXN8_PlanData/interfaces/IPlanData2.h"
#include "WXN8_PlanData/plan/PlanDataEnums.h"

#include "platform/xml/XmlDocument.h"
#include "platform/xml/XmlNode.h"

#include <QtCore/QObject>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtCore/QVariant>

#include <memory>

namespace platform::wordproc {
class WordDocument;
} // namespace platform::wordproc

namespace WXN8_PlanData {

class IData;
class OutlineCollection;
class PlanOutline;
class ValueItem;
class XMLData;

/**
 * The root object of one open plan: opens a plan file, builds its store and outlines, saves and closes it,
 * keeps its identity and last error, and raises the plan's events to every holder.
 * Events are the signals below, named after the events with a small first letter.
 */
class PlanData : public QObject, public IPlanData2
{
    Q_OBJECT
    Q_PROPERTY(QString PlanFile READ PlanFile)
    Q_PROPERTY(qint32 PlanType READ PlanType)
    Q_PROPERTY(qint32 PlanProduct READ PlanProduct)
    Q_PROPERTY(QString PlanDataStorage READ PlanDataStorage)
    Q_PROPERTY(bool IsReadOnly READ IsReadOnly)
    Q_PROPERTY(QString PlanLocaleID READ PlanLocaleID WRITE setPlanLocaleID)
    Q_PROPERTY(QString Version READ Version)
    // What scripts and by-name callers reach as Data and Outline.
    Q_PROPERTY(QVariant Data READ dataObject)
    Q_PROPERTY(QVariant Outline READ outlineObject)
    Q_PROPERTY(qint16 MajorVersion READ MajorVersion)
    Q_PROPERTY(bool UsePlansettingOutlineSync READ UsePlansettingOutlineSync WRITE setUsePlansettingOutlineSync)
    Q_PROPERTY(QString PlanSettingOutlineID READ PlanSettingOutlineID WRITE setPlanSettingOutlineID)
public:
    Q_INVOKABLE explicit PlanData(QObject* parent = nullptr);
    ~PlanData() override;

    Q_INVOKABLE void TerminateWordObjects();
    Q_INVOKABLE void ClosePlan();
    std::shared_ptr<IData> Data() const { return m_data; }
    /** Replaces the store reference and does nothing else. */
    void setData(const std::shared_ptr<IData>& value);
    /** Opens the plan; never raises: a failure returns False with the reason in `Error`. */
    Q_INVOKABLE bool OpenPlan(const QString& PlanFile);
    /** The current outline, after the plan-setting outline switch. */
    std::shared_ptr<PlanOutline> Outline();
    QVariant dataObject() const;
    QVariant outlineObject();
    void setOutline(const std::shared_ptr<PlanOutline>& value);
    QString PlanFile() const { return m_planFile; }
    qint32 PlanType() const { return m_planType; }
    qint32 PlanProduct() const { return m_product; }
    /** Writes the plan file through a temporary file renamed over the target; raises when that fails. */
    Q_INVOKABLE void SavePlan(const QString& FileName = QString());
    Q_INVOKABLE QVariant Execute(const QString& Action, const QVariant& Args = QVariant());
    /** The `error` element (`number`, `description`), or a null node. */
    platform::xml::XmlNode Error() const { return m_error; }
    /** What opening the file had to correct in the plan (repeated ids), one line each; saving makes it final. */
    QStringList Repairs() const { return m_repairs; }
    /**
     * A plan kept in a word-processor document that keeps no outlines of its own (one an earlier release wrote) takes
     * those of its edition's starting plan `seed` that it lacks, over the items it holds; any other plan is left alone.
     */
    void adoptDocumentOutlines(PlanData& seed);
    /** False for a plan element that held no element at all when the file was read. */
    bool HasContent() const { return m_hasContent; }
    /** Raises object required (424) for a node that is no element. */
    void setError(const platform::xml::XmlNode& value);
    void BeforeItemSave(qint16 ItemNodeType, const QVariant& OldItem, QVariant& NewItem);
    void AfterKeyChange(qint16 ItemNodeType, const QVariant& OldItem, QVariant& NewItem);
    void AfterPlanSettingChange(std::shared_ptr<WXN8_PlanData::ValueItem>& oPlansetting, const QString& Action);
    void BeforePlanSettingChange(std::shared_ptr<WXN8_PlanData::ValueItem>& oPlansetting, const QString& Action);
    void AfterItemChange(std::shared_ptr<QObject>& oItem, const QString& Action);
    /**
     * The plan XML document (XmlDocument in the variant), the word-processor document of a plan kept in one
     * (std::shared_ptr<platform::wordproc::WordDocument>), or an empty variant.
     */
    QVariant Document() const;
    /**
     * Nothing releases the plan; an XmlDocument is adopted as the plan and its store built (errors raise); a
     * word-processor document is handed over: the plan never saves or drops it for its holder.
     */
    void setDocument(const QVariant& value);
    QString PlanDataStorage() const { return m_storage; }
    bool IsReadOnly() const { return m_foundOpen; }
    QString PlanLocaleID() const { return m_localeId; }
    void setPlanLocaleID(const QString& value) { m_localeId = value; }
    QString Version() const { return m_version; }
    qint16 MajorVersion() const { return m_majorVersion; }
    void ForceEvent(const QString& ActionID, std::shared_ptr<QObject>& EventArgs);

    // IPlanData2
    void setOutlineCollection(const std::shared_ptr<OutlineCollection>& value) override { m_outlines = value; }
    std::shared_ptr<OutlineCollection> outlineCollection() const override { return m_outlines; }
    bool UsePlansettingOutlineSync() const override { return m_outlineSync; }
    void setUsePlansettingOutlineSync(bool value) override { m_outlineSync = value; }
    QString PlanSettingOutlineID() const override { return m_outlineSettingId; }
    void setPlanSettingOutlineID(const QString& value) override { m_outlineSettingId = value; }

    // Raisers for the library's stores and outlines.
    void RaiseProgressBarChange(qint16 PercentComplete, const QString& Description);
    void RaiseSerializePlanComponent(platform::xml::XmlNode& eleItem, qint32 SerializeOptions);
    void RaiseItemSaveDuplicateTitle(const QString& ItemID, const QString& Title, QString& ProposedTitle, bool& Cancel);
    void RaiseBeforeItemRemove(const QString& ItemID, qint16 ItemNodeType, bool& Cancel);
    void RaiseSerializePublishChart(const QVariant& ID, QString& DataString, qint32 SerializeOptions);
    void RaiseSerializePublishTable(const QVariant& ID, QVariant& ArrayDataString, qint32 SerializeOptions);
    void RaiseSerializePublishTreeChart(const QVariant& ID, QString& DataString, qint32 SerializeOptions);
    void RaiseSerializePublishChartData(const QVariant& ID, QString& DataString, qint32 SerializeOptions);
    void RaiseSerializePublishTreeChartData(const QVariant& ID, QString& DataString, qint32 SerializeOptions);

signals:
    void progressBarChange(qint16 PercentComplete, const QString& Description);
    void openingPlan(bool& Cancel,
                     qint32 WXNProduct,
                     qint16& MajorVersion,
                     const QString& PlanDataStorage,
                     const QString& dbVersion);
    void afterSave(const QString& FileName);
    void serializePlanComponent(platform::xml::XmlNode& eleItem, qint32 SerializeOptions);
    void itemSaveDuplicateTitle(const QString& ItemID, const QString& Title, QString& ProposedTitle, bool& Cancel);
    void beforeItemRemove(const QString& ItemID, qint16 ItemNodeType, bool& Cancel);
    void beforeItemSave(qint16 ItemNodeType, const QVariant& OldItem, QVariant& NewItem);
    void afterKeyChange(qint16 ItemNodeType, const QVariant& OldItem, QVariant& NewItem);
    void afterPlanSettingChange(std::shared_ptr<WXN8_PlanData::ValueItem>& oPlansetting, const QString& Action);
    void beforePlanSettingChange(std::shared_ptr<WXN8_PlanData::ValueItem>& oPlansetting, const QString& Action);
    void afterItemChange(std::shared_ptr<QObject>& oItem, const QString& Action);
    void serializePublishChart(const QVariant& ID, QString& DataString, qint32 SerializeOptions);
    void serializePublishTable(const QVariant& ID, QVariant& ArrayDataString, qint32 SerializeOptions);
    void serializePublishTreeChart(const QVariant& ID, QString& DataString, qint32 SerializeOptions);
    void serializePublishChartData(const QVariant& ID, QString& DataString, qint32 SerializeOptions);
    void serializePublishTreeChartData(const QVariant& ID, QString& DataString, qint32 SerializeOptions);
    void forceEvent(const QString& ActionID, std::shared_ptr<QObject>& EventArgs);

private:
    /** Reads the root attributes of a loaded document; False with `Error` set when it is no plan. */
    bool readPlanDocument(const platform::xml::XmlDocument& document);
    bool loadPlanFile();
    /** Looks at a file that is no XML at all as an old plan database; sets identity and `Error` only. */
    void checkOldPlanDatabase();
    bool openPlanFile(const QString& PlanFile);
    /** Builds the store and outlines for the current storage; raises what fails on the way. */
    void buildStore();
    /** The error element; a place in the file (line, column from 1) is kept only when given. */
    void setErrorElement(qint32 number, const QString& description, int line = 0, int column = 0);
    /** Reads the word-processor document of a plan file; False with `Error` set when it cannot be read. */
    bool attachWordDocument(const QString& PlanFile);
    void setWordDocIdentity();
    void buildWordDocStore();
    /** An outline for each the document's store keeps that the plan has none of yet. */
    void addDocumentOutlines();
    void saveWordDocument(const QString& FileName);
    /** Lets go of the word-processor document; a document another plan holds stays with it. */
    void releaseWordDocument();
    QString planLanguage();
    void releaseAll();

    std::shared_ptr<IData> m_data;
    std::shared_ptr<OutlineCollection> m_outlines;
    std::shared_ptr<PlanOutline> m_outline;
    std::shared_ptr<XMLData> m_xmlData;
    QString m_planFile;
    qint32 m_planType = 0;
    QString m_productText;
    qint32 m_product = 0;
    qint16 m_majorVersion = 0;
    QString m_version;
    QString m_storage;
    QString m_localeId;
    QString m_templateId;
    platform::xml::XmlNode m_error;
    QStringList m_repairs;
    bool m_hasContent = false;
    platform::xml::XmlDocument m_document;
    std::shared_ptr<platform::wordproc::WordDocument> m_wordDocument;
    bool m_hasDocument = false;
    bool m_foundOpen = false;
    bool m_handedOver = false;
    bool m_outlineSync = true;
    QString m_outlineSettingId = QStringLiteral("OutlineType");
    bool m_inOutlineSwitch = false;
};

} // namespace WXN8_PlanData
