/*
 * Walks a fixed list of plan questions and sets the modified flag of those that are ready. Flags
 * are found by name in the plan's settings, as question plus suffix, so the plan's own settings
 * decide which questions take part.
 */
#include "Wxn8_SettingRZK/wizard/ModifyAllSettings.h"

#include "WXN8_Document/Document.h"
#include "WXN8_PlanData/interfaces/IData.h"
#include "WXN8_PlanData/interfaces/IcolPlanSettings.h"
#include "WXN8_PlanData/items/ValueItem.h"
#include "WXN8_PlanData/plan/PlanData.h"
#include "platform/com/ClassRegistry.h"
#include "platform/com/ComError.h"
#include "platform/com/Variant.h"

namespace Wxn8_SettingRZK {

WXN8_REGISTER_CLASS("Wxn8_SettingRZK.ModifyAllSettings", ModifyAllSettings);

ModifyAllSettings::ModifyAllSettings(QObject* parent) : QObject(parent) {}

void ModifyAllSettings::Go(QObject* newDocument)
{
    auto* document = qobject_cast<WXN8_Document::Document*>(newDocument);
    // The chain is checked link by link before m_document is replaced, so a call that fails here
    // leaves the pointer of an earlier call in place.
    if (!document || !document->Plandata() || !document->Plandata()->Data())
        com::raise(com::ComError::ObjectVariableNotSet);
    // Kept while this object lives, as its holder expects; the program owns the document.
    m_document = std::shared_ptr<WXN8_Document::Document>(document, [](WXN8_Document::Document*) {});
    const auto settings = document->Plandata()->Data()->PlanSettings();
    static const char* const questions[] = {
        "ProductsServices",
        "NonProfit",
        "Startup",
        "SimplePlan",
        "QuickBooks",
        "AnnualDetail",
        "StandardTerm",
        "vat_pp",
        "SalesByUnits",
        "Receivables",
        "Accrual",
        "Inventory",
        "ExpenseCategories",
        "PersonnelbyPeople",
        "NetOtherIncome",
    };
    for (const char* question : questions) {
        const QString name = QString::fromLatin1(question);
        const auto ready = settings->Item(name + QStringLiteral("_IsReady"));
        // A missing companion counts as not ready: "Inventory_IsReady" must exist and be true
        // before "Inventory_IsModified" is looked up.
        if (!ready || !com::CBool(ready->Value()))
            continue;
        const QString modified = name + QStringLiteral("_IsModified");
        // Add is reached just for a name the settings already hold, so no flag the plan lacks is
        // created.
        if (settings->Item(modified))
            settings->Add(modified, true);
    }
}

} // namespace Wxn8_SettingRZK
