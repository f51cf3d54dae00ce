/*
 * Builds a fixed-size modal dialog with a General and a Notes tab, for a table or a chart; the
 * table kind also gets a style list and a print options button. The owner fills it through the
 * setters, clears the dirty flag, runs it and reads the values back. The three buttons go through
 * one click method, which emits ButtonClick before it decides whether to close. One flag gathers
 * changes to the title and style, and the notes editor's own flag is merged in on reading. Notes
 * are escaped on the way out and unescaped on the way in.
 */
#include "WXN8_Workbook/dialogs/frmPropsItem.h"

#include "WXN8_EditText/EditText.h"

#include "platform/commandbar/CommandBar.h"
#include "platform/commandbar/Item.h"
#include "platform/xml/XmlNodeList.h"

#include <QtGui/QPainter>
#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QFrame>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTabWidget>

#include <stdexcept>

using namespace Qt::StringLiterals;
using platform::xml::XmlNode;

namespace WXN8_Workbook {

namespace {

// 7455 x 3825 twips at 15 twips a pixel.
constexpr QSize kTableSize{497, 255};
// One pixel wider than the table form; the constructor adds the same margin to both sizes.
constexpr QSize kChartSize{498, 255};

/** The item's picture: a small ruled table or a bar chart, drawn here. */
QPixmap itemPicture(frmPropsItem::Kind kind)
{
    // A new pixmap has undefined content, so it is made transparent before anything is painted.
    QPixmap picture(32, 32);
    picture.fill(Qt::transparent);
    QPainter p(&picture);
    p.setRenderHint(QPainter::Antialiasing);
    if (kind == frmPropsItem::Kind::Table) {
        p.setPen(QPen(QColor(0x2f, 0x55, 0x8a), 1.5));
        p.setBrush(Qt::white);
        p.drawRect(QRectF(3.5, 5.5, 25, 21));
        p.fillRect(QRectF(4.25, 6.25, 23.5, 5), QColor(0x2f, 0x55, 0x8a));
        for (double y : {16.5, 21.5})
            p.drawLine(QPointF(3.5, y), QPointF(28.5, y));
        p.drawLine(QPointF(12.5, 11.5), QPointF(12.5, 26.5));
    } else {
        p.setPen(QPen(QColor(0x44, 0x44, 0x44), 1.5));
        p.drawLine(QPointF(4, 4), QPointF(4, 28));
        p.drawLine(QPointF(4, 28), QPointF(29, 28));
        const QColor colours[] = {QColor(0x2f, 0x55, 0x8a), QColor(0x4c, 0x9a, 0x5b), QColor(0xd0, 0x8a, 0x2c)};
        const int heights[] = {10, 17, 13};
        // Bars are 5 wide and 7 apart, and all end at y 27, just above the axis at 28. The first
        // starts at x 8 and y 27 - 10 = 17; the last covers x 22 to 27, inside the axis that ends
        // at 29.
        for (int i = 0; i < 3; ++i)
            p.fillRect(QRectF(8 + i * 7, 27 - heights[i], 5, heights[i]), colours[i]);
    }
    return picture;
}

/** The first child element of that name, or a null node. */
XmlNode child(const XmlNode& node, const QString& name)
{
    // Only direct children are searched, and the name must match in case.
    for (const XmlNode& c : node.childNodes()) {
        if (c.nodeName() == name)
            return c;
    }
    return {};
}

bool isNumeric(const QString& text)
{
    bool ok = false;
    text.trimmed().toDouble(&ok);
    return ok;
}

} // namespace

frmPropsItem::frmPropsItem(Kind kind, QWidget* parent, platform::htmledit::EditSurface* notesSurface)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      m_kind(kind)
{
    const bool table = kind == Kind::Table;
    setObjectName(table ? u"frmPropsTableItem"_s : u"frmPropsChartItem"_s);
    setWindowTitle(table ? u"Table Properties and Notes"_s : u"Chart Properties and Notes"_s);
    setModal(true);

    m_tabs = new QTabWidget(this);
    m_tabs->setObjectName(u"SSTab1"_s);
    auto* fields = new QWidget;
    auto* grid = new QGridLayout(fields);
    auto* image = new QLabel;
    image->setObjectName(u"Image1"_s);
    image->setPixmap(itemPicture(kind));
    m_title = new QLineEdit;
    m_title->setObjectName(u"txtTitle"_s);
    auto* divider = new QFrame;
    divider->setObjectName(u"Divider1"_s);
    divider->setFrameShape(QFrame::HLine);
    divider->setFrameShadow(QFrame::Sunken);
    auto* modifiedCaption = new QLabel(u"Last Modified:"_s);
    modifiedCaption->setObjectName(u"Label2"_s);
    m_lastModified = new QLabel(u"n/a"_s);
    m_lastModified->setObjectName(u"lblLastModified"_s);
    grid->addWidget(image, 0, 0);
    grid->addWidget(m_title, 0, 1, 1, 2);
    grid->addWidget(divider, 1, 0, 1, 3);
    grid->addWidget(modifiedCaption, 2, 0, 1, 1);
    grid->addWidget(m_lastModified, 2, 1, 1, 2);
    if (table) {
        auto* printCaption = new QLabel(u"Table Style formatting used for printing this table:"_s);
        printCaption->setObjectName(u"lblPrintOptions"_s);
        m_styles = new QComboBox;
        m_styles->setObjectName(u"cboTableStyles"_s);
        m_printOptions = new QPushButton(u"Print options..."_s);
        m_printOptions->setObjectName(u"cmdPrintOptions"_s);
        m_printOptions->setAutoDefault(false);
        grid->addWidget(printCaption, 3, 0, 1, 3);
        grid->addWidget(m_styles, 4, 0, 1, 2);
        grid->addWidget(m_printOptions, 4, 2);
        // QComboBox emits activated only for a choice by the user, so filling the list or calling
        // selectStyle does not mark the dialog dirty. The print options button is usable only
        // while the chosen entry's item data is 0.
        connect(m_styles, &QComboBox::activated, this, [this] {
            m_dirty = true;
            const auto style = selectedStyle();
            m_printOptions->setEnabled(style && *style == 0);
        });
        connect(m_printOptions, &QPushButton::clicked, this, [this] { click(u"printoptions"_s); });
    }
    grid->setColumnStretch(1, 1);
    grid->setRowStretch(5, 1);
    m_tabs->addTab(fields, u"General"_s);

    // Must exist before hideEditorTools runs at the end of this constructor, since that works on
    // the editor's toolbars.
    m_notes = new WXN8_EditText::EditText(nullptr, notesSurface);
    m_notes->setObjectName(u"EditText1"_s);
    m_tabs->addTab(m_notes, u"Notes"_s);

    m_ok = new QPushButton(u"&OK"_s);
    m_ok->setObjectName(u"cmdOK"_s);
    m_ok->setDefault(true);
    m_cancel = new QPushButton(u"&Cancel"_s);
    m_cancel->setObjectName(u"cmdCancel"_s);
    m_cancel->setAutoDefault(false);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(m_ok);
    buttons->addWidget(m_cancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_tabs, 1);
    layout->addLayout(buttons);
    // The margins add 60 to the width and 40 to the height, so a table form is 557 x 295 pixels
    // and a chart form 558 x 295.
    setFixedSize(table ? kTableSize.grownBy({0, 0, 60, 40}) : kChartSize.grownBy({0, 0, 60, 40}));

    // textChanged also fires when code changes the text, so setTitle can set the flag too. An
    // owner that fills the dialog calls setIsDirty(false) afterwards.
    connect(m_title, &QLineEdit::textChanged, this, [this] { m_dirty = true; });
    connect(m_ok, &QPushButton::clicked, this, [this] { click(u"ok"_s); });
    connect(m_cancel, &QPushButton::clicked, this, [this] { click(u"cancel"_s); });
    hideEditorTools();
}

frmPropsItem::~frmPropsItem() = default;

// Raises the signal first and acts on the answer after it. The receiver writes to a local variable
// that is read straight after the emit, so it has to be connected directly, not queued.
void frmPropsItem::click(const QString& tag)
{
    bool cancel = false;
    emit ButtonClick(tag, cancel);
    // Print options leaves the dialog open whatever the receiver answers; the other tags close it
    // unless cancel was set.
    if (cancel || tag == u"printoptions"_s)
        return;
    if (tag == u"ok"_s)
        accept();
    else
        reject();
}

void frmPropsItem::hideEditorTools()
{
    // The notes need no navigation, wizard or title tools: those and the separators before Cut go.
    try {
        const auto bars = m_notes->Toolbars();
        if (bars.isEmpty())
            return;
        // Items without a key are hidden only up to the Cut button; after it they stay, so the
        // separators among the editing tools remain. The listed keys are hidden wherever they
        // stand in the first toolbar.
        bool beforeCut = true;
        for (const auto& item : bars.first()->items().items()) {
            const QString key = item->key().toUpper();
            static const QStringList hidden = {
                u"PREVIOUS"_s, u"NEXT"_s, u"WIZARD"_s, u"HOWDOI"_s, u"PROPERTIES"_s, u"TITLE"_s, u"SEP1"_s, u"SEP2"_s};
            if (hidden.contains(key) || (key.isEmpty() && beforeCut))
                item->setVisibility(0);
            else if (key == u"CUT"_s)
                beforeCut = false;
        }
    } catch (const std::exception&) {
    }
}

QString frmPropsItem::Title() const
{
    return m_title->text();
}

void frmPropsItem::setTitle(const QString& title)
{
    m_title->setText(title);
}

// The ampersand goes first, otherwise the ones brought in by "&lt;" and "&gt;" would be escaped
// again. "a<b" becomes "a&lt;b", and a typed "&lt;" becomes "&amp;lt;".
QString frmPropsItem::escapeNotes(const QString& text)
{
    QString out = text;
    out.replace(u'&', u"&amp;"_s);
    out.replace(u'<', u"&lt;"_s);
    out.replace(u'>', u"&gt;"_s);
    return out;
}

// Reverses escapeNotes, with the ampersand last. "&amp;lt;" therefore comes back as the typed text
// "&lt;"; replacing "&amp;" first would turn it into "<".
QString frmPropsItem::unescapeNotes(const QString& text)
{
    QString out = text;
    out.replace(u"&lt;"_s, u"<"_s);
    out.replace(u"&gt;"_s, u">"_s);
    out.replace(u"&amp;"_s, u"&"_s);
    return out;
}

// Empty or numeric text is returned as it is; anything else is escaped, so setNotes can undo it.
QString frmPropsItem::Notes() const
{
    const QString text = m_notes->TextEmbedded();
    if (text.isEmpty() || isNumeric(text))
        return text;
    return escapeNotes(text);
}

// The search for the embedded marker runs on the unescaped text, because in escaped notes its "<"
// is still "&lt;". Case is ignored in that search.
void frmPropsItem::setNotes(const QString& notes)
{
    const QString text = isNumeric(notes) ? notes : unescapeNotes(notes);
    if (text.contains(u"<textEmbedded"_s, Qt::CaseInsensitive))
        m_notes->setTextEmbedded(text);
    else
        m_notes->setText(text);
}

// The editor's change is copied into m_dirty, so the answer stays true until setIsDirty(false),
// even if the editor's own flag is cleared in between.
bool frmPropsItem::IsDirty()
{
    if (m_notes->IsDirty())
        m_dirty = true;
    return m_dirty;
}

// Both flags have to be cleared together; with the editor's left set, the next IsDirty would
// report true again. Setting true leaves the editor's flag alone.
void frmPropsItem::setIsDirty(bool dirty)
{
    m_dirty = dirty;
    if (!dirty)
        m_notes->setIsDirty(false);
}

void frmPropsItem::setLastModified(const QString& text)
{
    m_lastModified->setText(text);
}

// A chart form has no style list, so m_styles is null there and the result is empty.
std::optional<qint32> frmPropsItem::selectedStyle() const
{
    if (!m_styles || m_styles->currentIndex() < 0)
        return std::nullopt;
    return m_styles->currentData().toInt();
}

// setCurrentIndex does not emit activated, so the print options button is updated here by hand and
// the dirty flag stays as it was.
void frmPropsItem::selectStyle(qint32 style)
{
    if (!m_styles)
        return;
    const int index = m_styles->findData(style);
    if (index >= 0) {
        m_styles->setCurrentIndex(index);
        m_printOptions->setEnabled(style == 0);
    }
}

// Matches each child's "id" attribute with the object names given in the constructor, so renaming
// a control breaks its link to the texts. Tabs and the style list are handled first because they
// carry more than one caption; entries that match nothing are skipped.
void frmPropsItem::DeserializeResources(const XmlNode& resourceData)
{
    if (resourceData.isNull())
        return;
    if (const XmlNode caption = child(resourceData, u"caption"_s); !caption.isNull())
        setWindowTitle(caption.text());
    for (const XmlNode& node : resourceData.childNodes()) {
        const QString id = node.attribute(u"id"_s);
        if (id.isEmpty())
            continue;
        if (id == m_tabs->objectName()) {
            for (const XmlNode& tab : child(node, u"TabCaption"_s).childNodes()) {
                // The id is the zero-based tab index: 0 is General and 1 is Notes. Text that is no
                // number is read as 0.
                const int index = tab.attribute(u"id"_s).toInt();
                if (index >= 0 && index < m_tabs->count())
                    m_tabs->setTabText(index, child(tab, u"value"_s).text());
            }
            continue;
        }
        if (m_styles && id == m_styles->objectName()) {
            m_styles->clear();
            for (const XmlNode& entry : child(node, u"list"_s).childNodes()) {
                if (entry.nodeName() == u"item"_s)
                    m_styles->addItem(entry.text(), entry.attribute(u"data"_s).toInt());
            }
            // QComboBox selects the first entry added to an empty list; this puts it back to no
            // choice, so selectedStyle stays empty until the owner or the user picks one.
            m_styles->setCurrentIndex(-1);
            continue;
        }
        const XmlNode caption = child(node, u"caption"_s);
        if (caption.isNull())
            continue;
        // Labels are tried before buttons. An id meant for a control that only the other kind of
        // form has finds neither and changes nothing.
        if (auto* label = findChild<QLabel*>(id))
            label->setText(caption.text());
        else if (auto* button = findChild<QPushButton*>(id))
            button->setText(caption.text());
    }
}

QVariant frmPropsItem::Execute(const QString&, const QVariant&) const
{
    return {};
}

} // namespace WXN8_Workbook
