#pragma once

#include <QtCore/QStringList>
#include <QtWidgets/QDialog>

class QLabel;
class QListWidget;

namespace WXN8_App::Collaborate {

/**
 * The kinds of plan-wide data to share beside the items (plan properties, option groups, reminders, the team),
 * ticked in a list. It is hidden, not closed, so its ticks stay while the collaboration dialog is open.
 */
class frmCollaborateAdvanced : public QDialog
{
    Q_OBJECT
public:
    explicit frmCollaborateAdvanced(QWidget* parent = nullptr);

    bool IncludeTopics = true;
    bool IncludeOrgCharts = false;
    bool IncludePyramids = false;

    /** Shows or hides the kinds the template allows. */
    void Init();
    /** Whether the kind at a position (1 to 9) is ticked. */
    bool isChecked(int position) const;
    bool isShown(int position) const;
    /** The data-group number the kind at a position shares. */
    static qint32 groupOf(int position);
    QListWidget* list() const { return m_list; }
    QLabel* description() const { return m_description; }

protected:
    void reject() override;

private:
    QListWidget* m_list;
    QLabel* m_description;
    QStringList m_descriptions;
};

} // namespace WXN8_App::Collaborate
