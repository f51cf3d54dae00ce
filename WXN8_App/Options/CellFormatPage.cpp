/*
 * Edits one cell format directly on the sample cell of a small embedded sheet, which holds the
 * format so that no second copy has to be kept in step. Reads and writes of the whole format pass
 * through sample() and setSample(), which select the sample cell, act on the selection and then
 * move it out of view. The XML text, the format object and the font description are all derived
 * from what sample() returns. Each button handler raises DirtyChanged before its dialog opens, so
 * the signal also comes when the user cancels.
 */
#include "WXN8_App/Options/CellFormatPage.h"

#include "WXN8_Workbook/helper/WorkbookHelper.h"
#include "platform/sheet/Book.h"
#include "platform/sheet/View.h"
#include "platform/sheet/grid/FormatCellsDialog.h"
#include "platform/sheet/grid/GridWidget.h"
#include "platform/xml/XmlDocument.h"

#include <QtWidgets/QColorDialog>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>

#include <cmath>

using namespace Qt::Literals::StringLiterals;
using platform::sheet::FormatChange;

namespace WXN8_App::Options {

namespace {

// The sample sits in the second row and column, so that row 1 and column 1, which the constructor
// sizes on their own, lie before it as a margin.
constexpr int SampleRow = 2;
constexpr int SampleCol = 2;
// This cell must stay beyond what the 230 by 50 grid can show, otherwise the selection mark would
// appear next to the sample.
constexpr int ParkRow = 60;
constexpr int ParkCol = 30;
// This is 0xFFFFFF, with all three colour bytes at 255. chooseBackground compares with it to
// decide between a fill and none.
constexpr quint32 White = 16777215;

// The chooser is a function-local static, shared by all pages. While it is empty, chooseBackground
// opens QColorDialog instead.
CellFormatPage::ColorChooser& colorChooser()
{
    static CellFormatPage::ColorChooser installed;
    return installed;
}

// Red is the lowest byte and blue the third: 255 gives pure red, 16711680 pure blue. Bits above
// the third byte are ignored.
QColor fromBgr(quint32 value)
{
    return QColor(int(value & 0xFF), int((value >> 8) & 0xFF), int((value >> 16) & 0xFF));
}

// The inverse of fromBgr; alpha is dropped. Red 255, green 128, blue 0 gives 255 + 128 * 256 =
// 33023.
quint32 toBgr(const QColor& color)
{
    return quint32(color.red()) | (quint32(color.green()) << 8) | (quint32(color.blue()) << 16);
}

QString flag(bool on)
{
    return on ? u"True"_s : u"False"_s;
}

QString q(const QString& value)
{
    return u"\""_s + value + u"\""_s;
}

QString n(qint64 value)
{
    return q(QString::number(value));
}

} // namespace

CellFormatPage::CellFormatPage(QWidget* parent) : QWidget(parent)
{
    // The view has to exist before the grid, which receives only a raw pointer to it; ownership
    // stays with m_view.
    m_view = std::make_unique<platform::sheet::View>(std::make_shared<platform::sheet::Book>());
    m_grid = new platform::sheet::grid::GridWidget(m_view.get(), this);
    m_grid->setObjectName(u"F1Book1"_s);
    m_grid->setShowRowHeadings(false);
    m_grid->setShowColumnHeadings(false);
    m_grid->setFixedSize(230, 50);
    m_grid->setFocusPolicy(Qt::NoFocus);
    m_view->setRowHeight(1, 200);
    m_view->setColWidth(1, 400);
    m_view->setColWidth(SampleCol, 4000);
    m_view->setTextRC(SampleRow, SampleCol, u"AaBbYyZz"_s);
    m_view->setShowTabs(false);
    m_grid->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_grid->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_grid->syncTabs();
    parkSelection();
    m_description = new QLabel(this);
    m_description->setObjectName(u"lblFontDescription"_s);
    auto* background = new QPushButton(tr("Background &color..."), this);
    background->setObjectName(u"cmdBackground"_s);
    auto* borders = new QPushButton(tr("&Borders..."), this);
    borders->setObjectName(u"cndBorders"_s);
    auto* font = new QPushButton(tr("&Modify Font..."), this);
    font->setObjectName(u"cmdModifyFont"_s);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(background);
    buttons->addWidget(borders);
    buttons->addWidget(font);
    buttons->addStretch();
    auto* layout = new QGridLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_grid, 0, 0);
    layout->addWidget(m_description, 0, 1);
    layout->addLayout(buttons, 1, 0, 1, 2);
    layout->setColumnStretch(1, 1);
    layout->setRowStretch(2, 1);
    connect(background, &QPushButton::clicked, this, &CellFormatPage::chooseBackground);
    connect(borders, &QPushButton::clicked, this, &CellFormatPage::editBorders);
    connect(font, &QPushButton::clicked, this, &CellFormatPage::modifyFont);
    // This comes last because the description is read back from the sample cell, so the view must
    // be set up and the label created.
    m_description->setText(FontDescription());
}

