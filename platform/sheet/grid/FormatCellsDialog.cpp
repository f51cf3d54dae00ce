/*
 * Edits the format of a view's selection on up to six tab pages. The constructor takes the
 * selection's format as the starting point and builds the requested pages from it, showing a
 * property on which the cells differ as blank or partially checked. Each control is later compared
 * with its start, so change() collects just what the user altered and mixed properties survive
 * untouched. apply() sends that change to the view and then handles the borders side by side, as
 * they are not part of change().
 */
#include "platform/sheet/grid/FormatCellsDialog.h"

#include "platform/draw/FontFamilies.h"

#include "platform/sheet/grid/GridDialogs.h"
#include "platform/sheet/grid/GridFormat.h"
#include "platform/sheet/grid/GridPainter.h"
#include "platform/sheet/grid/GridResources.h"
#include "platform/sheet/Book.h"
#include "platform/sheet/NumberFormat.h"
#include "platform/sheet/View.h"

#include <QtGui/QPixmap>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QDoubleSpinBox>
#include <QtWidgets/QFormLayout>
#include <QtWidgets/QDialogButtonBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QTabWidget>
#include <QtWidgets/QVBoxLayout>

namespace platform::sheet::grid {

namespace {

// The list need not be complete: the combo box is editable, and buildNumberPage adds the
// selection's own code when it is not here.
const char16_t* const kNumberFormats[] = {u"General", u"0", u"0.00", u"#,##0", u"#,##0.00",
    u"$#,##0_);[Red]($#,##0)", u"$#,##0.00_);[Red]($#,##0.00)", u"0%", u"0.00%", u"0.00E+00", u"m/d/yy",
    u"d-mmm-yy", u"mmm-yy", u"h:mm AM/PM", u"@"};

// A colour on offer: the resource key of its label and the value stored in the format.
struct NamedColor
{
    const char16_t* id;
    // Red is in the low byte and blue in the high one, so 0x0000FF is red and 0xFF0000 is blue.
    quint32 bgr;
};
const NamedColor kColors[] = {{u"color_black", 0x000000}, {u"color_white", 0xFFFFFF}, {u"color_red", 0x0000FF},
    {u"color_green", 0x008000}, {u"color_blue", 0xFF0000}, {u"color_yellow", 0x00FFFF},
    {u"color_darkblue", 0x800000}, {u"color_grey", 0xC0C0C0}, {u"color_lightblue", 0xFFCC99},
    {u"color_lightyellow", 0xCCFFFF}, {u"color_darkred", 0x000080}, {u"color_orange", 0x0099FF}};

// The order is part of the logic: an item's index plus 1 is cast to HorizontalAlign, so
// "align_center" at index 2 stands for value 3. A new entry in the middle would shift the meaning
// of those after it.
const char16_t* const kHorizontal[] = {u"align_general", u"align_left", u"align_center", u"align_right",
    u"align_fill", u"align_justify", u"align_centeracross"};
// Bound to VerticalAlign in the same way, index plus 1.
const char16_t* const kVertical[] = {u"align_top", u"align_middle", u"align_bottom"};
// The index is cast to BorderStyle with no offset. "border_none" has to stay first, since apply()
// takes an index above 0 to mean that a line is drawn.
const char16_t* const kBorderStyles[] = {u"border_none", u"border_thin", u"border_medium", u"border_dashed",
    u"border_dotted", u"border_thick", u"border_double", u"border_hair"};
// The position is the side number used for the format's borders, the property bits and
// applyBorder. kBorderNames must keep the same order.
const char16_t* const kBorderSides[] = {u"border_top", u"border_left", u"border_bottom", u"border_right"};
const char16_t* const kBorderNames[] = {u"cboBorderTop", u"cboBorderLeft", u"cboBorderBottom", u"cboBorderRight"};
// The index itself is stored as the pattern number, so entries may not be reordered.
const char16_t* const kPatterns[] = {u"pattern_none", u"pattern_solid", u"pattern_50", u"pattern_25",
    u"pattern_75", u"pattern_horizontal", u"pattern_vertical", u"pattern_updiagonal", u"pattern_downdiagonal",
    u"pattern_grid", u"pattern_crosshatch"};

QString text(const char16_t* id)
{
    return gridText(QString::fromUtf16(id));
}

// When the cells differ (isSet false) the box starts partially checked and stays tristate, so the
// user can return to "leave as is". When they agree, the third state is not offered.
QCheckBox* checkBox(const QString& name, const char16_t* id, bool isSet, bool on)
{
    auto* box = new QCheckBox(text(id));
    box->setObjectName(name);
    box->setTristate(!isSet);
    box->setCheckState(!isSet ? Qt::PartiallyChecked : on ? Qt::Checked : Qt::Unchecked);
    return box;
}

/** The check box's new value when the user settled it, else nothing. */
bool settled(const QCheckBox* box, bool startSet, bool startOn, bool& on)
{
    // The box is null if its page was not built, and partially checked means the cells keep their
    // differing values.
    if (!box || box->checkState() == Qt::PartiallyChecked)
        return false;
    // The output is written even when the result is false, so callers may use it only after true.
    on = box->checkState() == Qt::Checked;
    // From a mixed start either answer is a change, because some cells have the other value; from
    // a uniform start only a flip is. A box that began checked and ends checked gives false.
    return !startSet || on != startOn;
}

/** The combo box's index when the user changed it from where it started. */
bool changedIndex(const QComboBox* box, int& index)
{
    // Index -1 is a mixed property nobody touched. If the start was -1 and the user picks item 0,
    // the indexes differ and the choice counts; on false the caller's index is left alone.
    if (!box || box->currentIndex() < 0 || box->currentIndex() == box->property("start").toInt())
        return false;
    index = box->currentIndex();
    return true;
}

// Call this after the initial index is set: changedIndex compares with the value recorded here.
void markStart(QComboBox* box)
{
    box->setProperty("start", box->currentIndex());
}

} // namespace

// The pages argument is a bit mask, so several pages can be combined. The controls of pages left
// out are not created, which change(), apply() and setFontEffectsShown allow for by testing
// pointers.
FormatCellsDialog::FormatCellsDialog(View& view, int pages, QWidget* parent)
    : QDialog(parent)
    , m_view(view)
    , m_start(view.GetCellFormat())
{
    setObjectName(QStringLiteral("frmFormatCells"));
    // True for exactly one page; a combination such as NumberPage | FontPage equals none of these
    // constants. A lone page has its tab bar hidden below.
    const bool single = pages == NumberPage || pages == AlignmentPage || pages == FontPage || pages == BorderPage
        || pages == PatternPage || pages == ProtectionPage;
    // Combinations, and the protection page on its own, take the general title.
    setWindowTitle(text(pages == NumberPage ? u"title_number"
            : pages == AlignmentPage        ? u"title_alignment"
            : pages == BorderPage           ? u"title_border"
            : pages == PatternPage          ? u"title_pattern"
            : pages == FontPage             ? u"title_font"
                                            : u"title_formatcells"));
    m_tabs = new QTabWidget(this);
    m_tabs->setObjectName(QStringLiteral("tabPages"));
    // Without scroll buttons the tab bar asks for room for all its tabs, which widens the dialog
    // instead of hiding some.
    m_tabs->setUsesScrollButtons(false);
    if (pages & NumberPage)
        buildNumberPage();
    if (pages & AlignmentPage)
        buildAlignmentPage();
    if (pages & FontPage)
        buildFontPage();
    if (pages & BorderPage)
        buildBorderPage();
    if (pages & PatternPage)
        buildPatternPage();
    if (pages & ProtectionPage)
        buildProtectionPage();
    m_tabs->tabBar()->setVisible(!single);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_tabs);
    layout->addWidget(dialogButtons(this));
}

