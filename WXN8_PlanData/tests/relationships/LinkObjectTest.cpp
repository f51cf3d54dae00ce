/*
 * Pins LinkObject's fixed output, an element with no content whose only variation is the indent,
 * and the invalid variants the linked object's Load and Save return.
 */
#include "WXN8_PlanData/interfaces/ILinkObjectLoad.h"
#include "WXN8_PlanData/relationships/LinkObject.h"

#include <gtest/gtest.h>

using namespace WXN8_PlanData;

namespace {

TEST(LinkObject, WritesAnEmptyElementWhateverItHolds)
{
    LinkObject link;
    link.setLinkXML("<a href=\"x\"/>");
    link.setLinkItem(std::make_shared<ILinkObjectLoad>());
    qint32 options = 0xFFFF;
    EXPECT_EQ(link.Serialize(options, 2), "\t\t<linkobject>\r\n\t\t</linkobject>");
    // Options are passed as a variable to show that Serialize leaves them unchanged.
    EXPECT_EQ(options, 0xFFFF);
    EXPECT_EQ(link.Serialize(0), "<linkobject>\r\n</linkobject>");
}

TEST(LinkObject, LinkedObjectMembersGiveEmptyVariants)
{
    ILinkObjectLoad linked;
    EXPECT_FALSE(linked.Load("<x/>").isValid());
    EXPECT_FALSE(linked.Save().isValid());
}

} // namespace
