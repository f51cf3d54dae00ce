#pragma once

#include "WXN8_PlanData/plan/PlanData.h"
#include "WXN8_Treechart/control/TreeChart.h"
#include "platform/xml/XmlNode.h"

#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtCore/QVariant>

#include <functional>
#include <memory>

namespace WXN8_PlanData {
class PlanOutline;
class TreechartItem;
} // namespace WXN8_PlanData

namespace WXN8_App::PageView {

enum TreeChartModeEnum : qint32 { modeAllTreecharts = 0, modeOrgChart = 15, modeStrategyPyramid = 16 };

/**
 * Binds one chart editor to the organisation charts or strategy pyramids of the open plan: loads the chosen item's
 * chart and title into the editor, writes the editor's chart back into the item and the plan store when it
 * changed, keeps the editor's title list in step with the plan outline, takes the editor's font from the chart
 * settings and its drawing area from the print margins, and draws a chart image when the plan writes its publish
 * form.
 */
class TreeChartWrapper : public QObject
{
    Q_OBJECT
    Q_PROPERTY(qint32 Mode READ Mode WRITE setMode)
    Q_PROPERTY(QString LocaleID READ LocaleID WRITE setLocaleID)
    Q_PROPERTY(QString Helpfile READ Helpfile WRITE setHelpfile)

public:
    /** Asks a Yes/No question: title, text; true for Yes. Replaceable so that hosts and tests can answer. */
    using Question = std::function<bool(const QString& title, const QString& text)>;
    /** Tells the user something: title, text. Replaceable so that hosts and tests can take it. */
    using Information = std::function<void(const QString& title, const QString& text)>;

    /** Added to the drawing width and height, in twips. */
    static constexpr qint32 PageAllowance = 360;
    /** The chart font a plan without the setting gets. */
    static const QString DefaultFontText;

    explicit TreeChartWrapper(QObject* parent = nullptr);
    ~TreeChartWrapper() override;

    /** Binds the plan, its outline and the editor, takes the chart font and lists the charts; each step goes on
     *  when the one before failed. */
    void Init(WXN8_PlanData::PlanData* oPlanData, WXN8_Treechart::TreeChart* TreeChartCtl);
    std::shared_ptr<WXN8_PlanData::TreechartItem> item() const { return m_item; }
    /** Saves the chart shown and loads that one (nothing: none); a chart of the other kind becomes the item but
     *  leaves the editor as it was. */
    void setItem(const std::shared_ptr<WXN8_PlanData::TreechartItem>& value);
    /** Writes the editor's chart into the item and the plan store when the editor changed it. */
    Q_INVOKABLE void Save();
    /** Hands the editor the titles of the plan's charts of this binding's kind, in outline order. */
    Q_INVOKABLE void Refresh();
    WXN8_Treechart::TreeChart* TreeChartControl() const { return m_control; }
    void setTreeChartControl(WXN8_Treechart::TreeChart* control);
    /** Reloads the titles and the shown chart when forced or when the outline changed since. */
    Q_INVOKABLE void RefreshTreeChart(bool Force);
    /** The editor's font from the chart font setting; the shown chart is drawn again with it. */
    Q_INVOKABLE void InitFont();
    /** Gives the node text's editor the dictionary chosen for the plan. */
    void InitSpellingFiles();
    /** The editor's drawing area: a letter page less the print margins. */
    Q_INVOKABLE void InitHeightandWidth();
    /**
     * Checks the spelling of the shown chart's node texts, one node after the other in the chart's text editor
     * (Init prepares the spelling check first); false when the user stopped the check.
     */
    bool SpellCheck(bool& Init);
    void setQuestion(Question question) { m_question = std::move(question); }
    void setInformation(Information information) { m_information = std::move(information); }
    /** Keeps the properties dialog's resource element. */
    void DeserializeResources(const platform::xml::XmlNode& ResourceData);
    /** Runs the properties dialog of that chart; the chart shown is saved first. */
    Q_INVOKABLE void ShowPropertiesDialog(const QVariant& vItem);
    qint32 Mode() const { return m_mode; }
    void setMode(qint32 mode);
    QString LocaleID() const { return m_localeId; }
    void setLocaleID(const QString& locale);
    QString Helpfile() const { return m_helpfile; }
    void setHelpfile(const QString& file);
    WXN8_PlanData::PlanData* PlanDataObject() const { return m_plan; }
    /** Works on another plan from now on; the editor, the shown chart and the titles stay. */
    void setPlanDataObject(WXN8_PlanData::PlanData* plan);
    /** The HTML without the temporary folder in its picture references. */
    static QString StripImgSRCTempPath(const QString& sHTML, const QString& TempPath);

signals:
    void BeforeSaveItem(std::shared_ptr<WXN8_PlanData::TreechartItem>& oItem, bool& Cancel);
    void ButtonClicked(const QString& Tag, bool& Cancel);
    void ItemChanged(const QString& key, const QString& PropName, const QVariant& Value);
    void SelectedItemChange(const QString& key);
    void AutoRefresh(bool& Cancel);

private:
    void bindPlan(WXN8_PlanData::PlanData* plan);
    void outlineRefreshed();
    void controlButtonClicked(const QString& Tag, bool& Cancel);
    /** Checks every chart of the plan outline that this binding shows, in outline order. */
    void spellCheckPlan();
    void controlSelectedItemChange(const QVariant& Key);
    void TitleChanged(const QString& PropName, const QVariant& Value);
    void serializePublishTreeChart(const QVariant& ID, QString& DataString, qint32 SerializeOptions);
    /** The setting's value in the chart settings group of this binding's kind, added with the default when missing. */
    QString chartSetting(const QString& key, const QString& fallback) const;
    QString printSetting(const QString& key, const QString& fallback) const;
    std::shared_ptr<WXN8_PlanData::TreechartItem> storeItem(const QString& id) const;

    std::shared_ptr<WXN8_PlanData::TreechartItem> m_item;
    bool m_stale = false;
    platform::xml::XmlNode m_dialogResources;
    qint32 m_mode = modeAllTreecharts;
    QString m_localeId = QStringLiteral("en-us");
    QString m_helpfile;
    QPointer<WXN8_PlanData::PlanData> m_plan;
    std::shared_ptr<WXN8_PlanData::PlanOutline> m_outline;
    QPointer<WXN8_Treechart::TreeChart> m_control;
    QList<QMetaObject::Connection> m_planConnections;
    QList<QMetaObject::Connection> m_controlConnections;
    Question m_question;
    Information m_information;
};

} // namespace WXN8_App::PageView
