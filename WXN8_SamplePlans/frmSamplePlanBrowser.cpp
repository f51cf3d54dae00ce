/*
 * Runs a window that lists sample plans from a cached index, narrows them by category or keyword,
 * and shows a sample's PDF or hands its plan file to listeners through signals. Construction
 * builds the widgets and fills in their texts; Init must follow, since it prepares the cache that
 * every listing and fetch reads. A refresh loads the index, rebuilds the categories and then the
 * list, whose entries carry only a key that leads back to the cached sample. Commands meet in
 * runCommand, and file fetches go through one busy state, during which most of the window is
 * disabled and a cancel or close request is only noted in a flag. The flag m_filling silences the
 * widgets' change signals while code, not the user, alters them.
 */
#include "WXN8_SamplePlans/frmSamplePlanBrowser.h"

#include "WXN8_SamplePlans/SampleIcons.h"
#include "WXN8_SamplePlans/SampleLibrary.h"

#include "common/Resources.h"
#include "platform/com/ComError.h"

#include <QtCore/QEvent>
#include <QtCore/QFileInfo>
#include <QtCore/QRegularExpression>
#include <QtCore/QScopeGuard>
#include <QtCore/QTimer>
#include <QtGui/QCloseEvent>
#include <QtGui/QKeyEvent>
#include <QtPdf/QPdfDocument>
#include <QtPdfWidgets/QPdfView>
#include <QtWidgets/QApplication>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QMenu>
#include <QtWidgets/QMenuBar>
#include <QtWidgets/QProgressBar>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QRadioButton>
#include <QtWidgets/QSplitter>
#include <QtWidgets/QStackedWidget>
#include <QtWidgets/QTextEdit>
#include <QtWidgets/QToolBar>
#include <QtWidgets/QTreeWidget>
#include <QtWidgets/QVBoxLayout>

using namespace Qt::StringLiterals;

