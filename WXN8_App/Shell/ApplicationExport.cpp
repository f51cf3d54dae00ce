#include "WXN8_App/Shell/Application.h"

#include "WXN8_App/Actions/IProgress.h"
#include "WXN8_App/Helper/AppCalls.h"
#include "WXN8_App/Helper/AppTexts.h"
#include "WXN8_App/Helper/HelpLib.h"
#include "WXN8_App/Library/Library.h"
#include "WXN8_App/Shell/ExportWizardAnswer.h"
#include "WXN8_App/Shell/IDesktop.h"
#include "WXN8_App/Shell/IPublisher.h"
#include "WXN8_App/Shell/ScriptedPrompts.h"
#include "WXN8_App/Shell/ShellPrompts.h"

#include "WXN8_Document/Document.h"
#include "WXN8_Document/WorkbookWrapper.h"
#include "WXN8_ExportWizard/ExportTexts.h"
#include "WXN8_ExportWizard/Wizard.h"
#include "WXN8_PlanData/outline/OutlineNodeItem.h"
#include "WXN8_PlanData/outline/OutlineNodes.h"
#include "WXN8_PlanData/outline/PlanOutline.h"
#include "WXN8_PlanData/plan/PlanData.h"
#include "WXN8_PlanData/plan/PlanDataEnums.h"
#include "WXN8_Template/ItemTypeRules.h"
#include "WXN8_Template/Template.h"
#include "WXN8_Workbook/chart/Chart.h"
#include "Wxn8_Port/PlanRef.h"
#include "Wxn8_Port/document/ImportItem.h"
#include "Wxn8_Port/document/ImportItems.h"
#include "Wxn8_Port/engine/Import.h"
#include "common/SpecialFolder.h"
#include "platform/com/ClassRegistry.h"
#include "platform/com/ComError.h"
#include "platform/com/Dispatch.h"
#include "platform/com/Variant.h"
#include "platform/xml/XmlDocument.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDateTime>
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QScopeGuard>
#include <QtCore/QTimer>

// The export wizard's host: the wizard asks, the publishing object (or the import engine for a plan component)
// exports.

using namespace Qt::StringLiterals;
using namespace WXN8_ExportWizard;

