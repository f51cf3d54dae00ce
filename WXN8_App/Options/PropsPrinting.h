#pragma once

#include "WXN8_App/Options/OptionPage.h"
#include "common/widgets/ResXMLDeserialize.h"

#include <array>

class QCheckBox;
class QComboBox;
class QGridLayout;
class QLabel;
class QLineEdit;
class QTabWidget;
class QTextBrowser;

namespace WXN8_App::Options {

class FontPage;

/**
 * The print options of the plan: what a printed plan includes, the appendix periods, page borders, chapter page
 * breaks, five print fonts, the paper and the margins (stored in inches, shown in the locale's unit) and the default
 * table style; its button opens the headers and footers dialog. The item switches say which parts the edition's
 * plans can have.
 */
class PropsPrinting : public OptionPage
{
    Q_OBJECT

public:
    explicit PropsPrinting(QWidget* parent = nullptr);

    void Init() override;
    void Save() override;
    void DeserializeResources(const platform::xml::XmlNode& resourceData) override;
    bool applySetting(const QString& name, const QString& value) override;

    /** The switches from the running template's item rules, the plan's contents and the workbook. */
    void setItemSwitches(QObject* application);
    /** Shows, hides and places the controls for the switches. */
    void Refresh();
    /** "table settings" (any case) selects the Table Settings tab. */
    void SetView(const QString& view);

    enum Switch {
        IncludeTOC,
        IncludeLegalPage,
        IncludeCoverPage,
        IncludeTables,
        IncludeCharts,
        IncludeTopics,
        IncludeAppendix,
        IncludeOrgCharts,
        IncludePyramids,
        IncludeMonthlyViews,
        SwitchCount
    };
    bool include(Switch which) const { return m_switches.at(size_t(which)); }
    void setInclude(Switch which, bool on);
    bool Repaint() const { return m_repaint; }
    void setRepaint(bool on) { m_repaint = on; }

    /** A margin text shown and stored: its leading number with two decimals and an inch mark. */
    static QString formatMargin(const QString& text);
    /** A margin stored in inches as the page shows it: in inches, or in centimetres where `inches` is false. */
    static QString shownMargin(const QString& stored, bool inches);
    /** A margin typed on the page as it is stored, in inches: a number in the page's unit, or followed by an inch
     *  mark, "cm" or "mm". */
    static QString storedMargin(const QString& typed, bool inches);

    QTabWidget* tabs() const { return m_tabs; }
    QTabWidget* fontTabs() const { return m_fontTabs; }
    QComboBox* appendixOptions() const { return m_appendix; }
    QComboBox* tableStyles() const { return m_styles; }
    QLineEdit* margin(int index) const { return m_margins.at(size_t(index)); }
    QComboBox* paperSizes() const { return m_paper; }
    FontPage* fontPage(int index) const { return m_fonts.at(size_t(index)); }
    QCheckBox* box(const QString& name) const;
    /** The row a control of the Include tab takes; -1 when hidden. */
    int rowOf(const QString& name) const;
    void openHeadersAndFooters();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void selectAppendix(bool years, bool quarters);
    void showPreview();
    void applyDependencies();
    void setTabShown(QTabWidget* tabs, int index, bool shown);
    /** Offers the papers with the plan's chosen. */
    void initPaper();

    std::array<bool, SwitchCount> m_switches{};
    bool m_repaint = true;
    bool m_years = true;
    bool m_quarters = false;
    QTabWidget* m_tabs = nullptr;
    QTabWidget* m_fontTabs = nullptr;
    QGridLayout* m_include = nullptr;
    QComboBox* m_appendix = nullptr;
    QComboBox* m_styles = nullptr;
    QComboBox* m_paper = nullptr;
    /** Margins show in inches (else in centimetres), as the locale measures. */
    bool m_inches = true;
    QTextBrowser* m_preview = nullptr;
    QLabel* m_indentLabel = nullptr;
    std::array<QLineEdit*, 5> m_margins{};
    /** Each margin as the plan had it and as its box first showed it. */
    std::array<QString, 5> m_storedMargins;
    std::array<QString, 5> m_shownMargins;
    std::array<FontPage*, 5> m_fonts{};
    std::array<QWidget*, 6> m_tabPages{};
    std::array<QWidget*, 5> m_fontTabPages{};
    std::shared_ptr<common::ResXMLDeserialize::MessageCollection> m_previews;
};

} // namespace WXN8_App::Options