CellFormatPage::~CellFormatPage()
{
    // The grid points into the view that m_view owns. Members are destroyed before the QWidget
    // base deletes its children, so without this explicit delete the grid would outlive its view.
    delete m_grid;
    m_grid = nullptr;
}

void CellFormatPage::setColorChooser(ColorChooser chooser)
{
    colorChooser() = std::move(chooser);
}

// Reads back the property that setShowGridLines stores on the grid. A property that does not exist
// gives an invalid variant, which counts as false.
bool CellFormatPage::ShowGridLines() const
{
    return m_grid->property("ShowGridLines").toBool();
}

void CellFormatPage::setShowGridLines(bool show)
{
    m_grid->setShowGridLines(show);
    m_grid->setProperty("ShowGridLines", show);
}

// GetCellFormat takes no cell and works on the selection, so the sample has to be selected first.
// The method can be const although it moves the selection, because the view is reached through a
// pointer.
FormatChange CellFormatPage::sample() const
{
    m_view->SetSelection(SampleRow, SampleCol, SampleRow, SampleCol);
    FormatChange format = m_view->GetCellFormat();
    parkSelection();
    return format;
}

void CellFormatPage::setSample(const FormatChange& format)
{
    // The selection must be moved before the format is set, or the format would land on the parked
    // cell.
    m_view->SetSelection(SampleRow, SampleCol, SampleRow, SampleCol);
    m_view->SetCellFormat(format);
    parkSelection();
    m_grid->viewport()->update();
}

void CellFormatPage::parkSelection() const
{
    // The sample shows no selection mark: the selection rests on a cell out of sight.
    m_view->SetSelection(ParkRow, ParkCol, ParkRow, ParkCol);
}

// An empty font name or a size that is not positive means none is set on the cell, and the book's
// default stands in. The size is shown in whole points, with halves going to the even number under
// the default rounding mode: 10.5 reads "10pt" and 11.5 reads "12pt".
QString CellFormatPage::FontDescription() const
{
    const FormatChange format = sample();
    const auto& values = format.values();
    QString style = u"Normal"_s;
    if (values.bold && values.italic)
        style = u"BoldItalic"_s;
    else if (values.bold)
        style = u"Bold"_s;
    else if (values.italic)
        style = u"Italic"_s;
    const QString name = values.fontName.isEmpty() ? m_view->book().defaultFontName() : values.fontName;
    const double size = values.fontSize > 0 ? values.fontSize : m_view->book().defaultFontSize();
    return name + u", "_s + style + u", "_s + QString::number(qint64(std::nearbyint(size))) + u"pt"_s;
}

// Uses the same fallbacks as FontDescription, so the element carries the book's default name and
// size when the cell has none of its own. Colours and border styles are written as decimal
// numbers. The blank after "bottom=" and "crbottom=" is allowed by XML.
QString CellFormatPage::SerializeCellFormat(const QString& styleId) const
{
    const FormatChange format = sample();
    const auto& v = format.values();
    const QString name = v.fontName.isEmpty() ? m_view->book().defaultFontName() : v.fontName;
    const double size = v.fontSize > 0 ? v.fontSize : m_view->book().defaultFontSize();
    const auto style = [&](int side) { return n(qint64(v.borders[size_t(side)].style)); };
    const auto color = [&](int side) { return n(qint64(v.borders[size_t(side)].color)); };
    // Sides: 0 top, 1 left, 2 bottom, 3 right.
    return u"<cellFormat styleid="_s + q(styleId) + u">\r\n"_s + u"<font name="_s + q(name) + u" size="_s +
           n(qint64(std::nearbyint(size))) + u" color="_s + n(qint64(v.fontColor)) + u" bold="_s + q(flag(v.bold)) +
           u" italic="_s + q(flag(v.italic)) + u"/>\r\n"_s + u"<border "_s + u" left="_s + style(1) + u" right="_s +
           style(3) + u" top="_s + style(0) + u" bottom= "_s + style(2) + u"\r\n"_s + u" crleft="_s + color(1) +
           u" crright="_s + color(3) + u" crtop="_s + color(0) + u" crbottom= "_s + color(2) + u"/>\r\n"_s +
           u"<pattern fill="_s + n(v.pattern) + u" crforeground="_s + n(qint64(v.patternForeground)) +
           u" crbackground="_s + n(qint64(v.patternBackground)) + u"/>\r\n"_s + u"</cellFormat>"_s;
}

