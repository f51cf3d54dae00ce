/*
 * Lists the editions that have a description and lets the user start the installed ones. Load()
 * fills two collections, the installed editions and the descriptions, and makes one tab for each
 * description. The key stored in a tab joins the two: ShowTab() uses it to find the description
 * and to see whether an edition is installed, and Run() uses it to choose what to start. Load()
 * must be called after construction, since the constructor builds just the empty window.
 */
#include "WXN8_App/Shell/frmAppManager.h"

#include "WXN8_App/Helper/AppTexts.h"
#include "WXN8_App/Shell/AppManagerApp.h"
#include "WXN8_App/Shell/Twips.h"

#include "WXN8_App/Library/Library.h"
#include "WXN8_App/Library/LibraryWidgets.h"
#include "WXN8_AppData/ResourceCollection.h"
#include "WXN8_HTMLViewer/HTMLViewerBasic.h"
#include "WXN8_Log/Logger.h"
#include "WXN8_Template/GlobalTemplates.h"
#include "WXN8_Template/Template.h"
#include "WXN8_Template/TemplateMode.h"
#include "common/RegAPI.h"
#include "platform/com/ComError.h"
#include "platform/html/HtmlEscape.h"
#include "platform/xml/XmlDocument.h"

#include <QtCore/QBuffer>
#include <QtCore/QCoreApplication>
#include <QtCore/QFileInfo>
#include <QtCore/QProcess>
#include <QtGui/QCloseEvent>
#include <QtGui/QIcon>
#include <QtGui/QImageReader>
#include <QtWidgets/QLabel>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QPushButton>

using namespace Qt::StringLiterals;

namespace WXN8_App {

namespace {

QString managerText(const QString& id)
{
    return appText(u"appmanager"_s, id);
}

void log(const QString& entry)
{
    WXN8_Log::Logger::instance().LogEntry(entry);
}

QPixmap pictureOf(const platform::xml::XmlNode& element)
{
    if (element.isNull())
        return QPixmap();
    // A missing or unreadable picture gives a null pixmap, which shows as an empty image and does
    // not stop the tab from opening.
    try {
        return Library::BytesToPicture(element.nodeTypedValue().toByteArray());
    } catch (const com::ComError&) {
        return QPixmap();
    }
}

// The tab's image: the largest picture of the icon, so an icon file shows at its 48-pixel size.
QIcon iconOf(const platform::xml::XmlNode& element)
{
    if (element.isNull())
        return QIcon();
    // The buffer works on this array and the reader on the buffer, so the three are declared in
    // this order and destroyed in reverse.
    QByteArray bytes = element.nodeTypedValue().toByteArray();
    QBuffer buffer(&bytes);
    QImageReader reader(&buffer);
    QImage best;
    // The image count can be 0 for a format that does not report one; qMax still allows one read.
    for (int index = 0; index < qMax(1, reader.imageCount()); ++index) {
        // A failed jump to the first image is ignored, because formats without random access
        // refuse it although read() works. A failed jump to a later image ends the search.
        if (!reader.jumpToImage(index) && index > 0)
            break;
        const QImage image = reader.read();
        // A null image has width 0, so the first readable one is taken. With widths 16, 48 and 32
        // the 48 stays, and among equal widths the first one is kept.
        if (!image.isNull() && image.width() > best.width())
            best = image;
    }
    return best.isNull() ? QIcon(pictureOf(element)) : QIcon(QPixmap::fromImage(best));
}

} // namespace

frmAppManager::frmAppManager(const QString& programFolder, QWidget* parent)
    : QWidget(parent,
              Qt::Window | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint |
                  Qt::WindowTitleHint),
      m_programFolder(programFolder.isEmpty() ? QCoreApplication::applicationDirPath() : programFolder)
{
    setObjectName(u"frmAppManager"_s);
    // In twips at 15 to a pixel, this is 776 by 448 pixels.
    setFixedSize(11640 / 15, 6720 / 15);
    setWindowIcon(QIcon(QCoreApplication::applicationDirPath() + u"/icons/app.ico"_s));

    m_tabs = new QListWidget(this);
    m_tabs->setObjectName(u"Tabs"_s);
    m_tabs->setGeometry(twips(120, 120, 3735, 6495));
    m_tabs->setIconSize(QSize(48, 48));
    m_tabs->setSpacing(4);
    m_tabs->setSelectionMode(QAbstractItemView::SingleSelection);
    QFont tabFont = m_tabs->font();
    tabFont.setPointSizeF(10);
    tabFont.setBold(true);
    m_tabs->setFont(tabFont);
    // This signal comes from a mouse click and not from setCurrentRow(), so ShowTab() can move the
    // selection without being called again.
    connect(m_tabs, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) {
        ShowTab(item->data(Qt::UserRole).toString());
    });

