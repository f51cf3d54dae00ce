/*
 * Carries out one press of Next once the user has picked an import kind. runSequence builds the
 * sequence for that kind, hands it the wizard, the choice store, the driver and the page number,
 * and calls StepCase, which opens the second page from page 1 and imports from page 2. An import
 * sets up the driver's engine with prepareEngine, gets a plan-component document straight from a
 * file or by running style sheets, passes its text to readComponent and ends in finishImport.
 * Failures are found by asking the engine for its error state after a call. Because a new object
 * serves each press, page 2 looks its source up again.
 */
#include "Wxn8_ImportWizard/sequences/ImportSequence.h"

#include "WXN8_PlanData/outline/PlanOutline.h"
#include "WXN8_PlanData/plan/PlanData.h"
#include "WXN8_Wizard/Wizard.h"
#include "WXN8_Wizard/frmWizard.h"
#include "Wxn8_ImportWizard/ImportOptions.h"
#include "Wxn8_ImportWizard/ImportWizard.h"
#include "Wxn8_ImportWizard/Steps.h"
#include "Wxn8_ImportWizard/WizardTexts.h"
#include "Wxn8_ImportWizard/help/HelpLib.h"
#include "Wxn8_Port/PlanRef.h"
#include "Wxn8_Port/PortLibrary.h"
#include "Wxn8_Port/document/ImportItems.h"
#include "Wxn8_Port/engine/Import.h"
#include "platform/com/ComError.h"
#include "platform/com/Interruption.h"
#include "platform/xml/XsltTransform.h"

#include <QtCore/QFile>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>

using namespace Qt::StringLiterals;
using platform::xml::XmlDocument;
using platform::xml::XmlNode;

