/*
 * Checks the helper's services for files, dialogs, export types, URLs, dictionaries, collections,
 * folders and registry keys. The fixture connects the helper to an application that has a template
 * but no main window, and scripted answers take the place of file dialogs. Most groups are tables
 * of cases run through one parameterised test; the rest call the helper directly and compare
 * values or error numbers. The dialog hook, the settings and the temporary folder are shared by
 * the whole process, so what a test leaves there can be seen by a later one.
 */
#include "WXN8_App/Helper/Collection.h"
#include "WXN8_App/Helper/Dictionary.h"
#include "WXN8_App/Helper/FileDialogs.h"
#include "WXN8_App/Helper/Helper.h"
#include "WXN8_Template/Template.h"
#include "common/AppGlobal.h"
#include "common/RegAPI.h"
#include "common/SpecialFolder.h"
#include "common/TempFolder.h"
#include "platform/com/Variant.h"
#include "platform/com/VariantArray.h"
#include "platform/xml/XmlDocument.h"
#include "testsupport/CaseNames.h"
#include "testsupport/ComErrors.h"

#include <QtCore/QBuffer>
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>
#include <QtGui/QImage>
#include <QtGui/QPixmap>

#include <gtest/gtest.h>

#include <optional>

using WXN8_App::Collection;
using WXN8_App::Dictionary;
using WXN8_App::FileDialogs;
using WXN8_App::Helper;

namespace {

/** An application with a template and no main window, reached by member name. */
class TemplateOnlyApplication : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QObject* Template READ Template)
    Q_PROPERTY(QObject* Desktop READ Desktop)
public:
    QObject* Template() { return templ.get(); }
    // A null desktop makes the helper work without a parent window.
    QObject* Desktop() { return nullptr; }
    std::shared_ptr<WXN8_Template::Template> templ = std::make_shared<WXN8_Template::Template>();
};

/** Answers the file dialogs with a scripted path and records what they were asked. */
class ScriptedDialogs
{
public:
    // The hook captures this object and is held statically by FileDialogs, so it must not outlive
    // the object; the destructor puts an empty hook in its place. A second instance would replace
    // the first one's hook.
    ScriptedDialogs()
    {
        FileDialogs::setHook([this](const FileDialogs::Request& request) {
            requests.append(request);
            return answer;
        });
    }
    ~ScriptedDialogs() { FileDialogs::setHook({}); }
    // Left unset, the answer means that the user cancelled the dialog.
    std::optional<QString> answer;
    QList<FileDialogs::Request> requests;
};

// Gives null when the value holds no object or an object of another class.
Dictionary* dictionaryOf(const QVariant& value)
{
    return qobject_cast<Dictionary*>(com::objectOf(value));
}

// The variant shares ownership of the dictionary, so it stays alive after this function returns.
QVariant dictionary(const QList<std::pair<QString, QString>>& entries)
{
    auto result = std::make_shared<Dictionary>();
    for (const auto& [key, value] : entries)
        result->Add(key, value);
    return com::fromObject(result);
}

/** The dictionary's entries as "key=value" lines in their order. */
QStringList entriesOf(const QVariant& value)
{
    // A value without a dictionary gives an empty list, just as an empty dictionary does; where
    // the difference matters, a test checks dictionaryOf as well.
    QStringList entries;
    if (Dictionary* d = dictionaryOf(value)) {
        for (const QString& key : d->keys())
            entries.append(key + QLatin1Char('=') + com::CStr(d->Item(key)));
    }
    return entries;
}

class HelperFilesTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The edition id selects the machine settings that the folder tests write and read.
        app.templ->setEditionID(QStringLiteral("FILES"));
        helper.setApplication(&app);
    }

    // Members are destroyed in reverse order: the dialog hook is removed first, then the helper
    // goes, and the application it points to goes last.
    TemplateOnlyApplication app;
    Helper helper;
    ScriptedDialogs dialogs;
};

// --- Dialogs ---

struct SaveCase
{
    const char* name;
    const char* defaultName;
    bool fullPath;
    const char* defaultExt;
    const char* typed; // nullptr: the user cancels
    // The name that the dialog is opened with, as opposed to the path that the user then picks.
    const char* proposed;
    const char* result;
};

