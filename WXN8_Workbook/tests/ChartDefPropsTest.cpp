// The chart definition property sheet: its rows, the normal forms it writes back, its sub-dialogs, and the chart
// view opening it in builder mode.
#include "EditorTestSupport.h"

#include "WXN8_Workbook/chart/Chart.h"
#include "WXN8_Workbook/definitions/Builder.h"
#include "WXN8_Workbook/definitions/ChartDefItem.h"
#include "WXN8_Workbook/definitions/ChartDefinitions.h"
#include "WXN8_Workbook/dialogs/PropertyList.h"
#include "WXN8_Workbook/dialogs/frmBuilderRange.h"
#include "WXN8_Workbook/dialogs/frmChartDefProps.h"
#include "WXN8_Workbook/dialogs/frmSeriesFormats.h"
#include "WXN8_Workbook/master/BookviewMaster.h"

#include "platform/xml/XmlNodeList.h"

#include <QtCore/QTemporaryDir>
#include <QtWidgets/QColorDialog>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QPushButton>

#include <gtest/gtest.h>

using namespace editortest;
using namespace Qt::StringLiterals;
using WXN8_Workbook::ChartDefItem;
using WXN8_Workbook::EditorHooks;
using WXN8_Workbook::frmChartDefProps;

namespace {

const QString kSalesChart = u"30000000000000000000000000000400"_s;

// Replaces the whole collection. Each entry is a pair of name and value, stored under the name as
// its key.
void setSettings(ChartDefItem& d, const QList<QPair<QString, QString>>& settings)
{
    d.FormatSettings = std::make_shared<WXN8_Workbook::FormatCollection>();
    for (const auto& [name, value] : settings)
        d.FormatSettings->add(QStringList{name, value}, name);
}

// Keeps the order of the collection, so tests can check order as well as content. The settings
// must not be null; an entry without a value reads as an empty one.
QList<QPair<QString, QString>> settingsOf(const ChartDefItem& d)
{
    QList<QPair<QString, QString>> out;
    for (const QStringList& s : *d.FormatSettings)
        out << qMakePair(s.value(0), s.value(1));
    return out;
}

// Sends each dialog to `script` and records its window title. The hook holds `this`, so the
// destructor resets it, and the object must outlive the actions that open dialogs.
struct Dialogs
{
    Dialogs()
    {
        EditorHooks::current().dialog = [this](QDialog& dialog) {
            seen << dialog.windowTitle();
            if (script)
                script(dialog);
        };
    }
    ~Dialogs() { EditorHooks::reset(); }
    // Read when a dialog opens, so it can be replaced between two button presses. It may be
    // entered again when a dialog opens another.
    std::function<void(QDialog&)> script;
    QStringList seen;
};

} // namespace

// Opening and saving alone rewrites a setting: the sheet shows each value in words and saves the
// normal value for them. Title location 2 is shown as "Align right" and comes back as 4; frame 7
// shows "(None)" and comes back as 0.
TEST(ChartDefProps, OpenedAndSavedUnchangedGivesTheNormalForms)
{
    ChartDefItem d;
    d.setID(kSalesChart);
    d.setTitle(u"Sales Monthly"_s);
    d.RangeName = u"chart_sales_monthly"_s;
    d.PAVNumber = 100;
    d.GroupID = u"g1"_s;
    setSettings(d,
                {{u"titlevisible"_s, u"true"_s},
                 {u"titlelocation"_s, u"2"_s},
                 {u"type"_s, u"clusterbar"_s},
                 {u"dimensions"_s, u"2"_s},
                 {u"style"_s, u"1"_s},
                 {u"frame"_s, u"7"_s},
                 {u"backdrop"_s, u"1"_s},
                 {u"backdropcolor"_s, u"255"_s},
                 {u"legend"_s, u"True"_s},
                 {u"mystery"_s, u"x"_s},
                 {u"seriesformats"_s, u"<seriesformats><seriesformat index=\"1\"/></seriesformats>"_s}});
    frmChartDefProps form;
    form.setChartDefinition(&d);
    auto& list = *form.list();
    EXPECT_EQ(list.value(u"titlelocation"_s).toString(), u"Align right"_s);
    EXPECT_EQ(list.value(u"frame"_s).toString(), u"(None)"_s);
    EXPECT_EQ(list.value(u"type"_s).toString(), u"ClusteredBar"_s);
    EXPECT_EQ(list.value(u"PAVNumber"_s).toString(), u"2nd Year Planned"_s);
    EXPECT_EQ(list.value(u"seriesformats"_s).toString(), u"(Custom formatting)"_s);
    // The setting was given as `legend`, but its row already goes by the new name.
    EXPECT_EQ(list.label(u"legendvisible"_s), u"Legendvisible"_s);
    EXPECT_EQ(list.label(u"RangeName"_s), u"Data Range"_s);
    EXPECT_TRUE(list.contains(u"mystery"_s)) << "shown as a plain row";

    form.saveButton()->click();
    // The kind is shown in words, "2nd Year Planned", yet goes back as the number 100.
    EXPECT_EQ(d.PAVNumber, 100);
    EXPECT_EQ(d.RangeName, u"chart_sales_monthly"_s);
    EXPECT_EQ(d.GroupID, u"g1"_s);
    // Order counts here. The `legend` entry returns as `legendvisible` in its old place, while
    // `mystery`, though shown as a row, is not written back.
    const QList<QPair<QString, QString>> expected{
        {u"titlevisible"_s, u"True"_s},
        {u"titlelocation"_s, u"4"_s},
        {u"type"_s, u"ClusteredBar"_s},
        {u"dimensions"_s, u"2"_s},
        {u"style"_s, u"1"_s},
        {u"frame"_s, u"0"_s},
        {u"backdrop"_s, u"1"_s},
        {u"backdropcolor"_s, u"255"_s},
        {u"legendvisible"_s, u"True"_s},
        {u"seriesformats"_s, u"<seriesformats><seriesformat index=\"1\"/></seriesformats>"_s}};
    EXPECT_EQ(settingsOf(d), expected);
}

