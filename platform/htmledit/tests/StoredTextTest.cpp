#include "SurfaceFixture.h"

using namespace surfacetest;

namespace {

class StoredText : public SurfaceTest
{
};

TEST_F(StoredText, Smoke)
{
    load("<p>one <b>two</b></p><p align=center>three</p>");
    EXPECT_EQ(stored(), "<P>one <B>two</B></P>\r\n<P align=\"center\">three</P>");
    select("two");
    EXPECT_TRUE(doc->execCommand("Bold"));
    EXPECT_EQ(stored(), "<P>one two</P>\r\n<P align=\"center\">three</P>");
}

} // namespace
