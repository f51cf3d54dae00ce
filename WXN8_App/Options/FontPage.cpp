/*
 * Shows a font on an example label and converts it to and from XML text. The label's own font is
 * the working state that the description and the XML are read from; the colour is kept beside it
 * in m_color, since a QFont has none. New fonts reach the label through showFont, which also
 * renews the description. modifyFont and chooseFont additionally store the name and size fields
 * and raise the two signals, whereas loading XML raises neither.
 */
#include "WXN8_App/Options/FontPage.h"

#include "platform/draw/FontFamilies.h"
#include "platform/xml/XmlDocument.h"

#include <QtWidgets/QFontDialog>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>

using namespace Qt::Literals::StringLiterals;

namespace WXN8_App::Options {

namespace {

// One chooser serves all pages; while it is empty, askFont opens QFontDialog.
FontPage::Chooser& chooser()
{
    static FontPage::Chooser installed;
    return installed;
}

QString fontPageFlag(bool value)
{
    return value ? u"True"_s : u"False"_s;
}

// Accepts true or -1 and false or 0, ignoring letter case and outer blanks. Other text, including
// the empty text and "1", returns the fallback, so the caller's present value stays.
bool readFlag(const QString& text, bool fallback)
{
    const QString lower = text.trimmed().toLower();
    if (lower == u"true"_s || lower == u"-1"_s)
        return true;
    if (lower == u"false"_s || lower == u"0"_s)
        return false;
    return fallback;
}

} // namespace

QString fontSizeText(double size)
{
    QString text = QString::number(size, 'f', 4);
    // Testing for the point keeps zeros of the whole number: "10.0000" loses its decimals, then
    // the point, and stops at "10". "10.5000" stops at "10.5".
    while (text.contains(u'.') && (text.endsWith(u'0') || text.endsWith(u'.')))
        text.chop(1);
    return text;
}

FontPage::FontPage(QWidget* parent) : QWidget(parent)
{
    m_example = new QLabel(u"AaBbYyZz"_s, this);
    m_example->setObjectName(u"lblFontExample"_s);
    m_example->setFrameShape(QFrame::Box);
    m_example->setAlignment(Qt::AlignCenter);
    m_example->setMinimumSize(150, 40);
    m_description = new QLabel(this);
    m_description->setObjectName(u"lblFontDescription"_s);
    m_description->setWordWrap(true);
    m_modify = new QPushButton(tr("&Modify Font..."), this);
    m_modify->setObjectName(u"cmdModifyFont"_s);
    auto* layout = new QGridLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_example, 0, 0);
    layout->addWidget(m_description, 0, 1);
    layout->addWidget(m_modify, 1, 1, Qt::AlignLeft);
    layout->setColumnStretch(1, 1);
    layout->setRowStretch(2, 1);
    QFont initial(u"Times New Roman"_s);
    initial.setPointSizeF(10);
    // Both labels must exist by now, as showFont writes to them. The 10 points set above agree
    // with the initial value of m_fontSize, so only the name is stored next.
    showFont(initial);
    m_fontName = initial.family();
    connect(m_modify, &QPushButton::clicked, this, &FontPage::modifyFont);
}

void FontPage::setChooser(Chooser value)
{
    chooser() = std::move(value);
}

QFont FontPage::exampleFont() const
{
    return m_example->font();
}

// Unlike the cell format page, the size keeps its decimals, so 10.5 reads "10.5pt".
QString FontPage::description() const
{
    const QFont font = m_example->font();
    QString style = u"Normal"_s;
    if (font.bold() && font.italic())
        style = u"BoldItalic"_s;
    else if (font.bold())
        style = u"Bold"_s;
    else if (font.italic())
        style = u"Italic"_s;
    return font.family() + u", "_s + style + u", "_s + fontSizeText(font.pointSizeF()) + u"pt"_s;
}

// Set m_color before calling this, as the text colour is taken from it with red in the lowest
// byte: 255 shows red. The label's font must be set before the description, which reads it back
// from the label.
void FontPage::showFont(const QFont& font)
{
    m_example->setFont(font);
    QPalette palette = m_example->palette();
    palette.setColor(QPalette::WindowText, QColor(m_color & 0xFF, (m_color >> 8) & 0xFF, (m_color >> 16) & 0xFF));
    m_example->setPalette(palette);
    m_description->setText(description());
}

