/*
 * Checks that texts from a locale file replace those built into a form's controls, and that the
 * built-in ones stay when no file can be used. The fixture points the global library folder at
 * test data, and the parameterized class reuses it for the failing locales.
 */
#include "WXN8_Workbook/helper/WorkbookResources.h"

#include "testsupport/CaseNames.h"
#include "testsupport/Fixtures.h"

#include "common/ResourcesGlobal.h"
#include "common/widgets/ResXMLDeserialize.h"

#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QWidget>

#include <gtest/gtest.h>

using namespace WXN8_Workbook;

namespace {

class WorkbookResources : public testing::Test
{
protected:
    void SetUp() override
    {
        // The folder is global to the process, so the former value is kept and put back in
        // TearDown; otherwise later tests would read from the test data.
        m_folder = resourcesGlobal().LibraryFolder();
        resourcesGlobal().setLibraryFolder(testsupport::fixture(QStringLiteral("locale")));
    }
    void TearDown() override { resourcesGlobal().setLibraryFolder(m_folder); }

    QString m_folder;
};

TEST_F(WorkbookResources, LocaleFileTextsReachTheControls)
{
    QWidget form;
    auto* title = new QLabel(QStringLiteral("built-in"), &form);
    // Controls are matched to the file's entries by object name, so an unnamed control could not
    // receive a text.
    title->setObjectName(QStringLiteral("lblTitle"));
    auto* total = new QLineEdit(&form);
    total->setObjectName(QStringLiteral("txtTotal"));
    const auto applier = ApplyLocaleResources(&form, QStringLiteral("en-us"), true);
    ASSERT_TRUE(applier);
    EXPECT_EQ(title->text(), QStringLiteral("Monthly forecast"));
    EXPECT_EQ(total->text(), QStringLiteral("12,000"));
    EXPECT_TRUE(applier->Messages()->contains(QStringLiteral("forecaster_selectrow")));
    EXPECT_TRUE(applier->TypeResourceXML()->contains(QStringLiteral("frmCashPilot")));
}

struct LocaleCase
{
    const char* name;
    QString locale;
};

// WithParamInterface adds the parameter alone. TestWithParam would bring in a second testing::Test
// base beside the fixture's.
class WorkbookResourcesLocale : public WorkbookResources, public testing::WithParamInterface<LocaleCase>
{
};

TEST_P(WorkbookResourcesLocale, KeepsTheBuiltInTexts)
{
    QWidget form;
    auto* title = new QLabel(QStringLiteral("built-in"), &form);
    title->setObjectName(QStringLiteral("lblTitle"));
    // A locale without a file, one that holds a path and an empty one all give a null applier and
    // leave the label alone.
    EXPECT_FALSE(ApplyLocaleResources(&form, GetParam().locale, false));
    EXPECT_EQ(title->text(), QStringLiteral("built-in"));
}

using testsupport::PrintTo;
INSTANTIATE_TEST_SUITE_P(Cases,
                         WorkbookResourcesLocale,
                         testing::Values(LocaleCase{"MissingFile", QStringLiteral("fr-ca")},
                                         LocaleCase{"PathInLocale", QStringLiteral("../locale/Workbook-en-us")},
                                         LocaleCase{"Empty", QString()}),
                         testsupport::CaseName{});

} // namespace
