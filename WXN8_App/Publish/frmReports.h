#pragma once

#include "platform/xml/XmlNode.h"

#include <QtCore/QPointer>
#include <QtWidgets/QDialog>

#include <functional>
#include <memory>

class QLabel;
class QListWidget;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace WXN8_PlanData {
class OutlineNodeItem;
class PlanData;
} // namespace WXN8_PlanData

namespace WXN8_App::Publish {

/**
 * The Reports window: the template's ready-made reports of the open plan in groups at the left; the chosen report's
 * title, items and description at the right; Print, Preview and Export hand a temporary plan holding exactly the
 * report's items to a publishing job. The open plan is never changed.
 */
class frmReports : public QDialog
{
    Q_OBJECT

public:
    Q_INVOKABLE explicit frmReports(QWidget* parent = nullptr);
    ~frmReports() override;

    /** Takes the template's "reports" resource and fills the panel; selects ReportToSelect, else the first report. */
    Q_INVOKABLE void Init(QObject* Application, const QString& ReportToSelect = QString());
    /** Shows the window modally, as the program shows its dialogs (an unattended run answers it). */
    Q_INVOKABLE void Show(qint32 Modal = 1);

    QTreeWidget* panel() const { return m_panel; }
    QListWidget* items() const { return m_items; }
    QLabel* title() const { return m_title; }
    QLabel* description() const { return m_description; }
    QPushButton* printButton() const { return m_print; }
    QPushButton* previewButton() const { return m_preview; }
    QPushButton* exportButton() const { return m_export; }
    QPushButton* closeButton() const { return m_close; }
    /** The current report's job: a copy of its printjob element with the generated items. */
    platform::xml::XmlNode reportJob() const { return m_job; }
    /** The temporary plan of the current job; the caller owns it. Also used by Print, Preview and Export. */
    std::unique_ptr<WXN8_PlanData::PlanData> BuildReportPlan();

public slots:
    /**
     * An unattended run's answer: "print", "preview" or "export", optionally after a report's id and ":"
     * ("summary:preview"); anything else closes the window.
     */
    void applyAnswer(const QString& answer);

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void LoadReportGroups(const QString& reportToSelect);
    void Panel_ItemClick(QTreeWidgetItem* entry);
    void ShowReportItems();
    bool AddReportListItem(const WXN8_PlanData::OutlineNodeItem* node, bool appendix);
    static QString GetImageKey(qint32 nodeType);
    /** An action element's typed value: its text, or what the application's action engine answers. */
    QVariant evaluate(const platform::xml::XmlNode& element) const;
    void output(qint32 docType, const QString& logName);
    /** Runs the work of a click or choice, keeping the steps of it that failed to be said. */
    void recordingSteps(const std::function<void()>& body);
    /** Says once which steps failed since it last said so. */
    void tellFailedSteps();
    WXN8_PlanData::PlanData* openPlan() const;
    std::shared_ptr<WXN8_PlanData::OutlineNodeItem> appendixNode() const;
    QString appendixID() const;
    void log(const QString& line) const;

    QTreeWidget* m_panel = nullptr;
    QLabel* m_title = nullptr;
    QListWidget* m_items = nullptr;
    QLabel* m_description = nullptr;
    QPushButton* m_print = nullptr;
    QPushButton* m_preview = nullptr;
    QPushButton* m_export = nullptr;
    QPushButton* m_close = nullptr;
    QPointer<QObject> m_application;
    platform::xml::XmlNode m_root;
    platform::xml::XmlNode m_job;
    QString m_tempPlan;
    QStringList m_failedSteps;
};

} // namespace WXN8_App::Publish
