/*
 * Saves a chart's whole state as XML and reads it back, and gives ChartControl its two file
 * operations on top of that. Writing walks the state once and puts each setting in an attribute or
 * element. Reading starts from a default ChartState, lets each element it knows overwrite its
 * part, and hands the result over only after the whole text has parsed and the chart type is
 * known. The element and attribute names are the contract between the two halves, so a name
 * changed in one must change in the other. A setting that is not in the text keeps its default.
 */
#include "platform/chart/ChartSettingsFile.h"

#include "platform/chart/ChartControl.h"
#include "platform/chart/ChartTexts.h"

#include "platform/com/ComError.h"
#include "platform/files/AtomicFile.h"

#include <QtCore/QFile>
#include <QtCore/QXmlStreamReader>
#include <QtCore/QXmlStreamWriter>

#include <cmath>

namespace platform::chart {

namespace {

// The reader accepts this number alone, so raising it makes files written before the change
// unreadable unless the check in readChartSettings changes too.
constexpr int kVersion = 1;
// Upper limit for rows times columns when reading: 1000 rows by 1000 columns just passes, one more
// row is refused.
constexpr qint64 kMaxCells = 1000000;
// Limit in bytes, 67108864, tested on the file before it is loaded into memory.
constexpr qint64 kMaxFileSize = 64 * 1024 * 1024;

QString number(double value)
{
    return QString::number(value, 'g', 17);
}

// The reader takes exactly "1" as true, so the text here must stay in step with the bool overload
// of Attributes::get.
QString flag(bool value)
{
    return value ? QStringLiteral("1") : QStringLiteral("0");
}

// The alpha comes first, so translucent colours survive: opaque black is #ff000000.
// QColor::fromString reads this form back.
QString colourText(const QColor& colour)
{
    return colour.name(QColor::HexArgb);
}

// Writes the one element that readFont reads. It belongs inside a parent element that is already
// open, as the title, legend, footnote and axes do.
void writeFont(QXmlStreamWriter& xml, const ChartFont& font)
{
    xml.writeStartElement(QStringLiteral("font"));
    xml.writeAttribute(QStringLiteral("name"), font.name);
    xml.writeAttribute(QStringLiteral("size"), number(font.size));
    xml.writeAttribute(QStringLiteral("bold"), flag(font.bold));
    xml.writeAttribute(QStringLiteral("italic"), flag(font.italic));
    xml.writeAttribute(QStringLiteral("underline"), flag(font.underline));
    xml.writeAttribute(QStringLiteral("strikeout"), flag(font.strikeOut));
    xml.writeAttribute(QStringLiteral("colour"), colourText(font.colour));
    xml.writeEndElement();
}

// The caller's name becomes the element, so title and footnote share one layout. The text is a
// child element and not an attribute, which keeps its line breaks; attribute values would have
// them turned into spaces.
void writeText(QXmlStreamWriter& xml, const QString& name, const TextPart& part)
{
    xml.writeStartElement(name);
    xml.writeAttribute(QStringLiteral("visible"), flag(part.visible));
    xml.writeAttribute(QStringLiteral("location"), QString::number(part.location));
    writeFont(xml, part.font);
    xml.writeTextElement(QStringLiteral("text"), part.text);
    xml.writeEndElement();
}

/** Attribute readers that keep the current value when an attribute is missing or unreadable. */
struct Attributes
{
    // A reference bound to the copy that xml.attributes() returns. Brace initialisation, as in
    // `const Attributes a{xml.attributes()}`, extends the life of that copy to the life of the
    // struct; building it with parentheses or through a helper function would leave the reference
    // dangling.
    const QXmlStreamAttributes& attributes;

