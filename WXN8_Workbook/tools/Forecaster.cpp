/*
 * Lets a user shape a row of monthly figures by typing in month boxes, dragging or clicking on a
 * bar-wide plot, applying a growth rate or spreading a total. The months list holds the figures;
 * boxes, markers, axis and total are derived from it. A change goes into that list first, then
 * Redraw picks the scale and number format and places the markers, and ShowTotal follows because
 * it uses the format and scale Redraw left behind. Mouse, key and focus events of the child
 * widgets arrive through one event filter. Vertical positions are kept in twips and turned into
 * pixels when widgets are placed.
 */
#include "WXN8_Workbook/tools/Forecaster.h"

#include "WXN8_Workbook/helper/WorkbookResources.h"
#include "WXN8_Workbook/tools/ForecasterPlot.h"
#include "WXN8_Workbook/tools/ForecasterScale.h"
#include "WXN8_Workbook/tools/ToolHooks.h"

#include "common/widgets/ResXMLDeserialize.h"
#include "platform/com/ComError.h"
#include "platform/com/Variant.h"
#include "platform/com/VariantArray.h"
#include "platform/html/SyncWait.h"
#include "platform/sheet/NumberFormat.h"
#include "platform/xml/XmlDocument.h"

#include <QtCore/QTimer>
#include <QtGui/QKeyEvent>
#include <QtGui/QMouseEvent>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>

#include <cmath>

using namespace Qt::StringLiterals;
using platform::xml::XmlNode;

