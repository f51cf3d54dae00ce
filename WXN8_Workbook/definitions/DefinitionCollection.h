#pragma once

#include "WXN8_Workbook/definitions/MovingCollectionWxn6.h"

#include <QtCore/QObject>
#include <QtCore/QPointer>

#include <memory>

namespace platform::sheet {
class View;
}

namespace WXN8_Workbook {

class Builder;
class IBookviewMaster;

/**
 * What the holders of a definition sheet share: their own view of the master's workbook, the row collection
 * bound to their sheet, and the members that pass straight to it.
 */
class DefinitionCollection : public QObject
{
    Q_OBJECT

public:
    ~DefinitionCollection() override;

    int Count() const { return m_rows.Count(); }
    void Remove(const QString& key) { m_rows.RemoveItem(key); }
    /** Removes the definitions from the last to the first; the first failure ends the walk. */
    void RemoveAllData();
    QObject* NewEnum() const { return nullptr; }
    int Deserialize(const QVariant&) { return 0; }
    platform::sheet::View* BookView() const { return m_view.get(); }
    bool UseLoadFormulas() const { return m_useLoadFormulas; }
    void setUseLoadFormulas(bool on);

    MovingCollectionWxn6& rows() { return m_rows; }

protected:
    DefinitionCollection();

    /** Keeps the builder, attaches a view to the master's workbook and binds the rows to the sheet (added when
     * missing). */
    void bind(Builder& builder, const QString& sheetName, int keyColumn, int lastColumn, int startRow);
    /** The workbook master of the builder; raises when there is none. */
    IBookviewMaster& master() const;
    Builder* builder() const;
    /** The element named element holding every definition's element at level + 1. */
    QString serializeRows(const QString& element, int serializeOptions, int level);
    /** Whether a planned definition has a second-year or a variance sibling; other members always belong to one. */
    bool isFamilyMember(const QString& key) const;

private:
    QPointer<Builder> m_builder;
    std::unique_ptr<platform::sheet::View> m_view;
    MovingCollectionWxn6 m_rows;
    bool m_useLoadFormulas = true;
};

} // namespace WXN8_Workbook