    m_panel = new QWidget(this);
    m_panel->setObjectName(u"Picture1"_s);
    m_panel->setGeometry(twips(3960, 120, 7575, 5535));
    // A plain child widget does not paint its own background by default; without this the white
    // palette would have no effect.
    m_panel->setAutoFillBackground(true);
    QPalette white = m_panel->palette();
    white.setColor(QPalette::Window, Qt::white);
    m_panel->setPalette(white);

    m_header = new QLabel(m_panel);
    m_header->setObjectName(u"lblHeader"_s);
    m_header->setGeometry(twips(120, 120, 5655, 975));
    m_header->setWordWrap(true);
    m_header->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    QFont headerFont(u"Arial"_s);
    headerFont.setPointSize(18);
    headerFont.setBold(true);
    m_header->setFont(headerFont);

    m_image = new QLabel(m_panel);
    m_image->setObjectName(u"pctImage"_s);
    m_image->setGeometry(twips(5400, 120, 2055, 2535));
    m_image->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    m_viewer = new WXN8_HTMLViewer::HTMLViewerBasic(m_panel);
    m_viewer->setObjectName(u"HTMLViewer"_s);
    m_viewer->setGeometry(twips(120, 1080, 5175, 4335));
    m_viewer->Init();
    m_viewer->setBorder(false);
    m_viewer->setDefaultFontSize(u"10pt"_s);
    m_viewer->setCancelNewWindow(false);
    // The handler only records the address. It leaves the bool argument as it was, so the viewer's
    // own decision about the link stands.
    connect(m_viewer,
            &WXN8_HTMLViewer::HTMLViewerBasic::LoadURLEvent,
            this,
            [](const QString& url, const QString&, bool&) { log(u"AppManager.Link\t"_s + url); });

    m_run = new QPushButton(this);
    m_run->setObjectName(u"cmdRun"_s);
    m_run->setGeometry(twips(10080, 5760, 1455, 855));
    QFont runFont(u"Verdana"_s);
    runFont.setPointSize(12);
    runFont.setItalic(true);
    m_run->setFont(runFont);
    m_run->setIcon(QIcon(QCoreApplication::applicationDirPath() + u"/icons/app-32.png"_s));
    m_run->setIconSize(QSize(24, 24));
    connect(m_run, &QPushButton::clicked, this, &frmAppManager::Run);

    m_run->setText(managerText(u"run"_s));
    setWindowTitle(managerText(u"caption"_s));
}

frmAppManager::~frmAppManager() = default;

void frmAppManager::Load()
{
    log(u"AppManager.Load"_s);
    // Everything gathered by an earlier call is dropped first, so loading again does not double
    // the tabs.
    m_tabs->clear();
    m_editions.clear();
    m_descriptions = AppManagerDescriptions();

    const auto templates = WXN8_Template::GlobalTemplates::instance().Templates();
    // Without templates the descriptions come from the XML file in the program folder. If that
    // cannot be loaded either, no tabs are made and Run is disabled below.
    if (!templates || templates->isEmpty()) {
        platform::xml::XmlDocument document;
        if (document.load(m_programFolder + u"/appmanager.xml"_s))
            m_descriptions.collect(document.documentElement(), QString());
    } else {
        for (const auto& entry : *templates) {
            if (!entry->IsRootTemlate())
                continue;
            auto app = std::make_shared<AppManagerApp>();
            app->setCoreVersion(8);
            app->setEditionID(entry->EditionID());
            app->setMode(entry->Mode() ? entry->Mode()->ID() : QString());
            // The ID is read after the version, edition and mode are set. A second template with
            // the same ID does not replace the first, though its descriptions are still collected.
            if (!m_editions.contains(app->ID()))
                m_editions.add(app, app->ID());
            if (const auto resources = entry->Resources(u"appmanager"_s))
                m_descriptions.collect(resources->DomDocument().documentElement(), app->ID());
        }
    }
    // These add installed editions but no descriptions. They therefore create no tabs; they decide
    // whether a described edition counts as installed.
    addOlderEditions(7);
    addOlderEditions(6);

    // Positions in the descriptions start at 1, so the loop includes count() itself.
    for (qsizetype position = 1; position <= m_descriptions.count(); ++position) {
        const QString key = m_descriptions.keyAt(position);
        const platform::xml::XmlNode item = m_descriptions.item(key);
        log(u"AppManager.Add\t"_s + item.attribute(u"id"_s));
        auto* tab = new QListWidgetItem(
            iconOf(item.selectSingleNode(u"icon"_s)), u' ' + item.selectSingleNode(u"productname"_s).text(), m_tabs);
        // The key travels with the tab, and clicks, selection and Run all read it back from here.
        tab->setData(Qt::UserRole, key);
        // The height of 56 leaves 8 pixels beyond the 48-pixel icon.
        tab->setSizeHint(QSize(0, 56));
    }
    if (m_tabs->count() > 0) {
        m_tabs->setCurrentRow(0);
        // Selecting the row does not raise the click signal, so the first page has to be shown
        // explicitly.
        ShowTab(m_tabs->item(0)->data(Qt::UserRole).toString());
    } else {
        m_run->setEnabled(false);
    }
}

