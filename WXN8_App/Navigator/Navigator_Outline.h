#pragma once

#include "WXN8_App/Actions/IComponent.h"
#include "WXN8_App/Helper/AppCalls.h"

#include <QtWidgets/QWidget>

#include <memory>

namespace WXN8_Outline {
class SuperOutline;
}
namespace WXN8_PlanData {
class PlanData;
}

namespace WXN8_App::Navigator {

class OutlineMembers;

/**
 * The plan-outline page of the navigator pane: the plan's outline with its tool bar and pop-up commands. A click
 * shows the item in the page view; the outline's Properties, Print and Preview act on the selected entry, which can
 * also be exported to a file or mailed as a shared-data file.
 */
class Navigator_Outline : public QWidget, public Actions::IComponent
{
    Q_OBJECT

public:
    explicit Navigator_Outline(QWidget* parent = nullptr);
    ~Navigator_Outline() override;

    /** The navigator as the component that receives command keys. */
    Actions::IComponent* Component() { return this; }
    /** The outline control as callers by name see it: its members and its inner tree's. */
    Q_INVOKABLE QObject* Outline() const;
    WXN8_Outline::SuperOutline* superOutline() const { return m_outline; }
    /** Sets the outline up for the application's template and follows its plan openings; binds an already open
     *  plan at once. */
    Q_INVOKABLE void Init(QObject* AppObject);
    /** Mails the selected entry to Address as a shared-data file; nothing when no entry is selected. */
    Q_INVOKABLE void SendTo(const QString& Address);
    /** Opens the property dialog of the item the page view shows, by the selected entry's kind. */
    Q_INVOKABLE void EditProperties();
    /** Exports the selected entry to a file the user chooses. */
    Q_INVOKABLE void ExportCurrentItem();
    Q_INVOKABLE void PrintCurrentItem(bool PreviewOnly = false);

    /** "File_Print", "Print_CurrentItem", "Edit_Properties", "Delete_CurrentItem" and "Edit_Delete", compared
     *  exactly; true for those, false for any other key. */
    QVariant DoAction(const QString& key, const QVariant& info = QVariant()) override;
    bool ActionAvailable(const QString& key) override;

    /** Where SendTo writes its file: a new folder in `tempFolder`, the title made safe for a file name. */
    static QString sendToPath(const QString& tempFolder, const QString& title, const QString& fallback);

protected:
    void resizeEvent(QResizeEvent* event) override;

private slots:
    void afterOpen();

private:
    QString selectedItem() const;
    /** Runs a fresh publishing object on the selected entry and releases it whatever happens. */
    void publish(const QVariant& DocType, const QString& ExportFile, bool printing);

    AppCalls m_app;
    WXN8_Outline::SuperOutline* m_outline;
    OutlineMembers* m_members;
    std::shared_ptr<WXN8_PlanData::PlanData> m_plan;
    QMetaObject::Connection m_appConnection;
};

} // namespace WXN8_App::Navigator
