/*
 * Tells which page of the data source import is on screen. The log-in and growth pages are known
 * by their type, the others by comparing their instruction or title with the wizard's own texts,
 * so a reworded text needs no change here as long as no two pages share it.
 */
#pragma once

#include "Wxn8_ImportWizard/WizardTexts.h"
#include "Wxn8_ImportWizard/steps/ChoiceSteps.h"
#include "Wxn8_ImportWizard/steps/GradeBox.h"
#include "Wxn8_ImportWizard/steps/MenuSteps.h"

#include <QtWidgets/QLabel>

#include <utility>

namespace dataexchangetest {

using namespace Qt::StringLiterals;
using namespace Wxn8_ImportWizard;

/** A text of a page of the import from a data source. */
inline QString pageText(const QString& page, const QString& id)
{
    return WizardTexts::text(u"steps-dataexchange"_s, page, id);
}

/** Which page the shown control is, told by the text it shows. */
inline QString pageKey(QWidget* page)
{
    if (!page)
        return u"(none)"_s;
    if (qobject_cast<Login*>(page))
        return u"login"_s;
    if (qobject_cast<GradeBox*>(page))
        return u"forecast-growth"_s;
    QString shown;
    if (auto* step = qobject_cast<InstructionStep*>(page))
        shown = step->Instruction()->text();
    else if (auto* step = qobject_cast<MenuDropdown*>(page))
        shown = step->Instruction()->text();
    else if (auto* step = qobject_cast<ChoiceStep*>(page))
        shown = step->Title()->text();
    // Two ids under one key are variants of one page, and the caller gets the same key for both.
    const std::pair<const char*, const char*> texts[] = {
        {"introduction", "1"},
        {"introduction", "2"},
        {"no-odbc", "instruction"},
        {"odbc", "sub-title"},
        {"odbc-required", "instruction"},
        {"historical", "sub-title"},
        {"forecast-type", "sub-title"},
        {"salesprompt", "sub-title-profit"},
        {"salesprompt", "sub-title-nonprofit"},
        {"nothingimport", "instruction"},
        {"forecast-1st-fiscal", "sub-title"},
        {"forecast-2nd", "sub-title"},
        {"forecast-2nd-fiscal", "sub-title"},
        {"past-type", "sub-title"},
        {"ready-to-import", "instruction"},
    };
    for (const auto& [key, id] : texts) {
        if (shown == pageText(QString::fromLatin1(key), QString::fromLatin1(id)))
            return QString::fromLatin1(key);
    }
    // The shown text has its marks filled in, so only the words before the first # are compared.
    // There must be some, since an empty beginning would match every page.
    if (shown.startsWith(pageText(u"fiscalyear"_s, u"instruction"_s).section(u'#', 0, 0)))
        return u"fiscalyear"_s;
    if (shown.startsWith(pageText(u"import-complete"_s, u"success"_s).section(u'#', 0, 0)))
        return u"import-complete"_s;
    // Both failures begin alike; the Number line sets the failed connection apart.
    if (shown.startsWith(pageText(u"import-complete"_s, u"failed"_s)))
        return shown.contains(u"\r\nNumber:"_s) ? u"connection-failed"_s : u"import-failed"_s;
    // Returning the text lets a failed comparison show what was on screen.
    return u"(unknown) "_s + shown;
}

} // namespace dataexchangetest