// Each item carries its colour as item data, so callers read the colour from the item and not from
// its position in kColors.
QComboBox* FormatCellsDialog::colorCombo(const QString& name, bool isSet, quint32 color)
{
    auto* box = new QComboBox;
    box->setObjectName(name);
    for (const NamedColor& c : kColors) {
        QPixmap swatch(16, 12);
        swatch.fill(GridPainter::colorOf(c.bgr));
        box->addItem(QIcon(swatch), text(c.id), c.bgr);
    }
    box->setCurrentIndex(isSet ? box->findData(color) : -1);
    // A colour outside the list gets an item of its own. With the 12 listed colours it lands at
    // index 12 and becomes the starting choice, so an untouched box does not alter the colour.
    if (isSet && box->currentIndex() < 0) {
        QPixmap swatch(16, 12);
        swatch.fill(GridPainter::colorOf(color));
        box->addItem(QIcon(swatch), text(u"color_custom"), color);
        box->setCurrentIndex(box->count() - 1);
    }
    // Has to come after the custom item is selected; otherwise that item would look like a choice
    // by the user.
    markStart(box);
    return box;
}

void FormatCellsDialog::buildNumberPage()
{
    auto* page = new QWidget;
    auto* form = new QFormLayout(page);
    m_numberFormat = new QComboBox;
    m_numberFormat->setObjectName(QStringLiteral("cboNumberFormat"));
    m_numberFormat->setEditable(true);
    for (const char16_t* code : kNumberFormats)
        m_numberFormat->addItem(QString::fromUtf16(code));
    // An empty text stands for cells with differing codes, and change() ignores it.
    const QString current = m_start.isSet(FormatChange::NumberFormat) ? m_start.values().numberFormat : QString();
    if (!current.isEmpty() && m_numberFormat->findText(current) < 0)
        m_numberFormat->addItem(current);
    // Filling the list made the first item current, so a mixed selection has to go back to -1
    // explicitly. The text is set as well because the box is editable.
    m_numberFormat->setCurrentIndex(current.isEmpty() ? -1 : m_numberFormat->findText(current));
    m_numberFormat->setCurrentText(current);
    m_sample = new QLabel;
    m_sample->setObjectName(QStringLiteral("lblSample"));
    m_sample->setFrameShape(QFrame::StyledPanel);
    m_sample->setMinimumWidth(200);
    form->addRow(text(u"label_numberformat"), m_numberFormat);
    form->addRow(text(u"label_sample"), m_sample);
    connect(m_numberFormat, &QComboBox::currentTextChanged, this, &FormatCellsDialog::updateSample);
    // The signal was connected after the text was set, so the first sample has to be drawn by
    // hand.
    updateSample();
    m_tabs->addTab(page, text(u"page_number"));
}

