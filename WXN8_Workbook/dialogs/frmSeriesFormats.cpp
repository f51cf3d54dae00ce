/*
 * Edits the fill colours of chart series on a private copy of a seriesformats element.
 * setXMLObject takes the copy and lists one group per series; adding, deleting and picking a
 * colour change the copy, and adding or deleting then rebuilds the list. Row keys carry the series
 * number, which links a row to its element. After "ok" the owner reads the result with XMLObject.
 */
#include "WXN8_Workbook/dialogs/frmSeriesFormats.h"

#include "common/widgets/Twips.h"

#include "common/IgnoringErrors.h"

#include "WXN8_Workbook/dialogs/PropertyList.h"
#include "WXN8_Workbook/editor/EditorHooks.h"
#include "WXN8_Workbook/helper/WorkbookHelper.h"

#include "platform/com/Variant.h"
#include "platform/xml/XmlNodeList.h"

#include <QtWidgets/QColorDialog>
#include <QtWidgets/QPushButton>

#include <array>
#include <stdexcept>

using namespace Qt::StringLiterals;
using platform::xml::XmlNode;

namespace WXN8_Workbook {

using common::twips;

using common::ignoringErrors;

namespace {

// Red, green and blue of the colours Add offers, in the order tried; all but the last carry 2 in the top byte.
constexpr std::array<std::array<int, 3>, 26> kPalette{
    {{255, 0, 0},   {0, 255, 0},   {0, 0, 255},   {255, 255, 0},  {255, 0, 255},  {0, 255, 255},  {64, 64, 64},
     {128, 0, 0},   {0, 128, 0},   {0, 0, 128},   {128, 128, 0},  {128, 0, 128},  {0, 128, 128},  {191, 191, 191},
     {255, 64, 64}, {64, 255, 64}, {64, 64, 255}, {255, 255, 64}, {255, 64, 255}, {64, 255, 255}, {64, 64, 64},
     {128, 64, 64}, {64, 128, 64}, {64, 64, 128}, {128, 128, 64}, {111, 111, 111}}};

// Packs red into the low byte, green into the second and blue into the third, then adds 2 in the
// top byte except for the last entry. Red {255, 0, 0} gives 255 + 33554432 = 33554687, while the
// last, {111, 111, 111}, gives 7303023.
qint32 paletteValue(std::size_t position)
{
    const auto& c = kPalette[position];
    const qint32 value = c[0] | (c[1] << 8) | (c[2] << 16);
    return position + 1 < kPalette.size() ? value + 33554432 : value;
}

// Returns the first direct child of that name, or a null node when the series has none.
XmlNode fillColourOf(const XmlNode& series)
{
    for (const XmlNode& child : series.childNodes()) {
        if (child.nodeName() == u"fillcolor"_s)
            return child;
    }
    return {};
}

} // namespace

frmSeriesFormats::frmSeriesFormats(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    setObjectName(u"frmSeriesFormats"_s);
    setWindowTitle(u"Series Formats"_s);
    setFixedSize(5952 / 15, 4908 / 15);
    m_list = new PropertyList(this);
    m_list->setGeometry(twips(120, 120, 4212, 4572));
    // Places the buttons in one column, 480 twips apart: row 2 starts at 120 + 2 * 480 = 1080
    // twips.
    const auto button = [this](const QString& name, const QString& caption, int row) {
        auto* b = new QPushButton(caption, this);
        b->setObjectName(name);
        b->setGeometry(twips(4452, 120 + row * 480, 1380, 375));
        b->setAutoDefault(false);
        return b;
    };
    m_ok = button(u"cmdOK"_s, u"&OK"_s, 0);
    m_cancel = button(u"cmdClose"_s, u"&Cancel"_s, 1);
    m_add = button(u"cmdAdd"_s, u"&Add"_s, 2);
    m_delete = button(u"cmdDelete"_s, u"&Delete"_s, 3);
    m_deleteAll = button(u"cmdDeleteAll"_s, u"&Delete All"_s, 4);
    m_deleteAll->setDefault(true);

    connect(m_list, &QTreeWidget::currentItemChanged, this, [this] { updateDelete(); });
    connect(m_list, &PropertyList::buttonClicked, this, [this](const QString& key) { pickColour(key); });
    connect(m_ok, &QPushButton::clicked, this, [this] {
        bool cancel = false;
        emit ButtonClicked(u"ok"_s, cancel);
        accept();
    });
    connect(m_cancel, &QPushButton::clicked, this, [this] {
        bool cancel = false;
        emit ButtonClicked(u"cancel"_s, cancel);
        reject();
    });
    connect(m_add, &QPushButton::clicked, this, [this] {
        if (m_element.isNull())
            return;
        // The new series is built from text, with its colour chosen before it joins the element,
        // so it does not count as used itself.
        ignoringErrors([&] {
            const QString text =
                u"<seriesformat><fillcolor>"_s + QString::number(NextFillColor()) + u"</fillcolor></seriesformat>"_s;
            const XmlNode series = WorkbookHelper::GetXMLElement(text, QString());
            if (!series.isNull())
                m_element.appendChild(series);
        });
        FillSeriesList();
    });
    connect(m_delete, &QPushButton::clicked, this, [this] {
        // List numbers start at 1 and childAt at 0. The row is taken to be child n of the element,
        // which holds as long as the seriesformat elements are its only children, in list order.
        const int n = seriesOf(m_list->currentKey());
        if (n <= 0 || m_element.isNull() || n > m_element.childCount())
            return;
        ignoringErrors([&] { m_element.removeChild(m_element.childAt(n - 1)); });
        FillSeriesList();
    });
    connect(m_deleteAll, &QPushButton::clicked, this, [this] {
        // Puts an empty element in place of the old one, not a null node, because Add does nothing
        // without an element.
        m_element = WorkbookHelper::GetXMLElement(u"<seriesformats/>"_s, QString());
        FillSeriesList();
    });
    FillSeriesList();
}

frmSeriesFormats::~frmSeriesFormats() = default;

// The copy is deep, so edits to the nested fillcolor nodes stay away from the caller's element. A
// null node leaves the dialog with nothing to edit, and Add then has no effect.
void frmSeriesFormats::setXMLObject(const XmlNode& element)
{
    m_element = element.isNull() ? XmlNode() : element.cloneNode(true);
    FillSeriesList();
}

QVariant frmSeriesFormats::Execute(const QString&, const QVariant&) const
{
    return {};
}

// Colours are compared as whole numbers, top byte included: a series holding 255 does not use up
// the palette's red, 33554687. Text that is no number is read as 0, which no palette entry equals.
qint32 frmSeriesFormats::NextFillColor() const
{
    QList<qint64> used;
    if (!m_element.isNull()) {
        for (const XmlNode& series : m_element.childNodes()) {
            if (series.nodeName() == u"seriesformat"_s)
                used << fillColourOf(series).text().trimmed().toLongLong();
        }
    }
    for (std::size_t position = 0; position < kPalette.size(); ++position) {
        if (!used.contains(paletteValue(position)))
            return paletteValue(position);
    }
    return paletteValue(kPalette.size() - 1);
}

// Reads the number behind the nine letters of "fillcolor", so "fillcolor12" gives 12. Other keys,
// and keys without a number, give 0, which callers treat as no series.
int frmSeriesFormats::seriesOf(const QString& key) const
{
    if (!key.startsWith(u"fillcolor"_s))
        return 0;
    bool ok = false;
    const int n = key.mid(9).toInt(&ok);
    return ok ? n : 0;
}

// Rebuilds the rows from the element, so row numbers close up after a deletion: with series 2 of 3
// gone, the old third becomes "fillcolor2".
void frmSeriesFormats::FillSeriesList()
{
    m_list->removeAll();
    int count = 0;
    if (!m_element.isNull()) {
        const auto all = m_element.selectNodes(u".//seriesformat"_s);
        for (qsizetype i = 0; i < all.length(); ++i) {
            // Counted before the guarded part, so a series whose row fails still uses up its
            // number and later rows keep matching their elements.
            ++count;
            const QString key = u"fillcolor"_s + QString::number(count);
            ignoringErrors([&] {
                m_list->addGroup(u"Series "_s + QString::number(count));
                m_list->addEntry(key, PropertyList::Kind::Button);
                m_list->setLabel(key, u"FillColor"_s);
                const XmlNode fill = fillColourOf(all.item(i));
                if (!fill.isNull())
                    m_list->setValue(key, QString::number(fill.text().trimmed().toLongLong()));
            });
        }
    }
    // Must come before updateDelete, which reads this button's state to learn whether there are
    // any series.
    m_deleteAll->setEnabled(count > 0);
    updateDelete();
}

void frmSeriesFormats::updateDelete()
{
    m_delete->setEnabled(m_deleteAll->isEnabled() && !m_list->currentKey().isEmpty());
}

// Shows the row's colour in the colour dialog and writes the outcome to both the row and the
// element. A row whose value is no whole number is left alone.
void frmSeriesFormats::pickColour(const QString& key)
{
    bool ok = false;
    const qint64 number = com::CStr(m_list->value(key)).trimmed().toLongLong(&ok);
    if (!ok)
        return;
    // Unpacks the bytes in paletteValue's order and ignores the top one: 33554687 gives red 255,
    // green 0 and blue 0. Choosing that same red with OK stores 255, without the top byte.
    const QColor start(int(number & 0xff), int((number >> 8) & 0xff), int((number >> 16) & 0xff));
    QColorDialog dialog(start, this);
    EditorHooks::exec(dialog);
    const QColor chosen = dialog.result() == QDialog::Accepted ? dialog.currentColor() : start;
    const qint32 value = chosen.red() | (chosen.green() << 8) | (chosen.blue() << 16);
    // The colour dialog's cancel keeps the colour it was given, top byte included.
    const QString text = dialog.result() == QDialog::Accepted ? QString::number(value) : QString::number(number);
    m_list->setValue(key, text);
    const int n = seriesOf(key);
    // Only an existing fillcolor node is updated; none is created here.
    if (n > 0 && !m_element.isNull() && n <= m_element.childCount())
        ignoringErrors([&] {
            XmlNode fill = fillColourOf(m_element.childAt(n - 1));
            if (!fill.isNull())
                fill.setText(text);
        });
}

} // namespace WXN8_Workbook
