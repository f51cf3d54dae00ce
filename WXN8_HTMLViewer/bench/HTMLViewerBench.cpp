// Speed of the page viewer: showing an instruction page, one synchronous read of the page, island lookups.
#include "WXN8_HTMLViewer/HTMLViewer.h"
#include "WXN8_HTMLViewer/HTMLViewerBasic.h"

#include "platform/html/HtmlObject.h"
#include "platform/html/WebEngineSetup.h"
#include "platform/xml/XmlDocument.h"

#include <benchmark/benchmark.h>

#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>
#include <QtWidgets/QApplication>

using platform::xml::XmlNode;
using WXN8_HTMLViewer::HTMLViewer;

namespace {

// The comma expression runs prepareWebEngine() while this namespace-scope constant is initialised,
// so the engine is prepared before a benchmark below builds its viewer.
const bool kEnginePrepared = (platform::html::prepareWebEngine(), true);

// A typical instruction page: text, a table of fields with their islands, a picture and a substitute span.
QString instructionPage()
{
    QString html = QStringLiteral(
        "<h2>Sales forecast</h2><p>Think about the customers you can reach in your first year, how often they "
        "buy and what they pay. <span class=\"substitute\"><plan field=\"title\"/></span></p><table>");
    for (int i = 0; i < 6; ++i) {
        const QString id = QStringLiteral("Field%1").arg(i);
        // One arg() call fills every %1, so round 3 yields Field3, Value_Field3 and
        // onchange_Field3 together, and each island finds its own pair of fields.
        html += QStringLiteral(
                    "<tr><td>Value %1</td><td><xml id=\"onchange_%1\"><action type=\"script\"><![CDATA[\r\n"
                    "If Request.ViewWindow.Doc.getElementById(\"Value_%1\").Value <> "
                    "Request.ViewWindow.Doc.getElementById(\"%1\").Value Then\r\nEnd If\r\n]]></action></xml>"
                    "<input type=\"hidden\" id=\"Value_%1\" value=\"100\"/><input type=\"text\" id=\"%1\" "
                    "onchange=\"location='wxn:dirty'\" onblur=\"location='wxn:onchange_%1'\" value=\"100\"/>"
                    "</td></tr>")
                    .arg(id);
    }
    html += QStringLiteral("</table><p class=\"remote\">More on the web.</p><img id=\"WXN://chart.gif\">");
    return html;
}

// The page is declared ahead of the viewer and so is destroyed after it, which keeps the shown
// element's document alive as long as the viewer.
struct Viewer
{
    Viewer()
    {
        page.loadXML(QStringLiteral("<page><html/></page>"));
        // The markup goes in as CDATA because it is HTML, with an unclosed img, that the XML
        // parser must not read as elements.
        page.documentElement().firstChild().appendChild(page.createCDATASection(instructionPage()));
        // Answers the html action with the action itself, so the page's own text is what gets
        // shown; other actions keep the result they came with.
        QObject::connect(&viewer, &HTMLViewer::RunAction, [](const XmlNode& action, XmlNode& result) {
            if (action.nodeName() == u"html")
                result = action;
        });
        viewer.resize(600, 400);
        viewer.show();
        viewer.ShowHTML(page.documentElement());
    }
    platform::xml::XmlDocument page;
    HTMLViewer viewer;
};

// Built on the first call, which each benchmark makes ahead of its timed loop, so the cost of
// starting the viewer stays out of the figures.
Viewer& sharedViewer()
{
    static Viewer viewer;
    return viewer;
}

void BM_ShowInstructionPage(benchmark::State& state)
{
    Viewer& v = sharedViewer();
    for (auto _ : state)
        benchmark::DoNotOptimize(v.viewer.ShowHTML(v.page.documentElement()));
}
BENCHMARK(BM_ShowInstructionPage)->Unit(benchmark::kMillisecond);

void BM_LoadPageFileToComplete(benchmark::State& state)
{
    Viewer& v = sharedViewer();
    QTemporaryDir folder;
    const QString path = folder.path() + QStringLiteral("/page.htm");
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    file.write(QStringLiteral("<html><head><style></style></head><body>%1</body></html>")
                   .arg(instructionPage())
                   .toUtf8());
    // Closed before the loop so that the whole page is on disk when it is loaded.
    file.close();
    for (auto _ : state)
        v.viewer.view()->LoadURL(path, true);
}
BENCHMARK(BM_LoadPageFileToComplete)->Unit(benchmark::kMillisecond);

void BM_SynchronousDomRead(benchmark::State& state)
{
    Viewer& v = sharedViewer();
    v.viewer.ShowHTML(v.page.documentElement());
    // The page spells this id Field3, so the lookup relies on ids matching in any case.
    const auto field = v.viewer.view()->element(QStringLiteral("field3"));
    for (auto _ : state)
        benchmark::DoNotOptimize(field->get(QStringLiteral("Value")));
}
BENCHMARK(BM_SynchronousDomRead)->Unit(benchmark::kMicrosecond);

void BM_HundredIslandLookups(benchmark::State& state)
{
    Viewer& v = sharedViewer();
    v.viewer.ShowHTML(v.page.documentElement());
    for (auto _ : state) {
        // The remainder cycles through the six islands: Field0 to Field3 are asked for 17 times,
        // Field4 and Field5 16 times. The reported time covers all hundred lookups.
        for (int i = 0; i < 100; ++i)
            benchmark::DoNotOptimize(v.viewer.GetAction(QStringLiteral("ONCHANGE_field%1").arg(i % 6)));
    }
}
BENCHMARK(BM_HundredIslandLookups)->Unit(benchmark::kMicrosecond);

} // namespace
