/*
 * Lists the running edition's removable templates and exports, imports or removes them. Rows carry
 * template ids instead of pointers, and selected() looks the id up in the global collection each
 * time. Init() and a finished import rebuild the list through fill(), while removeSelected() takes
 * out its one row itself. An import or a removal touches the template folder, the collection and
 * the user's registration, so both ask userMayManageTemplates() before they change anything.
 */
#include "WXN8_App/Shell/frmTemplates.h"

#include "WXN8_App/Helper/AppCalls.h"
#include "WXN8_App/Helper/AppTexts.h"
#include "WXN8_App/Helper/FileDialogs.h"
#include "WXN8_App/Library/Library.h"
#include "WXN8_App/Shell/Application.h"
#include "WXN8_App/Shell/ShellPrompts.h"
#include "WXN8_Template/GlobalTemplates.h"
#include "WXN8_Template/Template.h"
#include "common/AppGlobal.h"
#include "platform/com/ComError.h"

#include <QtCore/QDir>
#include <QtCore/QFileInfo>
#include <QtWidgets/QApplication>
#include <QtWidgets/QFrame>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

namespace WXN8_App {

namespace {

QString frmTemplatesText(const QString& id, const QString& fallback = QString())
{
    const QString value = appText(u"templatemanager"_s, id);
    return value.isEmpty() ? fallback : value;
}

// Runs InitTemplates() ahead of each access, so no caller has to do it first.
std::shared_ptr<WXN8_Template::TemplateCollection> templates()
{
    auto& global = WXN8_Template::GlobalTemplates::instance();
    global.InitTemplates();
    return global.Templates();
}

// Turns a button's text into a file dialog's title: "&Import..." becomes "Import".
QString withoutEllipsis(QString caption)
{
    caption.remove(u'&');
    if (caption.endsWith(u"..."_s))
        caption.chop(3);
    return caption;
}

} // namespace

// Tests by doing: the folder is created if need be and checked for write access, then a setting is
// written and deleted again. The answer is true only if all of it works. A call can thus leave a
// new, empty template folder behind.
bool userMayManageTemplates()
{
    const QString folder = WXN8_Template::Template::userTemplatesFolder();
    if (!QDir().mkpath(folder) || !Library::IsFolderWritable(folder))
        return false;
    const QString key = u"UserTemplates"_s;
    if (!common::AppGlobal::SaveSetting(true, key, u"Test"_s, u"1"_s))
        return false;
    return common::AppGlobal::DeleteSetting(true, key, u"Test"_s);
}

frmTemplates::frmTemplates(QWidget* parent) : QDialog(parent)
{
    setObjectName(u"frmTemplates"_s);
    const QString caption = frmTemplatesText(u"caption"_s, tr("Template Manager"));
    setWindowTitle(caption);
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    AppCalls::log(u"Templates.Load"_s);

    // The white band with the caption twice, the second a little lower and to the right, over a gold rule.
    auto* band = new QFrame;
    // Without this the frame would not paint the Window colour set below.
    band->setAutoFillBackground(true);
    QPalette white = band->palette();
    white.setColor(QPalette::Window, Qt::white);
    band->setPalette(white);
    band->setFixedHeight(52);
    QFont heading(u"Arial Black"_s);
    heading.setPointSizeF(14.25);
    // Made before the upper label, because a later sibling is stacked on top; the offset of 2
    // pixels lets this one show as a shadow.
    auto* bottom = new QLabel(caption, band);
    bottom->setObjectName(u"lblTitleBottom"_s);
    bottom->setFont(heading);
    QPalette face = bottom->palette();
    face.setColor(QPalette::WindowText, palette().color(QPalette::Button).darker(115));
    bottom->setPalette(face);
    bottom->move(14, 10);
    auto* top = new QLabel(caption, band);
    top->setObjectName(u"lblTitleTop"_s);
    top->setFont(heading);
    top->move(12, 8);
    auto* rule = new QFrame;
    rule->setObjectName(u"PictureBottom"_s);
    rule->setFixedHeight(3);
    rule->setAutoFillBackground(true);
    QPalette gold = rule->palette();
    gold.setColor(QPalette::Window, QColor(255, 207, 48));
    rule->setPalette(gold);

    auto* listLabel = new QLabel(frmTemplatesText(u"list"_s, tr("Templates:")));
    listLabel->setObjectName(u"lblList"_s);
    m_list = new QListWidget;
    m_list->setObjectName(u"lstTemplates"_s);
    m_description = new QLabel;
    m_description->setObjectName(u"lblDescription"_s);
    m_description->setWordWrap(true);
    m_description->setMinimumHeight(48);
    m_description->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_import = new QPushButton(frmTemplatesText(u"import"_s, tr("Import...")));
    m_import->setObjectName(u"cmdImport"_s);
    m_export = new QPushButton(frmTemplatesText(u"export"_s, tr("Export...")));
    m_export->setObjectName(u"cmdExport"_s);
    m_remove = new QPushButton(frmTemplatesText(u"remove"_s, tr("Remove")));
    m_remove->setObjectName(u"cmdRemove"_s);
    auto* close = new QPushButton(frmTemplatesText(u"close"_s, tr("Close")));
    close->setObjectName(u"cmdClose"_s);

    auto* body = new QGridLayout;
    body->addWidget(listLabel, 0, 0);
    // The list spans rows 1 to 5 beside the buttons. Row 4 is empty and takes the spare height,
    // which pushes Close down to the list's lower edge.
    body->addWidget(m_list, 1, 0, 5, 1);
    body->addWidget(m_import, 1, 1);
    body->addWidget(m_export, 2, 1);
    body->addWidget(m_remove, 3, 1);
    body->addWidget(close, 5, 1, Qt::AlignBottom);
    body->addWidget(m_description, 6, 0, 1, 2);
    body->setRowStretch(4, 1);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 10);
    layout->addWidget(band);
    layout->addWidget(rule);
    auto* inner = new QWidget;
    inner->setLayout(body);
    layout->addWidget(inner, 1);
    resize(460, 340);