void frmAppManager::addOlderEditions(qint16 coreVersion)
{
    using common::RegAPI::Hive;
    const QString key = AppManagerApp::registryKey(coreVersion);
    // A machine without this older version has no such key, which simply adds nothing.
    if (!common::RegAPI::KeyExists(Hive::Machine, key))
        return;
    const auto names = common::RegAPI::EnumKeys(Hive::Machine, key);
    if (!names)
        return;
    for (const QString& name : *names) {
        auto app = std::make_shared<AppManagerApp>();
        app->setCoreVersion(coreVersion);
        app->setEditionID(name);
        if (!m_editions.contains(app->ID()))
            m_editions.add(app, app->ID());
    }
}

AppManagerApp* frmAppManager::edition(const QString& key) const
{
    // The collection keeps ownership. The pointer must not be held across a call to Load(), which
    // clears the collection.
    return m_editions.contains(key) ? m_editions.item(key).get() : nullptr;
}

QString frmAppManager::selectedKey() const
{
    const QListWidgetItem* current = m_tabs->currentItem();
    return current ? current->data(Qt::UserRole).toString() : QString();
}

void frmAppManager::ShowTab(const QString& key)
{
    log(u"AppManager.Click\t"_s + key);
    // An unknown key is logged but leaves the current page and selection as they are.
    if (!m_descriptions.contains(key))
        return;
    for (int row = 0; row < m_tabs->count(); ++row) {
        // Brings the selection into line when the call did not come from a click. It has to happen
        // before the current tab's text is read below.
        if (m_tabs->item(row)->data(Qt::UserRole).toString() == key && m_tabs->currentRow() != row)
            m_tabs->setCurrentRow(row);
    }
    const platform::xml::XmlNode item = m_descriptions.item(key);
    m_header->setText(item.selectSingleNode(u"title"_s).text());

    QString html;
    if (const AppManagerApp* installed = edition(key)) {
        // The same two conditions decide in Run() what is started, so the button is enabled just
        // when Run() has something to try. Change them together.
        m_run->setEnabled(installed->canRun() || !ownProgramFor(*installed).isEmpty());
        const QListWidgetItem* tab = m_tabs->currentItem();
        // The product name is put into HTML, so it is escaped to keep characters such as an
        // ampersand or angle bracket as text. An edition that is not installed shows its own
        // description, which is passed on as HTML.
        html = managerText(u"productinstalled"_s)
                   .replace(u"#product#"_s, platform::html::escapeHtml(tab ? tab->text() : QString()));
    } else {
        m_run->setEnabled(false);
        html = item.selectSingleNode(u"description"_s).text();
    }
    m_html = html;
    m_viewer->LoadHTML(html);
    m_image->setPixmap(pictureOf(item.selectSingleNode(u"image"_s)));
}

void frmAppManager::Run()
{
    const QString key = selectedKey();
    log(u"AppManager.Run\t"_s + key);
    const AppManagerApp* installed = edition(key);
    if (!installed)
        return;
    // An edition's own launcher goes first; this program is used only when there is none to run.
    if (installed->canRun()) {
        Library::ShellOpen(installed->GetAppPath(), QString());
        return;
    }
    const QString program = ownProgramFor(*installed);
    // For the edition ID "abc" the argument is "/id=abc". The new process works in the program
    // folder and is not tied to this window.
    if (!program.isEmpty())
        QProcess::startDetached(program, {u"/id="_s + installed->EditionID()}, m_programFolder);
}

QString frmAppManager::ownProgramFor(const AppManagerApp& installed) const
{
    // An edition qualifies when it is version 8, has an application path and cannot be run through
    // it.
    if (installed.canRun() || installed.CoreVersion() != 8 || installed.GetAppPath().isEmpty())
        return QString();
    const QFileInfo program(m_programFolder + u"/WXN8_App"_s);
    // The path is made absolute because the process is started with a working directory of its
    // own.
    return program.isFile() && program.isExecutable() ? program.absoluteFilePath() : QString();
}

void frmAppManager::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // Keeps the button 8 pixels from the right and bottom edges. The tab list gets the height less
    // 8 pixels above and below, 448 - 16 = 432 at the fixed size.
    m_run->move(width() - 8 - m_run->width(), height() - 8 - m_run->height());
    m_tabs->resize(m_tabs->width(), height() - 16);
}

void frmAppManager::closeEvent(QCloseEvent* event)
{
    log(u"AppManager.Unload"_s);
    QWidget::closeEvent(event);
}

} // namespace WXN8_App
