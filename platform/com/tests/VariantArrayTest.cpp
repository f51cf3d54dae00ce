#include "platform/com/VariantArray.h"
#include "platform/com/tests/VariantTestSupport.h"

#include <gtest/gtest.h>

using namespace com;
using namespace vbtest;

namespace {

TEST(VariantArray, BoundsAndRowMajorElements)
{
    // Dim grid(1 To 2, 0 To 2) As Long
    VariantArray grid({{1, 2}, {0, 2}}, vbLong);
    EXPECT_EQ(grid.dimensions(), 2);
    EXPECT_EQ(grid.lbound(1), 1);
    EXPECT_EQ(grid.ubound(2), 2);
    EXPECT_EQ(grid.size(), 6);
    EXPECT_TRUE(sameValue(grid.elements()[0], L(0)));
    const qint32 cell[] = {2, 1};
    grid.at(cell, 2) = L(7);
    EXPECT_TRUE(sameValue(grid.elements()[4], L(7)));
}

TEST(VariantArray, IndicesOutsideTheBoundsRaise9)
{
    VariantArray list({{0, 2}});
    EXPECT_EQ(errorOf([&] { list.at(3); }), 9);
    EXPECT_EQ(errorOf([&] { list.at(-1); }), 9);
    const qint32 two[] = {0, 0};
    EXPECT_EQ(errorOf([&] { list.at(two, 2); }), 9);
    EXPECT_EQ(errorOf([&] { list.ubound(2); }), 9);
}

TEST(VariantArray, RedimPreserveKeepsElementsAndOnlyGrowsTheLastDimension)
{
    VariantArray grid({{0, 1}, {0, 1}});
    const qint32 last[] = {1, 1};
    grid.at(last, 2) = S("x");
    grid.redim({{0, 1}, {0, 3}}, true);
    const qint32 same[] = {1, 1};
    EXPECT_TRUE(sameValue(grid.at(same, 2), S("x")));
    EXPECT_EQ(grid.ubound(2), 3);
    EXPECT_EQ(errorOf([&] { grid.redim({{0, 5}, {0, 3}}, true); }), 9);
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
