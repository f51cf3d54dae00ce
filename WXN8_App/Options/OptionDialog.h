#pragma once

#include "platform/xml/XmlNode.h"

#include <QtWidgets/QDialog>

#include <memory>

class QPushButton;

namespace WXN8_PlanData {
class IData;
}

namespace WXN8_App::Options {

/**
 * The modal window that holds one option page above OK and Cancel. OK saves the page (each page decides what it
 * writes); Cancel, Esc and the close box save nothing.
 */
class OptionDialog : public QDialog
{
    Q_OBJECT

public:
    OptionDialog(QWidget* page, QWidget* parent = nullptr);

    QWidget* page() const { return m_page; }
    QPushButton* okButton() const { return m_ok; }
    QPushButton* cancelButton() const { return m_cancel; }
    /** Sets the buttons' captions from the program's "options" texts. */
    void setButtonTexts();

    /** Saves the page and closes with Accepted. */
    void ok();

public slots:
    /**
     * An unattended run's answer: "name=value" settings of the page's controls separated by ";", then "ok" or
     * "cancel" (anything else cancels).
     */
    void applyAnswer(const QString& answer);

private:
    QWidget* m_page = nullptr;
    QPushButton* m_ok = nullptr;
    QPushButton* m_cancel = nullptr;
};

/**
 * Opens the program's option dialog `form` ("frmPropsDesktop", "frmPropsTopics", "frmPropsTables",
 * "frmPropsCharts", "frmPropsTreeCharts" with the item type, "frmPropsPrinting") for the application, modally;
 * false when there is no such form.
 */
bool showOptionDialog(const QString& form, QObject* application, qint32 itemType);

/**
 * The print options opened on the view `view` ("table settings" shows the table settings), modally; on the plan
 * store given (a print job's plan), else on the open plan's.
 */
void showPrintOptions(QObject* application,
                      const QString& view,
                      const std::shared_ptr<WXN8_PlanData::IData>& store = nullptr);

/** Builds the dialog as showOptionDialog does, without showing it (for tests and the screenshots). */
std::unique_ptr<OptionDialog> createOptionDialog(const QString& form,
                                                 QObject* application,
                                                 qint32 itemType,
                                                 const std::shared_ptr<WXN8_PlanData::IData>& store = nullptr);

/** The program's resource element `item` of the group `group` (the group itself for an empty item). */
platform::xml::XmlNode resourceElement(const QString& group, const QString& item);

/** Saves a picture of the window into the folder named by WXN8_TEST_SCREENSHOTS, when set. */
void saveTestScreenshot(QWidget& window, const QString& name);

} // namespace WXN8_App::Options
