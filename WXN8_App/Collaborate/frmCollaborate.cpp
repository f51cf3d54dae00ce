/*
 * Lets the user take in a shared plan file, or share parts of the open plan by mail or as a file.
 * install() registers an opener that creates the form, calls Init() and then runs it; Init() has
 * to come first because it sets m_application, through which the helper, the template and the plan
 * are reached. The OK button leads to ok(), which passes a received document to DoImport or calls
 * share(). share() writes out the XML from shareDocument(), which gathers the ticked outline items
 * and the kinds chosen in the advanced form.
 */
#include "WXN8_App/Collaborate/frmCollaborate.h"

#include "WXN8_App/Collaborate/CollaborateTexts.h"
#include "WXN8_App/Collaborate/frmCollaborateAdvanced.h"
#include "WXN8_App/Collaborate/frmCollaborateTeam.h"
#include "WXN8_App/Helper/AppCalls.h"
#include "WXN8_App/Helper/AppTexts.h"
#include "WXN8_App/Helper/HelpLib.h"
#include "WXN8_App/Helper/Helper.h"
#include "WXN8_App/Library/Library.h"
#include "WXN8_App/Shell/Application.h"
#include "WXN8_App/Shell/ShellPrompts.h"

#include "WXN8_Outline/Outline.h"
#include "WXN8_PlanData/interfaces/IData.h"
#include "WXN8_PlanData/interfaces/IcolPlanSettings.h"
#include "WXN8_PlanData/items/ValueItem.h"
#include "WXN8_PlanData/outline/OutlineNodeItem.h"
#include "WXN8_PlanData/outline/OutlineNodes.h"
#include "WXN8_PlanData/outline/PlanOutline.h"
#include "WXN8_PlanData/plan/PlanData.h"
#include "WXN8_Template/ItemTypeRules.h"
#include "WXN8_Template/Template.h"
#include "Wxn8_Port/engine/Import.h"
#include "platform/com/ComError.h"
#include "platform/com/Dispatch.h"
#include "platform/com/Variant.h"
#include "platform/xml/XmlDocument.h"

#include <QtCore/QDir>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QRadioButton>
#include <QtWidgets/QVBoxLayout>

using namespace Qt::StringLiterals;
using platform::xml::XmlDocument;
using platform::xml::XmlNode;

