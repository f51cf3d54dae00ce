/*
 * Asks whether the result should be opened after the export. The box starts checked; Init fits it
 * to the format, and OpenExport reports its state whether or not it is visible.
 */
#include "WXN8_ExportWizard/pages/Finish.h"

#include "WXN8_ExportWizard/ExportTexts.h"

#include "platform/com/ClassRegistry.h"

#include <QtGui/QResizeEvent>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QLabel>

using namespace Qt::StringLiterals;

namespace WXN8_ExportWizard {

WXN8_REGISTER_CLASS("WXN8_ExportWizard.Finish", Finish);

Finish::Finish(QWidget* parent)
    : QWidget(parent), m_text(new QLabel(ExportTexts::text(u"finish"_s, u"text"_s), this)),
      m_open(new QCheckBox(u"Open after exporting"_s, this))
{
    m_text->setObjectName(u"lblText"_s);
    m_text->setWordWrap(true);
    m_text->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_open->setObjectName(u"chkOpen"_s);
    m_open->setChecked(true);
    resize(320, 240);
}

void Finish::Init(qint32 ExportType)
{
    if (ExportType == Export_Plancomponent) {
        // Hiding a check box does not change its state, so it is cleared as well; otherwise
        // OpenExport would still return the true set by the constructor.
        m_open->setChecked(false);
        m_open->hide();
    } else {
        // Charts are exported to a folder, so their caption speaks of the folder instead of a
        // file.
        m_open->setText(ExportTexts::text(u"finish"_s, ExportType == Export_Charts ? u"openfolder"_s : u"openfile"_s));
    }
}

bool Finish::OpenExport() const
{
    return m_open->isChecked();
}

void Finish::resizeEvent(QResizeEvent* event)
{
    // The text fills the page; the check box sits on it below the text's first lines.
    m_text->setGeometry(0, 0, event->size().width(), event->size().height());
    // Created after the text label, the box lies above it in the stacking order and stays visible
    // and clickable where the two overlap.
    m_open->setGeometry(0, 24, event->size().width(), 20);
}

} // namespace WXN8_ExportWizard