    connect(m_list, &QListWidget::currentRowChanged, this, [this] {
        showDescription();
        enableButtons();
    });
    connect(m_export, &QPushButton::clicked, this, &frmTemplates::exportSelected);
    connect(m_import, &QPushButton::clicked, this, &frmTemplates::importTemplate);
    connect(m_remove, &QPushButton::clicked, this, &frmTemplates::removeSelected);
    connect(close, &QPushButton::clicked, this, [this] {
        AppCalls::log(u"Templates.Close"_s);
        accept();
    });
    // Close ends with accept(), so leaving by that button doesn't log this entry; Escape and the
    // title bar do.
    connect(this, &QDialog::rejected, this, [] { AppCalls::log(u"Templates.Unload"_s); });
}

// Keeps root templates, those of other editions and those that can't be removed out of the list,
// and so out of reach of Export and Remove.
bool frmTemplates::listed(const WXN8_Template::Template& templ, const QString& editionId)
{
    return !templ.IsRootTemlate() && templ.EditionID() == editionId && templ.CanRemove();
}

void frmTemplates::Init(Application* application)
{
    m_application = application;
    fill();
}

void frmTemplates::fill()
{
    // The id is read before clear(), which deletes the rows. A template that is still listed gets
    // selected again; otherwise it is the first row, or none (-1) in an empty list.
    const QString remembered = m_list->currentItem() ? m_list->currentItem()->data(Qt::UserRole).toString() : QString();
    m_list->clear();
    const QString edition =
        m_application && m_application->Template() ? m_application->Template()->EditionID() : QString();
    if (const auto all = templates()) {
        for (const auto& templ : all->items()) {
            if (!templ || !listed(*templ, edition))
                continue;
            auto* entry = new QListWidgetItem(templ->Title(), m_list);
            entry->setData(Qt::UserRole, templ->ID());
        }
    }
    int row = m_list->count() > 0 ? 0 : -1;
    for (int i = 0; i < m_list->count(); ++i) {
        if (!remembered.isEmpty() && m_list->item(i)->data(Qt::UserRole).toString() == remembered)
            row = i;
    }
    m_list->setCurrentRow(row);
    // setCurrentRow() signals only a change, and in an empty list the row is -1 before and after,
    // so both methods are called directly.
    showDescription();
    enableButtons();
}