namespace WXN8_App::Collaborate {

namespace {

// Sets autoDefault explicitly because buttons in a QDialog have it on by default, and Enter would
// then press whichever button has the focus. Only cmdOK asks for it. The name is more than a
// label: loadTexts() finds the button by it.
QPushButton* newButton(QWidget* parent, const char* name, bool autoDefault = false)
{
    auto* button = new QPushButton(parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setAutoDefault(autoDefault);
    return button;
}

// Looks at direct children only and returns the text of the first element with that name. A
// missing element and an empty one both give an empty string.
QString childText(const XmlNode& element, const QString& name)
{
    for (XmlNode node = element.firstChild(); !node.isNull(); node = node.nextSibling()) {
        if (node.isElement() && node.nodeName() == name)
            return node.text();
    }
    return QString();
}

} // namespace

// Builds the widgets, connects them and loads their texts. It does not touch the application
// object, which is known only from Init() on, so the handlers that use it must not run before
// then.
frmCollaborate::frmCollaborate(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    setObjectName(u"frmCollaborate"_s);
    m_optImport = new QRadioButton(this);
    m_optImport->setObjectName(u"optImport"_s);
    m_frameImport = new QGroupBox(this);
    m_frameImport->setObjectName(u"frameImport"_s);
    auto* description = new QLabel(m_frameImport);
    description->setObjectName(u"lblExportDescription"_s);
    description->setWordWrap(true);
    auto* fileLabel = new QLabel(m_frameImport);
    fileLabel->setObjectName(u"lblImportFile"_s);
    m_importFile = new QLineEdit(m_frameImport);
    m_importFile->setObjectName(u"txtImportFile"_s);
    fileLabel->setBuddy(m_importFile);
    QPushButton* importBrowse = newButton(m_frameImport, "cmdImportBrowse");
    importBrowse->setText(u"..."_s);
    importBrowse->setFixedWidth(32);
    auto* importGrid = new QGridLayout(m_frameImport);
    importGrid->addWidget(description, 0, 0, 1, 3);
    importGrid->addWidget(fileLabel, 1, 0);
    importGrid->addWidget(m_importFile, 1, 1);
    importGrid->addWidget(importBrowse, 1, 2);

    m_optExport = new QRadioButton(this);
    m_optExport->setObjectName(u"optExport"_s);
    m_frameExport = new QGroupBox(this);
    m_frameExport->setObjectName(u"frameExport"_s);
    auto* destination = new QGroupBox(m_frameExport);
    destination->setObjectName(u"frameDestination"_s);
    // Radio buttons exclude each other among children of the same parent. optEmail and optSave
    // belong to the destination box and optImport and optExport to the dialog, so the two pairs
    // switch independently; moving one to another parent would break its pair.
    m_optEmail = new QRadioButton(destination);
    m_optEmail->setObjectName(u"optEmail"_s);
    m_sendTo = new QComboBox(destination);
    m_sendTo->setObjectName(u"cmbSendTo"_s);
    m_modifyMembers = newButton(destination, "cmdModifyMembers");
    m_optSave = new QRadioButton(destination);
    m_optSave->setObjectName(u"optSave"_s);
    m_exportFile = new QLineEdit(destination);
    m_exportFile->setObjectName(u"txtExportFile"_s);
    m_exportBrowse = newButton(destination, "cmdExportBrowse");
    m_exportBrowse->setText(u"..."_s);
    m_exportBrowse->setFixedWidth(32);
    auto* destinationGrid = new QGridLayout(destination);
    destinationGrid->addWidget(m_optEmail, 0, 0);
    destinationGrid->addWidget(m_sendTo, 0, 1);
    destinationGrid->addWidget(m_modifyMembers, 0, 2);
    destinationGrid->addWidget(m_optSave, 1, 0);
    destinationGrid->addWidget(m_exportFile, 1, 1);
    destinationGrid->addWidget(m_exportBrowse, 1, 2);
    destinationGrid->setColumnStretch(1, 1);
    auto* selector = new QLabel(m_frameExport);
    selector->setObjectName(u"lblSelector"_s);
    m_outline = new WXN8_Outline::Outline(m_frameExport);
    m_outline->setObjectName(u"OutlineSelector"_s);
    m_outline->setMinimumHeight(220);
    QPushButton* selectAll = newButton(m_frameExport, "cmdSelectAll");
    QPushButton* unselectAll = newButton(m_frameExport, "cmdUnselectAll");
    QPushButton* expandAll = newButton(m_frameExport, "cmdExpandAll");
    QPushButton* collapseAll = newButton(m_frameExport, "cmdCollapseAll");
    QPushButton* advancedButton = newButton(m_frameExport, "cmdAdvanced");
    auto* side = new QVBoxLayout;
    for (QPushButton* b : {selectAll, unselectAll, expandAll, collapseAll})
        side->addWidget(b);
    side->addStretch();
    side->addWidget(advancedButton);
    auto* exportGrid = new QGridLayout(m_frameExport);
    exportGrid->addWidget(destination, 0, 0, 1, 2);
    exportGrid->addWidget(selector, 1, 0, 1, 2);
    exportGrid->addWidget(m_outline, 2, 0);
    exportGrid->addLayout(side, 2, 1);
    // Row 2 holds the outline and the column of buttons, so the outline takes the spare height
    // when the window grows.
    exportGrid->setRowStretch(2, 1);

    QPushButton* okButton = newButton(this, "cmdOK", true);
    okButton->setDefault(true);
    QPushButton* cancelButton = newButton(this, "cmdCancel");
    auto* bottom = new QHBoxLayout;
    bottom->addStretch();
    bottom->addWidget(okButton);
    bottom->addWidget(cancelButton);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_optImport);
    layout->addWidget(m_frameImport);
    layout->addWidget(m_optExport);
    layout->addWidget(m_frameExport, 1);
    layout->addLayout(bottom);
    resize(560, 620);

