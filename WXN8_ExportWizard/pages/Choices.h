#pragma once

#include <QtCore/QList>
#include <QtCore/QString>
#include <QtWidgets/QWidget>

class QLabel;
class QListWidget;

namespace WXN8_ExportWizard {

/** The format page: the list of export formats with the description of the chosen one. */
class Choices : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(QString ProductName MEMBER ProductName)
    Q_PROPERTY(QString DocumentName MEMBER DocumentName)

public:
    Q_INVOKABLE explicit Choices(QWidget* parent = nullptr);

    QString ProductName;
    QString DocumentName;

    /** Fills the list with every format and selects the first. */
    Q_INVOKABLE void Init();
    Q_INVOKABLE qint32 GetExportType() const;
    /** Takes the first row of that format out of the list. */
    Q_INVOKABLE void HideOption(qint32 ExportType);
    /** Selects that format when the list offers it. */
    void SelectOption(qint32 ExportType);

signals:
    /** A double-click in the list: the wizard moves on. */
    void OnNext();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void showDescription();

    QLabel* m_header;
    QListWidget* m_formats;
    QLabel* m_description;
    QList<qint32> m_types;
    QStringList m_descriptions;
};

} // namespace WXN8_ExportWizard
