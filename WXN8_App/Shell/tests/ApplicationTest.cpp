/*
 * Exercises the Application object against a ShellMachine on which two editions are registered.
 * The tests follow its life from its own id and temporary folder, through binding a template with
 * Init, to removal of the folder at destruction. Others reach the helper, template and session by
 * name, as template actions do, check the arguments given to the update manager, and check which
 * template versions are accepted. The program title is read through a static accessor, so it is
 * shared state outside any one Application.
 */
#include "ShellMachine.h"

#include "WXN8_App/Helper/Helper.h"
#include "WXN8_App/Shell/Application.h"
#include "WXN8_App/Shell/SessionValues.h"

#include "WXN8_Template/Template.h"
#include "platform/com/ComError.h"
#include "platform/com/Dispatch.h"
#include "testsupport/CaseNames.h"

#include <gtest/gtest.h>

#include <QtCore/QFileInfo>
#include <QtCore/QRegularExpression>
#include <QtGui/QGuiApplication>

using namespace shelltest;
using namespace Qt::StringLiterals;
using WXN8_App::Application;

namespace {

class ApplicationObject : public ::testing::Test
{
protected:
    void SetUp() override
    {
        machine.registerEdition(u"SBP"_s, machine.sampleEdition());
        machine.registerEdition(u"FRE"_s, machine.firstRunEdition());
    }

