/*
 * Checks how a builder makes its definition collections when first asked and then hands out the
 * same ones. With a master attached they work on that master's book, and their sheets can be found
 * there afterwards. Without one, the table definitions and logistics come back empty, while
 * templates can still be made and filled.
 */
#include "WXN8_Workbook/definitions/ChartDefinitions.h"
#include "WXN8_Workbook/definitions/Logistics.h"
#include "WXN8_Workbook/definitions/TableDefinitions.h"
#include "WXN8_Workbook/definitions/TableTemplates.h"

#include "WorkbookTestSupport.h"

#include <gtest/gtest.h>

using namespace WXN8_Workbook;
using namespace workbooktest;

namespace {

TEST(Builder, NewBuilderAllowsDialogsAndHoldsNothing)
{
    Builder builder;
    EXPECT_TRUE(builder.UseDialogs());
    EXPECT_EQ(builder.BookviewMaster(), nullptr);
}

TEST(Builder, CollectionsAreMadeOnceAndBoundToTheMastersBook)
{
    Fixture f;
    auto tables = f.builder.tableDefinitions();
    ASSERT_TRUE(tables);
    EXPECT_EQ(f.builder.tableDefinitions(), tables);
    EXPECT_EQ(tables->BookView()->BookHandle(), f.book().handle());
    EXPECT_GT(f.book().sheetIndex(QStringLiteral("Table Definitions")), 0);
    EXPECT_TRUE(f.builder.chartDefinitions());
    EXPECT_TRUE(f.builder.logistics());
    EXPECT_GT(f.book().sheetIndex(QStringLiteral("Logistics")), 0);
}

// Setting none drops the kept collection, so the next read makes an empty one and T1 is not
// carried over.
TEST(Builder, TemplatesSetToNoneAreMadeAfresh)
{
    Builder builder;
    auto first = builder.tableTemplates();
    first->Add(QStringLiteral("T1"));
    builder.setTableTemplates(nullptr);
    auto second = builder.tableTemplates();
    EXPECT_NE(second, first);
    EXPECT_EQ(second->Count(), 0);
}

// Attaching a master later does not repair a failed read, so the master must come first.
TEST(Builder, CollectionThatCannotBindAnswersNothingAndIsKept)
{
    Builder builder;
    EXPECT_FALSE(builder.tableDefinitions());
    EXPECT_FALSE(builder.logistics());
    RecordingMaster master(std::make_shared<platform::sheet::Book>());
    builder.AttachMaster(&master);
    // The collection made by the failed read stays and is not bound again.
    auto kept = builder.tableDefinitions();
    ASSERT_TRUE(kept);
    EXPECT_EQ(kept->BookView(), nullptr);
}

} // namespace