namespace WXN8_SamplePlans {

namespace {

// Both roles are stored on column 0 of an entry. The key is the only link from an entry to its
// sample, so selection, description and commands all depend on it.
constexpr int kKeyRole = Qt::UserRole;
constexpr int kNotDownloadedRole = Qt::UserRole + 1;
// Whether this file exists for the edition decides if an unforced refresh has to download the
// index.
const QString kFrmSamplePlanBrowserIndexFile = u"sampleplans.xml"_s;
// Each key serves as icon name, text id, object name and runCommand argument alike. UpdateCommands
// pairs the keys by position with its array of states, so a change of order or number here must be
// made there too.
const QString kCommandKeys[] = {u"view"_s, u"open"_s, u"import"_s};

// Turns a menu caption into a tool button's by dropping the mnemonic marks and the dots:
// "&Open..." becomes "Open".
QString buttonText(QString caption)
{
    caption.remove(u'&');
    caption.remove(u"..."_s);
    return caption;
}

// Sets the look and the stored flag together, so that an entry can be switched either way. An
// empty brush gives the text back its default colour when the file has arrived.
void markNotDownloaded(QTreeWidgetItem* item, bool notDownloaded)
{
    item->setData(0, kNotDownloadedRole, notDownloaded);
    for (int column = 0; column < 2; ++column) {
        QFont font = item->font(column);
        font.setItalic(notDownloaded);
        item->setFont(column, font);
        item->setForeground(column, notDownloaded ? QBrush(QColor(110, 110, 110)) : QBrush());
    }
}

} // namespace

// The order matters: loadTexts and UpdateCommands use the widgets and actions that buildWindow
// creates, without testing for null.
frmSamplePlanBrowser::frmSamplePlanBrowser(QWidget* parent) : QMainWindow(parent, Qt::Window)
{
    setObjectName(u"frmSamplePlanBrowser"_s);
    // Closing destroys the window, so it has to be created with new, and code that may still be
    // running inside it must not let a close go through.
    setAttribute(Qt::WA_DeleteOnClose);
    buildWindow();
    loadTexts();
    UpdateCommands();
}

frmSamplePlanBrowser::~frmSamplePlanBrowser() = default;

// Creates the widgets without captions, which loadTexts supplies afterwards. Qt's parent links own
// them; the member pointers and the two action tables only refer to them.
void frmSamplePlanBrowser::buildWindow()
{
    QMenuBar* bar = menuBar();
    bar->setObjectName(u"Menubar"_s);
    m_fileMenu = bar->addMenu(QString());
    m_fileMenu->setObjectName(u"file"_s);
    m_popup = new QMenu(this);
    m_popup->setObjectName(u"popup"_s);
    m_toolBar = addToolBar(QString());
    m_toolBar->setObjectName(u"Toolbar"_s);
    m_toolBar->setMovable(false);
    m_toolBar->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    for (const QString& key : kCommandKeys) {
        // One action serves both the File menu and the pop-up menu, so its text and enabled state
        // stay the same in both. The tool bar gets an action of its own because its caption is
        // shortened.
        auto* action = new QAction(SampleIcons::icon(key), QString(), this);
        action->setObjectName(key);
        connect(action, &QAction::triggered, this, [this, key] { runCommand(key); });
        m_fileMenu->addAction(action);
        m_popup->addAction(action);
        m_menuActions.insert(key, action);
        auto* tool = m_toolBar->addAction(SampleIcons::icon(key), QString());
        tool->setObjectName(u"tool_"_s + key);
        connect(tool, &QAction::triggered, this, [this, key] { runCommand(key); });
        m_toolActions.insert(key, tool);
    }
    m_fileMenu->addSeparator();
    QAction* exitAction = m_fileMenu->addAction(QString());
    exitAction->setObjectName(u"exit"_s);
    connect(exitAction, &QAction::triggered, this, [this] { runCommand(u"exit"_s); });
    m_menuActions.insert(u"exit"_s, exitAction);
    m_toolsMenu = bar->addMenu(QString());
    m_toolsMenu->setObjectName(u"tools"_s);
    QAction* refresh = m_toolsMenu->addAction(QString());
    refresh->setObjectName(u"refresh"_s);
    connect(refresh, &QAction::triggered, this, [this] { runCommand(u"refresh"_s); });
    m_menuActions.insert(u"refresh"_s, refresh);
    m_helpAction = bar->addAction(QString());
    m_helpAction->setObjectName(u"help"_s);
    connect(m_helpAction, &QAction::triggered, this, [this] { runCommand(u"help"_s); });
    m_menuActions.insert(u"help"_s, m_helpAction);
    // AllowImport is a public field that can change without a signal, so the states are worked out
    // anew each time one of these menus opens.
    connect(m_fileMenu, &QMenu::aboutToShow, this, &frmSamplePlanBrowser::UpdateCommands);
    connect(m_popup, &QMenu::aboutToShow, this, &frmSamplePlanBrowser::UpdateCommands);

    // The progress item sits on the menu bar, with the button that stops the transfer.
    m_progressItem = new QWidget(bar);
    auto* progressLayout = new QHBoxLayout(m_progressItem);
    progressLayout->setContentsMargins(4, 1, 4, 1);
    m_progress = new QProgressBar(m_progressItem);
    m_progress->setObjectName(u"progress"_s);
    m_progress->setRange(0, 100);
    m_progress->setFixedWidth(140);
    m_progress->setTextVisible(true);
    m_cancel = new QPushButton(m_progressItem);
    m_cancel->setObjectName(u"cmdCancel"_s);
    connect(m_cancel, &QPushButton::clicked, this, &frmSamplePlanBrowser::cancelDownload);
    progressLayout->addWidget(m_progress);
    progressLayout->addWidget(m_cancel);
    bar->setCornerWidget(m_progressItem, Qt::TopRightCorner);
    m_progressItem->hide();

    auto* left = new QWidget(this);
    auto* leftLayout = new QVBoxLayout(left);
    leftLayout->setContentsMargins(8, 8, 4, 8);
    leftLayout->addWidget(buildSearchPanel());
    leftLayout->addWidget(buildPlansFrame(), 1);

    // The introduction is added first and is therefore the page on view until ShowPDF switches to
    // the PDF view.
    m_rightPane = new QStackedWidget(this);
    m_rightPane->setObjectName(u"RightPane"_s);
    m_rightPane->addWidget(buildIntroPanel());
    m_pdf = new QPdfDocument(this);
    m_pdfView = new QPdfView(m_rightPane);
    m_pdfView->setObjectName(u"WebBrowser"_s);
    m_pdfView->setDocument(m_pdf);
    m_pdfView->setPageMode(QPdfView::PageMode::MultiPage);
    m_pdfView->setZoomMode(QPdfView::ZoomMode::FitToWidth);
    m_rightPane->addWidget(m_pdfView);

    m_splitter = new QSplitter(Qt::Horizontal, this);
    m_splitter->setObjectName(u"SplitBar"_s);
    m_splitter->addWidget(left);
    m_splitter->addWidget(m_rightPane);
    m_splitter->setChildrenCollapsible(false);
    m_splitter->setStretchFactor(1, 1);
    m_splitter->setSizes({350, 420});
    setCentralWidget(m_splitter);

    // OpenPlan starts this timer once a plan has been handed over. The close then comes from the
    // event loop, after OpenPlan and its callers have returned.
    m_closeTimer = new QTimer(this);
    m_closeTimer->setObjectName(u"Timer"_s);
    m_closeTimer->setInterval(100);
    m_closeTimer->setSingleShot(true);
    connect(m_closeTimer, &QTimer::timeout, this, &QWidget::close);

    resize(770, 540);
}

// Builds the search controls inside one widget, so that Init can hide them all together for an
// edition that uses only local samples.
QWidget* frmSamplePlanBrowser::buildSearchPanel()
{
    m_filtering = new QWidget(this);
    m_filtering->setObjectName(u"pctFiltering"_s);
    auto* grid = new QGridLayout(m_filtering);
    grid->setContentsMargins(0, 0, 0, 4);
    m_searchBy = new QLabel(m_filtering);
    m_searchBy->setObjectName(u"lblSearchBy"_s);
    m_searchCategory = new QRadioButton(m_filtering);
    m_searchCategory->setObjectName(u"optSearchCategory"_s);
    // Checked before the toggled signals are connected. The handler would otherwise run FillList
    // while m_list is still null, because the plans frame is built after this panel. The keyword
    // controls are disabled by hand below to match this starting mode.
    m_searchCategory->setChecked(true);
    m_categories = new QComboBox(m_filtering);
    m_categories->setObjectName(u"cmbCategories"_s);
    m_searchKeyword = new QRadioButton(m_filtering);
    m_searchKeyword->setObjectName(u"optSearchKeyword"_s);
    m_search = new QLineEdit(m_filtering);
    m_search->setObjectName(u"txtSearch"_s);
    m_search->setEnabled(false);
    m_go = new QPushButton(m_filtering);
    m_go->setObjectName(u"cmdSearch"_s);
    m_go->setEnabled(false);
    m_go->setAutoDefault(false);
    grid->addWidget(m_searchBy, 0, 0, 1, 3);
    grid->addWidget(m_searchCategory, 1, 0);
    grid->addWidget(m_categories, 1, 1, 1, 2);
    grid->addWidget(m_searchKeyword, 2, 0);
    grid->addWidget(m_search, 2, 1);
    grid->addWidget(m_go, 2, 2);
    grid->setColumnStretch(1, 1);
    // Changing the mode toggles both radio buttons. Acting only on the one that is switched on
    // fills the list once instead of twice.
    connect(m_searchCategory, &QRadioButton::toggled, this, [this](bool on) {
        if (on)
            searchModeChanged();
    });
    connect(m_searchKeyword, &QRadioButton::toggled, this, [this](bool on) {
        if (on)
            searchModeChanged();
    });
    connect(m_categories, &QComboBox::currentIndexChanged, this, &frmSamplePlanBrowser::categoryChosen);
    connect(m_go, &QPushButton::clicked, this, &frmSamplePlanBrowser::searchGo);
    connect(m_search, &QLineEdit::returnPressed, this, &frmSamplePlanBrowser::searchGo);
    return m_filtering;
}

QWidget* frmSamplePlanBrowser::buildPlansFrame()
{
    auto* frame = new QGroupBox(this);
    frame->setObjectName(u"frmPlans"_s);
    m_plans = frame;
    auto* layout = new QVBoxLayout(frame);
    m_list = new QTreeWidget(frame);
    m_list->setObjectName(u"lstFiles"_s);
    m_list->setColumnCount(2);
    m_list->setRootIsDecorated(false);
    m_list->setUniformRowHeights(true);
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    m_list->setContextMenuPolicy(Qt::CustomContextMenu);
    m_list->header()->setSectionsClickable(true);
    m_list->header()->setStretchLastSection(true);
    m_list->setColumnWidth(0, 205);
    // Lets eventFilter see the list's key presses, so that Enter can run the view command.
    m_list->installEventFilter(this);
    m_description = new QTextEdit(frame);
    m_description->setObjectName(u"txtDescription"_s);
    m_description->setReadOnly(true);
    QFont serif(u"Liberation Serif"_s);
    serif.setStyleHint(QFont::Serif);
    m_description->setFont(serif);
    m_description->setFixedHeight(86);
    layout->addWidget(m_list, 1);
    layout->addWidget(m_description);
    connect(m_list->header(), &QHeaderView::sectionClicked, this, &frmSamplePlanBrowser::sortByColumn);
    // Clearing and refilling the list also moves the current item. The guard keeps those changes
    // from being treated as a choice by the user.
    connect(m_list, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* item) {
        if (!m_filling)
            itemClicked(item);
    });
    // A click on the entry that is already current raises no currentItemChanged, so clicks are
    // handled as well. By then the selection has settled, which UpdateCommands relies on.
    connect(m_list, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* item) { itemClicked(item); });
    connect(m_list, &QTreeWidget::itemDoubleClicked, this, [this] { runCommand(u"view"_s); });
    connect(m_list, &QWidget::customContextMenuRequested, this, &frmSamplePlanBrowser::showPopup);
    return frame;
}

