/*
 * Lets the user choose between notes and topic text through two radio buttons, with the notes
 * chosen at first. The captions are loaded in the constructor, so the page needs no Init. setNotes
 * and Notes write and read the buttons directly.
 */
#include "WXN8_ExportWizard/pages/PowerPointExport.h"

#include "WXN8_ExportWizard/ExportTexts.h"

#include "platform/com/ClassRegistry.h"

#include <QtGui/QResizeEvent>
#include <QtWidgets/QLabel>
#include <QtWidgets/QRadioButton>

using namespace Qt::StringLiterals;

namespace WXN8_ExportWizard {

WXN8_REGISTER_CLASS("WXN8_ExportWizard.PowerPointExport", PowerPointExport);

PowerPointExport::PowerPointExport(QWidget* parent)
    : QWidget(parent), m_text(new QLabel(ExportTexts::text(u"powerpoint"_s, u"text"_s), this)),
      m_notes(new QRadioButton(ExportTexts::text(u"powerpoint"_s, u"optnotes"_s), this)),
      m_plainText(new QRadioButton(ExportTexts::text(u"powerpoint"_s, u"opttext"_s), this))
{
    m_text->setObjectName(u"lblText"_s);
    m_text->setWordWrap(true);
    m_text->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_notes->setObjectName(u"optNotes"_s);
    m_plainText->setObjectName(u"optText"_s);
    m_notes->setChecked(true);
    resize(320, 240);
}

bool PowerPointExport::Notes() const
{
    return m_notes->isChecked();
}

void PowerPointExport::setNotes(bool notes)
{
    // Qt ignores unchecking the checked button of an exclusive pair, so both calls are needed. For
    // setNotes(false) from the initial state this line changes nothing, and the next one checks
    // the text option, which clears the notes. For setNotes(true) this line does the work and the
    // next has no effect.
    m_notes->setChecked(notes);
    m_plainText->setChecked(!notes);
}

void PowerPointExport::resizeEvent(QResizeEvent* event)
{
    const int width = event->size().width();
    m_text->setGeometry(0, 0, width, 65);
    m_notes->setGeometry(8, 80, qMax(0, width - 8), 20);
    m_plainText->setGeometry(8, 104, qMax(0, width - 8), 20);
}

} // namespace WXN8_ExportWizard
