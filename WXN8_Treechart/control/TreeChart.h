#pragma once

#include <QtCore/QString>
#include <QtCore/QVariant>
#include <QtWidgets/QWidget>

#include <memory>

class QIcon;
class QPagedPaintDevice;
class QScrollArea;
class QSplitter;
class QMenu;
class QTabWidget;
class QToolBar;
class QTreeWidgetItem;

namespace common {
class ResXMLDeserialize;
class ResXMLMessageItem;
} // namespace common
namespace platform::commandbar {
class CommandBar;
class ImageList;
class ToolBarView;
} // namespace platform::commandbar
namespace platform::draw {
class Drawing;
class DrawingView;
} // namespace platform::draw
namespace platform::xml {
class XmlNode;
}

namespace WXN8_Treechart {

class ChartTreeView;
class EditNameDialog;
class NodeTextEditor;
class TreeChartItem;
class TreeChartXML;

enum ModeTypeEnum : qint16 { modeOrg = 1, modeStrategy = 2 };
enum TreeFileTypeEnum : qint16 { tftXML = 1, tftBitmap = 2, tftMetafile = 3, tftJpeg = 4 };
enum TreeTypeEnum : qint16 { ttHorizontal = 1, ttVertical = 2, ttCombination = 3 };
enum EditNameMode : qint16 { enNew = 1, enRename = 2 };

/**
 * The editor of one organisation chart or strategy pyramid: a tree of the chart's nodes on the left, and on the
 * right a "Chart" tab with the laid-out drawing and a "Description" tab with the selected node's text. The chart
 * comes and goes as XML text (TreeXML); the selected node's text is written into the chart whenever another node
 * is shown, the tab changes or the XML is read, so TreeXML and IsDirty always include what was typed.
 */
class TreeChart : public QWidget
{
    Q_OBJECT

public:
    explicit TreeChart(QWidget* parent = nullptr);
    ~TreeChart() override;

    qint32 PublishChartHeight = 0;
    qint32 PublishChartWidth = 0;