namespace WXN8_App {

namespace {

// Publishing document types the exports use.
constexpr qint32 kHTML = 3;
constexpr qint32 kRTF = 4;
constexpr qint32 kWord = 5;
constexpr qint32 kPDF = 6;
constexpr qint32 kPowerPoint = 9;
constexpr qint32 kWorkbook = 15;
constexpr qint32 kImageJPG = 20;
constexpr qint32 kWordXML = 50;

void go(IPublisher& publisher, const QVariant& items, qint32 docType, const QString& file)
{
    QVariantList args{items, docType, file, com::Missing(), false};
    com::Dispatch::call(&publisher, u"Go"_s, args);
}

} // namespace

void Application::ExportWizard(const QVariant& Plandata)
{
    std::shared_ptr<IPublisher> publisher = PrintObject();
    const auto wizard = com::ClassRegistry::createAs<Wizard>(u"WXN8_ExportWizard.Wizard"_s);
    ExportTexts::hooks().showHelp = [](qint32 contextId, const QString& helpFile) {
        HelpLib::ShowContext(contextId, helpFile.isEmpty() ? HelpLib::programHelpFile() : helpFile);
    };
    auto* given = qobject_cast<WXN8_PlanData::PlanData*>(com::objectOf(Plandata));
    WXN8_PlanData::PlanData* open = m_document ? m_document->Plandata() : nullptr;
    if (!given) {
        wizard->Plandata = open;
        wizard->Rules = m_template ? m_template->ItemTypeRules() : nullptr;
    } else {
        // A report: its own copy of the rules, without numbering, and only the document formats.
        wizard->Plandata = given;
        auto rules = std::make_shared<WXN8_Template::ItemTypeRules>();
        if (m_template && m_template->ItemTypeRules())
            rules->Deserialize(m_template->ItemTypeRules()->Serialize());
        rules->setUseNumbering(false);
        // The report's plan holds all of the plan's data, but only the report's items are its to offer: every
        // other table and chart would show under the groups of items outside the outline.
        rules->setAllowOthers(false);
        rules->setAllowOtherTables(false);
        rules->setAllowOtherCharts(false);
        rules->setAllowOtherTopics(false);
        wizard->Rules = rules;
        wizard->OutlineOnly = true;
        wizard->FormatsOnly = true;
        // The report window's button exports a PDF: the wizard starts there.
        wizard->Report = true;
        wizard->ExportType = Export_PDF;
    }
    // The desktop's documents folder may not exist yet on a new account: it is made, else the home folder is
    // proposed.
    QString documents = common::SpecialFolder::FolderPath(common::SpecialFolder::Personal);
    try {
        Library::MakePath(documents);
    } catch (const com::ComError&) {
        documents = QDir::homePath();
    }
    wizard->Foldername = documents;
    const QString defaultName = m_document ? m_document->DefaultFilename() : QString();
    wizard->Filename = documents + u'/' + QFileInfo(Library::StripExtension(defaultName)).fileName();
    if (m_template) {
        wizard->ProductName = m_template->DefaultProductname();
        wizard->DocumentName = m_template->Title();
    }
    wizard->Init(appLocale(), HelpLib::programHelpFile());
    // Unattended runs answer the wizard as they answer the program's other dialogs.
    if (auto* scripted = dynamic_cast<ScriptedPrompts*>(&ShellPrompts::current())) {
        QTimer::singleShot(0, wizard.get(), [scripted, held = wizard.get()] {
            ExportWizardAnswer answer(*held);
            scripted->ShowDialog(answer.objectName(), answer);
        });
    }
    // Each try runs on a publishing object of its own: a job leaves its state behind.
    wizard->exportOnFinish = [this, publisher, report = given != nullptr, held = wizard.get()]() mutable {
        const std::shared_ptr<IPublisher> job = publisher ? std::move(publisher) : PrintObject();
        if (report)
            job->setUseOutlineNumbers(false);
        return exportChosen(*job, *held);
    };
    if (!wizard->Go()) {
        AppCalls::log(u"Export.Abort"_s);
        return;
    }
    const qint32 type = wizard->ExportType;
    if (wizard->OpenExport && type != Export_Charts && type != Export_Plancomponent)
        Library::ShellOpen(wizard->Filename, QString());
}

bool Application::exportChosen(IPublisher& publisher, WXN8_ExportWizard::Wizard& wizard)
{
    // The target as it was: a write that failed leaves it so (the writer told the user why).
    const QFileInfo before(wizard.Filename);
    const bool existed = before.exists();
    const QDateTime modified = existed ? before.lastModified() : QDateTime();
    const qint64 size = existed ? before.size() : -1;
    switch (wizard.ExportType) {
    case Export_Word:
        AppCalls::log(u"Export.Word"_s);
        AppCalls::log(wizard.WordEnhanced ? u"Export.WordEnhanced"_s : u"Export.WordStandard"_s);
        go(publisher, wizard.GetPublishItems(), wizard.WordEnhanced ? kWordXML : kWord, wizard.Filename);
        break;
    case Export_Excel:
        AppCalls::log(u"Export.Workbook"_s);
        go(publisher, QVariant(), kWorkbook, wizard.Filename);
        break;
    case Export_PDF:
        AppCalls::log(u"Export.PDF"_s);
        go(publisher, wizard.GetPublishItems(), kPDF, wizard.Filename);
        break;
    case Export_RTF:
        AppCalls::log(u"Export.RTF"_s);
        go(publisher, wizard.GetPublishItems(), kRTF, wizard.Filename);
        break;
    case Export_HTML: {
        AppCalls::log(u"Export.HTML"_s);
        QFile transform(QCoreApplication::applicationDirPath() + u"/export.xsl"_s);
        publisher.setProperty("Transform",
                              transform.open(QIODevice::ReadOnly) ? QString::fromUtf8(transform.readAll()) : QString());
        go(publisher, wizard.GetPublishItems(), kHTML, wizard.Filename);
        break;
    }
    case Export_PowerPoint:
        AppCalls::log(u"Export.PowerPoint"_s);
        publisher.setProperty("ContentType", wizard.UseNotes ? 1 : 0);
        go(publisher, wizard.GetPublishItems(), kPowerPoint, wizard.Filename);
        break;
    case Export_Charts:
        AppCalls::log(u"Export.Charts"_s);
        exportCharts(publisher, wizard);
        return true;
    case Export_Plancomponent:
        AppCalls::log(u"Export.PlanComponent"_s);
        // A file that could not be written keeps the wizard open.
        return exportPlanComponent(wizard);
    default:
        return true;
    }
    const QFileInfo after(wizard.Filename);
    return after.exists() && (!existed || after.lastModified() != modified || after.size() != size);
}

void Application::exportCharts(IPublisher& publisher, WXN8_ExportWizard::Wizard& wizard)
{
    const bool folderExisted = QFileInfo(wizard.Foldername).isDir();
    Library::MakePath(wizard.Foldername);
    WXN8_PlanData::PlanData* plan = m_document ? m_document->Plandata() : nullptr;
    const auto outline = plan ? plan->Outline() : nullptr;
    const auto qualified = outline ? outline->QualifiedItems() : nullptr;
    WXN8_Workbook::Chart* view = m_document && m_document->Workbook() ? m_document->Workbook()->chartView() : nullptr;
    QStringList written;
    bool failed = false;
    for (const auto& node : qualified ? qualified->items() : QList<std::shared_ptr<WXN8_PlanData::OutlineNodeItem>>()) {
        if (!node || node->NodeType() != WXN8_PlanData::nodeChart)
            continue;
        // The chart's title names its file; a title that could leave the folder is made plain first.
        QString name = node->Title();
        name.replace(u'/', u'_').replace(u'\\', u'_');
        if (name.isEmpty() || name == u"."_s || name == u".."_s)
            name = node->ID();
        const QString target = wizard.Foldername + u'/' + name + u".jpg"_s;
        const bool existed = QFileInfo::exists(target);
        go(publisher, com::fromObject(std::static_pointer_cast<QObject>(node)), kImageJPG, target);
        // A picture that could not be written (the job said why) ends the export, which takes back what it wrote.
        if (view && !view->PublishError().isEmpty()) {
            failed = true;
            break;
        }
        if (!existed && QFileInfo::exists(target))
            written << target;
    }
    if (failed) {
        for (const QString& file : std::as_const(written))
            QFile::remove(file);
        if (!folderExisted)
            QDir().rmdir(wizard.Foldername);
        AppCalls::log(u"Export.Charts.Failed"_s);
        return;
    }
    if (wizard.OpenExport)
        Library::ShellOpen(wizard.Foldername, QString());
}

namespace {

/** The outline items the wizard chose: a list of items, or the whole item list. */
QList<std::shared_ptr<WXN8_PlanData::OutlineNodeItem>> chosenNodes(const QVariant& items)
{
    QList<std::shared_ptr<WXN8_PlanData::OutlineNodeItem>> nodes;
    if (const auto list = std::dynamic_pointer_cast<WXN8_PlanData::OutlineNodes>(com::objectRefOf(items)))
        return list->items();
    for (const QVariant& item : items.toList()) {
        if (auto node = std::dynamic_pointer_cast<WXN8_PlanData::OutlineNodeItem>(com::objectRefOf(item)))
            nodes << node;
    }
    return nodes;
}

} // namespace

bool Application::exportPlanComponent(WXN8_ExportWizard::Wizard& wizard)
{
    Actions::IProgress* bar = m_desktop ? m_desktop->ProgressBar() : nullptr;
    const auto progress = [bar](qint16 percent) {
        if (bar)
            bar->setPercentFinished(percent);
    };
    if (bar)
        bar->Start();
    const auto done = qScopeGuard([this, bar] {
        m_portEngine.reset();
        if (bar)
            bar->Finish();
    });
    // The plan is both ends: its items are written as they are, each as a new item.
    const auto plan = Wxn8_Port::borrowed(m_document ? m_document->Plandata() : nullptr);
    const auto engine = PortEngine();
    engine->setSourcePlandata(plan);
    engine->setTargetPlandata(plan);
    engine->Init();
    progress(10);
    QSet<QString> chosen;
    for (const auto& node : chosenNodes(wizard.GetPublishItems())) {
        // A table of a word-processor plan's appendix ("appendix.table") is its table once more: it goes in once.
        const QString item = node->NodeType() == WXN8_PlanData::nodeTable ? node->ID().section(u'.', -1) : node->ID();
        if (chosen.contains(item))
            continue;
        chosen.insert(item);
        try {
            const auto entry = engine->Items()->Add(node, {}, false, true);
            entry->setImport(true);
            entry->setAddAsNew(true);
        } catch (const com::ComError&) {
            // An item that cannot be added is left out.
        }
    }
    progress(20);
    if (WXN8_Document::WorkbookWrapper* workbook = m_document ? m_document->Workbook() : nullptr)
        workbook->SaveTableData();
    progress(30);
    if (bar)
        bar->StartSubTask(50);
    qint32 options = WXN8_PlanData::sxmlPlanComponent;
    if (!wizard.IncludeFormulas)
        options |= WXN8_PlanData::sxmlValuesOnly;
    platform::xml::XmlDocument document;
    QString error;
    try {
        document.loadXML(engine->Serialize(options, 1, u"planitem"_s));
    } catch (const com::ComError& failed) {
        // What could not be written is said: the wizard stays open for another try.
        error = failed.description();
    }
    if (bar)
        bar->EndSubTask();
    progress(80);
    if (!error.isEmpty() || !document.save(wizard.Filename, &error)) {
        ShellPrompts::current().Message(u"ExportWizard"_s,
                                        appText(u"misc"_s, u"prompt_exportcomponentfailed"_s)
                                            .replace(u"#filename#"_s, QDir::toNativeSeparators(wizard.Filename))
                                            .replace(u"#reason#"_s, error),
                                        ShellPrompts::Icon::Critical);
        return false;
    }
    progress(90);
    return true;
}

} // namespace WXN8_App
