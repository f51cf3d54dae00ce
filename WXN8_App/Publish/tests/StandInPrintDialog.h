/*
 * Keeps the print settings in plain fields and publishes each as a named Qt property, so code that
 * knows only the names shares storage with code that uses the C++ members. The dialog owns the one
 * control and hands it out by pointer or reference. No property has a notify signal, so a changed
 * value is seen only when read again.
 */
#pragma once

#include <QtCore/QStringList>
#include <QtCore/QVariant>
#include <QtWidgets/QDialog>

namespace publishtest {

/** The print dialog's control as the job reads it, until the dialog joins the program. */
class StandInPrintDialogControl : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString Device MEMBER Device)
    Q_PROPERTY(bool PrintEntirePlan MEMBER PrintEntirePlan)
    Q_PROPERTY(bool UsePrintRange MEMBER UsePrintRange)
    Q_PROPERTY(qint16 PrintRangeFrom MEMBER PrintRangeFrom)
    Q_PROPERTY(qint16 PrintRangeTo MEMBER PrintRangeTo)
    Q_PROPERTY(qint16 FirstPageNumber MEMBER FirstPageNumber)
    Q_PROPERTY(qint16 Copies MEMBER Copies)
    Q_PROPERTY(QVariant SelectedItems MEMBER SelectedItems)
    Q_PROPERTY(qint16 ExportFormat MEMBER ExportFormat)
    Q_PROPERTY(qint32 ContentType MEMBER ContentType)
public:
    using QObject::QObject;

    QString Device;
    bool PrintEntirePlan = true;
    bool UsePrintRange = false;
    qint16 PrintRangeFrom = 0;
    qint16 PrintRangeTo = 0;
    qint16 FirstPageNumber = 0;
    qint16 Copies = 0;
    QVariant SelectedItems;
    qint16 ExportFormat = 0;
    qint32 ContentType = 0;

signals:
    void ButtonClick(const QString& ID);
};

/** The print dialog window: the control, the export file name and the mode the job sets. */
class StandInPrintDialog : public QDialog
{
    Q_OBJECT
    Q_PROPERTY(QString ExportFileName MEMBER ExportFileName)
    Q_PROPERTY(qint32 Mode MEMBER Mode)
    Q_PROPERTY(QObject* PrintPlanDialog1 READ control)

public:
    Q_INVOKABLE explicit StandInPrintDialog(QWidget* parent = nullptr) : QDialog(parent) {}
    // Ignores the argument and keeps only the fact that the call was made.
    Q_INVOKABLE void DeserializeResources(const QVariant&) { resourcesGiven = true; }
    QObject* control() { return &m_control; }
    StandInPrintDialogControl& dialogControl() { return m_control; }

    QString ExportFileName;
    qint32 Mode = 0;
    bool resourcesGiven = false;

private:
    // Being a member, the control is destroyed before the QDialog base and leaves its parent's
    // child list then, so it is not deleted a second time as a child.
    StandInPrintDialogControl m_control{this};
};

} // namespace publishtest
