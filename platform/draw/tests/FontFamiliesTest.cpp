/*
 * Checks name stripping on fixed examples, and the installed list against whatever fonts the
 * machine has, so no particular font is required.
 */
#include "platform/draw/FontFamilies.h"

#include <gtest/gtest.h>

#include <QtGui/QFontDatabase>

using platform::draw::installedFamilies;
using platform::draw::plainFamily;
using namespace Qt::StringLiterals;

TEST(FontFamilies, AFamilyIsNamedWithoutTheFoundryQtTagsItWith)
{
    // Besides plain tags, the cases hold a space inside the brackets, a name that is all bracket,
    // an unclosed bracket and an empty name.
    const struct
    {
        QString name;
        QString plain;
    } cases[] = {
        {u"C059 [urw]"_s, u"C059"_s},
        {u"D050000L [URW ]"_s, u"D050000L"_s},
        {u"Nimbus Sans"_s, u"Nimbus Sans"_s},
        {u" DejaVu Sans "_s, u"DejaVu Sans"_s},
        {u"[urw]"_s, u"[urw]"_s},
        {u"Odd [name"_s, u"Odd [name"_s},
        {QString(), QString()},
    };
    for (const auto& c : cases)
        EXPECT_EQ(plainFamily(c.name), c.plain) << c.name.toStdString();
}

TEST(FontFamilies, EachInstalledFamilyIsListedOnceByItsPlainName)
{
    const QStringList families = installedFamilies();
    for (const QString& family : families) {
        // Stripping a listed name again must change nothing.
        EXPECT_EQ(plainFamily(family), family);
        EXPECT_EQ(families.count(family), 1) << family.toStdString();
    }
    // The reverse check: no family Qt reports may be missing from the list.
    for (const QString& family : QFontDatabase::families())
        EXPECT_TRUE(families.contains(plainFamily(family))) << family.toStdString();
}
