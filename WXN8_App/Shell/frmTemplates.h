#pragma once

#include <QtWidgets/QDialog>

class QLabel;
class QListWidget;
class QPushButton;

namespace WXN8_Template {
class Template;
}

namespace WXN8_App {

class Application;

/**
 * "Template Manager": the templates users made from their plans for the running edition, listed with their
 * descriptions, exported to a file, imported from one and removed. Only templates in the user's template folder
 * are offered, and removing one deletes only that folder.
 */
class frmTemplates : public QDialog
{
    Q_OBJECT

public:
    explicit frmTemplates(QWidget* parent = nullptr);

    void Init(Application* application);
    /** Whether the manager lists the template for the running edition. */
    static bool listed(const WXN8_Template::Template& templ, const QString& editionId);

    void exportSelected();
    void importTemplate();
    void removeSelected();
    QListWidget* list() const { return m_list; }
    QLabel* description() const { return m_description; }

public slots:
    /** An unattended run's answer: "select=ID", "export", "import", "remove", then "close". */
    void applyAnswer(const QString& answer);

private:
    void fill();
    void showDescription();
    void enableButtons();
    std::shared_ptr<WXN8_Template::Template> selected() const;

    Application* m_application = nullptr;
    QListWidget* m_list = nullptr;
    QLabel* m_description = nullptr;
    QPushButton* m_import = nullptr;
    QPushButton* m_export = nullptr;
    QPushButton* m_remove = nullptr;
};

/** Whether the user may write the template folder and settings that saving and managing templates need. */
bool userMayManageTemplates();

} // namespace WXN8_App
