#pragma once

#include "WXN8_Workbook/chart/ChartRendering.h"
#include "WXN8_Workbook/helper/TableChartEnums.h"
#include "WXN8_Workbook/master/BookviewMaster.h"

#include "common/widgets/ResourceReceiver.h"
#include "common/widgets/ResXMLDeserialize.h"
#include "platform/com/KeyedCollection.h"

#include <QtCore/QPointer>
#include <QtCore/QVariant>
#include <QtGui/QFont>
#include <QtWidgets/QWidget>

#include <functional>
#include <memory>

class QScrollArea;
class QTabBar;

namespace platform::chart {
class ChartControl;
}

namespace platform::commandbar {
class CommandBar;
class ImageList;
class Item;
class ToolBarView;
} // namespace platform::commandbar

namespace WXN8_Workbook {

class BookviewMaster;
class ChartDefItem;

/** Picture formats of published charts. */
enum ChartFormatEnum : qint32 { wbImageJPG = 20, wbImageGIF = 21, wbImageBMP = 22, wbImageWMF = 23 };

/** The titles a host hands the view: per chart id (id, title, added by the user). */
using ChartTitleList = com::KeyedCollection<QVariantList>;
using ChartTitleListPtr = std::shared_ptr<ChartTitleList>;

/**
 * The chart view: shows one chart of the plan's workbook at a time from its definition, a custom format the host
 * keeps, or data the host supplies; two tool bars (title box, previous and next, properties; default and custom
 * format, designer, wizard, reset), view tabs and a scroll port around the chart. Everything item-related is asked
 * of the host through the events; no member raises an error to the host.
 */
class Chart : public QWidget, public common::ResourceReceiver
{
    Q_OBJECT
    Q_PROPERTY(QString TempPath READ TempPath WRITE setTempPath)
    Q_PROPERTY(QVariant IsDirty READ IsDirty WRITE setIsDirty)
    Q_PROPERTY(bool UseDefaultFormat READ UseDefaultFormat WRITE setUseDefaultFormat)
    Q_PROPERTY(bool Repaint READ Repaint WRITE setRepaint)
    Q_PROPERTY(QVariant CurrentID READ CurrentID WRITE setCurrentID)
    Q_PROPERTY(qint32 PublishChartHeight READ PublishChartHeight)
    Q_PROPERTY(qint32 PublishChartWidth READ PublishChartWidth)
    Q_PROPERTY(QFont FontChartXLabels READ FontChartXLabels WRITE setFontChartXLabels)
    Q_PROPERTY(QFont FontChartYLabels READ FontChartYLabels WRITE setFontChartYLabels)
    Q_PROPERTY(QFont FontChartLegend READ FontChartLegend WRITE setFontChartLegend)
    Q_PROPERTY(QFont FontChartTitle READ FontChartTitle WRITE setFontChartTitle)
    Q_PROPERTY(bool ShowTabs READ ShowTabs WRITE setShowTabs)
    Q_PROPERTY(bool UseBuilder READ UseBuilder WRITE setUseBuilder)
    Q_PROPERTY(qint32 ViewMode READ ViewMode WRITE setViewMode)
    Q_PROPERTY(QString LocaleID READ LocaleID WRITE setLocaleID)
    Q_PROPERTY(QString HelpFile READ HelpFile WRITE setHelpFile)
    Q_PROPERTY(bool UseChart3D READ UseChart3D WRITE setUseChart3D)

public:
    explicit Chart(QWidget* parent = nullptr);
    ~Chart() override;