// Null when no row is current, when there is no collection or when the id is no longer in it;
// callers have to test for that.
std::shared_ptr<WXN8_Template::Template> frmTemplates::selected() const
{
    QListWidgetItem* entry = m_list->currentItem();
    const auto all = templates();
    if (!entry || !all)
        return nullptr;
    const QString id = entry->data(Qt::UserRole).toString();
    return all->contains(id) ? all->item(id) : nullptr;
}

void frmTemplates::showDescription()
{
    const auto templ = selected();
    m_description->setText(templ ? templ->Description() : QString());
}

void frmTemplates::enableButtons()
{
    // Import is left out, as it needs no selection.
    const bool any = m_list->currentItem() != nullptr;
    m_remove->setEnabled(any);
    m_export->setEnabled(any);
}

void frmTemplates::exportSelected()
{
    AppCalls::log(u"Templates.Export"_s);
    const auto templ = selected();
    if (!templ)
        return;
    FileDialogs::Request request;
    request.save = true;
    request.title = withoutEllipsis(m_export->text());
    request.fileName = Library::SafeFileName(m_list->currentItem()->text());
    request.filter = frmTemplatesText(u"filter_export"_s);
    request.defaultExt = u"pdt"_s;
    // No value and an empty name both count as cancelled.
    const std::optional<QString> chosen = FileDialogs::ask(this, request);
    if (!chosen || chosen->isEmpty())
        return;
    // A name typed without the template extension gets it, so that Import lists the file.
    QString file = *chosen;
    // Case is ignored, and a different ending is kept: "Plan" becomes "Plan.pdt" and "Plan.v2"
    // becomes "Plan.v2.pdt".
    if (Library::FileExtension(Library::GetFileName(file)).compare(request.defaultExt, Qt::CaseInsensitive) != 0)
        file += u'.' + request.defaultExt;
    // A failed export arrives as a ComError. Its description is shown below the prepared text, and
    // the success entry isn't logged.
    try {
        templ->Export(file);
    } catch (const com::ComError& error) {
        ShellPrompts::current().Message(u"error_savingtemplate"_s,
                                        frmTemplatesText(u"error_savingtemplate"_s) + u"\r\n\r\n"_s +
                                            error.description(),
                                        ShellPrompts::Icon::Critical);
        return;
    }
    AppCalls::log(u"Templates.ExportSuccess"_s);
}

void frmTemplates::importTemplate()
{
    AppCalls::log(u"Templates.Import"_s);
    // Asked before the file dialog, so that the user doesn't pick a file for an import that can't
    // be stored.
    if (!userMayManageTemplates()) {
        ShellPrompts::current().Message(u"insufficientpermissions"_s,
                                        appText(u"saveastemplate"_s, u"insufficientpermissions"_s),
                                        ShellPrompts::Icon::Information);
        return;
    }
    FileDialogs::Request request;
    request.title = withoutEllipsis(m_import->text());
    request.filter = frmTemplatesText(u"filter_import"_s);
    const std::optional<QString> file = FileDialogs::ask(this, request);
    if (!file || file->isEmpty())
        return;
    auto imported = std::make_shared<WXN8_Template::Template>();
    try {
        // Into the user's own folder; a folder of the same id is replaced only after the user agreed.
        imported->Import(*file, WXN8_Template::Template::userTemplatesFolder());
    } catch (const com::ComError& error) {
        // Stays empty for an error number not listed below; the message then shows the error's own
        // description instead of a prepared text.
        QString id;
        if (error.number() == com::ComError::objectNumber(WXN8_Template::Error_InvalidVersion))
            id = u"prompt_badtemplateversion"_s;
        else if (error.number() == com::ComError::objectNumber(WXN8_Template::Error_UnknownFormat))
            id = u"prompt_badtemplatefile"_s;
        else if (error.number() == com::ComError::objectNumber(WXN8_Template::Error_OlderVersion))
            id = u"prompt_oldtemplateversion"_s;
        ShellPrompts::current().Message(id.isEmpty() ? u"importerror"_s : id,
                                        id.isEmpty() ? error.description() : frmTemplatesText(id),
                                        ShellPrompts::Icon::Critical);
        return;
    }
    // The steps from here on have a try block each, so an exception in one, say while linking the
    // parent, still lets the registration and the list refresh run.
    const auto all = templates();
    try {
        // An entry with the same id has to go first, to make room for the imported template under
        // that id.
        if (all->contains(imported->ID()))
            all->remove(imported->ID());
        all->add(imported, imported->ID());
    } catch (const std::exception&) {
    }
    try {
        // A parent that isn't in the collection is left unlinked, and the import goes on.
        if (!imported->ParentID().isEmpty() && all->contains(imported->ParentID()))
            imported->setParent(all->item(imported->ParentID()));
    } catch (const std::exception&) {
    }
    try {
        imported->RegisterForUser();
    } catch (const std::exception&) {
    }
    fill();
    AppCalls::log(u"Templates.ImportSuccess"_s);
}

