/*
 * Checks three value helpers of Library: conversion to a COM variable type, the element-only node
 * access and the key lookup in a collection. Conversions run from a table, where a row names
 * either the typed result or the error number to expect. The other tests build their own small
 * document or collection.
 */
#include "WXN8_App/Library/Library.h"

#include "platform/com/ComError.h"
#include "platform/com/Variant.h"
#include "platform/xml/XmlDocument.h"
#include "testsupport/CaseNames.h"

#include <gtest/gtest.h>

using namespace WXN8_App;

namespace {

struct ConvertCase
{
    const char* name;
    QVariant value;
    int varType;
    QVariant expected; // invalid: Empty
    // Zero means the conversion must succeed; otherwise this is the number it must raise and
    // `expected` is not read.
    qint32 error = 0;
};

void PrintTo(const ConvertCase& c, std::ostream* os)
{
    *os << c.name;
}

// The last row overflows because 40000 is above 32767, the largest qint16.
const ConvertCase kConversions[] = {
    {"TextToLong", "12", com::vbLong, QVariant(qint32(12))},
    {"TextToInteger", "12", com::vbInteger, QVariant::fromValue(qint16(12))},
    {"TextToDouble", "1.5", com::vbDouble, QVariant(1.5)},
    {"MinusOneToBoolean", "-1", com::vbBoolean, QVariant(true)},
    {"NumberToText", qint32(12), com::vbString, QVariant(QString("12"))},
    {"ObjectTypeGivesEmpty", "12", com::vbObject, QVariant()},
    {"UnknownTypeGivesEmpty", "12", 99, QVariant()},
    {"NotANumber", "abc", com::vbLong, QVariant(), com::ComError::TypeMismatch},
    {"TooBigForInteger", qint32(40000), com::vbInteger, QVariant(), com::ComError::Overflow},
};

class ConvertToVarType : public ::testing::TestWithParam<ConvertCase>
{
};

TEST_P(ConvertToVarType, GivesTheTypeOrRaises)
{
    const ConvertCase& c = GetParam();
    if (c.error) {
        try {
            Library::ConvertToVarType(c.value, c.varType);
            FAIL() << "no error";
        } catch (const com::ComError& e) {
            EXPECT_EQ(e.number(), c.error);
        }
        return;
    }
    const QVariant result = Library::ConvertToVarType(c.value, c.varType);
    // Compared first, because QVariant's == treats equal numbers of different types as equal: a
    // qint32 12 would pass for a qint16 12.
    EXPECT_EQ(result.typeId(), c.expected.typeId());
    EXPECT_EQ(result, c.expected);
}

using testsupport::PrintTo;
INSTANTIATE_TEST_SUITE_P(Library, ConvertToVarType, ::testing::ValuesIn(kConversions), testsupport::CaseName{});

TEST(Library, AsElementTakesElementsOnly)
{
    platform::xml::XmlDocument document;
    ASSERT_TRUE(document.loadXML("<a id=\"1\"><b/></a>"));
    const platform::xml::XmlNode element = document.documentElement();
    EXPECT_EQ(Library::AsElement(QVariant::fromValue(element)), element);
    // Text that looks like XML, a node that is an attribute, and an empty variant.
    for (const QVariant& other :
         {QVariant(QString("<a/>")), QVariant::fromValue(element.attributeNode("id")), QVariant()}) {
        try {
            Library::AsElement(other);
            // Does not leave the test, so the remaining values are still tried.
            ADD_FAILURE() << "no error";
        } catch (const com::ComError& e) {
            EXPECT_EQ(e.number(), com::ComError::TypeMismatch);
        }
    }
}

TEST(Library, CollectionHasKeyIgnoresCase)
{
    com::KeyedCollection<int> collection;
    collection.add(1, QString("Desktop"));
    EXPECT_TRUE(Library::CollectionHasKey("desktop", collection));
    EXPECT_FALSE(Library::CollectionHasKey("misc", collection));
}

} // namespace