// Characters that a file name can't hold are dropped, so "Plan: 2027/28" is proposed as "Plan
// 202728" unless a full path is asked for. The default extension works with or without its dot. It
// is compared without regard to case, so plan.XML stays, but it is added after a different one:
// plan.txt becomes plan.txt.xml.
const SaveCase kSaveCases[] = {
    {"UnsafeCharactersLeaveTheProposedName", "Plan: 2027/28", false, "pdp", "/tmp/x.pdp", "Plan 202728", "/tmp/x.pdp"},
    {"AFullPathIsProposedAsItIs", "Plan: 2027/28", true, "pdp", "/tmp/x.pdp", "Plan: 2027/28", "/tmp/x.pdp"},
    {"AMissingExtensionIsAdded", "plan", false, ".xml", "/tmp/plan", "plan", "/tmp/plan.xml"},
    {"AnotherExtensionGetsTheDefaultAfterIt", "plan", false, "xml", "/tmp/plan.txt", "plan", "/tmp/plan.txt.xml"},
    {"TheDefaultExtensionInAnyCaseStays", "plan", false, ".xml", "/tmp/plan.XML", "plan", "/tmp/plan.XML"},
    {"NoDefaultExtension", "report.txt", false, "", "/tmp/report.txt", "report.txt", "/tmp/report.txt"},
    {"CancelGivesNothing", "plan", false, "xml", nullptr, "plan", ""},
};

class SaveAsTest : public HelperFilesTest, public ::testing::WithParamInterface<SaveCase>
{
};

TEST_P(SaveAsTest, ProposesASafeNameAndAppliesTheDefaultExtension)
{
    const SaveCase& c = GetParam();
    // A null path leaves the answer unset, which plays the cancelled dialog; the request is still
    // recorded and checked below.
    if (c.typed)
        dialogs.answer = QString::fromUtf8(c.typed);
    const QString result = helper.SaveAs(QStringLiteral("Plans|*.pdp"), QStringLiteral("Save"),
        QString::fromUtf8(c.defaultName), QString::fromUtf8(c.defaultExt), c.fullPath);
    EXPECT_EQ(result, QString::fromUtf8(c.result));
    ASSERT_EQ(dialogs.requests.size(), 1);
    EXPECT_TRUE(dialogs.requests[0].save);
    EXPECT_EQ(dialogs.requests[0].fileName, QString::fromUtf8(c.proposed));
    EXPECT_EQ(dialogs.requests[0].title, QStringLiteral("Save"));
    EXPECT_EQ(dialogs.requests[0].filter, QStringLiteral("Plans|*.pdp"));
}

using testsupport::PrintTo;
INSTANTIATE_TEST_SUITE_P(Cases,
                         SaveAsTest,
                         ::testing::ValuesIn(kSaveCases),
                         testsupport::CaseName{});

// The trailing slash tells a folder from a file. "/plans/" arrives as the folder "/plans" with no
// file name, while "/plans/b.wxp" arrives whole as the file name with no folder.
TEST_F(HelperFilesTest, OpenFileWithAFolderStartsThereWithoutAName)
{
    dialogs.answer = QStringLiteral("/plans/a.wxp");
    EXPECT_EQ(helper.OpenFile(QStringLiteral("Plans|*.wxp"), QStringLiteral("Open"), QStringLiteral("/plans/")),
        QStringLiteral("/plans/a.wxp"));
    EXPECT_EQ(helper.OpenFile(QStringLiteral("Plans|*.wxp"), QString(), QStringLiteral("/plans/b.wxp")),
        QStringLiteral("/plans/a.wxp"));
    ASSERT_EQ(dialogs.requests.size(), 2);
    EXPECT_FALSE(dialogs.requests[0].save);
    EXPECT_EQ(dialogs.requests[0].folder, QStringLiteral("/plans"));
    EXPECT_TRUE(dialogs.requests[0].fileName.isEmpty());
    EXPECT_TRUE(dialogs.requests[1].folder.isEmpty());
    EXPECT_EQ(dialogs.requests[1].fileName, QStringLiteral("/plans/b.wxp"));
    dialogs.answer.reset();
    EXPECT_EQ(helper.OpenFile(QStringLiteral("Plans|*.wxp")), QString());
}

