/*
 * Frames the print and export choices with a row of buttons and turns each press into a
 * ButtonClick key, a dialog result or both. Clicks and unattended answers meet in press(), so both
 * follow the same rules. The mode decides which buttons show and how tall the window is, and it is
 * passed on to the body. For an export, press() first has GetExportFileName fill m_exportFileName,
 * and reports the click only when a file was chosen. The holder should call setMode before showing
 * the window, as the constructor merely starts with the print buttons visible.
 */
#include "WXN8_App/Publish/frmPrintPlanDialog.h"

#include "WXN8_App/Helper/AppTexts.h"
#include "WXN8_App/Helper/FileDialogs.h"
#include "WXN8_App/Publish/PrintPlanDialog.h"
#include "WXN8_App/Shell/ShellPrompts.h"

#include "common/XmlElementOf.h"
#include "common/widgets/ResXMLDeserialize.h"

#include <QtCore/QDir>
#include <QtGui/QShortcut>
#include <QtWidgets/QApplication>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QVBoxLayout>

using namespace Qt::StringLiterals;

namespace WXN8_App::Publish {

namespace {

QString frmPrintPlanDialogText(const QString& id)
{
    return appText(u"printdialog"_s, id);
}

// Heights of the window in each mode, in pixels (the layouts fill them).
constexpr int kPrintHeight = 4056 / 15;
// Integer division drops the remainder: 4056 / 15 gives 270 for printing, and 2300 / 15 gives 153
// here.
constexpr int kExportHeight = 2300 / 15;

/** What the save dialog offers for a format: extension, filter, title; none for an unknown format. */
struct ExportFileKind
{
    QString extension;
    QString filter;
    QString title;
};

// Formats 7 and 50 share the xml extension and differ in filter and title. An empty extension
// marks an unknown format, and GetExportFileName then proposes no file name, though it still asks.
ExportFileKind exportFileKind(qint16 format)
{
    switch (format) {
    case 3:
        return {u"htm"_s, frmPrintPlanDialogText(u"filter_htm"_s), frmPrintPlanDialogText(u"title_htm"_s)};
    case 4:
        return {u"rtf"_s, frmPrintPlanDialogText(u"filter_rtf"_s), frmPrintPlanDialogText(u"title_rtf"_s)};
    case 5:
        return {u"doc"_s, frmPrintPlanDialogText(u"filter_doc"_s), frmPrintPlanDialogText(u"title_doc"_s)};
    case 6:
        return {u"pdf"_s, frmPrintPlanDialogText(u"filter_pdf"_s), frmPrintPlanDialogText(u"title_pdf"_s)};
    case 7:
        return {u"xml"_s, frmPrintPlanDialogText(u"filter_xml"_s), frmPrintPlanDialogText(u"title_xml"_s)};
    case 9:
        return {u"ppt"_s, frmPrintPlanDialogText(u"filter_ppt"_s), frmPrintPlanDialogText(u"title_ppt"_s)};
    case 50:
        return {u"xml"_s, frmPrintPlanDialogText(u"filter_wordxml"_s), frmPrintPlanDialogText(u"title_wordxml"_s)};
    default:
        return {};
    }
}

// A proposed name the file dialog would take as a folder or refuse.
bool invalidFileName(const QString& name)
{
    // Separators of both kinds are refused on every platform, so "Plan 1/2.pdf" is not proposed,
    // while "Plan 1-2.pdf" is.
    for (const QChar c : name) {
        if (c == u'/' || c == u'\\' || c.unicode() < 32)
            return true;
    }
    return name == u"."_s || name == u".."_s;
}

} // namespace

frmPrintPlanDialog::frmPrintPlanDialog(QWidget* parent) : QDialog(parent)
{
    setObjectName(u"frmPrintPlanDialog"_s);
    setWindowTitle(frmPrintPlanDialogText(u"caption"_s));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setSizeGripEnabled(false);

    m_body = new PrintPlanDialog(this);
    auto* bar = new QWidget(this);
    bar->setObjectName(u"picButtons"_s);
    auto* buttons = new QHBoxLayout(bar);
    buttons->setContentsMargins(8, 4, 8, 8);
    // The order must follow the Button enum, because button(which) reads slot which - 1: cmdExport
    // at index 4 is Export = 5. The order on screen is set separately by the addWidget calls
    // below.
    const QStringList ids{u"cmdOptions"_s, u"cmdPreview"_s, u"cmdPrint"_s, u"cmdCancel"_s, u"cmdExport"_s};
    for (int i = 0; i < 5; ++i) {
        auto* button = new QPushButton(frmPrintPlanDialogText(ids.at(i)), bar);
        button->setObjectName(u"cmdButton"_s);
        button->setProperty("Index", i + 1);
        button->setAutoDefault(false);
        m_buttons[i] = button;
        connect(button, &QPushButton::clicked, this, [this, i] { press(Button(i + 1)); });
    }
    buttons->addWidget(button(Options));
    buttons->addStretch(1);
    buttons->addWidget(button(Preview));
    buttons->addWidget(button(Print));
    buttons->addWidget(button(Export));
    buttons->addWidget(button(Cancel));
    button(Print)->setDefault(true);
    button(Export)->hide();

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_body, 1);
    layout->addWidget(bar);

