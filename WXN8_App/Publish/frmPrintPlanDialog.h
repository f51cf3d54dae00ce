#pragma once

#include "common/widgets/ResourceReceiver.h"

#include <QtCore/QVariant>
#include <QtWidgets/QDialog>

class QPushButton;

namespace WXN8_App::Publish {

class PrintPlanDialog;

/**
 * The print dialog's window: the choices (`PrintPlanDialog1`) above a bar of buttons, in print or export mode. A
 * button is reported to the holder as ButtonClick with its key ("options", "preview", "print", "export", "help");
 * for an export the window first asks for the file, which it keeps in ExportFileName.
 */
class frmPrintPlanDialog : public QDialog, public common::ResourceReceiver
{
    Q_OBJECT
    Q_PROPERTY(QString ExportFileName MEMBER m_exportFileName)
    Q_PROPERTY(qint32 Mode READ Mode WRITE setMode)
    Q_PROPERTY(QString InitDirectory MEMBER m_initDirectory)
    Q_PROPERTY(QVariant Data MEMBER m_data)
    Q_PROPERTY(QObject* PrintPlanDialog1 READ dialogObject)

public:
    enum Button : int { Options = 1, Preview = 2, Print = 3, Cancel = 4, Export = 5 };

    Q_INVOKABLE explicit frmPrintPlanDialog(QWidget* parent = nullptr);
    ~frmPrintPlanDialog() override;

    qint32 Mode() const { return m_mode; }
    /** 2 sets the window up for exporting, any other value for printing; the body follows. */
    void setMode(qint32 mode);
    PrintPlanDialog* body() const { return m_body; }
    QPushButton* button(Button which) const { return m_buttons[which - 1]; }
    QString exportFileName() const { return m_exportFileName; }
    void setExportFileName(const QString& name) { m_exportFileName = name; }

    /** Asks for the export file of that format; true with ExportFileName set, else false with it empty. */
    Q_INVOKABLE bool GetExportFileName(qint16 ExportFormat);
    Q_INVOKABLE void DeserializeResources(const QVariant& ResourceXML);
    void DeserializeResources(const platform::xml::XmlNode& resourceData) override;

public slots:
    /** An unattended run's answer: a button's key ("print", "preview", "export", "options", "help", "cancel"). */
    void applyAnswer(const QString& answer);

signals:
    void ButtonClick(const QString& ID);

private:
    void press(Button which);
    QObject* dialogObject() const;

    PrintPlanDialog* m_body = nullptr;
    QPushButton* m_buttons[5] = {};
    QString m_exportFileName;
    QString m_initDirectory;
    QVariant m_data;
    qint32 m_mode = 0;
};

} // namespace WXN8_App::Publish
