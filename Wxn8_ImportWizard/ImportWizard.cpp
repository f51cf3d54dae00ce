/*
 * Drives the import from one number, m_currentId, that says which page the user is on. Go loads
 * the options, opens the window and wires its Next and Back signals to next() and back() through
 * guarded(). next() looks up the chosen option in the shared choice store and passes the press to
 * the branch for its kind; the plan and spreadsheet branches switch on the number, check the
 * answer of the page being left and build the following one. EnterStep, showPage and RejectStep
 * keep window and number together. Dispose, which the destructor also calls, closes the source
 * plan and drops the window.
 */
#include "Wxn8_ImportWizard/ImportWizard.h"

#include "WXN8_PlanData/interfaces/IData.h"
#include "WXN8_PlanData/interfaces/IcolOtherPlanElements.h"
#include "WXN8_PlanData/interfaces/IcolTopics.h"
#include "WXN8_PlanData/outline/OutlineNodeItem.h"
#include "WXN8_PlanData/outline/OutlineNodes.h"
#include "WXN8_PlanData/outline/PlanOutline.h"
#include "WXN8_PlanData/plan/PlanData.h"
#include "WXN8_PlanData/plan/PlanDataEnums.h"
#include "WXN8_Wizard/Wizard.h"
#include "WXN8_Wizard/frmWizard.h"
#include "WXN8_WizardFramework/Step.h"
#include "Wxn8_ImportWizard/Steps.h"
#include "Wxn8_ImportWizard/WizardTexts.h"
#include "Wxn8_ImportWizard/accounting/DataExchange.h"
#include "Wxn8_ImportWizard/accounting/Quickbooks.h"
#include "Wxn8_ImportWizard/help/HelpLib.h"
#include "Wxn8_ImportWizard/steps/SheetToTable.h"
#include "Wxn8_Port/PortLibrary.h"
#include "Wxn8_Port/dialogs/SelectionBox.h"
#include "Wxn8_Port/document/ImportItems.h"
#include "Wxn8_Port/document/PlanItems.h"
#include "Wxn8_Port/engine/Import.h"
#include "common/ActionFailures.h"
#include "platform/com/ComError.h"
#include "platform/com/Variant.h"
#include "platform/files/RegularFile.h"

#include <QtCore/QDir>
#include <QtCore/QFileInfo>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QPushButton>

using namespace Qt::StringLiterals;
using platform::xml::XmlNode;