    // F1 anywhere in the window asks for help.
    auto* help = new QShortcut(QKeySequence(Qt::Key_F1), this);
    help->setContext(Qt::WindowShortcut);
    connect(help, &QShortcut::activated, this, [this] { emit ButtonClick(u"help"_s); });
}

frmPrintPlanDialog::~frmPrintPlanDialog() = default;

QObject* frmPrintPlanDialog::dialogObject() const
{
    return m_body;
}

void frmPrintPlanDialog::setMode(qint32 mode)
{
    m_mode = mode;
    const bool exporting = mode == 2;
    setWindowTitle(frmPrintPlanDialogText(exporting ? u"caption_export"_s : u"caption_print"_s));
    button(Preview)->setVisible(!exporting);
    button(Print)->setVisible(!exporting);
    button(Export)->setVisible(exporting);
    (exporting ? button(Export) : button(Print))->setDefault(true);
    m_body->setMode(mode);
    const int height = exporting ? kExportHeight : kPrintHeight;
    // Showing and hiding buttons changes what the layout needs. It is recalculated first, so that
    // the size hints read next belong to the new mode.
    layout()->activate();
    // The mode's height is a minimum: when larger fonts or longer texts make the hint taller than
    // 270 or 153, the hint wins and nothing is cut off.
    setFixedSize(sizeHint().width(), qMax(height, sizeHint().height()));
}

bool frmPrintPlanDialog::GetExportFileName(qint16 ExportFormat)
{
    const ExportFileKind kind = exportFileKind(ExportFormat);
    FileDialogs::Request request;
    request.save = true;
    request.defaultExt = kind.extension;
    request.filter = kind.filter;
    request.title = kind.title;
    request.folder = m_initDirectory;
    // With the name "Plan" and format 6 the proposal is "Plan.pdf".
    if (!kind.extension.isEmpty())
        request.fileName = m_exportFileName + u'.' + kind.extension;
    // A name the dialog cannot take is not proposed.
    if (invalidFileName(request.fileName))
        request.fileName.clear();
    const std::optional<QString> chosen = FileDialogs::ask(this, request);
    QApplication::restoreOverrideCursor();
    if (!chosen || chosen->isEmpty()) {
        // The name is emptied on a cancelled choice, so the holder cannot take the proposed name
        // for a chosen file.
        m_exportFileName.clear();
        return false;
    }
    m_exportFileName = QDir::cleanPath(*chosen);
    return true;
}

void frmPrintPlanDialog::DeserializeResources(const QVariant& ResourceXML)
{
    DeserializeResources(common::GetXMLElement(ResourceXML));
}

void frmPrintPlanDialog::DeserializeResources(const platform::xml::XmlNode& resourceData)
{
    // Without resource data the window keeps the texts given by the constructor and setMode. The
    // QVariant overload ends here too, once its value is converted to a node.
    if (resourceData.isNull())
        return;
    common::ResXMLDeserialize applier;
    applier.Init(this, resourceData, true);
    applier.Go();
}

void frmPrintPlanDialog::press(Button which)
{
    // ButtonClick is emitted before accept(), so a directly connected holder hears the key while
    // the window is still open. Options leaves the window open, as do Print without a printer and
    // Export without a chosen file. Cancel emits no key; the holder learns of it from the dialog's
    // result.
    switch (which) {
    case Options:
        emit ButtonClick(u"options"_s);
        return;
    case Preview:
        emit ButtonClick(u"preview"_s);
        accept();
        return;
    case Print:
        if (m_body->printerList()->count() == 0) {
            ShellPrompts::current().Message(
                u"publish_noprinter"_s, frmPrintPlanDialogText(u"noprinter"_s), ShellPrompts::Icon::Information);
            return;
        }
        emit ButtonClick(u"print"_s);
        accept();
        return;
    case Cancel:
        reject();
        return;
    case Export:
        if (GetExportFileName(m_body->ExportFormat()) && !m_exportFileName.isEmpty()) {
            emit ButtonClick(u"export"_s);
            accept();
        }
        return;
    }
}

void frmPrintPlanDialog::applyAnswer(const QString& answer)
{
    const QString key = answer.trimmed().toLower();
    if (key == u"help"_s) {
        emit ButtonClick(u"help"_s);
        return;
    }
    // Only a button the mode shows can be pressed.
    const QList<std::pair<QString, Button>> keys{
        {u"options"_s, Options}, {u"preview"_s, Preview}, {u"print"_s, Print}, {u"export"_s, Export}};
    for (const auto& [name, which] : keys) {
        // isHidden() asks whether the button itself was hidden, so the test also works before the
        // window is on screen, when isVisible() would be false for all of them. In print mode
        // "export" therefore matches no button and falls through to Cancel.
        if (key == name && !button(which)->isHidden()) {
            press(which);
            return;
        }
    }
    // An unknown or empty answer cancels, so that an unattended run does not wait on an open
    // window.
    press(Cancel);
}

} // namespace WXN8_App::Publish
