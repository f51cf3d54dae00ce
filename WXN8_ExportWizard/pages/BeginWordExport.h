#pragma once

#include <QtCore/QString>
#include <QtWidgets/QWidget>

class QLabel;
class QRadioButton;

namespace WXN8_ExportWizard {

/** The word-processor page: the standard document or its single-file XML form. */
class BeginWordExport : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(QString ProductName MEMBER ProductName)

public:
    Q_INVOKABLE explicit BeginWordExport(QWidget* parent = nullptr);

    QString ProductName;

    Q_INVOKABLE void Init();
    /** The enhanced (XML) form is chosen. */
    Q_INVOKABLE bool Enhanced() const;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    QLabel* m_text;
    QRadioButton* m_standard;
    QRadioButton* m_enhanced;
};

} // namespace WXN8_ExportWizard
