#pragma once

#include "WXN8_PlanData/docstore/WordDocCollection.h"
#include "WXN8_PlanData/interfaces/IcolTables.h"

#include <QtCore/QSet>

#include <memory>

namespace platform::wordproc {
class WordDocument;
} // namespace platform::wordproc

namespace WXN8_PlanData {

class IData;

/**
 * The tables of a plan kept in a word-processor document. A table stands in the content, in the appendix or in
 * both, as its base name says ("content", "appendix", anything else both), and takes the document's table style.
 */
class WordDocTables : public IcolTables
{
public:
    WordDocTables();
    ~WordDocTables() override;

    /** InitXML is the starting table style; empty means "Table Classic 1". */
    void Init(IData* oData,
              const std::shared_ptr<platform::wordproc::WordDocument>& oWordDocument,
              qint32 PlanType = 0,
              const QString& InitXML = QString());
    QString tableStyle() const { return m_tableStyle; }

    std::shared_ptr<TableItem> Add(const QVariant& Key = QString(),
                                   const QVariant& ParentKey = QString(),
                                   const QVariant& Order = QString(),
                                   bool RemoveRelationships = false) override;
    std::shared_ptr<TableItem> Item(const QVariant& Key) override;
    std::shared_ptr<TableItem> ItemByIndex(qint32 Index) override;
    std::shared_ptr<TableItem> ItemByPropertyValue(const QString&, const QString&) override { return nullptr; }
    qint32 Count() override;
    void Remove(const QVariant& Key) override;
    void RemoveAllData() override {}
    QString Serialize(qint32 = sxmlDefault, qint16 = 1) override { return {}; }
    /** A `tablestyle` element sets the table style; `tableitem` elements are added and saved. Always `dxmlFailed`. */
    DeserXMLStatus Deserialize(const QVariant& SerialData) override;
    QVariant NewEnum() override { return {}; }
    void Save(std::shared_ptr<TableItem>& Item) override;
    QString GetUniqueTitle(const QString&, const QString& = QString()) override { return {}; }

private:
    WordDocItems<TableItem> m_items;
    QString m_tableStyle;
    /** The tables read back from the document: a save writes each where the document holds it. */
    QSet<QString> m_readBack;
};

} // namespace WXN8_PlanData
