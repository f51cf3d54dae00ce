/*
 * Joins a chart document, its tree view, its drawing and a text editor for the selected node.
 * setTreeXML loads a document or a seed, rebuilds tree and drawing from the document's outline,
 * and selects the first node. Selecting a node goes through setCurrentItem, which first writes an
 * edited text back to the old node and then loads the new one if the description tab is showing.
 * m_currentItem is thus the target of a pending edit: it must change only after StoreNodeText has
 * run, or be reset when the document is replaced.
 */
#include "WXN8_Treechart/control/TreeChart.h"

#include "WXN8_EditText/EditText.h"
#include "WXN8_Treechart/DrawTree.h"
#include "WXN8_Treechart/Outline.h"
#include "WXN8_Treechart/TreeChartItem.h"
#include "WXN8_Treechart/TreeChartXML.h"
#include "WXN8_Treechart/TreechartBlobs.h"
#include "WXN8_Treechart/TreechartHelper.h"
#include "WXN8_Treechart/control/ChartTreeView.h"
#include "WXN8_Treechart/control/NodeTextEditor.h"
#include "common/ResourcesGlobal.h"
#include "common/XmlElementOf.h"
#include "common/widgets/ResXMLDeserialize.h"
#include "platform/commandbar/CommandBar.h"
#include "platform/commandbar/Item.h"
#include "platform/commandbar/ItemCollection.h"
#include "platform/commandbar/widgets/ImageList.h"
#include "platform/commandbar/widgets/ToolBarView.h"
#include "platform/draw/Drawing.h"
#include "platform/draw/widgets/DrawingView.h"
#include "platform/xml/XmlDocument.h"
#include "platform/xml/XmlNode.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QRegularExpression>
#include <QtGui/QIcon>
#include <QtPrintSupport/QPrinter>
#include <QtWidgets/QMenu>
#include <QtWidgets/QScrollArea>
#include <QtWidgets/QSplitter>
#include <QtWidgets/QTabWidget>
#include <QtWidgets/QToolBar>
#include <QtWidgets/QTreeWidget>
#include <QtWidgets/QVBoxLayout>

#include <exception>

using namespace Qt::StringLiterals;