// Labels and patterns alternate between the pipes; semicolons become blanks and *.* becomes *. The
// pattern is appended to the label unless the label already ends with it, so "(*.sbp)" is not
// doubled while "(mine)" still gets its pattern.
TEST(FileDialogsTest, PipeFiltersBecomeNameFilters)
{
    EXPECT_EQ(FileDialogs::nameFilters(QStringLiteral("Plans|*.wxp;*.xml|All files|*.*")),
        QStringList({QStringLiteral("Plans (*.wxp *.xml)"), QStringLiteral("All files (*)")}));
    EXPECT_TRUE(FileDialogs::nameFilters(QString()).isEmpty());
    EXPECT_EQ(FileDialogs::nameFilters(QStringLiteral("Small Business Plan (*.sbp)|*.sbp")),
        QStringList({QStringLiteral("Small Business Plan (*.sbp)")}));
    EXPECT_EQ(FileDialogs::nameFilters(QStringLiteral("Plans (mine)|*.sbp")),
        QStringList({QStringLiteral("Plans (mine) (*.sbp)")}));
}

// The start folder is sought in a fixed order: the folder asked for, the folder of a proposed full
// path, the folder of the last chosen file, then Documents. The test climbs that order from the
// bottom, adding one stronger source at a time.
TEST(FileDialogsTest, ADialogStartsInTheDocumentsFolderThenWhereTheLastFileWasChosen)
{
    QTemporaryDir home;
    QDir(home.path()).mkpath(QStringLiteral("Documents"));
    QDir(home.path()).mkpath(QStringLiteral("Plans"));
    const QByteArray savedHome = qgetenv("HOME");
    const QByteArray savedConfig = qgetenv("XDG_CONFIG_HOME");
    qputenv("HOME", home.path().toUtf8());
    // XDG_CONFIG_HOME takes precedence over the .config folder below HOME, so it has to go for the
    // temporary home to take full effect.
    qunsetenv("XDG_CONFIG_HOME");
    common::AppGlobal::DeleteSetting(true, QString(), QStringLiteral("LastFileFolder"));

    FileDialogs::Request request;
    request.save = true;
    request.fileName = QStringLiteral("Business Plan.sbp");
    EXPECT_EQ(FileDialogs::startFolder(request), home.filePath(QStringLiteral("Documents")));

    ScriptedDialogs dialogs;
    dialogs.answer = home.filePath(QStringLiteral("Plans/Bakery.sbp"));
    // Asking is what records the folder: the scripted answer lies in Plans, so the next dialog
    // starts there although the request is unchanged.
    FileDialogs::ask(nullptr, request);
    EXPECT_EQ(FileDialogs::startFolder(request), home.filePath(QStringLiteral("Plans")));

    request.fileName = QStringLiteral("/srv/shared/Bakery.sbp");
    EXPECT_EQ(FileDialogs::startFolder(request), QStringLiteral("/srv/shared")) << "a proposed full path wins";
    request.folder = QStringLiteral("/plans");
    EXPECT_EQ(FileDialogs::startFolder(request), QStringLiteral("/plans")) << "a folder asked for wins";

    common::AppGlobal::DeleteSetting(true, QString(), QStringLiteral("LastFileFolder"));
    // The checks above are EXPECTs, which do not leave the function, so the environment is put
    // back even when one of them fails.
    qputenv("HOME", savedHome);
    if (!savedConfig.isEmpty())
        qputenv("XDG_CONFIG_HOME", savedConfig);
}

// --- Export types, URLs and dictionaries ---

struct ExportCase
{
    const char* name;
    qint32 type;
};

