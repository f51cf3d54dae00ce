#pragma once

#include "WXN8_Workbook/definitions/FormulaResetItem.h"
#include "WXN8_Workbook/helper/WorkbookHelper.h"

#include "platform/xml/XmlNode.h"

#include <QtWidgets/QDialog>

class QPushButton;

namespace platform::sheet {
class View;
}

namespace WXN8_Workbook {

class PropertyList;

/** The buttons and list that the two rule editors share. */
class RuleListDialog : public QDialog
{
    Q_OBJECT

public:
    PropertyList* list() const { return m_list; }
    QPushButton* insertButton() const { return m_insert; }
    QPushButton* deleteButton() const { return m_delete; }
    QPushButton* saveButton() const { return m_save; }
    QPushButton* cancelButton() const { return m_cancel; }

    /** The candidate ranges, set by the owner before showing. */
    StringCollectionPtr colDataRanges;
    platform::sheet::View* BookViewObject = nullptr;

signals:
    /** "save" only, just before the dialog closes. */
    void ButtonClicked(const QString& tag, bool& cancel);

protected:
    RuleListDialog(const QString& name, const QString& caption, const QString& what, QWidget* parent);
    void showEvent(QShowEvent* event) override;
    /** Clears the list and adds the header; entries follow through addRule. */
    void startList();
    void addRule(const QString& key, const QString& value);
    virtual void insertRule() = 0;
    virtual void editRule(const QString& key) = 0;
    virtual void deleteRule(const QString& key) = 0;

    QString m_header;

private:
    PropertyList* m_list = nullptr;
    QPushButton* m_insert = nullptr;
    QPushButton* m_delete = nullptr;
    QPushButton* m_save = nullptr;
    QPushButton* m_cancel = nullptr;
};

/** "'Duplicate Insert' Rules": the ranges a row inserted into each data range of a table is repeated in. */
class frmInsertRules : public RuleListDialog
{
    Q_OBJECT

public:
    explicit frmInsertRules(QWidget* parent = nullptr);

    /** The dialog's own copy of the rules, with every change made here. */
    platform::xml::XmlNode InsertRules() const { return m_rules; }
    /** Takes a deep copy of the rules element and lists its rules. */
    void setInsertRules(const platform::xml::XmlNode& rules);

private:
    void insertRule() override;
    void editRule(const QString& key) override;
    void deleteRule(const QString& key) override;
    platform::xml::XmlNode ruleOf(const QString& id) const;

    platform::xml::XmlNode m_rules;
};

/** "Formula Resets": the target ranges of a table and the "fr_" ranges that reset them; edits the owner's collection.
 */
class frmFormulaResets : public RuleListDialog
{
    Q_OBJECT

public:
    explicit frmFormulaResets(QWidget* parent = nullptr);

    FormulaResetCollectionPtr FormulaResets() const { return m_resets; }
    void setFormulaResets(FormulaResetCollectionPtr resets);

private:
    void fill();
    void insertRule() override;
    void editRule(const QString& key) override;
    void deleteRule(const QString& key) override;

    FormulaResetCollectionPtr m_resets;
};

} // namespace WXN8_Workbook
