/*
 * Turns three check boxes into the bit set that the wizard hands to RefreshAll, and back again.
 * The boxes hold the state; no separate copy is kept.
 */
#include "Wxn8_WordWizards/stepSelectByType.h"

#include "Wxn8_WordWizards/RefreshContentEnums.h"
#include "Wxn8_WordWizards/WordWizardsLibrary.h"

#include <QtWidgets/QCheckBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QVBoxLayout>

using namespace Qt::StringLiterals;

namespace Wxn8_WordWizards {

namespace {
// chkByType(0) tables, (1) charts, (2) topics.
const qint32 kBits[] = {RefreshContentEnums::refreshAllTables,
                        RefreshContentEnums::refreshAllCharts,
                        RefreshContentEnums::refreshAllTopics};
} // namespace

stepSelectByType::stepSelectByType(QWidget* parent) : QWidget(parent)
{
    setObjectName(u"stepSelectByType"_s);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new QLabel(resourceText(u"bytype"_s), this));
    const QString captions[] = {u"bytype_tables"_s, u"bytype_charts"_s, u"bytype_topics"_s};
    // One index serves captions, m_checks and kBits, so a change of order has to be made in all
    // three.
    for (int i = 0; i < 3; ++i) {
        m_checks[i] = new QCheckBox(resourceText(captions[i]), this);
        m_checks[i]->setObjectName(u"chkByType(%1)"_s.arg(i));
        m_checks[i]->setChecked(true);
        layout->addWidget(m_checks[i]);
    }
    layout->addStretch();
}

qint32 stepSelectByType::TypesSelected() const
{
    qint32 types = 0;
    for (int i = 0; i < 3; ++i) {
        // Tables and charts checked give 2 | 4 = 6; no box checked gives 0.
        if (m_checks[i]->isChecked())
            types |= kBits[i];
    }
    return types;
}

void stepSelectByType::setTypesSelected(qint32 types)
{
    // Every box is set, so a missing bit clears its box: 5 checks charts and topics and unchecks
    // tables. Other bits are ignored.
    for (int i = 0; i < 3; ++i)
        m_checks[i]->setChecked(types & kBits[i]);
}

} // namespace Wxn8_WordWizards
