/*
 * Extracts the answers from a step's texts and keeps the choice made in the plan's settings, under
 * the wizard's current pID. rememberChoice stores what rememberedChoice later reads, so both must
 * use the same preference group and key.
 */
#include "Wxn8_TableWizard2/StepTexts.h"

#include "Wxn8_TableWizard2/TableWizard.h"

#include "WXN8_Document/Document.h"
#include "WXN8_PlanData/interfaces/IData.h"
#include "WXN8_PlanData/interfaces/IcolOtherSettings.h"
#include "WXN8_PlanData/items/ValueItem.h"
#include "WXN8_PlanData/plan/PlanData.h"
#include "platform/com/ComError.h"
#include "platform/com/Variant.h"
#include "platform/com/VariantArray.h"

namespace Wxn8_TableWizard2 {

namespace {

WXN8_PlanData::IcolOtherSettings& otherSettings()
{
    WXN8_PlanData::PlanData* plan = TableWizard::document().Plandata();
    if (!plan || !plan->Data())
        com::raise(com::ComError::ObjectVariableNotSet);
    return *plan->Data()->OtherSettings();
}

} // namespace

QStringList answersOf(const QVariant& texts)
{
    if (texts.metaType() == QMetaType::fromType<QStringList>())
        return texts.toStringList().mid(1);
    if (texts.metaType() != QMetaType::fromType<com::VariantArray>())
        com::raise(com::ComError::TypeMismatch);
    const auto array = texts.value<com::VariantArray>();
    if (array.dimensions() != 1)
        com::raise(com::ComError::TypeMismatch);
    QStringList answers;
    const qint32 lower = array.lbound();
    const QVariantList& values = array.elements();
    for (qsizetype i = 0; i < values.size(); ++i) {
        if (values.at(i).metaType() != QMetaType::fromType<QString>())
            com::raise(com::ComError::TypeMismatch);
        // Index 0 is no answer and is left out. Five texts from lower bound 0 give four answers;
        // from lower bound 1 all five are kept. The type check above covers the skipped entry too.
        if (lower + i >= 1)
            answers.append(values.at(i).toString());
    }
    return answers;
}

// Returns 0 for an empty pID and for nothing stored, so a stored 0 cannot be told apart from no
// choice.
qint16 rememberedChoice()
{
    if (TableWizard::pID().isEmpty())
        return 0;
    const auto item = otherSettings().Item(WXN8_PlanData::prefPlan, TableWizard::pID());
    return item ? com::CInt(item->Value()) : qint16(0);
}

void rememberChoice(qint16 index)
{
    if (!TableWizard::pID().isEmpty())
        otherSettings().Add(WXN8_PlanData::prefPlan, TableWizard::pID(), QVariant::fromValue(index));
}

// Key "Step" with number 3 is logged as Step, a tab, then (3).
void logStep(const QString& key, qint32 number)
{
    TableWizard::document().LogEvent(key + QStringLiteral("\t(") + QString::number(number) + u')');
}

} // namespace Wxn8_TableWizard2
