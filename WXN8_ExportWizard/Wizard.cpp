/*
 * Runs the export dialog by adding one page at a time to a general wizard host. When the host
 * signals Next, the id of the current step tells which answers to store and which page follows,
 * from the format choice through item selection and target path to the finish page. The chosen
 * format steers most of these steps. Init has to come before Go, because captions are looked up as
 * pages are added. Afterwards the caller reads the answers from the members and gets the items to
 * export from GetPublishItems.
 */
#include "WXN8_ExportWizard/Wizard.h"

#include "WXN8_ExportWizard/ExportTexts.h"
#include "WXN8_ExportWizard/pages/BeginWordExport.h"
#include "WXN8_ExportWizard/pages/Choices.h"
#include "WXN8_ExportWizard/pages/Finish.h"
#include "WXN8_ExportWizard/pages/FinishWordExport.h"
#include "WXN8_ExportWizard/pages/PlanComponent.h"
#include "WXN8_ExportWizard/pages/PowerPointExport.h"
#include "WXN8_ExportWizard/pages/SaveAs.h"
#include "WXN8_ExportWizard/pages/SelectItems.h"

#include "WXN8_PlanData/items/TopicItem.h"
#include "WXN8_PlanData/outline/OutlineNodeItem.h"
#include "WXN8_PlanData/outline/OutlineNodes.h"
#include "WXN8_PlanData/outline/PlanOutline.h"
#include "WXN8_PlanData/plan/PlanData.h"
#include "WXN8_PlanData/plan/PlanDataEnums.h"
#include "WXN8_Template/ItemTypeRules.h"
#include "WXN8_Wizard/Wizard.h"
#include "WXN8_Wizard/frmWizard.h"
#include "WXN8_WizardFramework/Step.h"
#include "platform/com/ClassRegistry.h"
#include "platform/com/Variant.h"

#include <QtCore/QDir>
#include <QtCore/QFileInfo>
#include <QtCore/QLoggingCategory>
#include <QtCore/QRegularExpression>

using namespace Qt::StringLiterals;