// Previews the code on the active cell alone, whatever the size of the selection. It runs at each
// change of the text, including half-typed codes.
void FormatCellsDialog::updateSample()
{
    const Value value = m_view.book().value(m_view.CurrentSheet(), m_view.ActiveRow(), m_view.ActiveCol());
    // An emptied field is previewed as General, though change() treats it as no change.
    const QString code = m_numberFormat->currentText().isEmpty() ? QStringLiteral("General")
                                                                 : m_numberFormat->currentText();
    const NumberFormat format(code);
    // An empty cell is shown with 1234.5 so that the code has something to act on: "0.00" gives
    // 1234.50. Values that are neither number, text nor empty are shown without the code.
    m_sample->setText(value.isNumber() ? format.format(value.number())
            : value.isText()           ? format.formatText(value.text())
            : value.isEmpty()          ? format.format(1234.5)
                                       : value.toText());
}

void FormatCellsDialog::buildAlignmentPage()
{
    const CellFormat& v = m_start.values();
    auto* page = new QWidget;
    auto* form = new QFormLayout(page);
    m_horizontal = new QComboBox;
    m_horizontal->setObjectName(QStringLiteral("cboHorizontal"));
    for (const char16_t* id : kHorizontal)
        m_horizontal->addItem(text(id));
    // The stored alignments count from 1 and the items from 0; change() adds the 1 back. Value 1
    // selects item 0, and a mixed selection shows -1.
    m_horizontal->setCurrentIndex(m_start.isSet(FormatChange::Horizontal) ? int(v.horizontal) - 1 : -1);
    markStart(m_horizontal);
    m_vertical = new QComboBox;
    m_vertical->setObjectName(QStringLiteral("cboVertical"));
    for (const char16_t* id : kVertical)
        m_vertical->addItem(text(id));
    m_vertical->setCurrentIndex(m_start.isSet(FormatChange::Vertical) ? int(v.vertical) - 1 : -1);
    markStart(m_vertical);
    m_wrap = checkBox(QStringLiteral("chkWrapText"), u"label_wrap", m_start.isSet(FormatChange::WrapText), v.wrapText);
    form->addRow(text(u"label_horizontal"), m_horizontal);
    form->addRow(text(u"label_vertical"), m_vertical);
    form->addRow(m_wrap);
    m_tabs->addTab(page, text(u"page_alignment"));
}