// The extension counts in any letter case, and an unknown or missing one gives 0. In
// "dir.pdf/notes" the dot belongs to the folder, so it gives 0 too, and .docx is not taken for
// .doc.
const ExportCase kExportCases[] = {{"Report.PDF", 6}, {"notes", 0}, {"a.docx", 0}, {"page.htm", 3},
    {"page.html", 3}, {"data.xml", 7}, {"a.gif", 21}, {"a.txt", 8}, {"a.rtf", 4}, {"a.doc", 5}, {"a.jpg", 20},
    {"a.bmp", 22}, {"a.wmf", 23}, {"a.xls", 15}, {"dir.pdf/notes", 0}};

class ExportTypeTest : public HelperFilesTest, public ::testing::WithParamInterface<ExportCase>
{
};

TEST_P(ExportTypeTest, FollowsTheExtension)
{
    EXPECT_EQ(helper.GetExportType(QString::fromUtf8(GetParam().name)), GetParam().type) << GetParam().name;
}

INSTANTIATE_TEST_SUITE_P(Cases, ExportTypeTest, ::testing::ValuesIn(kExportCases), testsupport::CaseName{});

struct UrlCase
{
    const char* url;
    QList<std::pair<QString, QString>> data;
    const char* result;
};

// GoogleTest finds this overload by argument-dependent lookup, so it must be in the same namespace
// as UrlCase.
void PrintTo(const UrlCase& value, std::ostream* out)
{
    *out << testsupport::caseLabel(value.url);
}

const UrlCase kUrlCases[] = {
    {"page.asp", {{QStringLiteral("q"), QStringLiteral("a b")}}, "page.asp?q=a%20b"},
    {"page.asp?x=1", {{QStringLiteral("y"), QStringLiteral("2")}}, "page.asp?x=1&y=2"},
    {"page.asp", {}, "page.asp"},
    {"page.asp?", {{QStringLiteral("a"), QStringLiteral("1")}}, "page.asp?a=1"},
    {"page.asp?x=1", {}, "page.asp?x=1"},
    {"p", {{QStringLiteral("k&y"), QStringLiteral("\u00e9=")}, {QStringLiteral("b"), QString()}},
        "p?k%26y=%E9%3D&b="},
};

class AssembleURLTest : public HelperFilesTest, public ::testing::WithParamInterface<UrlCase>
{
};

TEST_P(AssembleURLTest, AppendsTheEncodedEntries)
{
    const UrlCase& c = GetParam();
    EXPECT_EQ(helper.AssembleURL(QString::fromUtf8(c.url), dictionary(c.data)).toString(), QString::fromUtf8(c.result));
}

INSTANTIATE_TEST_SUITE_P(Cases,
                         AssembleURLTest,
                         ::testing::ValuesIn(kUrlCases),
                         testsupport::NameFrom<&UrlCase::url>{});

struct DictionaryCase
{
    const char* text;
    QStringList entries;
};

void PrintTo(const DictionaryCase& value, std::ostream* out)
{
    *out << testsupport::caseLabel(value.text);
}

// A part without "=" becomes a key with an empty value, and empty parts between or after "&" are
// skipped. In "a=1=2" the value ends at the second "=", so the rest is lost. Decoding reads "+" as
// a blank and %E9 as a single character.
const DictionaryCase kDictionaryCases[] = {
    {"a=1&b=x%20y&c", {QStringLiteral("a=1"), QStringLiteral("b=x y"), QStringLiteral("c=")}},
    {"k", {QStringLiteral("k=")}},
    {"a=1=2", {QStringLiteral("a=1")}},
    {"a=1&&b=2&", {QStringLiteral("a=1"), QStringLiteral("b=2")}},
    {"n%E9=+%FC", {QStringLiteral("n\u00e9= \u00fc")}},
};

class StringToDictionaryTest : public HelperFilesTest, public ::testing::WithParamInterface<DictionaryCase>
{
};

TEST_P(StringToDictionaryTest, SplitsTheQuery)
{
    EXPECT_EQ(entriesOf(helper.StringToDictionary(QString::fromUtf8(GetParam().text))), GetParam().entries);
}

INSTANTIATE_TEST_SUITE_P(Cases,
                         StringToDictionaryTest,
                         ::testing::ValuesIn(kDictionaryCases),
                         testsupport::NameFrom<&DictionaryCase::text>{});