void frmTemplates::removeSelected()
{
    // The shared pointer keeps the template alive after it has left the collection;
    // UnregisterForUser() is still called on it afterwards.
    const auto templ = selected();
    if (!templ)
        return;
    if (!userMayManageTemplates()) {
        ShellPrompts::current().Message(u"insufficientpermissions"_s,
                                        appText(u"saveastemplate"_s, u"insufficientpermissions"_s),
                                        ShellPrompts::Icon::Information);
        return;
    }
    QString prompt = frmTemplatesText(u"prompt_remove"_s);
    prompt.replace(u"#title#"_s, templ->Title());
    // The template's files, its entry and its registration are touched only after a yes to this
    // question.
    if (!ShellPrompts::current().Question(u"prompt_remove"_s, prompt))
        return;
    // Only a folder inside the user's template folder goes, and links in it are removed, never followed.
    if (templ->IsUserTemplate() && !QFileInfo(templ->Path()).isSymLink())
        QDir(templ->Path()).removeRecursively();
    const auto all = templates();
    try {
        all->remove(templ->ID());
    } catch (const std::exception&) {
    }
    try {
        templ->UnregisterForUser();
    } catch (const std::exception&) {
    }
    // takeItem() hands the row over to the caller, so it has to be deleted here.
    delete m_list->takeItem(m_list->currentRow());
    if (m_list->count() == 0)
        m_description->clear();
    else
        m_list->setCurrentRow(0);
    // The row may already be 0, in which case setCurrentRow() sends no signal.
    showDescription();
    enableButtons();
    AppCalls::log(u"Templates.Remove"_s);
}

// Runs the steps in the given order, so "select=ID;remove" first selects and then removes. Unknown
// steps are passed over, and the dialog ends with accept() whatever the steps did.
void frmTemplates::applyAnswer(const QString& answer)
{
    for (const QString& step : answer.split(u';', Qt::SkipEmptyParts)) {
        const QString name = step.section(u'=', 0, 0).trimmed();
        const QString value = step.section(u'=', 1);
        if (name == u"select"_s) {
            for (int i = 0; i < m_list->count(); ++i) {
                // Ids are compared exactly; without a match the selection stays as it is.
                if (m_list->item(i)->data(Qt::UserRole).toString() == value)
                    m_list->setCurrentRow(i);
            }
        } else if (name == u"export"_s) {
            exportSelected();
        } else if (name == u"import"_s) {
            importTemplate();
        } else if (name == u"remove"_s) {
            removeSelected();
        } else if (name == u"screenshot"_s) {
            const QString folder = qEnvironmentVariable("WXN8_TEST_SCREENSHOTS");
            if (!folder.isEmpty()) {
                show();
                QApplication::processEvents();
                // The value becomes part of the file name, so "screenshot=2" saves
                // frmTemplates2.png and several pictures of one run can be kept apart.
                grab().save(folder + u'/' + objectName() + value + u".png"_s);
            }
        }
    }
    accept();
}

} // namespace WXN8_App