QWidget* frmSamplePlanBrowser::buildIntroPanel()
{
    m_intro = new QWidget(this);
    m_intro->setObjectName(u"pctIntro"_s);
    m_intro->setAutoFillBackground(true);
    QPalette white = m_intro->palette();
    white.setColor(QPalette::Window, Qt::white);
    white.setColor(QPalette::WindowText, QColor(30, 30, 30));
    m_intro->setPalette(white);
    auto* layout = new QVBoxLayout(m_intro);
    layout->setContentsMargins(0, 4, 0, 8);
    layout->setSpacing(8);

    // The title is drawn twice, the second a little lower and to the right, as a raised band.
    auto* titleBox = new QWidget(m_intro);
    titleBox->setFixedHeight(34);
    QFont titleFont(u"Liberation Sans"_s, 17, QFont::Black);
    // The grey copy is created first because later siblings are drawn on top of earlier ones. Both
    // labels are placed with move and not by a layout, so loadTexts has to size them itself.
    m_title2 = new QLabel(titleBox);
    m_title2->setObjectName(u"lblTitle2"_s);
    m_title2->setFont(titleFont);
    m_title2->move(10, 4);
    QPalette face = m_title2->palette();
    face.setColor(QPalette::WindowText, QColor(200, 200, 200));
    m_title2->setPalette(face);
    m_title = new QLabel(titleBox);
    m_title->setObjectName(u"lblTitle"_s);
    m_title->setFont(titleFont);
    m_title->move(8, 2);
    layout->addWidget(titleBox);

    auto* border = new QWidget(m_intro);
    border->setObjectName(u"pctBorder"_s);
    border->setFixedHeight(5);
    border->setAutoFillBackground(true);
    QPalette strip = border->palette();
    strip.setColor(QPalette::Window, QColor(255, 207, 48));
    border->setPalette(strip);
    layout->addWidget(border);

    m_introText = new QLabel(m_intro);
    m_introText->setObjectName(u"lblIntro"_s);
    m_introText->setWordWrap(true);
    m_introText->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_introText->setContentsMargins(8, 0, 8, 0);
    m_introText->setFont(QFont(u"Liberation Sans"_s, 10));
    layout->addWidget(m_introText, 1);

    m_poweredBy = new QLabel(m_intro);
    m_poweredBy->setObjectName(u"lblPoweredBy"_s);
    m_poweredBy->setAlignment(Qt::AlignRight);
    m_poweredBy->setContentsMargins(8, 0, 8, 0);
    QPalette grey = m_poweredBy->palette();
    grey.setColor(QPalette::WindowText, QColor(150, 150, 150));
    m_poweredBy->setPalette(grey);
    m_poweredBy->setFont(QFont(u"Liberation Sans"_s, 8));
    layout->addWidget(m_poweredBy);
    return m_intro;
}