// Empty text gives Nothing rather than an empty dictionary. A repeated key raises error 457
// instead of overwriting the first value, but "a" and "A" are two keys.
TEST_F(HelperFilesTest, StringToDictionaryOfNothingAndOfARepeatedKey)
{
    EXPECT_TRUE(com::isNothing(helper.StringToDictionary(QString())));
    EXPECT_EQ(testsupport::errorOf([&] { helper.StringToDictionary(QStringLiteral("a=1&a=2")); }), 457);
    // Keys are compared exactly.
    EXPECT_EQ(entriesOf(helper.StringToDictionary(QStringLiteral("a=1&A=2"))).size(), 2);
}

struct XmlCase
{
    const char* xml;
    bool keyAsAttrib;
    QStringList entries;
};

void PrintTo(const XmlCase& value, std::ostream* out)
{
    *out << testsupport::caseLabel(value.xml);
}

// Reading ends at the first child that does not fit, and what was read before it is kept. A
// comment, a missing name attribute and a repeated key all stop it: with <a>, <b>, a comment and
// <c>, the result holds a and b but not c. Malformed or empty text gives no entries.
const XmlCase kXmlCases[] = {
    {"<s><a>1</a><b>x</b></s>", false, {QStringLiteral("a=1"), QStringLiteral("b=x")}},
    {"<s><v name='a'>1</v></s>", true, {QStringLiteral("a=1")}},
    {"<s><a>1</a><b>2</b><!-- c --><c>3</c></s>", false, {QStringLiteral("a=1"), QStringLiteral("b=2")}},
    {"<s><v name='a'>1</v><v>2</v><v name='c'>3</v></s>", true, {QStringLiteral("a=1")}},
    {"<s><a>1</a><a>2</a><b>3</b></s>", false, {QStringLiteral("a=1")}},
    {"<s><a>1</a>", false, {}},
    {"", false, {}},
};

class XMLToDictionaryTest : public HelperFilesTest, public ::testing::WithParamInterface<XmlCase>
{
};

TEST_P(XMLToDictionaryTest, TakesTheChildrenUntilOneDoesNotFit)
{
    const XmlCase& c = GetParam();
    const QVariant result = helper.XMLToDictionary(QString::fromUtf8(c.xml), c.keyAsAttrib);
    // Even unreadable XML must give a dictionary, if an empty one. entriesOf can't tell that from
    // no dictionary, hence the separate check.
    ASSERT_NE(dictionaryOf(result), nullptr);
    EXPECT_EQ(entriesOf(result), c.entries);
}

INSTANTIATE_TEST_SUITE_P(Cases,
                         XMLToDictionaryTest,
                         ::testing::ValuesIn(kXmlCases),
                         testsupport::NameFrom<&XmlCase::xml>{});

TEST_F(HelperFilesTest, XMLToDictionaryTakesAnElementButNotADocument)
{
    platform::xml::XmlDocument document;
    ASSERT_TRUE(document.loadXML(QStringLiteral("<s><a>1</a></s>")));
    EXPECT_EQ(entriesOf(helper.XMLToDictionary(QVariant::fromValue(document.documentElement()))),
        QStringList({QStringLiteral("a=1")}));
    // The document node is not an element, so it yields nothing although its root has the same
    // child.
    EXPECT_EQ(entriesOf(helper.XMLToDictionary(QVariant::fromValue(document.node()))),
        QStringList());
    // A child that declares its data type gives its decoded value.
    const QVariant typed = helper.XMLToDictionary(QStringLiteral(
        "<s><d dt:dt='bin.base64' xmlns:dt='urn:schemas-microsoft-com:datatypes'>aGk=</d></s>"));
    // "aGk=" is base64 for the two bytes "hi", so the entry holds bytes and not the encoded text.
    EXPECT_EQ(dictionaryOf(typed)->Item(QStringLiteral("d")).toByteArray(), QByteArray("hi"));
}

struct UrnCase
{
    const char* url;
    const char* urn;
};

void PrintTo(const UrnCase& value, std::ostream* out)
{
    *out << testsupport::caseLabel(value.url);
}