namespace Wxn8_ImportWizard {

namespace {

// Text group of the messages shown when a press on Next is refused; RejectStep and inform take it
// together with a key.
const QString kNextClick = u"next-click"_s;
// Compared with the storage name of an opened source plan. A match sends planNext down the branch
// that lists items by id instead of through PopulateItems.
const QString kWizardWordDocStorage = u"WXNWordDoc"_s;

// A null collection counts as 0, so the counts of several collections can be added without testing
// each one first.
qint32 wizardItemCount(const auto& collection)
{
    return collection ? collection->Count() : 0;
}

} // namespace

// An engine is in place from the start, so setImport is needed only to use another one. The help
// library is initialized here and uninitialized in the destructor, one call for each wizard
// object.
ImportWizard::ImportWizard(QObject* parent) : QObject(parent), m_import(std::make_shared<Wxn8_Port::Import>())
{
    HelpLib::Initialize();
}

ImportWizard::~ImportWizard()
{
    Dispose();
    HelpLib::Uninitialize();
    HelpLib::CloseAll(QString());
}

// Go hands the locale and the help file to whichever engine is set at that moment, so a
// replacement has to be set before Go.
void ImportWizard::setImport(const std::shared_ptr<Wxn8_Port::Import>& engine)
{
    m_import = engine;
}

// Created on first use and then shared by the driver, the pages and the sequences, which is how an
// answer given on one page reaches the next. After Dispose a call starts a new, empty store.
std::shared_ptr<UserSet> ImportWizard::userSet()
{
    if (!m_store)
        m_store = std::make_shared<UserSet>();
    return m_store;
}

// The arguments are kept in members because the later pages are built from signal handlers, long
// after this call has set things up. Plandata is held as a raw pointer and must outlive the run.
void ImportWizard::Go(WXN8_PlanData::PlanData* Plandata,
                      const std::shared_ptr<WXN8_Template::ItemTypeRules>& ItemTypeRules,
                      const QString& ImportXML,
                      const QString& LocaleID,
                      const QString& Helpfile)
{
    m_options = ImportOptions::load(ImportXML, QDir(WizardTexts::libraryFolder()).filePath(u"Import.xsd"_s));
    m_target = Plandata;
    m_rules = ItemTypeRules;
    m_locale = LocaleID;
    HelpLib::setRuntimeHelpFile(Helpfile);
    WizardTexts::setLocale(LocaleID);
    if (m_import) {
        m_import->setLocaleID(LocaleID);
        m_import->setHelpfile(Helpfile);
    }
    // A broken or empty list offers nothing to choose: say so instead of opening an empty window.
    if (ImportOptions::captions(m_options).isEmpty()) {
        WizardTexts::inform(kNextClick, u"no-options"_s);
        return;
    }
    m_wizard = std::make_unique<WXN8_Wizard::Wizard>();
    connect(m_wizard.get(), &WXN8_Wizard::Wizard::OnNext, this, [this] { guarded(&ImportWizard::next); });
    connect(m_wizard.get(), &WXN8_Wizard::Wizard::OnBack, this, [this] { guarded(&ImportWizard::back); });
    connect(m_wizard.get(), &WXN8_Wizard::Wizard::OnHelp, this, [] { HTMLHelp().DisplayTopicID(434); });
    m_wizard->Init(LocaleID, Helpfile);
    // With m_currentId at 0 this builds the page with the list of options, so the window opens
    // with its first page ready. The call is direct, so an error here goes to the caller of Go and
    // not to the message in guarded.
    next();
    m_wizard->Show(WizardTexts::title());
}

// The store lets go of its children and the source plan is closed while the engine still exists.
// The sequences hold the plain window pointer given to them by runPass, so they are dropped before
// m_wizard. A second call finds store and engine null and skips both blocks, which matters because
// the destructor calls this again.
void ImportWizard::Dispose()
{
    if (m_store)
        m_store->KillChildren();
    if (m_import) {
        m_import->SourcePlandata()->ClosePlan();
        m_import->setSourcePlandata(nullptr);
    }
    m_import.reset();
    m_bookview = nullptr;
    m_target = nullptr;
    m_rules.reset();
    m_options = {};
    m_currentStep.reset();
    m_store.reset();
    m_sequence.reset();
    m_quickbooks.reset();
    m_dataExchange.reset();
    m_wizard.reset();
}

// The caller's variable is changed too: 26 goes to 14 and then to 2, which returns names[1],
// "February", and leaves 2 behind. Nothing is added to small numbers, so 0 or -3 passes the loop
// untouched and gives an empty string.
QString ImportWizard::GetMonth(qint16& Month)
{
    static const char* const names[] = {"January",
                                        "February",
                                        "March",
                                        "April",
                                        "May",
                                        "June",
                                        "July",
                                        "August",
                                        "September",
                                        "October",
                                        "November",
                                        "December"};
    while (Month > 12)
        Month -= 12;
    return Month >= 1 ? QString::fromLatin1(names[Month - 1]) : QString();
}

// Wraps each press on Next or Back. The step shown before the handler runs is remembered, so that
// after an exception the code can tell whether a new page was already added, and can name the step
// in the log.
void ImportWizard::guarded(void (ImportWizard::*handler)())
{
    // No error leaves a handler: the user reads it and stays on the page.
    // The error's own text is detail: words first say what did not happen.
    const auto show = [](const QString& detail) {
        QString caption = WizardTexts::title();
        Wxn8_Port::PortLibrary::ShowMessage(WizardTexts::text(QString(), u"step-failed"_s) + u"\n\n"_s +
                                                detail.trimmed(),
                                            Wxn8_Port::PortLibrary::Critical,
                                            caption);
    };
    // A page the failed press began to build is taken away again: the wizard stays on the page it was on.
    const auto before = m_wizard ? m_wizard->CurrentStep() : nullptr;
    const auto stay = [this, &before] {
        if (m_wizard && before && m_wizard->CurrentStep() != before)
            m_wizard->GoBack();
    };
    try {
        (this->*handler)();
    } catch (const std::exception& error) {
        // The window goes back before any message appears, so the user reads the error over the
        // page where the press was made.
        stay();
        // An error inside the program is told as the program tells one, with the step in its log.
        if (common::ActionFailures::isInternal(error))
            common::ActionFailures::tell(m_wizard ? m_wizard->currentPage() : nullptr,
                                         u"ImportWizard."_s + (before ? before->ID() : QString()),
                                         error);
        else
            show(common::ActionFailures::textOf(error));
    }
}

// Null when there is no window or when the current page is of another type. Callers that use the
// result untested do so right after EnterStep has returned true.
template <class Page> Page* ImportWizard::page() const
{
    return m_wizard ? qobject_cast<Page*>(m_wizard->currentPage()) : nullptr;
}

// Counterpart of the hiding in EnterStep: a page is revealed only after its texts and data have
// been set.
void ImportWizard::showPage() const
{
    if (QWidget* control = m_wizard ? m_wizard->currentPage() : nullptr)
        control->setVisible(true);
}

// True tells the caller to fill the page, which stays hidden until showPage. False means the page
// is already current, so the caller skips the filling and what the user entered there is kept.
bool ImportWizard::EnterStep(const QString& control, const QString& title, qint16 number)
{
    if (number == m_currentId)
        return false;
    const QString id = StepKey(number);
    if (!m_wizard->StepExists(id)) {
        m_wizard->AddControl(u"Wxn8_ImportWizard."_s + control, title, id, false);
        // Only a page just added is connected. Doing this on each visit would connect the signals
        // again, and one double click would then press Next several times.
        if (auto* list = page<ImportTypeStep>()) {
            connect(list, &ImportTypeStep::OnNext, m_wizard.get(), &WXN8_Wizard::Wizard::GoNext);
            connect(list, &ImportTypeStep::LogEvent, this, &ImportWizard::LogEvent);
        }
    }
    m_currentStep = m_wizard->CurrentStep();
    if (QWidget* shown = m_wizard->currentPage())
        shown->setVisible(false);
    // The number is read back from the key of the step the window is on, so "key_3" gives 3. The
    // requested number is used only when the window has no current step.
    m_currentId = m_currentStep ? StepNumber(m_currentStep->ID()) : number;
    return true;
}

// Returns the condition itself, so callers can write "if rejected, return". A negative number
// means one page back from the present one, and an empty group or key makes the refusal silent.
bool ImportWizard::RejectStep(bool condition, const QString& group, const QString& key, qint16 number)
{
    if (!condition)
        return false;
    if (number >= 0)
        m_currentId = number;
    else
        --m_currentId;
    if (!group.isEmpty() && !key.isEmpty())
        WizardTexts::inform(group, key);
    return true;
}

// A path that does not exist is not refused here: the result is empty and the failure shows up
// when the file is opened, as "cannot-load" for a plan.
QString ImportWizard::fileChoiceRefusal()
{
    const auto store = userSet();
    const QString path = store->Exists(FilePath) ? store->item(FilePath).toString() : QString();
    if (path.isEmpty())
        return u"click-browse"_s;
    // Reading a pipe or a device would wait on it: it is refused before anything opens it.
    if (QFileInfo::exists(path) && !platform::files::RegularFile::isRegular(path))
        return u"not-a-file"_s;
    return QString();
}

void ImportWizard::showImportType()
{
    const QString group = u"step-import-type"_s;
    if (EnterStep(u"ImportType"_s, WizardTexts::text(group, u"title"_s), 1)) {
        auto* step = page<ImportTypeStep>();
        step->Listbox()->clear();
        step->Listbox()->addItems(ImportOptions::captions(m_options));
        step->Title()->setText(WizardTexts::text(group, u"sub-title"_s));
        step->setUserSet(userSet());
        step->setUserSetID(ImportType);
        step->setImportOptions(m_options);
        // Going to -1 first makes sure that choosing row 0 is a change and fires
        // currentRowChanged. ImportTypeStep::selected then stores row 0 and shows its description,
        // so Next works without a click. Store, key and options must be set before this.
        step->Listbox()->setCurrentRow(-1);
        step->Listbox()->setCurrentRow(0);
    }
    showPage();
}

// Number 0 means that no page exists yet. From then on each press reads the option from the store
// again, so going back and choosing another one takes effect on the next press.
void ImportWizard::next()
{
    if (m_currentId == 0) {
        showImportType();
        return;
    }
    if (RejectStep(!userSet()->Exists(ImportType), kNextClick, u"select-option"_s, 1))
        return;
    const XmlNode option = ImportOptions::option(m_options, userSet()->item(ImportType).toInt());
    const ImportEnum kind = ImportOptions::kind(option);
    if (kind != m_lastKind) {
        // The signal takes a reference that its receivers may write to, so it is given a copy and
        // m_lastKind stays untouched. As m_lastKind starts as EnumPlandata, a first choice of that
        // kind sends nothing.
        qint32 last = m_lastKind;
        Q_EMIT ClickLog(last);
    }
    const QString caption = ImportOptions::childText(option, u"caption"_s);
    // Later pages of the same import come through here as well; comparing captions keeps the
    // choice from being logged again at each press.
    if (caption != m_lastCaption) {
        m_lastCaption = caption;
        Q_EMIT LogEvent(u"Import.ImportTypeSelect\t"_s + caption);
    }
    m_lastKind = kind;
    switch (kind) {
    case EnumPlandata:
        planNext(option);
        break;
    case EnumExcel:
        if (SheetToTable::applies(option))
            SheetToTable(*this, option).StepCase();
        else
            excelNext();
        break;
    case EnumDeserialize:
    case EnumTransform:
    case EnumCustom:
        runSequence(kind, option);
        break;
    case EnumQuickBooks:
        accountingNext();
        break;
    case EnumDataExchange:
        dataExchangeNext();
        break;
    default:
        // The other kinds come with their own sequences, which this program does not hold yet.
        WizardTexts::inform(kNextClick, u"unhandled"_s);
        break;
    }
}

// The sequence gets the number after the page now shown: on "key_2" it is 3, and with no page at
// all it is 1 + 1 = 2. Window, store, parent and target plan are handed over before Init, and
// Steps then does the work of this press.
template <class Sequence> void ImportWizard::runPass(Sequence& sequence)
{
    sequence.setMyWizard(m_wizard.get());
    sequence.setUserSet(userSet());
    sequence.setParent(this);
    sequence.setTargetPlandata(m_target);
    const auto current = m_wizard->CurrentStep();
    m_currentId = qint16((current ? StepNumber(current->ID()) : 1) + 1);
    sequence.setCurrentID(m_currentId);
    sequence.setWTHID(36000);
    sequence.Init();
    sequence.Steps();
    // The sequence may have added a page or stayed where it was, so the number is taken from the
    // page now shown and not from the guess made above.
    if (const auto shown = m_wizard->CurrentStep()) {
        m_currentStep = shown;
        m_currentId = StepNumber(shown->ID());
    }
}

// The signals are passed on to the wizard's own and connected before runPass, so a request made
// during Init or Steps already reaches the program. The sequence stays in m_quickbooks after the
// pass, until the next press or Dispose.
void ImportWizard::accountingNext()
{
    // A fresh sequence each press; storing it lets the last one go, which gives its exchange back.
    auto fresh = std::make_unique<Quickbooks>();
    Quickbooks& sequence = *fresh;
    connect(&sequence, &Quickbooks::RequestQBDAtaExchange, this, &ImportWizard::RequestQBDAtaExchange);
    connect(&sequence, &Quickbooks::DestroyQB, this, &ImportWizard::DestroyQB);
    connect(&sequence, &Quickbooks::LogEvent, this, &ImportWizard::LogEvent);
    m_quickbooks = std::move(fresh);
    runPass(sequence);
}

// Unlike in accountingNext, the old sequence is destroyed before the new one is constructed, so
// the two never exist together.
void ImportWizard::dataExchangeNext()
{
    // A fresh sequence each press; what it must remember lives in the store and the pages.
    m_dataExchange.reset();
    m_dataExchange = std::make_unique<DataExchange>();
    DataExchange& sequence = *m_dataExchange;
    connect(&sequence, &DataExchange::RequestODBCDAtaExchange, this, &ImportWizard::RequestODBCDAtaExchange);
    connect(&sequence, &DataExchange::DestroyODBC, this, &ImportWizard::DestroyODBC);
    runPass(sequence);
}

// The lower number makes the next press repeat the check of the page returned to: back from page 3
// gives 2, and Next then runs case 2 again. Next is switched on whatever state the page being left
// had put it in.
void ImportWizard::back()
{
    --m_currentId;
    if (m_wizard)
        m_wizard->setNextEnabled(true);
}

void ImportWizard::showGetFile(const QString& group)
{
    if (EnterStep(u"GetFile"_s, WizardTexts::text(group, u"title"_s), 2)) {
        auto* step = page<GetFileStep>();
        step->Title()->setText(WizardTexts::text(group, u"sub-title"_s));
        step->Command()->setText(WizardTexts::text(group, u"browse-button"_s));
        step->Instruction()->setText(WizardTexts::text(group, u"browse-instructions"_s));
        step->setFilter(ImportOptions::filter(ImportOptions::option(m_options, userSet()->item(ImportType).toInt())));
        step->setUserSet(userSet());
        step->setUserSetID(FilePath);
        // Clearing a filled box fires textChanged, and the page then writes an empty text to the
        // store under FilePath. The removal must therefore come after it, so that Exists(FilePath)
        // is false until the user chooses a file.
        step->Text()->clear();
        if (userSet()->Exists(FilePath))
            userSet()->Remove(FilePath);
    }
    showPage();
}

// The number names the page being left: 1 the options, 2 the file, 3 the map, 4 the last page.
// Each refusal sets it back to that page, so pressing Next again repeats the same check.
void ImportWizard::planNext(const XmlNode& option)
{
    switch (m_currentId) {
    case 1:
        showGetFile(u"step-get-file"_s);
        break;
    case 2: {
        const QString refusal = fileChoiceRefusal();
        if (RejectStep(!refusal.isEmpty(), kNextClick, refusal, 2))
            return;
        const Wxn8_Port::PlanRef source = m_import->SourcePlandata();
        // A plan opened by an earlier press is closed before the newly chosen file is opened in
        // the same object.
        source->ClosePlan();
        if (RejectStep(!source->OpenPlan(userSet()->item(FilePath).toString()), kNextClick, u"cannot-load"_s, 2))
            return;
        if (source->PlanDataStorage() != kWizardWordDocStorage) {
            if (accepted(option))
                showMap();
            break;
        }
        // A plan kept in a word-processor document is mapped by item ids, without the option's templates.
        if (RejectStep(!holdsPlanItems(*source), u"step-get-file"_s, u"nodata"_s, 2)) {
            source->ClosePlan();
            m_import->setSourcePlandata(nullptr);
            return;
        }
        showMap(true);
        break;
    }
    case 3:
        if (userSet()->Exists(ItemMap))
            showFinishMap();
        else
            m_currentId = 2;
        break;
    case 4:
        if (userSet()->Exists(ItemMap))
            applyImport();
        else
            m_currentId = 3;
        break;
    default:
        break;
    }
}

// The source is converted first and then fetched again, because the conversion may put another
// plan in its place; edition and version are read from that one. Without an open target plan its
// version is passed as 0. The refusal is itself the key of the message, and an empty one means
// accepted.
bool ImportWizard::accepted(const XmlNode& option)
{
    m_import->setSourcePlandata(m_import->AttemptConversion(m_import->SourcePlandata()));
    const Wxn8_Port::PlanRef source = m_import->SourcePlandata();
    ImportOptions::PlanKey key;
    key.editionId = Wxn8_Port::PlanItems::GetOtherSetting(WXN8_PlanData::prefPlan, u"EditionID"_s, source.get());
    key.version = ImportOptions::planVersion(source->PlanType());
    const qint32 target = m_target ? ImportOptions::planVersion(m_target->PlanType()) : 0;
    const QString refused = ImportOptions::refusal(option, key, target);
    return !RejectStep(!refused.isEmpty(), kNextClick, refused, 2);
}

bool ImportWizard::holdsPlanItems(WXN8_PlanData::PlanData& plan)
{
    const auto store = plan.Data();
    if (!store)
        return false;
    return wizardItemCount(store->Topics()) + wizardItemCount(store->CoverPage()) +
               wizardItemCount(store->LegalPage()) >
           0;
}

// Source and target nodes are paired by equal ID. A topic is listed even when the open plan has no
// partner for it, with a null target. Nodes of other types are left out.
void ImportWizard::addDocumentItems()
{
    const auto sourceNodes = m_import->SourcePlandata()->Outline()->QualifiedItems();
    const auto targetNodes = m_import->TargetPlandata()->Outline()->QualifiedItems();
    Wxn8_Port::ImportItems* items = m_import->Items();
    for (const auto& node :
         sourceNodes ? sourceNodes->items() : QList<std::shared_ptr<WXN8_PlanData::OutlineNodeItem>>()) {
        const auto target = targetNodes ? targetNodes->itemByKey(node->ID()) : nullptr;
        switch (node->NodeType()) {
        case WXN8_PlanData::nodeTopic:
            items->Add(node, target, true, true);
            break;
        case WXN8_PlanData::nodeCoverPage:
        case WXN8_PlanData::nodeLegalPage:
            // A page can only replace the open plan's page of the same id.
            if (target)
                items->Add(node, target, false, false);
            break;
        default:
            break;
        }
    }
}

// Rules and target plan are set and both outlines refreshed before the engine's Init, and the
// items are added after it, since addDocumentItems reads those outlines.
void ImportWizard::showMap(bool fromDocument)
{
    const QString group = u"step-show-map"_s;
    if (EnterStep(u"ShowMap"_s, WizardTexts::text(group, u"title"_s), 3)) {
        if (userSet()->Exists(ItemMap))
            userSet()->Remove(ItemMap);
        m_import->setTargetRules(m_rules);
        m_import->setTargetPlandata(Wxn8_Port::borrowed(m_target));
        m_import->SourcePlandata()->Outline()->Refresh();
        m_import->TargetPlandata()->Outline()->Refresh();
        m_import->Init();
        if (fromDocument)
            addDocumentItems();
        else
            m_import->PopulateItems(Wxn8_Port::AddCommonTypes);
        // ShowMapStep::Init takes the engine out of the store under this key and raises an error
        // when it is not there, so it must be added before step->Init(). planNext also tests the
        // key before it moves on from pages 3 and 4.
        userSet()->Add(com::fromObject(std::static_pointer_cast<QObject>(m_import)), ItemMap);
        auto* step = page<ShowMapStep>();
        step->setUserSet(userSet());
        step->setUserSetID(ItemMap);
        step->setLocaleID(m_locale);
        step->Init();
    }
    showPage();
}

void ImportWizard::showFinishMap()
{
    const QString group = u"step-finish-map"_s;
    if (EnterStep(u"FinishMap"_s, WizardTexts::text(group, u"title"_s), 4)) {
        auto* step = page<FinishMapStep>();
        step->Title()->setText(WizardTexts::text(group, u"sub-title"_s));
        step->Instruction()->setText(WizardTexts::text(group, u"instructions"_s));
        // Marks this as the last page; the press that follows arrives in planNext as case 4 and
        // applies the import.
        m_wizard->setAtEnd(true);
    }
    showPage();
}

// MapPrompt runs while the window is still enabled; only ApplyItems runs with it disabled. The
// error flag is read before the source plan is closed and detached, and that release happens on
// success and on failure alike.
void ImportWizard::applyImport()
{
    m_import->MapPrompt();
    m_wizard->setEnabled(false);
    m_import->ApplyItems();
    m_wizard->setEnabled(true);
    const bool failed = m_import->Error();
    m_import->SourcePlandata()->ClosePlan();
    m_import->setSourcePlandata(nullptr);
    if (failed) {
        // Nothing is reported as a success after a failure; the user reads why.
        QString caption = WizardTexts::title();
        Wxn8_Port::PortLibrary::ShowMessage(m_import->ErrorReason(), Wxn8_Port::PortLibrary::Critical, caption);
        m_currentId = 3;
        return;
    }
    Q_EMIT LogEvent(u"Import.Success"_s);
    m_wizard->Finish();
}

// Pages are 1 the options, 2 the file and 3 the sheets. Any number from 3 up lands in the default
// branch, which imports and finishes.
void ImportWizard::excelNext()
{
    switch (m_currentId) {
    case 1:
        showGetFile(u"step-excel-get-file"_s);
        break;
    case 2: {
        const QString refusal = fileChoiceRefusal();
        if (RejectStep(!refusal.isEmpty(), kNextClick, refusal, 2))
            return;
        showSheets();
        break;
    }
    default:
        if (auto* step = page<ShowXlsStep>()) {
            // Finish with no sheet ticked would close the wizard having imported nothing.
            const QListWidget* list = step->picker()->list();
            bool ticked = false;
            // Stops at the first ticked row, as one is enough to go on.
            for (int row = 0; row < list->count() && !ticked; ++row)
                ticked = list->item(row)->checkState() == Qt::Checked;
            if (RejectStep(!ticked, kNextClick, u"tick-sheets"_s, 3))
                return;
            step->Import();
            step->setVisible(true);
        }
        Q_EMIT LogEvent(u"Import.Success"_s);
        m_wizard->Finish();
        break;
    }
}

// Store, workbook view, plan and locale are set before OpenFile, which reads them. The end mark is
// set only after a successful read, so a return to the file page does not leave that page marked
// as the last one.
void ImportWizard::showSheets(const QString& group)
{
    if (EnterStep(u"ShowXLS"_s, WizardTexts::text(group, u"title"_s), 3)) {
        auto* step = page<ShowXlsStep>();
        step->setUserSet(userSet());
        step->setBookview(m_bookview);
        step->setPlandata(m_target);
        step->setLocaleID(m_locale);
        step->OpenFile();
        if (!step->Success()) {
            // The file could not be read and the sheet page has nothing to show: back to the file page, where the
            // user chooses another file.
            m_wizard->GoBack();
            return;
        }
        m_wizard->setAtEnd(true);
    }
    showPage();
}

} // namespace Wxn8_ImportWizard
