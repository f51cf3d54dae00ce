/*
 * Closes the word-processor export with two texts, a help link between them and a check box for
 * opening the file. The constructor loads the raw texts, and Init then puts the product and
 * document names into the labels, so both properties must be set before Init. The link is a plain
 * label: the page filters its mouse events and passes a click on to the showHelp hook of
 * ExportTexts.
 */
#include "WXN8_ExportWizard/pages/FinishWordExport.h"

#include "WXN8_ExportWizard/ExportTexts.h"

#include "platform/com/ClassRegistry.h"

#include <QtGui/QMouseEvent>
#include <QtGui/QResizeEvent>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QLabel>

using namespace Qt::StringLiterals;

namespace WXN8_ExportWizard {

WXN8_REGISTER_CLASS("WXN8_ExportWizard.FinishWordExport", FinishWordExport);

namespace {

constexpr qint32 kWorkingWithDocumentHelp = 1012;

} // namespace

FinishWordExport::FinishWordExport(QWidget* parent)
    : QWidget(parent), m_text(new QLabel(ExportTexts::text(u"finishwordexport"_s, u"text"_s), this)),
      m_link(new QLabel(ExportTexts::text(u"finishwordexport"_s, u"link"_s), this)),
      m_conclusion(new QLabel(ExportTexts::text(u"finishwordexport"_s, u"conclusion"_s), this)),
      m_open(new QCheckBox(ExportTexts::text(u"finishwordexport"_s, u"openfile"_s), this))
{
    m_text->setObjectName(u"lblText"_s);
    m_link->setObjectName(u"lblLink"_s);
    m_conclusion->setObjectName(u"lblConclusion"_s);
    m_open->setObjectName(u"chkOpen"_s);
    // The link is left out: it stays a single line in a row 18 pixels high.
    for (QLabel* label : {m_text, m_conclusion}) {
        label->setWordWrap(true);
        label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    }
    QFont underlined = m_link->font();
    underlined.setUnderline(true);
    m_link->setFont(underlined);
    QPalette palette = m_link->palette();
    // QLabel draws its text in the WindowText colour, so this makes the label look like a link
    // together with the underline and the hand cursor.
    palette.setColor(QPalette::WindowText, QColor(0, 0, 128));
    m_link->setPalette(palette);
    m_link->setCursor(Qt::PointingHandCursor);
    // QLabel has no clicked signal; the filter lets this page see the mouse events without a
    // subclass of the label.
    m_link->installEventFilter(this);
    m_open->setChecked(true);
    resize(392, 240);
}

void FinishWordExport::Init()
{
    // Works on the text already in each label, not on a fresh lookup. The check box caption is
    // used as loaded.
    for (QLabel* label : {m_text, m_link, m_conclusion})
        label->setText(ExportTexts::withNames(label->text(), ProductName, DocumentName));
}

bool FinishWordExport::OpenExport() const
{
    return m_open->isChecked();
}

bool FinishWordExport::eventFilter(QObject* watched, QEvent* event)
{
    // Reacts to the release of any mouse button. The event is consumed even when no showHelp hook
    // is set, in which case the click has no effect.
    if (watched == m_link && event->type() == QEvent::MouseButtonRelease) {
        if (const auto& showHelp = ExportTexts::hooks().showHelp)
            showHelp(kWorkingWithDocumentHelp, ExportTexts::helpFile());
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void FinishWordExport::resizeEvent(QResizeEvent* event)
{
    const int width = event->size().width();
    m_text->setGeometry(0, 0, width, 121);
    m_link->setGeometry(0, 128, width, 18);
    m_conclusion->setGeometry(0, 152, width, 73);
    m_open->setGeometry(0, 224, width, 20);
}

} // namespace WXN8_ExportWizard