// Fills in every caption from the text table. It must run after buildWindow, and Init may later
// replace the introduction with one for the edition.
void frmSamplePlanBrowser::loadTexts()
{
    const auto texts = SampleLibrary::texts();
    const auto text = [&](const QString& id) { return texts->ItemValue(id); };
    m_caption = text(u"caption"_s);
    setWindowTitle(m_caption);
    m_fileMenu->setTitle(text(u"file"_s));
    m_toolsMenu->setTitle(text(u"tools"_s));
    // Each key listed here must have been put in m_menuActions by buildWindow: value() gives null
    // for an unknown key, and the result is used at once.
    for (const QString& key : {u"view"_s, u"open"_s, u"import"_s, u"exit"_s, u"refresh"_s, u"help"_s})
        m_menuActions.value(key)->setText(text(key));
    for (const QString& key : kCommandKeys)
        m_toolActions.value(key)->setText(buttonText(text(key)));
    m_searchBy->setText(text(u"searchby"_s));
    m_searchCategory->setText(text(u"searchcategory"_s));
    m_searchKeyword->setText(text(u"searchkeyword"_s));
    m_go->setText(text(u"go"_s));
    m_cancel->setText(text(u"cancel"_s));
    // The cast holds because buildPlansFrame stores a QGroupBox in m_plans.
    static_cast<QGroupBox*>(m_plans)->setTitle(text(u"plans"_s));
    m_list->setHeaderLabels({text(u"column_planname"_s), text(u"column_industry"_s)});
    m_title->setText(text(u"title"_s));
    m_title2->setText(text(u"title2"_s));
    // No layout manages the two title labels, so they would keep their old size and cut off the
    // new text.
    m_title->adjustSize();
    m_title2->adjustSize();
    m_poweredBy->setText(text(u"poweredby"_s));
    m_introText->setText(text(u"intro"_s));
    // FillList and listed pass this ending to SplitWords; when it is empty, words are compared as
    // they stand.
    m_pluralChar = text(u"plural_char"_s);
}

// The cache is prepared first because localOnly and the refresh at the end read from it. A
// local-only edition loses the Tools menu, which holds the refresh command, and the search panel;
// category mode with the first entry then stays in force, so all offered samples are listed. Set
// Academic before this call, as it is read while the list is filled.
void frmSamplePlanBrowser::Init(const QString& LocalSamplesPath,
                                const QString& CommonSamplesPath,
                                const QString& Edition,
                                const QString& SamplesURL)
{
    m_cache.Init(LocalSamplesPath, CommonSamplesPath, Edition, SamplesURL);
    // The general introduction set by loadTexts remains when there is no text for this edition.
    const QString editionIntro = SampleLibrary::text(u"intro_"_s + Edition);
    if (!editionIntro.isEmpty())
        m_introText->setText(editionIntro);
    const bool localOnly = m_cache.localOnly();
    m_toolsMenu->menuAction()->setVisible(!localOnly);
    m_toolsMenu->menuAction()->setEnabled(!localOnly);
    m_filtering->setVisible(!localOnly);
    RefreshSamples(false, false);
}

// Downloads the index when forced or when no copy exists, then loads it and rebuilds categories
// and list. Without a download the copy on disk is loaded. Silent suppresses only the message
// about a failed download.
void frmSamplePlanBrowser::RefreshSamples(bool ForceDownload, bool Silent)
{
    // Samples that come with the edition are never fetched: the edition's folder holds them all.
    if (!m_cache.localOnly() &&
        (ForceDownload || !m_cache.paths().ExistsAnywhere(m_cache.edition(), kFrmSamplePlanBrowserIndexFile))) {
        Q_EMIT RefreshList();
        QApplication::setOverrideCursor(Qt::BusyCursor);
        const SampleCache::IndexDownload result = m_cache.DownloadIndex();
        QApplication::restoreOverrideCursor();
        if (result == SampleCache::IndexDownload::Failed && !Silent)
            message(u"error_downloading"_s, true);
        // Any result other than a newly stored index leaves the present categories and list
        // untouched, so a failed refresh does not empty the window.
        if (result != SampleCache::IndexDownload::Stored)
            return;
    }
    if (!m_cache.LoadCachedIndex())
        return;
    FillCategories();
}

