#pragma once

#include "WXN8_App/Helper/HelpProject.h"

#include <QtWidgets/QWidget>

class QLineEdit;
class QListWidget;
class QPushButton;
class QTabWidget;
class QTreeWidget;

namespace WXN8_HTMLViewer {
class HTMLViewerBasic;
}

namespace WXN8_App {

/** The help window of one help folder: contents, keyword index and word search beside the topic shown. */
class frmHelp : public QWidget
{
    Q_OBJECT
public:
    enum class Pane { Contents, Index, Search };

    explicit frmHelp(QWidget* parent = nullptr);
    ~frmHelp() override;

    /** Reads the folder; the window tells the user when it holds no help. */
    void setFolder(const QString& folder);
    QString folder() const { return m_project.folder(); }
    const HelpProject& project() const { return m_project; }

    void showPane(Pane pane);
    /** Shows the page mapped to the id, or a note that there is none. */
    void showContext(qint32 contextId);
    /** Shows a page of the folder by name; false when the folder has no such page. */
    bool showPage(const QString& page);
    /** Fills the search results for the words, as the Search pane's button does. */
    void search(const QString& words);
    QString currentPage() const { return m_currentPage; }

    WXN8_HTMLViewer::HTMLViewerBasic* viewer() const { return m_viewer; }

private:
    void fillContents();
    void fillIndex(const QString& filter);
    void showNote(const QString& textId);

    HelpProject m_project;
    bool m_loaded = false;
    QString m_currentPage;
    QTabWidget* m_tabs = nullptr;
    QTreeWidget* m_treContents = nullptr;
    QLineEdit* m_txtKeyword = nullptr;
    QListWidget* m_lstIndex = nullptr;
    QLineEdit* m_txtSearch = nullptr;
    QPushButton* m_cmdSearch = nullptr;
    QListWidget* m_lstResults = nullptr;
    WXN8_HTMLViewer::HTMLViewerBasic* m_viewer = nullptr;
};

} // namespace WXN8_App
