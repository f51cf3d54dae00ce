#pragma once

#include <QtWidgets/QWidget>

class QCheckBox;
class QLabel;

namespace WXN8_ExportWizard {

/** The last page of every format but the word processor's: open the file or folder afterwards. */
class Finish : public QWidget
{
    Q_OBJECT

public:
    Q_INVOKABLE explicit Finish(QWidget* parent = nullptr);

    Q_INVOKABLE void Init(qint32 ExportType);
    Q_INVOKABLE bool OpenExport() const;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    QLabel* m_text;
    QCheckBox* m_open;
};

} // namespace WXN8_ExportWizard
