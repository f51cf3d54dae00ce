/*
 * Turns a chart definition and the values of its workbook range into calls on a ChartOperations.
 * The type code is settled first with AdjustTypeFor3D, then ApplyChartDefinition sets the look,
 * ApplySeriesFormats the series colours, and FillChartData picks the table, pie or bubble layout
 * by type code. Settings are stored as texts and read by small helpers that return nothing when a
 * setting is absent, so that the default at the place of use applies. No state is kept between
 * calls; fonts, currency and workbook access come with the RenderContext.
 */
#include "WXN8_Workbook/chart/ChartRendering.h"

#include "WXN8_Workbook/definitions/ChartDefItem.h"
#include "WXN8_Workbook/helper/WorkbookHelper.h"
#include "WXN8_Workbook/helper/WorkbookResources.h"

#include "platform/chart/ChartOperations.h"
#include "platform/com/ComError.h"
#include "platform/com/Date.h"
#include "platform/com/Variant.h"
#include "platform/com/VariantArray.h"
#include "platform/sheet/NumberFormat.h"
#include "platform/xml/XmlNode.h"
#include "platform/xml/XmlNodeList.h"

#include <cmath>
#include <limits>

namespace WXN8_Workbook::ChartRendering {

using platform::chart::ChartFont;
using platform::chart::ChartOperations;

// The yformat shows negatives red and in parentheses. Dollar signs in a yformat setting are
// placeholders: ApplyChartDefinition replaces them with the context's currencyFormatSymbol.
const QString kStockChartFormat = QStringLiteral(
    "<chartformat><legend>true</legend><type>clusteredbar</type><dimensions>3</dimensions><style>1</style>"
    "<yformat>$#,##0_);[Red]($#,##0)</yformat><typerows>false</typerows></chartformat>");

namespace {

/** Runs one step; a step that raises is skipped. */
template <class F> bool step(F&& f)
{
    try {
        f();
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

std::optional<QString> settingOf(const ChartDefItem& definition, const QString& name)
{
    if (!definition.FormatSettings || !definition.FormatSettings->contains(name))
        return std::nullopt;
    return definition.FormatSettings->item(name).value(1);
}

/** True exactly for "TRUE" in any letter case. */
std::optional<bool> flagSetting(const ChartDefItem& definition, const QString& name)
{
    const auto text = settingOf(definition, name);
    if (!text)
        return std::nullopt;
    // A text that is present but not TRUE gives false, not nothing, so no default is used:
    // legendvisible with "1" hides the legend.
    return WorkbookHelper::TextToBool(*text);
}

/** "true" and "false" in any letter case, or a number (non-zero is true); anything else fails. */
std::optional<bool> booleanSetting(const ChartDefItem& definition, const QString& name)
{
    const auto text = settingOf(definition, name);
    if (!text)
        return std::nullopt;
    const QString trimmed = text->trimmed();
    if (trimmed.compare(u"true", Qt::CaseInsensitive) == 0)
        return true;
    if (trimmed.compare(u"false", Qt::CaseInsensitive) == 0)
        return false;
    bool ok = false;
    const double number = trimmed.toDouble(&ok);
    // Unreadable text counts as absent here, unlike in flagSetting: titlevisible with "yes" falls
    // back to the default and shows the title.
    if (!ok)
        return std::nullopt;
    return number != 0;
}

/** The number a text starts with, as the leading-number reading takes it ("12abc" is 12, "abc" is 0). */
double leadingNumber(const QString& text)
{
    // Walks over blanks, a sign, digits, a fraction and an exponent, then converts just that
    // stretch: "-1.5e3x" gives -1500 and ".5" gives 0.5. Without a digit, as in "-", the result is
    // 0.
    int at = 0;
    while (at < text.size() && text.at(at).isSpace())
        ++at;
    const int start = at;
    if (at < text.size() && (text.at(at) == u'-' || text.at(at) == u'+'))
        ++at;
    bool digits = false;
    while (at < text.size() && text.at(at).isDigit()) {
        ++at;
        digits = true;
    }
    if (at < text.size() && text.at(at) == u'.') {
        ++at;
        while (at < text.size() && text.at(at).isDigit()) {
            ++at;
            digits = true;
        }
    }
    if (digits && at < text.size() && (text.at(at) == u'e' || text.at(at) == u'E')) {
        int exponent = at + 1;
        if (exponent < text.size() && (text.at(exponent) == u'-' || text.at(exponent) == u'+'))
            ++exponent;
        if (exponent < text.size() && text.at(exponent).isDigit()) {
            at = exponent;
            while (at < text.size() && text.at(at).isDigit())
                ++at;
        }
    }
    return digits ? text.mid(start, at - start).toDouble() : 0;
}

std::optional<double> decimalSetting(const ChartDefItem& definition, const QString& name)
{
    const auto text = settingOf(definition, name);
    if (!text)
        return std::nullopt;
    // A setting that is present but holds no number gives 0, not nothing, so a default applies
    // only to an absent setting.
    return leadingNumber(*text);
}

std::optional<qint32> integerSetting(const ChartDefItem& definition, const QString& name)
{
    const auto number = decimalSetting(definition, name);
    if (!number)
        return std::nullopt;
    // Halves go to the even neighbour: 2.5 becomes 2 and 3.5 becomes 4. The range is checked on
    // the double, because converting one that does not fit into qint32 is undefined.
    const double rounded = com::roundHalfEven(*number);
    if (rounded < std::numeric_limits<qint32>::min() || rounded > std::numeric_limits<qint32>::max())
        return std::nullopt;
    return qint32(rounded);
}

ChartFont fullFont(const QFont& font)
{
    return ChartFont{font.family(), font.pointSizeF(), font.bold(), font.italic()};
}

/** Name and size of the font, regular, without effects, black. */
ChartFont plainFont(const QFont& font)
{
    return ChartFont{font.family(), font.pointSizeF()};
}

bool contains(const QString& text, const char* word)
{
    return text.contains(QLatin1StringView(word), Qt::CaseInsensitive);
}

QString text(const char* id, const char* english)
{
    return workbookText(QString::fromLatin1(id), QString::fromLatin1(english));
}

/** A cell as a number: numbers as they are, texts read as numbers or, failing that, as dates. */
std::optional<double> numberOf(const QVariant& value)
{
    if (value.typeId() == QMetaType::Double || value.typeId() == QMetaType::Int ||
        value.typeId() == QMetaType::LongLong)
        return value.toDouble();
    const QString cell = value.toString().trimmed();
    if (WorkbookHelper::IsNumericText(cell))
        return WorkbookHelper::NumericValue(cell);
    // Shown texts of formatted cells: group separators, parentheses for negatives, a trailing percent.
    double shown = 0;
    if (!cell.isEmpty() && platform::sheet::parseNumericText(cell, shown))
        return shown;
    // Tried last, so a text that can be read as a number never becomes a date. The result is the
    // date's day count, which lets date cells go into the same numeric grid.
    com::Date date;
    if (!cell.isEmpty() && com::parseDate(cell, QLocale(), &date))
        return date.days();
    return std::nullopt;
}

com::VariantArray arrayOf(const QVariant& values)
{
    // A single value in place of an array is refused as well. The raise reaches the step around
    // the filling and ends it.
    if (!values.canConvert<com::VariantArray>())
        com::raise(com::ComError::TypeMismatch);
    const auto array = values.value<com::VariantArray>();
    if (array.dimensions() != 2)
        com::raise(com::ComError::TypeMismatch);
    return array;
}

const QVariant& cellOf(const com::VariantArray& array, qint32 row, qint32 column)
{
    // Row and column are the array's own indices, counted from its lower bounds. The reference
    // points into the array, so it must not outlive it.
    const qint32 index[2] = {row, column};
    return array.at(index, 2);
}

} // namespace

void AdjustTypeFor3D(ChartDefItem& definition, bool useChart3D)
{
    struct Row
    {
        int a, b, threeD, twoD;
    };
    // The first row holding the code in a or b wins; unlisted codes, such as 19, stay. Code 26
    // becomes 16 without 3-D, and 22 becomes 21 either way. The change cannot always be undone: 12
    // becomes 1 without 3-D, but 1 becomes 0 with it. Pass a copy when the stored code must
    // survive.
    static const Row rows[] = {{4, 5, 4, 5},     {0, 1, 0, 1},   {8, 9, 8, 9},     {21, 22, 21, 21}, {10, 11, 10, 11},
                               {2, 3, 2, 3},     {13, 14, 13, 14}, {6, 7, 6, 7},   {16, 26, 26, 16}, {12, 12, 12, 1}};
    for (const Row& row : rows) {
        if (definition.ChartType == row.a || definition.ChartType == row.b) {
            definition.ChartType = qint16(useChart3D ? row.threeD : row.twoD);
            return;
        }
    }
}

std::optional<QColor> SplitColour(qint32 colour)
{
    // The low byte of a negative value is the system colour's index: -2147483633 is 0x8000000F,
    // index 15. Otherwise red is the lowest byte: 33023 is 0x0080FF, so red 255, green 128, blue
    // 0.
    if (colour < 0)
        return platform::chart::systemColour(colour & 0xFF);
    return QColor(colour & 0xFF, (colour >> 8) & 0xFF, (colour >> 16) & 0xFF);
}

void ApplyChartDefinition(const ChartDefItem& definition,
                          ChartOperations& chart,
                          bool showTitle,
                          const RenderContext& context)
{
    // The last matching case below decides this value: break-even 2.5, then milestones 0.5, then
    // benchmarks 2.0. It takes effect only in SetPlotLayout at the end.
    double gap = 1.5;
    // 1-2. Start afresh; categories without automatic spacing.
    step([&] { chart.SetBuildMode(1); });
    // Has to come before the settings, since it would take back those already made. For the same
    // reason ApplySeriesFormats belongs after this method.
    step([&] { chart.ResetToDefaults(); });
    step([&] { chart.SetShowLegend(false); });
    step([&] { chart.SetCategoryScale(platform::chart::AxisX, false, false); });
    // 3. Title.
    if (!showTitle) {
        step([&] { chart.SetTitleVisible(false); });
    } else {
        step([&] { chart.SetTitleVisible(booleanSetting(definition, QStringLiteral("titlevisible")).value_or(true)); });
        bool visible = false;
        // Asked back from the chart, since the step above may have failed; location, font and text
        // are skipped when no title shows.
        step([&] { visible = chart.GetTitleVisible(); });
        if (visible) {
            step([&] { chart.SetTitleLocation(integerSetting(definition, QStringLiteral("titlelocation")).value_or(1)); });
            step([&] { chart.SetTitleFont(fullFont(context.titleFont)); });
            if (context.titleOf) {
                if (const auto title = context.titleOf(definition.ID()))
                    step([&] { chart.SetTitleText(*title); });
            }
        }
    }
    // 4-8. Legend font, value axes, category axis, no depth axis.
    step([&] { chart.SetLegendFont(plainFont(context.legendFont)); });
    for (int axis : {platform::chart::AxisY, platform::chart::AxisY2}) {
        if (const auto format = settingOf(definition, QStringLiteral("yformat"))) {
            QString withSymbol = *format;
            // With the symbol "kr" the format "$#,##0" becomes "kr#,##0". Label texts in
            // FillTableData use the context's other symbol, currencySymbol.
            withSymbol.replace(u'$', context.currencyFormatSymbol);
            step([&] { chart.SetAxisLabelFormat(axis, withSymbol); });
        }
        step([&] { chart.SetAxisLabelFont(axis, plainFont(context.yLabelsFont)); });
    }
    step([&] { chart.SetAxisLabelFont(platform::chart::AxisX, plainFont(context.xLabelsFont)); });
    step([&] { chart.HideAxis(platform::chart::AxisZ); });
    // 9-12. Legend, type, series, stacking.
    step([&] { chart.SetShowLegend(flagSetting(definition, QStringLiteral("legendvisible")).value_or(true)); });
    step([&] { chart.SetLegendLocation(integerSetting(definition, QStringLiteral("legendlocation")).value_or(4)); });
    step([&] { chart.SetChartType(definition.ChartType); });
    if (const auto inRows = flagSetting(definition, QStringLiteral("typerows")))
        step([&] { chart.SetSeriesInRows(*inRows); });
    const auto style = integerSetting(definition, QStringLiteral("style"));
    // No style setting or style 1 gives an unstacked chart. Style 2 stacks, and so does a text
    // without a number, which reads as 0.
    step([&] { chart.SetStacked(style && *style != 1); });
    // 13-14. Backdrop and frame.
    if (const auto fill = integerSetting(definition, QStringLiteral("backdrop"))) {
        if (step([&] { chart.SetBackdropFill(*fill); })) {
            int shown = 0;
            // The fill is read back, not assumed from the setting. A brush fill takes the colour
            // directly, a gradient runs from white to it, and with other fills the colour is not
            // used.
            step([&] { shown = chart.GetBackdropFill(); });
            const auto colour = integerSetting(definition, QStringLiteral("backdropcolor"));
            const auto split = colour ? SplitColour(*colour) : std::nullopt;
            if (shown == platform::chart::FillBrush && split)
                step([&] { chart.SetBackdropColour(*split); });
            else if (shown == platform::chart::FillGradient && split)
                step([&] { chart.SetBackdropGradient(QColor(255, 255, 255), *split); });
        }
    }
    if (const auto frame = integerSetting(definition, QStringLiteral("frame"))) {
        if (step([&] { chart.SetFrameStyle(*frame); })) {
            const auto colour = integerSetting(definition, QStringLiteral("framecolor"));
            if (const auto split = colour ? SplitColour(*colour) : std::nullopt)
                step([&] { chart.SetFrameColour(*split); });
            if (const auto width = decimalSetting(definition, QStringLiteral("framewidth")))
                step([&] { chart.SetFrameWidth(*width); });
        }
    }
    // 15-16. Footnote and the charts known by name.
    bool footnoteOn = flagSetting(definition, QStringLiteral("footnotevisible")).value_or(false);
    QString footnote = settingOf(definition, QStringLiteral("footnote")).value_or(QString());
    const bool breakEven = contains(definition.RangeName, "breakeven");
    const bool competitiveGrowth = contains(definition.RangeName, "competitive_growth") && definition.ChartType == 19;
    // Overrides the footnote settings read above, even one that turns the footnote off.
    if (breakEven) {
        gap = 2.5;
        footnoteOn = true;
        footnote = text("chart_breakeven_footnote", "Break-even point = where line intersects with 0");
    }
    if (contains(definition.RangeName, "milestones"))
        gap = 0.5;
    if (contains(definition.Worksheet, "benchmarks"))
        gap = 2.0;
    // 17. The footnote, when on.
    if (footnoteOn) {
        step([&] { chart.SetFootnoteFont(ChartFont{QString(), 0, false}); });
        step([&] {
            chart.SetFootnoteLocation(integerSetting(definition, QStringLiteral("footnotelocation")).value_or(6));
        });
        step([&] { chart.SetFootnoteText(footnote); });
        step([&] { chart.SetFootnoteFont(plainFont(context.xLabelsFont)); });
        step([&] { chart.SetFootnoteVisible(true); });
    }
    // 18. Break-even: the category axis crosses at the second value and carries a title.
    if (breakEven) {
        step([&] { chart.SetAxisLabelPlacement(platform::chart::AxisX, false, false); });
        step([&] {
            chart.SetAxisTitle(platform::chart::AxisX,
                               text("chart_breakeven_axis", "Monthly break-even point"),
                               context.xLabelsFont.pointSizeF() + 1);
        });
        step([&] { chart.SetAxisCrossing(platform::chart::AxisX, false, 2, 2, true); });
        step([&] { chart.SetTickStyle(platform::chart::AxisX, 1); });
    }
    // 19. Competitive growth: a small automatic scale becomes -5 to 15.
    if (competitiveGrowth) {
        step([&] {
            chart.Layout();
            const platform::chart::ValueScale scale = chart.GetValueScale(platform::chart::AxisY);
            // A scale of -2 to 8 is replaced, as 8 is under 15 and the span of 10 is over 2; 0 to
            // 20 and 0 to 2 both stay.
            if (scale.maximum < 15 && scale.maximum - scale.minimum > 2) {
                chart.SetRepaint(true);
                // Kept and set again afterwards, so that the new scale cannot cost the axis its
                // label format.
                const QString format = chart.GetAxisLabelFormat(platform::chart::AxisY);
                chart.SetValueScale(platform::chart::AxisY, platform::chart::ValueScale{false, -5, 15, 4});
                chart.SetAxisLabelFormat(platform::chart::AxisY, format);
            }
        });
    }
    // 20. Always last.
    step([&] { chart.HideAxis(platform::chart::AxisY2); });
    step([&] { chart.SetPlotLayout(platform::chart::PlotLayout{45, 25, 1, 0.75, gap, 6, 6}); });
}

void ApplySeriesFormats(const ChartDefItem& definition, ChartOperations& chart)
{
    const auto text = settingOf(definition, QStringLiteral("seriesformats"));
    if (!text)
        return;
    const platform::xml::XmlNode element = WorkbookHelper::GetXMLElement(*text, QString());
    if (element.isNull())
        return;
    const platform::xml::XmlNodeList nodes = element.selectNodes(QStringLiteral("//seriesformat"));
    // Position is the link: entry i, counted from 0, colours series i + 1. An entry without a
    // readable fillcolor still uses up its number, so the third entry colours series 3 even when
    // the second has no colour.
    for (int i = 0; i < int(nodes.size()); ++i) {
        step([&] {
            const platform::xml::XmlNode fill = nodes.item(i).selectSingleNode(QStringLiteral("./fillcolor"));
            if (fill.isNull())
                return;
            bool ok = false;
            const qint32 value = fill.text().trimmed().toInt(&ok);
            if (!ok)
                return;
            if (const auto colour = SplitColour(value))
                chart.SetSeriesFillColour(i + 1, *colour);
        });
    }
}

void ShowRangeError(ChartOperations& chart, const QString& message)
{
    step([&] { chart.ResetLabels(); });
    step([&] { chart.SetShowLegend(false); });
    for (int axis = platform::chart::AxisX; axis <= platform::chart::AxisZ; ++axis)
        step([&] { chart.HideAxis(axis); });
    step([&] { chart.SetGridSize(1, 1, 12, 6); });
    step([&] { chart.SetFootnoteText(message); });
    step([&] { chart.SetFootnoteLocation(6); });
}

void FillChartData(const ChartDefItem& definition, ChartOperations& chart, const RenderContext& context)
{
    QVariant values;
    try {
        // A missing callback and a range name the workbook lacks end the same way, in
        // ShowRangeError. Faults in the values themselves are caught by the step below, which
        // keeps what was filled until then.
        if (!context.rangeValues)
            com::raise(com::ComError::ObjectVariableNotSet);
        values = context.rangeValues(definition.RangeName);
    } catch (const std::exception&) {
        ShowRangeError(chart, text("chart_range_error", "Chart data range not defined"));
        return;
    }
    step([&] {
        if (definition.ChartType == 19) {
            FillBubbleData(chart, values);
        } else if (definition.ChartType == 13 || definition.ChartType == 14) {
            // FillTableData takes the first row for column headings. The empty row in front gives
            // it blank ones, so the first row of the range is kept as data.
            const QVariant pie = PrependEmptyRow(values);
            chart.SetColumnLabelCount(0);
            FillTableData(&definition, chart, pie, context);
        } else {
            FillTableData(&definition, chart, values, context);
        }
    });
    values = QVariant();
    if (definition.ChartType == 21)
        step([&] { AdjustGanttAxes(chart); });
}

void FillTableData(const ChartDefItem* definition,
                   ChartOperations& chart,
                   const QVariant& values,
                   const RenderContext& context)
{
    const com::VariantArray array = arrayOf(values);
    const qint32 firstRow = array.lbound(1);
    // rows and columns are upper bounds, not counts. A 4 by 3 range gives a grid of 3 by 2, since
    // its first row and column hold labels; the cell in row 3, column 2 becomes data value 2, 1.
    const qint32 rows = array.ubound(1);
    const qint32 firstColumn = array.lbound(2);
    const qint32 columns = array.ubound(2);
    const qint32 rowCount = rows - firstRow + 1;
    const qint32 columnCount = columns - firstColumn + 1;
    chart.SetGridSize(1, 1, rowCount - 1, columnCount - 1);
    // An exact match, letter case included, and so narrower than the breakeven test in
    // ApplyChartDefinition.
    const bool breakEvenValues = definition && definition->RangeName == u"chart_breakeven_values";
    for (qint32 r = firstRow; r <= rows; ++r) {
        for (qint32 c = firstColumn; c <= columns; ++c) {
            const qint32 row = r - firstRow + 1;
            const qint32 column = c - firstColumn + 1;
            const QVariant& cell = cellOf(array, r, c);
            if (row == 1 && column == 1)
                continue;
            if (row == 1) {
                chart.SetColumnLabel(column - 1, 1, com::isEmpty(cell) ? QString() : com::CStr(cell));
            } else if (column == 1) {
                QString label = com::isEmpty(cell) ? QString() : com::CStr(cell);
                if (breakEvenValues) {
                    // A numeric label of 1500 becomes "$1,500", whose sign is then changed to the
                    // context's symbol. A label that is no number stays as it is.
                    if (const auto number = numberOf(cell)) {
                        label = platform::sheet::NumberFormat::format(*number, QStringLiteral("$##,###,##0"));
                        label.replace(u'$', context.currencySymbol);
                    }
                }
                chart.SetRowLabel(row - 1, 1, label);
            } else {
                std::optional<double> number = numberOf(cell);
                if (!number) {
                    // Second try without currency signs: with the symbol "kr", the text "kr 250"
                    // is cut to " 250" and read as 250.
                    QString cleaned = com::CStr(cell);
                    if (!context.currencySymbol.isEmpty())
                        cleaned.remove(context.currencySymbol);
                    if (!context.currencySymbol.contains(u'$'))
                        cleaned.remove(u'$');
                    cleaned.remove(QChar(0x00A3));
                    number = numberOf(cleaned);
                }
                if (!number)
                    com::raise(com::ComError::TypeMismatch); // a cell that is no number ends the filling
                chart.SetDataValue(row - 1, column - 1, *number, false);
            }
        }
    }
    // Reached only when no cell raised. For a pie it replaces the 0 that FillChartData set before
    // the call.
    chart.SetColumnLabelCount(1);
}

QVariant PrependEmptyRow(const QVariant& values)
{
    const com::VariantArray array = arrayOf(values);
    const qint32 rows = array.ubound(1) - array.lbound(1) + 1;
    const qint32 columns = array.ubound(2) - array.lbound(2) + 1;
    // A 5 by 2 range gives 6 by 2: row 1 keeps its empty cells and the source's first row lands in
    // row 2. The result counts from 1 whatever the bounds of the source.
    com::VariantArray result({{1, rows + 1}, {1, columns}});
    for (qint32 r = 1; r <= rows; ++r) {
        for (qint32 c = 1; c <= columns; ++c) {
            const qint32 index[2] = {r + 1, c};
            result.at(index, 2) = cellOf(array, array.lbound(1) + r - 1, array.lbound(2) + c - 1);
        }
    }
    return QVariant::fromValue(result);
}

void FillBubbleData(ChartOperations& chart, const QVariant& values)
{
    const com::VariantArray array = arrayOf(values);
    const qint32 rows = array.ubound(1) - array.lbound(1) + 1;
    const qint32 columns = array.ubound(2) - array.lbound(2) + 1;
    // One data row with three columns for each range row, which fits a range of four columns: a
    // name and three figures.
    step([&] { chart.SetGridSize(1, 2, 1, rows * 3); });
    step([&] { chart.SetRowLabel(1, 1, text("chart_competitor", "Competitor")); });
    int n = 0;
    for (qint32 i = 1; i <= rows; ++i) {
        for (qint32 j = 1; j <= columns; ++j) {
            const QVariant& cell = cellOf(array, array.lbound(1) + i - 1, array.lbound(2) + j - 1);
            // n is the chart column and does not advance at j = 2, so a name and its first figure
            // share a column. In the second range row n is 4 for both, then 5 and 6 for the other
            // figures, whose labels are blank.
            if (j != 2) {
                ++n;
                const QVariant& name = cellOf(array, array.lbound(1) + i - 1, array.lbound(2));
                step([&] { chart.SetColumnLabel(n, 1, j == 1 ? com::CStr(name) : QString()); });
            }
            if (j >= 2) {
                // Each cell has its own step, so one that is no number is passed over and the rest
                // is still filled, unlike in FillTableData.
                step([&] {
                    const auto number = numberOf(cell);
                    if (!number)
                        com::raise(com::ComError::TypeMismatch);
                    chart.SetDataValue(1, n, *number, false);
                });
            }
        }
    }
}

void AdjustGanttAxes(ChartOperations& chart)
{
    // Raises are not caught here; FillChartData and frmPublishChart::Init do that. The layout
    // comes before the label format is read, and the format is set again once the date scale is in
    // place.
    chart.Layout();
    const QString format = chart.GetAxisLabelFormat(platform::chart::AxisY);
    chart.SetDateScale(platform::chart::AxisY, false, 0);
    chart.SetAxisLabelFormat(platform::chart::AxisY, format);
    chart.SetAxisCrossing(platform::chart::AxisX, false, 1, 1, false);
}

void TurnBlackAndWhite(ChartOperations& chart)
{
    try {
        chart.SetShowLegend(false);
        const int series = chart.SeriesCount();
        // The pattern is set point by point, and all points of a series share one: series 1 gets
        // 5, series 3 gets 7.
        for (int i = 1; i <= series; ++i) {
            const int points = chart.PointCount(i);
            for (int j = 1; j <= points; ++j)
                chart.SetPointPattern(i, j, platform::chart::PointPattern{QColor(255, 255, 255), QColor(0, 0, 0), i + 4});
        }
        chart.SetShowLegend(true);
        chart.Refresh();
    } catch (const std::exception&) {
        // A failure ends the operation where it happened.
    }
}

} // namespace WXN8_Workbook::ChartRendering
