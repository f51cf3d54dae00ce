#pragma once

#include "WXN8_Diag/IComponent.h"

#include <QtWidgets/QWidget>

#include <functional>
#include <memory>

class QLabel;
class QLineEdit;
class QTreeWidget;

namespace WXN8_Diag {

/**
 * The diagnostics: one row per component (name, status, file, version), the edition's and the program's recorded
 * versions, and the report of both as XML, saved on the desktop or handed to the mail program.
 */
class WXN8_VersionChecker : public QWidget
{
    Q_OBJECT

public:
    explicit WXN8_VersionChecker(QWidget* parent = nullptr);

    /** Writes the report to the user's cache folder and opens a new mail with it attached ("xdg-email --attach"). */
    void EmailReport();
    /** Writes the report to the desktop as "report.xml" and says so. */
    void SaveReport();
    /** The report: a "dependencies" element with the versions and one "File" element per row, status as text. */
    QString GetReport() const;
    /** Checks every component of the installation, in order, after clearing the list. */
    void TestComponents(const QString& strEditionID);
    /** Checks one component into a new row: a missing file, else what its test found. */
    void CheckComponent(IComponent& component);

    /** Where messages go; a message box unless set (tests set one). */
    void setMessageHook(std::function<void(const QString&)> hook) { m_message = std::move(hook); }
    /** The texts of a row: name, status, file, version. */
    QStringList row(int index) const;
    int rowCount() const;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    QString writeReport(const QString& folder) const;
    void say(const QString& text);

    QTreeWidget* m_list = nullptr;
    QLabel* m_versionLabel = nullptr;
    QLineEdit* m_version = nullptr;
    QLabel* m_coreLabel = nullptr;
    QLineEdit* m_coreVersion = nullptr;
    std::function<void(const QString&)> m_message;
};

} // namespace WXN8_Diag