// Covers the two gaps a definition can have. With null settings only the six fixed rows appear,
// and saving leaves an empty collection in place of null. Kind 4 has no wording, so its row holds
// no value and is saved as 1.
TEST(ChartDefProps, ADefinitionWithoutSettingsAndAnUnknownKind)
{
    ChartDefItem d;
    d.PAVNumber = 4;
    frmChartDefProps form;
    form.setChartDefinition(&d);
    EXPECT_EQ(form.list()->keys(),
              (QStringList{u"ID"_s, u"Title"_s, u"RangeName"_s, u"PAVObject"_s, u"PAVNumber"_s, u"GroupID"_s}));
    EXPECT_EQ(form.list()->value(u"PAVNumber"_s), QVariant());
    form.saveButton()->click();
    EXPECT_EQ(d.PAVNumber, 1);
    EXPECT_TRUE(d.FormatSettings && d.FormatSettings->isEmpty());
}

// Edits live in the property list until Save, so Cancel has nothing to undo. It also sends no
// `ButtonClicked`, which a listener must not wait for.
TEST(ChartDefProps, CancelLeavesTheDefinition)
{
    ChartDefItem d;
    d.setTitle(u"Cash"_s);
    setSettings(d, {{u"style"_s, u"2"_s}});
    frmChartDefProps form;
    form.setChartDefinition(&d);
    bool raised = false;
    QObject::connect(&form, &frmChartDefProps::ButtonClicked, [&](const QString&, bool&) { raised = true; });
    form.list()->setValue(u"Title"_s, u"Cash flow"_s);
    form.cancelButton()->click();
    EXPECT_EQ(d.Title(), u"Cash"_s);
    EXPECT_FALSE(raised);
}

// Each row is tried twice, once accepted and once dismissed, and the second try must leave the
// value of the first.
TEST(ChartDefProps, TheColourAndRangeRowsOpenTheirDialogs)
{
    Dialogs dialogs;
    SampleMaster seed;
    ChartDefItem d;
    d.RangeName = u"chart_sales_monthly"_s;
    setSettings(d, {{u"framecolor"_s, u"255"_s}});
    frmChartDefProps form;
    form.BookViewObject = seed.master.BookView();
    form.setChartDefinition(&d);

    dialogs.script = [](QDialog& dialog) {
        auto& colours = static_cast<QColorDialog&>(dialog);
        EXPECT_EQ(colours.currentColor(), QColor(255, 0, 0)) << "the stored number is blue-green-red";
        colours.setCurrentColor(QColor(0, 128, 255));
        colours.accept();
    };
    form.list()->pressButton(u"framecolor"_s);
    // Red is in the lowest byte and blue in the third: (0, 128, 255) gives 128 * 256 + 255 * 65536
    // = 16744448. In the same way the 255 stored at first is pure red.
    EXPECT_EQ(form.list()->value(u"framecolor"_s).toString(), QString::number(0 | (128 << 8) | (255 << 16)));
    dialogs.script = [](QDialog& dialog) { dialog.reject(); };
    form.list()->pressButton(u"framecolor"_s);
    EXPECT_EQ(form.list()->value(u"framecolor"_s).toString(), QString::number(0 | (128 << 8) | (255 << 16)));

    dialogs.script = [](QDialog& dialog) {
        auto& range = static_cast<WXN8_Workbook::frmBuilderRange&>(dialog);
        range.textBox()->setPlainText(u"chart_cash_monthly"_s);
        range.saveButton()->click();
    };
    form.list()->pressButton(u"RangeName"_s);
    EXPECT_EQ(form.list()->value(u"RangeName"_s).toString(), u"chart_cash_monthly"_s);
    dialogs.script = [](QDialog& dialog) {
        static_cast<WXN8_Workbook::frmBuilderRange&>(dialog).cancelButton()->click();
    };
    form.list()->pressButton(u"RangeName"_s);
    EXPECT_EQ(form.list()->value(u"RangeName"_s).toString(), u"chart_cash_monthly"_s);
    // The colour dialog opened twice before, so index 2 is the first range dialog.
    EXPECT_EQ(dialogs.seen.value(2), u"Set 'Chart' Range"_s);
}