// The spelling "strickthru" is also what DeserializeFontFormat looks up, so the two must change
// together. The colour is written as a decimal number.
QString FontPage::SerializeFontFormat() const
{
    const QFont font = m_example->font();
    return u"<fontformat name=\""_s + font.family() + u"\" ptsize=\""_s + fontSizeText(font.pointSizeF()) +
           u"\" bold=\""_s + fontPageFlag(font.bold()) + u"\" italic=\""_s + fontPageFlag(font.italic()) +
           u"\" strickthru=\""_s + fontPageFlag(font.strikeOut()) + u"\" underline=\""_s +
           fontPageFlag(font.underline()) + u"\" fcolor=\""_s + QString::number(m_color) + u"\"/>"_s;
}

void FontPage::DeserializeFontFormat(const QString& xml)
{
    if (xml.trimmed().isEmpty())
        return;
    platform::xml::XmlDocument document;
    if (!document.loadXML(xml) || document.documentElement().isNull())
        return;
    const platform::xml::XmlNode element = document.documentElement();
    // Begins with the font now shown, so an attribute that is missing or unreadable leaves that
    // part unchanged.
    QFont font = m_example->font();
    const QString name = element.attribute(u"name"_s);
    if (!name.isEmpty())
        font.setFamily(name);
    bool ok = false;
    const double size = element.attribute(u"ptsize"_s).toDouble(&ok);
    // A point size has to be above zero for QFont, so "0", a negative number or text that is no
    // number keeps the present size.
    if (ok && size > 0)
        font.setPointSizeF(size);
    font.setBold(readFlag(element.attribute(u"bold"_s), font.bold()));
    font.setItalic(readFlag(element.attribute(u"italic"_s), font.italic()));
    font.setStrikeOut(readFlag(element.attribute(u"strickthru"_s), font.strikeOut()));
    font.setUnderline(readFlag(element.attribute(u"underline"_s), font.underline()));
    // toInt sets ok afresh, so the result of the size above has no influence here. A missing or
    // non-numeric colour keeps the old one.
    const qint32 color = element.attribute(u"fcolor"_s).toInt(&ok);
    if (ok)
        m_color = color;
    showFont(font);
}

// Bold, italic, strike-through and underline are left out, so a page that loads this text keeps
// its own settings for them.
QString FontPage::GetInitFontXML(const QString& fontName, qint16 fontSize, qint32 fontColor)
{
    return u"<fontformat name=\""_s + fontName + u"\" ptsize=\""_s + QString::number(fontSize) + u"\" fcolor=\""_s +
           QString::number(fontColor) + u"\"/>"_s;
}

void FontPage::modifyFont()
{
    emit DirtyChanged();
    QFont font = m_example->font();
    if (!askFont(font, this))
        return;
    // The dialog names a family two foundries share with its foundry; the plan and its pages know it without.
    font.setFamily(platform::draw::plainFamily(font.family()));
    // The fields and the label are brought up to date before FontChanged is raised, so a connected
    // slot already reads the new font.
    m_fontName = font.family();
    m_fontSize = float(font.pointSizeF());
    showFont(font);
    emit FontChanged();
}

bool FontPage::askFont(QFont& font, QWidget* parent)
{
    if (chooser())
        return chooser()(font, parent);
    bool chosen = false;
    const QFont picked = QFontDialog::getFont(&chosen, font, parent);
    // On cancel the caller's font is left as it was, and the return value tells the two cases
    // apart.
    if (chosen)
        font = picked;
    return chosen;
}

// Follows the same steps as modifyFont without asking, so there is no cancelled case and both
// signals are raised on each call.
void FontPage::chooseFont(const QFont& font)
{
    emit DirtyChanged();
    QFont chosen = font;
    chosen.setFamily(platform::draw::plainFamily(font.family()));
    m_fontName = chosen.family();
    m_fontSize = float(chosen.pointSizeF());
    showFont(chosen);
    emit FontChanged();
}

} // namespace WXN8_App::Options
