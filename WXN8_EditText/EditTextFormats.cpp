// Character formats and styles: styles from the host's sheet, the font and colour dialogs, paragraph spacing.

#include "WXN8_EditText/EditText.h"
#include "WXN8_EditText/FormatParagraph.h"
#include "WXN8_EditText/Helpers.h"
#include "WXN8_EditText/StyleDialog.h"
#include "common/IgnoringErrors.h"

#include "common/widgets/PropsFont.h"
#include "platform/commandbar/CommandBar.h"
#include "platform/commandbar/Item.h"
#include "platform/draw/FontFamilies.h"
#include "platform/htmledit/EditDocument.h"
#include "platform/htmledit/EditElement.h"
#include "platform/htmledit/TextRange.h"
#include "platform/xml/XmlNodeList.h"

#include <QtCore/QRegularExpression>
#include <QtGui/QFontInfo>
#include <QtWidgets/QColorDialog>
#include <QtWidgets/QFontDialog>

#include <cmath>
#include <exception>

namespace WXN8_EditText {

using common::ignoringErrors;

using platform::xml::XmlNode;

namespace {

/** The whole number nearest, halves to the even one. */
qint64 wholeEven(double value)
{
    // Relies on the default rounding mode: 10.5 gives 10 and 11.5 gives 12.
    return qint64(std::nearbyint(value));
}

// Accepts true and false in any case, or a number where nonzero is true, so "-1" is true and "0"
// false. Other text, an empty one included, throws; ApplyStyle then skips that one attribute.
bool readBoolean(const QString& text)
{
    const QString t = text.trimmed();
    if (t.compare(u"true", Qt::CaseInsensitive) == 0)
        return true;
    if (t.compare(u"false", Qt::CaseInsensitive) == 0)
        return false;
    bool ok = false;
    const double number = t.toDouble(&ok);
    if (!ok)
        throw std::runtime_error("not a Boolean");
    return number != 0;
}

// Packs red into the lowest byte, the order ColorToHTML reads: red 255, green 128, blue 0 becomes
// 0x0080FF.
quint32 colourOf(const QColor& colour)
{
    return quint32(colour.red()) | (quint32(colour.green()) << 8) | (quint32(colour.blue()) << 16);
}

/** The family of this machine that draws `family`: itself when installed; empty for no family. */
QString familyShownFor(const QString& family)
{
    if (family.trimmed().isEmpty())
        return QString();
    // Gives the name as the installed list spells it, so ShowFontDialog can later compare it with
    // the dialog's answer.
    for (const QString& installed : platform::draw::installedFamilies())
        if (installed.compare(family, Qt::CaseInsensitive) == 0)
            return installed;
    // For a face that is not installed, QFontInfo tells which family Qt draws in its place.
    return platform::draw::plainFamily(QFontInfo(QFont(family)).family());
}

// Table cells and list items count too, since their text may have no P or DIV around it.
bool isParagraphTag(const QString& tag)
{
    static const QStringList tags{QStringLiteral("P"),
                                  QStringLiteral("DIV"),
                                  QStringLiteral("LI"),
                                  QStringLiteral("H1"),
                                  QStringLiteral("H2"),
                                  QStringLiteral("H3"),
                                  QStringLiteral("H4"),
                                  QStringLiteral("H5"),
                                  QStringLiteral("H6"),
                                  QStringLiteral("TD"),
                                  QStringLiteral("TH"),
                                  QStringLiteral("PRE"),
                                  QStringLiteral("BLOCKQUOTE")};
    return tags.contains(tag, Qt::CaseInsensitive);
}

/** Where the caret stood in its paragraph before the paragraph was selected. */
struct CaretPlace
{
    // Null when no paragraph was selected; ApplyStyle then has no caret to put back.
    std::shared_ptr<platform::htmledit::EditElement> paragraph;
    qsizetype offset = 0;
};

/** With a bare caret inside a paragraph that holds text, selects that paragraph's text: a style picked there
 *  formats the paragraph. Gives no place when the selection stays as it was. */
CaretPlace selectParagraphAtCaret(platform::htmledit::EditDocument& document)
{
    const auto caret = document.selectionRange();
    // A start that differs from the range's own end means something is selected, and the style
    // goes to that selection alone.
    if (caret->compareEndPoints(QStringLiteral("StartToEnd"), *caret) != 0)
        return {};
    auto paragraph = caret->parentElement();
    while (paragraph && !isParagraphTag(paragraph->tagName()))
        paragraph = paragraph->parentElement();
    if (!paragraph)
        return {};
    auto whole = document.bodyRange();
    whole->moveToElementText(*paragraph);
    if (whole->text().trimmed().isEmpty())
        return {};
    auto before = whole->duplicate();
    // Pulls the copy's end back to the caret, so its text runs from the paragraph's start to there
    // and its length is the offset: a caret after "Hel" in "Hello" gives 3.
    before->setEndPoint(QStringLiteral("EndToStart"), *caret);
    const qsizetype offset = before->text().size();
    // The paragraph's characters only: a selection reaching the next paragraph would format that one too.
    QString text = whole->text();
    while (text.endsWith(u'\n') || text.endsWith(u'\r'))
        text.chop(1);
    // Rebuilds the range from the paragraph's start by count. "Hello" with a trailing line break
    // is cut to 5 characters, and the end moves 5 on.
    whole->collapse(true);
    whole->moveEnd(QStringLiteral("character"), int(text.size()));
    whole->select();
    return {paragraph, offset};
}

// Needs a place with a paragraph. It measures afresh from the element because formatting may have
// rewritten the markup inside it, while the count of characters before the caret still holds.
void restoreCaret(platform::htmledit::EditDocument& document, const CaretPlace& place)
{
    auto range = document.bodyRange();
    range->moveToElementText(*place.paragraph);
    range->collapse(true);
    if (place.offset > 0)
        range->move(QStringLiteral("character"), int(place.offset));
    range->select();
}

} // namespace

// Maps points to the HTML font sizes 1 to 7, each step taking in its upper bound: 13 gives 3, 14
// gives 4, and 31 or more gives 7. Zero and negative sizes are raised to 8 and give 1.
qint16 EditText::PointsToFontSizeNumber(qint16 points)
{
    const qint16 p = qBound(qint16(8), points, qint16(36));
    if (p <= 8)
        return 1;
    if (p <= 10)
        return 2;
    if (p <= 13)
        return 3;
    if (p <= 16)
        return 4;
    if (p <= 20)
        return 5;
    if (p <= 30)
        return 6;
    return 7;
}

QString EditText::PointsToFontSizeName(qint16 points)
{
    static const char* const names[] = {"xx-small", "x-small", "small", "medium", "large", "x-large", "xx-large"};
    // The number is never outside 1 to 7, so the index stays in the table: 12 points gives 3,
    // which is "small".
    return QLatin1String(names[PointsToFontSizeNumber(points) - 1]);
}

// Expects red in the lowest byte and turns the order round for HTML: 0x0080FF is padded to
// "0080FF" and read from the right in pairs as "#FF8000".
QString EditText::ColorToHTML(qint32 colour)
{
    const QString hex = QString::number(quint32(colour), 16).toUpper().rightJustified(6, u'0');
    return u'#' + hex.right(2) + hex.mid(hex.size() - 4, 2) + hex.left(hex.size() - 4);
}

// Moves one duplicate from element to element, so the caller's range stays where it is. A range
// that fills an element exactly counts as inside it; an empty list gives false.
bool EditText::IsInsideAnyElement(const QList<std::shared_ptr<platform::htmledit::EditElement>>& elements,
                                  const platform::htmledit::TextRange& range)
{
    auto work = range.duplicate();
    for (const auto& element : elements) {
        work->moveToElementText(*element);
        if (work->inRange(range))
            return true;
    }
    return false;
}

// A runner that has been set takes the place of the modal exec, so dialogs can be answered without
// a user.
int EditText::runDialog(QDialog* dialog)
{
    return m_dialogRunner ? m_dialogRunner(dialog) : dialog->exec();
}

// Asks the host first through GetData, whose answer comes back by reference. If it stays an empty
// string or does not parse, the "styles" message text is tried as XML. The result may still be
// null, so callers check it.
XmlNode EditText::styleSheet()
{
    QVariant answer = QString();
    emit GetData(QStringLiteral("styles"), answer);
    XmlNode sheet;
    if (!(answer.typeId() == QMetaType::QString && answer.toString().isEmpty()))
        ignoringErrors([&] { sheet = GetXMLElement(answer); });
    if (sheet.isNull()) {
        QString title;
        QString prompt;
        if (message(QStringLiteral("styles"), title, prompt))
            ignoringErrors([&] { sheet = GetXMLElement(prompt); });
    }
    return sheet;
}

void EditText::setCommandState(const QString& command, bool on)
{
    // The command is a toggle, so it is run and the outcome checked. For bold text that should
    // stay bold, the first run turns bold off, the state differs from the wish, and the second run
    // turns it on again.
    m_document->execCommand(command);
    if (m_document->queryCommandState(command) != on)
        m_document->execCommand(command);
}

// Takes either the style's XML, known by its leading "<", or the id of a style in the sheet. Each
// attribute is applied under its own guard, so one bad value does not hold up the rest, and
// attributes the style lacks leave the text as it is.
void EditText::ApplyStyle(const QVariant& style)
{
    m_dirty = true;
    if (style.typeId() != QMetaType::QString || !m_document)
        return;
    const QString value = style.toString();
    XmlNode element;
    if (value.startsWith(u'<')) {
        ignoringErrors([&] { element = GetXMLElement(value); });
    } else {
        const XmlNode sheet = styleSheet();
        if (sheet.isNull())
            return;
        // The id goes in as a variable: any quote in it stays text.
        element =
            sheet.selectSingleNode(QStringLiteral("//style[@id=$id]"), QVariantMap{{QStringLiteral("id"), value}});
    }
    if (element.isNull())
        return;
    // A style node holds its format in a child, while XML passed in may be the fontformat node
    // itself.
    if (element.baseName().compare(u"fontformat", Qt::CaseInsensitive) != 0)
        element = element.selectSingleNode(QStringLiteral("./fontformat"));
    if (element.isNull())
        return;
    const auto has = [&](const char* name) { return element.hasAttribute(QLatin1String(name)); };
    const auto text = [&](const char* name) { return element.attribute(QLatin1String(name)); };
    CaretPlace caret;
    // Must come before the commands below, since they act on the selection. If it fails, the place
    // stays empty and the style applies at the caret.
    ignoringErrors([&] { caret = selectParagraphAtCaret(*m_document); });
    if (has("name"))
        ignoringErrors([&] { m_document->execCommand(QStringLiteral("fontname"), false, text("name")); });
    if (has("ptsize"))
        ignoringErrors([&] {
            bool ok = false;
            const double size = text("ptsize").trimmed().toDouble(&ok);
            if (!ok)
                throw std::runtime_error("size");
            // Clamped before the narrowing, which would otherwise wrap: 70000 becomes 32767 and so
            // size 7. A size of 10.5 rounds to 10 and gives 2.
            m_document->execCommand(
                QStringLiteral("fontsize"),
                false,
                PointsToFontSizeNumber(qint16(qBound(qint64(-32768), wholeEven(size), qint64(32767)))));
        });
    for (const char* toggle : {"bold", "italic", "underline"})
        if (has(toggle))
            ignoringErrors([&] { setCommandState(QLatin1String(toggle), readBoolean(text(toggle))); });
    if (has("fcolor"))
        ignoringErrors([&] { m_document->execCommand(QStringLiteral("forecolor"), false, text("fcolor")); });
    // Comes last, because putting the caret back gives up the paragraph selection that the formats
    // needed.
    if (caret.paragraph)
        ignoringErrors([&] { restoreCaret(*m_document, caret); });
}

// Hands the sheet to the dialog and sends it to the host through SaveData only after OK. Without a
// sheet, or when Init fails, no dialog appears.
void EditText::ModifyStyles()
{
    XmlNode sheet = styleSheet();
    if (sheet.isNull())
        return;
    StyleDialog dialog(window());
    dialog.setStylesXML(sheet);
    if (!dialog.Init())
        return;
    runDialog(&dialog);
    if (dialog.OK())
        emit SaveData(QStringLiteral("styles"), QVariant::fromValue(dialog.stylesXML()));
}

// Reads the current format into the dialog, each property under its own guard so that one failed
// query leaves just that one at its default. After a choice the commands run unguarded: one that
// throws skips those after it.
void EditText::ShowFontDialog()
{
    common::FontChoice choice;
    ignoringErrors([&] { choice.font.setFamily(m_formatBar->item(QStringLiteral("FontName")).value().toString()); });
    ignoringErrors([&] {
        bool ok = false;
        const double size = m_formatBar->item(QStringLiteral("FontSize")).value().toString().toDouble(&ok);
        // An empty or non-numeric size box leaves the default size.
        if (ok && size > 0)
            choice.font.setPointSizeF(size);
    });
    ignoringErrors([&] { choice.font.setItalic(m_document->queryCommandState(QStringLiteral("italic"))); });
    ignoringErrors([&] { choice.font.setBold(m_document->queryCommandState(QStringLiteral("bold"))); });
    ignoringErrors([&] { choice.font.setUnderline(m_document->queryCommandState(QStringLiteral("underline"))); });
    ignoringErrors([&] {
        const QVariant colour = m_document->queryCommandValue(QStringLiteral("ForeColor"));
        if (colour.isValid() && !colour.isNull())
            choice.colour = colour.toUInt();
    });
    // The dialog lists this machine's families only: a face it lacks is shown as the family that draws it here,
    // and stays the text's own face unless the user picks another.
    const QString textFamily = choice.font.family();
    const QString shownFamily = familyShownFor(textFamily);
    if (!shownFamily.isEmpty())
        choice.font.setFamily(shownFamily);
    // Qt's font dialog returns no colour, so with it the colour read from the text is written
    // back; a chooser that has been set may change it.
    const bool chosen = m_fontChooser ? m_fontChooser(choice, true) : [&] {
        bool ok = false;
        const QFont font = QFontDialog::getFont(&ok, choice.font, this);
        if (ok)
            choice.font = font;
        return ok;
    }();
    if (!chosen)
        return;
    // The dialog names a family two foundries share with its foundry; the text knows it without.
    choice.font.setFamily(platform::draw::plainFamily(choice.font.family()));
    m_dirty = true;
    // Tells an untouched family from a picked one. If the text's missing face is shown as a
    // substitute and the user changes just the size, the family still equals the substitute, and
    // the text's own name is written back.
    const QString family =
        !textFamily.isEmpty() && choice.font.family() == shownFamily ? textFamily : choice.font.family();
    m_document->execCommand(QStringLiteral("fontname"), false, family);
    // A font sized in pixels reports -1 points, which is clamped to 0 and ends as size 1.
    m_document->execCommand(
        QStringLiteral("fontsize"),
        false,
        PointsToFontSizeNumber(qint16(qBound(qint64(0), wholeEven(choice.font.pointSizeF()), qint64(400)))));
    setCommandState(QStringLiteral("italic"), choice.font.italic());
    setCommandState(QStringLiteral("bold"), choice.font.bold());
    m_document->execCommand(QStringLiteral("ForeColor"), false, choice.colour);
    setCommandState(QStringLiteral("Underline"), choice.font.underline());
}

// Uses the chooser that has been set, or else Qt's dialog, which returns an invalid colour when
// cancelled. Picking pure red gives 255, sent to the surface as "#FF0000".
void EditText::ChooseForeColor()
{
    quint32 colour = 0;
    const bool chosen = m_colourChooser ? m_colourChooser(colour) : [&] {
        const QColor picked = QColorDialog::getColor(Qt::black, this);
        if (picked.isValid())
            colour = colourOf(picked);
        return picked.isValid();
    }();
    if (!chosen)
        return;
    m_document->execCommand(QStringLiteral("ForeColor"), false, ColorToHTML(qint32(colour)));
}

// Double spacing turns the selected DIV blocks into P, single spacing turns P into DIV; the
// difference comes from the margins a P has by default.
void EditText::SetBlockSpacing(bool doubleSpacing)
{
    const QString oldTag = doubleSpacing ? QStringLiteral("DIV") : QStringLiteral("P");
    const QString newTag = doubleSpacing ? QStringLiteral("P") : QStringLiteral("DIV");
    auto selection = m_document->selectionRange();
    // With m_ready down, selection changes caused by the rewriting do not refresh the tool bars.
    // The destructor of Restore puts the old value back on every way out, a throw included.
    const bool wasReady = m_ready;
    m_ready = false;
    struct Restore
    {
        bool& ready;
        bool value;
        ~Restore() { ready = value; }
    } restore{m_ready, wasReady};
    const auto blocks = m_document->elementsByTagName(oldTag);
    const auto numbered = m_document->elementsByTagName(QStringLiteral("OL"));
    const auto bulleted = m_document->elementsByTagName(QStringLiteral("UL"));
    // Matches opening and closing tags. The lookahead wants a space, ">" or "/" after the name, so
    // looking for P leaves "<PRE>" alone.
    const QRegularExpression tags(QStringLiteral("<(/?)%1(?=[\\s>/])").arg(oldTag),
                                  QRegularExpression::CaseInsensitiveOption);
    // Goes from last to first, so an inner block is replaced before the one around it, and earlier
    // blocks stay valid until their turn.
    for (qsizetype at = blocks.size() - 1; at >= 0; --at) {
        const auto& block = blocks[at];
        auto work = m_document->bodyRange();
        work->moveToElementText(*block);
        // Compares the selection's end with the block's start, and its start with the block's end.
        // A selection wholly before the block gives -1 twice and one wholly after gives 1 twice,
        // so equal signs mean no overlap; overlap gives 1 and -1. A selection starting exactly at
        // the block's end gives b == 0 and passes it over too.
        const int a = selection->compareEndPoints(QStringLiteral("EndToStart"), *work);
        const int b = selection->compareEndPoints(QStringLiteral("StartToEnd"), *work);
        if (a == b || b == 0)
            continue;
        // Blocks within a list keep their tag.
        if (IsInsideAnyElement(numbered, *work) || IsInsideAnyElement(bulleted, *work))
            continue;
        // The block itself is renamed with its attributes, and every block of the old name inside it.
        QString html = block->outerHTML();
        html.replace(tags, u"<\\1" + newTag);
        block->setOuterHTML(html);
    }
}

void EditText::ShowParagraphDialog()
{
    m_dirty = true;
    ParagraphDialog dialog(this, window());
    // A failed Init does not keep the dialog from opening; it then shows whatever was filled in up
    // to that point.
    ignoringErrors([&] { dialog.Init(); });
    runDialog(&dialog);
}

} // namespace WXN8_EditText