    qint16 mode() const { return m_mode; }
    /** 1 sets up an organisation chart, 2 a strategy pyramid; the chart shown is not touched. */
    void setMode(qint16 mode);
    NodeTextEditor* EditText() const { return m_editText; }
    /** The whole chart with the editor's text stored first; empty when there is no chart. */
    QString TreeXML();
    /** Loads a chart; an empty text loads a new seed chart of the current kind. */
    void setTreeXML(const QString& xml);
    /** Loads a chart file; false when it holds no node. */
    bool Load(const QString& TreeChartFilePath);
    /** XML goes to the file (or the one loaded); the other types write the image. True when written. */
    bool SavetoFile(const QString& TreeChartFilePath = QString(), qint16 TreeFileType = tftXML);
    /** Lays the chart out at its own size (PublishChartWidth, PublishChartHeight) and writes it as a BMP, JPEG
     *  (quality 75) or metafile; true when the file was written. */
    bool SaveImagetoFile(const QString& TreeChartFilePath = QString(), qint16 TreeFileType = tftJpeg);
    /** Draws the chart XML (empty: a seed) into a file: a bare name becomes a metafile in TempPath, a path is
     *  written by its extension (".wmf", ".jpg", else BMP). Answers the path written, empty on failure; a width
     *  of 0 in lPublishChartWidth becomes MaxWidth and is handed back. */
    QString CreatePublishChart(const QString& TreeChartXML,
                               const QString& ChartFileName,
                               const QString& FontName = QString(),
                               qint16 FontSize = 0,
                               qint32* lPublishChartWidth = nullptr);
    /** Why the last SaveImagetoFile or CreatePublishChart could not write its file ("No space left on device");
     *  empty when it did, or when there was nothing to write. */
    QString PublishError() const { return m_writeError; }
    /** The title box's text. */
    QString Title() const;
    /** Shows that title in the title box; Previous and Next are enabled unless it is the first or last entry. */
    void setTitle(const QString& title);
    /** The title box's entries, each a two-element list: the chart's key and its title. */
    void LoadTitles(const QVariantList& colTitles);
    /** The chart tool bar; its "Title" item's entries are the charts listed. */
    platform::commandbar::CommandBar* Toolbars() const;
    platform::commandbar::ToolBarView* ToolbarTreeChart() const { return m_chartBarView; }
    std::shared_ptr<TreeChartItem> CurrentItem() const { return m_currentItem; }
    /** Stores the text shown so far, makes the item current and loads its text into the editor. */
    void setCurrentItem(std::shared_ptr<TreeChartItem> item);
    /** Prints the chart on a Letter page of the default printer. */
    void PrintChart();
    /** Prints the chart on that device; false when it could not start. */
    bool PrintChart(QPagedPaintDevice& printer);
    bool Preview() const { return m_preview; }
    void setPreview(bool preview) { m_preview = preview; }
    /** The folder for temporary files, always with a trailing separator; the private temporary folder when unset. */
    QString TempPath() const;
    void setTempPath(const QString& path) { m_tempPath = path; }
    /** True once a command ran or the editor's text changed, until cleared. */
    QVariant IsDirty();
    void setIsDirty(const QVariant& dirty);
    void DeserializeResources(const QVariant& ResourceData);
    qint16 FontSize() const { return m_fontSize; }
    void setFontSize(qint16 size) { m_fontSize = size; }
    QString FontName() const { return m_fontName; }
    void setFontName(const QString& name) { m_fontName = name; }
    qint32 MaxWidth() const { return m_maxWidth; }
    void setMaxWidth(qint32 width) { m_maxWidth = width; }
    qint32 MaxHeight() const { return m_maxHeight; }
    void setMaxHeight(qint32 height) { m_maxHeight = height; }
    /** "getseedxml" (Args: true for an organisation chart) and "getorgcharttitle"; Empty for others. */
    QVariant Execute(const QString& Action, const QVariant& Args = QVariant());
    QString LocaleID() const { return m_localeId; }
    /** A new locale loads "Treechart-<locale>.xml" beside the library when there is one. */
    void setLocaleID(const QString& locale);
    static QString HelpFile();
    static void setHelpFile(const QString& file);
    bool FontBold() const { return m_bold; }
    void setFontBold(bool bold) { m_bold = bold; }
    bool FontItalic() const { return m_italic; }
    void setFontItalic(bool italic) { m_italic = italic; }
    qint32 FontForecolor() const { return m_foreColor; }
    void setFontForecolor(qint32 color) { m_foreColor = color; }
    /** The element the editor loads for a node's text and pictures. */
    static QString CreateTextEmbeddedXML(const QString& sTextXML, const QString& sBlobsXML);

    /** Title when Subtitle is empty, else "Title/ Subtitle". */
    static QString NodeLabel(const QString& Title, const QString& Subtitle);
    /** A new seed chart of the current kind, with new ids. */
    QString GetSeedXML() const;
    /** Writes the editor's text into the current node when it changed; the editor is then clean. */
    void StoreNodeText();
    bool IsOrgChart() const { return m_isOrgChart; }
    bool LastVerticalOrientation() const { return m_lastVertical; }
    QString InsertCaption() const { return m_insertCaption; }

    /** Whether a node command (by tool-bar or pop-up key, any case) applies to the selected node; other keys ask
     *  the editor while the description is shown. */
    bool ActionEnabled(const QString& Key) const;
    /** Passes an enabled key to the editor while the description is shown; node commands never run here. */
    QVariant DoAction(const QString& Key, const QVariant& Value = QVariant());
    QToolBar* ToolbarTreeView() const { return m_treeBar; }
    QMenu* popupMenu() const { return m_popup; }

    /** The node commands of the tree tool bar and pop-up menu, on the selected node. */
    void RenameSelectedNode();
    void InsertTreeNode();
    void RemoveSelectedNode();
    void MoveSelectedNode(qint16 MoveMode);
    /** Makes the dragged node, with its subtree, the last child of the target. */
    void DropNode(const QString& draggedId, const QString& targetId);
    /** The insert captions for a right click on that node. */
    void preparePopup(QTreeWidgetItem* node);
    /** The open name dialog while a rename or insert runs. */
    EditNameDialog* editNameDialog() const { return m_editName; }

