/*
 * Exercises an array with inclusive bounds for each dimension, whose elements lie in one flat list
 * with the first index moving fastest. The tests reach elements both by index and through that
 * flat list, which pins down the layout.
 */
#include "platform/com/VariantArray.h"
#include "platform/com/tests/VariantTestSupport.h"

#include <gtest/gtest.h>

using namespace com;
using namespace vbtest;

namespace {

TEST(VariantArray, BoundsAndElementsWithTheFirstIndexFastest)
{
    // Dim grid(1 To 2, 0 To 2) As Long
    VariantArray grid({{1, 2}, {0, 2}}, vbLong);
    EXPECT_EQ(grid.dimensions(), 2);
    EXPECT_EQ(grid.lbound(1), 1);
    EXPECT_EQ(grid.ubound(2), 2);
    EXPECT_EQ(grid.size(), 6);
    EXPECT_TRUE(sameValue(grid.elements()[0], L(0)));
    // With bounds 1 to 2 and 0 to 2, this cell lies at (2 - 1) + (1 - 0) * 2 = 3.
    const qint32 cell[] = {2, 1};
    grid.at(cell, 2) = L(7);
    EXPECT_TRUE(sameValue(grid.elements()[3], L(7)));

    // For Each walks arr(4, 3) filled with x + y * 5 as 0, 1, 2, ... 19.
    VariantArray walk({{0, 4}, {0, 3}});
    for (qint32 x = 0; x <= 4; ++x) {
        for (qint32 y = 0; y <= 3; ++y) {
            const qint32 at[] = {x, y};
            // The first dimension has 5 elements, so the value stored equals the cell's own
            // offset.
            walk.at(at, 2) = L(x + y * 5);
        }
    }
    for (qsizetype i = 0; i < walk.size(); ++i)
        EXPECT_TRUE(sameValue(walk.elements()[i], L(qint32(i))));
}

TEST(VariantArray, IndicesOutsideTheBoundsRaise9)
{
    VariantArray list({{0, 2}});
    EXPECT_EQ(errorOf([&] { list.at(3); }), 9);
    EXPECT_EQ(errorOf([&] { list.at(-1); }), 9);
    // The number of indices must match the number of dimensions, even when each index is in range.
    const qint32 two[] = {0, 0};
    EXPECT_EQ(errorOf([&] { list.at(two, 2); }), 9);
    EXPECT_EQ(errorOf([&] { list.ubound(2); }), 9);
}

TEST(VariantArray, RedimPreserveKeepsElementsAndOnlyChangesTheLastDimension)
{
    VariantArray grid({{0, 1}, {0, 3}});
    for (qint32 x = 0; x <= 1; ++x) {
        for (qint32 y = 0; y <= 3; ++y) {
            const qint32 at[] = {x, y};
            grid.at(at, 2) = D((x + 1) + (y + 1) / 10.0);
        }
    }
    grid.redim({{0, 1}, {0, 1}}, true);
    const qint32 kept[] = {1, 1};
    EXPECT_TRUE(sameValue(grid.at(kept, 2), D(2.2)));
    grid.redim({{0, 1}, {0, 2}}, true);
    const qint32 first[] = {0, 1};
    EXPECT_TRUE(sameValue(grid.at(first, 2), D(1.2)));
    // Shrinking dropped this element, so growing again gives Empty and not the old 2.3.
    const qint32 added[] = {1, 2};
    EXPECT_TRUE(isEmpty(grid.at(added, 2)));
    EXPECT_EQ(grid.ubound(2), 2);
    EXPECT_EQ(errorOf([&] { grid.redim({{0, 5}, {0, 3}}, true); }), 9);
    // Without preserve, even the number of dimensions may change, and the contents are lost.
    grid.redim({{0, 0}}, false);
    EXPECT_TRUE(isEmpty(grid.at(0)));
}

TEST(VariantArray, CopiesAreIndependent)
{
    VariantArray first = VariantArray::fromList({S("a1"), I(2)});
    VariantArray second = first;
    first.at(0) = S("new value");
    EXPECT_TRUE(sameValue(second.at(0), S("a1")));
    EXPECT_EQ(varTypeOf(QVariant::fromValue(second)), vbArray + vbVariant);
}

} // namespace
