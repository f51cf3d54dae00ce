#pragma once

#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QVariant>
#include <QtWidgets/QWidget>

class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QScrollBar;

namespace Wxn8_TableWizard2 {

/**
 * The row labels of a table edited in place: a text box per row of a range (its first column) with a remove button
 * where the table allows it, and an insert button under the list. Rows are inserted and removed by the table's own
 * rules and the list is read again after each change. A host may show only some rows or hide some.
 */
class commonLabelEdit : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(QVariant ExcludeRows READ ExcludeRows WRITE setExcludeRows)
    Q_PROPERTY(QVariant IncludeRows READ IncludeRows WRITE setIncludeRows)
    Q_PROPERTY(QString pHeader READ pHeader WRITE setPHeader)
    Q_PROPERTY(QString pRemove READ pRemove WRITE setPRemove)
    Q_PROPERTY(QString pInsert READ pInsert WRITE setPInsert)
    Q_PROPERTY(bool pDefaultVisible READ pDefaultVisible WRITE setPDefaultVisible)

public:
    explicit commonLabelEdit(QWidget* parent = nullptr);

    /** An element whose children hold the numbers of the rows to hide (negative: from the end). */
    QVariant ExcludeRows() const { return m_excludeRows; }
    void setExcludeRows(const QVariant& rows) { m_excludeRows = rows; }
    /** An element whose children hold the numbers of the only rows to show. */
    QVariant IncludeRows() const { return m_includeRows; }
    void setIncludeRows(const QVariant& rows) { m_includeRows = rows; }
    QString pHeader() const;
    void setPHeader(const QString& header);
    QString pRemove() const;
    void setPRemove(const QString& caption);
    QString pInsert() const;
    void setPInsert(const QString& caption);
    bool pDefaultVisible() const { return m_defaultVisible; }
    /** Every row's shown flag; the controls follow at the next row shown or hidden or the next layout. */
    void setPDefaultVisible(bool visible);
    /** Shows row `index`: from 1, or counted back from the next-to-last row when negative; error 9 for no row. */
    Q_INVOKABLE void AddSplitRow(qint16 index);
    /** Hides row `index`: from 1, or counted back from the last row when negative; error 9 for no row. */
    Q_INVOKABLE void RemoveSplitRow(qint16 index);
    /** Reads the labels of the range's first column and shows one row per label. */
    Q_INVOKABLE void Init(const QString& db_Range, const QString& newTableID);

    int rowCount() const { return int(m_rows.size()); }
    QLineEdit* labelBox(int index) const;
    QPushButton* removeButton(int index) const;
    QPushButton* insertButton() const { return m_insert; }
    QScrollBar* scrollBar() const { return m_bar; }
    QWidget* innerPanel() const { return m_inner; }

protected:
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Row
    {
        QLineEdit* label;
        QPushButton* remove;
    };

    Row makeRow();
    int indexOf(QObject* control) const;
    bool shown(int index) const;
    int boxWidth() const;
    void labelChanged(int index);
    void removeClicked(int index);
    void insertClicked();
    void layOutRows();
    void layOut();

    QLabel* m_header;
    QFrame* m_outer;
    QWidget* m_inner;
    QScrollBar* m_bar;
    QPushButton* m_insert;
    QList<Row> m_rows;
    QList<bool> m_flags;
    bool m_defaultVisible = false;
    QVariant m_includeRows;
    QVariant m_excludeRows;
    QString m_range;
    QString m_tableID;
};

} // namespace Wxn8_TableWizard2
