/*
 * Carries a paragraph format between four editable boxes, a small XML text and the HTML of the
 * editor's selection. ParagraphDialog::Init widens the selection to whole blocks with
 * paragraphRange, takes their style and align attributes and hands them to the page as XML through
 * Deserialize. On OK the way is reversed: Serialize writes the boxes as XML, the editor applies it
 * to the blocks' HTML, and the result is pasted and tidied. Init has to be called after
 * construction, since the constructor leaves the page at its defaults.
 */
#include "WXN8_EditText/FormatParagraph.h"

#include "common/IgnoringErrors.h"

#include "WXN8_EditText/EditText.h"
#include "WXN8_EditText/Helpers.h"

#include "common/widgets/Divider.h"
#include "platform/com/ComError.h"
#include "platform/htmledit/EditDocument.h"
#include "platform/htmledit/EditElement.h"
#include "platform/htmledit/TextRange.h"
#include "platform/xml/XmlNode.h"

#include <QtCore/QRegularExpression>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>

#include <exception>
#include <memory>

namespace WXN8_EditText {

using common::ignoringErrors;

namespace {

constexpr qint32 kTypeMismatch = 13;
constexpr qint32 kInvalidValue = 380;

// Gives the position of a value in the spacing boxes: 18 gives 3, while 20, 48 and negative values
// give -1. The limits must stay in step with the entries built in the constructor and the factor
// in Serialize.
int spacingIndex(qint32 points)
{
    return (points >= 0 && points <= 42 && points % 6 == 0) ? points / 6 : -1;
}

// Reads the text shown, not the index, so a typed number counts too. The suffix goes together with
// its blank: "12 pt" and "12" give 12, whereas "12pt" and an empty box raise error 13.
qint32 shownPoints(const QComboBox* box)
{
    QString text = box->currentText();
    text.remove(QRegularExpression(QStringLiteral(" pt"), QRegularExpression::CaseInsensitiveOption));
    bool ok = false;
    const qint32 points = text.trimmed().toInt(&ok);
    if (!ok)
        com::raise(kTypeMismatch);
    return points;
}

} // namespace

FormatParagraph::FormatParagraph(QWidget* parent) : QWidget(parent)
{
    resize(352, 150);
    const auto section = [&](const char* caption, int y) {
        auto* label = new QLabel(QString::fromUtf8(caption), this);
        label->setGeometry(0, y, 60, 18);
        auto* rule = new common::Divider(this);
        rule->setGeometry(64, y + 9, 286, 2);
    };
    const auto box = [&](const char* name, const char* caption, int x, int y, const QStringList& entries) {
        auto* label = new QLabel(QString::fromUtf8(caption), this);
        label->setGeometry(x, y + 3, 84, 18);
        auto* combo = new QComboBox(this);
        combo->setObjectName(QString::fromUtf8(name));
        combo->setEditable(true);
        combo->addItems(entries);
        combo->setGeometry(x + 88, y, 72, 24);
        label->setBuddy(combo);
        // Connected after the entries are added, so filling the box, which moves its index from -1
        // to 0, does not mark the page changed.
        connect(combo, &QComboBox::currentIndexChanged, this, [this] { setIsDirty(true); });
        return combo;
    };
    section("General", 0);
    m_alignment = box("cboAlignment",
                      "&Alignment:",
                      12,
                      24,
                      {QStringLiteral("Left"), QStringLiteral("Center"), QStringLiteral("Right")});
    m_alignment->setObjectName(QStringLiteral("cboAlignment"));
    section("Spacing", 58);
    QStringList points;
    for (int p = 0; p <= 42; p += 6)
        points << QStringLiteral("%1 pt").arg(p);
    m_before = box("cboBefore", "&Before:", 12, 82, points);
    m_after = box("cboAfter", "A&fter:", 12, 112, points);
    m_lineSpacing = box("cboLineSpacing",
                        "&Line Spacing:",
                        190,
                        82,
                        {QStringLiteral("Single"), QStringLiteral("1.5 Lines"), QStringLiteral("Double")});
    m_lineSpacing->setGeometry(272, 82, 80, 24);
    m_alignment->setCurrentIndex(0);
    m_before->setCurrentIndex(0);
    m_after->setCurrentIndex(2);
    m_lineSpacing->setCurrentIndex(0);
    m_defaultSpacingAfter = 12;
}

void FormatParagraph::setIsDirty(bool dirty)
{
    m_IsDirty = dirty;
    emit DirtyChanged();
}

// At the defaults the spacing element holds MARGIN: 0pt 0in 12pt, the CSS order of top, sides and
// bottom; Double adds LINE-HEIGHT: 200% after a semicolon, Single nothing. Deserialize finds these
// values by position, so both methods must change together.
QString FormatParagraph::Serialize(const QString& RootTagName) const
{
    const QString lines = m_lineSpacing->currentText().toLower();
    const QString lineHeight = lines == u"1.5 lines" ? QStringLiteral("; LINE-HEIGHT: 150%")
                               : lines == u"double"  ? QStringLiteral("; LINE-HEIGHT: 200%")
                                                     : QString();
    static const char* const words[] = {"justifyleft", "justifycenter", "justifyright"};
    const int align = m_alignment->currentIndex();
    const QString alignment = (align >= 0 && align <= 2) ? QLatin1String(words[align]) : QString();
    const auto spacing = [](const QComboBox* box) {
        const int at = box->currentIndex();
        return (at >= 0 && at <= 7) ? QString::number(at * 6) + u"pt" : QString();
    };
    return u'<' + RootTagName + u"><alignment>" + alignment + u"</alignment><spacing>MARGIN: " + spacing(m_before) +
           u" 0in " + spacing(m_after) + lineHeight + u"</spacing></" + RootTagName + u'>';
}

// Returns an empty QVariant on success and failure alike; XML that cannot be read leaves root null
// and the boxes untouched.
QVariant FormatParagraph::Deserialize(const QVariant& SerialData)
{
    platform::xml::XmlNode root;
    ignoringErrors([&] { root = GetXMLElement(SerialData); });
    if (root.isNull())
        return QVariant();
    const platform::xml::XmlNode alignment = root.selectSingleNode(QStringLiteral("./alignment"));
    if (!alignment.isNull()) {
        const QString word = alignment.text().toLower();
        m_alignment->setCurrentIndex(word == u"justifyright" ? 2 : word == u"justifycenter" ? 1 : 0);
    }
    const platform::xml::XmlNode spacing = root.selectSingleNode(QStringLiteral("./spacing"));
    if (spacing.isNull())
        return QVariant();
    // The after box goes back to the default before the text is read, so a spacing without a
    // usable bottom margin ends there, while the before box keeps its entry.
    ignoringErrors([&] { setDefaultSpacingAfter(m_defaultSpacingAfter); });
    const QString text = spacing.text();
    const QStringList parts = text.split(u';');
    // The margin is expected as the first declaration: "MARGIN: 6pt 0in 12pt; LINE-HEIGHT: 150%"
    // puts 6pt at word 1 and 12pt at word 3. split returns at least one item even for an empty
    // text, so first() is valid.
    QStringList words = (text.contains(u';') ? parts.first().trimmed() : text).split(u' ');
    if (words.first().contains(u"margin", Qt::CaseInsensitive)) {
        const auto select = [](QComboBox* box, const QString& word) {
            bool ok = false;
            // Only whole numbers that are entries take effect: 6pt selects index 1, while 7pt,
            // 6.5pt or an absent word leave the box alone.
            const int points = QString(word).remove(QStringLiteral("pt")).remove(QStringLiteral("in")).toInt(&ok);
            if (ok && spacingIndex(points) >= 0)
                box->setCurrentIndex(spacingIndex(points));
        };
        select(m_before, words.value(1));
        select(m_after, words.value(3));
    }
    // With a semicolon only the second declaration is examined for a line height; without one the
    // first words are kept, so a lone line height is still recognised.
    if (text.contains(u';') && parts.size() > 1)
        words = parts.at(1).trimmed().split(u' ');
    if (words.first().contains(u"line-height", Qt::CaseInsensitive)) {
        const QString height = words.value(1);
        m_lineSpacing->setCurrentIndex(height == u"150%" ? 1 : height == u"200%" ? 2 : 0);
    }
    return QVariant();
}

qint32 FormatParagraph::Alignment() const
{
    return m_alignment->currentIndex();
}

void FormatParagraph::setAlignment(qint32 alignment)
{
    if (alignment < 0 || alignment > 2)
        com::raise(kInvalidValue);
    m_alignment->setCurrentIndex(alignment);
}

qint32 FormatParagraph::SpacingBefore() const
{
    return shownPoints(m_before);
}

void FormatParagraph::setSpacingBefore(qint32 points)
{
    // A value off the list goes into the edit field only: 20 shows as "20 pt", which SpacingBefore
    // reads back, and the index does not move.
    const int at = spacingIndex(points);
    if (at >= 0)
        m_before->setCurrentIndex(at);
    else
        m_before->setEditText(QStringLiteral("%1 pt").arg(points));
}

qint32 FormatParagraph::SpacingAfter() const
{
    return shownPoints(m_after);
}

void FormatParagraph::setSpacingAfter(qint32 points)
{
    const int at = spacingIndex(points);
    if (at >= 0)
        m_after->setCurrentIndex(at);
    else
        m_after->setEditText(QStringLiteral("%1 pt").arg(points));
}

qint32 FormatParagraph::LineSpacing() const
{
    switch (m_lineSpacing->currentIndex()) {
    case 0:
        return paraLineSpacingSingle;
    case 1:
        return paraLineSpacing1pt5;
    case 2:
        return paraLineSpacingDouble;
    default:
        return -1;
    }
}

void FormatParagraph::setLineSpacing(qint32 spacing)
{
    if (spacing == paraLineSpacingSingle)
        m_lineSpacing->setCurrentIndex(0);
    else if (spacing == paraLineSpacing1pt5)
        m_lineSpacing->setCurrentIndex(1);
    else if (spacing == paraLineSpacingDouble)
        m_lineSpacing->setCurrentIndex(2);
    else
        com::raise(kInvalidValue);
}

void FormatParagraph::setDefaultSpacingAfter(qint32 points)
{
    // Stored before the check, so after error 13 DefaultSpacingAfter still returns the refused
    // value while the box is unchanged.
    m_defaultSpacingAfter = points;
    const int at = spacingIndex(points);
    if (at < 0)
        com::raise(kTypeMismatch);
    m_after->setCurrentIndex(at);
}

// The editor is kept as a bare pointer that Init and ok use, so it must outlive the dialog.
ParagraphDialog::ParagraphDialog(EditText* editor, QWidget* parent) : QDialog(parent), m_editor(editor)
{
    setWindowTitle(QStringLiteral("Paragraph"));
    setModal(true);
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setFixedSize(376, 200);
    m_page = new FormatParagraph(this);
    m_page->setObjectName(QStringLiteral("FormatParagraph1"));
    m_page->move(12, 10);
    auto* okButton = new QPushButton(QStringLiteral("&OK"), this);
    okButton->setObjectName(QStringLiteral("cmdButton_0"));
    okButton->setGeometry(192, 166, 84, 24);
    okButton->setDefault(true);
    auto* cancel = new QPushButton(QStringLiteral("&Cancel"), this);
    cancel->setObjectName(QStringLiteral("cmdButton_1"));
    cancel->setGeometry(282, 166, 84, 24);
    connect(okButton, &QPushButton::clicked, this, &ParagraphDialog::ok);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

namespace {

using platform::htmledit::TextRange;

/** The selection widened to the whole blocks where it starts and ends. */
std::shared_ptr<TextRange> paragraphRange(platform::htmledit::EditDocument& document)
{
    // range is widened and returned; start and end are scratch copies moved from element to
    // element, which leaves the selection's own ends available for comparison.
    auto range = document.selectionRange();
    auto start = range->duplicate();
    auto end = range->duplicate();
    const auto parent = range->parentElement();
    if (!parent)
        return range;
    const auto children = parent->children();
    if (children.isEmpty()) {
        try {
            start->moveToElementText(*parent);
            range->setEndPoint(QStringLiteral("StartToStart"), *start);
            range->setEndPoint(QStringLiteral("EndToEnd"), *start);
        } catch (const std::exception&) {
            ignoringErrors([&] { range->moveToElementText(*parent); });
        }
        return range;
    }
    // Moves the start to the beginning of the first child that does not end before the selection
    // starts. With the selection starting inside the second of three paragraphs, the first is
    // passed over. Children a range cannot be moved to are skipped.
    ignoringErrors([&] {
        for (const auto& child : children) {
            try {
                start->moveToElementText(*child);
            } catch (const std::exception&) {
                continue;
            }
            if (range->compareEndPoints(QStringLiteral("StartToEnd"), *start) <= 0) {
                range->setEndPoint(QStringLiteral("StartToStart"), *start);
                break;
            }
        }
    });
    // The parent is asked for again because moving the start can change which element encloses the
    // range. The end goes to the first child ending at or after it, or stays when there is none.
    ignoringErrors([&] {
        const auto again = range->parentElement();
        const auto kids = again->children();
        if (kids.size() == 1) {
            end->moveToElementText(*again);
            range->setEndPoint(QStringLiteral("EndToEnd"), *end);
            return;
        }
        for (const auto& child : kids) {
            try {
                end->moveToElementText(*child);
            } catch (const std::exception&) {
                continue;
            }
            if (range->compareEndPoints(QStringLiteral("EndToEnd"), *end) <= 0) {
                range->setEndPoint(QStringLiteral("EndToEnd"), *end);
                break;
            }
        }
    });
    return range;
}

/** Drops the blocks left empty (or holding only fixed blanks) and folds a list doubled by the paste. */
QString cleanedUp(QString html)
{
    // The back reference pairs each end tag with its start tag, and the blank required before
    // attributes keeps PRE from counting as P. The text is scanned once, so a DIV emptied by
    // losing its P stays.
    static const QRegularExpression empty(QStringLiteral("<(P|LI|DIV)(?:\\s[^>]*)?>(?:\\s|&nbsp;)*</\\1>"));
    html.remove(empty);
    for (const char* list : {"OL", "UL"}) {
        const QString name = QLatin1String(list);
        const QString doubled = u'<' + name + u">\r\n\r\n<" + name + u'>';
        const QString closing = u"</" + name + u"></" + name + u'>';
        // Both halves must be found, since folding one alone would unbalance the tags. After OL is
        // folded the loop stops without trying UL.
        if (html.contains(doubled) && html.contains(closing)) {
            html.replace(html.indexOf(doubled), doubled.size(), u'<' + name + u'>');
            html.replace(html.indexOf(closing), closing.size(), u"</" + name + u'>');
            break;
        }
    }
    return html;
}

} // namespace

// Scans from just behind the equals sign. The first double quote opens the value and the second
// ends it; without quotes a blank ends it. A closing angle bracket ends it in both cases. Quoted
// styles therefore keep their blanks.
QString ParagraphDialog::GetAttributeValue(const QString& name, const QString& markup)
{
    const qsizetype at = markup.indexOf(name + u'=', 0, Qt::CaseInsensitive);
    if (at < 0)
        return QString();
    QString value;
    bool quoted = false;
    for (qsizetype i = at + name.size() + 1; i < markup.size(); ++i) {
        const QChar c = markup.at(i);
        if (c == u'"') {
            if (quoted)
                break;
            quoted = true;
            continue;
        }
        if ((c == u' ' && !quoted) || c == u'>')
            break;
        value += c;
    }
    return value;
}

void ParagraphDialog::Init()
{
    const auto document = m_editor->Document();
    const auto range = paragraphRange(*document);
    const QString html = range->htmlText();
    // Must come before Deserialize, which resets the after box to this default: a list item
    // without a style then shows 0 pt instead of 12 pt.
    if (!html.contains(u"<P", Qt::CaseInsensitive) && html.contains(u"<LI", Qt::CaseInsensitive))
        m_page->setDefaultSpacingAfter(0);
    const QString style = GetAttributeValue(QStringLiteral("style"), html);
    const QString align = GetAttributeValue(QStringLiteral("align"), html);
    const QString word = align == u"center"  ? QStringLiteral("justifycenter")
                         : align == u"right" ? QStringLiteral("justifyright")
                                             : QStringLiteral("justifyleft");
    const QString format =
        u"<formatParagraph><alignment>" + word + u"</alignment><spacing>" + style + u"</spacing></formatParagraph>";
    m_page->Deserialize(format);
}

void ParagraphDialog::ok()
{
    // Each step ignores its own errors so that the next still runs. If the editor cannot apply the
    // format, html keeps the text read from the range, and that is pasted back.
    std::shared_ptr<TextRange> range;
    QString html;
    ignoringErrors([&] {
        range = paragraphRange(*m_editor->Document());
        html = range->htmlText();
    });
    // A FONT around the whole text stays: it keeps the font of the selection.
    ignoringErrors([&] { html = m_editor->ApplyParagraphFormatToString(html, m_page->Serialize()); });
    std::shared_ptr<TextRange> old;
    ignoringErrors([&] {
        // Looks one word past the end of the blocks. If a list item is found there, the new HTML
        // goes in ahead of the old text, which is removed after the paste; otherwise the old text
        // is cleared first. The duplicate must be taken before the collapse, or it would be empty
        // too.
        auto probe = range->duplicate();
        probe->collapse(false);
        probe->move(QStringLiteral("word"), 1);
        const auto parent = probe->parentElement();
        if (parent && parent->outerHTML().contains(u"<LI")) {
            old = range->duplicate();
            range->collapse(true);
        } else {
            range->setText(QString());
        }
    });
    ignoringErrors([&] { range->pasteHTML(html); });
    if (old)
        ignoringErrors([&] { old->setText(QString()); });
    // Tidies one level above the paste where there is one. Setting the inner HTML rebuilds the
    // elements inside, so this comes last, when range and old are no longer needed.
    ignoringErrors([&] {
        const auto parent = range->parentElement();
        if (!parent)
            return;
        auto container = parent->parentElement();
        if (!container)
            container = parent;
        container->setInnerHTML(cleanedUp(container->innerHTML()));
    });
    accept();
}

} // namespace WXN8_EditText