    ShellMachine machine;
};

// The id has to be exactly 32 uppercase hexadecimal digits, without braces or hyphens. Both
// applications are alive at once, so distinct folders cannot come from one being reused after the
// other ended.
TEST_F(ApplicationObject, TwoApplicationsHaveTheirOwnIdsAndTemporaryFolders)
{
    Application first;
    Application second;
    EXPECT_NE(first.ID(), second.ID());
    EXPECT_TRUE(QRegularExpression(u"^[0-9A-F]{32}$"_s).match(first.ID()).hasMatch()) << first.ID().toStdString();
    EXPECT_NE(first.TempFolder(), second.TempFolder());
    EXPECT_TRUE(QFileInfo(first.TempFolder()).isDir());
    EXPECT_TRUE(QFileInfo(second.TempFolder()).isDir());
}

TEST_F(ApplicationObject, EndRemovesTheTemporaryFolderWithReadOnlyContent)
{
    // Kept outside the inner block, because the closing brace destroys the application and the
    // path is checked after that.
    QString folder;
    {
        Application application;
        folder = application.TempFolder();
        QDir(folder).mkpath(u"locked"_s);
        for (const QString& name : {u"scratch.txt"_s, u"locked/kept.txt"_s}) {
            QFile file(folder + u'/' + name);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write("x");
            file.close();
            file.setPermissions(QFileDevice::ReadOwner);
        }
        // Done last, since files cannot be created in a folder without write permission. On
        // Unix-like systems deleting an entry needs write permission on its folder, so removal has
        // to deal with the folder's permissions as well as those of the files.
        QFile::setPermissions(folder + u"/locked"_s, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    }
    EXPECT_FALSE(QFileInfo::exists(folder));
}

TEST_F(ApplicationObject, InitBindsTheFirstTemplateOrTheNamedEdition)
{
    Application application;
    // An empty name selects the template at index 0 of the global list. The later Init with "FRE"
    // shows that an application already bound can be bound again, and that the title follows.
    EXPECT_TRUE(application.Init(QString()));
    ASSERT_TRUE(application.Template());
    const QString first = WXN8_Template::GlobalTemplates::instance().Templates()->at(0)->ID();
    EXPECT_EQ(application.Template()->ID(), first);

    EXPECT_TRUE(application.Init(u"FRE"_s));
    EXPECT_EQ(application.Template()->ID(), "FRE");
    EXPECT_EQ(common::AppGlobal::ProgramTitle(), "First Run Planner");
}

TEST_F(ApplicationObject, InitWithAnUnknownEditionRaisesAndKeepsTheTemplate)
{
    Application application;
    application.Init(u"SBP"_s);
    try {
        application.Init(u"NOPE"_s);
        FAIL() << "no error";
    } catch (const com::ComError& error) {
        // Number and text are both matched exactly, so rewording the message breaks this test.
        EXPECT_EQ(error.number(), com::ComError::ObjectErrorBase);
        EXPECT_EQ(error.description(),
                  "The plan you are opening requires files that are not installed. "
                  "Please update your software and try again.");
    }
    // The failed Init must leave the earlier binding to SBP untouched.
    EXPECT_EQ(application.Template()->ID(), "SBP");
}

TEST_F(ApplicationObject, ClearingTheTemplateKeepsTheTitle)
{
    Application application;
    application.Init(u"SBP"_s);
    // Read before the template is cleared, so the comparison holds whatever title the edition
    // sets.
    const QString title = common::AppGlobal::ProgramTitle();
    application.setTemplate(nullptr);
    EXPECT_FALSE(application.Template());
    EXPECT_EQ(common::AppGlobal::ProgramTitle(), title);
}

TEST_F(ApplicationObject, TheHelperAndTemplateAreReachedByName)
{
    Application application;
    ASSERT_TRUE(application.Helper());
    EXPECT_EQ(application.Helper()->application(), &application);
    // The property yields a plain QObject pointer, which must be the same object the C++ accessor
    // returns and not a copy or wrapper.
    EXPECT_EQ(application.property("Helper").value<QObject*>(), application.Helper().get());
    application.Init(u"SBP"_s);
    EXPECT_EQ(application.property("Template").value<QObject*>(), application.Template().get());
}

TEST_F(ApplicationObject, SessionKeysIgnoreLetterCase)
{
    Application application;
    QObject* session = application.property("Session").value<QObject*>();
    ASSERT_EQ(session, &application.Session());
    // As a template action stores and reads a session value: by member name.
    QVariantList first{u"Budget"_s, 42};
    // For a property put the key comes first and the value last. Three spellings of one key are
    // used: "Budget" stores 42, "BUDGET" replaces it with 43, and "budget" reads 43, leaving one
    // entry. The member name is matched without regard to case too, as "item" shows.
    com::Dispatch::invoke(session, u"Item"_s, com::Dispatch::PropertyPut, first);
    QVariantList second{u"BUDGET"_s, 43};
    com::Dispatch::invoke(session, u"item"_s, com::Dispatch::PropertyPut, second);
    QVariantList key{u"budget"_s};
    EXPECT_EQ(com::Dispatch::get(session, u"Item"_s, key).toInt(), 43);
    EXPECT_EQ(application.Session().Count(), 1);
    // An unknown key reads as null instead of raising. The count is taken before this read, so the
    // test does not settle whether such a read adds an entry.
    EXPECT_TRUE(application.Session().Item(u"missing"_s).isNull());
}

TEST_F(ApplicationObject, WebUpdateStartsTheUpdateManagerForTheEdition)
{
    machine.installUpdateManager();
    Application application;
    application.Init(u"SBP"_s);
    application.WebUpdate(false);
    // With false the command line carries /show ahead of the id of the edition bound by Init.
    EXPECT_EQ(machine.updateManagerStarts(true), "started:/show /id=SBP");
}

TEST_F(ApplicationObject, SilentWebUpdateShowsNoWindow)
{
    machine.installUpdateManager();
    Application application;
    application.Init(u"SBP"_s);
    application.WebUpdate(true);
    // With true only /show is dropped; the edition id is still passed.
    EXPECT_EQ(machine.updateManagerStarts(true), "started:/id=SBP");
}

struct VersionCase
{
    const char* version;
    bool accepted;
};

// GoogleTest finds this overload by the argument's type and uses it to print the parameter in
// failure messages, in place of the raw bytes of the struct.
void PrintTo(const VersionCase& value, std::ostream* out)
{
    *out << testsupport::caseLabel(value.version);
}

class TemplateAccepted : public ::testing::TestWithParam<VersionCase>
{
};

TEST_P(TemplateAccepted, OnlyVersionTwoIsAccepted)
{
    // This suite does not derive from ApplicationObject, so it makes its own machine, declared
    // first so that it outlives the application.
    ShellMachine machine;
    Application application;
    WXN8_Template::Template edition;
    edition.setVersion(QString::fromUtf8(GetParam().version));
    EXPECT_EQ(application.TemplateAccepted(edition), GetParam().accepted);
}

// "2.00" and "2.0" are both accepted, so the match is not tied to one spelling, while "2.01" shows
// that a differing minor part is enough to be refused.
const VersionCase kVersions[] = {{"2.00", true}, {"2.0", true}, {"2.01", false}, {"1.99", false}};

using testsupport::PrintTo;
// Test names are built from the version text instead of an index. GoogleTest requires them to be
// unique and free of characters such as the dot.
INSTANTIATE_TEST_SUITE_P(Versions,
                         TemplateAccepted,
                         ::testing::ValuesIn(kVersions),
                         testsupport::NameFrom<&VersionCase::version>{});

} // namespace
