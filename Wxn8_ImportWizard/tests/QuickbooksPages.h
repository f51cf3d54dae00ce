/*
 * Turns the control a wizard page shows into a short key, so that a test can compare the path
 * through the import with a list of names. Pages with a control class of their own are told by
 * that class; the others are told by comparing their visible text with the wizard's own texts,
 * first as a whole and then by how it begins. Both sides of the comparison come from WizardTexts,
 * so rewording a page does not break the lookup as long as its id stays.
 */
#pragma once

#include "Wxn8_ImportWizard/Steps.h"
#include "Wxn8_ImportWizard/WizardTexts.h"
#include "Wxn8_ImportWizard/steps/ChoiceSteps.h"
#include "Wxn8_ImportWizard/steps/GradeBox.h"
#include "Wxn8_ImportWizard/steps/MenuSteps.h"

#include <QtWidgets/QLabel>

#include <utility>

namespace quickbookstest {

using namespace Qt::StringLiterals;
using namespace Wxn8_ImportWizard;

/** A text of a page of the import from a company file. */
inline QString pageText(const QString& page, const QString& id)
{
    return WizardTexts::text(u"steps-quickbooks"_s, page, id);
}

/** Which page of that import the shown control is, told by its kind and the text it shows. */
inline QString pageKey(QWidget* page)
{
    if (!page)
        return u"(none)"_s;
    if (qobject_cast<GetFileStep*>(page))
        return u"company"_s;
    if (qobject_cast<GradeBox*>(page))
        return u"forecast-growth"_s;
    if (qobject_cast<MenuListbox*>(page))
        return u"rz-expenseaccounts"_s;
    QString shown;
    // Instruction pages are looked up under "instruction", drop-down and choice pages under
    // "sub-title". The id has to change together with the control the text is read from, or no key
    // would match.
    const char* id = "sub-title";
    if (auto* step = qobject_cast<InstructionStep*>(page)) {
        shown = step->Instruction()->text();
        id = "instruction";
    } else if (auto* step = qobject_cast<MenuDropdown*>(page)) {
        shown = step->Instruction()->text();
    } else if (auto* step = qobject_cast<ChoiceStep*>(page)) {
        shown = step->Title()->text();
    }
    const char* const keys[] = {"introduction",
                                "setting",
                                "settingend",
                                "historical",
                                "rz-tables",
                                "forecast-type",
                                "past-type",
                                "forecast-1st-fiscal",
                                "forecast-2nd",
                                "forecast-2nd-fiscal",
                                "ready-to-import",
                                "import-noimport",
                                "import-nothing-written"};
    for (const char* key : keys) {
        if (shown == pageText(QString::fromLatin1(key), QString::fromLatin1(id)))
            return QString::fromLatin1(key);
    }
    // Pages whose text carries months or a reason: told by their first sentence.
    const std::pair<const char*, const char*> openings[] = {{"fiscalyear", "instruction"},
                                                            {"fiscalyear", "instruction-month-unknown"},
                                                            {"import-complete", "instruction"},
                                                            {"import-failed", "instruction"},
                                                            {"import-typed-figures", "instruction"},
                                                            {"import-no-figures", "instruction-forecast"}};
    for (const auto& [key, text] : openings) {
        // Cuts the text at its first # placeholder and then at its first line break: "Starts in #
        // now" would leave "Starts in ", which still matches once a month has been filled in.
        const QString start =
            pageText(QString::fromLatin1(key), QString::fromLatin1(text)).section(u'#', 0, 0).section(u'\n', 0, 0);
        // Every text starts with an empty one, so a page text that opens with a placeholder has to
        // be skipped or it would claim every page.
        if (!start.isEmpty() && shown.startsWith(start))
            return QString::fromLatin1(key);
    }
    // The text seen is part of the key, so a failed comparison of page lists shows which page was
    // not recognised.
    return u"(unknown) "_s + shown;
}

} // namespace quickbookstest
