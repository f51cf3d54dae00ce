/*
 * Exercises the list of registered templates against real folders and a test registry. The
 * fixtures write an appdata.xml per template, enter its folder in the machine or user scope, and
 * the tests then call InitTemplates and compare the ids, order, parents and paths that come out.
 * Folders must be registered before InitTemplates, because the list is read once and kept until it
 * is set to null. The later tests take a user's own template through registering, unregistering,
 * export and import.
 */
#include "WXN8_Template/GlobalTemplates.h"
#include "WXN8_Template/Template.h"

#include "WXN8_Template/tests/TemplateTestSupport.h"

#include "WXN8_AppData/ResourceCollection.h"
#include "platform/com/ClassRegistry.h"

#include <QtCore/QTemporaryDir>

#include <gtest/gtest.h>

using namespace WXN8_Template;
using namespace templatetest;

namespace {

/** Template folders registered in the machine scope of a throw-away registry. */
class Registered : public ::testing::Test
{
protected:
    // Cleared before as well as after, because the tests compare complete id lists and an entry
    // left in the registry by earlier code would show up in them.
    void SetUp() override { clearRegistry(); }
    void TearDown() override { clearRegistry(); }

    /** Writes a template folder and registers it under `subkey`. */
    QString install(const QString& subkey, const QString& id, const QString& edition, const QString& parent)
    {
        // The subkey names both the registry entry and the folder, while the id goes only into the
        // description. A test can thus steer the enumeration order through the subkey, or give two
        // folders the same id.
        const QString folder = m_dir.path() + '/' + subkey;
        writeFile(folder + "/appdata.xml", description(id, edition, parent));
        registerFolder(subkey, folder);
        return folder;
    }

    // Keeps the order of the collection. InitTemplates must have run, since Templates() is null
    // until then and is dereferenced here.
    QStringList ids()
    {
        QStringList result;
        for (const auto& t : *m_registry.Templates())
            result << t->ID();
        return result;
    }

    // The text "none" stands for a null parent, so no template in these tests may use it as an id.
    // The id itself must be in the list.
    QString parentOf(const QString& id)
    {
        const auto parent = m_registry.Templates()->item(id)->Parent();
        return parent ? parent->ID() : QString("none");
    }

    QTemporaryDir m_dir;
    // An object of its own for each test, apart from GlobalTemplates::instance(), so a list read
    // by one test is not seen by the next.
    GlobalTemplates m_registry;
};

} // namespace

TEST_F(Registered, NothingRegisteredGivesAnEmptyList)
{
    // Before InitTemplates the list is null rather than empty, and GetFamily raises an error
    // instead of returning an empty family. Afterwards the list exists even with nothing
    // registered.
    EXPECT_EQ(m_registry.Templates(), nullptr);
    EXPECT_EQ(errorOf([&] { m_registry.GetFamily(Template()); }), com::ComError::ObjectVariableNotSet);
    m_registry.InitTemplates();
    ASSERT_NE(m_registry.Templates(), nullptr);
    EXPECT_TRUE(m_registry.Templates()->isEmpty());
}

TEST_F(Registered, ChainIsLinkedAndResourcesFallBack)
{
    // The prefixes a_, b_ and c_ fix the enumeration order, which the id list below follows.
    const QString root = install("a_root", "ed", "ed", "");
    install("b_child", "child", "ed", "ed");
    install("c_grandchild", "grandchild", "ed", "child");
    writeFile(root + "/menu.xml", "<menu><item>root</item></menu>");
    m_registry.InitTemplates();
    EXPECT_EQ(ids(), QStringList({"ed", "child", "grandchild"}));
    EXPECT_EQ(parentOf("ed"), "none");
    EXPECT_EQ(parentOf("child"), "ed");
    EXPECT_EQ(parentOf("GRANDCHILD"), "child");
    const auto grandchild = m_registry.Templates()->item("grandchild");
    // Only the root folder holds menu.xml, so both lookups have to climb from grandchild through
    // child to ed.
    EXPECT_EQ(grandchild->Resources(QStringLiteral("menu"))->Item("item").text(), "root");
    EXPECT_EQ(grandchild->ResourceFile("menu.xml"), root + "/menu.xml");
}

TEST_F(Registered, TrailingBackslashOfTheFolderIsDropped)
{
    const QString folder = install("ed", "ed", "ed", "");
    // Writes the same subkey again, replacing the path that install stored, so only the form with
    // the backslash is read.
    registerFolder("ed", folder + "\\");
    m_registry.InitTemplates();
    EXPECT_EQ(m_registry.Templates()->item("ed")->Path(), folder);
}

TEST_F(Registered, DuplicateIdsKeepTheOneEnumeratedLast)
{
    // Of the two folders with the id dup, c3 is met last and wins. The earlier entry gives up its
    // place as well, so the order is other, dup and not dup, other.
    install("a1", "dup", "ed", "");
    install("b2", "other", "ed", "");
    const QString later = install("c3", "dup", "ed", "");
    m_registry.InitTemplates();
    EXPECT_EQ(ids(), QStringList({"other", "dup"}));
    EXPECT_EQ(m_registry.Templates()->item("dup")->Path(), later);
}

