#pragma once

#include <QtCore/QVariant>
#include <QtWidgets/QTreeWidget>

namespace WXN8_Workbook {

/**
 * The property list of the definition sheets: group headers, and under them entries with a key, a label, a value
 * and an editor (read-only text, text, a drop-down of fixed choices, or text with a button).
 */
class PropertyList : public QTreeWidget
{
    Q_OBJECT

public:
    enum class Kind { ReadOnly, Text, DropDown, Button };

    explicit PropertyList(QWidget* parent = nullptr);
    ~PropertyList() override;

    void removeAll();
    void addGroup(const QString& title);
    /** An entry under the last group; its label is the key with a capital first letter. */
    void addEntry(const QString& key, Kind kind, const QStringList& choices = {});
    /** Shows another label for an entry (the key stays). */
    void setLabel(const QString& key, const QString& label);
    QString label(const QString& key) const;
    /** The keys of the entries, in list order. */
    QStringList keys() const;
    bool contains(const QString& key) const;
    QVariant value(const QString& key) const;
    /** Shows the value; a drop-down shows it even when it is not among its choices. */
    void setValue(const QString& key, const QVariant& value);
    bool isEntryEnabled(const QString& key) const;
    void setEntryEnabled(const QString& key, bool enabled);
    /** The editor of an entry: a line edit, a combo box, or the button of a button entry's row. */
    QWidget* editor(const QString& key) const;
    /** The current entry's key; empty when none or a group header is current. */
    QString currentKey() const;
    void setCurrentKey(const QString& key);
    void setEntryToolTip(const QString& key, const QString& tip);
    /** Presses an entry's button, as the user does; the entry becomes current. */
    void pressButton(const QString& key);

signals:
    /** The button of a button entry was pressed. */
    void buttonClicked(const QString& key);
    /** A property of an entry changed ("Value" when the user edits it). */
    void propertyChanged(const QString& key, const QString& property);

private:
    struct Entry;
    Entry* entry(const QString& key) const;

    QList<Entry*> m_entries;
    QTreeWidgetItem* m_group = nullptr;
};

} // namespace WXN8_Workbook
