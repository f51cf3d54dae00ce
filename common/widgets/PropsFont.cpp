/*
 * Shows a sample text in a chosen font, with a description and a button to change it, and converts
 * the choice to and from a small XML element. The sample label's own font is the stored state, and
 * only the colour is kept beside it, in m_colour. Loading XML and accepting the dialog both update
 * the label first and then call describe, which reads the font back from it.
 */
#include "common/widgets/PropsFont.h"

#include "common/widgets/ResXMLDeserialize.h"
#include "platform/draw/FontFamilies.h"
#include "platform/xml/XmlDocument.h"

#include <QtCore/QLocale>
#include <QtGui/QColor>
#include <QtWidgets/QFontDialog>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>

namespace common {

namespace {

// Writes the words that readBoolean accepts again on loading.
QString trueFalse(bool value)
{
    return value ? QStringLiteral("True") : QStringLiteral("False");
}

QString escaped(const QString& text)
{
    QString out = text.toHtmlEscaped();
    // toHtmlEscaped leaves the apostrophe alone. It is replaced last, because escaping afterwards
    // would turn the ampersand of &apos; into &amp;.
    return out.replace(u'\'', QStringLiteral("&apos;"));
}

/** Reads "True", "False" and numbers (any non-zero number is true); false when it is neither. */
bool readBoolean(const QString& text, bool& value)
{
    const QString t = text.trimmed();
    if (t.compare(u"true", Qt::CaseInsensitive) == 0) {
        value = true;
        return true;
    }
    if (t.compare(u"false", Qt::CaseInsensitive) == 0) {
        value = false;
        return true;
    }
    bool ok = false;
    const double number = t.toDouble(&ok);
    // The value is written only when the text could be read: "-1" gives true, "0" gives false, and
    // empty text leaves it alone.
    if (ok)
        value = number != 0;
    return ok;
}

QString numberText(double value)
{
    // Up to seven significant digits without trailing zeros, and a point whatever the locale: 10
    // gives "10", 8.25 gives "8.25".
    return QString::number(value, 'g', 7);
}

// Cancelling leaves the choice untouched. The colour is never changed here, since the dialog
// returns only a font.
bool defaultChooser(FontChoice& choice, bool effects)
{
    bool ok = false;
    const QFont font = QFontDialog::getFont(&ok, choice.font, nullptr);
    if (!ok)
        return false;
    QFont chosen = font;
    // Without effects the lines chosen in the dialog do not count.
    if (!effects) {
        chosen.setUnderline(choice.font.underline());
        chosen.setStrikeOut(choice.font.strikeOut());
    }
    choice.font = chosen;
    return true;
}

} // namespace

PropsFont::PropsFont(QWidget* parent) : QWidget(parent)
{
    // Places in pixels from the page's twips (15 to a pixel).
    resize(398, 106);
    m_example = new QLabel(QStringLiteral("AaBbYyZz"), this);
    m_example->setObjectName(QStringLiteral("lblFontExample"));
    m_example->setFrameShape(QFrame::Box);
    m_example->setAlignment(Qt::AlignCenter);
    // A little larger than the design, so that headings' sizes show whole.
    m_example->setGeometry(0, 0, 168, 52);
    QFont font(QStringLiteral("Times New Roman"));
    font.setPointSizeF(10);
    m_example->setFont(font);
    // This fixed text stands until describe first runs.
    m_description = new QLabel(QStringLiteral("Times New Roman, Regular, 10pt"), this);
    m_description->setObjectName(QStringLiteral("lblFontDescription"));
    m_description->setWordWrap(true);
    m_description->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_description->setGeometry(176, 0, 150, 52);
    m_modify = new QPushButton(QStringLiteral("&Modify Font..."), this);
    m_modify->setObjectName(QStringLiteral("cmdModifyFont"));
    m_modify->setGeometry(228, 60, 96, 23);
    connect(m_modify, &QPushButton::clicked, this, &PropsFont::ModifyFont);
    // ModifyFont reaches the dialog only through this function object.
    m_chooser = defaultChooser;
}

void PropsFont::DeserializeResources(const platform::xml::XmlNode& ResourceData)
{
    ResXMLDeserialize applier;
    applier.Init(this, ResourceData, false);
    applier.Go();
}

QString PropsFont::SerializeFontFormat() const
{
    const QFont font = m_example->font();
    // All values go into one arg call, which fills the places in a single pass, so a family name
    // containing "%2" is not filled in again. The spelling "strickthru" must match the one
    // DeserializeFontFormat reads.
    return QStringLiteral("<fontformat name=\"%1\" ptsize=\"%2\" bold=\"%3\" italic=\"%4\" strickthru=\"%5\" "
                          "underline=\"%6\" fcolor=\"%7\"/>")
        .arg(escaped(font.family()),
             numberText(font.pointSizeF()),
             trueFalse(font.bold()),
             trueFalse(font.italic()),
             trueFalse(font.strikeOut()),
             trueFalse(font.underline()),
             QString::number(m_colour));
}

// Changes only what the XML states readably; everything else keeps its current value. Text that
// does not load as XML changes nothing. The name of the root element is not checked.
void PropsFont::DeserializeFontFormat(const QString& sXML)
{
    if (sXML.isEmpty())
        return;
    platform::xml::XmlDocument document;
    if (!document.loadXML(sXML))
        return;
    const platform::xml::XmlNode root = document.documentElement();
    if (root.isNull())
        return;
    QFont font = m_example->font();
    if (root.hasAttribute(QStringLiteral("name")) && !root.attribute(QStringLiteral("name")).isEmpty())
        font.setFamily(root.attribute(QStringLiteral("name")));
    bool ok = false;
    const double size = root.attribute(QStringLiteral("ptsize")).trimmed().toDouble(&ok);
    // Zero and negative sizes are ignored, as setPointSizeF needs a size above zero.
    if (ok && size > 0)
        font.setPointSizeF(size);
    bool flag = false;
    if (readBoolean(root.attribute(QStringLiteral("bold")), flag))
        font.setBold(flag);
    if (readBoolean(root.attribute(QStringLiteral("italic")), flag))
        font.setItalic(flag);
    if (readBoolean(root.attribute(QStringLiteral("strickthru")), flag))
        font.setStrikeOut(flag);
    if (readBoolean(root.attribute(QStringLiteral("underline")), flag))
        font.setUnderline(flag);
    const qint64 colour = root.attribute(QStringLiteral("fcolor")).trimmed().toLongLong(&ok);
    // Negative numbers are ignored. Values above 24 bits are accepted but cut by setColour:
    // 4278190335 (0xFF0000FF) becomes 255, pure red.
    if (ok && colour >= 0 && colour <= 0xFFFFFFFFLL)
        setColour(quint32(colour));
    m_example->setFont(font);
    describe();
}

// Gives no bold, italic or line attributes, so loading the result leaves those styles as they are.
QString PropsFont::GetInitFontXML(const QString& sFontname, qint16 nFontSize, qint32 nFontColor)
{
    return QStringLiteral("<fontformat name=\"%1\" ptsize=\"%2\" fcolor=\"%3\"/>")
        .arg(escaped(sFontname), QString::number(nFontSize), QString::number(nFontColor));
}

void PropsFont::setAllowEffects(bool allow)
{
    m_allowEffects = allow;
    // Emitted on each call, even when the value stays the same.
    emit AllowEffectsChanged();
}

QString PropsFont::description() const
{
    return m_description->text();
}

void PropsFont::describe()
{
    const QFont font = m_example->font();
    QString style = QStringLiteral("Normal");
    // The pair is tested first; otherwise a bold italic font would be described as just bold.
    if (font.bold() && font.italic())
        style = QStringLiteral("BoldItalic");
    else if (font.bold())
        style = QStringLiteral("Bold");
    else if (font.italic())
        style = QStringLiteral("Italic");
    // The size follows the user's locale, unlike in the XML: 10.5 can show as "10,5".
    m_description->setText(
        QStringLiteral("%1, %2, %3pt").arg(font.family(), style, QLocale().toString(font.pointSizeF(), 'g', 7)));
}

void PropsFont::setColour(quint32 colour)
{
    // Red is in the low byte, then green, then blue: 255 is red and 16711680 (0xFF0000) is blue.
    // The mask also keeps the blue part, taken by a plain shift, within 255.
    m_colour = colour & 0xFFFFFF;
    QPalette palette = m_example->palette();
    palette.setColor(QPalette::WindowText,
                     QColor(int(m_colour & 0xFF), int((m_colour >> 8) & 0xFF), int(m_colour >> 16)));
    m_example->setPalette(palette);
}

void PropsFont::ModifyFont()
{
    emit ModifyFontClick();
    FontChoice choice{m_example->font(), m_colour};
    // An empty chooser counts as a cancelled dialog.
    if (m_chooser && m_chooser(choice, m_allowEffects)) {
        // The dialog names a family two foundries share with its foundry; the plan knows it without.
        choice.font.setFamily(platform::draw::plainFamily(choice.font.family()));
        m_example->setFont(choice.font);
        setColour(choice.colour);
        // The remembered name and size change only when a choice is accepted, and the name is the
        // one without the foundry.
        m_dialogName = choice.font.family();
        m_dialogSize = float(choice.font.pointSizeF());
    }
    describe();
    // Emitted after a cancelled dialog too, so a listener cannot take it as proof of a change.
    emit FontModified();
}

} // namespace common