void FormatCellsDialog::buildFontPage()
{
    const CellFormat& v = m_start.values();
    auto* page = new QWidget;
    auto* form = new QFormLayout(page);
    m_fontName = new QComboBox;
    m_fontName->setObjectName(QStringLiteral("cboFontName"));
    m_fontName->setEditable(true);
    m_fontName->addItems(platform::draw::installedFamilies());
    // An empty font name in the format means the book's default, which is shown by its real name.
    // A mixed selection shows an empty text.
    const QString name = !m_start.isSet(FormatChange::FontName) ? QString()
        : v.fontName.isEmpty()                                  ? m_view.book().defaultFontName()
                                                                : v.fontName;
    m_fontName->setCurrentText(name);
    // The shown name is recorded, not the stored one, so a cell on the default font does not get
    // that font written explicitly. Text is compared because a typed name need not change the
    // index.
    m_fontName->setProperty("start", name);
    m_fontSize = new QDoubleSpinBox;
    m_fontSize->setObjectName(QStringLiteral("spnFontSize"));
    // The minimum 0 is reserved for "sizes differ"; change() skips it, so it cannot reach a cell.
    m_fontSize->setRange(0, 409);
    m_fontSize->setDecimals(1);
    // A spin box shows this text at its minimum, making 0 look blank. It is a space because an
    // empty string would switch the feature off.
    m_fontSize->setSpecialValueText(QStringLiteral(" "));
    const double size = !m_start.isSet(FormatChange::FontSize) ? 0
        : v.fontSize > 0                                       ? v.fontSize
                                                               : m_view.book().defaultFontSize();
    m_fontSize->setValue(size);
    m_fontSize->setProperty("start", size);
    m_bold = checkBox(QStringLiteral("chkBold"), u"label_bold", m_start.isSet(FormatChange::Bold), v.bold);
    m_italic = checkBox(QStringLiteral("chkItalic"), u"label_italic", m_start.isSet(FormatChange::Italic), v.italic);
    m_underline = checkBox(
        QStringLiteral("chkUnderline"), u"label_underline", m_start.isSet(FormatChange::Underline), v.underline);
    m_strikeout = checkBox(
        QStringLiteral("chkStrikeout"), u"label_strikeout", m_start.isSet(FormatChange::StrikeOut), v.strikeout);
    m_fontColor = colorCombo(QStringLiteral("cboFontColor"), m_start.isSet(FormatChange::FontColor), v.fontColor);
    form->addRow(text(u"label_fontname"), m_fontName);
    form->addRow(text(u"label_fontsize"), m_fontSize);
    form->addRow(m_bold);
    form->addRow(m_italic);
    form->addRow(m_underline);
    form->addRow(m_strikeout);
    form->addRow(text(u"label_color"), m_fontColor);
    // Kept so that setFontEffectsShown can hide whole rows, labels included.
    m_fontForm = form;
    m_tabs->addTab(page, text(u"page_font"));
}

