#pragma once

#include "platform/xml/XmlNode.h"

#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QVariant>
#include <QtWidgets/QWidget>

class QFrame;
class QLabel;
class QLineEdit;
class QScrollBar;

namespace Wxn8_TableWizard2 {

/**
 * Numbers of the plan's workbook edited in place: one row per name of a range, each a label and a text box bound to
 * a cell of another range. Every keystroke is written through; a focused box shows the cell's raw value, a left one
 * the value in the cell's format.
 */
class commonEditColumn : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(QVariant xmlRowCurrency READ xmlRowCurrency WRITE setXmlRowCurrency)
    Q_PROPERTY(QString pHeader READ pHeader WRITE setPHeader)
    Q_PROPERTY(QString pSuffix READ pSuffix WRITE setPSuffix)
    Q_PROPERTY(QString pPrefix READ pPrefix WRITE setPPrefix)
    Q_PROPERTY(qint16 pDataRow READ pDataRow WRITE setPDataRow)
    Q_PROPERTY(qint16 pNameRow READ pNameRow WRITE setPNameRow)
    Q_PROPERTY(QString pName READ pName WRITE setPName)
    Q_PROPERTY(QString pNotANumber READ pNotANumber WRITE setPNotANumber)

public:
    explicit commonEditColumn(QWidget* parent = nullptr);

    QVariant xmlRowCurrency() const { return m_rowCurrency; }
    void setXmlRowCurrency(const QVariant& node) { m_rowCurrency = node; }
    QString pHeader() const;
    void setPHeader(const QString& header);
    /** Always the first row's suffix, which stays empty; setting it changes nothing. */
    QString pSuffix() const;
    void setPSuffix(const QString&) {}
    QString pPrefix() const;
    void setPPrefix(const QString&) {}
    qint16 pDataRow() const { return m_dataRow; }
    void setPDataRow(qint16 row) { m_dataRow = row; }
    qint16 pNameRow() const { return m_nameRow; }
    void setPNameRow(qint16 row) { m_nameRow = row; }
    QString pName() const { return m_name; }
    void setPName(const QString& name) { m_name = name; }
    /** The message for a box left with a text that is no number; "#text#" stands for the text. */
    QString pNotANumber() const { return m_notANumber; }
    void setPNotANumber(const QString& message) { m_notANumber = message; }

    /** Reads the names and values and shows one row per name; the display factor has no effect. */
    Q_INVOKABLE void Init(const QString& newNameRangeID,
                          qint16 newNameColumn,
                          const QString& newDataRangeID,
                          qint16 newDataColumn,
                          double newDataDisplayFactor = 1);

    int rowCount() const { return int(m_rows.size()); }
    /** The controls of row `index` (from 1), for tests and screenshots. */
    QLabel* nameLabel(int index) const;
    QLineEdit* dataBox(int index) const;
    QScrollBar* scrollBar() const { return m_bar; }
    QWidget* innerPanel() const { return m_inner; }

protected:
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Row
    {
        QLabel* name;
        QLabel* prefix;
        QLineEdit* data;
        QLabel* suffix;
    };

    Row makeRow();
    qint16 dataRowOf(int index) const;
    QString formattedValue(int index, const QVariant& value) const;
    bool readBox(int index, double& value) const;
    void dataChanged(int index);
    void dataFocused(int index);
    void dataLeft(int index);
    int indexOf(QObject* box) const;
    void layOut();

    QLabel* m_header;
    QFrame* m_outer;
    QWidget* m_inner;
    QScrollBar* m_bar;
    QList<Row> m_rows;
    QVariant m_rowCurrency;
    QString m_nameRange;
    qint16 m_nameColumn = 1;
    QString m_dataRange;
    qint16 m_dataColumn = 1;
    qint16 m_nameRow = -1;
    qint16 m_dataRow = -1;
    QString m_name;
    QString m_notANumber;
    QVariant m_enteredValue;
    bool m_busy = false;
};

} // namespace Wxn8_TableWizard2
