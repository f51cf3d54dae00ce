/*
 * Checks the rule that decides which templates the template manager lists: each case fills a
 * Template in memory with an id, an edition and a removable flag, and asks frmTemplates::listed
 * about it for the running edition SBP.
 */
#include "WXN8_App/Shell/frmTemplates.h"
#include "WXN8_Template/Template.h"

#include "testsupport/CaseNames.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

struct ListCase
{
    const char* name;
    const char* id;
    const char* edition;
    bool canRemove;
    bool listed;
};

// Each refused case breaks one condition only. "sbp" differs from "SBP" just in case, so the ids
// must be compared without regard to it.
const ListCase kListCases[] = {
    {"MadeFromAPlan", "A1B2", "SBP", true, true},
    {"AnotherEdition", "A1B2", "MKT", true, false},
    {"NotRemovable", "A1B2", "SBP", false, false},
    {"TheEditionItself", "sbp", "SBP", true, false},
};

class TemplateManagerList : public ::testing::TestWithParam<ListCase>
{
};

TEST_P(TemplateManagerList, ShowsOnlyRemovableTemplatesOfTheRunningEdition)
{
    WXN8_Template::Template templ;
    templ.setID(QString::fromUtf8(GetParam().id));
    templ.setEditionID(QString::fromUtf8(GetParam().edition));
    templ.setCanRemove(GetParam().canRemove);
    EXPECT_EQ(WXN8_App::frmTemplates::listed(templ, u"SBP"_s), GetParam().listed);
}

INSTANTIATE_TEST_SUITE_P(TemplateManager,
                         TemplateManagerList,
                         ::testing::ValuesIn(kListCases),
                         testsupport::CaseName{});

} // namespace
