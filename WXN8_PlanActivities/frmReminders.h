#pragma once

#include <QtCore/QStringList>
#include <QtWidgets/QDialog>

class QAction;
class QMenu;
class QPlainTextEdit;
class QToolBar;
class QTreeWidget;
class QTreeWidgetItem;

namespace WXN8_PlanActivities {

class Activity;
class PlanActivities;

/** The reminder list: add, remove, rename in place, filter by state and open a reminder's properties. */
class frmReminders : public QDialog
{
    Q_OBJECT

public:
    enum class ViewFilter { All, Active, Inactive };

    explicit frmReminders(const QString& localeId, QWidget* parent = nullptr);

    /** Takes the list and fills the window; raises when a reminder's repetition has no name. */
    void setActivities(PlanActivities* activities);

    void addActivity();
    void removeActivity();
    void showProperties();
    void setViewFilter(ViewFilter filter);

    /** Closes with an open title edit committed. */
    void done(int result) override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildMenus(const QString& localeId);
    void fillList();
    void fillItem(QTreeWidgetItem* item, Activity& activity);
    bool passesFilter(const Activity& activity) const;
    std::shared_ptr<Activity> selectedActivity() const;
    std::shared_ptr<Activity> activityOf(const QTreeWidgetItem* item) const;
    void showFirstReminderText();
    void showReminderText(const Activity& activity);
    void updateToolBar();
    void titleEdited(QTreeWidgetItem* item, int column);
    void commitEdit();

    PlanActivities* m_activities = nullptr;
    QString m_localeId;
    QStringList m_repeatNames;
    QString m_defaultTitle;
    ViewFilter m_filter = ViewFilter::All;
    bool m_filling = false;
    QToolBar* m_toolBar = nullptr;
    QTreeWidget* m_list = nullptr;
    QPlainTextEdit* m_text = nullptr;
    QMenu* m_activitiesMenu = nullptr;
    QAction* m_add = nullptr;
    QAction* m_remove = nullptr;
    QAction* m_properties = nullptr;
    QAction* m_viewAll = nullptr;
    QAction* m_viewActive = nullptr;
    QAction* m_viewInactive = nullptr;
    QAction* m_toolAdd = nullptr;
    QAction* m_toolRemove = nullptr;
    QAction* m_toolProperties = nullptr;
};

} // namespace WXN8_PlanActivities