// Rebuilds the category box from the offered samples and selects its first entry, which means no
// filter. A category chosen before is therefore lost with each refresh.
void frmSamplePlanBrowser::FillCategories()
{
    // Clearing and filling the box changes its index, and each change would reach categoryChosen
    // and list the samples from a half-built box.
    m_filling = true;
    m_categories->clear();
    QStringList categories;
    QStringList seen;
    const auto samples = m_cache.samples();
    // The collection counts from 1, so the loop runs up to and including count().
    for (qsizetype i = 1; i <= samples->count(); ++i) {
        const auto& sample = samples->item(QVariant(qint32(i)));
        if (!offered(*sample))
            continue;
        const QString& category = sample->Category;
        // Categories that differ only in case give one entry, spelled as in the first sample that
        // has it.
        if (!seen.contains(category, Qt::CaseInsensitive)) {
            seen << category;
            categories << category;
        }
    }
    std::sort(categories.begin(), categories.end(), [](const QString& a, const QString& b) {
        return a.compare(b, Qt::CaseInsensitive) < 0;
    });
    m_categories->addItem(SampleLibrary::text(u"default_filter"_s));
    m_categories->addItems(categories);
    m_categories->setCurrentIndex(0);
    m_filling = false;
    // Choosing the first entry lists the samples: the list is built once per refresh.
    categoryChosen(0);
}

// The index is negative when the box has no current entry. Otherwise listeners are told of the
// category before the list is refilled.
void frmSamplePlanBrowser::categoryChosen(int index)
{
    if (m_filling || index < 0)
        return;
    Q_EMIT ChooseCategory(m_categories->itemText(index));
    FillList();
}

// Enables the controls of the chosen mode only and refills the list at once. Text typed earlier
// stays in the field and takes effect again on a return to keyword mode.
void frmSamplePlanBrowser::searchModeChanged()
{
    const bool byCategory = m_searchCategory->isChecked();
    m_categories->setEnabled(byCategory);
    m_search->setEnabled(!byCategory);
    m_go->setEnabled(!byCategory);
    FillList();
}

void frmSamplePlanBrowser::searchGo()
{
    if (!m_searchKeyword->isChecked())
        return;
    Q_EMIT SearchText(m_search->text());
    FillList();
}

// Cuts a text into runs of letters a to z, digits and apostrophes, and takes the plural ending off
// each. With "s" as the ending, "coffee-shops" gives "coffee" and "shop". The search text and the
// sample's fields both pass through here, so "shop" finds "shops" and the other way round.
QStringList frmSamplePlanBrowser::SplitWords(const QString& text, const QString& pluralChar)
{
    static const QRegularExpression word(u"([a-z0-9']+)"_s, QRegularExpression::CaseInsensitiveOption);
    QStringList words;
    for (auto match = word.globalMatch(text); match.hasNext();) {
        QString found = match.next().captured(1);
        if (!pluralChar.isEmpty() && found.endsWith(pluralChar, Qt::CaseSensitive))
            found.chop(pluralChar.size());
        words << found;
    }
    return words;
}

// Compares whole words without regard to case, and one word in common is enough. "plan" does not
// match "planning", and an empty list on either side matches nothing.
bool frmSamplePlanBrowser::AnyWordMatches(const QStringList& a, const QStringList& b)
{
    for (const QString& word : a) {
        if (b.contains(word, Qt::CaseInsensitive))
            return true;
    }
    return false;
}

bool frmSamplePlanBrowser::offered(const clsSamplePlan& sample) const
{
    return !Academic || sample.PlanType.trimmed().compare(u"academic"_s, Qt::CaseInsensitive) == 0;
}

// Decides whether a sample appears under the current search. The academic limit applies in both
// modes. In category mode an index of 0 or below lets all offered samples through; in keyword mode
// a search without words does the same.
bool frmSamplePlanBrowser::listed(const clsSamplePlan& sample, const QStringList& searchWords) const
{
    if (!offered(sample))
        return false;
    if (m_searchCategory->isChecked())
        return m_categories->currentIndex() <= 0 || sample.Category == m_categories->currentText();
    if (searchWords.isEmpty())
        return true;
    for (const QString* field : {&sample.Keywords, &sample.Desc, &sample.Category, &sample.PlanName, &sample.PlanTitle}) {
        if (AnyWordMatches(searchWords, SplitWords(*field, m_pluralChar)))
            return true;
    }
    // The last resort is a code search: the SIC field has to equal the typed text exactly, spaces
    // included.
    return sample.SIC == m_search->text();
}