namespace WXN8_Workbook {

namespace {

// Layout in twips, as the control is designed.
constexpr int kPlotLeft = 1020;
constexpr int kPlotHeight = 2500;
constexpr int kBarWidth = 672;
// Taller than the plot's 2500 twips, so a bar runs past the bottom edge and the plot clips it; the
// whole height of a column therefore takes clicks.
constexpr int kBarHeight = 3072;
constexpr int kPointLeft = 300;
constexpr int kPointTop = 360;
constexpr int kPointWidth = 108;
constexpr int kPointHeight = 132;
// Distance from a marker's top edge to the height that stands for its value. Redraw and dragging
// subtract it and the end of a drag adds it back, so the three places must use the same figure.
constexpr int kPointHalf = 65;
constexpr int kStripHeight = 672;
constexpr int kAxisLabelWidth = 912;
constexpr int kAxisLabelHeight = 252;

const QString kDecimal = u"###,###.00"_s;
const QString kWhole = u"###,###,##0"_s;
const QString kWholeAxis = u"###,###,##0"_s;
const QString kDecimalAxis = u"###,###,##0.00"_s;
const QString kPercentAxis = u"#,##0%"_s;

int toPixels(double twips)
{
    return int(std::lround(twips / Forecaster::kTwipsPerPixel));
}

QRect forecasterRectOf(int left, int top, int width, int height)
{
    return QRect(toPixels(left), toPixels(top), toPixels(width), toPixels(height));
}

QFont smallFont(bool bold)
{
    QFont font(u"Arial"_s);
    font.setPointSizeF(7.8);
    font.setBold(bold);
    return font;
}

// Runs one step and drops any standard exception, so that the steps after it still run. Nothing is
// rolled back: what the step changed before it threw stays changed.
template <typename Step> void tryStep(Step&& run)
{
    try {
        run();
    } catch (const std::exception&) {
    }
}

/** The child nodes that count as months: elements and text that is more than white space. */
QList<XmlNode> monthNodes(const XmlNode& row)
{
    // LoadDataXML and DataXML both count months with this list, so month i is read from and
    // written back to the same node. Skipping blank text matters in indented XML: a single c
    // element with line breaks around it gives one month, not three.
    QList<XmlNode> nodes;
    for (XmlNode child = row.firstChild(); !child.isNull(); child = child.nextSibling()) {
        if (child.isElement() || !child.text().trimmed().isEmpty())
            nodes << child;
    }
    return nodes;
}

/** The first "r" element of the node's document, or of the node itself when it stands in no document. */
XmlNode firstRow(const XmlNode& node)
{
    const XmlNode root = node.ownerDocument().documentElement();
    const XmlNode from = root.isNull() ? node : root;
    return from.selectSingleNode(u"descendant-or-self::r"_s);
}

} // namespace

// The order matters: columns are created inside the plot and strip that buildControls makes,
// Redraw needs the columns, and ShowTotal needs the format Redraw chose. The locale comes last,
// when the controls its resources apply to exist.
Forecaster::Forecaster(QWidget* parent) : QWidget(parent)
{
    setObjectName(u"Forecaster"_s);
    buildControls();
    layOutColumns(12);
    Redraw();
    ShowTotal();
    setLocaleID(u"en-us"_s);
}

Forecaster::~Forecaster() = default;

void Forecaster::buildControls()
{
    resize(toPixels(9408), toPixels(kPlotHeight + 552 + kStripHeight + 30));
    setMinimumSize(size());

    m_lblTop = new QLabel(this);
    m_lblTop->setObjectName(u"lblTop"_s);
    m_lblTop->setGeometry(forecasterRectOf(kPlotLeft, 0, 7992, 552));

    m_label1 = new QLabel(u"Growth Rate%:"_s, this);
    m_label1->setObjectName(u"Label1"_s);
    m_label1->setGeometry(forecasterRectOf(kPlotLeft, 180, 1152, 252));
    m_label1->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_label1->setFont(smallFont(false));

    m_text1 = new QLineEdit(u"0"_s, this);
    m_text1->setObjectName(u"Text1"_s);
    m_text1->setGeometry(forecasterRectOf(2220, 120, 612, 288));
    m_text1->setAlignment(Qt::AlignCenter);
    m_text1->installEventFilter(this);

    m_command1 = new QPushButton(u"&Apply"_s, this);
    m_command1->setObjectName(u"Command1"_s);
    m_command1->setGeometry(forecasterRectOf(2940, 120, 912, 312));
    m_command1->setAutoDefault(false);
    connect(m_command1, &QPushButton::clicked, this, [this] { ApplyGrowth(); });

    m_label2 = new QLabel(u"Forecast Total:"_s, this);
    m_label2->setObjectName(u"Label2"_s);
    m_label2->setGeometry(forecasterRectOf(6420, 180, 1272, 252));
    m_label2->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_label2->setFont(smallFont(false));

    m_txtTotal = new QLineEdit(u"0"_s, this);
    m_txtTotal->setObjectName(u"txtTotal"_s);
    m_txtTotal->setGeometry(forecasterRectOf(7800, 120, 1272, 312));
    m_txtTotal->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_txtTotal->installEventFilter(this);
    // The textEdited signal comes from typing and not from setText, so the totals that ShowTotal
    // writes don't count as an edit and raise no question when the box is left.
    connect(m_txtTotal, &QLineEdit::textEdited, this, [this] {
        if (m_totalFocused)
            m_totalEdited = true;
    });

    m_plot = new ForecasterPlot(*this, this);
    m_plot->setGeometry(forecasterRectOf(kPlotLeft, 552, 8052, kPlotHeight));

    m_clickOnChart = new QLabel(u"Click on the chart to change your forecast   "_s, m_plot);
    m_clickOnChart->setObjectName(u"lblClickOnChart"_s);
    m_clickOnChart->setGeometry(forecasterRectOf(0, 1080, 8052, 492));
    m_clickOnChart->setAlignment(Qt::AlignCenter);
    QFont hint(u"Arial"_s, 12);
    hint.setBold(true);
    m_clickOnChart->setFont(hint);
    QPalette light = m_clickOnChart->palette();
    light.setColor(QPalette::WindowText, QColor(0xd4, 0xd4, 0xd4));
    m_clickOnChart->setPalette(light);
    // The hint covers much of the plot, so it has to track the mouse and pass its events through
    // the filter as the bars do; otherwise clicks on the text would be lost.
    m_clickOnChart->setMouseTracking(true);
    m_clickOnChart->installEventFilter(this);

    m_pointMove = new QWidget(m_plot);
    m_pointMove->setObjectName(u"picPointMove"_s);
    m_pointMove->resize(toPixels(kPointWidth), toPixels(kPointHeight));
    m_pointMove->setAutoFillBackground(true);
    QPalette marker = m_pointMove->palette();
    marker.setColor(QPalette::Window, marker.color(QPalette::WindowText));
    m_pointMove->setPalette(marker);
    m_pointMove->hide();

    m_picture2 = new QWidget(this);
    m_picture2->setObjectName(u"Picture2"_s);
    m_picture2->setGeometry(forecasterRectOf(kPlotLeft, 552 + kPlotHeight, 8052, kStripHeight));
}

// Takes columns off the right end and deletes their four widgets, but keeps the first column,
// whose bar finishLayout and plotMouse rely on.
void Forecaster::removeColumns()
{
    while (m_columns.size() > 1) {
        Column column = m_columns.takeLast();
        delete column.bar;
        delete column.point;
        delete column.box;
        delete column.label;
    }
}

// Builds columns up to the count, numbered from 1, reusing the first one if it is there. New boxes
// show 0 and new markers sit at a default height until the next Redraw, so a caller that wants the
// months shown must call it afterwards.
void Forecaster::layOutColumns(int count)
{
    removeColumns();
    QPalette pointColours = palette();
    pointColours.setColor(QPalette::Window, pointColours.color(QPalette::WindowText));
    for (int c = int(m_columns.size()) + 1; c <= count; ++c) {
        Column column;
        const int left = (c - 1) * kBarWidth;
        column.bar = new QLabel(m_plot);
        column.bar->setObjectName(u"picBar"_s);
        column.bar->setProperty("Index", c);
        // The width is the difference of two rounded edges, not a rounded width, so neighbouring
        // bars meet exactly, with no gap or overlap building up across the row. The box and label
        // below use the same sum.
        column.bar->setGeometry(toPixels(left), 0, toPixels(left + kBarWidth) - toPixels(left), toPixels(kBarHeight));
        column.bar->setMouseTracking(true);
        column.bar->installEventFilter(this);
        column.bar->show();

        column.point = new QWidget(m_plot);
        column.point->setObjectName(u"picPoint"_s);
        column.point->setProperty("Index", c);
        column.point->setAutoFillBackground(true);
        column.point->setPalette(pointColours);
        column.point->setCursor(Qt::SizeVerCursor);
        column.point->installEventFilter(this);
        column.pointTop = kPointTop;
        column.point->setGeometry(
            toPixels(left + kPointLeft), toPixels(kPointTop), toPixels(kPointWidth), toPixels(kPointHeight));
        column.point->show();

        column.box = new QLineEdit(u"0"_s, m_picture2);
        column.box->setObjectName(u"txtData"_s);
        column.box->setProperty("Index", c);
        column.box->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        column.box->setGeometry(
            toPixels(left), toPixels(300), toPixels(left + kBarWidth) - toPixels(left), toPixels(312));
        column.box->installEventFilter(this);
        column.box->show();

        column.label = new QLabel(m_picture2);
        column.label->setObjectName(u"lblMonth"_s);
        column.label->setProperty("Index", c);
        column.label->setAlignment(Qt::AlignCenter);
        column.label->setFont(smallFont(true));
        column.label->setGeometry(
            toPixels(left), toPixels(60), toPixels(left + kBarWidth) - toPixels(left), toPixels(192));
        column.label->show();
        m_columns << column;
    }
    // Tab order follows the months from left to right.
    for (qsizetype c = 1; c < m_columns.size(); ++c)
        setTabOrder(m_columns[c - 1].box, m_columns[c].box);
    // Stacking order decides who gets the mouse: the hint lies above the bars, and the markers are
    // raised above the hint so that they can still be dragged.
    m_clickOnChart->raise();
    for (const Column& column : std::as_const(m_columns))
        column.point->raise();
    finishLayout();
    RelabelMonths();
}

// Needs at least one column, because the width comes from the last bar. The size follows the
// columns and the designed height, not the window, so a resize puts the plot back in place without
// stretching it.
void Forecaster::finishLayout()
{
    // The plot reaches the right edge of the last column; the month strip lies under it.
    const int width = m_columns.last().bar->geometry().right() + 1;
    m_plot->setGeometry(m_lblTop->x(), m_lblTop->height(), width, toPixels(kPlotHeight));
    m_picture2->setGeometry(m_plot->x(), m_plot->geometry().bottom() + 1, width, toPixels(kStripHeight));
    m_clickOnChart->resize(qMax(width, toPixels(8052)), m_clickOnChart->height());
    m_plot->update();
}

void Forecaster::RelabelMonths()
{
    // Captions are given to the first twelve columns at most. One subtraction is enough for start
    // months 1 to 12: starting in October, the fourth column is 10 + 4 - 1 = 13, which becomes 1.
    for (int i = 1; i <= 12 && i <= m_columns.size(); ++i) {
        int month = m_startMonth + i - 1;
        if (month > 12)
            month -= 12;
        m_columns[i - 1].label->setText(ForecasterScale::MonthCaption(month, m_useMonthNames));
    }
}

void Forecaster::setStartMonth(qint16 month)
{
    m_startMonth = month;
    RelabelMonths();
}

// A count below 1 is raised to 1, which keeps the first column that the layout depends on.
void Forecaster::setColumns(qint16 columns)
{
    tryStep([&] { layOutColumns(qMax<int>(1, columns)); });
}

void Forecaster::setUseMonthNames(bool on)
{
    m_useMonthNames = on;
    RelabelMonths();
}

QVariant Forecaster::InitArray() const
{
    com::VariantArray array({{1, qint32(m_months.size())}});
    for (qint32 i = 1; i <= m_months.size(); ++i)
        array.at(i) = m_months[i - 1];
    return QVariant::fromValue(array);
}

// Accepts a one-dimensional array or anything that converts to a list; other input leaves the
// months as they are. The columns are rebuilt to match the number of months before Redraw fills
// them, and an empty list still leaves one column.
void Forecaster::setInitArray(const QVariant& months)
{
    QVariantList values;
    if (months.typeId() == qMetaTypeId<com::VariantArray>()) {
        const auto array = months.value<com::VariantArray>();
        if (array.dimensions() != 1)
            return;
        // Positions are kept, counting from 1: an array with bounds 3 to 5 gives five months, the
        // first two of them empty.
        for (qint32 i = 1; i <= array.ubound(); ++i)
            values << (i >= array.lbound() ? array.at(i) : QVariant());
    } else if (months.canConvert<QVariantList>()) {
        values = months.toList();
    } else {
        return;
    }
    m_months = values;
    setColumns(qint16(qMax<qsizetype>(1, values.size())));
    Redraw();
    ShowTotal();
}

// The index counts from 1 and must have both a month and a column, otherwise this raises an error.
// Mouse and focus handlers rely on eventFilter to catch it, so a click on a column without a month
// changes nothing.
void Forecaster::StoreNewValue(qint16 index, double newValue)
{
    if (index < 1 || index > m_months.size() || index > m_columns.size())
        com::raise(com::ComError::SubscriptOutOfRange);
    m_months[index - 1] = newValue;
    Redraw();
    ShowTotal();
}

void Forecaster::setGrowthPercent(const QVariant& growth)
{
    m_growth = ForecasterScale::ClampGrowth(growth);
    m_text1->setText(QString::number(m_growth));
}

// With a bound node, the month texts are written into the nodes already there, and the same node
// is returned; no nodes are added or removed, so the shorter of the two lists sets how many are
// written. Without one, a new r element with one c per month is returned as text. An exception
// gives an empty result.
QVariant Forecaster::DataXML() const
{
    try {
        auto textOf = [this](int i) {
            const QVariant& value = m_months[i];
            return value.typeId() == QMetaType::QString ? value.toString() : com::CStr(value);
        };
        if (!m_boundNode.isNull()) {
            const XmlNode row = firstRow(m_boundNode);
            if (row.isNull())
                return QVariant();
            const QList<XmlNode> nodes = monthNodes(row);
            for (int i = 0; i < nodes.size() && i < m_months.size(); ++i)
                XmlNode(nodes[i]).setText(textOf(i));
            return QVariant::fromValue(m_boundNode);
        }
        // Month texts are escaped, so that any text read from the data goes back as the same text.
        QString text = u"<r>"_s;
        for (int i = 0; i < m_months.size(); ++i)
            text += u"<c>"_s + textOf(i).toHtmlEscaped() + u"</c>"_s;
        return QString(text + u"</r>"_s);
    } catch (const std::exception&) {
        return QVariant();
    }
}

// A node is remembered, so that DataXML later writes into the caller's own document; XML text is
// parsed and only its months are taken. Text that doesn't parse leaves the current months alone.
void Forecaster::setDataXML(const QVariant& data)
{
    try {
        if (data.typeId() == qMetaTypeId<XmlNode>()) {
            m_boundNode = data.value<XmlNode>();
            LoadDataXML(m_boundNode);
            return;
        }
        platform::xml::XmlDocument document;
        if (!document.loadXML(com::CStr(data)))
            return;
        LoadDataXML(document.documentElement());
    } catch (const std::exception&) {
    }
}

void Forecaster::LoadDataXML(const XmlNode& node)
{
    m_useAutoUpdate = false;
    const XmlNode row = firstRow(node);
    if (row.isNull())
        return;
    const QList<XmlNode> nodes = monthNodes(row);
    if (nodes.isEmpty())
        return;
    QVariantList months;
    // Months stay as text here and are turned into numbers on use by numberOf, so DataXML can hand
    // back an unchanged month exactly as it was read.
    for (const XmlNode& month : nodes)
        months << month.text();
    setInitArray(months);
}

void Forecaster::DeserializeResources(const XmlNode& resourceData)
{
    common::ResXMLDeserialize applier;
    applier.Init(this, resourceData, false);
    applier.Go();
}

QList<QWidget*> Forecaster::Controls() const
{
    return findChildren<QWidget*>();
}

// Only the flag changes here; boxes and axis pick it up at the next Redraw. A value that can't be
// converted keeps the earlier setting, and the two setters below work the same way.
void Forecaster::setShowPercent(const QVariant& on)
{
    tryStep([&] { m_showPercent = com::CBool(on); });
}

void Forecaster::setShowDecimal(const QVariant& on)
{
    tryStep([&] { m_showDecimal = com::CBool(on); });
}

void Forecaster::setShowCurrency(const QVariant& on)
{
    tryStep([&] { m_showCurrency = com::CBool(on); });
}

QVariant Forecaster::Execute(const QString&, const QVariant&)
{
    return QVariant();
}

// When there are no months, one empty month per column is added first, so that growth has places
// to fill. A starting value, if given, replaces the first month; without it, growth starts from
// the figures already there.
void Forecaster::ApplyGrowthRate(qint16 growthRatePercent, const QVariant& startingValue)
{
    if (m_months.isEmpty()) {
        for (int i = 0; i < m_columns.size(); ++i)
            m_months << QVariant();
    }
    if (startingValue.isValid() && !com::isMissing(startingValue) && !m_months.isEmpty())
        m_months[0] = startingValue;
    setGrowthPercent(growthRatePercent);
    ApplyGrowth();
}

void Forecaster::setLocaleID(const QString& locale)
{
    if (locale.isEmpty() || locale == m_localeID)
        return;
    m_localeID = locale;
    tryStep([&] { ApplyLocaleResources(this, locale, false); });
}

QString Forecaster::HelpFile() const
{
    return LibraryHelpFile();
}

void Forecaster::setHelpFile(const QString& file)
{
    setLibraryHelpFile(file);
}

QVariantMap Forecaster::WriteProperties() const
{
    return {{u"Columns"_s, Columns()},
            {u"StartMonth"_s, m_startMonth},
            {u"MaxValue"_s, m_axisMaximum},
            {u"NumberTicks"_s, m_valueLines}};
}

// Each value is read in a step of its own, so a bad one leaves that setting alone and the rest
// still load. The start month is stored before the columns are built because building them writes
// the captions. At least one value line is kept, since DrawAxis divides by that number.
void Forecaster::ReadProperties(const QVariantMap& bag)
{
    tryStep([&] { m_startMonth = com::CInt(bag.value(u"StartMonth"_s, 1)); });
    tryStep([&] { setColumns(com::CInt(bag.value(u"Columns"_s, 12))); });
    tryStep([&] { m_axisMaximum = com::CDbl(bag.value(u"MaxValue"_s, 1000)); });
    tryStep([&] { m_valueLines = qMax<int>(1, com::CInt(bag.value(u"NumberTicks"_s, 5))); });
    DrawAxis();
}

double Forecaster::month(int index) const
{
    return index >= 1 && index <= m_months.size() ? numberOf(m_months[index - 1]) : 0;
}

int Forecaster::pointTop(int index) const
{
    return index >= 1 && index <= m_columns.size() ? m_columns[index - 1].pointTop : 0;
}

int Forecaster::plotHeight() const
{
    // The plot keeps its designed height; pixels would round it.
    return kPlotHeight;
}

// The reverse of the placing in Redraw, for an axis whose minimum is zero or below. On an axis
// from 0 to 1000, 625 twips from the top of the 2500 gives 1000 - 1000 * 625 / 2500 = 750; on one
// from -500 to 1000, the bottom edge gives -500.
double Forecaster::valueAt(int twipsFromTop) const
{
    return m_axisMaximum - (std::abs(m_axisMinimum) + m_axisMaximum) * twipsFromTop / double(plotHeight());
}

// Empty months, unreadable text and failed conversions count as 0, so the sums and the drawing
// don't have to check for them.
double Forecaster::numberOf(const QVariant& value) const
{
    if (!value.isValid() || value.isNull())
        return 0;
    if (value.typeId() == QMetaType::QString) {
        double number = 0;
        return platform::sheet::parseNumericText(value.toString(), number) ? number : 0;
    }
    try {
        return com::CDbl(value);
    } catch (const std::exception&) {
        return 0;
    }
}

QString Forecaster::formatNumber(double value, const QString& code) const
{
    return platform::sheet::NumberFormat::format(value, code, QLocale());
}

void Forecaster::Redraw()
{
    // Both extremes start at 0, so zero takes part in choosing the axis even when the months are
    // all positive or all negative.
    double dataMaximum = 0;
    double dataMinimum = 0;
    for (const QVariant& value : std::as_const(m_months)) {
        dataMaximum = qMax(dataMaximum, numberOf(value));
        dataMinimum = qMin(dataMinimum, numberOf(value));
    }
    m_axisMaximum = ForecasterScale::AxisMaximum(dataMaximum);
    m_axisMinimum = ForecasterScale::AxisMinimum(dataMinimum, m_axisMaximum);
    const double span = std::abs(m_axisMinimum) + m_axisMaximum;
    m_largeScale = span / m_valueLines > 5;
    const int height = plotHeight();
    QString format;
    for (int i = 0; i < m_months.size() && i < m_columns.size(); ++i) {
        const double value = numberOf(m_months[i]);
        // Height is measured down from the top: on an axis from 0 to 1000, a month of 750 gives
        // 2500 - 2500 * 750 / 1000 = 625, and its marker's top is 625 - 65 = 560. The qMin on the
        // next line stops a point from going below the plot.
        const int y = int(com::roundHalfEven(height - height * (std::abs(m_axisMinimum) + value) / span));
        m_columns[i].pointTop = qMin(height, y) - kPointHalf;
        placePoint(i);
        double shown = value;
        if (m_showPercent) {
            shown = value * 100;
            format = kDecimal;
        } else {
            format = !m_largeScale || m_showDecimal ? kDecimal : kWhole;
        }
        m_columns[i].box->setText(formatNumber(shown, format));
    }
    m_totalFormat = format;
    // A zero line is needed only when the axis goes below zero; -1 stands for none. From -500 to
    // 1000 it lies at 2500 - 2500 * 500 / 1500, rounded to 1667.
    if (m_axisMinimum < 0)
        m_zeroLine = int(com::roundHalfEven(height - height * std::abs(m_axisMinimum) / span));
    else
        m_zeroLine = -1;
    DrawAxis();
}

void Forecaster::placePoint(int index)
{
    Column& column = m_columns[index];
    const int left = column.bar->x() + toPixels(kPointLeft);
    column.point->move(left, int(std::lround(double(column.pointTop) / kTwipsPerPixel)));
}

// Labels run from the axis minimum at the bottom (k = 0) to the maximum at the top, one more than
// there are value lines: 0 to 1000 with five lines gives steps of 200 and six labels. They are
// created when first needed, then reused, and spare ones are hidden.
void Forecaster::DrawAxis()
{
    const int height = plotHeight();
    const int tick = height / m_valueLines;
    const double step = (std::abs(m_axisMinimum) + m_axisMaximum) / m_valueLines;
    // Worked out here as well as in Redraw, because ReadProperties calls this method directly and
    // FormatValue below depends on the flag.
    m_largeScale = step > 5;
    for (int k = 0; k <= m_valueLines; ++k) {
        if (k >= m_axisLabels.size()) {
            auto* label = new QLabel(this);
            label->setObjectName(u"lblYAxisLabel"_s);
            label->setProperty("Index", k + 1);
            label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
            label->resize(toPixels(kAxisLabelWidth), toPixels(kAxisLabelHeight));
            m_axisLabels << label;
        }
        QLabel* label = m_axisLabels[k];
        const double value = ForecasterScale::RoundAxisValue(k * step + m_axisMinimum);
        label->setText(FormatValue(value));
        label->setToolTip(label->text());
        const int labelHeight = int(std::lround(double(label->height()) * kTwipsPerPixel));
        const int top =
            int(std::lround(double(m_lblTop->height()) * kTwipsPerPixel)) + height - k * tick - labelHeight / 3;
        label->move(0, toPixels(top));
        label->show();
    }
    for (qsizetype k = m_valueLines + 1; k < m_axisLabels.size(); ++k)
        m_axisLabels[k]->hide();
    m_plot->update();
}

QString Forecaster::FormatValue(double value) const
{
    // The decimal setting wins over percent when both are on, and percent labels carry no currency
    // symbol.
    const QString prefix = m_showCurrency ? m_currencySymbol : QString();
    if (m_showDecimal)
        return prefix + formatNumber(value, kDecimalAxis);
    if (m_showPercent)
        return formatNumber(value, kPercentAxis);
    return prefix + formatNumber(value, m_largeScale ? kWholeAxis : kDecimalAxis);
}

void Forecaster::ShowTotal()
{
    // The total of the months as their boxes show them, so that the boxes add up to it.
    double total = 0;
    for (const QVariant& value : std::as_const(m_months))
        total += shownValue(numberOf(value));
    m_txtTotal->setText(formatNumber(total, m_totalFormat));
}

// Percent months are stored as fractions, so two decimals on screen mean four in the value:
// 0.12346 becomes 0.1235, shown as 12.35. The result depends on the scale flag, so Redraw must
// have run for the current months.
double Forecaster::shownValue(double value) const
{
    // As Redraw chooses the boxes' format: percent with two decimals, else whole numbers on a large scale.
    const int decimals = m_showPercent ? 4 : (!m_largeScale || m_showDecimal ? 2 : 0);
    const double scale = std::pow(10.0, decimals);
    return std::round(value * scale) / scale;
}

// The first Redraw settles the scale that shownValue rounds by, and the second shows the rounded
// months. Empty months stay empty. With whole numbers shown and a total of 100 over three equal
// months, rounding gives 33 + 33 + 33 = 99, and the last month becomes 33 + 100 - 99 = 34.
void Forecaster::roundToShown(std::optional<double> total)
{
    Redraw();
    double sum = 0;
    for (QVariant& value : m_months) {
        if (value.isNull())
            continue;
        value = shownValue(numberOf(value));
        sum += value.toDouble();
    }
    // What rounding took from a total typed in goes to the last month, so the months still add up to it.
    if (total && !m_months.isEmpty())
        m_months.last() = shownValue(m_months.last().toDouble() + shownValue(*total) - sum);
    Redraw();
}

// The growth box is read only while the stored rate is 0. Leading zero months are skipped and the
// first other month is the base: at 10 percent, 0, 0, 100 and two more months become 0, 0, 100,
// 110, 121. Rounding comes after the whole chain, so its errors don't compound. If all months are
// zero, none changes.
void Forecaster::ApplyGrowth()
{
    tryStep([&] {
        if (m_growth == 0)
            m_growth = ForecasterScale::ClampGrowth(m_text1->text());
    });
    tryStep([&] {
        const double rate = (m_growth + 100) / 100.0;
        qsizetype first = 0;
        while (first < m_months.size() && numberOf(m_months[first]) == 0)
            ++first;
        for (qsizetype i = first + 1; i < m_months.size(); ++i)
            m_months[i] = rate * numberOf(m_months[i - 1]);
    });
    tryStep([&] { roundToShown(std::nullopt); });
    tryStep([&] { ShowTotal(); });
}

// Spreads the total over one month per column at the stored growth rate, replacing the months. The
// total goes on to roundToShown, so that what rounding takes off is put into the last month.
void Forecaster::AllocateTotal(double total)
{
    QVariantList months;
    for (double value : ForecasterScale::AllocateTotal(total, m_growth, Columns()))
        months << value;
    setInitArray(months);
    roundToShown(total);
    ShowTotal();
}

int Forecaster::twips(double pixels) const
{
    return int(std::lround(pixels * kTwipsPerPixel));
}

// Gives the column number from 1 for a bar, marker or box, and 0 for other objects; callers
// subtract 1 to index the list.
int Forecaster::columnOf(QObject* watched) const
{
    for (int c = 0; c < m_columns.size(); ++c) {
        const Column& column = m_columns[c];
        if (watched == column.bar || watched == column.point || watched == column.box)
            return c + 1;
    }
    return 0;
}

bool Forecaster::eventFilter(QObject* watched, QEvent* event)
{
    try {
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseMove:
            // A press marks the total box as focused as well as FocusIn does, since a click in a
            // box that already has the focus brings no new focus event.
            if (watched == m_txtTotal && event->type() == QEvent::MouseButtonPress)
                m_totalFocused = true;
            if (plotMouse(watched, static_cast<QMouseEvent*>(event)))
                return true;
            break;
        case QEvent::FocusIn:
            if (watched == m_txtTotal) {
                m_totalFocused = true;
            } else if (auto* box = qobject_cast<QLineEdit*>(watched); box && columnOf(box) > 0) {
                // Selecting is put off until the event loop runs again, because the mouse press
                // that gave the focus would otherwise clear the selection. The box is the timer's
                // context, so nothing runs if the columns are rebuilt and the box is deleted
                // first.
                QTimer::singleShot(0, box, &QLineEdit::selectAll);
            }
            break;
        case QEvent::FocusOut:
            if (watched == m_text1)
                growthBoxLeft();
            else if (watched == m_txtTotal)
                totalBoxLeft();
            else if (const int c = columnOf(watched); c > 0)
                monthBoxLeft(c);
            break;
        case QEvent::KeyPress:
            if (watched == m_txtTotal || columnOf(watched) > 0)
                return filterKey(watched, static_cast<QKeyEvent*>(event), watched == m_txtTotal);
            break;
        default:
            break;
        }
    } catch (const std::exception&) {
    }
    return QWidget::eventFilter(watched, event);
}