// Goes the whole way from the chart view's command to the stored definition.
TEST(ChartDefProps, TheChartViewOpensItInBuilderModeAndStoresTheDefinition)
{
    Dialogs dialogs;
    SampleMaster seed;
    QTemporaryDir temp;
    WXN8_Workbook::Chart chart;
    chart.setTempPath(temp.path());
    chart.resize(700, 480);
    chart.Init(&seed.master);
    // Both the master and the chart are switched to builder mode before the chart is displayed and
    // the command is run.
    seed.master.setUseBuilder(true);
    chart.setUseBuilder(true);
    chart.Display(kSalesChart);
    dialogs.script = [](QDialog& dialog) {
        auto& form = static_cast<frmChartDefProps&>(dialog);
        form.list()->setValue(u"Title"_s, u"Monthly sales"_s);
        form.show();
        EXPECT_TRUE(form.grab().save(screenshot(u"chart-definition-properties.png"_s)));
        form.saveButton()->click();
    };
    chart.DoAction(u"chartproperties"_s);
    EXPECT_EQ(dialogs.seen, QStringList{u"Chart Definition Properties"_s});
    // A second collection, made after the save, so the new title must have been stored and not
    // merely set on the item the chart view holds.
    auto fresh = std::make_shared<WXN8_Workbook::ChartDefinitions>();
    fresh->Init(*seed.master.builder());
    ASSERT_TRUE(fresh->Item(kSalesChart));
    EXPECT_EQ(fresh->Item(kSalesChart)->Title(), u"Monthly sales"_s);
}

namespace {

// The path takes only fill colours of series directly below the element, in document order, so the
// result shows the order of the series too.
QStringList colours(const platform::xml::XmlNode& element)
{
    QStringList out;
    const auto fills = element.selectNodes(u"./seriesformat/fillcolor"_s);
    for (qsizetype i = 0; i < fills.length(); ++i)
        out << fills.item(i).text();
    return out;
}

// The colours go into the text unescaped, so they must be plain numbers. An empty list gives an
// element without series.
platform::xml::XmlNode seriesOf(const QStringList& fills)
{
    QString text = u"<seriesformats>"_s;
    for (const QString& fill : fills)
        text += u"<seriesformat><fillcolor>"_s + fill + u"</fillcolor></seriesformat>"_s;
    text += u"</seriesformats>"_s;
    return WXN8_Workbook::WorkbookHelper::GetXMLElement(text, QString());
}

} // namespace

// The palette is searched from its start for a colour that no series uses, not by the number of
// series.
TEST(SeriesFormats, AddTakesTheFirstFreePaletteColour)
{
    WXN8_Workbook::frmSeriesFormats dialog;
    dialog.setXMLObject(seriesOf({}));
    EXPECT_FALSE(dialog.deleteButton()->isEnabled());
    EXPECT_FALSE(dialog.deleteAllButton()->isEnabled());
    for (int i = 0; i < 3; ++i)
        dialog.addButton()->click();
    // Three clicks on an empty element take the first three palette colours, as each added series
    // counts as used for the next.
    EXPECT_EQ(colours(dialog.XMLObject()), (QStringList{u"33554687"_s, u"33619712"_s, u"50266112"_s}));
    EXPECT_TRUE(dialog.deleteAllButton()->isEnabled());

    // Positions 1 to 20 in use: 21 repeats 7's colour, so 22 comes next.
    QStringList first20;
    for (const char* value : {"33554687", "33619712", "50266112", "33619967", "50266367", "50331392", "37765184",
                              "33554560", "33587200", "41943040", "33587328", "41943168", "41975808", "46120895",
                              "37765375", "37814080", "50282560", "37814271", "50282751", "50331456"})
        first20 << QString::fromLatin1(value);
    // Hands the dialog a new element in place of the three series added above, so only the twenty
    // colours here count as used.
    dialog.setXMLObject(seriesOf(first20));
    EXPECT_EQ(dialog.NextFillColor(), 37765248);
    QStringList all = first20;
    for (const char* value : {"37765248", "37781568", "41959488", "37781632", "7303023"})
        all << QString::fromLatin1(value);
    dialog.setXMLObject(seriesOf(all));
    // A full palette is no error: further series share the last colour.
    EXPECT_EQ(dialog.NextFillColor(), 7303023) << "with every colour in use the last one again";
}