// Rebuilds the list from the cached samples, then restores the sorting and, if its sample is still
// listed, the selection. All earlier QTreeWidgetItem pointers are invalid afterwards, so callers
// must look an entry up again by its key.
void frmSamplePlanBrowser::FillList()
{
    QApplication::setOverrideCursor(Qt::BusyCursor);
    const auto restore = qScopeGuard([] { QApplication::restoreOverrideCursor(); });
    const QStringList searchWords = SplitWords(m_search->text(), m_pluralChar);
    // Read before the list is cleared, since clearing drops the selection. The key is kept rather
    // than the item, which is about to be deleted.
    const QString remembered = selectedKey();
    m_filling = true;
    m_list->clear();
    m_description->clear();
    const auto samples = m_cache.samples();
    const QIcon planIcon = SampleIcons::icon(u"plan"_s);
    for (qsizetype i = 1; i <= samples->count(); ++i) {
        const auto& sample = samples->item(QVariant(qint32(i)));
        if (!listed(*sample, searchWords))
            continue;
        auto* item = new QTreeWidgetItem(m_list, {sample->PlanName, sample->Category});
        item->setData(0, kKeyRole, sample->key);
        item->setIcon(0, planIcon);
        item->setToolTip(0, sample->PlanTitle);
        item->setToolTip(1, sample->PlanTitle);
        // A PDF that the desktop's browser shows is never fetched.
        markNotDownloaded(item,
                          webPageOf(sample->PDFURL, m_cache.localOnly()).isEmpty() &&
                              !m_cache.paths().ExistsAnywhere(sample->EditionID, FileNameOf(sample->PDFURL)));
    }
    m_list->setCurrentItem(nullptr);
    m_list->clearSelection();
    m_filling = false;
    if (m_list->topLevelItemCount() == 0) {
        // The busy cursor is lifted while the message waits for the user. It has to be set again
        // afterwards because the scope guard restores the cursor once more on leaving.
        QApplication::restoreOverrideCursor();
        message(u"error_emptysearch"_s, false);
        QApplication::setOverrideCursor(Qt::BusyCursor);
    }
    // The column is -1 until a header has been clicked; until then the entries keep the order of
    // the index.
    if (m_sortColumn >= 0)
        m_list->sortItems(m_sortColumn, m_sortOrder);
    if (!remembered.isEmpty()) {
        if (QTreeWidgetItem* item = itemOf(remembered)) {
            m_filling = true;
            m_list->setCurrentItem(item);
            m_filling = false;
        }
    }
    UpdateCommands();
}

// A click on the sorted column reverses it, and a click on the other starts in ascending order.
// Clicking column 1 twice and then column 0 gives ascending, descending, ascending. The choice is
// kept in members so that FillList can apply it to each new list.
void frmSamplePlanBrowser::sortByColumn(int column)
{
    if (m_sortColumn == column) {
        m_sortOrder = m_sortOrder == Qt::AscendingOrder ? Qt::DescendingOrder : Qt::AscendingOrder;
    } else {
        m_sortColumn = column;
        m_sortOrder = Qt::AscendingOrder;
    }
    m_list->header()->setSortIndicatorShown(true);
    m_list->header()->setSortIndicator(m_sortColumn, m_sortOrder);
    m_list->sortItems(m_sortColumn, m_sortOrder);
}

// Shows the description of the entry and updates the commands. A null item, which arrives when
// nothing is current any more, leaves the description alone.
void frmSamplePlanBrowser::itemClicked(QTreeWidgetItem* item)
{
    if (item) {
        m_list->scrollToItem(item);
        if (const auto sample = m_cache.sample(item->data(0, kKeyRole).toString()))
            m_description->setPlainText(sample->Desc);
    }
    UpdateCommands();
}

void frmSamplePlanBrowser::showPopup(const QPoint& position)
{
    QTreeWidgetItem* item = m_list->itemAt(position);
    if (!item)
        return;
    // The pop-up's commands act on the selected entry, so the one under the pointer is selected
    // first. The position is relative to the list's viewport, hence the mapping below.
    m_list->setCurrentItem(item);
    UpdateCommands();
    m_popup->popup(m_list->viewport()->mapToGlobal(position + QPoint(0, 8)));
}

// An entry can be current without being selected, so both are tested. Import also needs
// AllowImport.
void frmSamplePlanBrowser::UpdateCommands()
{
    const bool selected = m_list->currentItem() != nullptr && m_list->currentItem()->isSelected();
    const bool states[] = {selected, selected, selected && AllowImport};
    for (int i = 0; i < 3; ++i) {
        m_toolActions.value(kCommandKeys[i])->setEnabled(states[i]);
        m_menuActions.value(kCommandKeys[i])->setEnabled(states[i]);
    }
}

QString frmSamplePlanBrowser::selectedKey() const
{
    QTreeWidgetItem* item = m_list->currentItem();
    return item && item->isSelected() ? item->data(0, kKeyRole).toString() : QString();
}

// Searches the listed entries only: a sample that the current filter hides gives null even though
// the cache knows it.
QTreeWidgetItem* frmSamplePlanBrowser::itemOf(const QString& key) const
{
    for (int i = 0; i < m_list->topLevelItemCount(); ++i) {
        QTreeWidgetItem* item = m_list->topLevelItem(i);
        if (item->data(0, kKeyRole).toString().compare(key, Qt::CaseInsensitive) == 0)
            return item;
    }
    return nullptr;
}

bool frmSamplePlanBrowser::selectKey(const QString& key)
{
    QTreeWidgetItem* item = itemOf(key);
    if (!item)
        return false;
    m_list->setCurrentItem(item);
    item->setSelected(true);
    // Called directly because setCurrentItem raises no signal when the entry is already current,
    // as after FillList has restored it. The description and commands are then brought up to date
    // here.
    itemClicked(item);
    return true;
}

// Gives null when nothing is selected or when the cache has no sample for the key.
std::shared_ptr<clsSamplePlan> frmSamplePlanBrowser::selectedSample() const
{
    const QString key = selectedKey();
    return key.isEmpty() ? nullptr : m_cache.sample(key);
}

