#pragma once

#include "common/widgets/ResourceReceiver.h"

#include <QtCore/QVariant>
#include <QtWidgets/QWidget>

class QComboBox;
class QGridLayout;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace WXN8_App::Publish {

/**
 * The choices of the print dialog: printer, copies, whole plan or chosen items, first page and page range when
 * printing; format and content when exporting. It prints nothing: its holder answers its events with the printers,
 * the printer set-up and the item chooser, and reads the choices by name.
 */
class PrintPlanDialog : public QWidget, public common::ResourceReceiver
{
    Q_OBJECT
    Q_PROPERTY(qint32 Mode READ Mode WRITE setMode)
    Q_PROPERTY(qint16 ExportFormat READ ExportFormat)
    Q_PROPERTY(bool PrintEntirePlan READ PrintEntirePlan)
    Q_PROPERTY(qint16 FirstPageNumber READ FirstPageNumber)
    Q_PROPERTY(QString Device READ Device)
    Q_PROPERTY(bool UsePrintRange READ UsePrintRange)
    Q_PROPERTY(qint16 Copies READ Copies)
    Q_PROPERTY(qint16 PrintRangeFrom READ PrintRangeFrom)
    Q_PROPERTY(qint16 PrintRangeTo READ PrintRangeTo)
    Q_PROPERTY(QVariant SelectedItems READ SelectedItems WRITE setSelectedItems)
    Q_PROPERTY(qint32 ContentType READ ContentType WRITE setContentType)

public:
    enum Box : int { FirstPage = 0, From = 1, To = 2, CopiesBox = 3 };

    explicit PrintPlanDialog(QWidget* parent = nullptr);
    ~PrintPlanDialog() override;

    /** 1 print, 2 export, 0 until set; a new value arranges the frames and asks the holder for its lists. */
    qint32 Mode() const { return m_mode; }
    void setMode(qint32 mode);
    /** The chosen format's value (3 HTML, 4 RTF, 5 document, 6 PDF, 9 presentation, 50 XML document). */
    qint16 ExportFormat() const;
    bool PrintEntirePlan() const;
    /** 1 when the box holds no number. */
    qint16 FirstPageNumber() const;
    /** The chosen printer; empty when none is listed. */
    QString Device() const;
    bool UsePrintRange() const;
    /** 0 for an empty box. */
    qint16 Copies() const;
    /** -1 for all pages. */
    qint16 PrintRangeFrom() const;
    /** -1 for all pages or an empty box. */
    qint16 PrintRangeTo() const;
    /** The keys of the chosen items (a collection); nothing until Modify... or the holder sets one. */
    QVariant SelectedItems() const { return m_selectedItems; }
    void setSelectedItems(const QVariant& items) { m_selectedItems = items; }
    /** 0 "Default", 1 "Notes"; any value but 1 chooses "Default". */
    qint32 ContentType() const;
    void setContentType(qint32 type);
    /** Applies a resource element to the dialog's own controls. */
    Q_INVOKABLE void DeserializeResources(const QVariant& ResourceXML);
    void DeserializeResources(const platform::xml::XmlNode& resourceData) override;
    /** The dialog's controls, for resource appliers. */
    QList<QObject*> Controls() const;

    /** The four number boxes: first page, from, to and copies. */
    QLineEdit* numberBox(Box box) const { return m_boxes[box]; }
    QComboBox* printerList() const { return m_printers; }
    QComboBox* formatList() const { return m_formats; }
    QComboBox* contentList() const { return m_contents; }

signals:
    void GetPrintDevices(QVariant& colDevices, QString& CurrDevice);
    void GetExportFormats(QVariant& colExportFormats, QVariant& currFormat);
    void ShowPrinterSetup();
    void ShowSelectItems(QVariant& colSelectedItems);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void enterPrintMode();
    void enterExportMode();
    void chooseRange(bool pages);
    void modifySelection();
    void leaveBox(Box box);
    qint16 boxValue(Box box) const;
    void showValue(Box box, qint16 value);

    qint32 m_mode = 0;
    QVariant m_selectedItems;
    QGridLayout* m_grid = nullptr;
    QGroupBox* m_framePrinter = nullptr;
    QGroupBox* m_framePrintWhat = nullptr;
    QGroupBox* m_framePageOptions = nullptr;
    QGroupBox* m_frameExportFormat = nullptr;
    QComboBox* m_printers = nullptr;
    QComboBox* m_formats = nullptr;
    QComboBox* m_contents = nullptr;
    QRadioButton* m_entirePlan = nullptr;
    QRadioButton* m_selection = nullptr;
    QPushButton* m_modify = nullptr;
    QRadioButton* m_allPages = nullptr;
    QRadioButton* m_pages = nullptr;
    QLineEdit* m_boxes[4] = {};
};

} // namespace WXN8_App::Publish
