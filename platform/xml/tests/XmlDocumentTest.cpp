#include "platform/xml/XmlDocument.h"

#include <gtest/gtest.h>

using namespace platform::xml;

TEST(XmlDocument, LoadsText)
{
    XmlDocument doc;
    ASSERT_TRUE(doc.loadXML("<a><b/></a>"));
    EXPECT_EQ(doc.documentElement().nodeName(), "a");
}
