/*
 * Pins the narrow behaviour of TableSetItem, which writes a frame around its tables and ignores
 * what it is given to read. The fixture connects an empty XMLTables store to the set, and
 * Serialize depends on that store.
 */
#include "WXN8_PlanData/interfaces/IcolTables.h"
#include "WXN8_PlanData/items/TableSetItem.h"
#include "WXN8_PlanData/store/XMLTables.h"

#include "platform/com/ComError.h"
#include "platform/xml/XmlDocument.h"

#include <gtest/gtest.h>

using namespace WXN8_PlanData;

namespace {

class TableSet : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(document.loadXML("<plandata><tables/></plandata>"));
        tables->Init(nullptr, document.documentElement(), 0);
        set.setTables(tables);
    }

    // Declared before the store and the set, and therefore destroyed after them, since the store
    // works on this document's root element.
    platform::xml::XmlDocument document;
    std::shared_ptr<XMLTables> tables = std::make_shared<XMLTables>();
    TableSetItem set;
};

TEST_F(TableSet, WritesEmptyIdAndTitleAndItsTablesAtLevelOne)
{
    set.setID("1");
    set.setTitle("Financials");
    // The id and title set above don't reach the text. The tables follow the title without a line
    // break and keep level 1, even though the set is written at level 3.
    EXPECT_EQ(set.Serialize(0, 3),
              "\t\t\t<tablesetitem>"
              "\r\n\t\t\t\t<id></id>"
              "\r\n\t\t\t\t<title></title>"
              "\t<tables>\r\n\t</tables>"
              "\r\n\t\t\t</tablesetitem>");
}

TEST_F(TableSet, ReadingChangesNothing)
{
    set.setID("1");
    set.setTitle("Financials");
    EXPECT_EQ(set.Deserialize(QString("<tablesetitem><id>9</id><title>Other</title></tablesetitem>")), dxmlFailed);
    EXPECT_EQ(set.ID(), "1");
    EXPECT_EQ(set.Title(), "Financials");
    EXPECT_EQ(set.Tables(), tables);
    EXPECT_EQ(set.Charts(), nullptr);
    EXPECT_EQ(set.Views(), 0);
}

TEST(TableSetItem, WithoutTablesWritingFails)
{
    TableSetItem set;
    EXPECT_THROW(set.Serialize(0, 1), com::ComError);
}

} // namespace