    TreeChartXML& ChartDocument() const { return *m_chart; }
    ChartTreeView* TreeView1() const { return m_treeView; }
    QTabWidget* SSTab1() const { return m_tabs; }
    platform::draw::Drawing* VSDraw2() const { return m_screenDrawing; }
    platform::draw::Drawing* VSDraw1() const { return m_hiddenDrawing; }
    /** The title of the message under that id: from the last resources, else from the locale's own file;
     *  empty when neither has it. */
    QString messageTitle(const QString& id) const;
    /** The prompt of the message under that id, found as messageTitle finds the title. */
    QString messagePrompt(const QString& id) const;
    /** Resource sections for other forms, by type ("frmEditName"), found as messageTitle finds a message; a null
     *  node when none was kept. */
    platform::xml::XmlNode typeResource(const QString& type) const;

signals:
    void ButtonClicked(const QString& Tag, bool& Cancel);
    void SelectedItemChange(const QVariant& Key);
    void ItemChanged(const QVariant& Key, const QString& PropName, const QVariant& Value);
    void MouseUp(qint16& button, qint16& Shift, float& x, float& y);

protected:
    void showEvent(QShowEvent* event) override;

private:
    /** Adapts the embedded editor's main tool bar to node descriptions, once. */
    void SetupTextToolbar();
    void SetupOrgMode();
    void SetupStrategyMode();
    std::shared_ptr<common::ResXMLMessageItem> messageItem(const QString& id) const;
    /** A tool-bar picture from the icons folder beside the library. */
    static QIcon toolIcon(const QString& key);
    void RefreshTreeAndDrawing();
    void LoadTreeView();
    void DrawChart();
    void ShowSelectedTab();
    void nodeClicked(QTreeWidgetItem* node);
    void ShowChartKindCaption();
    void BuildChartToolbar();
    void chartToolClicked(const QString& key);
    /** Reports the first chart whose title is that text. */
    void SelectChartByTitle(const QString& text);
    /** Shows the chart before (-1) or after (+1) the one in the title box and reports it. */
    void StepChart(int Direction);
    void RefreshCommandStates();
    void BuildTreeToolbar();
    void BuildPopupMenu();
    void runCommand(const QString& key);
    /** Marks the chart changed after a command changed it. */
    void markChanged();
    /** After a drag, dropped or not: the tree is rebuilt with the current node selected again. */
    void DragEnded();
    void selectNode(const QString& id);
    QString selectedId() const;
    bool selectedIsRoot() const;
    QString AddTreeNode(QString ID,
                        QString ParentID,
                        const QString& Title,
                        const QString& Subtitle,
                        qint16 sibPosition,
                        QString SiblingID);
    static void SplitNodeTextEmbedded(const QString& E, QString& T, QString& B);

    std::unique_ptr<TreeChartXML> m_chart;
    std::shared_ptr<TreeChartItem> m_currentItem;
    std::unique_ptr<platform::xml::XmlNode> m_currentNodeElement;
    std::shared_ptr<common::ResXMLDeserialize> m_resources;
    // What the locale's own resource file gave; the texts fall back to it when the host's resources lack one.
    std::shared_ptr<common::ResXMLDeserialize> m_localeResources;

    std::unique_ptr<platform::commandbar::CommandBar> m_chartBar;
    std::unique_ptr<platform::commandbar::ImageList> m_chartImages;
    platform::commandbar::ToolBarView* m_chartBarView = nullptr;
    QString m_title;
    QSplitter* m_splitter = nullptr;
    QToolBar* m_treeBar = nullptr;
    QMenu* m_popup = nullptr;
    ChartTreeView* m_treeView = nullptr;
    EditNameDialog* m_editName = nullptr;
    QTabWidget* m_tabs = nullptr;
    QScrollArea* m_drawFrame = nullptr;
    platform::draw::DrawingView* m_drawView = nullptr;
    platform::draw::Drawing* m_screenDrawing = nullptr;
    platform::draw::Drawing* m_hiddenDrawing = nullptr;
    NodeTextEditor* m_editText = nullptr;

    qint16 m_mode = 0;
    bool m_isOrgChart = true;
    bool m_dirty = false;
    QString m_fontName;
    qint16 m_fontSize = 10;
    bool m_bold = false;
    bool m_italic = false;
    qint32 m_foreColor = 0;
    qint32 m_maxWidth = 12240;
    qint32 m_maxHeight = 15840;
    bool m_preview = false;
    QString m_tempPath;
    QString m_localeId;
    QString m_insertCaption;
    bool m_lastVertical = false;
    bool m_shown = false;
    QString m_writeError;
};

} // namespace WXN8_Treechart
