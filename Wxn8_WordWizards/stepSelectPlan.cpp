/*
 * Lays out a wrapped prompt above an empty list, which the wizard fills and reads through List().
 */
#include "Wxn8_WordWizards/stepSelectPlan.h"

#include "Wxn8_WordWizards/WordWizardsLibrary.h"

#include <QtWidgets/QLabel>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QVBoxLayout>

using namespace Qt::StringLiterals;

namespace Wxn8_WordWizards {

stepSelectPlan::stepSelectPlan(QWidget* parent) : QWidget(parent), m_list(new QListWidget(this))
{
    setObjectName(u"stepSelectPlan"_s);
    m_list->setObjectName(u"List1"_s);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* label = new QLabel(resourceText(u"selectplan"_s), this);
    label->setWordWrap(true);
    layout->addWidget(label);
    // With stretch 1 the list takes the height that the label leaves over.
    layout->addWidget(m_list, 1);
}

} // namespace Wxn8_WordWizards