    QWidget* OwnerForm() const { return m_ownerForm; }
    void setOwnerForm(QWidget* form) { m_ownerForm = form; }
    BookviewMaster* bookviewMaster() const { return m_master; }
    void setBookviewMaster(BookviewMaster* master);
    /** The temporary folder, with a trailing separator; the program's private folder when none was set. */
    QString TempPath() const;
    void setTempPath(const QString& path) { m_tempPath = path; }
    Q_INVOKABLE void Display(const QVariant& key);
    /**
     * Draws a chart off screen into a picture or settings file; the path written, empty when nothing was. A pie
     * with no figures yet draws nothing: PublishedWithoutFigures() then says so.
     */
    Q_INVOKABLE QString CreatePublishChart(const QVariant& key,
                                           const QString& chartFileName,
                                           const QString& chartSize = QString(),
                                           bool showTitle = false);
    Q_INVOKABLE QVariant DoAction(const QString& key, const QVariant& value = QVariant());
    Q_INVOKABLE bool ActionEnabled(const QString& key) const;
    /** Binds to the master when one is given, then reads the chart definitions again. */
    void Init(BookviewMaster* master = nullptr);
    void LoadTitles(const ChartTitleListPtr& titles);
    QVariant IsDirty() const { return m_dirty; }
    void setIsDirty(const QVariant& dirty);
    /** The upper and the lower tool bar. */
    QList<platform::commandbar::CommandBar*> Toolbars() const;
    bool UseDefaultFormat() const { return m_useDefaultFormat; }
    void setUseDefaultFormat(bool on);
    /** Writes the custom format in use to TempPath + "custom.s"; false in default format or when it fails. */
    bool SaveChartFormat(QString& tempFormatFile);
    bool Repaint() const;
    void setRepaint(bool on);
    QVariant CurrentID() const;
    void setCurrentID(const QVariant& id);
    qint32 PublishChartHeight() const { return 0; }
    qint32 PublishChartWidth() const { return 0; }
    Q_INVOKABLE QVariant Execute(const QString& action, const QVariantList& args = QVariantList());
    QFont FontChartXLabels() const { return m_fontX; }
    void setFontChartXLabels(const QFont& font) { m_fontX = font; }
    QFont FontChartYLabels() const { return m_fontY; }
    void setFontChartYLabels(const QFont& font) { m_fontY = font; }
    QFont FontChartLegend() const { return m_fontLegend; }
    void setFontChartLegend(const QFont& font) { m_fontLegend = font; }
    QFont FontChartTitle() const { return m_fontTitle; }
    void setFontChartTitle(const QFont& font) { m_fontTitle = font; }
    void DeserializeResources(const platform::xml::XmlNode& resourceData) override;
    bool ShowTabs() const { return m_showTabs; }
    void setShowTabs(bool show);
    bool UseBuilder() const { return m_useBuilder; }
    void setUseBuilder(bool on);
    qint32 ViewMode() const { return m_viewMode; }
    void setViewMode(qint32 mode);
    QString LocaleID() const { return m_localeID; }
    void setLocaleID(const QString& locale);
    QString HelpFile() const;
    void setHelpFile(const QString& file);
    Q_INVOKABLE void Dispose();
    bool UseChart3D() const { return m_useChart3D; }
    void setUseChart3D(bool on) { m_useChart3D = on; }