// After the scheme is dropped, %20 and "+" become blanks and apostrophes become double quotes.
// Text too short to hold the scheme, such as "wx", gives an empty string.
const UrnCase kUrnCases[] = {{"wxn:a%20b'c'", "a b\"c\""}, {"wxn:", ""}, {"wx", ""}, {"wxn:a+b", "a b"}};

class URLToURNTest : public HelperFilesTest, public ::testing::WithParamInterface<UrnCase>
{
};

TEST_P(URLToURNTest, DropsTheSchemeAndDecodes)
{
    EXPECT_EQ(helper.URLToURN(QString::fromUtf8(GetParam().url)), QString::fromUtf8(GetParam().urn));
}

INSTANTIATE_TEST_SUITE_P(Cases, URLToURNTest, ::testing::ValuesIn(kUrnCases), testsupport::NameFrom<&UrnCase::url>{});

TEST_F(HelperFilesTest, URLEncodeAndDecodeUseTheWesternCodePage)
{
    EXPECT_EQ(helper.URLEncode(QStringLiteral("a b\u00e9"), false), QStringLiteral("a%20b%E9"));
    EXPECT_EQ(helper.URLEncode(QStringLiteral("a b"), true), QStringLiteral("a+b"));
    EXPECT_EQ(helper.URLDecode(QStringLiteral("a+b%E9%20c")), QStringLiteral("a b\u00e9 c"));
}

// --- Values and collections ---

TEST_F(HelperFilesTest, CDataConvertsToTheTypeCode)
{
    EXPECT_EQ(com::varTypeOf(helper.CData(QStringLiteral("12"), 2)), 2);
    EXPECT_EQ(helper.CData(QStringLiteral("12"), 2).toInt(), 12);
    EXPECT_EQ(com::varTypeOf(helper.CData(QStringLiteral("1.5"), 4)), 4);
    EXPECT_EQ(com::varTypeOf(helper.CData(QStringLiteral("2027-01-31"), 7)), 7);
    EXPECT_EQ(com::varTypeOf(helper.CData(QStringLiteral("True"), 11)), 11);
    // With code 3 the number 12 comes back as the string "12", unlike code 2 above, which gives a
    // number.
    EXPECT_EQ(helper.CData(12, 3), QVariant(QStringLiteral("12")));
    // The two failures differ: text that is no number raises 13, while 70000 is a number but too
    // large for code 2 and raises 6.
    EXPECT_EQ(testsupport::errorOf([&] { helper.CData(QStringLiteral("many"), 2); }), 13);
    EXPECT_EQ(testsupport::errorOf([&] { helper.CData(QStringLiteral("70000"), 2); }), 6);
}

// The 32 digits are a GUID without its braces and hyphens, the same shape as the item ids in a
// plan.
TEST_F(HelperFilesTest, GuidsAre32UpperCaseDigits)
{
    const QString guid = helper.GetNewGUID();
    EXPECT_EQ(guid.size(), 32);
    EXPECT_EQ(guid, guid.toUpper());
    EXPECT_NE(guid, helper.GetNewGUID());
}

// Positions start at 1, so the array's first element is Item(1), and Item(4) of three raises error
// 9. A value that is not an array raises 13 and is not wrapped as a single element.
TEST_F(HelperFilesTest, CollectionsKeepTheArrayOrder)
{
    auto* empty = qobject_cast<Collection*>(com::objectOf(helper.GetCollection()));
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(empty->Count(), 0);
    const QVariant array = QVariant::fromValue(
        com::VariantArray::fromList({QStringLiteral("a"), 2, QStringLiteral("c")}));
    const QVariant collection = helper.ArrayToCollection(array);
    auto* items = qobject_cast<Collection*>(com::objectOf(collection));
    ASSERT_NE(items, nullptr);
    ASSERT_EQ(items->Count(), 3);
    EXPECT_EQ(items->Item(1), QVariant(QStringLiteral("a")));
    EXPECT_EQ(items->Item(3), QVariant(QStringLiteral("c")));
    EXPECT_EQ(testsupport::errorOf([&] { items->Item(4); }), 9);
    EXPECT_EQ(testsupport::errorOf([&] { helper.ArrayToCollection(QStringLiteral("a")); }), 13);
}

