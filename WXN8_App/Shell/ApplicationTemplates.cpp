// Saving the open plan as a template of the user's own.
#include "WXN8_App/Shell/Application.h"

#include "WXN8_App/Helper/AppCalls.h"
#include "WXN8_App/Helper/AppTexts.h"
#include "WXN8_App/Shell/ShellPrompts.h"
#include "WXN8_App/Shell/frmSaveTemplate.h"
#include "WXN8_App/Shell/frmTemplates.h"
#include "WXN8_Document/Document.h"
#include "WXN8_Document/WorkbookWrapper.h"
#include "WXN8_PlanData/docstore/WordDocConversion.h"
#include "WXN8_PlanData/interfaces/IData.h"
#include "WXN8_PlanData/interfaces/IcolOtherPlanElements.h"
#include "WXN8_PlanData/interfaces/IcolOtherSettings.h"
#include "WXN8_PlanData/interfaces/IcolPlanSettings.h"
#include "WXN8_PlanData/interfaces/IcolTaskStatuses.h"
#include "WXN8_PlanData/items/PlanStringItem.h"
#include "WXN8_PlanData/items/ValueItem.h"
#include "WXN8_PlanData/plan/PlanData.h"
#include "WXN8_Template/GlobalTemplates.h"
#include "WXN8_Template/Template.h"
#include "platform/com/ComError.h"
#include "platform/com/Variant.h"
#include "platform/xml/XmlDocument.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QScopeGuard>

#include <cstdio>

using namespace Qt::Literals::StringLiterals;

