#pragma once

#include "Wxn8_Port/PlanRef.h"
#include "Wxn8_Port/PortEnums.h"
#include "Wxn8_Port/document/ImportItems.h"

#include "platform/com/KeyedCollection.h"
#include "platform/xml/XmlDocument.h"

#include <QtCore/QObject>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtCore/QVariant>

#include <memory>
#include <optional>

namespace WXN8_PlanData {
class OutlineNodeItem;
}
namespace WXN8_Template {
class ItemTypeRules;
}

namespace Wxn8_Port {

class OverwritePrompt;

/**
 * The import engine of one job: lists the items of a source plan with what may become of each (PopulateItems),
 * lets the user confirm (PromptUserMap, MapPrompt) and writes the chosen items into the target plan (ApplyItems);
 * it also writes a list as a plan-component document (Serialize) and reads one back (Deserialize), refusing
 * documents it cannot read with a reason. Events are raised synchronously with their arguments by reference.
 */
class Import : public QObject
{
    Q_OBJECT
    Q_PROPERTY(qint32 PromptResponse READ PromptResponse WRITE setPromptResponse)
    Q_PROPERTY(qint32 SourcePlanType READ SourcePlanType WRITE setSourcePlanType)
    Q_PROPERTY(qint32 TargetPlanType READ TargetPlanType WRITE setTargetPlanType)
    Q_PROPERTY(qint32 SourcePlanProduct READ SourcePlanProduct WRITE setSourcePlanProduct)
    Q_PROPERTY(qint32 TargetPlanProduct READ TargetPlanProduct WRITE setTargetPlanProduct)
    Q_PROPERTY(QString LocaleID READ LocaleID WRITE setLocaleID)
    Q_PROPERTY(bool Error READ Error)
    Q_PROPERTY(QString ErrorReason READ ErrorReason)
    Q_PROPERTY(QString SourceEditionID READ SourceEditionID)
    Q_PROPERTY(QString Helpfile READ Helpfile WRITE setHelpfile)
public:
    using Node = ImportItems::Node;
    using Entry = ImportItems::Entry;

    Q_INVOKABLE explicit Import(QObject* parent = nullptr);
    ~Import() override;

    qint32 PromptResponse() const { return m_promptResponse; }
    void setPromptResponse(qint32 value) { m_promptResponse = value; }
    /** An empty plan (no store) when read before being set. */
    PlanRef SourcePlandata();
    void setSourcePlandata(const PlanRef& plan) { m_sourcePlan = plan; }
    PlanRef TargetPlandata();
    void setTargetPlandata(const PlanRef& plan) { m_targetPlan = plan; }
    // The plans' types and products are kept for the callers; nothing here reads them.
    qint32 SourcePlanType() const { return m_sourcePlanType; }
    void setSourcePlanType(qint32 value) { m_sourcePlanType = value; }
    qint32 TargetPlanType() const { return m_targetPlanType; }
    void setTargetPlanType(qint32 value) { m_targetPlanType = value; }
    qint32 SourcePlanProduct() const { return m_sourcePlanProduct; }
    void setSourcePlanProduct(qint32 value) { m_sourcePlanProduct = value; }
    qint32 TargetPlanProduct() const { return m_targetPlanProduct; }
    void setTargetPlanProduct(qint32 value) { m_targetPlanProduct = value; }
    /** Handed to the item map; never read here. */
    QVariant Map() const { return m_map; }
    void setMap(const QVariant& map) { m_map = map; }
    std::shared_ptr<WXN8_Template::ItemTypeRules> TargetRules() const { return m_targetRules; }
    void setTargetRules(const std::shared_ptr<WXN8_Template::ItemTypeRules>& rules) { m_targetRules = rules; }
    QString LocaleID() const { return m_localeId; }
    void setLocaleID(const QString& value) { m_localeId = value; }
    bool Error() const { return m_error; }
    QString ErrorReason() const { return m_errorReason; }
    /** The source's edition id; only an id of the plain pattern is kept, so it can name a resource. */
    QString SourceEditionID() const { return m_sourceEditionId; }
    /** Created by Init. */
    ImportItems* Items() const { return m_items.get(); }
    QString Helpfile() const { return m_helpfile; }
    void setHelpfile(const QString& value) { m_helpfile = value; }