void CellFormatPage::DeserializeCellFormat(const QString& xml)
{
    // Starting from the present format is what lets attributes missing from the element keep their
    // values. Text that does not parse skips the block below, and the same format is written back.
    FormatChange format = sample();
    platform::xml::XmlDocument document;
    if (document.loadXML(xml) && !document.documentElement().isNull()) {
        // ApplyFormatXML takes the text itself; the parsed document serves as the check above and
        // for the loop below. The loop must run afterwards, because its reading of bold and italic
        // has the last word: bold="1" ends as not bold, while an absent attribute leaves the value
        // alone.
        WXN8_Workbook::WorkbookHelper::ApplyFormatXML(xml, format);
        // Only "true" in any letter case is bold or italic here.
        for (auto child = document.documentElement().firstChild(); !child.isNull(); child = child.nextSibling()) {
            if (!child.isElement() || child.nodeName() != u"font"_s)
                continue;
            if (child.hasAttribute(u"bold"_s))
                format.setBold(child.attribute(u"bold"_s).compare(u"true"_s, Qt::CaseInsensitive) == 0);
            if (child.hasAttribute(u"italic"_s))
                format.setItalic(child.attribute(u"italic"_s).compare(u"true"_s, Qt::CaseInsensitive) == 0);
        }
    }
    setSample(format);
    m_description->setText(FontDescription());
}

FormatChange CellFormatPage::CellFormatObject() const
{
    FormatChange format = sample();
    // Only the returned copy is changed; the sample cell keeps its own protection flags.
    format.setHidden(false);
    format.setLocked(false);
    return format;
}

void CellFormatPage::SetCellFormatObject(const FormatChange& format)
{
    setSample(format);
}

void CellFormatPage::chooseBackground()
{
    FormatChange format = sample();
    emit DirtyChanged();
    quint32 color = format.values().patternForeground;
    bool chosen = false;
    if (colorChooser()) {
        chosen = colorChooser()(color, this);
    } else {
        const QColor picked = QColorDialog::getColor(fromBgr(color), this);
        chosen = picked.isValid();
        if (chosen)
            color = toBgr(picked);
    }
    // An installed chooser receives the colour by reference and may have altered it before
    // returning false, so the old value is put back.
    if (!chosen)
        color = format.values().patternForeground;
    // White stands for no fill: 16777215 gives pattern 0, while another colour such as 255 gives
    // pattern 1. The pattern's background colour is carried over.
    format.setPattern(color == White ? 0 : 1, color, format.values().patternBackground);
    setSample(format);
}

void CellFormatPage::editBorders()
{
    emit DirtyChanged();
    // FormatBorderDlg is given no cell, so the sample must be the selection while it runs and is
    // parked again only afterwards.
    m_view->SetSelection(SampleRow, SampleCol, SampleRow, SampleCol);
    m_grid->FormatBorderDlg();
    parkSelection();
}

void CellFormatPage::modifyFont()
{
    emit DirtyChanged();
    m_view->SetSelection(SampleRow, SampleCol, SampleRow, SampleCol);
    // Becomes true only once apply() has returned. If the dialog or apply() throws a
    // std::exception, the rounding below is skipped, but the selection is still parked and the
    // description refreshed.
    bool chosen = false;
    try {
        // The grid's font dialog on the sample; colour, underline and strike-through only with effects.
        platform::sheet::grid::FormatCellsDialog dialog(
            *m_view, platform::sheet::grid::FormatCellsDialog::FontPage, this);
        dialog.setFontEffectsShown(m_allowEffects);
        if (dialog.exec() == QDialog::Accepted) {
            dialog.apply();
            chosen = true;
        }
    } catch (const std::exception&) {
    }
    parkSelection();
    if (chosen) {
        // Whole points only, halves to the even one.
        FormatChange format = sample();
        if (format.values().fontSize > 0) {
            // Only the rounded size is put into a fresh change, instead of writing back the whole
            // format just read. A choice of 10.5 becomes 10, and 11.5 becomes 12. A size that is
            // not positive is left for the book's default.
            FormatChange size;
            size.setFontSize(std::nearbyint(format.values().fontSize));
            setSample(size);
        }
    }
    m_grid->viewport()->update();
    m_description->setText(FontDescription());
}

} // namespace WXN8_App::Options