namespace WXN8_Treechart {

using platform::xml::XmlDocument;
using platform::xml::XmlNode;

namespace {

constexpr int IdRole = ChartTreeView::IdRole;

common::ResourcesGlobal& resourcesGlobal()
{
    // The address of this function identifies the module whose folder holds the icons and locale
    // files. The static is built on first use and shared by all charts.
    static common::ResourcesGlobal global(
        QStringLiteral("Treechart"),
        common::ResourcesGlobal::moduleFolder(reinterpret_cast<const void*>(&resourcesGlobal)));
    return global;
}

} // namespace

QIcon TreeChart::toolIcon(const QString& key)
{
    return QIcon(QDir(resourcesGlobal().LibraryFolder()).filePath(QStringLiteral("icons/") + key + u".png"));
}

namespace {

QString& libraryHelpFile()
{
    // One value for the whole process, so a help file set through one chart is seen by all.
    static QString file;
    return file;
}

QString seedNode(const QString& title, const QString& subtitle, const QString& children = QString())
{
    // Each call draws a new id, so two seeds of the same kind differ in their ids. Children arrive
    // as finished markup and are wrapped as they are, which lets calls nest from the leaves up.
    QString node = QStringLiteral("<node id=\"") + TreechartHelper::NewItemID() + QStringLiteral("\">");
    node += QStringLiteral("<title><![CDATA[") + title + QStringLiteral("]]></title>");
    node += QStringLiteral("<subtitle><![CDATA[") + subtitle + QStringLiteral("]]></subtitle>");
    node += QStringLiteral("<text><![CDATA[]]></text>");
    if (!children.isEmpty())
        node += QStringLiteral("<nodes>") + children + QStringLiteral("</nodes>");
    return node + QStringLiteral("</node>");
}

XmlNode childOf(const XmlNode& parent, const QString& name)
{
    // Looks at direct children only and returns the first match; a null node means none.
    for (XmlNode node = parent.firstChild(); !node.isNull(); node = node.nextSibling())
        if (node.isElement() && node.nodeName() == name)
            return node;
    return XmlNode();
}

} // namespace

// The order matters: the editor and tree view must exist before setMode, which sets the caption of
// one and clears the other, and SetupTextToolbar must have added the name label before that
// caption is set.
TreeChart::TreeChart(QWidget* parent)
    : QWidget(parent), m_chart(std::make_unique<TreeChartXML>()), m_currentNodeElement(std::make_unique<XmlNode>())
{
    setObjectName(QStringLiteral("TreeChart"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    BuildChartToolbar();
    layout->addWidget(m_chartBarView);
    m_splitter = new QSplitter(Qt::Horizontal, this);
    m_splitter->setObjectName(QStringLiteral("Picture1"));
    m_splitter->setChildrenCollapsible(false);
    layout->addWidget(m_splitter, 1);

    auto* treePane = new QWidget(m_splitter);
    auto* treeLayout = new QVBoxLayout(treePane);
    treeLayout->setContentsMargins(0, 0, 0, 0);
    treeLayout->setSpacing(0);
    m_treeBar = new QToolBar(treePane);
    m_treeBar->setObjectName(QStringLiteral("toolTreeView"));
    m_treeBar->setIconSize(QSize(16, 16));
    m_treeView = new ChartTreeView(treePane);
    m_treeView->setObjectName(QStringLiteral("TreeView1"));
    treeLayout->addWidget(m_treeBar);
    treeLayout->addWidget(m_treeView, 1);

    m_tabs = new QTabWidget(m_splitter);
    m_tabs->setObjectName(QStringLiteral("SSTab1"));
    m_drawFrame = new QScrollArea;
    m_drawFrame->setObjectName(QStringLiteral("picVsDraw"));
    m_drawFrame->setFrameShape(QFrame::NoFrame);
    m_drawFrame->setBackgroundRole(QPalette::Base);
    m_screenDrawing = new platform::draw::Drawing(this);
    m_screenDrawing->setObjectName(QStringLiteral("VSDraw2"));
    m_drawView = new platform::draw::DrawingView;
    m_drawView->setDrawing(m_screenDrawing);
    m_drawFrame->setWidget(m_drawView);
    m_editText = new NodeTextEditor;
    SetupTextToolbar();
    // The text editor's buttons reach the host as the chart's own; a host that takes one stops the editor's handling.
    connect(m_editText->editor(),
            &WXN8_EditText::EditText::ButtonClicked,
            this,
            [this](const QString& tag, bool& cancel) { emit ButtonClicked(tag, cancel); });
    // The order fixes the tab numbers: 0 is the drawing and 1 the description, and setCurrentItem
    // and ShowSelectedTab test for 1.
    m_tabs->addTab(m_drawFrame, QString());
    m_tabs->addTab(m_editText, QString());
    m_splitter->setStretchFactor(0, 0);
    m_splitter->setStretchFactor(1, 1);
    m_splitter->setSizes({220, 600});

    m_hiddenDrawing = new platform::draw::Drawing(this);
    m_hiddenDrawing->setObjectName(QStringLiteral("VSDraw1"));

    // Catches keyboard moves as well as clicks. The id test skips a node that is already current,
    // and the null test skips the signal sent when the tree is emptied.
    connect(m_treeView, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* node) {
        if (node && (!m_currentItem || m_currentItem->ID != ChartTreeView::nodeId(node)))
            nodeClicked(node);
    });
    m_treeView->onContextMenu = [this](QTreeWidgetItem* node, const QPoint& at) {
        preparePopup(node);
        m_popup->popup(at);
    };
    m_treeView->onDrop = [this](const QString& dragged, const QString& target) { DropNode(dragged, target); };
    m_treeView->onDragEnd = [this] { DragEnded(); };
    connect(m_tabs, &QTabWidget::currentChanged, this, [this] { ShowSelectedTab(); });

    m_fontName = QStringLiteral("Arial");
    m_fontSize = 10;
    m_maxWidth = 12240;
    m_maxHeight = 15840;
    setMode(modeOrg);
    BuildTreeToolbar();
    BuildPopupMenu();
    m_dirty = false;
    m_shown = false;
    // An empty tag makes the next call see a change, so the default locale's file is read.
    m_localeId.clear();
    setLocaleID(QStringLiteral("en-us"));
    m_insertCaption = messageTitle(QStringLiteral("insertname"));
    // The mode was set before the locale's texts were read.
    m_editText->setTitleCaption(
        messageTitle(m_isOrgChart ? QStringLiteral("captionorgchart") : QStringLiteral("captionstrategy")));
}

TreeChart::~TreeChart()
{
    // The tool bar's view goes before the bar it shows.
    delete m_chartBarView;
    m_chartBarView = nullptr;
}

void TreeChart::showEvent(QShowEvent* event)
{
    m_shown = true;
    QWidget::showEvent(event);
}

void TreeChart::setMode(qint16 mode)
{
    m_mode = mode;
    if (mode == modeOrg)
        SetupOrgMode();
    else if (mode == modeStrategy)
        SetupStrategyMode();
}

void TreeChart::SetupTextToolbar()
{
    try {
        const auto bars = m_editText->editor()->Toolbars();
        if (bars.isEmpty())
            return;
        platform::commandbar::ItemCollection& items = bars.first()->items();
        static const QStringList hidden{u"PREVIOUS"_s, u"NEXT"_s, u"WIZARD"_s, u"HOWDOI"_s, u"PROPERTIES"_s};
        bool beforeCut = true;
        // The size is read again on each pass, because the label added at TITLE makes the list
        // longer. Separators are hidden only up to CUT; later ones stay.
        for (qsizetype slot = 0; slot < items.items().size(); ++slot) {
            platform::commandbar::Item* item = items.at(slot);
            const QString key = item->key().toUpper();
            if (hidden.contains(key)) {
                item->setVisibility(0);
            } else if (key == u"TITLE"_s) {
                // The node's name stands in its place as a caption only; the editor keeps its own box, hidden.
                item->setVisibility(0);
                items.add(NodeTextEditor::kNameItem,
                          u"Name/ Title"_s,
                          platform::commandbar::ItemKind::Label,
                          QString(),
                          qint32(slot) + 2);
                // Steps over the new label: with TITLE at slot 3, add is given 5, slot becomes 4
                // here and the loop goes on at 5.
                ++slot;
            } else if (key == u"CUT"_s) {
                beforeCut = false;
            } else if (beforeCut && platform::commandbar::isSeparatorKind(item->kind())) {
                item->setVisibility(0);
            }
        }
    } catch (const std::exception&) {
    }
}

void TreeChart::SetupOrgMode()
{
    m_isOrgChart = true;
    ShowChartKindCaption();
    m_editText->setTitleCaption(messageTitle(QStringLiteral("captionorgchart")));
    // Empties the view only; the document and the current item stay as they are.
    m_treeView->clear();
}

void TreeChart::SetupStrategyMode()
{
    m_isOrgChart = false;
    ShowChartKindCaption();
    m_editText->setTitleCaption(messageTitle(QStringLiteral("captionstrategy")));
    m_treeView->clear();
}

QString TreeChart::TreeXML()
{
    if (m_chart->XMLDocument().documentElement().isNull())
        return QString();
    // A pending edit goes into the document first, or the returned text would lack it. m_dirty
    // then carries the change, since the editor's own flag is cleared.
    if (m_currentItem)
        StoreNodeText();
    return m_chart->xml();
}

void TreeChart::setTreeXML(const QString& xml)
{
    // With no current item StoreNodeText returns at once, so the selection below does not write a
    // node of the old chart into the new document.
    m_currentItem.reset();
    *m_currentNodeElement = XmlNode();
    m_chart = std::make_unique<TreeChartXML>();
    const QString text = xml.isEmpty() ? GetSeedXML() : xml;
    if (m_chart->LoadXML(text))
        m_chart->outline().Refresh();
    RefreshTreeAndDrawing();
    QTreeWidgetItem* first = m_treeView->topLevelItem(0);
    if (!first)
        return;
    m_treeView->setCurrentItem(first);
    // Setting the current item sends no signal when it is current already, so the node is also
    // selected directly.
    nodeClicked(first);
    ShowSelectedTab();
}

void TreeChart::nodeClicked(QTreeWidgetItem* node)
{
    if (!node)
        return;
    setCurrentItem(m_chart->GetTreeChartItem(node->data(0, IdRole).toString()));
    RefreshCommandStates();
}

void TreeChart::RefreshTreeAndDrawing()
{
    LoadTreeView();
    DrawChart();
}

void TreeChart::LoadTreeView()
{
    // Emptying and filling the tree would otherwise fire currentItemChanged and move the current
    // item while the rows are incomplete.
    const QSignalBlocker block(m_treeView);
    // Asks whether the tree would show within this widget, which holds even before the chart is on
    // screen; isVisible would give false then and leave the tree hidden.
    const bool visible = m_treeView->isVisibleTo(this);
    m_treeView->setVisible(false);
    m_treeView->clear();
    QHash<QString, QTreeWidgetItem*> byKey;
    for (const auto& node : m_chart->outline().Nodes()) {
        // Parents must come before their children in the outline. A node below level 1 whose
        // parent has not been added is left out, and so are the nodes under it.
        QTreeWidgetItem* parent = node->Level == 1 ? nullptr : byKey.value(node->ParentID);
        if (node->Level != 1 && !parent)
            continue;
        auto* item = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(m_treeView);
        item->setText(0, NodeLabel(node->Title, node->Subtitle));
        item->setData(0, IdRole, node->ID);
        byKey.insert(node->ID, item);
    }
    m_treeView->expandAll();
    m_treeView->setVisible(visible);
}

void TreeChart::DrawChart()
{
    DrawTree tree;
    tree.setWidth(m_maxWidth);
    tree.setFontName(m_fontName);
    tree.setFontSize(m_fontSize);
    tree.setFontBold(m_bold);
    tree.setFontItalic(m_italic);
    tree.Attach(m_chart->outline().Nodes(), m_screenDrawing);
    bool forceVertical = false;
    tree.Draw(forceVertical);
    m_lastVertical = tree.VerticalOrientation();
}

void TreeChart::setCurrentItem(std::shared_ptr<TreeChartItem> item)
{
    // Each step has its own guard, so a node that fails to store or load does not stop the change
    // of selection.
    const auto step = [](auto&& action) {
        try {
            action();
        } catch (const std::exception&) {
        }
    };
    step([&] { StoreNodeText(); });
    // Only now may the item change, since StoreNodeText writes to m_currentItem. The parameter is
    // held by value, which lets ShowSelectedTab pass m_currentItem itself.
    m_currentItem = std::move(item);
    step([&] { *m_currentNodeElement = m_currentItem ? m_chart->FindNode(m_currentItem->ID) : XmlNode(); });
    // The editor is filled only while its tab is showing; a later switch to it comes back here
    // through ShowSelectedTab.
    if (m_tabs->currentIndex() != 1 || !m_currentItem)
        return;
    step([&] {
        m_editText->setTitleCaption(NodeLabel(m_currentItem->Title, m_currentItem->Subtitle));
        const QString text = m_currentItem->Text;
        const QString blobs = m_currentItem->Blobs()->Serialize(1, QStringLiteral("blobs"));
        m_editText->setTextEmbedded(CreateTextEmbeddedXML(text, blobs));
    });
    // Loading is not an edit: if it left the flag set, the next selection would store the text
    // back and mark the chart changed.
    m_editText->setIsDirty(false);
}

void TreeChart::StoreNodeText()
{
    if (!m_currentItem)
        return;
    if (m_editText->IsDirty()) {
        try {
            QString text;
            QString blobs;
            SplitNodeTextEmbedded(m_editText->TextEmbedded(), text, blobs);
            // Dropping the old set first keeps its pictures from mixing with those in the edited
            // text; Blobs must then supply a new collection.
            m_currentItem->setBlobs(nullptr);
            m_currentItem->Blobs()->Deserialize(blobs);
            m_currentItem->Text = text;
            m_chart->UpdateTreeChartItem(*m_currentItem);
            m_dirty = true;
        } catch (const std::exception&) {
        }
    }
    m_editText->setIsDirty(false);
}

void TreeChart::SplitNodeTextEmbedded(const QString& E, QString& T, QString& B)
{
    const XmlNode element = common::GetXMLElement(E);
    // Input that yields no element leaves T and B as the caller passed them; a missing child, by
    // contrast, gives an empty string.
    if (element.isNull())
        return;
    const XmlNode text = childOf(element, QStringLiteral("text"));
    const XmlNode blobs = childOf(element, QStringLiteral("blobs"));
    T = text.isNull() ? QString() : text.text();
    B = blobs.isNull() ? QString() : blobs.xml();
}

void TreeChart::ShowSelectedTab()
{
    const bool description = m_tabs->currentIndex() == 1;
    m_editText->setVisible(description);
    m_drawFrame->setVisible(!description);
    // Selecting the same item again stores an edit when leaving the description and loads the
    // node's text when entering it.
    setCurrentItem(m_currentItem);
}

QString TreeChart::CreateTextEmbeddedXML(const QString& sTextXML, const QString& sBlobsXML)
{
    const QString crlf = QStringLiteral("\r\n");
    QString element = QStringLiteral("<textEmbedded>");
    if (!sTextXML.isEmpty()) {
        QString text = sTextXML;
        // The mark ]]> would end the section early, so it is split over two: a]]>b becomes a
        // section with a]] and one with >b, which read back as the original.
        text.replace(QStringLiteral("]]>"), QStringLiteral("]]]]><![CDATA[>"));
        element += crlf + u'\t' + QStringLiteral("<text><![CDATA[") + text + QStringLiteral("]]></text>");
    }
    if (!sBlobsXML.isEmpty())
        element += crlf + u'\t' + sBlobsXML;
    return element + crlf + QStringLiteral("</textEmbedded>");
}

QString TreeChart::NodeLabel(const QString& Title, const QString& Subtitle)
{
    // Ann with the subtitle President gives Ann/ President.
    return Subtitle.isEmpty() ? Title : Title + QStringLiteral("/ ") + Subtitle;
}

QString TreeChart::GetSeedXML() const
{
    QString kind;
    QString top;
    // The names come from the locale's file, so a locale without one keeps the names read before.
    const auto numbered = [this](const QString& id, int number) {
        // A text Tactic #n# with number 2 gives Tactic 2.
        return messageTitle(id).replace(QStringLiteral("#n#"), QString::number(number));
    };
    if (m_isOrgChart) {
        kind = QStringLiteral("organizational");
        // Four people: a box that repeats another reads as a mistake.
        const QString surname = messageTitle(QStringLiteral("seedsurname"));
        const auto person = [&](int number) -> QString {
            // The id is composed, so the texts seedgivenname1 to seedgivenname4 are the ones used.
            return messageTitle(QStringLiteral("seedgivenname") + QString::number(number)) + u' ' + surname;
        };
        const QString vp = messageTitle(QStringLiteral("seedvicepresident"));
        top = seedNode(person(1),
                       messageTitle(QStringLiteral("seedpresident")),
                       seedNode(person(2), vp) + seedNode(person(3), vp) + seedNode(person(4), vp));
    } else {
        kind = QStringLiteral("strategypyramid");
        QString tactics;
        for (int tactic = 1; tactic <= 3; ++tactic) {
            // Program numbers restart under each tactic, so the pyramid has 1 strategy, 3 tactics
            // and 6 programs, 10 nodes in all.
            const QString programs = seedNode(numbered(QStringLiteral("seedprogram"), 1), QString()) +
                                     seedNode(numbered(QStringLiteral("seedprogram"), 2), QString());
            tactics += seedNode(numbered(QStringLiteral("seedtactic"), tactic), QString(), programs);
        }
        top = seedNode(messageTitle(QStringLiteral("seedstrategy")), QString(), tactics);
    }
    QString seed = QStringLiteral("<?xml version=\"1.0\"?><treechart type=\"") + kind + QStringLiteral("\"><nodes>") +
                   top + QStringLiteral("</nodes></treechart>");
    // The lookahead leaves an existing Programme alone, which would otherwise become Programmeme.
    if (!m_isOrgChart && m_localeId.toLower() == u"en-uk")
        seed.replace(QRegularExpression(QStringLiteral("Program(?!me)")), QStringLiteral("Programme"));
    return seed;
}

void TreeChart::PrintChart()
{
    QPrinter printer;
    PrintChart(printer);
}

bool TreeChart::PrintChart(QPagedPaintDevice& printer)
{
    // Printing lays the outline out afresh on a drawing of its own, so the one on screen keeps its
    // layout. Redrawing is off while the shapes are placed.
    m_hiddenDrawing->setRedrawEnabled(false);
    m_hiddenDrawing->Refresh();
    DrawTree tree;
    tree.setMargin(360);
    tree.setHeight(15840);
    tree.setWidth(12240);
    tree.Attach(m_chart->outline().Nodes(), m_hiddenDrawing);
    bool forceVertical = false;
    tree.Draw(forceVertical);
    const bool printed = m_hiddenDrawing->PrintDrawing(printer);
    m_hiddenDrawing->setRedrawEnabled(true);
    m_hiddenDrawing->Refresh();
    return printed;
}

QString TreeChart::TempPath() const
{
    QString path = m_tempPath.isEmpty() ? TreechartHelper::GetTempFolder() : m_tempPath;
    // An empty path stays empty rather than becoming the root; C:/work gains a slash, and a path
    // ending in either kind of slash is kept.
    if (!path.isEmpty() && !path.endsWith(u'/') && !path.endsWith(u'\\'))
        path += u'/';
    return path;
}

QVariant TreeChart::IsDirty()
{
    // Folds the editor's flag into m_dirty, which then stays set until setIsDirty clears it.
    if (m_editText->IsDirty())
        m_dirty = true;
    return m_dirty;
}

void TreeChart::setIsDirty(const QVariant& dirty)
{
    m_dirty = dirty.toBool();
    // Both flags must be cleared together, or the next IsDirty would read the editor's and report
    // a change again.
    m_editText->setIsDirty(m_dirty);
}

void TreeChart::DeserializeResources(const QVariant& ResourceData)
{
    auto resources = std::make_shared<common::ResXMLDeserialize>();
    resources->Init(this, common::GetXMLElement(ResourceData), true);
    resources->Go();
    // Swapped in whole after reading, so a reader that throws leaves the former texts in use.
    m_resources = std::move(resources);
}

std::shared_ptr<common::ResXMLMessageItem> TreeChart::messageItem(const QString& id) const
{
    // The latest resources win and the locale's fill the gaps. Reading a locale file replaces
    // both, so the host's own texts have to be given after the locale is set.
    for (const auto& resources : {m_resources, m_localeResources})
        if (resources && resources->Messages() && resources->Messages()->contains(id))
            return resources->Messages()->item(id);
    return nullptr;
}

QString TreeChart::messageTitle(const QString& id) const
{
    const auto item = messageItem(id);
    return item ? item->Title().toString() : QString();
}

QString TreeChart::messagePrompt(const QString& id) const
{
    const auto item = messageItem(id);
    return item ? item->prompt().toString() : QString();
}

XmlNode TreeChart::typeResource(const QString& type) const
{
    for (const auto& resources : {m_resources, m_localeResources})
        if (resources && resources->TypeResourceXML() && resources->TypeResourceXML()->contains(type))
            return resources->TypeResourceXML()->item(type);
    return XmlNode();
}

QVariant TreeChart::Execute(const QString& Action, const QVariant& Args)
{
    const QString action = Action.toLower();
    if (action == u"getseedxml") {
        // A value that converts to bool picks the chart kind, and the choice lasts beyond this
        // call. Without one, the seed follows the current kind.
        if (Args.canConvert<bool>() && !Args.isNull())
            m_isOrgChart = Args.toBool();
        return GetSeedXML();
    }
    if (action == u"getorgcharttitle") {
        return messageTitle(QStringLiteral("titleorgchart"));
    }
    return QVariant();
}

void TreeChart::setLocaleID(const QString& locale)
{
    if (!locale.isEmpty() && locale != m_localeId) {
        m_localeId = locale;
        m_editText->setLocaleID(locale);
        // The locale becomes part of a file name: only a language tag is taken.
        static const QRegularExpression tag(QStringLiteral("^[A-Za-z]{2,3}(-[A-Za-z0-9]{2,8})*$"));
        // The tag en-us passes and names Treechart-en-us.xml; en_us fails on the underscore. Even
        // then the tag is recorded and handed to the editor, while the texts read before stay.
        if (tag.match(locale).hasMatch()) {
            const QString path =
                QDir(resourcesGlobal().LibraryFolder()).filePath(QStringLiteral("Treechart-") + locale + u".xml");
            QFile file(path);
            if (file.open(QIODevice::ReadOnly | QIODevice::Text)) {
                const XmlNode root = common::GetXMLElement(QString::fromUtf8(file.readAll()));
                if (!root.isNull()) {
                    DeserializeResources(QVariant::fromValue(root));
                    m_localeResources = m_resources;
                }
            }
        }
    }
    ShowChartKindCaption();
}

QString TreeChart::HelpFile()
{
    return libraryHelpFile();
}

void TreeChart::setHelpFile(const QString& file)
{
    libraryHelpFile() = file;
}

} // namespace WXN8_Treechart
