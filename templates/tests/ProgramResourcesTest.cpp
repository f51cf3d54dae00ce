/*
 * Checks the texts and icons the main program loads from its resource folder. Text tests go
 * through programResources(), which opens the resources for one locale, and then look up a group
 * by id and an item inside it. Icon tests work on the files directly: the SVG drawings found on
 * disk decide which cases run, and a fixed list of names guards against a drawing that is absent
 * altogether.
 */
#include "EditionTestSupport.h"

#include "common/Resources.h"
#include "common/ResourcesGlobal.h"
#include "testsupport/CaseNames.h"

#include <gtest/gtest.h>

#include <QtCore/QFileInfo>
#include <QtGui/QImage>

using namespace editiontest;
using namespace Qt::StringLiterals;

namespace {

// The locale is set before the resources are requested, since RegionFallback depends on that
// choice; the other tests take the en-us default.
std::shared_ptr<common::Resources> programResources(const QString& locale = u"en-us"_s)
{
    common::ResourcesGlobal global(u"App"_s, kAppResources);
    global.setLocaleID(locale);
    return global.GetResources();
}

// Groups the main program reads, each with one item it cannot do without.
struct Group
{
    const char* id;
    const char* item;
};

// gtest finds this overload by argument type and prints the label instead of the struct's raw
// bytes.
void PrintTo(const Group& value, std::ostream* out)
{
    *out << testsupport::caseLabel(value.id);
}

// Each id also serves as the test name, so ids must be unique and use only letters, digits and
// underscores.
const Group kGroups[] = {
    {"menubar", "Edit_FormulaBackstep"},
    {"pageview", "showinstructions"},
    {"misc", "notinstalled"},
    {"resources", "caption"},
    {"examples", "paste"},
    {"desktop", "caption_outline"},
    {"startup", "samplebrowser"},
    {"restore", "confirm_delete"},
    {"about", "coreversion"},
    {"appmanager", "productinstalled"},
    {"fmk", "Label3"},
    {"saveastemplate", "insufficientpermissions"},
    {"templatemanager", "prompt_remove"},
    {"publish", "caption"},
    {"outlineselector", "unselectall"},
    {"help", "notopic"},
    {"options", "ok"},
    {"options_desktop", "caption"},
    {"options_printing", "caption"},
    {"options_tables", "caption"},
    {"options_charts", "caption"},
    {"options_topics", "caption"},
    {"options_orgcharts", "caption"},
    {"options_pyramids", "caption"},
    {"collaborate", "caption"},
};

class ProgramGroup : public ::testing::TestWithParam<Group>
{
};

TEST_P(ProgramGroup, IsThereWithItsTexts)
{
    const auto group = programResources()->resources(QString::fromLatin1(GetParam().id));
    // Separates a missing group from a missing text: without a root there is no point in reading
    // the item. The text is trimmed next, so one made of blanks counts as missing.
    ASSERT_FALSE(group->Root().isNull()) << GetParam().id;
    EXPECT_FALSE(group->ItemValue(QString::fromLatin1(GetParam().item)).trimmed().isEmpty()) << GetParam().item;
}

using testsupport::PrintTo;
INSTANTIATE_TEST_SUITE_P(Program, ProgramGroup, ::testing::ValuesIn(kGroups), [](const auto& info) {
    return std::string(info.param.id);
});

TEST(ProgramResources, MenuCaptionsKeepTheirAccessKeys)
{
    const auto menu = programResources()->resources(u"menubar"_s);
    // The ampersand marks the access key, the letter after it: N here, but A in "Save &As...".
    EXPECT_EQ(menu->ItemValue(u"File_New"_s), u"&New..."_s);
    EXPECT_EQ(menu->ItemValue(u"File_SaveAs"_s), u"Save &As..."_s);
    EXPECT_EQ(menu->ItemValue(u"HDI_Search"_s), u"&Search Help..."_s);
    // Placeholders the program fills in.
    const auto misc = programResources()->resources(u"misc"_s);
    EXPECT_TRUE(misc->ItemValue(u"prompt_filelocked_write"_s).contains(u"#filename#"_s));
    EXPECT_TRUE(misc->ItemValue(u"prompt_includeformulas"_s).contains(u"#title#"_s));
    EXPECT_FALSE(misc->item(u"instruction_default"_s).selectSingleNode(u"html"_s).isNull());
}

struct RegionCase
{
    const char* locale;
    const char* expected;
};

void PrintTo(const RegionCase& value, std::ostream* out)
{
    *out << testsupport::caseLabel(value.locale);
}

class RegionFallback : public ::testing::TestWithParam<RegionCase>
{
};

// Only en-gb expects a spelling of its own; en-au must fall back to the common "Font color". The
// second check uses an item that reads the same in all three locales, so a regional override of
// one text must not hide its neighbours.
TEST_P(RegionFallback, PrefersTheRegionsOwnTextElseTheCommonOne)
{
    const auto texts = programResources(QString::fromLatin1(GetParam().locale))
                           ->resources(u"options_topics"_s)
                           ->resources(u"resources"_s);
    EXPECT_EQ(texts->ItemValue(u"fontcolor"_s), QString::fromUtf8(GetParam().expected));
    EXPECT_EQ(texts->ItemValue(u"defaultfont"_s), u"Default font"_s);
}

INSTANTIATE_TEST_SUITE_P(Program,
                         RegionFallback,
                         ::testing::Values(RegionCase{"en-us", "Font color"},
                                           RegionCase{"en-gb", "Font colour"},
                                           RegionCase{"en-au", "Font color"}),
                         [](const auto& info) {
                             // Hyphens are not allowed in test names, so "en-gb" becomes "en_gb".
                             return QString::fromLatin1(info.param.locale).replace(u'-', u'_').toStdString();
                         });

TEST(ProgramResources, WindowIconIsAnIconFileOfThreeSizes)
{
    const QByteArray icon = programResources()->resources(u"resources"_s)->ItemBytes(u"icon"_s);
    ASSERT_GE(icon.size(), 6);
    // An ICO file opens with a reserved zero word, type 1 and the image count, all little-endian,
    // which makes byte 4 the low byte of the count. The explicit length is needed because the
    // literal starts with a zero byte and would otherwise be read as empty.
    EXPECT_EQ(icon.left(4), QByteArray("\x00\x00\x01\x00", 4));
    EXPECT_EQ(quint8(icon.at(4)), 3);
}

// Every drawn icon comes rendered at 16 and 32 pixels.
class ProgramIcon : public ::testing::TestWithParam<std::string>
{
};

TEST_P(ProgramIcon, HasItsRenderings)
{
    const QString name = QString::fromStdString(GetParam());
    const QString base = kAppResources + u"/icons/"_s + name;
    // The app icon needs a 48 pixel rendering as well. For "save" the files are save-16.png and
    // save-32.png.
    const QList<int> sizes = name == u"app"_s ? QList<int>{16, 32, 48} : QList<int>{16, 32};
    for (int size : sizes) {
        const QImage image(base + u'-' + QString::number(size) + u".png"_s);
        ASSERT_FALSE(image.isNull()) << size;
        EXPECT_EQ(image.size(), QSize(size, size));
        EXPECT_TRUE(image.hasAlphaChannel());
    }
}

// Names come from the SVG drawings, not the PNG files, so a drawing whose renderings were never
// made still gets a case and fails there.
QStringList iconNames()
{
    QStringList names;
    for (const QString& file : filesUnder(kAppResources + u"/icons"_s, {u".svg"_s}))
        names.append(QFileInfo(file).completeBaseName());
    return names;
}

std::vector<std::string> iconParams()
{
    std::vector<std::string> params;
    for (const QString& name : iconNames())
        params.push_back(name.toStdString());
    return params;
}

// Base names are used unchanged as test names, so a drawing's file name must keep to letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Program, ProgramIcon, ::testing::ValuesIn(iconParams()), [](const auto& info) {
    return info.param;
});

// Cases built from the folder cannot notice a drawing that is gone, as its case vanishes with it;
// this list does.
TEST(ProgramResources, IconSetCoversItemTypesCheckMarksAndToolBarKeys)
{
    const QStringList names = iconNames();
    for (const QString& key :
         {u"topic"_s,    u"table"_s,   u"chart"_s,     u"orgchart"_s,  u"pyramid"_s, u"coverpage"_s,
          u"appendix"_s, u"check"_s,   u"uncheck"_s,   u"plansetup"_s, u"save"_s,    u"print"_s,
          u"preview"_s,  u"reports"_s, u"import"_s,    u"export"_s,    u"samples"_s, u"tasks"_s,
          u"outline"_s,  u"review"_s,  u"resources"_s, u"howdoi"_s,    u"app"_s})
        EXPECT_TRUE(names.contains(key)) << key.toStdString();
}

} // namespace
