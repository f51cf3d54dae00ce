#pragma once

#include <QtCore/QString>

#include <memory>

namespace WXN8_Template {
class Template;
}

namespace WXN8_App {

class Application;
class IDesktop;

/**
 * What the shell asks of the plan document, the main window, the plan lifecycle and the start dialog. Their part
 * of the program installs it; until then a launch ends where the start dialog would show or a plan would open.
 */
class PlanLifecycle
{
public:
    virtual ~PlanLifecycle() = default;

    /** The template id recorded in the plan file; raises when the plan cannot be read. */
    virtual QString GetTemplateID(const QString& Filename) = 0;
    /** The registered template that opens a plan written with TemplateID, or nothing. */
    virtual std::shared_ptr<WXN8_Template::Template> FindTemplate(
        const QString& TemplateID, const std::shared_ptr<WXN8_Template::Template>& DefaultTemplate, bool Extended) = 0;

    /** A new main window, not yet built. */
    virtual std::shared_ptr<IDesktop> NewDesktop() = 0;

    virtual bool OpenPlan(Application& application,
                          const QString& Filename,
                          bool UpdateMaster,
                          bool PromptForClose,
                          const std::shared_ptr<WXN8_Template::Template>& DefaultTemplate,
                          int OpenSource) = 0;
    virtual bool StartApp(Application& application, const QString& TemplateID, bool DefaultNew) = 0;
    /** Asks to save a changed plan; false when the user cancels. */
    virtual bool CanClose(Application& application) = 0;
    virtual bool HasDocument(const Application& application) const = 0;
    virtual void ClosePlan(Application& application) = 0;

    /** The installed one, or nullptr. */
    static PlanLifecycle* installed();
    /** Installs `lifecycle` (nullptr: none) and returns the previous one. */
    static PlanLifecycle* install(PlanLifecycle* lifecycle);
};

} // namespace WXN8_App