void FormatCellsDialog::buildBorderPage()
{
    const CellFormat& v = m_start.values();
    auto* page = new QWidget;
    auto* form = new QFormLayout(page);
    // One colour box serves all four sides. It starts with the first side, in the order top, left,
    // bottom, right, that is uniform and has a line: with no top line, a red left and a blue
    // right, it shows red.
    quint32 color = 0;
    bool colorSet = false;
    for (int side = 0; side < 4; ++side) {
        auto* box = new QComboBox;
        box->setObjectName(QString::fromUtf16(kBorderNames[side]));
        for (const char16_t* id : kBorderStyles)
            box->addItem(text(id));
        // Relies on the four border properties being consecutive bits starting at BorderTop: side
        // 2, the bottom, is BorderTop shifted by 2.
        const bool set = m_start.isSet(FormatChange::Property(FormatChange::BorderTop << side));
        box->setCurrentIndex(set ? int(v.borders[side].style) : -1);
        markStart(box);
        if (set && v.borders[side].style != BorderStyle::None && !colorSet) {
            color = v.borders[side].color;
            colorSet = true;
        }
        // The four boxes are filled together, so apply() can test the first one to learn whether
        // the page exists.
        m_borderStyle[size_t(side)] = box;
        form->addRow(text(kBorderSides[side]), box);
    }
    // Passed as set even when no side has a line, which makes black the start; a colour is
    // therefore selected at all times and apply() can read it directly.
    m_borderColor = colorCombo(QStringLiteral("cboBorderColor"), true, colorSet ? color : 0);
    form->addRow(text(u"label_color"), m_borderColor);
    m_tabs->addTab(page, text(u"page_border"));
}

void FormatCellsDialog::buildPatternPage()
{
    const CellFormat& v = m_start.values();
    auto* page = new QWidget;
    auto* form = new QFormLayout(page);
    m_pattern = new QComboBox;
    m_pattern->setObjectName(QStringLiteral("cboPattern"));
    for (const char16_t* id : kPatterns)
        m_pattern->addItem(text(id));
    // A stored pattern past the end of the list selects the last item: 14 would become 10. Without
    // the limit the index would be out of range.
    m_pattern->setCurrentIndex(m_start.isSet(FormatChange::Pattern) ? qMin(int(v.pattern), m_pattern->count() - 1) : -1);
    markStart(m_pattern);
    m_patternColor = colorCombo(QStringLiteral("cboPatternColor"), m_start.isSet(FormatChange::PatternForeground),
        v.patternForeground);
    m_patternBackground = colorCombo(QStringLiteral("cboPatternBackground"),
        m_start.isSet(FormatChange::PatternBackground), v.patternBackground);
    form->addRow(text(u"label_pattern"), m_pattern);
    form->addRow(text(u"label_foreground"), m_patternColor);
    form->addRow(text(u"label_background"), m_patternBackground);
    m_tabs->addTab(page, text(u"page_pattern"));
}

void FormatCellsDialog::buildProtectionPage()
{
    const CellFormat& v = m_start.values();
    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);
    m_locked = checkBox(QStringLiteral("chkLocked"), u"label_locked", m_start.isSet(FormatChange::Locked), v.locked);
    m_hidden = checkBox(QStringLiteral("chkHidden"), u"label_hidden", m_start.isSet(FormatChange::Hidden), v.hidden);
    auto* note = new QLabel(text(u"label_protectionnote"));
    note->setWordWrap(true);
    layout->addWidget(m_locked);
    layout->addWidget(m_hidden);
    layout->addWidget(note);
    layout->addStretch();
    m_tabs->addTab(page, text(u"page_protection"));
}

