/*
 * Lays out the closing page, a wrapped text with a progress bar held at the bottom by a stretch;
 * the wizard moves the bar through ProgressBar().
 */
#include "Wxn8_WordWizards/stepFinish.h"

#include "Wxn8_WordWizards/WordWizardsLibrary.h"

#include <QtWidgets/QLabel>
#include <QtWidgets/QProgressBar>
#include <QtWidgets/QVBoxLayout>

using namespace Qt::StringLiterals;

namespace Wxn8_WordWizards {

stepFinish::stepFinish(QWidget* parent) : QWidget(parent), m_progress(new QProgressBar(this))
{
    setObjectName(u"stepFinish"_s);
    m_progress->setObjectName(u"ProgressBar1"_s);
    m_progress->setRange(0, 100);
    // Stays hidden until the wizard receives the first progress report.
    m_progress->setVisible(false);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* label = new QLabel(resourceText(u"finish"_s), this);
    label->setWordWrap(true);
    layout->addWidget(label);
    layout->addStretch();
    layout->addWidget(m_progress);
}

} // namespace Wxn8_WordWizards