namespace Wxn8_ImportWizard {

namespace {

const QString kImportSequenceNextClick = u"next-click"_s;
const QString kSteps = u"steps-yminiplan"_s;

} // namespace

ImportSequence::ImportSequence(QObject* parent) : QObject(parent), m_stepsGroup(kSteps) {}

ImportSequence::~ImportSequence() = default;

QString ImportSequence::stepsText(const QString& group, const QString& id) const
{
    return WizardTexts::text(m_stepsGroup, group, id);
}

void ImportSequence::prepareEngine()
{
    const auto engine = Parent()->Import();
    // Checked before the engine is touched, so a missing engine or plan raises while the engine's
    // settings are still as they were.
    if (!engine || !Parent()->TargetPlandata())
        com::raise(com::ComError::ObjectVariableNotSet);
    // The plan must be handed over before its outline can be refreshed through the engine, and
    // Init comes last, when rules, plan and locale are in place.
    engine->setTargetRules(Parent()->Rules());
    engine->setTargetPlandata(Wxn8_Port::borrowed(Parent()->TargetPlandata()));
    // The engine works on the open plan as it is now.
    engine->TargetPlandata()->Outline()->Refresh();
    engine->setLocaleID(Parent()->LocaleID());
    engine->Init();
}

// Deserialize's outcome is taken from the engine's error state, so Error is asked right after it.
// Callers just return on false, because refuseComponent has already dealt with the message and the
// page.
bool ImportSequence::readComponent(QString text)
{
    const auto engine = Parent()->Import();
    engine->Deserialize(text);
    if (!engine->Error())
        return true;
    refuseComponent();
    return false;
}

void ImportSequence::refuseComponent()
{
    // A refused document imports nothing: the user reads why and may try again from this page. A program that ends
    // asks nothing more.
    if (com::Interruption::ending())
        return;
    QString caption = WizardTexts::title();
    Wxn8_Port::PortLibrary::ShowMessage(
        Parent()->Import()->ErrorReason(), Wxn8_Port::PortLibrary::Information, caption);
    // The message box has given the reason by now, so RejectStep gets a fixed true and no text
    // keys, just to keep the page.
    Parent()->RejectStep(true, QString(), QString(), CurrentID());
}

// The document counts as empty only when both lists are: one without items but with a single other
// setting still goes on. RejectStep answers true when it refuses, hence the negation.
bool ImportSequence::holdsSomething()
{
    Wxn8_Port::ImportItems* items = Parent()->Import()->Items();
    const bool empty = items->Count() == 0 && items->otherItems().isEmpty();
    return !Parent()->RejectStep(empty, m_stepsGroup, u"nothing-to-import"_s, CurrentID());
}

// The order matters. The other settings are applied first, then MapPrompt puts its questions while
// the wizard still responds. The window is disabled only around ApplyItems, so its buttons can't
// be pressed during the import, and it is enabled again before the error check because a refusal
// leaves the user on this page.
void ImportSequence::finishImport()
{
    const auto engine = Parent()->Import();
    engine->Items()->otherItems().ApplyOtherItems();
    engine->MapPrompt();
    MyWizard()->setEnabled(false);
    engine->ApplyItems();
    MyWizard()->setEnabled(true);
    // An interrupted import took back its items: the user reads why on this page.
    if (engine->Error()) {
        refuseComponent();
        return;
    }
    MyWizard()->Finish();
}

// Serves both the page that is ready to import and the one that found no source; they differ in
// their text and in whether Next can be pressed. Either is entered as page 2, the number on which
// StepCase imports.
void ImportSequence::showTextPage(const QString& group, const QString& textKey, bool canFinish)
{
    // The closing page of the plan import serves: a title and one text.
    if (Parent()->EnterStep(u"FinishMap"_s, stepsText(group, u"title"_s), 2)) {
        // The cast gives null if the current page is of another type, and the texts are then left
        // alone.
        if (auto* page = qobject_cast<FinishMapStep*>(MyWizard()->currentPage())) {
            page->Title()->setText(stepsText(group, u"sub-title"_s));
            page->Instruction()->setText(stepsText(group, textKey));
        }
    }
    MyWizard()->setAtEnd(true);
    if (!canFinish)
        MyWizard()->setNextEnabled(false);
    if (QWidget* page = MyWizard()->currentPage())
        page->setVisible(true);
}

std::optional<XmlDocument> ImportSequence::templateDocument(const QString& name)
{
    // The signal takes its name by non-const reference, so the caller's constant needs a copy. The
    // document is read right after the emit, so the receiver must be connected directly, not
    // queued.
    QString asked = name;
    XmlDocument document;
    Q_EMIT GetAppDataXML(asked, document);
    if (document.documentElement().isNull())
        return std::nullopt;
    return document;
}

// Works in place: the result replaces the document, so calling this once per style sheet feeds
// each sheet the output of the one before.
bool ImportSequence::transform(XmlDocument& document, const std::optional<XmlDocument>& sheet)
{
    platform::xml::XsltTransform styleSheet;
    // A missing sheet and one that doesn't load end in the same refusal; the short-circuit keeps
    // an empty optional from being dereferenced.
    const bool loaded = sheet && styleSheet.loadDocument(*sheet);
    const bool rejected = Parent()->RejectStep(!loaded, m_stepsGroup, u"transform-failed"_s, CurrentID());
    if (rejected)
        return false;
    // A sheet that loaded can still fail while it runs, so the error is asked again after the run
    // and before the document is overwritten with the text.
    const QString text = styleSheet.transformToText(document);
    // A style sheet that stops, or tries what it may not (writing files, the network), imports nothing.
    if (Parent()->RejectStep(styleSheet.error().isError(), m_stepsGroup, u"transform-failed"_s, CurrentID()))
        return false;
    // A text that is not a document leaves an empty one, which the engine refuses with its reason.
    document.loadXML(text);
    return true;
}

void ImportPlanComponent::StepCase()
{
    switch (CurrentID()) {
    case 1:
        if (!UserSet()->Exists(ImportType)) {
            WizardTexts::inform(kImportSequenceNextClick, u"select-option"_s);
            return;
        }
        ShowFileStep();
        break;
    case 2: {
        // The refusal is a text key, not a message; an empty one means the file choice can be
        // used.
        if (const QString refusal = Parent()->fileChoiceRefusal(); !refusal.isEmpty()) {
            WizardTexts::inform(kImportSequenceNextClick, refusal);
            return;
        }
        const QString path = UserSet()->item(FilePath).toString();
        // Set up before the size check, because both the check and the reason refuseComponent
        // shows come from the engine.
        prepareEngine();
        // A file over the engine's limit is refused before it is read.
        if (!Parent()->Import()->acceptFileSize(path)) {
            refuseComponent();
            return;
        }
        XmlDocument document;
        document.load(path);
        // A file that gave no root element goes on as an empty text, so the engine's own refusal
        // is what the user reads.
        if (!readComponent(document.documentElement().isNull() ? QString() : document.xml()))
            return;
        FinishImport();
        Q_EMIT LogEvent(u"Import.Success"_s);
        break;
    }
    default:
        break;
    }
}

void ImportPlanComponent::ShowFileStep()
{
    const QString group = u"step-component-file"_s;
    if (Parent()->EnterStep(u"GetFile"_s, WizardTexts::text(group, u"title"_s), 2)) {
        if (auto* page = qobject_cast<GetFileStep*>(MyWizard()->currentPage())) {
            page->Title()->setText(WizardTexts::text(group, u"sub-title"_s));
            page->Command()->setText(WizardTexts::text(group, u"browse-button"_s));
            page->Instruction()->setText(WizardTexts::text(group, u"browse-instructions"_s));
            // The file filter depends on the kind picked on page 1, found by the number stored
            // under ImportType.
            page->setFilter(ImportOptions::filter(
                ImportOptions::option(Parent()->ImportOptions(), UserSet()->item(ImportType).toInt())));
            page->setUserSet(UserSet());
            page->setUserSetID(FilePath);
            // Entering the page starts the choice afresh: the box is emptied and a path stored on
            // an earlier visit is dropped, so that page 2 can't pick up the old file.
            page->Text()->clear();
            if (UserSet()->Exists(FilePath))
                UserSet()->Remove(FilePath);
        }
    }
    MyWizard()->setAtEnd(true);
    if (QWidget* page = MyWizard()->currentPage())
        page->setVisible(true);
}

void ImportPlanComponent::FinishImport()
{
    finishImport();
}

// Kept out of the constructor because it reads Parent and UserSet, which the driver sets only
// after construction. It must run before StepCase, which looks up the source and the sheets in
// m_option.
void ImportTransform::Init()
{
    m_option = ImportOptions::option(Parent()->ImportOptions(), UserSet()->item(ImportType).toInt());
    m_stepsGroup = kSteps;
}

// The two kinds of source fail differently. A template document that isn't there gives nullopt,
// while a file below a special folder always gives a document, with its failure recorded as a
// parse error. Callers need to check both.
std::optional<XmlDocument> ImportTransform::LoadSource(const XmlNode& element)
{
    if (element.isNull())
        return std::nullopt;
    const QString folder = element.attribute(u"specialfolder"_s);
    if (!folder.isEmpty()) {
        // A file of the user's: read only, and only below its folder.
        XmlDocument document;
        const QString path = SpecialFolder::filePath(folder.toInt(), element.attribute(u"path"_s));
        if (path.isEmpty() || !document.load(path)) {
            if (document.parseError().errorCode() == 0)
                document.loadXML(QString()); // a path that names nothing reads as a document that failed
        }
        return document;
    }
    return templateDocument(element.attribute(u"path"_s));
}

void ImportTransform::StepCase()
{
    switch (CurrentID()) {
    case 1:
        if (!UserSet()->Exists(ImportType)) {
            QString caption = WizardTexts::title();
            Wxn8_Port::PortLibrary::ShowMessage(WizardTexts::text(kImportSequenceNextClick, u"select-option"_s),
                                                Wxn8_Port::PortLibrary::Question,
                                                caption);
            return;
        }
        m_source = LoadSource(m_option.selectSingleNode(u"transform/source"_s));
        if (m_source)
            ShowReadyStep();
        else
            ShowNoSourceStep();
        break;
    case 2: {
        // Loaded again because the object that served page 1, along with its m_source, is gone by
        // this press.
        m_source = LoadSource(m_option.selectSingleNode(u"transform/source"_s));
        if (Parent()->RejectStep(!m_source, m_stepsGroup, u"file-doesnt-exist"_s, 2))
            return;
        if (Parent()->RejectStep(m_source->parseError().errorCode() != 0, m_stepsGroup, u"invalid-xml"_s, 2))
            return;
        prepareEngine();
        // The sheets run in the order of the option's elements: with two of them, the second works
        // on the first one's output. With none, the source goes to the engine unchanged.
        const platform::xml::XmlNodeList sheets = m_option.selectNodes(u"transform/trans"_s);
        for (qsizetype i = 0; i < sheets.length(); ++i) {
            const XmlNode trans = sheets.item(i);
            // Style sheets run only from the template, never from a folder of the user's.
            const std::optional<XmlDocument> sheet =
                trans.attribute(u"specialfolder"_s).isEmpty() ? LoadSource(trans) : std::nullopt;
            // A sheet that names a special folder arrives here as nullopt and is refused like a
            // missing one, which ends the import before the engine reads anything.
            if (!transform(*m_source, sheet))
                return;
        }
        // The short-circuit matters: holdsSomething looks at the engine's items only after the
        // text has been read without an error.
        if (!readComponent(m_source->documentElement().isNull() ? QString() : m_source->xml()) || !holdsSomething())
            return;
        finishImport();
        Q_EMIT LogEvent(u"Import.Success"_s);
        break;
    }
    default:
        break;
    }
}

void ImportTransform::ShowReadyStep()
{
    showTextPage(u"ready-to-import"_s, u"instruction"_s, true);
}

// Next is switched off on this page, so the import of page 2 can't be started from it.
void ImportTransform::ShowNoSourceStep()
{
    showTextPage(u"no-file"_s, u"instructions"_s, false);
}

ImportYMiniplan::ImportYMiniplan(QObject* parent) : ImportSequence(parent)
{
    m_stepsGroup = kSteps;
}

QString ImportYMiniplan::miniplanPath()
{
    return SpecialFolder::filePath(26, u"\\Quendral Software Inc\\Varnolt\\4.0\\Miniplan\\YRL2002.xml"_s);
}

void ImportYMiniplan::StepCase()
{
    // Asked on both pages, since the file may disappear between the two presses. An empty path
    // counts as absent.
    const auto present = [] {
        const QString path = miniplanPath();
        return !path.isEmpty() && QFile::exists(path);
    };
    switch (CurrentID()) {
    case 1:
        if (!UserSet()->Exists(ImportType)) {
            WizardTexts::inform(kImportSequenceNextClick, u"select-option"_s);
            return;
        }
        if (present())
            ShowReadyStep();
        else
            ShowNoMiniplanStep();
        break;
    case 2: {
        if (Parent()->RejectStep(!present(), kImportSequenceNextClick, u"file-doesnt-exist"_s, 2))
            return;
        XmlDocument miniplan;
        miniplan.load(miniplanPath());
        if (Parent()->RejectStep(miniplan.parseError().errorCode() != 0, kImportSequenceNextClick, u"invalid-xml"_s, 2))
            return;
        prepareEngine();
        // The sequence of names is part of the conversion: the second sheet gets what the first
        // one produced, and a failure in either stops the import.
        for (const QString& name : {u"YMiniplan1.xsl"_s, u"YMiniplan2.xsl"_s}) {
            if (!transform(miniplan, templateDocument(name)))
                return;
        }
        if (!readComponent(miniplan.documentElement().isNull() ? QString() : miniplan.xml()) || !holdsSomething())
            return;
        finishImport();
        Q_EMIT LogEvent(u"Import.Success"_s);
        break;
    }
    default:
        break;
    }
}

void ImportYMiniplan::ShowReadyStep()
{
    showTextPage(u"ready-to-import"_s, u"instruction"_s, true);
}

void ImportYMiniplan::ShowNoMiniplanStep()
{
    showTextPage(u"no-miniplan"_s, u"instructions"_s, false);
}

// Two kinds map directly to a class; any other kind must name its sequence in the option's
// "custom" element. An option that matches nothing only shows a message, and m_sequence stays as
// it was. The local pointer shares ownership, so the sequence outlives its own StepCase even if
// m_sequence is replaced meanwhile.
void ImportWizard::runSequence(ImportEnum kind, const XmlNode& option)
{
    std::shared_ptr<ImportSequence> sequence;
    if (kind == EnumDeserialize) {
        sequence = std::make_shared<ImportPlanComponent>();
    } else if (kind == EnumTransform) {
        sequence = std::make_shared<ImportTransform>();
    } else if (option.selectSingleNode(u"custom"_s).attribute(u"sequence"_s) == u"miniplan"_s) {
        sequence = std::make_shared<ImportYMiniplan>();
    } else {
        WizardTexts::inform(kImportSequenceNextClick, u"unhandled"_s);
        return;
    }
    // The previous press's sequence goes; this one answers until the next press.
    m_sequence = sequence;
    // Connected before StepCase, because templateDocument expects its answer during the emit.
    connect(sequence.get(), &ImportSequence::GetAppDataXML, this, &ImportWizard::GetAppDataXML);
    sequence->setMyWizard(m_wizard.get());
    sequence->setUserSet(userSet());
    // This is the sequence's own setParent, which hides QObject's: it stores the driver and gives
    // it no ownership, so the shared pointers alone decide when the sequence is deleted.
    sequence->setParent(this);
    sequence->setCurrentID(m_currentId);
    // Only after the setters above, as Init reads the store and the driver.
    if (auto* transform = qobject_cast<ImportTransform*>(sequence.get()))
        transform->Init();
    sequence->StepCase();
}

} // namespace Wxn8_ImportWizard