// Holds only what differs from m_start, so applying it leaves the other properties of each cell
// alone. Calling it changes nothing in the view.
FormatChange FormatCellsDialog::change() const
{
    const CellFormat& v = m_start.values();
    FormatChange c;
    if (m_numberFormat) {
        const QString code = m_numberFormat->currentText().trimmed();
        // On a mixed selection any code counts, even one that some of the cells already have.
        if (!code.isEmpty() && (!m_start.isSet(FormatChange::NumberFormat) || code != v.numberFormat))
            c.setNumberFormat(code);
    }
    int index = 0;
    bool on = false;
    if (changedIndex(m_horizontal, index))
        c.setHorizontal(HorizontalAlign(index + 1));
    if (changedIndex(m_vertical, index))
        c.setVertical(VerticalAlign(index + 1));
    if (settled(m_wrap, m_start.isSet(FormatChange::WrapText), v.wrapText, on))
        c.setWrapText(on);
    if (m_fontName) {
        const QString name = m_fontName->currentText().trimmed();
        if (!name.isEmpty() && name != m_fontName->property("start").toString())
            c.setFontName(name);
    }
    if (m_fontSize && m_fontSize->value() > 0 && m_fontSize->value() != m_fontSize->property("start").toDouble())
        c.setFontSize(m_fontSize->value());
    if (settled(m_bold, m_start.isSet(FormatChange::Bold), v.bold, on))
        c.setBold(on);
    if (settled(m_italic, m_start.isSet(FormatChange::Italic), v.italic, on))
        c.setItalic(on);
    if (settled(m_underline, m_start.isSet(FormatChange::Underline), v.underline, on))
        c.setUnderline(on);
    if (settled(m_strikeout, m_start.isSet(FormatChange::StrikeOut), v.strikeout, on))
        c.setStrikeOut(on);
    if (changedIndex(m_fontColor, index))
        c.setFontColor(m_fontColor->itemData(index).toUInt());
    // The three comparisons run separately, each with its own output, so none is skipped by
    // short-circuiting. Here only their results matter; the values are read from the boxes below.
    const bool patternChanged = changedIndex(m_pattern, index);
    int foreground = 0;
    int background = 0;
    const bool foreChanged = changedIndex(m_patternColor, foreground);
    const bool backChanged = changedIndex(m_patternBackground, background);
    // setPattern takes the pattern and both colours at once, so a change to one of them writes all
    // three to the whole selection.
    if (patternChanged || foreChanged || backChanged) {
        // If the patterns differ and only a colour was picked, index 1, solid, is used, which lets
        // the colour show.
        const int pattern = m_pattern->currentIndex() < 0 ? 1 : m_pattern->currentIndex();
        // A foreground still mixed falls back to the value held in m_start, a mixed background to
        // white.
        const quint32 fore = m_patternColor->currentIndex() < 0 ? v.patternForeground
                                                                : m_patternColor->currentData().toUInt();
        const quint32 back = m_patternBackground->currentIndex() < 0 ? 0xFFFFFF
                                                                     : m_patternBackground->currentData().toUInt();
        c.setPattern(quint8(pattern), fore, back);
    }
    if (settled(m_locked, m_start.isSet(FormatChange::Locked), v.locked, on))
        c.setLocked(on);
    if (settled(m_hidden, m_start.isSet(FormatChange::Hidden), v.hidden, on))
        c.setHidden(on);
    return c;
}

// Does nothing without the font page. Hidden controls keep their starting state, so change() finds
// nothing to report for them.
void FormatCellsDialog::setFontEffectsShown(bool shown)
{
    if (!m_fontForm)
        return;
    m_fontForm->setRowVisible(m_underline, shown);
    m_fontForm->setRowVisible(m_strikeout, shown);
    m_fontForm->setRowVisible(m_fontColor, shown);
}

// The format goes first: if the view refuses it by throwing, for instance on locked cells, no
// border has been touched yet.
void FormatCellsDialog::apply()
{
    const FormatChange c = change();
    m_view.SetCellFormat(c);
    if (!m_borderStyle[0])
        return;
    int colorIndex = 0;
    const bool colorChanged = changedIndex(m_borderColor, colorIndex);
    // Shared by all sides written below, including one whose style alone was changed.
    const quint32 color = m_borderColor->currentData().toUInt();
    for (int side = 0; side < 4; ++side) {
        int style = 0;
        // A side is written if its own style changed, or if the colour changed and it shows a
        // line. Index 0 (none) and -1 (mixed) fail the second test: with a thin top, a mixed left
        // and no other lines, a new colour rewrites only the top. The style cast below therefore
        // does not see -1.
        if (changedIndex(m_borderStyle[size_t(side)], style)
            || (colorChanged && m_borderStyle[size_t(side)]->currentIndex() > 0)) {
            applyBorder(m_view, side, BorderStyle(m_borderStyle[size_t(side)]->currentIndex()), color);
        }
    }
}

} // namespace platform::sheet::grid
