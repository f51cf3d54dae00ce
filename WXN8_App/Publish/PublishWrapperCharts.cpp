/*
 * Prints charts, organisation charts and strategy pyramids as pictures on the engine's page. Both
 * kinds take the same path: a view draws the item into a picture file, the engine prints that
 * file, and a tag around a line of text marks the place for the table of contents. Ordinary charts
 * come from the chart control and their file is removed at once, while tree charts come from an
 * editor created on first use and their file is left to the job's temporary files. Organisation
 * charts and pyramids can be followed by the text of their boxes, read from the same XML as the
 * picture.
 */
#include "WXN8_App/Publish/PublishWrapper.h"

#include "WXN8_App/Publish/PublishSteps.h"
#include "WXN8_App/Publish/TreeChartEditor.h"

#include "WXN8_PlanData/items/ChartItem.h"
#include "WXN8_PlanData/items/TreechartItem.h"
#include "WXN8_Publish/engine/IPrintExport.h"
#include "WXN8_Publish/engine/PrintSettings.h"
#include "WXN8_Workbook/chart/Chart.h"
#include "platform/com/Variant.h"
#include "platform/print/PrintFont.h"
#include "platform/xml/XmlDocument.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QFile>

// Charts as pictures drawn by the chart view; organisation charts and strategy pyramids as a title line, the
// tree chart editor's picture and, when asked for, the text of every box.

using namespace Qt::StringLiterals;
using WXN8_Publish::IPrintExport;

