#pragma once

#include "WXN8_App/Shell/AppManagerDescriptions.h"

#include "platform/com/KeyedCollection.h"

#include <QtWidgets/QWidget>

#include <memory>

class QLabel;
class QListWidget;
class QPushButton;

namespace WXN8_HTMLViewer {
class HTMLViewerBasic;
}

namespace WXN8_App {

class AppManagerApp;

/** The window shown without an edition: one tab per described edition, its description, and Run. */
class frmAppManager : public QWidget
{
    Q_OBJECT

public:
    /** `programFolder` holds "appmanager.xml"; empty means the program's folder. */
    explicit frmAppManager(const QString& programFolder = QString(), QWidget* parent = nullptr);
    ~frmAppManager() override;

    /** Collects the editions and descriptions, builds the tabs and shows the first. */
    void Load();
    /** Shows the tab of that key as if it had been clicked. */
    void ShowTab(const QString& key);
    /** Starts the selected edition: through its launcher, or, for an edition of this version without one, this
     *  program on that edition. */
    void Run();

    const AppManagerDescriptions& descriptions() const { return m_descriptions; }
    /** The HTML last given to the description viewer. */
    QString shownHtml() const { return m_html; }
    /** The installed edition of that key, or nullptr. */
    AppManagerApp* edition(const QString& key) const;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void addOlderEditions(qint16 coreVersion);
    QString selectedKey() const;
    /** The main program beside this one, which starts an edition of this version by its id; empty when the edition
     *  has a launcher of its own or is of an older version. */
    QString ownProgramFor(const AppManagerApp& installed) const;

    QString m_programFolder;
    QString m_html;
    QListWidget* m_tabs = nullptr;
    QWidget* m_panel = nullptr;
    QLabel* m_header = nullptr;
    QLabel* m_image = nullptr;
    WXN8_HTMLViewer::HTMLViewerBasic* m_viewer = nullptr;
    QPushButton* m_run = nullptr;
    com::KeyedCollection<std::shared_ptr<AppManagerApp>> m_editions;
    AppManagerDescriptions m_descriptions;
};

} // namespace WXN8_App