// The single entry point for menus, tool bar, double click and the Enter key; an unknown key does
// nothing. A ComError is shown to the user here, so it does not travel on into Qt's event
// handling.
void frmSamplePlanBrowser::runCommand(const QString& key)
{
    try {
        if (key == u"view"_s) {
            // setBusy disables the central widget during a transfer, so this test keeps a second
            // PDF fetch from starting inside the first.
            if (isEnabled() && centralWidget()->isEnabled())
                if (const auto sample = selectedSample())
                    ShowPDF(sample);
        } else if (key == u"open"_s || key == u"import"_s) {
            const bool import = key == u"import"_s;
            // The conditions are tested again here, since runCommand can be called directly and
            // not only through an enabled action.
            if (const auto sample = selectedSample(); sample && (!import || AllowImport))
                OpenPlan(sample, import);
        } else if (key == u"exit"_s) {
            close();
        } else if (key == u"refresh"_s) {
            RefreshSamples(true, false);
        } else if (key == u"help"_s) {
            SampleLibrary::showHelp(kHelpTopic);
        }
    } catch (const com::ComError& error) {
        SampleLibrary::prompts().message(this, error.description(), SamplePrompts::Icon::Critical, m_caption);
    }
}

// Finds or fetches the file and returns its path; an empty result means the caller must stop, and
// the user has already been told unless the transfer simply ended without being done or failed. A
// local-only edition never downloads. downloaded is true only when this call brought a new copy.
std::optional<QString> frmSamplePlanBrowser::fetchFile(const clsSamplePlan& sample,
                                                       const QString& address,
                                                       qint32 size,
                                                       bool* downloaded)
{
    *downloaded = false;
    const QString name = FileNameOf(address);
    const QString local = m_cache.paths().FindExisting(sample.EditionID, name);
    if (m_cache.localOnly()) {
        if (local.isEmpty()) {
            message(u"error_missingfile"_s, true);
            return std::nullopt;
        }
        return local;
    }
    bool fetch = local.isEmpty();
    // A local copy whose size differs from the index is replaced only if the user agrees. With
    // 52000 in the index and 48000 bytes on disk the question appears, and a refusal returns the
    // existing copy. A size of 0 in the index skips the comparison.
    if (!fetch && size != 0 && QFileInfo(local).size() != size)
        fetch = SampleLibrary::prompts().question(this, SampleLibrary::text(u"error_oldplan"_s), m_caption);
    if (!fetch)
        return local;
    SampleCache::FileDownload result = SampleCache::FileDownload::Failed;
    QString destination;
    try {
        destination = m_cache.paths().WritePath(sample.EditionID, name);
        result = DownloadFile(address, destination, size);
    } catch (const com::ComError& error) {
        SampleLibrary::prompts().message(this, error.description(), SamplePrompts::Icon::Critical, m_caption);
        return std::nullopt;
    }
    if (result == SampleCache::FileDownload::Done) {
        *downloaded = true;
        return destination;
    }
    // Only a failure is reported. Other unfinished results, such as one that follows the user's
    // own cancel, end quietly.
    if (result == SampleCache::FileDownload::Failed)
        message(u"error_downloading"_s, true);
    return std::nullopt;
}

// Refreshes the index, then transfers one file in the busy state. The refresh rebuilds the list,
// so callers must not hold on to list entries across this call. If the refresh fails, the transfer
// still goes ahead.
SampleCache::FileDownload
frmSamplePlanBrowser::DownloadFile(const QString& address, const QString& destination, qint64 size)
{
    RefreshSamples(true, true);
    setBusy(true);
    // The guard ends the busy state on every way out, exceptions included; otherwise the window
    // would stay disabled and refuse to close.
    const auto done = qScopeGuard([this] { setBusy(false); });
    // Cleared before each transfer, as a cancel left over from the last one would stop the new one
    // at once.
    m_cancelRequested = false;
    return m_cache.DownloadFile(
        address,
        destination,
        size,
        [this](qint64 received, qint64 total) {
            // Without a known total the bar stays at 0, which also avoids a division by zero. 250
            // of 1000 bytes gives 25; the product is formed in 64 bits before the result is
            // narrowed to int.
            if (total > 0)
                m_progress->setValue(int(received * 100 / total));
        },
        [this] { return m_cancelRequested; });
}

// Only sets the flag. The transfer reads it through the callback given by DownloadFile and ends by
// itself.
void frmSamplePlanBrowser::cancelDownload()
{
    m_cancelRequested = true;
}

// Switches the window between idle and transferring. The parts are disabled one by one, not the
// menu bar as a whole, because the cancel button sits in its corner and must remain usable.
void frmSamplePlanBrowser::setBusy(bool busy)
{
    centralWidget()->setEnabled(!busy);
    m_toolBar->setEnabled(!busy);
    m_fileMenu->menuAction()->setEnabled(!busy);
    // Leaving the busy state must not enable the Tools menu for a local-only edition, where Init
    // has turned it off.
    m_toolsMenu->menuAction()->setEnabled(!busy && !m_cache.localOnly());
    m_helpAction->setEnabled(!busy);
    m_progress->setValue(0);
    m_progressItem->setVisible(busy);
    if (busy)
        centralWidget()->setCursor(Qt::BusyCursor);
    else
        centralWidget()->unsetCursor();
    menuBar()->adjustSize();
    // The close asked for during the transfer, once the code that ran it has returned.
    if (!busy && m_closeWhenIdle)
        QMetaObject::invokeMethod(this, &QWidget::close, Qt::QueuedConnection);
}