// Returning true swallows the key. Single ASCII letters are blocked, while digits, signs and
// separators pass. Enter moves the focus on, and the FocusOut that follows is what stores the
// figure.
bool Forecaster::filterKey(QObject*, QKeyEvent* event, bool total)
{
    const QString text = event->text();
    if (text.size() == 1 && text.at(0).isLetter() && text.at(0).unicode() < 128)
        return true;
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        focusNextChild();
        return true;
    }
    if (total && text.size() == 1 && text.at(0) >= u'1' && text.at(0) <= u'9')
        m_totalEdited = true;
    return false;
}

bool Forecaster::plotMouse(QObject* watched, QMouseEvent* event)
{
    const int column = columnOf(watched);
    const bool isPoint = column > 0 && watched == m_columns[column - 1].point;
    const bool isBar = column > 0 && watched == m_columns[column - 1].bar;
    if (!isPoint && !isBar && watched != m_clickOnChart)
        return false;
    const auto* widget = static_cast<QWidget*>(watched);
    // Positions arrive relative to the bar, marker or hint, so they are mapped to the plot, whose
    // top edge is the zero point valueAt measures from.
    const QPointF onPlot = widget->mapTo(m_plot, event->position().toPoint());
    if (isPoint) {
        Column& point = m_columns[column - 1];
        if (event->type() == QEvent::MouseButtonPress && event->button() == Qt::LeftButton) {
            m_dragging = column;
            QPalette colours = point.point->palette();
            colours.setColor(QPalette::Window, palette().color(QPalette::Base));
            point.point->setPalette(colours);
            m_pointMove->setGeometry(point.point->geometry());
            m_pointMove->show();
            point.point->raise();
            return true;
        }
        if (event->type() == QEvent::MouseMove && (event->buttons() & Qt::LeftButton) && m_dragging == column) {
            // The marker is centred on the pointer and only its position changes during the drag;
            // the month itself is stored on release, so the axis doesn't rescale under the mouse.
            point.pointTop = twips(onPlot.y()) - kPointHalf;
            placePoint(column - 1);
            m_plot->update();
            return true;
        }
        if (event->type() == QEvent::MouseButtonRelease && event->button() == Qt::LeftButton && m_dragging == column) {
            // The drag is ended and the colours are put back before storing, because StoreNewValue
            // may throw and must not leave a drag in progress.
            m_dragging = 0;
            QPalette colours = point.point->palette();
            colours.setColor(QPalette::Window, palette().color(QPalette::WindowText));
            point.point->setPalette(colours);
            m_pointMove->hide();
            StoreNewValue(qint16(column), valueAt(point.pointTop + kPointHalf));
            return true;
        }
        return false;
    }
    if (event->type() == QEvent::MouseMove) {
        m_lastY = twips(onPlot.y());
        if (watched == m_clickOnChart)
            m_lastX = twips(event->position().x());
        return false;
    }
    if (event->type() == QEvent::MouseButtonRelease && event->button() == Qt::LeftButton) {
        m_lastY = twips(onPlot.y());
        if (isBar) {
            StoreNewValue(qint16(column), valueAt(m_lastY));
        } else {
            m_lastX = twips(event->position().x());
            // The hint spans the columns, so the column is found from x. The bar's real pixel
            // width is converted back to keep in step with the screen: if that came to 672 twips,
            // x = 1400 would give 1400 / 672 + 1 = 3 in whole numbers.
            const int barWidth = twips(m_columns.first().bar->width());
            StoreNewValue(qint16(m_lastX / barWidth + 1), valueAt(m_lastY));
        }
        return true;
    }
    return false;
}