// --- Files, folders and the registry ---

TEST_F(HelperFilesTest, FilesAndFolders)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("a.txt"));
    EXPECT_FALSE(helper.FileExists(file));
    // A folder does not count as a file, even though the path exists.
    EXPECT_FALSE(helper.FileExists(dir.path()));
    QFile(file).open(QIODevice::WriteOnly);
    EXPECT_TRUE(helper.FileExists(file));
    EXPECT_EQ(helper.GetFilename(file), QStringLiteral("a.txt"));
    helper.DeleteFile(file);
    EXPECT_FALSE(QFile::exists(file));
    // Deleting a file that is already gone raises error 53, so callers that don't know must ask
    // FileExists first.
    EXPECT_EQ(testsupport::errorOf([&] { helper.DeleteFile(file); }), 53);
    // The missing parents x and x/y are created along with the last folder.
    helper.CreateDirectory(dir.filePath(QStringLiteral("x/y/z")));
    EXPECT_TRUE(QFileInfo(dir.filePath(QStringLiteral("x/y/z"))).isDir());
}

// With false as the second argument the given name is used as it is, even when such a file exists,
// and an empty name gives just the folder and a slash. Without it the argument serves as the
// ending of a new name that is not yet in use and differs from call to call.
TEST_F(HelperFilesTest, TemporaryNamesStayInThePrivateFolder)
{
    const QString folder = common::TempFolder::path();
    ASSERT_FALSE(folder.isEmpty());
    EXPECT_EQ(helper.TempFolder(), folder);
    EXPECT_EQ(helper.GetTempFileName(QStringLiteral("x.htm"), false), folder + QStringLiteral("/x.htm"));
    QFile(folder + QStringLiteral("/x.htm")).open(QIODevice::WriteOnly);
    EXPECT_EQ(helper.GetTempFileName(QStringLiteral("x.htm"), false), folder + QStringLiteral("/x.htm"));
    EXPECT_EQ(helper.GetTempFileName(QString(), false), folder + QStringLiteral("/"));
    const QString generated = helper.GetTempFileName(QStringLiteral(".htm"));
    EXPECT_EQ(QFileInfo(generated).absolutePath(), folder);
    EXPECT_TRUE(generated.endsWith(QStringLiteral(".htm")));
    EXPECT_FALSE(QFileInfo::exists(generated));
    EXPECT_NE(generated, helper.GetTempFileName(QStringLiteral(".htm")));
}

// The text is followed by a carriage return and a line feed, so "abc" takes five bytes. Without a
// path the file gets a name in the temporary folder, and the path is returned in both cases.
TEST_F(HelperFilesTest, StringToFileWritesTheTextAndALineBreak)
{
    const QString path = helper.StringToFile(QStringLiteral("abc"));
    EXPECT_EQ(QFileInfo(path).absolutePath(), common::TempFolder::path());
    EXPECT_EQ(helper.File2ByteArray(path).toByteArray(), QByteArray("abc\r\n"));
    // An existing file is replaced.
    EXPECT_EQ(helper.StringToFile(QStringLiteral("d"), path), path);
    EXPECT_EQ(helper.File2ByteArray(path).toByteArray(), QByteArray("d\r\n"));
    EXPECT_EQ(testsupport::errorOf([&] { helper.File2ByteArray(path + QStringLiteral(".missing")); }), 53);
}

TEST_F(HelperFilesTest, BytesToFileAndPicture)
{
    // The length is given because the data starts with a zero byte, at which a plain C string
    // would end.
    const QByteArray bytes("\x00\x01\xff", 3);
    const QString path = helper.ByteArray2File(bytes);
    EXPECT_EQ(QFileInfo(path).absolutePath(), common::TempFolder::path());
    EXPECT_EQ(helper.File2ByteArray(path).toByteArray(), bytes);

    QImage image(3, 2, QImage::Format_RGB32);
    image.fill(Qt::red);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    const QPixmap picture = helper.ByteArrayToPicture(png).value<QPixmap>();
    EXPECT_EQ(picture.size(), QSize(3, 2));
    // These three bytes are no image, and that must raise an error instead of giving an empty
    // picture.
    EXPECT_NE(testsupport::errorOf([&] { helper.ByteArrayToPicture(bytes); }), 0);
}

