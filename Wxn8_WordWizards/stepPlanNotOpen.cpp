/*
 * Shows two wrapped texts at the top of a page that asks for no input.
 */
#include "Wxn8_WordWizards/stepPlanNotOpen.h"

#include "Wxn8_WordWizards/WordWizardsLibrary.h"

#include <QtWidgets/QLabel>
#include <QtWidgets/QVBoxLayout>

using namespace Qt::StringLiterals;

namespace Wxn8_WordWizards {

stepPlanNotOpen::stepPlanNotOpen(QWidget* parent) : QWidget(parent)
{
    setObjectName(u"stepPlanNotOpen"_s);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    // The texts appear from top to bottom in the order of these ids.
    for (const QString& id : {u"plannotopen"_s, u"plannotopen_next"_s}) {
        auto* label = new QLabel(resourceText(id), this);
        label->setWordWrap(true);
        layout->addWidget(label);
    }
    layout->addStretch();
}

} // namespace Wxn8_WordWizards
