#pragma once

#include <QtCore/QString>
#include <QtCore/QVariant>
#include <QtWidgets/QWidget>

class QComboBox;
class QLabel;

namespace Wxn8_TableWizard2 {

/** A question answered from a drop-down list: a header and the list; the chosen position is logged and remembered. */
class commonList : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(QString pHeader READ pHeader WRITE setPHeader)
    Q_PROPERTY(qint16 pOptionIndex READ pOptionIndex WRITE setPOptionIndex)
    Q_PROPERTY(QVariant pStringArray READ pStringArray WRITE setPStringArray)

public:
    explicit commonList(QWidget* parent = nullptr);

    QString pHeader() const;
    void setPHeader(const QString& header);
    /** The chosen position, from 0. */
    qint16 pOptionIndex() const { return m_chosen; }
    /** Stores the position, then selects that item as a click would; error 9 when there is none. */
    void setPOptionIndex(qint16 index);
    QVariant pStringArray() const { return m_texts; }
    void setPStringArray(const QVariant& texts);

    QComboBox* list() const { return m_list; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void listClicked(int position);
    void layOut();

    QLabel* m_header;
    QComboBox* m_list;
    QVariant m_texts;
    qint16 m_chosen = 0;
};

} // namespace Wxn8_TableWizard2
