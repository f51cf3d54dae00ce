/*
 * Holds two option pages that store fonts in the plan, one for charts and one for organisation
 * charts or pyramids. Init fills the controls through ReadOption and clears the dirty flag; user
 * changes set it again. Save writes the options first and then tells the workbook or the chart
 * editors to set up their fonts anew, so that open views follow the plan.
 */
#include "WXN8_App/Options/PropsCharts.h"

#include "WXN8_App/Helper/AppCalls.h"
#include "WXN8_App/Options/FontPage.h"
#include "WXN8_App/PageView/TreeChartWrapper.h"
#include "WXN8_App/Shell/Application.h"
#include "WXN8_Document/Document.h"
#include "WXN8_Document/WorkbookWrapper.h"
#include "platform/com/Variant.h"

#include <QtWidgets/QGroupBox>
#include <QtWidgets/QRadioButton>
#include <QtWidgets/QTabWidget>
#include <QtWidgets/QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

namespace WXN8_App::Options {

namespace {

// Ties one option key of the plan to its tab caption and to the point size used when the plan has
// no such option yet.
struct ChartFont
{
    const char16_t* key;
    const char16_t* tab;
    qint16 size;
};

// The position in this table is also the index into m_fonts, so the table needs as many rows as
// that array has elements.
const ChartFont kChartFonts[] = {{u"fontcharttitle", u"&Title", 12},
                                 {u"fontchartlegend", u"&Legend", 9},
                                 {u"fontchartxlabels", u"&X-Axis Labels", 8},
                                 {u"fontchartylabels", u"&Y-Axis Labels", 8}};

// The stretch takes up the spare height and keeps the content at the top of its tab. The returned
// widget has no parent until addTab takes it.
QWidget* padded(QWidget* content)
{
    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);
    layout->addWidget(content);
    layout->addStretch();
    return page;
}

} // namespace

PropsCharts::PropsCharts(QWidget* parent) : OptionPage(WXN8_PlanData::prefCharts, parent)
{
    m_tabs = new QTabWidget(this);
    m_tabs->setObjectName(u"SSTab1"_s);
    auto* frame = new QGroupBox(tr("Chart Type"));
    m_2d = new QRadioButton(tr("2D"));
    // The object names are what applySetting searches for, so a scripted run depends on them.
    m_2d->setObjectName(u"optDimensions0"_s);
    m_3d = new QRadioButton(tr("3D"));
    m_3d->setObjectName(u"optDimensions1"_s);
    m_3d->setChecked(true);
    auto* frameLayout = new QVBoxLayout(frame);
    frameLayout->addWidget(m_2d);
    frameLayout->addWidget(m_3d);
    m_fontTabs = new QTabWidget;
    m_fontTabs->setObjectName(u"SSTab2"_s);
    for (size_t i = 0; i < m_fonts.size(); ++i) {
        m_fonts[i] = new FontPage;
        m_fonts[i]->setObjectName(u"PropsFont"_s + QString::number(i));
        m_fontTabs->addTab(padded(m_fonts[i]), QString::fromUtf16(kChartFonts[i].tab));
        connect(m_fonts[i], &FontPage::DirtyChanged, this, [this] { setDirty(true); });
    }
    m_tabs->addTab(padded(frame), tr("&General"));
    m_tabs->addTab(padded(m_fontTabs), tr("&Font Settings"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_tabs);
    // clicked is emitted for a user's click or click(), but not for setChecked, so Init can select
    // a button without marking the page dirty.
    connect(m_2d, &QRadioButton::clicked, this, [this] { setDirty(true); });
    connect(m_3d, &QRadioButton::clicked, this, [this] { setDirty(true); });
}

// If the plan store cannot be fetched, the page keeps the data it already had.
void PropsCharts::setApplication(QObject* application)
{
    OptionPage::setApplication(application);
    AppCalls calls(application);
    try {
        setData(calls.planStore());
    } catch (const std::exception&) {
    }
}

void PropsCharts::Init()
{
    if (optionTruth(ReadOption(u"charts3D"_s, true)))
        m_3d->setChecked(true);
    else
        m_2d->setChecked(true);
    for (size_t i = 0; i < m_fonts.size(); ++i) {
        // Used as the default only when the plan lacks the key; ReadOption then also stores it in
        // the plan.
        const QString initial = FontPage::GetInitFontXML(u"Arial"_s, kChartFonts[i].size);
        m_fonts[i]->DeserializeFontFormat(com::CStr(ReadOption(QString::fromUtf16(kChartFonts[i].key), initial)));
    }
    // Drops a dirty mark that loading the fonts may have set, so that Save does nothing until the
    // user changes something.
    clearDirty();
}

void PropsCharts::Save()
{
    if (!Dirty())
        return;
    WriteOption(u"charts3D"_s, m_3d->isChecked());
    for (size_t i = 0; i < m_fonts.size(); ++i)
        WriteOption(QString::fromUtf16(kChartFonts[i].key), m_fonts[i]->SerializeFontFormat());
    auto* app = qobject_cast<WXN8_App::Application*>(Application());
    if (const auto document = app ? app->Document() : nullptr) {
        if (WXN8_Document::WorkbookWrapper* workbook = document->Workbook())
            workbook->InitChartFonts();
    }
}

PropsTreechart::PropsTreechart(QWidget* parent) : OptionPage(WXN8_PlanData::prefOrgCharts, parent)
{
    auto* tabs = new QTabWidget(this);
    tabs->setObjectName(u"SSTab1"_s);
    auto* inner = new QTabWidget;
    inner->setObjectName(u"SSTab2"_s);
    m_font = new FontPage;
    m_font->setObjectName(u"PropsFont_Default"_s);
    inner->addTab(padded(m_font), tr("Default Font"));
    tabs->addTab(padded(inner), tr("&Font Settings"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(tabs);
    connect(m_font, &FontPage::DirtyChanged, this, [this] { setDirty(true); });
}

// The empty key stands for an unknown mode; Init and Save test for it and then neither read nor
// write an option.
QString PropsTreechart::key() const
{
    if (m_mode == 15)
        return u"defaultFontOrgchart"_s;
    if (m_mode == 16)
        return u"defaultFontPyramid"_s;
    return QString();
}

void PropsTreechart::Init(qint32 mode)
{
    m_mode = mode;
    // The group has to be set before ReadOption and WriteOption are called, as both use the
    // current group. Mode 16 pairs the pyramid group with the pyramid key.
    setGroup(mode == 16 ? WXN8_PlanData::prefStrategyPyramids : WXN8_PlanData::prefOrgCharts);
    if (!key().isEmpty())
        m_font->DeserializeFontFormat(com::CStr(ReadOption(key(), QString())));
    clearDirty();
}

void PropsTreechart::Save()
{
    if (Dirty() && !key().isEmpty())
        WriteOption(key(), m_font->SerializeFontFormat());
    for (QObject* object : TreechartWrappers) {
        // The cast yields null for a null entry or an object of another type, which is then
        // skipped.
        if (auto* wrapper = qobject_cast<PageView::TreeChartWrapper*>(object))
            wrapper->InitFont();
    }
}

} // namespace WXN8_App::Options