TEST_F(Registered, UnregisteredParentFallsBackToTheEdition)
{
    install("ed", "ed", "ed", "");
    // The named parent is not registered, so the edition ed takes its place. The orphan below has
    // neither a registered parent nor a registered edition and is left out altogether, which in
    // turn sends afterorphan, whose parent it was, back to ed.
    install("saved", "saved", "ed", "gone");
    install("a_orphan", "orphan", "noedition", "gone");
    install("z_afterorphan", "afterorphan", "ed", "orphan");
    m_registry.InitTemplates();
    EXPECT_EQ(parentOf("saved"), "ed");
    EXPECT_FALSE(m_registry.Templates()->contains("orphan"));
    EXPECT_EQ(parentOf("afterorphan"), "ed");
}

TEST_F(Registered, FailedLookupDoesNotReuseAnEarlierParent)
{
    install("a_ed", "ed", "ed", "");
    install("b_child", "child", "ed", "ed");
    // Comes after child, whose parent was found. If that result were carried over, lost would be
    // linked to ed and stay in the list.
    install("c_lost", "lost", "nowhere", "nothing");
    m_registry.InitTemplates();
    EXPECT_EQ(ids(), QStringList({"ed", "child"}));
}

TEST_F(Registered, SelfParentIsBrokenSoChainsEnd)
{
    // Its parent is unregistered and its edition is its own id, so falling back to the edition
    // would make it its own parent. It must end up with none.
    install("ed", "ed", "ed", "unregistered");
    // These two name each other as parent. With both links kept, a lookup that climbs the parents
    // for something missing would never end.
    install("loop_a", "loopa", "ed", "loopb");
    install("loop_b", "loopb", "ed", "loopa");
    m_registry.InitTemplates();
    EXPECT_EQ(parentOf("ed"), "none");
    const auto a = m_registry.Templates()->item("loopa");
    EXPECT_EQ(a->Resources(QStringLiteral("missing")), nullptr);
    EXPECT_EQ(a->ResourceFile("missing.txt"), "");
    // The limit of 10 makes a remaining loop fail the test instead of hanging it. With three
    // templates registered, a chain that ends is at most 3 long.
    int length = 0;
    for (auto t = a; t && length < 10; t = t->Parent())
        ++length;
    EXPECT_LT(length, 10);
}

TEST_F(Registered, SettingsOnlySubkeysAreSkipped)
{
    install("ed", "ed", "ed", "");
    // This subkey holds a named value but no default value, which is where a template's folder is
    // stored.
    platform::settings::RegistryKey(platform::settings::Scope::Machine, kBaseKey + "\\other").setString("Mode", "x");
    m_registry.InitTemplates();
    EXPECT_EQ(ids(), QStringList({"ed"}));
}

TEST_F(Registered, InitReadsOnceUntilTheListIsDropped)
{
    install("ed", "ed", "ed", "");
    m_registry.InitTemplates();
    // Registered after the first read, so the second InitTemplates does not pick it up. It appears
    // only once the list has been set to null and read again.
    install("more", "more", "ed", "ed");
    m_registry.InitTemplates();
    EXPECT_EQ(ids(), QStringList({"ed"}));
    m_registry.setTemplates(nullptr);
    m_registry.InitTemplates();
    EXPECT_EQ(ids(), QStringList({"ed", "more"}));
}

TEST_F(Registered, IdsIgnoreCaseButFamiliesDoNot)
{
    // Looking up the id ABC finds abc, but the family is matched on the exact edition text. The
    // template upper has the edition ABC and is left out although its parent is abc.
    install("a", "abc", "abc", "");
    install("b", "upper", "ABC", "abc");
    install("c", "lower", "abc", "abc");
    m_registry.InitTemplates();
    EXPECT_TRUE(m_registry.Templates()->contains("ABC"));
    const TemplateCollection family = m_registry.GetFamily(*m_registry.Templates()->item("abc"));
    QStringList members;
    for (const auto& t : family)
        members << t->ID();
    EXPECT_EQ(members, QStringList({"abc", "lower"}));
}

TEST(GlobalTemplates, IsCreatedByNameAsTheOneRegistry)
{
    // Asking for the registry by class name must hand out the shared instance, not a second
    // registry with its own list. The lower-case name below shows that class names are matched
    // without regard to case.
    const auto created = com::ClassRegistry::createAs<GlobalTemplates>("WXN8_Template.GlobalTemplates");
    EXPECT_EQ(created.get(), &GlobalTemplates::instance());
    EXPECT_TRUE(com::ClassRegistry::createAs<Template>("wxn8_template.template"));
}

