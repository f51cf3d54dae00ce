/*
 * Builds the About box at fixed positions and fills it in a second step. The constructor creates
 * the widgets without texts; Init() then takes the texts from the resources and the version,
 * licence and icon from the application's edition, and copes with having no application or
 * edition. The system information button first looks for the platform's own tool in the registry
 * and otherwise shows a text made from this program's values.
 */
#include "WXN8_App/Shell/frmAbout.h"

#include "WXN8_App/Helper/AppTexts.h"
#include "WXN8_App/Shell/Application.h"
#include "WXN8_App/Shell/ShellPrompts.h"
#include "WXN8_App/Shell/Twips.h"

#include "WXN8_App/Library/Library.h"
#include "WXN8_App/Library/LibraryWidgets.h"
#include "WXN8_Log/Logger.h"
#include "WXN8_Template/Template.h"
#include "common/AppGlobal.h"
#include "common/RegAPI.h"
#include "platform/com/ComError.h"
#include "platform/html/WebEngineSetup.h"

#include <QtCore/QFileInfo>
#include <QtCore/QProcess>
#include <QtCore/QSysInfo>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTextBrowser>

using namespace Qt::StringLiterals;

namespace WXN8_App {

namespace {

QString aboutText(const QString& id)
{
    return appText(u"about"_s, id);
}

QLabel* label(QWidget* parent, const QString& name, const QRect& place, Qt::Alignment alignment)
{
    auto* widget = new QLabel(parent);
    widget->setObjectName(name);
    widget->setGeometry(place);
    // The comparison is with AlignLeft exactly, so the right-aligned version labels stay on one
    // line while the left-aligned texts wrap.
    widget->setWordWrap(alignment == Qt::AlignLeft);
    widget->setAlignment(alignment | Qt::AlignTop);
    return widget;
}

} // namespace

frmAbout::frmAbout(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    setObjectName(u"frmAbout"_s);
    // The sizes are in twips, 15 to a pixel: 6960 by 5070 gives 464 by 338 pixels.
    setFixedSize(6960 / 15, 5070 / 15);
    // The box is laid out for a small dialog font; the version lines get the room that their numbers need.
    QFont dialogFont = font();
    dialogFont.setPointSizeF(8);
    setFont(dialogFont);

    m_icon = label(this, u"Picture1"_s, twips(120, 120, 720, 720), Qt::AlignLeft);
    m_intro = label(this, u"lblIntro"_s, twips(960, 120, 3855, 735), Qt::AlignLeft);
    m_appdataVersion = label(this, u"lblAppdataVersion"_s, twips(4860, 120, 1995, 255), Qt::AlignRight);
    m_coreVersion = label(this, u"lblCoreVersion"_s, twips(4860, 360, 1995, 255), Qt::AlignRight);
    m_agreement = new QTextBrowser(this);
    m_agreement->setObjectName(u"txtAgreement"_s);
    m_agreement->setGeometry(twips(120, 960, 6735, 2535));
    // Without this a click on a link in the licence would make the browser replace the licence
    // with the link's target.
    m_agreement->setOpenLinks(false);
    m_warning = label(this, u"lblWarning"_s, twips(120, 4080, 5415, 975), Qt::AlignLeft);
    QFont small = m_warning->font();
    // The font is copied from the label, so only the size differs from the dialog's 8 points.
    small.setPointSizeF(7);
    m_warning->setFont(small);

    auto* close = new QPushButton(this);
    close->setObjectName(u"cmdClose"_s);
    close->setGeometry(twips(5640, 4080, 1215, 375));
    close->setDefault(true);
    close->setAutoDefault(true);
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
    auto* sysInfo = new QPushButton(this);
    sysInfo->setObjectName(u"cmdSysInfo"_s);
    sysInfo->setGeometry(twips(5640, 4560, 1215, 375));
    // Push buttons in a dialog are auto-default unless told otherwise, and would take over the
    // Enter key on gaining focus. Turning it off here leaves Enter with the close button.
    sysInfo->setAutoDefault(false);
    connect(sysInfo, &QPushButton::clicked, this, &frmAbout::SysInfo);
}

void frmAbout::Init(Application* application)
{
    m_application = application;
    // Stays null without an application or when the application has no edition; each use below
    // tests for it.
    const auto edition = application ? application->Template() : nullptr;

    m_intro->setText(aboutText(u"intro"_s));
    const QString templateVersion = edition ? edition->GetSetting(false, u"Version"_s, QString()) : QString();
    // With no edition the placeholder is replaced by an empty string, so the marker itself is not
    // shown.
    m_appdataVersion->setText(aboutText(u"appdataversion"_s).replace(u"#version#"_s, templateVersion));
    m_coreVersion->setText(aboutText(u"coreversion"_s).replace(u"#version#"_s, programVersion()));
    m_warning->setText(aboutText(u"warning"_s));
    setWindowTitle(aboutText(u"caption"_s) + u' ' + (edition ? edition->ProductName() : QString()));
    // The two buttons are not kept as members but found by the object names set in the
    // constructor. A name changed in one place alone would give a null pointer here.
    findChild<QPushButton*>(u"cmdClose"_s)->setText(aboutText(u"button_ok"_s));
    findChild<QPushButton*>(u"cmdSysInfo"_s)->setText(aboutText(u"button_sysinfo"_s));

    // The licence is kept as HTML (or plain text) beside the edition; a parent edition's serves when it has none.
    m_agreement->clear();
    if (edition) {
        const QString html = edition->ResourceFile(u"license_agreement.htm"_s, true);
        const QString plain = edition->ResourceFile(u"license_agreement.txt"_s, true);
        // HTML wins when both files exist; the plain text is tried when there is no HTML file.
        // Both are decoded as UTF-8, and with neither the box stays empty from the clear() above.
        if (!html.isEmpty() && QFileInfo(html).isFile())
            m_agreement->setHtml(QString::fromUtf8(Library::ReadFileBytes(html)));
        else if (!plain.isEmpty() && QFileInfo(plain).isFile())
            m_agreement->setPlainText(QString::fromUtf8(Library::ReadFileBytes(plain)));

        const QString icon = edition->ResourceFile(u"icon.ico"_s, true);
        // The icon is decoration: one that cannot be read leaves the label blank and the rest of
        // the box usable.
        try {
            if (!icon.isEmpty())
                m_icon->setPixmap(Library::IconPicture(icon, 48));
        } catch (const com::ComError&) {
            m_icon->clear();
        }
    }
}

QString frmAbout::programVersion()
{
    // An installer records the version per machine; without that record the program knows its own.
    const QString recorded = common::AppGlobal::GetSetting(false, QString(), u"Version"_s, QString());
    // WXN8_VERSION has to be a macro that expands to a string literal, because QStringLiteral
    // builds its data at compile time.
    return recorded.isEmpty() ? QStringLiteral(WXN8_VERSION) : recorded;
}

QString frmAbout::systemInformation()
{
    // The placeholders are filled one after another in the same string. The last one joins product
    // name, kernel and processor, for example "Name 1, linux 6.1, x86_64".
    return aboutText(u"sysinfo"_s)
        .replace(u"#program#"_s, programVersion())
        .replace(u"#qt#"_s, QString::fromLatin1(qVersion()))
        .replace(u"#engine#"_s, platform::html::engineVersion())
        .replace(u"#platform#"_s,
                 QSysInfo::prettyProductName() + u", "_s + QSysInfo::kernelType() + u' ' + QSysInfo::kernelVersion() +
                     u", "_s + QSysInfo::currentCpuArchitecture());
}

void frmAbout::SysInfo()
{
    using common::RegAPI::Hive;
    WXN8_Log::Logger::instance().LogEntry(u"About.SysInfo"_s);
    QString program;
    // The full path of the tool is asked for first. Failing that, a second key gives the folder
    // alone, so the file name is appended and accepted only if such a file exists.
    if (!common::RegAPI::QueryValue(
            Hive::Machine, u"SOFTWARE\\Microsoft\\Shared Tools\\MSINFO"_s, u"PATH"_s, program)) {
        QString folder;
        const bool found = common::RegAPI::QueryValue(
            Hive::Machine, u"SOFTWARE\\Microsoft\\Shared Tools Location"_s, u"MSINFO"_s, folder);
        if (found && QFileInfo(folder + u"/MSINFO32.EXE"_s).isFile())
            program = folder + u"/MSINFO32.EXE"_s;
    }
    // Without the platform's tool the program tells what it knows of itself and of the system it runs on.
    if (program.isEmpty())
        ShellPrompts::current().Message(u"sysinfo"_s, systemInformation(), ShellPrompts::Icon::Information);
    else if (!QProcess::startDetached(program, {}))
        ShellPrompts::current().Message(u"nosysinfo"_s, aboutText(u"nosysinfo"_s), ShellPrompts::Icon::Critical);
}

} // namespace WXN8_App
