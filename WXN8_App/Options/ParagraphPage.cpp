/*
 * Edits a paragraph format with four combo boxes and converts their indexes to and from a small
 * XML text. The mapping rests on position: an alignment index selects a word, a spacing index
 * times 6 gives points, and a line-spacing index selects a percentage. A change of index sets the
 * dirty flag, including changes made by Deserialize, so a caller that loads a format has to clear
 * the flag itself.
 */
#include "WXN8_App/Options/ParagraphPage.h"

#include "platform/xml/XmlDocument.h"

#include <QtCore/QRegularExpression>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QFormLayout>
#include <QtWidgets/QLabel>

using namespace Qt::Literals::StringLiterals;

namespace WXN8_App::Options {

namespace {

// The order must match the entries of the alignment box, since the index is used in both
// directions.
const QStringList kAlignmentWords{u"justifyleft"_s, u"justifycenter"_s, u"justifyright"_s};

QComboBox* spacingBox(const QString& name)
{
    auto* box = new QComboBox;
    box->setObjectName(name);
    // Gives eight entries, 0 to 42 pt, so that index times 6 is the value in points: index 2 is 12
    // pt. Serialize and Deserialize both depend on this step.
    for (int points = 0; points <= 42; points += 6)
        box->addItem(QString::number(points) + u" pt"_s);
    return box;
}

} // namespace

ParagraphPage::ParagraphPage(QWidget* parent) : QWidget(parent)
{
    m_alignment = new QComboBox;
    m_alignment->setObjectName(u"cboAlignment"_s);
    m_alignment->addItems({tr("Left"), tr("Center"), tr("Right")});
    m_before = spacingBox(u"cboBefore"_s);
    m_after = spacingBox(u"cboAfter"_s);
    m_after->setCurrentIndex(2);
    m_lineSpacing = new QComboBox;
    m_lineSpacing->setObjectName(u"cboLineSpacing"_s);
    m_lineSpacing->addItems({tr("Single"), tr("1.5 Lines"), tr("Double")});
    auto* layout = new QFormLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* general = new QLabel(u"<b>"_s + tr("General") + u"</b>"_s);
    layout->addRow(general);
    layout->addRow(tr("Alignment:"), m_alignment);
    layout->addRow(new QLabel(u"<b>"_s + tr("Spacing") + u"</b>"_s));
    layout->addRow(tr("Before:"), m_before);
    layout->addRow(tr("After:"), m_after);
    layout->addRow(tr("Line Spacing:"), m_lineSpacing);
    // Connected last, so the defaults set above, such as 12 pt after, do not mark the page dirty.
    for (QComboBox* box : {m_alignment, m_before, m_after, m_lineSpacing})
        connect(box, &QComboBox::currentIndexChanged, this, [this] { setIsDirty(true); });
}

void ParagraphPage::setIsDirty(bool dirty)
{
    m_dirty = dirty;
    emit DirtyChanged();
}

QString ParagraphPage::Serialize(const QString& rootTagName) const
{
    // The untouched defaults give "MARGIN: 0pt 0in 12pt". Single line spacing adds no LINE-HEIGHT,
    // and Deserialize reads its absence as 100 percent.
    QString spacing = u"MARGIN: "_s + QString::number(m_before->currentIndex() * 6) + u"pt 0in "_s +
                      QString::number(m_after->currentIndex() * 6) + u"pt"_s;
    if (m_lineSpacing->currentIndex() == 1)
        spacing += u"; LINE-HEIGHT: 150%"_s;
    else if (m_lineSpacing->currentIndex() == 2)
        spacing += u"; LINE-HEIGHT: 200%"_s;
    return u"<"_s + rootTagName + u"><alignment>"_s + kAlignmentWords.value(m_alignment->currentIndex()) +
           u"</alignment><spacing>"_s + spacing + u"</spacing></"_s + rootTagName + u">"_s;
}

void ParagraphPage::Deserialize(const QString& xml)
{
    platform::xml::XmlDocument document;
    if (!document.loadXML(xml) || document.documentElement().isNull())
        return;
    const platform::xml::XmlNode root = document.documentElement();
    for (auto child = root.firstChild(); !child.isNull(); child = child.nextSibling()) {
        if (!child.isElement())
            continue;
        const QString text = child.text().trimmed();
        if (child.nodeName() == u"alignment"_s) {
            const int index = kAlignmentWords.indexOf(text.toLower());
            if (index >= 0)
                m_alignment->setCurrentIndex(index);
        } else if (child.nodeName() == u"spacing"_s) {
            // Captures the first and third margin values and skips the second, whatever its unit.
            // "MARGIN: 6pt 0in 12pt" gives 6 and 12.
            static const QRegularExpression margin(u"MARGIN:\\s*([0-9.]+)pt\\s+\\S+\\s+([0-9.]+)pt"_s,
                                                   QRegularExpression::CaseInsensitiveOption);
            static const QRegularExpression lineHeight(u"LINE-HEIGHT:\\s*([0-9.]+)%"_s,
                                                       QRegularExpression::CaseInsensitiveOption);
            if (const auto m = margin.match(text); m.hasMatch()) {
                // Rounds to the nearest step and clamps to the list: 15 pt is 2.5 steps and
                // becomes index 3, or 18 pt, while 60 pt is held at index 7, or 42 pt.
                m_before->setCurrentIndex(qBound(0, qRound(m.captured(1).toDouble() / 6), 7));
                m_after->setCurrentIndex(qBound(0, qRound(m.captured(2).toDouble() / 6), 7));
            }
            const auto h = lineHeight.match(text);
            const double percent = h.hasMatch() ? h.captured(1).toDouble() : 100;
            // Percentages between the choices fall to the lower one, so 120 becomes single and 180
            // becomes 1.5 lines.
            m_lineSpacing->setCurrentIndex(percent >= 200 ? 2 : (percent >= 150 ? 1 : 0));
        }
    }
}

} // namespace WXN8_App::Options
