/*
 * Checks that an item id is the GUID's digits in printed order without braces or hyphens, and that
 * new ids differ.
 */
#include "platform/com/ItemId.h"

#include <gtest/gtest.h>

#include <QtCore/QRegularExpression>

TEST(ItemId, DigitsFollowTheRegistryFormOfTheGuid)
{
    // Groups such as 0005 and 00C0 show that leading zeros stay, which keeps the length at 32.
    const QUuid uuid(QStringLiteral("{0012AB34-0005-00C0-0A1B-0C2D3E4F5061}"));
    EXPECT_EQ(com::itemIdFromUuid(uuid), QStringLiteral("0012AB34000500C00A1B0C2D3E4F5061"));
}

TEST(ItemId, NewIdsAreThirtyTwoUpperCaseHexDigitsAndDiffer)
{
    const QRegularExpression form(QStringLiteral("^[0-9A-F]{32}$"));
    const QString first = com::NewItemID();
    const QString second = com::NewItemID();
    EXPECT_TRUE(form.match(first).hasMatch()) << first.toStdString();
    EXPECT_TRUE(form.match(second).hasMatch()) << second.toStdString();
    EXPECT_NE(first, second);
}
