#pragma once

#include <QtCore/QString>
#include <QtWidgets/QWidget>

class QLabel;

namespace Wxn8_TableWizard2 {

/** One block of instruction text, wrapped to the body's width. */
class commonInstruction : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(QString pHeader READ pHeader WRITE setPHeader)

public:
    explicit commonInstruction(QWidget* parent = nullptr);

    QString pHeader() const;
    void setPHeader(const QString& header);

    QLabel* label() const { return m_header; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    QLabel* m_header;
};

} // namespace Wxn8_TableWizard2
