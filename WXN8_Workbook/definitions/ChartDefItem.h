#pragma once

#include "WXN8_Workbook/definitions/IDefinitionObjectLoad.h"
#include "WXN8_Workbook/definitions/TableDefItem.h"

#include "platform/com/KeyedCollection.h"

#include <QtCore/QObject>
#include <QtCore/QStringList>

#include <memory>

namespace WXN8_Workbook {

/** The settings of a chart format in their order: each entry holds the element name and its value. */
using FormatCollection = com::KeyedCollection<QStringList>;
using FormatCollectionPtr = std::shared_ptr<FormatCollection>;

/** The definition of one chart: its range, sheet, title, chart format and variant family. */
class ChartDefItem : public QObject, public IDefinitionObjectLoad
{
    Q_OBJECT
    Q_PROPERTY(QString Title READ Title WRITE setTitle)
    Q_PROPERTY(QString RangeName MEMBER RangeName)
    Q_PROPERTY(QString Worksheet MEMBER Worksheet)
    Q_PROPERTY(bool PAVObject MEMBER PAVObject)
    Q_PROPERTY(qint16 ChartType MEMBER ChartType)
    Q_PROPERTY(QString GroupID MEMBER GroupID)
    Q_PROPERTY(qint32 PAVNumber MEMBER PAVNumber)
    Q_PROPERTY(QString ID READ ID WRITE setID)

public:
    /** The format a chart gets when its stored format is empty. */
    static const QString kBlankFormat;

    explicit ChartDefItem(QObject* parent = nullptr);
    ~ChartDefItem() override;

    QString RangeName;
    QString Worksheet;
    bool PAVObject = false;
    FormatCollectionPtr FormatSettings;
    qint16 ChartType = 0;
    QString GroupID;
    qint32 PAVNumber = tbplanned;

    /** Brings an older format up to date and reads it; a text that does not load changes nothing. */
    bool ParseChartFormatXML(const QString& chartFormatXML);
    QString Serialize(int serializeOptions, int level);
    int DeserializeElement(const QVariant& serialData);
    QString SerializeChartFormat(int serializeOptions = 0, int level = 1) const;
    /** The value of a format setting by name, empty when there is none. */
    QString setting(const QString& name) const;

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

    static QString UpgradeChartFormat(const QString& text);
    static qint16 ChartTypeCode(const QString& typeWord, const QString& dimensions);

signals:
    void DetermineIsPAVobject(const QString& key, bool& bPAVObject);

private:
    QString serializeBuilderText(int level) const;
    void readBuilderText(const QString& text);

    QString m_title;
    QString m_id;
};

} // namespace WXN8_Workbook
