/*
 * Keeps one process-wide record of the wizard's document, page node, step ID and help file, and
 * hands it out through static calls. The accessors form a chain: planSettings() asks data(), which
 * asks plan(), which asks document(), and the first missing link raises ObjectVariableNotSet. Some
 * setters pass the same value on to TableWizard, so that the two contexts agree. Resource texts
 * take a second path: refreshResourceContext() has to set locale and folder before pageItem() can
 * read the current template's texts.
 */
#include "Wxn8_SettingRZK/context/SettingSteps.h"

#include "Wxn8_TableWizard2/TableWizard.h"

#include "WXN8_Document/Document.h"
#include "WXN8_PlanData/interfaces/IData.h"
#include "WXN8_PlanData/plan/PlanData.h"
#include "WXN8_Template/Template.h"
#include "common/Resources.h"
#include "common/ResourcesGlobal.h"
#include "platform/com/ClassRegistry.h"
#include "platform/com/ComError.h"

#include <QtCore/QFileInfo>

namespace Wxn8_SettingRZK {

WXN8_REGISTER_CLASS("Wxn8_SettingRZK.SettingSteps", SettingSteps);

namespace {

// Only the address is used: resourcesGlobal() passes it to moduleFolder(). The value 0 has no
// meaning.
const int anchor = 0;

struct Context
{
    std::shared_ptr<WXN8_Document::Document> document;
    platform::xml::XmlNode node;
    QString currentStep;
    QString helpFile;
};

Context& context()
{
    // Built on the first call and kept until the process ends, so the document stays referenced
    // until release() or the setter lets it go.
    static Context value;
    return value;
}

} // namespace

SettingSteps::SettingSteps(QObject* parent) : QObject(parent)
{
    setObjectName(QStringLiteral("SettingSteps"));
}

std::shared_ptr<WXN8_Document::Document> SettingSteps::pSettingStepsDocument()
{
    return context().document;
}

void SettingSteps::setPSettingStepsDocument(std::shared_ptr<WXN8_Document::Document> document)
{
    // Copied before the move below; in the other order this context would be left with an empty
    // pointer.
    context().document = document;
    Wxn8_TableWizard2::TableWizard::setPTableWizardDocument(std::move(document));
}

platform::xml::XmlNode SettingSteps::pSettingStepsContextNode()
{
    return context().node;
}

void SettingSteps::setPSettingStepsContextNode(const platform::xml::XmlNode& node)
{
    // TableWizard's node stays as it was; setContextNodes() changes both.
    context().node = node;
}

void SettingSteps::setContextNodes(const platform::xml::XmlNode& node)
{
    context().node = node;
    Wxn8_TableWizard2::TableWizard::setPTableWizardContextNode(node);
}

QString SettingSteps::currentStepID()
{
    return context().currentStep;
}

void SettingSteps::setCurrentStepID(const QString& id)
{
    context().currentStep = id;
}

WXN8_Document::Document& SettingSteps::document()
{
    if (!context().document)
        com::raise(com::ComError::ObjectVariableNotSet);
    return *context().document;
}

WXN8_PlanData::PlanData& SettingSteps::plan()
{
    WXN8_PlanData::PlanData* plan = document().Plandata();
    if (!plan)
        com::raise(com::ComError::ObjectVariableNotSet);
    return *plan;
}

WXN8_PlanData::IData& SettingSteps::data()
{
    const auto data = plan().Data();
    if (!data)
        com::raise(com::ComError::ObjectVariableNotSet);
    return *data;
}

WXN8_PlanData::IcolPlanSettings& SettingSteps::planSettings()
{
    const auto settings = data().PlanSettings();
    if (!settings)
        com::raise(com::ComError::ObjectVariableNotSet);
    return *settings;
}

common::ResourcesGlobal& SettingSteps::resourcesGlobal()
{
    // Constructed once. A refresh changes the locale and folder of this same object, so references
    // handed out earlier see the change too.
    static common::ResourcesGlobal global(QStringLiteral("SettingRZK"), common::ResourcesGlobal::moduleFolder(&anchor));
    return global;
}

void SettingSteps::refreshResourceContext()
{
    refreshResourceContext(document());
}

QString SettingSteps::regionalLocale()
{
    const auto templ = document().Template();
    // A missing template gives an empty locale here, while refreshResourceContext() raises an
    // error for it.
    return templ ? common::Resources::regionalLocale(templ->Locale()) : QString();
}

void SettingSteps::refreshResourceContext(WXN8_Document::Document& document)
{
    const auto templ = document.Template();
    if (!templ)
        com::raise(com::ComError::ObjectVariableNotSet);
    resourcesGlobal().setLocaleID(common::Resources::regionalLocale(templ->Locale()));
    // A template made from a plan holds no texts of its own: they come from the template below it that has them.
    QString folder = templ->Path();
    // The .xml name is tried before the .xmlc one and the first hit ends the search; when neither
    // is found, the template's own path stays.
    for (const QString& name : {QStringLiteral("SettingRZK.xml"), QStringLiteral("SettingRZK.xmlc")}) {
        const QString found = templ->ResourceFile(name, true);
        if (!found.isEmpty()) {
            folder = QFileInfo(found).path();
            break;
        }
    }
    resourcesGlobal().setResourceFolder(folder);
}

std::shared_ptr<common::Resources> SettingSteps::freshResources()
{
    return resourcesGlobal().GetResources();
}

std::shared_ptr<common::Resources> SettingSteps::pageItem(const QString& id)
{
    return freshResources()->resources(id);
}

QString SettingSteps::helpFile()
{
    return context().helpFile;
}

void SettingSteps::setHelpFile(const QString& path)
{
    context().helpFile = path;
}

void SettingSteps::release()
{
    // The step ID and help file are left as they are. Both contexts let go of the document, since
    // a shared pointer left in either would keep it alive.
    context().document.reset();
    context().node = platform::xml::XmlNode();
    Wxn8_TableWizard2::TableWizard::setPTableWizardDocument(nullptr);
    Wxn8_TableWizard2::TableWizard::setPTableWizardContextNode(platform::xml::XmlNode());
}

QObject* SettingSteps::documentObject() const
{
    // A borrowed pointer, null when no document is set; the shared pointer goes on owning the
    // object.
    return context().document.get();
}

} // namespace Wxn8_SettingRZK