namespace WXN8_App::Publish {

// Prints one chart, or a note in its place when the view reports that it has no figures. The
// prefix is used only in the contents tag.
void PublishWrapper::PrintChart(const std::shared_ptr<QObject>& item, const QString& prefix)
{
    if (m_job.WholeOutline && !UseCharts)
        return;
    auto* chart = qobject_cast<WXN8_PlanData::ChartItem*>(item.get());
    m_job.ContentPrinted = true;
    IPrintExport& engine = need(m_printExport);
    skipping([&] {
        // Black and white applies to paper and its preview only; other document types keep the
        // colours.
        if (m_chartsBlackAndWhite && (m_job.JobDocType == pdtPrinter || m_job.JobDocType == pdtPreview))
            need(ChartControl()).Execute(u"publishbw"_s);
    });
    QString picture;
    // A picture file rather than the view's default metafile: the page keeps the chart exactly as drawn, and a
    // PDF carries it as an image.
    skipping([&] {
        WXN8_Workbook::Chart& view = need(ChartControl());
        picture = view.CreatePublishChart(chart->ID(), view.TempPath() + chart->ID() + u".png"_s, QString(), true);
    });
    // The drawing lets the user's events in: a preview or wait window closed meanwhile ended the document.
    if (m_job.Cancelled) {
        // The file may already have been drawn, so it has to be removed on this way out too.
        if (!picture.isEmpty())
            QFile::remove(picture);
        return;
    }
    skipping([&] {
        if (!picture.isEmpty())
            engine.PrintImage(picture, true);
        else if (need(ChartControl()).PublishedWithoutFigures())
            engine.PrintParagraph(text(u"nofigures"_s).replace(u"#title#"_s, chart->Title()));
    });
    skipping([&] {
        // A picture has no text to mark, so the tag encloses the single space printed after it. A
        // chart c1 titled Sales with prefix "2.1 " gives "c1|Chart: Sales|2.1 ".
        if (UseTOCIncludeTablesCharts)
            engine.StartTag(chart->ID() + u"|Chart: "_s + chart->Title() + u'|' + prefix, true, 0, 0, 0, 0);
    });
    skipping([&] { engine.PrintText(u" "_s); });
    skipping([&] {
        if (UseTOCIncludeTablesCharts)
            engine.EndTag();
    });
    QCoreApplication::processEvents();
    if (!picture.isEmpty())
        QFile::remove(picture);
}

// Prints the title line, the picture and, if the setting asks for it, the descriptions. The type
// decides which switch, setting, lead and font apply.
void PublishWrapper::PrintTreeChart(const std::shared_ptr<QObject>& item, const QString& prefix)
{
    auto* chart = qobject_cast<WXN8_PlanData::TreechartItem*>(item.get());
    bool organisation = false;
    bool descriptions = false;
    if (need(chart).TypeID() == WXN8_PlanData::nodeOrgChart) {
        if (m_job.WholeOutline && !UseOrgCharts)
            return;
        organisation = true;
        skipping([&] { descriptions = com::CBool(GetValue(u"includeorgchartdesc"_s, false)); });
    } else if (chart->TypeID() == WXN8_PlanData::nodeStrategyPyramid) {
        if (m_job.WholeOutline && !UsePyramids)
            return;
        skipping([&] { descriptions = com::CBool(GetValue(u"includepyramiddesc"_s, false)); });
    }
    IPrintExport& engine = need(m_printExport);
    m_job.ContentPrinted = true;
    skipping([&] {
        engine.PrintParagraph(QString());
        engine.PrintParagraph(QString());
    });

    // The title line: the subheading font at the body text's size.
    std::shared_ptr<platform::print::PrintFont> saved;
    // A copy of the engine's font is taken before the title line changes it, and set back once the
    // title is printed.
    skipping([&] { saved = need(engine.Font()).clone(); });
    skipping([&] {
        // The subheading font is cloned because its size is changed on the next line, and
        // m_topicSubheadingFont is used again for the box titles.
        engine.setFont(need(m_topicSubheadingFont).clone());
        need(engine.Font()).Size = need(need(m_docPrintSettings).DefaultFont).Size;
    });
    skipping([&] {
        const WXN8_Publish::PrintSettings& table = need(engine.DocTablePrintSettings());
        engine.setCurrentX(com::CLng(table.MarginLeft) + com::CLng(table.IndentLeft));
    });
    QString lead;
    skipping([&] {
        if (organisation) {
            const QString kind = com::CStr(treeChart().Execute(u"GetOrgChartTitle"_s));
            // The kind is put in front only if the title does not already name it, ignoring case.
            // "Strategy Pyramid" works the same way below: "Growth" becomes "Strategy Pyramid:
            // Growth", while "Our strategy pyramid" stays as it is.
            if (!chart->Title().contains(kind, Qt::CaseInsensitive))
                lead = kind + u":  "_s;
        } else if (chart->TypeID() == WXN8_PlanData::nodeStrategyPyramid) {
            if (!chart->Title().contains(u"Strategy Pyramid"_s, Qt::CaseInsensitive))
                lead = u"Strategy Pyramid:  "_s;
        }
    });
    skipping([&] {
        if (UseTOCIncludeTablesCharts)
            engine.StartTag(chart->ID() + u'|' + chart->Title() + u'|' + prefix, true, 0, 0, 0, 0);
    });
    skipping([&] {
        // Asked for before the title is printed, to keep the title from being parted from what
        // follows it.
        engine.Execute(kKeepWithNext, kKeptLines);
        engine.PrintParagraph(lead + chart->Title());
    });
    skipping([&] {
        if (UseTOCIncludeTablesCharts)
            engine.EndTag();
    });
    skipping([&] { engine.PrintParagraph(QString()); });
    skipping([&] { engine.setFont(need(saved).clone()); });

    skipping([&] {
        // A chart without XML is given the editor's seed, and this is written into the plan item
        // itself. The picture and the descriptions below both read that value.
        if (chart->Value().isEmpty())
            chart->setValue(com::CStr(treeChart().Execute(u"getseedxml"_s, organisation)));
    });
    QString picture;
    skipping([&] {
        const platform::print::PrintFont& font = need(organisation ? m_orgChartFont : m_pyramidFont);
        // A JPEG in the job's folder, for the same reason as charts.
        const QString file = engine.TempPath() + chart->ID() + u".jpg"_s;
        picture = treeChart().CreatePublishChart(chart->Value(), file, font.Name, qint16(font.Size));
        // Handed to the job's temporary files instead of being removed here, unlike the picture in
        // PrintChart.
        if (!picture.isEmpty())
            m_job.TemporaryFiles << picture;
    });
    skipping([&] {
        // The order is alignment, height, width. The sizes are those of the chart just drawn, so
        // they must be read after CreatePublishChart.
        QVariant args = QVariantList{u"left"_s, treeChart().PublishChartHeight(), treeChart().PublishChartWidth()};
        engine.PrintImage(picture, false, &args);
    });
    if (descriptions)
        skipping([&] { PrintTreeChartDescriptions(chart->Value()); });
}

// Uses the control already set, or creates an editor on the first call. m_ownTreeChart owns the
// created one; m_treeChart merely points to the one in use.
TreeChartControl& PublishWrapper::treeChart()
{
    if (!m_treeChart) {
        m_ownTreeChart = std::make_unique<TreeChartEditor>(nullptr, m_localeID);
        m_treeChart = m_ownTreeChart.get();
    }
    return *m_treeChart;
}

// Prints title, subtitle and text for each box. XML that does not load or has no root prints
// nothing and leaves the settings untouched.
void PublishWrapper::PrintTreeChartDescriptions(const QString& treeChartXML)
{
    platform::xml::XmlDocument document;
    if (!document.loadXML(treeChartXML) || document.documentElement().isNull())
        return;
    // Selects the nodes at any depth, so boxes nested in others are included.
    const platform::xml::XmlNodeList nodes = document.documentElement().selectNodes(u"//node"_s);
    IPrintExport& engine = need(m_printExport);
    WXN8_Publish::PrintSettings& settings = need(engine.DocPrintSettings());
    // The text is drawn in on both sides by the current indent. With a right margin of 1440 and an
    // indent of 360, the margin becomes 1800 and the indent 720, and the box titles start 540 from
    // the left margin, halfway between the old indent and the new.
    const qint32 savedRight = com::CLng(settings.MarginRight);
    const qint32 savedIndent = com::CLng(settings.IndentLeft);
    settings.MarginRight = savedRight + savedIndent;
    settings.IndentLeft = 2 * savedIndent;
    skipping([&] { engine.ApplyPrintSettings(); });
    const platform::print::PrintFont& bodyFont = need(need(m_docPrintSettings).DefaultFont);
    for (const platform::xml::XmlNode& node : nodes) {
        skipping([&] { engine.PrintParagraph(QString()); });
        // Titles take name and weight from the subheading font but keep the body size. This is set
        // anew for each box because the body font is put back before its text.
        skipping([&] {
            platform::print::PrintFont& font = need(engine.Font());
            font.Bold = need(m_topicSubheadingFont).Bold;
            font.Name = m_topicSubheadingFont->Name;
            font.Size = bodyFont.Size;
        });
        skipping([&] { engine.setCurrentX(com::CLng(settings.MarginLeft) + qint32(1.5 * savedIndent)); });
        const QString title = node.selectSingleNode(u"./title"_s).text();
        const QString subtitle = node.selectSingleNode(u"./subtitle"_s).text();
        skipping([&] {
            engine.Execute(kKeepWithNext, kKeptLines);
            // The comma appears only when both parts are there: "Director" and "Sales" give
            // "Director, Sales", while one alone is printed as it is.
            engine.PrintParagraph(!title.isEmpty() && !subtitle.isEmpty() ? QString(title + u", "_s + subtitle)
                                                                          : QString(title + subtitle));
        });
        skipping([&] {
            platform::print::PrintFont& font = need(engine.Font());
            font.Bold = false;
            font.Name = bodyFont.Name;
        });
        skipping([&] { engine.PrintParagraph(QString()); });
        skipping([&] { engine.PrintHTML(node.selectSingleNode(u"./text"_s).text()); });
    }
    // These are the engine's own document settings, shared with whatever prints next, so the saved
    // values must go back and be applied again.
    settings.MarginRight = savedRight;
    settings.IndentLeft = savedIndent;
    skipping([&] { engine.ApplyPrintSettings(); });
}

} // namespace WXN8_App::Publish
