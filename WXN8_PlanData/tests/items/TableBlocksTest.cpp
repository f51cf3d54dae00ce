/*
 * Covers TableBlockItem, which presents a block element as a two-dimensional array, and
 * TableBlocks, the keyed and ordered collection of such blocks. The block tests follow the array
 * bounds from the XML to the nested lists, including the inputs that make DataArray throw. The
 * collection tests show that repeated Deserialize calls add to what is there, with ids compared
 * without regard to case. Both types report errors as com::ComError.
 */
#include "WXN8_PlanData/items/TableBlockItem.h"
#include "WXN8_PlanData/items/TableBlocks.h"

#include "platform/com/ComError.h"
#include "platform/xml/XmlNode.h"

#include <gtest/gtest.h>

using namespace WXN8_PlanData;

namespace {

const QString kTwoByThree = "<block id=\"Sales\"><r><c>Label</c><c>1</c><c>2</c></r><r><c>Costs</c><c>3</c><c>4</c></r></block>";

// Index 0 of both dimensions is an unused, invalid slot, so two rows of three cells give lists of
// 3 and 4 entries. The cell "4" in the second row and third column is found at [2][3].
TEST(TableBlockItem, DataArrayHasRowsAndColumnsFromOne)
{
    TableBlockItem block;
    block.Deserialize(kTwoByThree);
    const QVariantList rows = block.DataArray().toList();
    ASSERT_EQ(rows.size(), 3); // bounds 0 to 2
    for (const QVariant& row : rows)
        EXPECT_EQ(row.toList().size(), 4); // bounds 0 to 3
    EXPECT_EQ(rows[1].toList()[1].toString(), "Label");
    EXPECT_EQ(rows[2].toList()[3].toString(), "4");
    EXPECT_FALSE(rows[0].toList()[1].isValid());
    EXPECT_FALSE(rows[1].toList()[0].isValid());
    EXPECT_EQ(block.Rows(), 2);
    EXPECT_EQ(block.Columns(), 3);
}

// One r and one columns child make a row bound of 2, although Rows() counts only the r. The
// surplus row exists but its cells stay invalid, so callers can't take the size of the array for
// the number of data rows.
TEST(TableBlockItem, DataArrayRowBoundCountsEveryChildOfTheBlock)
{
    TableBlockItem block;
    block.Deserialize("<block id=\"S\"><r><c>a</c><c>1</c></r><columns><w>9</w></columns></block>");
    const QVariantList rows = block.DataArray().toList();
    ASSERT_EQ(rows.size(), 3); // bounds 0 to 2: the columns child counts
    EXPECT_EQ(rows[1].toList().size(), 3);
    EXPECT_EQ(rows[1].toList()[2].toString(), "1");
    EXPECT_FALSE(rows[2].toList()[1].isValid());
    EXPECT_EQ(block.Rows(), 1);
}

// Having no element gives an invalid result, while an element without rows throws. The first row
// fixes the width: here it has one cell, so the second cell of the next row has no place.
TEST(TableBlockItem, DataArrayFailsOnEmptyBlockAndOnARowWiderThanTheFirst)
{
    TableBlockItem empty;
    EXPECT_FALSE(empty.DataArray().isValid());
    empty.Deserialize("<block id=\"x\"/>");
    EXPECT_THROW(empty.DataArray(), com::ComError);
    TableBlockItem ragged;
    ragged.Deserialize("<block id=\"x\"><r><c>a</c></r><r><c>b</c><c>1</c></r></block>");
    EXPECT_THROW(ragged.DataArray(), com::ComError);
}

TEST(TableBlockItem, FreshBlockSerializesAsEmptyElementWithItsId)
{
    TableBlockItem block;
    block.setID("Range1");
    EXPECT_EQ(block.Serialize(0, 0), "<block id=\"Range1\"/>");
    EXPECT_EQ(block.Serialize(0, 2), "\t\t<block id=\"Range1\"/>");
}

TEST(TableBlockItem, ColumnWidthsRefuseNonElementsWithTheObjectErrorBase)
{
    TableBlockItem block;
    EXPECT_THROW(block.ColumnWidths(), com::ComError);
    try {
        block.setColumnWidths(QVariant(5));
        FAIL();
    } catch (const com::ComError& error) {
        // COM error numbers are signed 32-bit values, so the unsigned constant is cast before
        // comparing.
        EXPECT_EQ(error.number(), qint32(0x80040000u));
    }
}

TEST(TableBlocks, LaterBlockOfTheSameIdWinsAndGoesLast)
{
    TableBlocks blocks;
    // "a" replaces "A" and moves to the end, which leaves B, a. The two rows found under "A"
    // belong to the later block.
    blocks.Deserialize("<tableblocks><block id=\"A\"><r/></block><block id=\"B\"/><block id=\"a\"><r/><r/></block></tableblocks>");
    ASSERT_EQ(blocks.Count(), 2);
    EXPECT_EQ(blocks.Item(1)->ID(), "B");
    EXPECT_EQ(blocks.Item(2)->ID(), "a");
    EXPECT_EQ(blocks.Item("A")->Rows(), 2);
    // Reading again merges: "B" replaces its namesake, so the count stays 2. A bare block as root
    // is accepted too and adds a third.
    blocks.Deserialize("<tableblocks><block id=\"B\"/></tableblocks>");
    EXPECT_EQ(blocks.Count(), 2);
    blocks.Deserialize("<block id=\"C\"/>");
    EXPECT_EQ(blocks.Count(), 3);
}

TEST(TableBlocks, SerializeWritesColumnsBeforeStyles)
{
    TableBlocks blocks;
    blocks.Deserialize("<tableblocks><styles><s>1</s></styles><columns><w>9</w></columns><block id=\"A\"/></tableblocks>");
    // Columns come first whatever the input order, and both share the line of the opening tag.
    // Blocks get their own lines, one level deeper.
    EXPECT_EQ(blocks.Serialize(0, 1),
              "\t<tableblocks><columns><w>9</w></columns><styles><s>1</s></styles>\r\n\t\t<block id=\"A\"/>\r\n\t</tableblocks>");
}

TEST(TableBlocks, MissingKeysAndDuplicatesRaiseTheCollectionErrors)
{
    TableBlocks blocks;
    auto block = std::make_shared<TableBlockItem>();
    blocks.Add("K", block);
    EXPECT_THROW(blocks.Add("k", block), com::ComError);
    EXPECT_THROW(blocks.Item("none"), com::ComError);
    // Only one block was added, so position 2 lies just past the end.
    EXPECT_THROW(blocks.Remove(2), com::ComError);
    ITableBlocks contract;
    platform::xml::XmlNode node;
    EXPECT_EQ(contract.GetTableBlocks(node), nullptr);
    EXPECT_EQ(contract.GetSerializedTableBlocks(node), QString());
}

} // namespace
