#pragma once

#include <QtCore/QString>
#include <QtWidgets/QWidget>

class QLabel;
class QLineEdit;
class QPushButton;

namespace WXN8_ExportWizard {

/** The target page: a file of the chosen format, or a folder for chart pictures. */
class SaveAs : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(QString Filter MEMBER Filter)
    Q_PROPERTY(QString DefaultExt MEMBER DefaultExt)
    Q_PROPERTY(bool SaveFolder MEMBER SaveFolder)
    Q_PROPERTY(QString Path READ Path WRITE setPath)

public:
    Q_INVOKABLE explicit SaveAs(QWidget* parent = nullptr);

    QString Filter;
    QString DefaultExt;
    bool SaveFolder = false;

    Q_INVOKABLE void Init();
    QString Path() const;
    /** Puts the path in the box, with the default extension appended when it does not end in it already. */
    void setPath(const QString& path);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void browse();

    QLabel* m_header;
    QLineEdit* m_filename;
    QPushButton* m_browse;
};

} // namespace WXN8_ExportWizard
