/*
 * Shows the pages of one help folder beside three ways to find them: a contents tree, a keyword
 * index and a word search. HelpProject reads the folder and answers all lookups; the lists here
 * are filled from it and carry page names. List picks, context ids and the home page go through
 * showPage, which turns a name into a file path and loads it, while links followed inside the
 * viewer come back through LoadURLEvent. setFolder comes first: m_loaded keeps its outcome and
 * decides which note appears when there is nothing to show.
 */
#include "WXN8_App/Helper/frmHelp.h"

#include "WXN8_App/Helper/AppTexts.h"
#include "WXN8_App/Library/Library.h"
#include "WXN8_HTMLViewer/HTMLViewerBasic.h"
#include "platform/html/HtmlEscape.h"

#include <QtCore/QUrl>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QSplitter>
#include <QtWidgets/QTabWidget>
#include <QtWidgets/QTreeWidget>
#include <QtWidgets/QVBoxLayout>

using namespace Qt::StringLiterals;

namespace WXN8_App {

namespace {

// Holds the page name on topic rows of the tree and on rows of both lists. Book rows and the
// no-matches row have none and give an empty string.
constexpr int kPageRole = Qt::UserRole;

QString helpText(const QString& id)
{
    return appText(u"help"_s, id);
}

// Adding the widgets to the layout makes the pane their parent, which gives an owner to those the
// constructor creates without one. They are stacked in the order given.
QWidget* paneWith(QWidget* parent, std::initializer_list<QWidget*> widgets)
{
    auto* pane = new QWidget(parent);
    auto* layout = new QVBoxLayout(pane);
    layout->setContentsMargins(4, 4, 4, 4);
    for (QWidget* widget : widgets)
        layout->addWidget(widget);
    return pane;
}

} // namespace

frmHelp::frmHelp(QWidget* parent)
    : QWidget(parent, Qt::Window)
{
    setObjectName(u"frmHelp"_s);
    setWindowTitle(helpText(u"caption"_s));
    resize(900, 580);

    m_treContents = new QTreeWidget;
    m_treContents->setObjectName(u"treContents"_s);
    m_treContents->setHeaderHidden(true);
    auto* lblKeyword = new QLabel(helpText(u"keyword"_s));
    m_txtKeyword = new QLineEdit;
    m_txtKeyword->setObjectName(u"txtKeyword"_s);
    lblKeyword->setBuddy(m_txtKeyword);
    m_lstIndex = new QListWidget;
    m_lstIndex->setObjectName(u"lstIndex"_s);
    auto* lblSearch = new QLabel(helpText(u"searchwords"_s));
    m_txtSearch = new QLineEdit;
    m_txtSearch->setObjectName(u"txtSearch"_s);
    lblSearch->setBuddy(m_txtSearch);
    m_cmdSearch = new QPushButton(helpText(u"find"_s));
    m_cmdSearch->setObjectName(u"cmdSearch"_s);
    m_lstResults = new QListWidget;
    m_lstResults->setObjectName(u"lstResults"_s);

    m_tabs = new QTabWidget;
    m_tabs->setObjectName(u"tabPanes"_s);
    // The tabs must be added in the order of the Pane enum, because showPane uses the enum value
    // as the tab index.
    m_tabs->addTab(paneWith(m_tabs, {m_treContents}), helpText(u"contents"_s));
    m_tabs->addTab(paneWith(m_tabs, {lblKeyword, m_txtKeyword, m_lstIndex}), helpText(u"index"_s));
    m_tabs->addTab(paneWith(m_tabs, {lblSearch, m_txtSearch, m_cmdSearch, m_lstResults}), helpText(u"search"_s));

    m_viewer = new WXN8_HTMLViewer::HTMLViewerBasic;
    m_viewer->setObjectName(u"HelpView"_s);
    m_viewer->Init(appLocale());

    auto* splitter = new QSplitter(this);
    splitter->addWidget(m_tabs);
    splitter->addWidget(m_viewer);
    // Extra width goes to the viewer; the starting sizes 290 and 610 add up to the window's 900.
    splitter->setStretchFactor(1, 1);
    splitter->setSizes({290, 610});
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(splitter);

    connect(m_treContents, &QTreeWidget::itemActivated, this, [this](QTreeWidgetItem* item) {
        showPage(item->data(0, kPageRole).toString());
    });
    connect(m_treContents, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* item) {
        // Clicking a book only selects it, as it has no page to open.
        if (!item->data(0, kPageRole).toString().isEmpty())
            showPage(item->data(0, kPageRole).toString());
    });
    connect(m_txtKeyword, &QLineEdit::textChanged, this, &frmHelp::fillIndex);
    // Enter opens the first row left by the filter, and does nothing when no keyword matches.
    connect(m_txtKeyword, &QLineEdit::returnPressed, this, [this] {
        if (m_lstIndex->count() > 0)
            showPage(m_lstIndex->item(0)->data(kPageRole).toString());
    });
    auto open = [this](QListWidgetItem* item) { showPage(item->data(kPageRole).toString()); };
    connect(m_lstIndex, &QListWidget::itemActivated, this, open);
    connect(m_lstIndex, &QListWidget::itemClicked, this, open);
    connect(m_lstResults, &QListWidget::itemActivated, this, open);
    connect(m_lstResults, &QListWidget::itemClicked, this, open);
    connect(m_cmdSearch, &QPushButton::clicked, this, [this] { search(m_txtSearch->text()); });
    connect(m_txtSearch, &QLineEdit::returnPressed, m_cmdSearch, &QPushButton::click);
    // Pages of the help folder open here; anything else (a web address) goes to the desktop's browser.
    connect(m_viewer, &WXN8_HTMLViewer::HTMLViewerBasic::LoadURLEvent, this,
        [this](const QString& url, const QString&, bool& cancel) {
            const QUrl target(url);
            // A link inside the help does not pass through showPage, so the current page is
            // recorded here. fileName() leaves out an anchor, so a link to a section still finds
            // its page.
            if (target.isLocalFile() && !m_project.pagePath(target.fileName()).isEmpty()) {
                m_currentPage = target.fileName();
                return;
            }
            // These addresses name no help page and are of no use to a browser, so the viewer goes
            // on with them and m_currentPage stays as it was.
            if (target.scheme() == u"about"_s || target.scheme() == u"data"_s)
                return;
            // Without this the viewer would load the address as well as the browser.
            cancel = true;
            Library::ShellOpen(url, QString());
        });
}

