#pragma once

#include "platform/xml/XmlNode.h"

#include <QtCore/QPointer>
#include <QtWidgets/QDialog>

#include <memory>

class QPushButton;

namespace platform::sheet {
class View;
}

namespace WXN8_Workbook {

class Builder;
class PropertyList;
class TableDefItem;

/**
 * "Table Definition Properties": one table definition as a property list. "&Save" writes every entry back into
 * the definition and raises ButtonClicked("save"); "&Cancel" writes nothing.
 */
class frmTableDefProps : public QDialog
{
    Q_OBJECT

public:
    explicit frmTableDefProps(QWidget* parent = nullptr);
    ~frmTableDefProps() override;

    /** The master's book: range names, selections and sheet names. */
    platform::sheet::View* BookViewObject = nullptr;
    QPointer<Builder> BuilderObject;

    std::shared_ptr<TableDefItem> TableDefinition() const { return m_definition; }
    /** Keeps the definition and fills the list from it. */
    void setTableDefinition(std::shared_ptr<TableDefItem> definition);

    PropertyList* list() const { return m_list; }
    QPushButton* saveButton() const { return m_save; }
    QPushButton* cancelButton() const { return m_cancel; }

    /** "True;False", "Actual;Planned;Variance;2nd Year Planned" and "(None)", "A".."CZ". */
    static QStringList booleanChoices();
    static QStringList dataChoices();
    static QStringList columnChoices();

signals:
    void ButtonClicked(const QString& tag, bool& cancel);

private:
    void fill();
    void writeBack();
    void entryButton(const QString& key);

    std::shared_ptr<TableDefItem> m_definition;
    /** The duplicate-insert rules as the sheet holds them until Save. */
    platform::xml::XmlNode m_rules;
    PropertyList* m_list = nullptr;
    QPushButton* m_save = nullptr;
    QPushButton* m_cancel = nullptr;
};

} // namespace WXN8_Workbook