// Opens the PDF's web page in the desktop's browser if it has one; otherwise gets a local copy and
// loads it into the right pane. In the first case the right pane stays as it is, and listeners
// receive the address instead of a path.
void frmSamplePlanBrowser::ShowPDF(const std::shared_ptr<clsSamplePlan>& sample)
{
    if (!m_list->currentItem())
        return;
    if (const QUrl page = webPageOf(sample->PDFURL, m_cache.localOnly()); !page.isEmpty()) {
        Q_EMIT SampleViewed(sample->PDFURL);
        if (!SampleLibrary::openUrl(page))
            SampleLibrary::prompts().message(
                this,
                SampleLibrary::text(u"error_openpage"_s).replace(u"#url#"_s, page.toString(QUrl::FullyEncoded)),
                SamplePrompts::Icon::Critical,
                m_caption);
        return;
    }
    bool downloaded = false;
    const std::optional<QString> path = fetchFile(*sample, sample->PDFURL, sample->PDFSize, &downloaded);
    if (!path)
        return;
    // The entry is looked up anew because the download has rebuilt the list. It may be null if the
    // sample is no longer listed.
    if (downloaded)
        if (QTreeWidgetItem* item = itemOf(sample->key))
            markNotDownloaded(item, false);
    Q_EMIT SampleViewed(*path);
    m_rightPane->setCurrentWidget(m_pdfView);
    m_pdf->load(*path);
}

// Finds the sample by key, with one forced refresh if the cache does not know it, and widens the
// search if the list hides it.
void frmSamplePlanBrowser::ViewSample(const QString& Filename)
{
    std::shared_ptr<clsSamplePlan> sample = m_cache.sample(Filename);
    if (!sample && !m_cache.localOnly()) {
        RefreshSamples(true, true);
        sample = m_cache.sample(Filename);
    }
    if (!sample)
        return;
    if (!itemOf(sample->key)) {
        // A sample the search hides is shown with every sample listed.
        m_searchCategory->setChecked(true);
        // Moving to the first category refills the list through categoryChosen. If it is already
        // chosen, no signal comes, so the list has to be filled directly.
        if (m_categories->currentIndex() != 0)
            m_categories->setCurrentIndex(0);
        else
            FillList();
    }
    // The entry can still be missing, for example when Academic excludes the sample. Nothing is
    // shown then.
    if (selectKey(sample->key))
        ShowPDF(sample);
}

// Gets the plan file, and its workbook if there is one, then passes the path to listeners. The
// workbook is fetched only together with a newly downloaded plan; a plan found on disk is handed
// over as it is.
void frmSamplePlanBrowser::OpenPlan(const std::shared_ptr<clsSamplePlan>& Sample, bool Import)
{
    bool downloaded = false;
    const std::optional<QString> path = fetchFile(*Sample, Sample->PlanURL, Sample->PlanSize, &downloaded);
    if (!path)
        return;
    if (downloaded && !Sample->SpreadsheetURL.isEmpty()) {
        // The workbook lies beside the plan file, under its name, with the extension of the workbook's address.
        const QString workbookName = FileNameOf(Sample->SpreadsheetURL);
        const qsizetype dot = workbookName.lastIndexOf(u'.');
        const QFileInfo plan(*path);
        const QString base = plan.fileName().contains(u'.') ? StripExtension(plan.fileName()) : plan.fileName();
        // For a plan "cafe.plan" and a workbook address ending in "numbers.xls", the last dot is
        // at 7, mid(8) gives "xls", and the name becomes "cafe.xls".
        const QString name = base + u'.' + (dot < 0 ? QString() : workbookName.mid(dot + 1));
        // The name is built from addresses in the index, so it is checked before being joined to
        // the folder. If it fails, the workbook is skipped and the plan is still handed over.
        if (isSafeFileName(name)) {
            try {
                DownloadFile(Sample->SpreadsheetURL, plan.absolutePath() + u'/' + name, 0);
            } catch (const com::ComError&) {
                // The plan counts as fetched without its workbook.
            }
        }
    }
    // Listeners receive this by reference and can set it to true to keep the window open. It is
    // read right after the signal, so they must be connected directly and not through a queue.
    // With no listener it stays false and the window closes.
    bool cancel = false;
    if (Import)
        Q_EMIT ImportSample(*path, cancel);
    else
        Q_EMIT OpenSample(*path, cancel);
    if (!cancel)
        m_closeTimer->start();
}

void frmSamplePlanBrowser::message(const QString& id, bool critical)
{
    SampleLibrary::prompts().message(this,
                                     SampleLibrary::text(id),
                                     critical ? SamplePrompts::Icon::Critical : SamplePrompts::Icon::Information,
                                     m_caption);
}

void frmSamplePlanBrowser::closeEvent(QCloseEvent* event)
{
    // A transfer in progress runs inside this window's code: stop it, and close when it has ended.
    if (m_progressItem->isVisible()) {
        // The request is remembered before the transfer is told to stop, so that setBusy(false)
        // finds it and queues the close.
        m_closeWhenIdle = true;
        cancelDownload();
        // Accepting the event would let the window be destroyed while DownloadFile is still
        // running in it.
        event->ignore();
        return;
    }
    // The request is now being met; left set, it would make the end of another transfer ask for a
    // close again.
    m_closeWhenIdle = false;
    QMainWindow::closeEvent(event);
}

// Makes both Enter keys on the list act like a double click. Returning true keeps the key press
// from the list itself; everything else goes the normal way.
bool frmSamplePlanBrowser::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_list && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            runCommand(u"view"_s);
            return true;
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

} // namespace WXN8_SamplePlans
