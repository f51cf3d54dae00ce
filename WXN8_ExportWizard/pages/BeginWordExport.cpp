/*
 * Offers two document forms as radio buttons under a text. The constructor shows English captions
 * and picks the standard form; Init replaces them with the texts from ExportTexts, so ProductName
 * must be set before Init. The choice is held by the buttons themselves, and Enhanced reads it
 * from there.
 */
#include "WXN8_ExportWizard/pages/BeginWordExport.h"

#include "WXN8_ExportWizard/ExportTexts.h"

#include "platform/com/ClassRegistry.h"

#include <QtGui/QResizeEvent>
#include <QtWidgets/QLabel>
#include <QtWidgets/QRadioButton>

using namespace Qt::StringLiterals;

namespace WXN8_ExportWizard {

WXN8_REGISTER_CLASS("WXN8_ExportWizard.BeginWordExport", BeginWordExport);

BeginWordExport::BeginWordExport(QWidget* parent)
    : QWidget(parent), m_text(new QLabel(this)), m_standard(new QRadioButton(u"Standard format"_s, this)),
      m_enhanced(new QRadioButton(u"Enhanced format"_s, this))
{
    m_text->setObjectName(u"lblText"_s);
    m_text->setWordWrap(true);
    m_text->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_standard->setObjectName(u"optStandard"_s);
    m_enhanced->setObjectName(u"optEnhanced"_s);
    // Radio buttons with the same parent exclude each other in Qt, so Enhanced returns false until
    // the user picks the other one.
    m_standard->setChecked(true);
    resize(320, 293);
}

void BeginWordExport::Init()
{
    m_text->setText(ExportTexts::withNames(ExportTexts::text(u"beginword"_s, u"text"_s), ProductName, QString()));
    m_enhanced->setText(ExportTexts::text(u"beginword"_s, u"optenhanced"_s));
    m_standard->setText(ExportTexts::text(u"beginword"_s, u"optstandard"_s));
}

bool BeginWordExport::Enhanced() const
{
    return m_enhanced->isChecked();
}

void BeginWordExport::resizeEvent(QResizeEvent* event)
{
    const int width = event->size().width();
    m_text->setGeometry(0, 0, width, 161);
    // Indented by 8 pixels; qMax stops a negative width on a very narrow page.
    m_standard->setGeometry(8, 160, qMax(0, width - 8), 20);
    m_enhanced->setGeometry(8, 184, qMax(0, width - 8), 20);
}

} // namespace WXN8_ExportWizard