TEST_F(HelperFilesTest, EditionFoldersComeFromTheMachineSettings)
{
    common::AppGlobal::SaveSetting(false, QStringLiteral("FILES"), QStringLiteral("InstallDir"), QStringLiteral("C:\\Plans\\"));
    // The stored folder ends in a backslash, which the helper removes so that callers can append
    // their own.
    EXPECT_EQ(helper.InstallFolder(), QStringLiteral("C:\\Plans"));
    WXN8_Template::Template other;
    other.setEditionID(QStringLiteral("OTHER"));
    // The shared pointer gets a deleter that does nothing because the template lives on the stack.
    // No folder was saved for the edition OTHER, so the answer is empty and does not fall back to
    // FILES.
    EXPECT_EQ(helper.InstallFolder(com::fromObject(std::shared_ptr<QObject>(&other, [](QObject*) {}))), QString());
    EXPECT_EQ(helper.GetPresentDir(), QString());
    common::AppGlobal::SaveSetting(false, QStringLiteral("FILES"), QStringLiteral("PresentationTemplates"), QStringLiteral("/p"));
    EXPECT_EQ(helper.GetPresentDir(), QStringLiteral("/p"));
}

// The argument false switches from the user's data folder to the one shared by the machine, with
// the same product subfolder below both. GetFolder takes -3 for the program's own temporary folder
// and raises an error for a number it does not know.
TEST_F(HelperFilesTest, ProductFolders)
{
    EXPECT_EQ(helper.AppDataFolder(), common::SpecialFolder::FolderPath(26) + QStringLiteral("/Quendral Software/8.0"));
    EXPECT_EQ(helper.AppDataFolder(false), common::SpecialFolder::FolderPath(35) + QStringLiteral("/Quendral Software/8.0"));
    EXPECT_EQ(helper.GetSharedFolder(), helper.CommonFilesFolder() + QStringLiteral("/Quendral Software/8.0"));
    EXPECT_EQ(helper.GetFolder(-3), common::TempFolder::path());
    EXPECT_NE(testsupport::errorOf([&] { helper.GetFolder(9999); }), 0);
}

TEST_F(HelperFilesTest, KeysBelowTheProductKey)
{
    const QString base = common::AppGlobal::ProductKey() + QStringLiteral("\\Members");
    common::RegAPI::CreateKey(common::RegAPI::Hive::User, base + QStringLiteral("\\Ann"));
    common::RegAPI::CreateKey(common::RegAPI::Hive::User, base + QStringLiteral("\\Bob"));
    // A leading backslash makes no difference: both spellings are taken below the product key.
    for (const QString& path : {QStringLiteral("Members"), QStringLiteral("\\Members")}) {
        auto* keys = qobject_cast<Collection*>(com::objectOf(helper.GetKeys(true, path)));
        ASSERT_NE(keys, nullptr);
        ASSERT_EQ(keys->Count(), 2);
        EXPECT_EQ(keys->Item(1), QVariant(QStringLiteral("Ann")));
    }
    // A missing key gives Nothing, not an empty collection. The next check shows that the user's
    // keys are not found when the machine's are asked for.
    EXPECT_TRUE(com::isNothing(helper.GetKeys(true, QStringLiteral("Missing"))));
    EXPECT_TRUE(com::isNothing(helper.GetKeys(false, QStringLiteral("Members"))));
    helper.DeleteKey(true, QStringLiteral("Members\\Ann"));
    EXPECT_EQ(qobject_cast<Collection*>(com::objectOf(helper.GetKeys(true, QStringLiteral("Members"))))->Count(), 1);
    // Deleting a key that does not exist passes silently, unlike DeleteFile for a missing file.
    helper.DeleteKey(false, QStringLiteral("Nothing\\Here"));
}

} // namespace

#include "HelperFilesTest.moc"
