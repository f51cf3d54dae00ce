/*
 * Declares a worksheet collection that owns its own view of the workbook; until Init has attached
 * one, BookView is null and the count is 0.
 */
#pragma once

#include <QtCore/QString>
#include <QtCore/QVariant>

#include <memory>

namespace platform::sheet {
class View;
}

namespace WXN8_Workbook {

class Builder;

/** The worksheets of the plan workbook; only the count is answered. */
class TableWorksheets
{
public:
    TableWorksheets();
    // Defined in the source file because unique_ptr needs the complete View type to delete it.
    ~TableWorksheets();

    qint16 Add(const QString&) { return 0; }
    QString Item(const QVariant&) const { return QString(); }
    int Count() const;
    void Remove(const QVariant&) {}
    void RemoveAllData() {}
    QString Serialize(int = 0, int = 1) const { return QString(); }
    int Deserialize(const QVariant&) { return 0; }
    platform::sheet::View* BookView() const { return m_view.get(); }
    void Init(Builder& builder);

private:
    std::unique_ptr<platform::sheet::View> m_view;
};

} // namespace WXN8_Workbook
