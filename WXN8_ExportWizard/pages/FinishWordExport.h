#pragma once

#include <QtCore/QString>
#include <QtWidgets/QWidget>

class QCheckBox;
class QLabel;

namespace WXN8_ExportWizard {

/** The last page of the word-processor export, with a link to help on working with the document. */
class FinishWordExport : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(QString ProductName MEMBER ProductName)
    Q_PROPERTY(QString DocumentName MEMBER DocumentName)

public:
    Q_INVOKABLE explicit FinishWordExport(QWidget* parent = nullptr);

    QString ProductName;
    QString DocumentName;

    Q_INVOKABLE void Init();
    Q_INVOKABLE bool OpenExport() const;

protected:
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QLabel* m_text;
    QLabel* m_link;
    QLabel* m_conclusion;
    QCheckBox* m_open;
};

} // namespace WXN8_ExportWizard
