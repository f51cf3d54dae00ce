#pragma once

#include "platform/xml/XmlNode.h"

#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtCore/QString>
#include <QtCore/QVariant>

#include <memory>

class QWidget;

namespace WXN8_PlanData {
class IData;
class PlanData;
class PlanOutline;
}
namespace WXN8_Template {
class Template;
}

namespace WXN8_App {

/**
 * What the helper and its windows ask of the running application, by member name: the action dispatcher, the
 * template, the main window and its panes, the open plan and the program's title. Any object with those members
 * serves, so the helper needs no header of the shell.
 */
class AppCalls
{
public:
    explicit AppCalls(QObject* application = nullptr);

    QObject* application() const { return m_application; }
    void setApplication(QObject* application) { m_application = application; }

    /** Application.DoAction with the element and the request (Nothing when null); the element it returns. */
    platform::xml::XmlNode doAction(const platform::xml::XmlNode& source, QObject* request = nullptr) const;
    /** The running template; raises 91 when there is none. */
    WXN8_Template::Template* templ() const;
    /** The template's resource element `item` of the collection `key`; null when the item is missing. Raises 91
     *  when the template has no such collection. */
    platform::xml::XmlNode resourceItem(const QString& key, const QString& item) const;
    /** Application.Desktop as an object and as the window that owns the helper's windows (both may be null). */
    QObject* desktop() const;
    QWidget* desktopWindow() const;
    /** The window a dialog opens over: the active one, else the desktop's (no window is active without a window
     *  manager, or just after a dialog closed), so that the dialog never opens behind the main window. */
    QWidget* dialogOwner() const;
    /** A pane of the desktop by its member name ("PageView", "Navigator"); raises 91 without a desktop. */
    QObject* desktopPane(const QString& name) const;
    /** The open plan (Application.Document.Plandata), or null when no plan is open. */
    std::shared_ptr<WXN8_PlanData::PlanData> plan() const;
    /** The open plan's store with its other settings; raises 91 when no plan is open. */
    std::shared_ptr<WXN8_PlanData::IData> planStore() const;
    /** The open plan's outline; raises 91 when no plan is open. */
    std::shared_ptr<WXN8_PlanData::PlanOutline> planOutline() const;
    /** The program's title: the running edition's product name. */
    QString title() const;

    /** Writes a line to the program's run log. */
    static void log(const QString& line);
    /** A member read by name that holds an object; null for Nothing or Empty. */
    static QObject* objectMember(QObject* object, const QString& name, QVariantList args = {});

private:
    QObject* requireApplication() const;

    QPointer<QObject> m_application;
};

} // namespace WXN8_App
