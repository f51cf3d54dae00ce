/*
 * Checks the helpers that items share for reading their XML. readChildElements walks an element
 * and passes its child elements to a callback, which offers them to readCommonChild; a false
 * result means the item must handle that child itself. The last test covers the pair that writes a
 * value into a line and recovers it from the parsed text.
 */
#include "WXN8_PlanData/items/ItemXmlText.h"
#include "WXN8_PlanData/items/OtherProperties.h"

#include "platform/com/ComError.h"
#include "platform/xml/XmlDocument.h"

#include <gtest/gtest.h>

#include <stdexcept>

using namespace WXN8_PlanData;
using platform::xml::XmlNode;

namespace {

// The starting values differ from what the tests load, so a field that was skipped can be told
// from one that was read.
struct Fields
{
    QString title = "old";
    bool customTitle = false;
    QString notes = "old";
    com::Date lastModified = com::Date::fromParts(2000, 1, 1);
    QString lastModifiedBy = "old";
    bool addedByUser = false;
    bool importComponent = false;
    bool pageBreak = false;
    std::shared_ptr<OtherProperties> properties;

    ItemXmlText::CommonFields all()
    {
        // The pointers lead into this object, so it must outlive the returned set. Their order has
        // to match the members of CommonFields.
        return {&title,
                &customTitle,
                &notes,
                &lastModified,
                &lastModifiedBy,
                &addedByUser,
                &importComponent,
                &pageBreak,
                &properties};
    }
};

XmlNode element(const QString& text)
{
    return ItemXmlText::parsedElement(text);
}

} // namespace

TEST(ItemXmlText, SharedChildrenReadIntoTheirFields)
{
    Fields fields;
    // The booleans come in three spellings of true, so case must not matter. The date is read
    // month first: 1/2/2026 is 2 January.
    const XmlNode item = element("<item id=\"I\"><title>T</title><customtitle>true</customtitle><notes>N</notes>"
                                 "<lastmodified>1/2/2026</lastmodified><lastmodifiedby>Ann</lastmodifiedby>"
                                 "<useradded>TRUE</useradded><importcomponent>True</importcomponent>"
                                 "<pagebreak>true</pagebreak><otherproperties><prop name=\"p\"/></otherproperties>"
                                 "<views>2</views></item>");
    QString id;
    QStringList others;
    ItemXmlText::readChildElements(item, &id, [&](const XmlNode& child) {
        if (!ItemXmlText::readCommonChild(child, fields.all()))
            others << child.nodeName();
    });
    EXPECT_EQ(id, "I");
    EXPECT_EQ(fields.title, "T");
    EXPECT_TRUE(fields.customTitle);
    EXPECT_EQ(fields.notes, "N");
    EXPECT_EQ(fields.lastModified, com::Date::fromParts(2026, 1, 2));
    EXPECT_EQ(fields.lastModifiedBy, "Ann");
    EXPECT_TRUE(fields.addedByUser);
    EXPECT_TRUE(fields.importComponent);
    EXPECT_TRUE(fields.pageBreak);
    ASSERT_TRUE(fields.properties);
    EXPECT_EQ(others, QStringList{"views"});
}

TEST(ItemXmlText, ChildWithoutAFieldIsLeftToTheItem)
{
    Fields fields;
    // Members not named here are null, which marks those fields as not wanted. The notes child is
    // then refused and its text is left unread.
    const ItemXmlText::CommonFields some{.title = &fields.title};
    EXPECT_FALSE(ItemXmlText::readCommonChild(element("<notes>N</notes>"), some));
    EXPECT_EQ(fields.notes, "old");
    EXPECT_TRUE(ItemXmlText::readCommonChild(element("<title>T</title>"), some));
    EXPECT_EQ(fields.title, "T");
}

TEST(ItemXmlText, UnreadableDateKeepsTheOldOne)
{
    Fields fields;
    // The child still counts as handled although its date cannot be parsed, so the caller does not
    // treat it as one of its own.
    EXPECT_TRUE(ItemXmlText::readCommonChild(element("<lastmodified>soon</lastmodified>"), fields.all()));
    EXPECT_EQ(fields.lastModified, com::Date::fromParts(2000, 1, 1));
}

TEST(ItemXmlText, FailingChildIsSkippedAndTheWalkGoesOn)
{
    QString id = "before";
    QStringList seen;
    // Text and comments between the elements do not reach the callback. The error raised for b is
    // swallowed and d is still visited. With no id attribute, the caller's id keeps its value.
    ItemXmlText::readChildElements(element("<item><a/>text<b/><!--c--><d/></item>"), &id, [&](const XmlNode& child) {
        seen << child.nodeName();
        if (child.nodeName() == "b")
            com::raise(com::ComError::TypeMismatch);
    });
    EXPECT_EQ(id, "before");
    EXPECT_EQ(seen, (QStringList{"a", "b", "d"}));
}

TEST(ItemXmlText, ValueKeepsEveryTextThroughItsSection)
{
    // The value holds a CDATA end mark, which would close the section early, and an entity that
    // must come back as typed and not as a bare less-than sign.
    const QString value = "<P>a ]]> b &lt; c</P>";
    const XmlNode line = element(ItemXmlText::valueLine(QString(), value));
    ASSERT_FALSE(line.isNull());
    // The parsed text is not yet the value; valueFromText has to undo what valueLine did to it.
    EXPECT_EQ(ItemXmlText::valueFromText(line.text()), value);
}
