/*
 * Checks which spelling dictionary and thesaurus are picked, using empty files in a temporary
 * folder so that the file names alone decide. Each table row goes through inUse, and the name it
 * returns is passed on to dictionaryFile and thesaurusInUse. The searched folders are static state
 * of Dictionaries, so an Installed object has to live until a test's last lookup. Two further
 * tests cover the list of installed names and the normal form of a name.
 */
#include "WXN8_EditText/Dictionaries.h"

#include "testsupport/CaseNames.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QTemporaryDir>

#include <gtest/gtest.h>

using WXN8_EditText::Dictionaries;
using namespace Qt::StringLiterals;

namespace {

/** Folders of dictionaries and thesauri named by the files given, empty, searched instead of the system's. */
struct Installed
{
    Installed(const QStringList& files)
    {
        // Opening for writing creates the file, and the temporary QFile closes it at the end of
        // the statement.
        for (const QString& file : files)
            QFile(folder.filePath(file)).open(QIODevice::WriteOnly);
        Dictionaries::setFolders({folder.path()}, {folder.path()});
    }
    // Runs before the folder member is deleted, so Dictionaries is not left pointing at a removed
    // folder.
    ~Installed() { Dictionaries::setFolders({}, {}); }
    QTemporaryDir folder;
};

const QStringList kBritishAndAmerican{
    u"en_GB.dic"_s, u"en_GB.aff"_s, u"en_US.dic"_s, u"en_US.aff"_s, u"th_en_US_v2.dat"_s, u"th_en_US_v2.idx"_s};

struct InUseCase
{
    const char* name;
    QStringList files;
    QString chosen;
    QLocale user;
    QString dictionary;
    QString thesaurus;
};

// Rows differ in what is missing: de_AT has no files of its own, so de serves; nl_NL has none
// either, so the en-us passed by the test gives en_US.
const InUseCase kInUseCases[] = {
    {"TheUsersLanguage", kBritishAndAmerican, {}, QLocale(u"en_GB"_s), u"en_GB"_s, u"th_en_US_v2.dat"_s},
    {"ThePlansChoiceFirst", kBritishAndAmerican, u"en_US"_s, QLocale(u"en_GB"_s), u"en_US"_s, u"th_en_US_v2.dat"_s},
    {"AChoiceNotInstalledFallsBack",
     kBritishAndAmerican,
     u"fr_FR"_s,
     QLocale(u"en_GB"_s),
     u"en_GB"_s,
     u"th_en_US_v2.dat"_s},
    {"TheEditionsForAnotherLanguage", kBritishAndAmerican, {}, QLocale(u"nl_NL"_s), u"en_US"_s, u"th_en_US_v2.dat"_s},
    {"TheEditionsWithoutALanguage", kBritishAndAmerican, {}, QLocale::c(), u"en_US"_s, u"th_en_US_v2.dat"_s},
    {"TheLanguagesOwnForAnotherCountry",
     {u"de.dic"_s, u"de.aff"_s, u"en_US.dic"_s, u"en_US.aff"_s, u"th_de_v2.dat"_s, u"th_de_v2.idx"_s},
     {},
     QLocale(u"de_AT"_s),
     u"de"_s,
     u"th_de_v2.dat"_s},
    {"ADictionaryWithoutItsAffixesIsNone",
     {u"en_GB.dic"_s, u"en_US.dic"_s, u"en_US.aff"_s},
     {},
     QLocale(u"en_GB"_s),
     u"en_US"_s,
     QString()},
    {"NoneInstalled", {}, {}, QLocale(u"en_GB"_s), QString(), QString()},
};

class DictionaryInUse : public testing::TestWithParam<InUseCase>
{
};

TEST_P(DictionaryInUse, IsThePlansChoiceElseTheUsersLanguageElseTheEditions)
{
    const InUseCase& c = GetParam();
    Installed installed(c.files);
    const QString dictionary = Dictionaries::inUse(c.chosen, u"en-us"_s, c.user);
    EXPECT_EQ(dictionary, c.dictionary);
    EXPECT_EQ(Dictionaries::dictionaryFile(dictionary),
              c.dictionary.isEmpty() ? QString() : installed.folder.filePath(c.dictionary + u".dic"_s));
    // The lookup starts from the dictionary found, not from the user's locale, and en_GB still
    // gets th_en_US_v2.dat.
    EXPECT_EQ(QFileInfo(Dictionaries::thesaurusInUse(dictionary, u"en-us"_s)).fileName(), c.thesaurus);
}

INSTANTIATE_TEST_SUITE_P(Dictionaries, DictionaryInUse, testing::ValuesIn(kInUseCases), testsupport::CaseName{});

TEST(Dictionaries, ListsThoseInstalledByTheirLanguageInItself)
{
    // The hyph_ file has to stay out of the list, although it ends in .dic.
    Installed installed(kBritishAndAmerican + QStringList{u"de.dic"_s, u"de.aff"_s, u"hyph_en_GB.dic"_s});
    EXPECT_EQ(Dictionaries::installed(), (QStringList{u"de"_s, u"en_GB"_s, u"en_US"_s}));
    EXPECT_EQ(Dictionaries::displayName(u"en_GB"_s), u"British English"_s);
    EXPECT_EQ(Dictionaries::displayName(u"en_US"_s), u"American English"_s);
    EXPECT_EQ(Dictionaries::displayName(u"de"_s), u"German"_s);
}

TEST(Dictionaries, NamesAreLocalesAndNothingElse)
{
    EXPECT_EQ(Dictionaries::normalName(u"en-gb"_s), u"en_GB"_s);
    EXPECT_EQ(Dictionaries::normalName(u"en_GB.UTF-8"_s), u"en_GB"_s);
    EXPECT_EQ(Dictionaries::normalName(u"EN"_s), u"en"_s);
    // A name with a path in it is refused whole instead of being cut down to en_GB, and the C
    // locale names no language.
    for (const QString& name : {u"../en_GB"_s, u"/usr/share/hunspell/en_GB"_s, u"en_GB/x"_s, QString(), u"C"_s})
        EXPECT_EQ(Dictionaries::normalName(name), QString()) << name.toStdString();
}

} // namespace
