#pragma once

#include "WXN8_App/Options/OptionPage.h"

#include <array>

class QRadioButton;
class QTabWidget;

namespace WXN8_App::Options {

class FontPage;

/** The chart options of the plan: two- or three-dimensional charts and the fonts of title, legend and axes. */
class PropsCharts : public OptionPage
{
    Q_OBJECT

public:
    explicit PropsCharts(QWidget* parent = nullptr);

    /** Also takes the open plan's store as Data. */
    void setApplication(QObject* application) override;
    void Init() override;
    /** When dirty: writes the five options and has the workbook hand the fonts to the chart view. */
    void Save() override;

    FontPage* fontPage(int index) const { return m_fonts.at(size_t(index)); }

private:
    QTabWidget* m_tabs = nullptr;
    QTabWidget* m_fontTabs = nullptr;
    QRadioButton* m_2d = nullptr;
    QRadioButton* m_3d = nullptr;
    std::array<FontPage*, 4> m_fonts{};
};

/** The default font of organisation charts (mode 15) or strategy pyramids (16), taken up by their editor. */
class PropsTreechart : public OptionPage
{
    Q_OBJECT

public:
    explicit PropsTreechart(QWidget* parent = nullptr);

    QList<QObject*> TreechartWrappers;
    qint32 TreechartMode() const { return m_mode; }

    void Init() override { Init(m_mode); }
    void Init(qint32 mode);
    /** Writes the font when dirty; the editors re-read their font either way. */
    void Save() override;

    FontPage* fontPage() const { return m_font; }

private:
    QString key() const;

    qint32 m_mode = 15;
    FontPage* m_font = nullptr;
};

} // namespace WXN8_App::Options
