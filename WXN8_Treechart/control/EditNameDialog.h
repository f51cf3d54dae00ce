#pragma once

#include <QtCore/QHash>
#include <QtCore/QVariant>
#include <QtWidgets/QDialog>

class QLabel;
class QLineEdit;

namespace WXN8_Treechart {

/** Asks for a node's title and subtitle, for a new node or a rename. Its texts come from its resources. */
class EditNameDialog : public QDialog
{
    Q_OBJECT

public:
    explicit EditNameDialog(QWidget* parent = nullptr);

    /** Mode 1 (new) keeps a caption that starts "insert", else reads "Insert Name"; mode 2 reads "Rename".
     *  An organisation chart asks for a name and a title. */
    void Init(qint16 mode, qint16 TreeChartMode);
    QString Title() const;
    void setTitle(const QString& title);
    QString Subtitle() const;
    void setSubtitle(const QString& subtitle);
    void DeserializeResources(const QVariant& ResourceData);

private:
    QString message(const QString& id) const;

    // The texts Init uses, from the messages of the last resources.
    QHash<QString, QString> m_messages;
    QLabel* m_label1 = nullptr;
    QLabel* m_label2 = nullptr;
    QLineEdit* m_title = nullptr;
    QLineEdit* m_subtitle = nullptr;
};

} // namespace WXN8_Treechart