    bool has(const char* name) const { return attributes.hasAttribute(QLatin1StringView(name)); }
    QString text(const char* name) const { return attributes.value(QLatin1StringView(name)).toString(); }
    // An attribute that is there but empty does overwrite, so an emptied label format or title
    // stays empty after reading; only a missing one keeps the target.
    void get(const char* name, QString& target) const
    {
        if (has(name))
            target = text(name);
    }
    // Any text but "1" counts as false, "true" included.
    void get(const char* name, bool& target) const
    {
        if (has(name))
            target = text(name) == u"1";
    }
    // A missing attribute gives an empty text, which fails to parse just as "2.5" or a number too
    // large for int does, so no separate test for presence is needed.
    void get(const char* name, int& target) const
    {
        bool ok = false;
        const int value = text(name).toInt(&ok);
        if (ok)
            target = value;
    }
    void get(const char* name, double& target) const
    {
        bool ok = false;
        const double value = text(name).toDouble(&ok);
        if (ok && std::isfinite(value))
            target = value;
    }
    // A missing or unreadable colour gives an invalid QColor, which is dropped so that the
    // target's default stays.
    void get(const char* name, QColor& target) const
    {
        const QColor value = QColor::fromString(text(name));
        if (value.isValid())
            target = value;
    }
};

void readFont(QXmlStreamReader& xml, ChartFont& font)
{
    const Attributes a{xml.attributes()};
    a.get("name", font.name);
    a.get("size", font.size);
    a.get("bold", font.bold);
    a.get("italic", font.italic);
    a.get("underline", font.underline);
    a.get("strikeout", font.strikeOut);
    a.get("colour", font.colour);
    // Moves the reader to the end tag of the font. Without it the caller's next
    // readNextStartElement would meet that end tag, return false and end the loop over the parent
    // too early.
    xml.skipCurrentElement();
}

// Font and text may come in either order, and what is absent keeps the defaults of the part passed
// in. The loop ends at the end tag of the title or footnote, where the caller's loop can go on.
void readText(QXmlStreamReader& xml, TextPart& part)
{
    const Attributes a{xml.attributes()};
    a.get("visible", part.visible);
    a.get("location", part.location);
    while (xml.readNextStartElement()) {
        if (xml.name() == u"font")
            readFont(xml, part.font);
        else if (xml.name() == u"text")
            part.text = xml.readElementText();
        else
            xml.skipCurrentElement();
    }
}

void readAxis(QXmlStreamReader& xml, ChartState& state)
{
    const Attributes a{xml.attributes()};
    // Minus one stands for no id, so an axis element without a readable id falls to the range test
    // below instead of overwriting the X axis.
    int id = -1;
    a.get("id", id);
    // Must come before the cast and the index into the array of four. An axis out of range is
    // skipped with its children and the rest of the file still counts.
    if (id < AxisX || id > AxisZ) {
        xml.skipCurrentElement();
        return;
    }
    // Written in place: a second element with the same id overrides just the attributes it
    // carries, and an axis the file does not mention keeps the constructor's defaults.
    AxisState& axis = state.axes[size_t(id)];
    a.get("hidden", axis.hidden);
    a.get("format", axis.labelFormat);
    a.get("autoplacement", axis.autoPlacement);
    a.get("standing", axis.standingText);
    a.get("title", axis.title);
    a.get("titlesize", axis.titleSize);
    a.get("autospacing", axis.autoSpacing);
    a.get("labelsonticks", axis.labelsOnTicks);
    a.get("autocrossing", axis.autoCrossing);
    a.get("crossingaxis", axis.crossingAxis);
    a.get("crossingindex", axis.crossingIndex);
    a.get("labelsinside", axis.labelsInside);
    a.get("tickstyle", axis.tickStyle);
    a.get("autoscale", axis.scale.automatic);
    a.get("min", axis.scale.minimum);
    a.get("max", axis.scale.maximum);
    a.get("divisions", axis.scale.majorDivisions);
    a.get("datescale", axis.dateScale);
    a.get("dateauto", axis.dateAutomatic);
    a.get("dateinterval", axis.dateInterval);
    while (xml.readNextStartElement()) {
        if (xml.name() == u"font")
            readFont(xml, axis.labelFont);
        else
            xml.skipCurrentElement();
    }
}

// Fills the grid from one data element and returns false when its declared size is out of bounds.
// In that case the reader stands in the middle of the element, so the caller has to stop reading.
bool readData(QXmlStreamReader& xml, DataGrid& data)
{
    const Attributes a{xml.attributes()};
    int rowLevels = 1, columnLevels = 1, rows = 0, columns = 0;
    a.get("rowlevels", rowLevels);
    a.get("columnlevels", columnLevels);
    a.get("rows", rows);
    a.get("columns", columns);
    // The product is taken in 64 bits because two valid ints can overflow: 100000 rows by 100000
    // columns is 10000000000 cells. The test comes before resize, which allocates by these
    // numbers.
    if (rows < 0 || columns < 0 || qint64(rows) * columns > kMaxCells || rowLevels < 1 || rowLevels > 16 ||
        columnLevels < 1 || columnLevels > 16)
        return false;
    // Has to precede the loop, since labels and cells are stored by index into lists of the final
    // size. It also clears the grid, so cells missing from the file are 0 and not null, and a
    // second data element replaces the first.
    data.resize(rowLevels, columnLevels, rows, columns);
    a.get("columnlabelcount", data.columnLabelCount);
    int row = 0;
    while (xml.readNextStartElement()) {
        const Attributes item{xml.attributes()};
        if (xml.name() == u"columnlabel" || xml.name() == u"rowlabel") {
            const bool column = xml.name() == u"columnlabel";
            // An index of 0 fails the test below, so a label without a position is dropped, while
            // one without a level goes to level 1.
            int index = 0, level = 1;
            item.get(column ? "column" : "row", index);
            item.get("level", level);
            const QString text = xml.readElementText();
            QList<QStringList>& labels = column ? data.columnLabels : data.rowLabels;
            // The order of the tests matters: the level is checked before labels[level - 1] is
            // touched to get the size for the index.
            if (level >= 1 && level <= labels.size() && index >= 1 && index <= labels[level - 1].size())
                labels[level - 1][index - 1] = text;
        } else if (xml.name() == u"row") {
            // Rows and cells carry no number; their place in the file is their position. Surplus
            // ones are still read to their end, to keep the reader in step, but not stored.
            ++row;
            int column = 0;
            while (xml.readNextStartElement()) {
                ++column;
                // Taken before readElementText, which moves the reader on to the end tag.
                const bool isNull = xml.attributes().value(QStringLiteral("null")) == u"1";
                const QString text = xml.readElementText();
                if (row <= rows && column <= columns) {
                    // Row by row, as DataGrid::value looks it up: with 3 columns, row 2 column 1
                    // is at (2 - 1) * 3 + 1 - 1 = 3.
                    const qsizetype at = qsizetype(row - 1) * columns + column - 1;
                    data.nulls[at] = isNull;
                    // A null cell holds 0 beside its flag, and text that is not a number also
                    // gives 0.
                    data.values[at] = isNull ? 0 : text.toDouble();
                }
            }
        } else {
            xml.skipCurrentElement();
        }
    }
    return true;
}

} // namespace

// Builds the full text in memory. The order of the elements under the root is free for the reader,
// but rows and their cells must be written in grid order.
QByteArray writeChartSettings(const ChartState& state)
{
    QByteArray text;
    QXmlStreamWriter xml(&text);
    // The line breaks and indents fall between elements, where readNextStartElement passes over
    // them; they do not get into labels or texts.
    xml.setAutoFormatting(true);
    xml.writeStartDocument();
    xml.writeStartElement(QStringLiteral("chartsettings"));
    xml.writeAttribute(QStringLiteral("version"), QString::number(kVersion));
    xml.writeStartElement(QStringLiteral("type"));
    xml.writeAttribute(QStringLiteral("code"), QString::number(state.chartType));
    xml.writeAttribute(QStringLiteral("stacked"), flag(state.stacked));
    // Whether the legend shows is kept here, on the type element; its location and font are in the
    // legend element further down.
    xml.writeAttribute(QStringLiteral("legend"), flag(state.showLegend));
    xml.writeAttribute(QStringLiteral("seriesinrows"), flag(state.seriesInRows));
    xml.writeEndElement();
    writeText(xml, QStringLiteral("title"), state.title);
    xml.writeStartElement(QStringLiteral("legend"));
    xml.writeAttribute(QStringLiteral("location"), QString::number(state.legendLocation));
    writeFont(xml, state.legendFont);
    xml.writeEndElement();
    writeText(xml, QStringLiteral("footnote"), state.footnote);
    xml.writeStartElement(QStringLiteral("backdrop"));
    xml.writeAttribute(QStringLiteral("fill"), QString::number(state.backdropFill));
    xml.writeAttribute(QStringLiteral("colour"), colourText(state.backdropColour));
    xml.writeAttribute(QStringLiteral("from"), colourText(state.gradientFrom));
    xml.writeAttribute(QStringLiteral("to"), colourText(state.gradientTo));
    xml.writeEndElement();
    xml.writeStartElement(QStringLiteral("frame"));
    xml.writeAttribute(QStringLiteral("style"), QString::number(state.frameStyle));
    xml.writeAttribute(QStringLiteral("colour"), colourText(state.frameColour));
    xml.writeAttribute(QStringLiteral("width"), number(state.frameWidth));
    xml.writeEndElement();
    // The ids run from 0 to 3 and are also the indexes into the array. Hidden axes are written
    // too, so their settings are there when they are shown again.
    for (int id = AxisX; id <= AxisZ; ++id) {
        const AxisState& axis = state.axes.at(size_t(id));
        xml.writeStartElement(QStringLiteral("axis"));
        xml.writeAttribute(QStringLiteral("id"), QString::number(id));
        xml.writeAttribute(QStringLiteral("hidden"), flag(axis.hidden));
        xml.writeAttribute(QStringLiteral("format"), axis.labelFormat);
        xml.writeAttribute(QStringLiteral("autoplacement"), flag(axis.autoPlacement));
        xml.writeAttribute(QStringLiteral("standing"), flag(axis.standingText));
        xml.writeAttribute(QStringLiteral("title"), axis.title);
        xml.writeAttribute(QStringLiteral("titlesize"), number(axis.titleSize));
        xml.writeAttribute(QStringLiteral("autospacing"), flag(axis.autoSpacing));
        xml.writeAttribute(QStringLiteral("labelsonticks"), flag(axis.labelsOnTicks));
        xml.writeAttribute(QStringLiteral("autocrossing"), flag(axis.autoCrossing));
        xml.writeAttribute(QStringLiteral("crossingaxis"), QString::number(axis.crossingAxis));
        xml.writeAttribute(QStringLiteral("crossingindex"), QString::number(axis.crossingIndex));
        xml.writeAttribute(QStringLiteral("labelsinside"), flag(axis.labelsInside));
        xml.writeAttribute(QStringLiteral("tickstyle"), QString::number(axis.tickStyle));
        // The limits and divisions that follow are written even for an automatic scale.
        xml.writeAttribute(QStringLiteral("autoscale"), flag(axis.scale.automatic));
        xml.writeAttribute(QStringLiteral("min"), number(axis.scale.minimum));
        xml.writeAttribute(QStringLiteral("max"), number(axis.scale.maximum));
        xml.writeAttribute(QStringLiteral("divisions"), QString::number(axis.scale.majorDivisions));
        xml.writeAttribute(QStringLiteral("datescale"), flag(axis.dateScale));
        xml.writeAttribute(QStringLiteral("dateauto"), flag(axis.dateAutomatic));
        xml.writeAttribute(QStringLiteral("dateinterval"), number(axis.dateInterval));
        writeFont(xml, axis.labelFont);
        xml.writeEndElement();
    }
    xml.writeStartElement(QStringLiteral("plot"));
    xml.writeAttribute(QStringLiteral("elevation"), number(state.plot.elevation));
    xml.writeAttribute(QStringLiteral("rotation"), number(state.plot.rotation));
    xml.writeAttribute(QStringLiteral("projection"), QString::number(state.plot.projection));
    xml.writeAttribute(QStringLiteral("depthgap"), number(state.plot.depthGap));
    xml.writeAttribute(QStringLiteral("clustergap"), number(state.plot.clusterGap));
    xml.writeAttribute(QStringLiteral("base"), number(state.plot.baseThickness));
    xml.writeAttribute(QStringLiteral("wall"), number(state.plot.wallThickness));
    xml.writeEndElement();
    // Only series with a colour of their own are in the map; the others get no element. QMap
    // iterates by ascending key, so equal states give equal text.
    for (auto it = state.seriesColours.cbegin(); it != state.seriesColours.cend(); ++it) {
        xml.writeStartElement(QStringLiteral("series"));
        xml.writeAttribute(QStringLiteral("index"), QString::number(it.key()));
        xml.writeAttribute(QStringLiteral("colour"), colourText(it.value()));
        xml.writeEndElement();
    }
    // The key is the pair of series and point, both from 1, and is split over two attributes that
    // the reader joins again.
    for (auto it = state.patterns.cbegin(); it != state.patterns.cend(); ++it) {
        xml.writeStartElement(QStringLiteral("pattern"));
        xml.writeAttribute(QStringLiteral("series"), QString::number(it.key().first));
        xml.writeAttribute(QStringLiteral("point"), QString::number(it.key().second));
        xml.writeAttribute(QStringLiteral("fill"), colourText(it->fill));
        xml.writeAttribute(QStringLiteral("colour"), colourText(it->pattern));
        xml.writeAttribute(QStringLiteral("number"), QString::number(it->patternNumber));
        xml.writeEndElement();
    }
    const DataGrid& data = state.data;
    xml.writeStartElement(QStringLiteral("data"));
    xml.writeAttribute(QStringLiteral("rowlevels"), QString::number(data.rowLabelLevels));
    xml.writeAttribute(QStringLiteral("columnlevels"), QString::number(data.columnLabelLevels));
    xml.writeAttribute(QStringLiteral("rows"), QString::number(data.rows));
    xml.writeAttribute(QStringLiteral("columns"), QString::number(data.columns));
    xml.writeAttribute(QStringLiteral("columnlabelcount"), QString::number(data.columnLabelCount));
    // Counts the lists that exist and not columnLabelLevels: a grid that was never resized has a
    // level count of 1 but no label lists.
    for (int level = 1; level <= data.columnLabels.size(); ++level) {
        for (int c = 1; c <= data.columns; ++c) {
            xml.writeStartElement(QStringLiteral("columnlabel"));
            xml.writeAttribute(QStringLiteral("column"), QString::number(c));
            xml.writeAttribute(QStringLiteral("level"), QString::number(level));
            xml.writeCharacters(data.columnLabel(c, level));
            xml.writeEndElement();
        }
    }
    for (int level = 1; level <= data.rowLabels.size(); ++level) {
        for (int r = 1; r <= data.rows; ++r) {
            xml.writeStartElement(QStringLiteral("rowlabel"));
            xml.writeAttribute(QStringLiteral("row"), QString::number(r));
            xml.writeAttribute(QStringLiteral("level"), QString::number(level));
            xml.writeCharacters(data.rowLabel(r, level));
            xml.writeEndElement();
        }
    }
    // Each cell gets an element, null or not, because the reader counts positions. Leaving out a
    // null in column 2 of 3 would move the value of column 3 into its place.
    for (int r = 1; r <= data.rows; ++r) {
        xml.writeStartElement(QStringLiteral("row"));
        for (int c = 1; c <= data.columns; ++c) {
            xml.writeStartElement(QStringLiteral("v"));
            // A null is marked and left empty, which tells it apart from a real 0.
            if (data.isNull(r, c))
                xml.writeAttribute(QStringLiteral("null"), QStringLiteral("1"));
            else
                xml.writeCharacters(number(data.value(r, c)));
            xml.writeEndElement();
        }
        xml.writeEndElement();
    }
    xml.writeEndElement();
    xml.writeEndElement();
    xml.writeEndDocument();
    return text;
}

// The target is assigned only on success, so a refused text leaves it as it was. On success it is
// replaced as a whole: settings the text lacks become defaults and do not keep the target's old
// values.
bool readChartSettings(const QByteArray& text, ChartState& target, QString* error)
{
    QXmlStreamReader xml(text);
    // With a limit of zero, an entity that would lengthen the text is a parse error; the short
    // predefined ones, such as that for an ampersand, still read.
    xml.setEntityExpansionLimit(0);
    auto fail = [&](const QString& why) {
        if (error)
            *error = why;
        return false;
    };
    if (!xml.readNextStartElement() || xml.name() != u"chartsettings")
        return fail(chartText(QStringLiteral("err_notsettings")));
    // A missing or unreadable version converts to 0 and is refused as well.
    if (xml.attributes().value(QStringLiteral("version")).toInt() != kVersion)
        return fail(chartText(QStringLiteral("err_settingsversion")));
    ChartState state;
    // Each branch has to consume its element up to the end tag, by a helper, a loop or
    // skipCurrentElement; otherwise this loop would stop at the wrong end tag and lose the
    // elements after it.
    while (xml.readNextStartElement()) {
        const Attributes a{xml.attributes()};
        const auto name = xml.name();
        if (name == u"type") {
            a.get("code", state.chartType);
            a.get("stacked", state.stacked);
            a.get("legend", state.showLegend);
            a.get("seriesinrows", state.seriesInRows);
            xml.skipCurrentElement();
        } else if (name == u"title") {
            readText(xml, state.title);
        } else if (name == u"footnote") {
            readText(xml, state.footnote);
        } else if (name == u"legend") {
            a.get("location", state.legendLocation);
            while (xml.readNextStartElement()) {
                if (xml.name() == u"font")
                    readFont(xml, state.legendFont);
                else
                    xml.skipCurrentElement();
            }
        } else if (name == u"backdrop") {
            a.get("fill", state.backdropFill);
            a.get("colour", state.backdropColour);
            a.get("from", state.gradientFrom);
            a.get("to", state.gradientTo);
            xml.skipCurrentElement();
        } else if (name == u"frame") {
            a.get("style", state.frameStyle);
            a.get("colour", state.frameColour);
            a.get("width", state.frameWidth);
            xml.skipCurrentElement();
        } else if (name == u"axis") {
            readAxis(xml, state);
        } else if (name == u"plot") {
            a.get("elevation", state.plot.elevation);
            a.get("rotation", state.plot.rotation);
            a.get("projection", state.plot.projection);
            a.get("depthgap", state.plot.depthGap);
            a.get("clustergap", state.plot.clusterGap);
            a.get("base", state.plot.baseThickness);
            a.get("wall", state.plot.wallThickness);
            xml.skipCurrentElement();
        } else if (name == u"series") {
            int index = 0;
            QColor colour;
            a.get("index", index);
            a.get("colour", colour);
            // Series count from 1, so the starting 0 marks a missing index. The colour starts out
            // invalid, so an unreadable one adds no entry and the series stays with the palette.
            if (index >= 1 && colour.isValid())
                state.seriesColours.insert(index, colour);
            xml.skipCurrentElement();
        } else if (name == u"pattern") {
            int series = 0, point = 0;
            PointPattern pattern;
            a.get("series", series);
            a.get("point", point);
            a.get("fill", pattern.fill);
            a.get("colour", pattern.pattern);
            a.get("number", pattern.patternNumber);
            // An entry needs both keys; colours and number may be missing and then keep the
            // defaults of PointPattern. A repeated pair replaces the earlier one.
            if (series >= 1 && point >= 1)
                state.patterns.insert(qMakePair(series, point), pattern);
            xml.skipCurrentElement();
        } else if (name == u"data") {
            if (!readData(xml, state.data))
                return fail(chartText(QStringLiteral("err_settingsdata")));
        } else {
            // Unknown elements are passed over with all their children, so extra content does not
            // make a file unreadable.
            xml.skipCurrentElement();
        }
    }
    // readNextStartElement returns false both at an end tag and on an error, so the loops end
    // quietly on a file that is cut off. This test tells the cases apart, and it also catches a
    // child element inside a text or label.
    if (xml.hasError())
        return fail(chartText(QStringLiteral("err_notsettings")) + QStringLiteral(" (") + xml.errorString() +
                    QStringLiteral(")"));
    // Tested after the loop because the type element may stand anywhere. Code 15, for example, is
    // refused; a text without a type element passes with the default 1.
    if (!isKnownChartType(state.chartType))
        return fail(chartText(QStringLiteral("err_type")));
    target = state;
    return true;
}

// The text is complete before the save begins. A failed save is raised as a COM error with the
// path and the reason from AtomicFile.
void ChartControl::WriteFormatFile(const QString& path)
{
    QString error;
    if (!platform::files::AtomicFile::save(path, writeChartSettings(m_state), &error))
        com::raise(com::ComError::PermissionDenied,
                   QStringLiteral("Chart"),
                   chartText(QStringLiteral("err_write")).arg(path, error));
}

// Checks the file, parses it into a local state and applies that last, so a file that fails to
// parse does not change the chart. The steps count on com::raise not returning: going on after it
// would apply a default state.
void ChartControl::ReadFormatFile(const QString& path)
{
    QFile file(path);
    // Asked first so that a missing file has its own error code and is not reported as one that
    // cannot be read.
    if (!file.exists())
        com::raise(
            com::ComError::FileNotFound, QStringLiteral("Chart"), chartText(QStringLiteral("err_nofile")).arg(path));
    // The size is tested before opening, and readAll below takes the whole file at once.
    if (file.size() > kMaxFileSize || !file.open(QIODevice::ReadOnly))
        com::raise(com::ComError::PermissionDenied,
                   QStringLiteral("Chart"),
                   chartText(QStringLiteral("err_read")).arg(path, file.errorString()));
    QString why;
    ChartState state;
    if (!readChartSettings(file.readAll(), state, &why))
        com::raise(com::ComError::TypeMismatch, QStringLiteral("Chart"), path + QStringLiteral(": ") + why);
    setState(state);
}

} // namespace platform::chart