namespace WXN8_ExportWizard {

WXN8_REGISTER_CLASS("WXN8_ExportWizard.Wizard", Wizard);

Q_LOGGING_CATEGORY(lcExportWizard, "wxn8.exportwizard")

namespace {

constexpr qint32 kWizardHelp = 430;

// Gives null when the current page is of another type. It sees only the current page, so callers
// ask right after adding a page and rely on the host having made it current.
template <class Page> Page* pageOf(WXN8_Wizard::Wizard& host)
{
    return qobject_cast<Page*>(host.currentPage());
}

} // namespace

Wizard::Wizard(QObject* parent) : QObject(parent), m_host(std::make_unique<WXN8_Wizard::Wizard>())
{
    connect(m_host.get(), &WXN8_Wizard::Wizard::OnNext, this, [this] {
        // An error of a page stays on the page: it never reaches the host.
        try {
            onNext();
        } catch (const std::exception& error) {
            qCWarning(lcExportWizard) << "The export wizard could not go on:" << error.what();
        }
    });
    connect(m_host.get(), &WXN8_Wizard::Wizard::OnHelp, this, [] {
        // A caller may have emptied the hook, and calling an empty std::function would throw.
        if (const auto& showHelp = ExportTexts::hooks().showHelp)
            showHelp(kWizardHelp, ExportTexts::helpFile());
    });
}

// Deleting the host through its unique_ptr needs the complete type, which is known here.
Wizard::~Wizard() = default;

void Wizard::Init(const QString& LocaleID, const QString& Helpfile)
{
    ExportTexts::setLocale(LocaleID);
    ExportTexts::setHelpFile(Helpfile);
    m_host->Init(LocaleID, Helpfile);
}

bool Wizard::Go()
{
    // The object can be run again. Only the finish page sets this to true, so closing the wizard
    // earlier returns false.
    m_finished = false;
    addPage(u"Choices"_s, u"choices"_s, u"choices"_s);
    if (Choices* choices = pageOf<Choices>(*m_host)) {
        choices->ProductName = ProductName;
        choices->DocumentName = DocumentName;
        choices->Init();
        if (FormatsOnly) {
            choices->HideOption(Export_Excel);
            choices->HideOption(Export_Charts);
        }
        // The format set before the wizard runs is the one offered first.
        choices->SelectOption(ExportType);
        connect(choices, &Choices::OnNext, m_host.get(), &WXN8_Wizard::Wizard::GoNext);
    }
    // What follows counts on Show returning only once the wizard is closed: the rules are put back
    // and the result is read after it.
    m_host->Show(ExportTexts::text(u"caption"_s));
    // The rules the caller handed in (often the template's own) are given back as they came.
    if (m_savedRules && Rules)
        Rules->Deserialize(m_savedRules->Serialize());
    // The copy belongs to this run. Kept longer, it would overwrite rules the caller changes
    // before the next one.
    m_savedRules.reset();
    return m_finished;
}

// The class name gets the prefix it is registered under, so "SaveAs" is created as
// "WXN8_ExportWizard.SaveAs". The id is what onNext compares later and need not match the group.
// The callback runs before the calling method has filled the page.
void Wizard::addPage(const QString& className, const QString& group, const QString& id)
{
    m_host->AddControl(u"WXN8_ExportWizard."_s + className, ExportTexts::text(group, u"caption"_s), id, true);
    if (onPageAdded)
        onPageAdded();
}

void Wizard::onNext()
{
    // Without a current step the id is empty, no branch matches and nothing happens.
    const auto step = m_host->CurrentStep();
    const QString id = step ? step->ID() : QString();
    if (id == u"choices"_s) {
        if (Choices* choices = pageOf<Choices>(*m_host))
            ExportType = choices->GetExportType();
        // The user may have come back to choose another format. The old selection is dropped and
        // the rules are restored, so limits set for a word-processor document do not carry over to
        // a spreadsheet or plan component.
        m_chosen.reset();
        if (m_savedRules && Rules)
            Rules->Deserialize(m_savedRules->Serialize());
        switch (ExportType) {
        case Export_Word:
            addPage(u"BeginWordExport"_s, u"beginword"_s, u"beginword"_s);
            if (BeginWordExport* page = pageOf<BeginWordExport>(*m_host)) {
                page->ProductName = ProductName;
                page->Init();
            }
            if (Rules) {
                // A word-processor document offers no items outside the outline.
                m_savedRules = std::make_shared<WXN8_Template::ItemTypeRules>();
                // The copy has to be taken before the four switches below are turned off. The
                // caller's own object is changed rather than replaced, which is why its content is
                // saved and later read back in.
                m_savedRules->Deserialize(Rules->Serialize());
                Rules->setAllowOthers(false);
                Rules->setAllowOtherCharts(false);
                Rules->setAllowOtherTables(false);
                Rules->setAllowOtherTopics(false);
            }
            break;
        case Export_Excel:
            addSaveAs(false);
            break;
        case Export_PowerPoint:
            addPage(u"PowerPointExport"_s, u"powerpoint"_s, u"powerpoint"_s);
            // Slides from the notes only when some topic has notes: else they would show titles alone.
            if (PowerPointExport* page = pageOf<PowerPointExport>(*m_host))
                page->setNotes(planHasNotes());
            break;
        case Export_Charts:
            addSaveAs(true);
            break;
        // PDF, RTF, HTML and plan components need no page of their own and go straight to the
        // items.
        default:
            addSelectItems();
            break;
        }
    } else if (id == u"beginword"_s) {
        if (BeginWordExport* page = pageOf<BeginWordExport>(*m_host))
            WordEnhanced = page->Enhanced();
        addSelectItems();
    } else if (id == u"powerpoint"_s) {
        if (PowerPointExport* page = pageOf<PowerPointExport>(*m_host))
            UseNotes = page->Notes();
        addSelectItems();
    } else if (id == u"selectitems"_s) {
        // Left unset, this means that no single items were picked and the whole outline counts,
        // which differs from an empty list.
        if (SelectItems* page = pageOf<SelectItems>(*m_host))
            m_chosen = page->SelectedItems();
        if (ExportType == Export_Charts)
            return;
        // The question about formulas only has a meaning when a table goes along.
        if (ExportType == Export_Plancomponent && chosenItemsHoldATable()) {
            addPage(u"Plancomponent"_s, u"plancomponent"_s, u"plancomponent"_s);
            if (PlanComponent* page = pageOf<PlanComponent>(*m_host))
                page->setIncludeFormulas(IncludeFormulas);
        } else {
            addSaveAs(false);
        }
    } else if (id == u"plancomponent"_s) {
        if (PlanComponent* page = pageOf<PlanComponent>(*m_host))
            IncludeFormulas = page->IncludeFormulas();
        addSaveAs(false);
    } else if (id == u"saveas"_s) {
        // A refusal adds no page, so the user stays here and can correct the path.
        if (leaveSaveAs())
            addFinish();
    } else if (id == u"finish"_s) {
        if (ExportType == Export_Word) {
            if (FinishWordExport* page = pageOf<FinishWordExport>(*m_host))
                OpenExport = page->OpenExport();
        } else if (Finish* page = pageOf<Finish>(*m_host)) {
            OpenExport = page->OpenExport();
        }
        // The callback may do the export while the wizard is still open. If it returns false, the
        // finish page stays and the run does not count as finished; without a callback the run
        // simply ends.
        if (exportOnFinish && !exportOnFinish())
            return;
        m_finished = true;
        m_host->Finish();
    }
}

void Wizard::addSelectItems()
{
    addPage(u"SelectItems"_s, u"selectitems"_s, u"selectitems"_s);
    // An earlier pass may have been for a plan component. The list is also read by
    // GetPublishItems, so leftovers would remove items from another format.
    m_excludedTypes.clear();
    if (ExportType == Export_Plancomponent)
        m_excludedTypes = {WXN8_PlanData::nodeChart,
                           WXN8_PlanData::nodeTOC,
                           WXN8_PlanData::nodeLegalPage,
                           WXN8_PlanData::nodeCoverPage,
                           WXN8_PlanData::nodeAppendix};
    if (SelectItems* page = pageOf<SelectItems>(*m_host)) {
        page->Init(Plandata, Rules, m_excludedTypes, !OutlineOnly, !OutlineOnly);
        if (Report)
            page->setAllCaption(ExportTexts::text(u"selectitems"_s, u"optallreport"_s));
    }
}

void Wizard::addSaveAs(bool folder)
{
    addPage(u"SaveAs"_s, u"saveas"_s, u"saveas"_s);
    SaveAs* page = pageOf<SaveAs>(*m_host);
    if (!page)
        return;
    // Folder and file paths are kept apart, so going back from charts to a document offers the
    // earlier file name again. Init comes last, after the page has its path, extension and filter.
    if (folder) {
        page->setPath(Foldername);
        page->SaveFolder = true;
    } else {
        page->SaveFolder = false;
        // The format is tested as well, because WordEnhanced keeps its value when the user goes
        // back and picks another format.
        const bool xml = ExportType == Export_Word && WordEnhanced;
        // The enhanced word-processor document is the single-file XML form, with its own extension.
        page->DefaultExt = xml ? ExportTexts::text(u"choices/doc"_s, u"extenhanced"_s) : GetExtension(ExportType);
        page->Filter = xml ? ExportTexts::text(u"choices/doc"_s, u"filterenhanced"_s) : GetFilter(ExportType);
        page->setPath(Filename);
    }
    page->Init();
}

// Stores the path first and then checks it, so a refused path is still remembered. A folder only
// has to be named, while a file passes four checks: a name, an existing folder, write access and
// consent to overwrite.
bool Wizard::leaveSaveAs()
{
    SaveAs* page = pageOf<SaveAs>(*m_host);
    if (!page)
        return false;
    const ExportTexts::Hooks& hooks = ExportTexts::hooks();
    const QString caption = ExportTexts::text(u"caption"_s);
    if (page->SaveFolder) {
        Foldername = page->Path();
        if (Foldername.trimmed().isEmpty()) {
            hooks.message(ExportTexts::text(u"saveas"_s, u"error_nofolder"_s), caption);
            return false;
        }
        return true;
    }
    Filename = page->Path();
    if (Filename.trimmed().isEmpty()) {
        hooks.message(ExportTexts::text(u"saveas"_s, u"error_nofile"_s), caption);
        return false;
    }
    // What would stop the write is said here, while the user's choices are still on the pages.
    const QFileInfo target(Filename);
    // A bare name such as "report.doc" is resolved against the current directory, and that folder
    // is checked.
    const QFileInfo folder(target.absolutePath());
    if (!folder.isDir()) {
        hooks.message(ExportTexts::text(u"saveas"_s, u"error_nofolderthere"_s)
                          .replace(u"#folder#"_s, QDir::toNativeSeparators(folder.filePath())),
                      caption);
        return false;
    }
    // A new file needs only a writable folder; one that exists must be writable itself as well.
    if (!folder.isWritable() || (target.exists() && !target.isWritable())) {
        hooks.message(ExportTexts::text(u"saveas"_s, u"error_notwritable"_s).replace(u"#filename#"_s, Filename),
                      caption);
        return false;
    }
    // Asked last, so nobody has to agree to replace a file that could not be written anyway.
    if (QFileInfo::exists(Filename) &&
        !hooks.question(ExportTexts::text(u"saveas"_s, u"prompt_overwrite"_s).replace(u"#filename#"_s, Filename),
                        caption))
        return false;
    return true;
}

void Wizard::addFinish()
{
    if (ExportType == Export_Word) {
        addPage(u"FinishWordExport"_s, u"finishwordexport"_s, u"finish"_s);
        if (FinishWordExport* page = pageOf<FinishWordExport>(*m_host)) {
            page->ProductName = ProductName;
            page->DocumentName = DocumentName;
            page->Init();
        }
    } else {
        addPage(u"Finish"_s, u"finish"_s, u"finish"_s);
        if (Finish* page = pageOf<Finish>(*m_host))
            page->Init(ExportType);
    }
    m_host->setAtEnd(true);
}

// With no selection every node of the outline is searched; otherwise only the chosen keys are
// looked up, and a key without a node is passed over.
bool Wizard::chosenItemsHoldATable() const
{
    if (!Plandata || !Plandata->Outline())
        return false;
    const auto outline = Plandata->Outline();
    if (!m_chosen) {
        const auto nodes = outline->Nodes();
        if (!nodes)
            return false;
        for (const auto& node : nodes->items()) {
            if (node && node->NodeType() == WXN8_PlanData::nodeTable)
                return true;
        }
        return false;
    }
    const auto qualified = outline->QualifiedItems();
    for (const QString& key : *m_chosen) {
        const auto node = qualified ? qualified->itemByKey(key) : nullptr;
        if (node && node->NodeType() == WXN8_PlanData::nodeTable)
            return true;
    }
    return false;
}

bool Wizard::planHasNotes() const
{
    if (!Plandata || !Plandata->Outline())
        return false;
    const auto nodes = Plandata->Outline()->QualifiedItems();
    if (!nodes)
        return false;
    // Strips tags, hard spaces and white space, so "<p>&nbsp;</p>" counts as no notes while
    // "<p>Hi</p>" leaves "Hi". Being static, the pattern is built once.
    static const QRegularExpression markup(QStringLiteral("<[^>]*>|&nbsp;|\\s"));
    for (const auto& node : nodes->items()) {
        if (!node || node->NodeType() != WXN8_PlanData::nodeTopic)
            continue;
        // Holds the item for as long as the plain topic pointer below is in use.
        const auto item = node->GetDataItem();
        const auto* topic = qobject_cast<const WXN8_PlanData::TopicItem*>(item.get());
        if (topic && !QString(topic->Notes()).remove(markup).isEmpty())
            return true;
    }
    return false;
}

// The result has three forms the caller must tell apart: an invalid variant without a plan or
// outline, a list of nodes, or the node collection itself as one object. An empty selection gives
// an empty list, not everything.
QVariant Wizard::GetPublishItems() const
{
    if (!Plandata || !Plandata->Outline())
        return QVariant();
    const auto outline = Plandata->Outline();
    const auto nodes = outline->Nodes();
    if (m_chosen) {
        QVariantList items;
        const auto qualified = outline->QualifiedItems();
        for (const QString& key : *m_chosen) {
            // The plain nodes are tried first and the qualified ones after them. A key found in
            // neither is left out, and the order of the selection is kept.
            std::shared_ptr<WXN8_PlanData::OutlineNodeItem> node = nodes ? nodes->itemByKey(key) : nullptr;
            if (!node && qualified)
                node = qualified->itemByKey(key);
            if (node)
                items << com::fromObject(std::static_pointer_cast<QObject>(node));
        }
        return items;
    }
    if (m_excludedTypes.isEmpty() || !nodes)
        return com::fromObject(std::static_pointer_cast<QObject>(nodes));
    QVariantList items;
    // Nodes that share an ID are added once, at the place of the first.
    QSet<QString> added;
    for (const auto& node : nodes->items()) {
        if (!node || m_excludedTypes.contains(node->NodeType()) || added.contains(node->ID()))
            continue;
        added.insert(node->ID());
        items << com::fromObject(std::static_pointer_cast<QObject>(node));
    }
    return items;
}

// Excel gives the key "xls" and so the item "ext" of the group "choices/xls". Charts and unknown
// values have no key and give an empty text.
QString Wizard::GetExtension(qint32 Type) const
{
    const QString key = ExportTexts::formatKey(Type);
    return key.isEmpty() ? QString() : ExportTexts::text(u"choices/"_s + key, u"ext"_s);
}

QString Wizard::GetFilter(qint32 Type) const
{
    const QString key = ExportTexts::formatKey(Type);
    return key.isEmpty() ? QString() : ExportTexts::text(u"choices/"_s + key, u"filter"_s);
}

} // namespace WXN8_ExportWizard
