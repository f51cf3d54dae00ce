/*
 * Shows one label of instruction text that is refitted to the body's width whenever the caption or
 * the size changes.
 */
#include "Wxn8_TableWizard2/commonInstruction.h"

#include "Wxn8_TableWizard2/WizardCommon.h"
#include "platform/com/ClassRegistry.h"

#include <QtWidgets/QLabel>

namespace Wxn8_TableWizard2 {

WXN8_REGISTER_CLASS("Wxn8_TableWizard2.commonInstruction", commonInstruction);

using namespace WizardCommon;

// 6255 by 3600 twips; the label at 120, 240, 4575 by 615.
commonInstruction::commonInstruction(QWidget* parent)
    : QWidget(parent), m_header(new QLabel(QStringLiteral("Label1"), this))
{
    setObjectName(QStringLiteral("commonInstruction"));
    QPalette colours = palette();
    colours.setColor(QPalette::Window, colours.color(QPalette::Base));
    setPalette(colours);
    setAutoFillBackground(true);
    m_header->setObjectName(QStringLiteral("lblHeader"));
    QFont font(QStringLiteral("Verdana"));
    font.setPointSizeF(9.75);
    m_header->setFont(font);
    m_header->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // Pixel values are the twips above divided by 15: 120, 240, 4575 and 615 give 8, 16, 305 and
    // 41. This place holds only until the first resize event moves the label to the corner.
    m_header->setGeometry(8, 16, 305, 41);
    resize(417, 240);
}

QString commonInstruction::pHeader() const
{
    return m_header->text();
}

void commonInstruction::setPHeader(const QString& header)
{
    FitLabel(m_header, width(), header);
}

void commonInstruction::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    m_header->move(0, 0);
    FitLabel(m_header, width(), kKeepCaption);
    // Must follow FitLabel: the fitted width is kept, while the height is replaced by the body's
    // full height.
    m_header->resize(m_header->width(), height());
}

} // namespace Wxn8_TableWizard2