frmHelp::~frmHelp() = default;

// The lists are filled only after the load, since they read from m_project. The text in the
// keyword box goes on filtering the new index, while old search results are dropped because their
// page names belong to the former folder.
void frmHelp::setFolder(const QString& folder)
{
    m_loaded = m_project.load(folder);
    fillContents();
    fillIndex(m_txtKeyword->text());
    m_lstResults->clear();
}

void frmHelp::fillContents()
{
    m_treContents->clear();
    for (const HelpProject::Book& book : m_project.contents()) {
        auto* bookItem = new QTreeWidgetItem(m_treContents, {book.title});
        for (const HelpProject::Topic& topic : book.topics) {
            auto* topicItem = new QTreeWidgetItem(bookItem, {topic.title});
            topicItem->setData(0, kPageRole, topic.page);
        }
    }
    m_treContents->expandAll();
}

void frmHelp::fillIndex(const QString& filter)
{
    m_lstIndex->clear();
    for (const HelpProject::Keyword& keyword : m_project.keywords()) {
        // The filter matches the start of a term, ignoring case and surrounding blanks; an empty
        // filter lets all keywords through.
        if (!keyword.term.startsWith(filter.trimmed(), Qt::CaseInsensitive))
            continue;
        for (const HelpProject::Topic& topic : keyword.topics) {
            // A keyword with one topic stands alone, such as "Print". With the topics Setup and
            // Preview it gives two rows, "Print - Setup" and "Print - Preview", so that they can
            // be told apart.
            const QString label = keyword.topics.size() == 1 ? keyword.term : keyword.term + u" - "_s + topic.title;
            auto* item = new QListWidgetItem(label, m_lstIndex);
            item->setData(kPageRole, topic.page);
        }
    }
}

void frmHelp::showPane(Pane pane)
{
    m_tabs->setCurrentIndex(int(pane));
    if (pane == Pane::Index)
        m_txtKeyword->setFocus();
    else if (pane == Pane::Search)
        m_txtSearch->setFocus();
    // The home page is loaded only when no page is open, so switching panes keeps the topic being
    // read.
    if (m_currentPage.isEmpty() && !showPage(m_project.homePage()))
        showNote(m_loaded ? u"notopic"_s : u"nofile"_s);
}

void frmHelp::showContext(qint32 contextId)
{
    // Tested first so that the user learns the help itself is missing, not just this topic.
    if (!m_loaded) {
        showNote(u"nofile"_s);
        return;
    }
    if (!showPage(m_project.pageOf(contextId)))
        showNote(u"notopic"_s);
}

// On false, both the viewer and m_currentPage are left untouched, and the caller decides whether
// to show a note.
bool frmHelp::showPage(const QString& page)
{
    const QString path = m_project.pagePath(page);
    if (path.isEmpty())
        return false;
    m_currentPage = page;
    m_viewer->LoadURL(QUrl::fromLocalFile(path).toString(), true);
    return true;
}

void frmHelp::search(const QString& words)
{
    // Keeps the box in step when the search is started from code; for the button it sets the same
    // text again.
    m_txtSearch->setText(words);
    m_lstResults->clear();
    const auto hits = m_project.search(words);
    for (const HelpProject::Hit& hit : hits) {
        auto* item = new QListWidgetItem(hit.topic.title, m_lstResults);
        item->setData(kPageRole, hit.topic.page);
    }
    // Blank input leaves the list empty without claiming that nothing matched.
    if (hits.isEmpty() && !words.trimmed().isEmpty())
        new QListWidgetItem(helpText(u"nomatches"_s), m_lstResults);
}

void frmHelp::showNote(const QString& textId)
{
    // A note is not a page, so the next showPane call tries the home page again.
    m_currentPage.clear();
    // The text is escaped because it is placed inside markup.
    m_viewer->LoadHTML(u"<p>"_s + platform::html::escapeHtml(helpText(textId)) + u"</p>"_s);
}

} // namespace WXN8_App