    // Inside the library and for tests.
    platform::chart::ChartControl* chartControl() const { return m_chart; }
    QTabBar* tabStrip() const { return m_tabs; }
    platform::commandbar::ToolBarView* upperToolBar() const { return m_upperView; }
    platform::commandbar::ToolBarView* lowerToolBar() const { return m_lowerView; }
    QString CurrencySymbol() const { return m_currencySymbol; }
    QString CurrencyFormatSymbol() const { return m_currencyFormatSymbol; }
    ChartDefItem* currentDefinition() const { return m_current.get(); }
    bool PublishBlackAndWhite() const { return m_publishBlackAndWhite; }
    /** Whether the last CreatePublishChart left the picture out because the chart has no figures yet. */
    bool PublishedWithoutFigures() const { return m_publishedWithoutFigures; }
    /** Why the last CreatePublishChart could not write its file ("No space left on device"); empty when it did. */
    QString PublishError() const { return m_publishError; }
    /** Opens the definition's property sheet (builder mode); the library's dialogs install it. */
    using PropertiesDialog = std::function<void(Chart& chart, ChartDefItem& definition)>;
    static void setPropertiesDialog(PropertiesDialog dialog);
    /** The form's chart of the last publishing run, kept for tests until the next one. */
    static void setPublishObserver(std::function<void(platform::chart::ChartControl&)> observer);

signals:
    void ProgressBarChange(qint16 percentValue, const QString& description);
    void LoadCustomChart(const QVariant& key, const QString& tempFilePath);
    void SaveCustomChart(const QVariant& key, const QString& tempChartFile);
    void RemoveCustomChart(const QVariant& key);
    void SelectedItemChange(const QVariant& key);
    void ItemChanged(const QVariant& key, const QString& propName, const QVariant& value);
    void CheckForCustomFormat(bool& customFormat, const QVariant& key);
    void CheckForUserDefined(const QVariant& key, bool& userDefined, bool& initData);
    void MouseUp(qint16& button, qint16& shift, float& x, float& y);
    void ButtonClicked(const QString& tag, bool& cancel);
    void GetInitData(const QVariant& key, QVariant& initArray);
    void ChartQualified(const QString& chartID, QVariant& qualified);

protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The control and its commands.
    void buildToolBars();
    void InitToolItems();
    void BuildHowDoIMenu();
    void SetCurrencySymbol(const QString& symbol);
    void RunCommand(const QString& command);
    void SaveChartChanges();
    void ApplyStockChartFormat();
    void ShowDefinitionProperties();
    void layOut();
    void setItemState(const QString& key, const std::function<void(platform::commandbar::Item&)>& change);
    RenderContext renderContext() const;
    void chartChangedByUser();
    // Display, titles, tabs and navigation.
    void LoadDefinitions();
    void RefreshChartTitles();
    void RefreshChartDefinition(const QString& chartID);
    ChartTitleListPtr BuildDefinitionTitles() const;
    void DrawChart(bool render, bool userDefined);
    void FillChart(bool initData, bool userDefined);
    void RebuildTabs();
    void SetViewTabs(const QString& key, bool pavObject, qint32 pavNumber);
    bool IsViewQualified(bool condition, const QString& key, int tab);
    QString ViewChartID(const QString& key, int tab) const;
    void tabClicked(int index);
    void titleBoxValueEdited(const QVariant& value);
    void titleBoxCommitted(const QVariant& value);
    bool SelectChartByTitle(const QString& value);
    void ReportTitleChange(const QString& value);
    void UpdatePreviousNext(const QString& caption);
    void StepChart(int direction);
    QString titleOf(const QString& id) const;
    platform::commandbar::Item* titleBox() const;
    std::shared_ptr<ChartDefItem> definition(const QString& id) const;
    // Formats and texts.
    bool ReadCustomFormat(const QString& path, platform::chart::ChartControl& chart);
    QString SerializeChartFormatText(const QString& id) const;
    QString SerializeChartDataText(const QString& id) const;

    QPointer<QWidget> m_ownerForm;
    QPointer<BookviewMaster> m_master;
    QList<QMetaObject::Connection> m_masterConnections;
    std::shared_ptr<com::KeyedCollection<std::shared_ptr<ChartDefItem>>> m_definitions;
    bool m_definitionsRead = false;
    std::shared_ptr<ChartDefItem> m_current;
    ChartTitleListPtr m_titles;
    QString m_currentTitle;
    QString m_shownTitleText;
    bool m_isDisplaying = false;
    bool m_isEditingTitle = false;
    bool m_isUpdatingTabs = false;
    bool m_isFirstShow = true;
    bool m_dirty = false;
    bool m_useDefaultFormat = false;
    bool m_showTabs = true;
    bool m_useBuilder = false;
    qint32 m_viewMode = tcvDefault;
    QString m_localeID;
    QString m_tempPath;
    QFont m_fontX;
    QFont m_fontY;
    QFont m_fontLegend;
    QFont m_fontTitle;
    bool m_useChart3D = true;
    QString m_currencySymbol = QStringLiteral("$");
    QString m_currencyFormatSymbol = QStringLiteral("$");
    bool m_publishBlackAndWhite = false;
    bool m_publishedWithoutFigures = false;
    QString m_publishError;
    std::shared_ptr<common::ResXMLDeserialize::MessageCollection> m_messages;
    std::shared_ptr<common::ResXMLDeserialize::TypeCollection> m_typeResources;

    std::unique_ptr<platform::commandbar::ImageList> m_images;
    platform::commandbar::CommandBar* m_upper = nullptr;
    platform::commandbar::CommandBar* m_lower = nullptr;
    platform::commandbar::ToolBarView* m_upperView = nullptr;
    platform::commandbar::ToolBarView* m_lowerView = nullptr;
    QTabBar* m_tabs = nullptr;
    QScrollArea* m_viewPort = nullptr;
    QWidget* m_picture = nullptr;
    platform::chart::ChartControl* m_chart = nullptr;
};

} // namespace WXN8_Workbook