// Text that isn't a number is dropped, and Redraw puts the month's own figure back. In percent
// mode the box shows a hundred times the month, so 25 is stored as 0.25. A box with no month
// behind it is ignored.
void Forecaster::monthBoxLeft(int index)
{
    QLineEdit* box = m_columns[index - 1].box;
    double value = 0;
    if (!platform::sheet::parseNumericText(box->text(), value)) {
        Redraw();
        return;
    }
    if (m_showPercent)
        value /= 100;
    if (index <= m_months.size())
        StoreNewValue(qint16(index), value);
}

void Forecaster::growthBoxLeft()
{
    setGrowthPercent(m_text1->text());
}

void Forecaster::totalBoxLeft()
{
    // Both flags are needed, so passing through the box without typing asks nothing. They are
    // cleared before the question, so a further FocusOut doesn't ask again.
    const bool allocate = m_totalEdited && m_totalFocused;
    m_totalFocused = false;
    if (!allocate)
        return;
    m_totalEdited = false;
    QString text = m_txtTotal->text().remove(u'$');
    if (!m_currencySymbol.isEmpty())
        text.remove(m_currencySymbol);
    m_txtTotal->setText(formatNumber(ForecasterScale::LeadingNumber(text.remove(u',')), m_totalFormat));
    // The question is handed on to run after the event rather than opening a dialog inside the
    // focus change that is still being handled.
    platform::html::SyncWait::afterEvent(this, [this] { askToAllocateTotal(); });
}

// By the time this runs the control may be hidden, and then nothing is asked or changed. Any
// answer but Yes puts the sum of the months back in the box in place of the typed figure.
void Forecaster::askToAllocateTotal()
{
    if (!isVisible())
        return;
    ToolMessage question;
    question.title = u"Allocate Forecast Total amount?"_s;
    question.prompt = u"Do you want to allocate the Forecast Total amount, using the Growth Rate percentage, to "
                      u"the month columns below?"_s;
    question.buttons = ToolMessage::Buttons::YesNo;
    question.owner = this;
    if (ToolHooks::ask(question) == ToolAnswer::Yes)
        AllocateTotal(ForecasterScale::LeadingNumber(m_txtTotal->text().remove(u',')));
    else
        ShowTotal();
}

void Forecaster::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    tryStep([&] { finishLayout(); });
}

} // namespace WXN8_Workbook