// The dialog edits its own copy, so the element passed in is compared as text at the end, after
// both kinds of deletion.
TEST(SeriesFormats, DeleteRenumbersAndCancelKeepsTheCallersElement)
{
    const auto given = seriesOf({u"33554687"_s, u"33619712"_s, u"50266112"_s});
    const QString before = given.xml();
    WXN8_Workbook::frmSeriesFormats dialog;
    dialog.setXMLObject(given);
    // Top-level rows are headings and stand for no series, so Delete has nothing to remove there.
    dialog.list()->setCurrentItem(dialog.list()->topLevelItem(0));
    dialog.deleteButton()->click();
    EXPECT_EQ(colours(dialog.XMLObject()).size(), 3) << "a heading is current: nothing goes";
    dialog.list()->setCurrentKey(u"fillcolor2"_s);
    EXPECT_TRUE(dialog.deleteButton()->isEnabled());
    dialog.deleteButton()->click();
    EXPECT_EQ(colours(dialog.XMLObject()), (QStringList{u"33554687"_s, u"50266112"_s}));
    // Keys follow the position: with the second of three series gone, the former fillcolor3 is now
    // fillcolor2 and holds 50266112.
    EXPECT_EQ(dialog.list()->keys(), (QStringList{u"fillcolor1"_s, u"fillcolor2"_s}));
    EXPECT_EQ(dialog.list()->value(u"fillcolor2"_s).toString(), u"50266112"_s);
    dialog.deleteAllButton()->click();
    EXPECT_TRUE(colours(dialog.XMLObject()).isEmpty());
    dialog.cancelButton()->click();
    EXPECT_EQ(given.xml(), before);
}

// Two dialogs are nested here, and both arrive at the same script: pressing a colour button in the
// series dialog opens the colour dialog while the script is still running. The type check tells
// them apart.
TEST(SeriesFormats, TheChartSheetTakesTheEditedSeriesOnOk)
{
    Dialogs dialogs;
    ChartDefItem d;
    setSettings(d, {{u"seriesformats"_s, u"<seriesformats/>"_s}});
    frmChartDefProps form;
    form.setChartDefinition(&d);
    EXPECT_EQ(form.list()->value(u"seriesformats"_s).toString(), u"(None)"_s);
    dialogs.script = [&dialogs](QDialog& dialog) {
        if (auto* colour = qobject_cast<QColorDialog*>(&dialog)) {
            colour->setCurrentColor(QColor(0, 0, 255));
            colour->accept();
            return;
        }
        auto& series = static_cast<WXN8_Workbook::frmSeriesFormats&>(dialog);
        series.addButton()->click();
        series.addButton()->click();
        series.list()->pressButton(u"fillcolor1"_s);
        // The first series took 33554687 and is now blue, so that colour is the first free one
        // again, ahead of the third in the palette.
        EXPECT_EQ(series.NextFillColor(), 33554687) << "the recoloured series frees its palette colour";
        series.show();
        EXPECT_TRUE(series.grab().save(screenshot(u"series-formats.png"_s)));
        series.okButton()->click();
        Q_UNUSED(dialogs);
    };
    form.list()->pressButton(u"seriesformats"_s);
    EXPECT_EQ(form.list()->value(u"seriesformats"_s).toString(), u"(Custom formatting)"_s);
    form.saveButton()->click();
    ASSERT_EQ(d.FormatSettings->count(), 1);
    // The collection counts from 1 and the string list inside an entry from 0, so this is the
    // value of the first setting.
    const QString stored = d.FormatSettings->item(1).value(1);
    // Blue is stored as 255 << 16 = 16711680 for the first series, and the second keeps its
    // palette colour.
    EXPECT_EQ(colours(WXN8_Workbook::WorkbookHelper::GetXMLElement(stored, QString())),
              (QStringList{QString::number(255 << 16), u"33619712"_s}));
}