    // clicked is emitted for the user's clicks and not for setChecked(), so code that sets one of
    // these buttons has to call the matching choose method itself, as Init() does.
    connect(m_optImport, &QRadioButton::clicked, this, &frmCollaborate::chooseReceive);
    connect(m_optExport, &QRadioButton::clicked, this, &frmCollaborate::chooseShare);
    connect(m_optEmail, &QRadioButton::clicked, this, &frmCollaborate::chooseMail);
    connect(m_optSave, &QRadioButton::clicked, this, &frmCollaborate::chooseFile);
    // This signal also comes when code changes the list. Clearing it reports index -1, which is
    // skipped, and refilling reports 0. For a single member the log gets "?" in place of the
    // entry, so names and addresses stay out of it.
    connect(m_sendTo, &QComboBox::currentIndexChanged, this, [this](int index) {
        if (index >= 0)
            AppCalls::log(u"Collaborate.SelectMember\t"_s + (index == 0 ? u"All Members"_s : u"?"_s));
    });
    connect(m_modifyMembers, &QPushButton::clicked, this, &frmCollaborate::modifyMembers);
    connect(m_exportBrowse, &QPushButton::clicked, this, [this] {
        AppCalls::log(u"Collaborate.ExportBrowse"_s);
        auto* help = qobject_cast<Helper*>(helper());
        const auto data = AppCalls(m_application).planStore();
        // The plan may have no PlanTitle setting; the suggested file name is then empty.
        const auto title = data->PlanSettings()->Item(u"PlanTitle"_s);
        const QString file = help->SaveAs(appText(u"misc"_s, u"filter_collab_save"_s),
                                          QString(),
                                          title ? com::CStr(title->Value()) : QString(),
                                          u"pdc"_s,
                                          false);
        if (!file.isEmpty())
            m_exportFile->setText(file);
    });
    connect(importBrowse, &QPushButton::clicked, this, [this] {
        AppCalls::log(u"Collaborate.ImportBrowse"_s);
        const QString file = qobject_cast<Helper*>(helper())->OpenFile(
            appText(u"misc"_s, u"filter_collab_open"_s), QString(), QString());
        if (!file.isEmpty())
            m_importFile->setText(file);
    });
    connect(selectAll, &QPushButton::clicked, this, [this] {
        AppCalls::log(u"Collaborate.CheckAll"_s);
        m_outline->CheckAll();
    });
    connect(unselectAll, &QPushButton::clicked, this, [this] {
        AppCalls::log(u"Collaborate.UncheckAll"_s);
        m_outline->UncheckAll();
    });
    connect(expandAll, &QPushButton::clicked, this, [this] {
        AppCalls::log(u"Collaborate.ExpandAll"_s);
        m_outline->ExpandAll();
    });
    connect(collapseAll, &QPushButton::clicked, this, [this] {
        AppCalls::log(u"Collaborate.CollapseAll"_s);
        m_outline->CollapseAll();
    });
    connect(m_outline, &WXN8_Outline::Outline::itemCheck, this, [](const QString& key, bool&) {
        AppCalls::log(u"Collaborate.ItemCheck\t"_s + key);
    });
    connect(advancedButton, &QPushButton::clicked, this, &frmCollaborate::showAdvanced);
    connect(okButton, &QPushButton::clicked, this, &frmCollaborate::ok);
    connect(cancelButton, &QPushButton::clicked, this, [this] {
        AppCalls::log(u"Collaborate.Cancel"_s);
        reject();
    });
    // Has to come after all widgets exist, because loadTexts() finds them by object name and uses
    // what it finds without a test for null.
    loadTexts();
}

// Defined here, where frmCollaborateAdvanced is a complete type, which destroying m_advanced
// requires.
frmCollaborate::~frmCollaborate() = default;

// Fetches the messages that share() and ok() show later, then captions the controls by object
// name.
void frmCollaborate::loadTexts()
{
    m_saveSuccess = collaborateText(u"SAVE_SUCCESS"_s);
    m_errorSaving = collaborateText(u"ERROR_SAVING"_s);
    m_errorNoFile = collaborateText(u"ERROR_NOFILE"_s);
    m_allMembers = collaborateText(u"ALLMEMBERS"_s);
    setWindowTitle(collaborateText(u"caption"_s));
    // Each pair is an object name and a text id. They are mostly equal, but the four outline
    // buttons differ: cmdSelectAll takes the text "selectall". An added pair needs a widget of
    // exactly that name.
    const std::pair<const char*, const char16_t*> captions[] = {
        {"optImport", u"optImport"},
        {"lblExportDescription", u"lblExportDescription"},
        {"lblImportFile", u"lblImportFile"},
        {"optExport", u"optExport"},
        {"optEmail", u"optEmail"},
        {"cmdModifyMembers", u"cmdModifyMembers"},
        {"optSave", u"optSave"},
        {"lblSelector", u"lblSelector"},
        {"cmdSelectAll", u"selectall"},
        {"cmdUnselectAll", u"unselectall"},
        {"cmdExpandAll", u"expandall"},
        {"cmdCollapseAll", u"collapseall"},
        {"cmdAdvanced", u"cmdAdvanced"},
        {"cmdOK", u"cmdOK"},
        {"cmdCancel", u"cmdCancel"},
    };
    for (const auto& [name, id] : captions) {
        QObject* control = findChild<QObject*>(QString::fromLatin1(name));
        // Setting "text" as a property serves labels, radio buttons and push buttons alike without
        // casting. A group box has a title and no text, so frameDestination is handled apart
        // below.
        control->setProperty("text", collaborateText(QString::fromUtf16(id)));
    }
    findChild<QGroupBox*>(u"frameDestination"_s)->setTitle(collaborateText(u"frameDestination"_s));
    // Neither the table of contents nor the appendix is offered.
    m_outline->ExcludedTypes().insert(7);
    m_outline->ExcludedTypes().insert(6);
}

// Never returns null: it raises when the application's Helper member is missing or of another
// class. Callers rely on this when they cast the result to Helper and use it without a check.
QObject* frmCollaborate::helper() const
{
    QObject* object = AppCalls::objectMember(m_application, u"Helper"_s);
    if (!qobject_cast<Helper*>(object))
        com::raise(com::ComError::ObjectVariableNotSet);
    return object;
}

// Binds the form to the application and puts it in its starting state. m_application is set before
// fillRecipients(), which needs it to reach the helper. The outline gets its plan, rules and check
// box settings before Update(), and is expanded after that.
void frmCollaborate::Init(QObject* application)
{
    AppCalls::log(u"Collaborate.Load"_s);
    m_application = application;
    fillRecipients();
    const AppCalls app(application);
    m_outline->Init(appLocale(), HelpLib::programHelpFile());
    m_outline->setCheckboxes(true);
    m_outline->setAutoCheck(true);
    m_outline->setWhatsThisHelpID2(22010);
    m_outline->setPlandata(app.plan().get());
    m_outline->setRules(app.templ()->ItemTypeRules());
    m_outline->Update();
    m_outline->ExpandAll();
    m_optExport->setChecked(true);
    // Called by hand because setChecked() emits no clicked; without the two calls the frames and
    // fields would not match the chosen buttons. Opening the window therefore also logs
    // ExportClick and ExportEmail.
    chooseShare();
    m_optEmail->setChecked(true);
    chooseMail();
}

// Rebuilds the list from the helper's members. Entry 0 stands for everyone, and share() treats it
// so by its index, not by its text.
void frmCollaborate::fillRecipients()
{
    m_sendTo->clear();
    m_sendTo->addItem(m_allMembers);
    const XmlNode members = qobject_cast<Helper*>(helper())->GetMembers().value<XmlNode>();
    for (XmlNode member = members.firstChild(); !member.isNull(); member = member.nextSibling()) {
        if (!member.isElement() || member.nodeName() != u"member"_s)
            continue;
        // A member with name N and email E is shown as "N (E)", and one without an email as "N"
        // alone.
        QString entry = childText(member, u"name"_s);
        const QString email = childText(member, u"email"_s);
        if (!email.isEmpty())
            entry += u" ("_s + email + u')';
        m_sendTo->addItem(entry);
    }
    // After a refill the choice is everyone again, whichever member was selected before.
    m_sendTo->setCurrentIndex(0);
}

void frmCollaborate::chooseReceive()
{
    AppCalls::log(u"Collaborate.ImportClick"_s);
    m_frameExport->setEnabled(false);
    m_frameImport->setEnabled(true);
}

void frmCollaborate::chooseShare()
{
    AppCalls::log(u"Collaborate.ExportClick"_s);
    m_frameImport->setEnabled(false);
    // Qt keeps an explicit setEnabled(false) on a child when its parent is enabled again. The
    // fields that chooseMail() or chooseFile() switched off therefore stay off after the user
    // moves to receiving and back.
    m_frameExport->setEnabled(true);
}

// Counterpart of chooseFile(): each sets the same three fields the opposite way, so a field added
// to one belongs in the other. The button for modifying members is left alone by both and stays
// usable when saving to a file.
void frmCollaborate::chooseMail()
{
    AppCalls::log(u"Collaborate.ExportEmail"_s);
    m_sendTo->setEnabled(true);
    m_exportFile->setEnabled(false);
    m_exportBrowse->setEnabled(false);
}

void frmCollaborate::chooseFile()
{
    AppCalls::log(u"Collaborate.ExportFile"_s);
    m_sendTo->setEnabled(false);
    m_exportFile->setEnabled(true);
    m_exportBrowse->setEnabled(true);
}

void frmCollaborate::modifyMembers()
{
    AppCalls::log(u"Collaborate.ModifyMembers"_s);
    // On false the list is left as it is, and so is the selected recipient.
    if (qobject_cast<Helper*>(helper())->ModifyMembers())
        fillRecipients();
}

// Creates the form on first use and keeps it as long as this dialog lives, so its choices are
// still there when it is opened again and when shareDocument() reads them.
frmCollaborateAdvanced& frmCollaborate::advanced()
{
    if (!m_advanced)
        m_advanced = std::make_unique<frmCollaborateAdvanced>(this);
    return *m_advanced;
}

void frmCollaborate::showAdvanced()
{
    AppCalls::log(u"Collaborate.Advanced"_s);
    const auto rules = AppCalls(m_application).templ()->ItemTypeRules();
    frmCollaborateAdvanced& form = advanced();
    // The three flags are worked out anew at each opening and set before Init(), so that Init()
    // can rely on them. Any one of three item types is enough for topics.
    form.IncludeTopics = rules->IsAvailable(9) || rules->IsAvailable(8) || rules->IsAvailable(12);
    form.IncludeOrgCharts = rules->IsAvailable(15);
    form.IncludePyramids = rules->IsAvailable(16);
    form.Init();
    runModal(form);
}

// Serialises the chosen parts of the plan through the port engine and returns the XML as text. A
// missing engine, or one of another class, is raised as an error, which ok() reports.
QString frmCollaborate::shareDocument()
{
    const AppCalls app(m_application);
    auto* engine = qobject_cast<Wxn8_Port::Import*>(com::objectOf(com::Dispatch::get(m_application, u"PortEngine"_s)));
    if (!engine)
        com::raise(com::ComError::ObjectVariableNotSet);
    const auto plan = app.plan();
    // Sharing writes out the open plan itself, so the same plan serves as source and target.
    engine->setSourcePlandata(plan);
    engine->setTargetPlandata(plan);
    engine->Init();
    engine->Items()->editions().Add(app.templ()->EditionID());
    const auto qualified = plan->Outline()->QualifiedItems();
    for (const QString& key : m_outline->CheckedItems()) {
        // With no qualified items every node is null, and the loop adds nothing.
        const auto node = qualified ? qualified->Item(key) : nullptr;
        // Skips ticked keys that have no qualified node, and keys that the engine's list already
        // holds, so no item is entered twice.
        if (!node || engine->Items()->Items().contains(key))
            continue;
        const auto entry = engine->Items()->Add(node, nullptr, false, true);
        // As source and target are one plan, each entry's target is its own source item.
        entry->setTargetItem(entry->SourceItem());
        entry->setImport(true);
    }
    // Works even if the user never opened the advanced form: it is created here, and its boxes are
    // read as its constructor left them.
    frmCollaborateAdvanced& kinds = advanced();
    // Positions count from 1, so the loop covers 1 to 9 inclusive; groupOf() turns a ticked
    // position into the setting group that the engine is told to include.
    for (int position = 1; position <= 9; ++position) {
        if (kinds.isChecked(position)) {
            qint32 group = frmCollaborateAdvanced::groupOf(position);
            engine->Items()->otherItems().IncludeSetting(group);
        }
    }
    return engine->Serialize(0, 1, u"planitem"_s);
}

// Returns true when the dialog may close and false when the user has been told of a problem and
// can try again. The document is built before the destination is looked at, so an error from the
// engine comes up ahead of a missing file name.
bool frmCollaborate::share()
{
    XmlDocument document;
    if (!document.loadXML(shareDocument()))
        com::raise(com::ComError::ObjectVariableNotSet);
    auto* help = qobject_cast<Helper*>(helper());
    const auto data = AppCalls(m_application).planStore();
    const auto titleSetting = data->PlanSettings()->Item(u"PlanTitle"_s);
    const QString title = titleSetting ? com::CStr(titleSetting->Value()) : QString();

    if (m_optEmail->isChecked()) {
        // The temporary name is used for a folder, not for the file, so the attachment inside can
        // carry the plan's title as its own name.
        const QString folder = help->GetTempFileName(QString());
        help->CreateDirectory(folder);
        QString name = Library::SafeFileName(title).trimmed();
        // A title that leaves nothing usable, or a name with a leading dot, falls back to "plan":
        // an empty title gives plan.pdc.
        if (name.isEmpty() || name.startsWith(u'.'))
            name = u"plan"_s;
        const QString path = QDir(folder).filePath(name + u".pdc"_s);
        QString error;
        if (!document.save(path, &error)) {
            AppCalls::log(u"Collaborate.ErrorSaving"_s);
            ShellPrompts::current().Message(u"ERROR_SAVING"_s, m_errorSaving, ShellPrompts::Icon::Critical);
            return false;
        }
        const XmlNode members = help->GetMembers().value<XmlNode>();
        const auto emails = members.selectNodes(u"member/email"_s);
        QStringList recipients;
        // Covers index 0, which is everyone, and also -1, which a combo box reports when nothing
        // is selected.
        if (m_sendTo->currentIndex() <= 0) {
            for (qsizetype i = 0; i < emails.length(); ++i)
                recipients.append(emails.item(i).text());
        } else {
            recipients.append(emails.item(m_sendTo->currentIndex() - 1).text());
        }
        help->LaunchEmail(recipients.join(u';'), title, QString(), path);
        // True means that the file was written and LaunchEmail was called, not that a mail has
        // gone out.
        return true;
    }
    const QString path = m_exportFile->text();
    if (path.isEmpty()) {
        AppCalls::log(u"Collaborate.NoExportFile"_s);
        ShellPrompts::current().Message(u"ERROR_NOFILE"_s, m_errorNoFile, ShellPrompts::Icon::Critical);
        return false;
    }
    QString error;
    if (!document.save(path, &error)) {
        AppCalls::log(u"Collaborate.ErrorSaving"_s);
        ShellPrompts::current().Message(u"ERROR_SAVING"_s, m_errorSaving, ShellPrompts::Icon::Critical);
        return false;
    }
    // replace() changes the string it is called on, so it works on a copy; m_saveSuccess keeps its
    // #FILE# mark for the next save.
    ShellPrompts::current().Message(
        u"SAVE_SUCCESS"_s, QString(m_saveSuccess).replace(u"#FILE#"_s, path), ShellPrompts::Icon::Information);
    return true;
}

// Carries out the chosen action and closes the dialog with accept(). A share() that returns false,
// or a ComError from either action, returns early and leaves the window open.
void frmCollaborate::ok()
{
    AppCalls::log(u"Collaborate.OK"_s);
    // The window is disabled while the work runs, so a second click cannot start it again. Each
    // return below enables it first, and a new one must do the same.
    setEnabled(false);
    try {
        if (m_optImport->isChecked()) {
            XmlDocument received;
            // Both outcomes of receiving go on to accept() below, whether the file was handed to
            // DoImport or could not be loaded.
            if (received.load(m_importFile->text())) {
                QVariantList args{QVariant::fromValue(received.documentElement())};
                com::Dispatch::call(m_application, u"DoImport"_s, args);
            } else {
                AppCalls::log(u"Collaborate.BadImport"_s);
                ShellPrompts::current().Message(u"prompt_badimportfile"_s,
                                                appText(u"misc"_s, u"prompt_badimportfile"_s),
                                                ShellPrompts::Icon::Critical);
            }
        } else if (!share()) {
            setEnabled(true);
            return;
        }
    } catch (const com::ComError& error) {
        // A failure while writing the plan data is reported; the dialog stays open.
        setEnabled(true);
        ShellPrompts::current().Message(
            u"ERROR_SAVING"_s, m_errorSaving + u"\n\n"_s + error.description(), ShellPrompts::Icon::Critical);
        return;
    }
    setEnabled(true);
    accept();
}

// Registers the opener with the application; it must run before the collaboration window is asked
// for. A fresh form is made at each opening, so ticks, file names and advanced choices last only
// until that window closes.
void frmCollaborate::install()
{
    Application::installCollaborate([](QObject* application) {
        frmCollaborate form(AppCalls(application).desktopWindow());
        form.Init(application);
        runModal(form);
    });
    frmCollaborateTeam::install();
}

} // namespace WXN8_App::Collaborate