    Q_INVOKABLE void ShowXLS() {}
    Q_INVOKABLE void Init();
    void PopulateItems(ImportType type = AddCommonTypes);
    /** A row of a map: "SourceID", "TargetID" and "TargetList", the list holding 0 and 1. */
    static com::KeyedCollection<QVariant> AddMapRow(const QString& SourceID, const QString& TargetID = QString());
    /** Shows the item map; true when the user closed it with Import. */
    bool PromptUserMap();
    /** Asks before each overwrite and clears the Import flag of the entries the user declines; returns false. */
    bool MapPrompt();
    /**
     * Writes the chosen entries into the target plan; true when at least one entry was to be imported. Interrupted
     * at a progress point, it takes back what it wrote and sets Error; false then.
     */
    bool ApplyItems();
    QString Serialize(qint32 SerializeOptions = 0,
                      qint16 Level = 1,
                      const QString& RootTagName = QString(),
                      const QVariant& PublishContent = QVariant());
    /** Reads a plan-component document, upgrading older forms (SerializedData then holds the upgraded text). */
    void Deserialize(QString& SerializedData);
    /**
     * Refuses a plan-component file larger than maxComponentBytes() before anything of it is read (Error and
     * ErrorReason then say it is too large); true when the file may be read.
     */
    bool acceptFileSize(const QString& path);
    /** The largest plan-component file read; a smaller one lets a test reach the limit with a small file. */
    static qint64 maxComponentBytes();
    static void setMaxComponentBytes(qint64 bytes);
    /** Raises attemptConversion and returns the plan the handler leaves. */
    PlanRef AttemptConversion(PlanRef PlanData);

    /** The version digit of a plan type (4 to 8, 0 for others). */
    static int versionDigit(qint32 planType);

signals:
    void afterOtherItems(qint32& OtherItemEnum);
    /** The handler sets TargetXmlDoc to the running template's resource of that name (a null root when none). */
    void getAppDataXML(QString& Name, platform::xml::XmlDocument& TargetXmlDoc);
    void beforeItemSerialize(Node& SourceItem, platform::xml::XmlDocument& TargetXMLDocument);
    void validateEditionID(QStringList& Editions, bool& AllowImport);
    void beforeSerialize();
    void afterSerialize();
    void attemptConversion(PlanRef& PlanData);
    void progressBar(qint32& FirstPercent, qint32& SecondPercent, QString& caption);
    void beforeImport();
    void afterImport();
    void beforeAddAsNew(Entry& Item);
    void beforeOverwrite(Entry& Item);

private:
    void reject(const QString& reasonId);
    /** Runs a style sheet beside the library on the document; false when it is missing or fails. */
    bool upgrade(const QString& styleSheet, platform::xml::XmlDocument& document, QString& text);
    void decide(const Entry& entry, const WXN8_PlanData::OutlineNodeItem& node, const QString& targetId);
    /** Adds the entry's item as a new one; its id, or empty when nothing was added. */
    QString addAsNew(const Entry& entry);
    void overwrite(const Entry& entry);
    /** What one written entry changed: an added item (no `previous`) or a replaced one as it was. */
    struct Written
    {
        QString id;
        qint32 nodeType = 0;
        std::optional<QString> previous;
    };
    void takeBack(const QList<Written>& written);
    /** The plan the entry's source item belongs to: the source plan, or the list's stage for a read document. */
    PlanRef sourceStore() const;
    bool AskOverwrite(const Node& source, const Node& target);
    void ShowPreview(QObject* dataItem);

    qint32 m_promptResponse = OnNo;
    PlanRef m_sourcePlan;
    PlanRef m_targetPlan;
    qint32 m_sourcePlanType = 0;
    qint32 m_targetPlanType = 0;
    qint32 m_sourcePlanProduct = 0;
    qint32 m_targetPlanProduct = 0;
    std::shared_ptr<WXN8_Template::ItemTypeRules> m_targetRules;
    QString m_localeId;
    bool m_error = false;
    QString m_errorReason;
    QString m_sourceEditionId;
    std::unique_ptr<ImportItems> m_items;
    QString m_helpfile;
    QVariant m_map;
    bool m_userMapAccepted = false;
    bool m_promptToAll = false;
    std::shared_ptr<QObject> m_sourceData;
    std::shared_ptr<QObject> m_targetData;
    OverwritePrompt* m_prompt = nullptr;
};

} // namespace Wxn8_Port