namespace {

/** Templates a user made, in the user's own folder under a data folder of the test's own. */
class UserTemplates : public Registered
{
protected:
    void SetUp() override
    {
        Registered::SetUp();
        m_saved = qgetenv("XDG_DATA_HOME");
        // Moves the user's data folder below the test's temporary folder.
        // Template::userTemplatesFolder() depends on it, so tests ask for that folder only after
        // this has run.
        qputenv("XDG_DATA_HOME", (m_dir.path() + "/data").toUtf8());
    }
    void TearDown() override
    {
        qputenv("XDG_DATA_HOME", m_saved);
        Registered::TearDown();
    }
    void registerForUser(const QString& id, const QString& folder)
    {
        // User entries use the template id as the subkey and hold the folder in the default value,
        // whereas install lets the subkey and the id differ.
        platform::settings::RegistryKey(platform::settings::Scope::User, Template::userTemplatesKey())
            .subkey(id)
            .setString("", folder);
    }

    QByteArray m_saved;
};

} // namespace

TEST_F(UserTemplates, OnlyFoldersInsideTheUsersTemplateFolderAreTakenAndInstalledIdsWin)
{
    install("SBP", "SBP", "SBP", "");
    const QString own = Template::userTemplatesFolder();
    writeFile(own + "/A1B2/appdata.xml", description("A1B2", "SBP", "SBP"));
    registerForUser("A1B2", own + "/A1B2");
    // A folder elsewhere, and a link from the user's folder to it, are both passed over.
    const QString elsewhere = m_dir.path() + "/elsewhere";
    writeFile(elsewhere + "/appdata.xml", description("C3D4", "SBP", "SBP"));
    registerForUser("C3D4", elsewhere);
    // The link's own path lies inside the user's folder, so comparing the written path alone would
    // let it through. What counts is where the link leads.
    QFile::link(elsewhere, own + "/E5F6");
    writeFile(elsewhere + "/appdata.xml", description("E5F6", "SBP", "SBP"));
    registerForUser("E5F6", own + "/E5F6");
    // A user entry may not stand in for an installed edition.
    writeFile(own + "/SBP/appdata.xml", description("SBP", "SBP", ""));
    registerForUser("SBP", own + "/SBP");

    m_registry.InitTemplates();
    EXPECT_EQ(ids(), QStringList({"SBP", "A1B2"}));
    EXPECT_EQ(parentOf("A1B2"), "SBP");
    EXPECT_TRUE(m_registry.Templates()->item("A1B2")->IsUserTemplate());
    EXPECT_FALSE(m_registry.Templates()->item("SBP")->IsUserTemplate());
    // The path tells which SBP was kept: the installed folder, not the one of the same id in the
    // user's folder.
    EXPECT_EQ(m_registry.Templates()->item("SBP")->Path(), m_dir.path() + "/SBP");
}

TEST_F(UserTemplates, RegisteringForTheUserWritesNoMachineSetting)
{
    const QString own = Template::userTemplatesFolder();
    writeFile(own + "/A1B2/appdata.xml", description("A1B2", "SBP", ""));
    Template made;
    ASSERT_TRUE(made.Init("A1B2", own + "/A1B2"));
    made.RegisterForUser();
    EXPECT_FALSE(platform::settings::RegistryKey(platform::settings::Scope::Machine, kBaseKey).subkey("A1B2").exists());
    m_registry.InitTemplates();
    EXPECT_EQ(ids(), QStringList({"A1B2"}));
    made.UnregisterForUser();
    // A new registry object is needed because m_registry still holds the list it read before the
    // entry was removed.
    GlobalTemplates fresh;
    fresh.InitTemplates();
    EXPECT_TRUE(fresh.Templates()->isEmpty());
}

TEST_F(UserTemplates, ATemplateOfTheProgramsOwnGenerationComesBackIntoTheUsersFolderOnly)
{
    const QString own = Template::userTemplatesFolder();
    writeFile(own + "/A1B2/appdata.xml", description("A1B2", "SBP", "", QByteArray(), "2.00"));
    writeFile(own + "/A1B2/default.xml", "<plan/>");
    Template made;
    ASSERT_TRUE(made.Init("A1B2", own + "/A1B2"));
    const QString file = m_dir.path() + "/made.pdt";
    made.Export(file);
    // With the source folder gone, the files checked after the import can only have come from the
    // exported package.
    QDir(own + "/A1B2").removeRecursively();

    Template package;
    // Without a target folder this package is refused. The cast is needed because 0x80040003 is
    // above the largest qint32; as a signed number it is -2147221501.
    EXPECT_EQ(errorOf([&] { package.Import(file); }), qint32(0x80040003));
    Template imported;
    // Given the user's folder, the import makes a subfolder named after the template id, here
    // A1B2, and the result counts as a user template.
    imported.Import(file, own);
    EXPECT_EQ(imported.Path(), own + "/A1B2");
    EXPECT_EQ(readFile(own + "/A1B2/default.xml"), QByteArray("<plan/>"));
    EXPECT_TRUE(imported.IsUserTemplate());
}