namespace WXN8_App {

namespace {

// A setting that is absent reads as empty text, so callers need no null check of their own.
QString settingText(const std::shared_ptr<WXN8_PlanData::ValueItem>& item)
{
    return item ? com::CStr(item->Value()) : QString();
}

// Empties the first page of a collection counted from 1. A missing or empty collection is left as
// it is, and Save hands the changed item back to the collection.
void blankFirst(const std::shared_ptr<WXN8_PlanData::IcolOtherPlanElements>& pages)
{
    if (!pages || pages->Count() < 1)
        return;
    std::shared_ptr<WXN8_PlanData::PlanStringItem> first = pages->ItemByIndex(1);
    if (!first)
        return;
    first->setValue(QString());
    pages->Save(first);
}

} // namespace

// Works in three stages. First the template is found or made and the user confirms it in the
// dialog; then its folder, appdata.xml and seed workbook are written; last the plan is written as
// default.xml, opened again as a plan and stripped of what the user excluded. The open plan's own
// store is only read for the seed: the removals are made in the copy.
void Application::SaveAsTemplate()
{
    using WXN8_PlanData::prefMisc;
    using WXN8_PlanData::prefPlan;
    if (!m_document || !m_document->Plandata() || !m_template)
        return;
    if (!userMayManageTemplates()) {
        ShellPrompts::current().Message(u"insufficientpermissions"_s,
                                        appText(u"saveastemplate"_s, u"insufficientpermissions"_s),
                                        ShellPrompts::Icon::Information);
        return;
    }
    const std::shared_ptr<WXN8_PlanData::IData> store = m_document->Plandata()->Data();
    // The plan's id becomes the template's id. Saving the same plan again therefore meets its
    // earlier template and asks whether to overwrite it.
    const QString planId = settingText(store->OtherSettings()->Item(prefPlan, u"PlanID"_s));
    // The id becomes the last folder name of the template's path, so it is checked before any path
    // is built from it.
    if (!WXN8_Template::Template::isSafeTemplateId(planId))
        com::raise(com::ComError::InvalidProcedureCall, u"SaveAsTemplate"_s, planId);

    auto& global = WXN8_Template::GlobalTemplates::instance();
    global.InitTemplates();
    std::shared_ptr<WXN8_Template::Template> templ;
    try {
        if (global.Templates() && global.Templates()->contains(planId))
            templ = global.Templates()->item(planId);
    } catch (const std::exception&) {
    }
    // Only a template of the user's own is ever rewritten.
    if (templ && !templ->IsUserTemplate())
        com::raise(com::ComError::PermissionDenied, u"SaveAsTemplate"_s, planId);
    const bool isNew = !templ;
    if (isNew) {
        templ = std::make_shared<WXN8_Template::Template>();
        // The new template starts as a copy of the running one, made through its serialised form.
        // Init comes after the copying and gives it an id and a folder of its own.
        templ->Deserialize(QVariant::fromValue(m_template->Serialize()));
        templ->setCanRemove(true);
        templ->Init(planId, WXN8_Template::Template::userTemplatesFolder() + u'/' + planId);
    } else {
        QString prompt = appText(u"misc"_s, u"prompt_overwritetemplate"_s);
        prompt.replace(u"#template#"_s, templ->Title());
        if (!ShellPrompts::current().Confirm(u"prompt_overwritetemplate"_s, prompt, ShellPrompts::Icon::Question))
            return;
    }
    // Set before the dialog opens, because the dialog works on this very template.
    templ->setTitle(settingText(store->PlanSettings()->Item(u"PlanTitle"_s)));
    templ->setParent(m_template);
    templ->setParentID(m_template->ID());

    frmSaveTemplate dialog(AppCalls(this).dialogOwner());
    dialog.Init(templ.get());
    AppCalls::log(u"SaveAsTemplate.Load"_s);
    ShellPrompts::current().ShowDialog(u"frmSaveTemplate"_s, dialog);
    if (!dialog.OK()) {
        AppCalls::log(u"SaveAsTemplate.Cancel"_s);
        return;
    }
    AppCalls::log(u"SaveAsTemplate.OK"_s);
    // Pairs each exclusion with its name in the log. An excluded cover page is logged as
    // ExcludeCoverpage with -1, one that is kept with 0.
    const std::pair<frmSaveTemplate::Exclusion, const char16_t*> lines[] = {
        {frmSaveTemplate::TopicData, u"ExcludeTopicData"},
        {frmSaveTemplate::Coverpage, u"ExcludeCoverpage"},
        {frmSaveTemplate::TableData, u"ExcludeTableData"},
        {frmSaveTemplate::Legalpage, u"ExcludeLegalpage"},
        {frmSaveTemplate::WizardStatus, u"ExcludeWizardStatus"},
        {frmSaveTemplate::PlanActivities, u"ExcludePlanActivities"},
        {frmSaveTemplate::StartingDate, u"ExcludeStartingDate"},
        {frmSaveTemplate::PlanTitle, u"ExcludePlanTitle"}};
    for (const auto& [which, name] : lines)
        AppCalls::log(u"SaveAsTemplate."_s + QString::fromUtf16(name) + u'\t' +
                      (dialog.Exclude(which) ? u"-1"_s : u"0"_s));
    // Records only whether the description is empty, not its text.
    AppCalls::log(u"SaveAsTemplate.DescriptionIsBlan\t"_s + (templ->Description().isEmpty() ? u"-1"_s : u"0"_s));

    // A new template is registered once its folder exists: a cancelled dialog leaves no entry behind.
    if (!QDir().mkpath(templ->Path()))
        com::raise(com::ComError::PermissionDenied, u"SaveAsTemplate"_s, templ->Path());
    if (isNew)
        templ->RegisterForUser();
    QString message;
    if (!templ->Serialize().save(templ->ResourceFile(u"appdata.xml"_s, false), &message))
        com::raise(com::ComError::PermissionDenied, u"SaveAsTemplate"_s, message);
    // Only topic and table content are left out while the plan is serialised, by adding their
    // flags. The other exclusions are carried out later on the reopened seed.
    qint32 options = 0;
    if (dialog.Exclude(frmSaveTemplate::TopicData))
        options += WXN8_PlanData::sxmlExcludeTopicContent;
    if (dialog.Exclude(frmSaveTemplate::TableData))
        options += WXN8_PlanData::sxmlExcludeTableContent;
    WXN8_Document::WorkbookWrapper* workbook = m_document->Workbook();
    if (workbook)
        workbook->SaveTableData();
    // The plan's figures and the rows added to its tables live in its workbook: new plans start from a copy of it,
    // unless the table data is left out and the workbook of the template's parent serves.
    const QString seedBook = templ->ResourceFile(u"default."_s + templ->WorkbookExtension(), false);
    if (workbook && !dialog.Exclude(frmSaveTemplate::TableData)) {
        // The copy is first written under a second name and then renamed, so the seed book of an
        // earlier save is not overwritten piecemeal. If the rename fails, the extra file is
        // removed before the error is raised.
        const QString written = seedBook + u".new"_s;
        workbook->Save(written);
        if (std::rename(QFile::encodeName(written).constData(), QFile::encodeName(seedBook).constData()) != 0) {
            QFile::remove(written);
            com::raise(com::ComError::PermissionDenied, u"SaveAsTemplate"_s, seedBook);
        }
    } else {
        // Also clears away a book left by an earlier save of this template, which would otherwise
        // still seed new plans with table data.
        QFile::remove(seedBook);
    }
    // A plan kept in a word-processor document is first written as a plan file of its edition, the form of a seed.
    WXN8_PlanData::PlanData converted;
    std::shared_ptr<WXN8_PlanData::IData> source = store;
    if (m_document->Plandata()->PlanDataStorage() == u"WXNWordDoc"_s) {
        const QString file = TempFolder() + u"/template-seed.xml"_s;
        // The intermediate file is deleted when the block ends, also when the conversion or the
        // opening raises an error.
        const auto removeFile = qScopeGuard([&file] { QFile::remove(file); });
        WXN8_PlanData::WordDocConversion::savePlanFile(
            *m_document->Plandata(), m_template->ResourceFile(u"default.xml"_s, true), file);
        if (!converted.OpenPlan(file))
            com::raise(com::ComError::PathNotFound, u"SaveAsTemplate"_s, file);
        source = converted.Data();
    }
    platform::xml::XmlDocument seedText;
    // The serialised plan is parsed before it is saved, so text that is not well-formed XML raises
    // an error here and does not reach default.xml.
    if (!seedText.loadXML(source->Serialize(options, 0)))
        com::raise(com::ComError::InvalidProcedureCall, u"SaveAsTemplate"_s, seedText.parseError().reason());
    const QString seedFile = templ->ResourceFile(u"default.xml"_s, false);
    if (!seedText.save(seedFile, &message))
        com::raise(com::ComError::PermissionDenied, u"SaveAsTemplate"_s, message);

    // The seed is opened as a plan of its own, so the edits that follow go through the same
    // collections as in the open plan.
    WXN8_PlanData::PlanData seed;
    if (!seed.OpenPlan(seedFile))
        com::raise(com::ComError::PathNotFound, u"SaveAsTemplate"_s, seedFile);
    const auto seedStore = seed.Data();
    // The seed names the new template as its template and loses the plan id, so that it does not
    // carry the identity of the plan it was made from.
    seedStore->OtherSettings()->Add(prefPlan, u"TemplateID"_s, planId);
    seedStore->OtherSettings()->Remove(prefPlan, u"PlanID"_s);
    if (dialog.Exclude(frmSaveTemplate::WizardStatus)) {
        seedStore->TaskStatuses()->RemoveAllData();
        // Runs from the last item to the first because removal moves later items down. With
        // matches at 3 and 4 of 5, removing 4 shifts only item 5, which was already looked at;
        // counting upwards, removing 3 would move the second match to 3 and skip it.
        for (qint32 i = seedStore->OtherSettings()->Count(prefPlan); i >= 1; --i) {
            const auto item = seedStore->OtherSettings()->ItemByIndex(prefPlan, i);
            if (item && item->Name().startsWith(u"State.Wizard."_s))
                seedStore->OtherSettings()->Remove(prefPlan, item->Name());
        }
        // With the wizard progress gone, this setting is stored in the seed as true.
        seedStore->OtherSettings()->Add(prefMisc, u"autoShowWizards"_s, true);
    }
    if (dialog.Exclude(frmSaveTemplate::Legalpage))
        blankFirst(seedStore->LegalPage());
    if (dialog.Exclude(frmSaveTemplate::Coverpage))
        blankFirst(seedStore->CoverPage());
    if (dialog.Exclude(frmSaveTemplate::PlanActivities))
        seedStore->OtherSettings()->Remove(prefMisc, u"Activities"_s);
    // Without the plan title the seed takes the title of the seed plan it was started from.
    if (dialog.Exclude(frmSaveTemplate::PlanTitle)) {
        QString title;
        WXN8_PlanData::PlanData parentSeed;
        // If the running template's seed plan cannot be opened, the title stays empty, and the
        // excluded title is still replaced.
        if (m_template && parentSeed.OpenPlan(m_template->ResourceFile(u"default.xml"_s, true)))
            title = settingText(parentSeed.Data()->PlanSettings()->Item(u"PlanTitle"_s));
        seedStore->PlanSettings()->Remove(u"PlanTitle"_s);
        seedStore->PlanSettings()->Add(u"PlanTitle"_s, title);
    }
    if (dialog.Exclude(frmSaveTemplate::StartingDate)) {
        // Month and year form one starting date, so they are removed together.
        seedStore->PlanSettings()->Remove(u"StartingMonth"_s);
        seedStore->PlanSettings()->Remove(u"StartingYear"_s);
    }
    // Writes the edits over the default.xml saved above; until this call they exist only in
    // memory.
    seed.SavePlan(seedFile);
    seed.ClosePlan();

    try {
        // A template that was overwritten is already in the collection; only an id not yet present
        // is added. An exception here is swallowed, as the files are already written by then.
        if (!global.Templates()->contains(templ->ID()))
            global.Templates()->add(templ, templ->ID());
    } catch (const std::exception&) {
    }
    // The document refreshes its templates after the collection was updated and before the user is
    // told that the template exists.
    m_document->RefreshTemplates();
    ShellPrompts::current().Message(
        u"prompt_templatecreated"_s, appText(u"misc"_s, u"prompt_templatecreated"_s), ShellPrompts::Icon::Information);
}

} // namespace WXN8_App
