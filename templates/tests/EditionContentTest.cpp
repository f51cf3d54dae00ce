/*
 * Checks the content files of an edition against each other: ids, action types, links and help
 * contexts used in one file have to exist in another. The tests first gather sets of known ids
 * (outline items, workspace pages, help contexts) and then look up each reference, so that a
 * failure names the one that dangles. Most read single documents through editionDocument, while
 * some go through an AppData store on the staged folder, where a resource may be packed. Many also
 * require a minimum number of matches, because a query that finds nothing would otherwise pass
 * without checking anything.
 */
#include "EditionTestSupport.h"

#include "WXN8_AppData/AppData.h"
#include "WXN8_AppData/ResourceCollection.h"
#include "testsupport/CaseNames.h"

#include <gtest/gtest.h>

#include <QtCore/QDir>
#include <QtCore/QFileInfo>
#include <QtCore/QRegularExpression>

using namespace editiontest;
using namespace Qt::StringLiterals;
using platform::xml::XmlDocument;
using platform::xml::XmlNode;

namespace {

// ---------------------------------------------------------------------------------------------------------------
// Every resource file of the edition and of the program is well-formed.

struct ResourceFile
{
    // Kept apart from the name so that fileTestName can tell the two origins apart and leave the
    // folder path out of the test name.
    QString folder;
    QString name;
};

// Lists the files while the suite is being set up, before a test body runs. Each file becomes a
// test of its own, so one malformed file does not hide the next.
std::vector<ResourceFile> allResourceFiles()
{
    std::vector<ResourceFile> files;
    const QStringList markup = {
        QStringLiteral(".xml"), QStringLiteral(".htm"), QStringLiteral(".svg"), QStringLiteral(".sbp")};
    for (const QString& name : filesUnder(kSource, markup))
        files.push_back({kSource, name});
    for (const QString& name : filesUnder(kAppResources, markup))
        files.push_back({kAppResources, name});
    return files;
}

class ResourceFileTest : public ::testing::TestWithParam<ResourceFile>
{
};

TEST_P(ResourceFileTest, IsWellFormed)
{
    XmlDocument document;
    const QString path = GetParam().folder + u'/' + GetParam().name;
    // Pages and drawings go through the same XML parser as the .xml files, so an .htm file with an
    // unclosed tag fails here.
    ASSERT_TRUE(document.load(path)) << path.toStdString() << ": " << document.parseError().reason().toStdString();
    EXPECT_FALSE(document.documentElement().isNull());
}

std::string fileTestName(const ::testing::TestParamInfo<ResourceFile>& info)
{
    const QString prefix = info.param.folder == kSource ? QStringLiteral("edition_") : QStringLiteral("program_");
    QString name = prefix + info.param.name;
    name.replace(QRegularExpression(QStringLiteral("[^A-Za-z0-9]")), QStringLiteral("_"));
    return name.toStdString();
}

using testsupport::PrintTo;
INSTANTIATE_TEST_SUITE_P(Edition, ResourceFileTest, ::testing::ValuesIn(allResourceFiles()), fileTestName);

// ---------------------------------------------------------------------------------------------------------------
// Action elements name known engines, and what they point at exists.

const QStringList kActionFiles = {QStringLiteral("instructions.xml"),
                                  QStringLiteral("workspace.xml"),
                                  QStringLiteral("events.xml"),
                                  QStringLiteral("application.xml"),
                                  QStringLiteral("taskwizard.xml")};

// The accepted values of a `type` attribute, compared case-sensitively. An edition that uses a
// further engine needs an entry here, or both the action test and the wizard test fail.
const QSet<QString> kEngineTypes = {
    u"evaluate"_s,  u"anchor"_s,       u"qualified"_s,   u"eval"_s,           u"script"_s,        u"asp"_s,
    u"filter"_s,    u"switch"_s,       u"exclusiveif"_s, u"link"_s,           u"updatesetting"_s, u"invoke"_s,
    u"showitem"_s,  u"promptaction"_s, u"gettitle"_s,    u"launchurl"_s,      u"report"_s,        u"resources"_s,
    u"examples"_s,  u"pdf"_s,          u"remote"_s,      u"getsetting"_s,     u"planreview"_s,    u"help"_s,
    u"transform"_s, u"updateitem"_s,   u"wizard"_s,      u"template"_s,       u"print"_s,         u"showsample"_s,
    u"actions"_s,   u"firstchild"_s,   u"display"_s,     u"inputmonthyear"_s, u"inputdropdown"_s, u"inputradio"_s,
    u"inputtext"_s, u"multiple"_s,     u"url"_s};

/** Every element with a `type` attribute that is an action (the month/year kind of an input is not). */
QList<XmlNode> actionsOf(const XmlNode& root)
{
    QList<XmlNode> actions;
    // The axis includes the element passed in, so a root that has a `type` itself is returned
    // along with its descendants.
    for (const XmlNode& node : root.selectNodes(QStringLiteral("descendant-or-self::*[@type]"))) {
        if (node.nodeName() != u"userinput"_s)
            actions.append(node);
    }
    return actions;
}

TEST(EditionActions, NameKnownEngines)
{
    for (const QString& file : kActionFiles) {
        // The document is a temporary, and the list holds nodes of it, so the nodes have to keep
        // their tree alive during the loop.
        for (const XmlNode& action : actionsOf(editionDocument(file).documentElement()))
            EXPECT_TRUE(kEngineTypes.contains(action.attribute(u"type"_s)))
                << file.toStdString() << ": <" << action.nodeName().toStdString() << " type=\""
                << action.attribute(u"type"_s).toStdString() << "\">";
    }
}

/** The target of an action: its `id` attribute, else its text. */
QString targetOf(const XmlNode& action)
{
    // The presence of the attribute decides, not its content: an empty `id` gives an empty target
    // and the text is not tried.
    return action.hasAttribute(u"id"_s) ? action.attribute(u"id"_s) : action.text().trimmed();
}

// Collects the ids of the direct children of the menubar resource. Entries nested deeper are left
// out, so an invoke action has to name a first-level key.
QSet<QString> menuKeys()
{
    XmlDocument app;
    app.load(kAppResources + u"/App.xml"_s);
    QSet<QString> keys;
    for (const XmlNode& key : app.documentElement().selectNodes(u"resource[@id='menubar']/resource"_s))
        keys.insert(key.attribute(u"id"_s));
    return keys;
}

// Looks in the staged folder, through the same item path a resource lookup takes: item 7 is asked
// for as "examples.7". An entry without an `example` child counts as no example, and so does a
// missing resource.
bool hasExample(const QString& itemId)
{
    WXN8_AppData::AppData store;
    store.setPath(kStaged);
    const auto examples = store.Resources(u"examples"_s);
    if (!examples)
        return false;
    const XmlNode found = examples->Item(u"examples."_s + itemId);
    return !found.isNull() && !found.selectSingleNode(u"example"_s).isNull();
}

struct Reference
{
    // Compared with the `type` attribute and also used as the test name, so it has to be unique in
    // the table and made of letters, digits or underscores.
    const char* engine;
    // When not empty, the `id` an action must have to be checked. The invoke row thus looks at
    // actions with id "MenuBar" and passes over other invokes.
    const char* condition;
    // Ends the failure message after "is not", so it is worded as a noun phrase.
    const char* what;
};

// GoogleTest finds this overload through the namespace of Reference. Without it, a failing
// parameter would be printed as raw bytes.
void PrintTo(const Reference& value, std::ostream* out)
{
    *out << testsupport::caseLabel(value.engine);
}

// What the target of each kind of action must name.
const Reference kReferences[] = {
    {"showitem", "", "an outline item or a workspace page"},
    {"help", "", "a context of the help map"},
    {"examples", "", "an examples entry of the examples resource"},
    {"invoke", "MenuBar", "a command key of the program's menu bar"},
    {"wizard", "", "a wizard described in the edition or the program's plan setup"},
};

// GoogleTest builds a new fixture for each row of the table, so the four id sets below are read
// again for each engine, before the test body starts.
class ReferenceTest : public ::testing::TestWithParam<Reference>
{
protected:
    // Picks the lookup by engine name. An engine without a branch of its own falls through to the
    // menu lookup at the end, so a new row in kReferences needs a branch here as well.
    bool resolves(const XmlNode& action) const
    {
        const QString engine = QString::fromLatin1(GetParam().engine);
        const QString target = targetOf(action);
        // Outline items and workspace pages share one target space for showitem, so a match in
        // either set is enough.
        if (engine == u"showitem"_s)
            return m_items.contains(target) || m_pages.contains(target);
        if (engine == u"help"_s)
            return m_help.contains(target);
        if (engine == u"examples"_s)
            return hasExample(target);
        if (engine == u"wizard"_s) {
            // A wizard created by class name is the program's own plan setup.
            const XmlNode progid = action.selectSingleNode(u"progid"_s);
            if (!progid.isNull())
                return progid.text().trimmed() == u"Wxn8_SettingRZK.Wizard"_s;
            // A wizard named by its target lives in a file of its own: the target "setup" needs
            // wizard.setup.xml in the source folder.
            return QFileInfo::exists(kSource + u"/wizard."_s + target + u".xml"_s);
        }
        // The command key is read from the text. targetOf would return the `id` attribute, which
        // for these actions is "MenuBar", the condition and not the key.
        return m_menu.contains(action.text().trimmed());
    }

    const QSet<QString> m_items = outlineItemIds();
    const QSet<QString> m_pages = workspacePageIds();
    const QSet<QString> m_help = helpContextIds();
    const QSet<QString> m_menu = menuKeys();
};

TEST_P(ReferenceTest, Resolves)
{
    const QString engine = QString::fromLatin1(GetParam().engine);
    const QString condition = QString::fromLatin1(GetParam().condition);
    // Counts the actions that pass both filters. It separates "all references resolve" from "no
    // such action was found", which the loop alone would treat alike.
    int seen = 0;
    for (const QString& file : kActionFiles) {
        for (const XmlNode& action : actionsOf(editionDocument(file).documentElement())) {
            if (action.attribute(u"type"_s) != engine)
                continue;
            if (!condition.isEmpty() && action.attribute(u"id"_s) != condition)
                continue;
            ++seen;
            EXPECT_TRUE(resolves(action)) << file.toStdString() << ": " << engine.toStdString() << " \""
                                          << targetOf(action).toStdString() << "\" is not " << GetParam().what;
        }
    }
    EXPECT_GT(seen, 0) << "the edition uses no " << engine.toStdString() << " action";
}

INSTANTIATE_TEST_SUITE_P(Edition, ReferenceTest, ::testing::ValuesIn(kReferences), [](const auto& info) {
    return std::string(info.param.engine);
});

// Each wizard the edition describes can run: a caption and a known help context, steps with unique ids and
// captions, actions of known engines, and a last step that finishes.
TEST(EditionWizards, DescribeRunnableWizards)
{
    const QSet<QString> help = helpContextIds();
    // The pattern needs the name to begin with "wizard.", so taskwizard.xml is not taken for a
    // wizard. It is the same naming that ReferenceTest relies on to find a wizard's file.
    const QStringList files = QDir(kSource).entryList({u"wizard.*.xml"_s}, QDir::Files);
    ASSERT_FALSE(files.isEmpty());
    for (const QString& file : files) {
        const XmlNode root = editionDocument(file).documentElement();
        EXPECT_FALSE(root.selectSingleNode(u"caption"_s).text().trimmed().isEmpty()) << file.toStdString();
        EXPECT_TRUE(help.contains(root.attribute(u"helpid"_s))) << file.toStdString();
        // Starts empty for each file: a step id has to be unique within its wizard, but two
        // wizards may use the same one.
        QSet<QString> ids;
        // Steps are found at any depth and come in document order, which is what makes the last
        // element of the list the last step.
        const auto steps = root.selectNodes(u".//step"_s);
        ASSERT_GT(steps.size(), 0) << file.toStdString();
        for (const XmlNode& step : steps) {
            const QString id = step.attribute(u"id"_s);
            EXPECT_FALSE(id.isEmpty() || ids.contains(id)) << file.toStdString() << ": step \"" << id.toStdString();
            ids.insert(id);
            EXPECT_FALSE(step.selectSingleNode(u"caption"_s).isNull()) << file.toStdString() << ": " << id.toStdString();
            EXPECT_FALSE(step.selectSingleNode(u"behavior/html"_s).isNull()) << file.toStdString() << ": " << id.toStdString();
        }
        // The text must be exactly "true". A missing button and any other spelling both fail.
        EXPECT_EQ(steps.item(steps.size() - 1).selectSingleNode(u"finishbutton"_s).text(), u"true"_s)
            << file.toStdString();
        // The wizard files are not in kActionFiles, so their action types are checked here.
        for (const XmlNode& action : actionsOf(root))
            EXPECT_TRUE(kEngineTypes.contains(action.attribute(u"type"_s)))
                << file.toStdString() << ": <" << action.nodeName().toStdString() << " type=\""
                << action.attribute(u"type"_s).toStdString() << "\">";
    }
}

// ---------------------------------------------------------------------------------------------------------------
// Pages: every wxn: link runs an island of its page, and every island is reached.

const QSet<QString> kPageTypes = {
    u"display"_s, u"inputtext"_s, u"inputradio"_s, u"inputdropdown"_s, u"inputmonthyear"_s};

// Collects the names after "wxn:" in the page's two texts. A name ends at the first character that
// is not a letter, digit or underscore, so "wxn:ShowMore;" gives "showmore". Lower case makes the
// names comparable with those of islandsOf, and repeated links collapse in the set.
QSet<QString> linksOf(const XmlNode& page)
{
    static const QRegularExpression link(QStringLiteral("wxn:([A-Za-z0-9_]+)"));
    QSet<QString> names;
    for (const QString& child : {u"text"_s, u"aftertext"_s}) {
        const XmlNode node = page.selectSingleNode(child);
        if (node.isNull())
            continue;
        for (auto it = link.globalMatch(node.text()); it.hasNext();)
            names.insert(it.next().captured(1).toLower());
    }
    return names;
}

// An island is named by its element name, not by an attribute. `moreinfo` stands beside `action`
// rather than inside it, so it is added separately, which lets a link wxn:moreinfo resolve.
QSet<QString> islandsOf(const XmlNode& page)
{
    QSet<QString> names;
    for (const XmlNode& island : page.selectNodes(u"action/*"_s))
        names.insert(island.nodeName().toLower());
    if (!page.selectSingleNode(u"moreinfo"_s).isNull())
        names.insert(u"moreinfo"_s);
    return names;
}

TEST(EditionPages, LinksRunIslandsOfTheirPage)
{
    int pages = 0;
    for (const QString& file : {u"instructions.xml"_s, u"workspace.xml"_s}) {
        for (const XmlNode& page : actionsOf(editionDocument(file).documentElement())) {
            // actionsOf returns each typed element that is not an input, and the actions inside
            // the islands are among them. Only the types that show a page have links and islands
            // to compare.
            if (!kPageTypes.contains(page.attribute(u"type"_s)))
                continue;
            ++pages;
            const QSet<QString> links = linksOf(page);
            const QSet<QString> islands = islandsOf(page);
            const QString where = file + u": page of "_s + page.parentNode().attribute(u"id"_s);
            // Both directions are checked. A page with the link "next" and the islands "next" and
            // "initialize" passes. An added island "extra" fails in the second loop, and an added
            // link "extra" fails in this one.
            for (const QString& name : links)
                EXPECT_TRUE(islands.contains(name))
                    << where.toStdString() << " links wxn:" << name.toStdString() << " without an island";
            for (const QString& name : islands) {
                // These two run without a link, so the second loop must not ask for one.
                // `moreinfo` is exempt too and may stand unlinked.
                const bool runByViewer = name == u"initialize"_s || name == u"terminate"_s;
                EXPECT_TRUE(runByViewer || links.contains(name) || name == u"moreinfo"_s)
                    << where.toStdString() << " has island " << name.toStdString() << " that no link runs";
            }
        }
    }
    // Guards against a change in the files' structure that would leave few pages or none to
    // compare.
    EXPECT_GT(pages, 30);
}

TEST(EditionPages, HoldAtMostOneGroupOfRadioButtons)
{
    // The buttons of a page share one name, so two radio questions on one page would clear each other.
    for (const QString& file : {u"instructions.xml"_s, u"workspace.xml"_s}) {
        // Only pages that combine several inputs can break the rule. The inputs counted are the
        // direct children of the page's `behavior`.
        for (const XmlNode& page : editionDocument(file).documentElement().selectNodes(u"//html[@type='multiple']"_s))
            EXPECT_LE(page.selectNodes(u"behavior/html[@type='inputradio']"_s).size(), 1)
                << file.toStdString() << ": page of " << page.parentNode().attribute(u"id"_s).toStdString();
    }
}

// ---------------------------------------------------------------------------------------------------------------
// Instructions and examples cover the outline.

TEST(EditionInstructions, CoverEveryOutlineItemAndNameOnlyItemsPagesOrKinds)
{
    const QSet<QString> items = outlineItemIds();
    const QSet<QString> pages = workspacePageIds();
    // An instruction may name a kind of item in place of an id. It then serves as the default for
    // that kind, so all five have to be present.
    const QSet<QString> kinds = {u"topic"_s, u"table"_s, u"chart"_s, u"orgchart"_s, u"strategypyramid"_s};
    // Optional sections that Plan Setup adds, and tables that no section holds, stand in no outline yet, but are
    // items of the plan.
    QSet<QString> known = items;
    // The wider set says which ids an instruction may have, while `items` says which ones must
    // have one. An optional topic outside the outline can therefore have an instruction without
    // needing it.
    for (const XmlNode& item :
         editionDocument(u"default.xml"_s).documentElement().selectNodes(u"topics/topicitem | tables/tableitem"_s))
        known.insert(item.attribute(u"id"_s));
    QSet<QString> instructed;
    for (const XmlNode& instruction :
         editionDocument(u"instructions.xml"_s).documentElement().selectNodes(u"instruction"_s)) {
        const QString id = instruction.attribute(u"id"_s);
        EXPECT_TRUE(known.contains(id) || pages.contains(id) || kinds.contains(id))
            << "instruction for unknown item " << id.toStdString();
        EXPECT_FALSE(instruction.selectSingleNode(u"html"_s).isNull()) << id.toStdString();
        instructed.insert(id);
    }
    // The reverse check: the loop above rejects instructions for unknown items, and this one finds
    // outline items that have none.
    for (const QString& id : items)
        EXPECT_TRUE(instructed.contains(id)) << "no instruction for outline item " << id.toStdString();
    for (const QString& kind : kinds)
        EXPECT_TRUE(instructed.contains(kind)) << "no default instruction for " << kind.toStdString();
}

TEST(EditionInstructions, EveryTaskShowsInstructionsOfItsOwn)
{
    QSet<QString> instructed;
    for (const XmlNode& instruction :
         editionDocument(u"instructions.xml"_s).documentElement().selectNodes(u"instruction"_s))
        instructed.insert(instruction.attribute(u"id"_s));
    for (const XmlNode& step : editionDocument(u"taskwizard.xml"_s).documentElement().selectNodes(u".//step"_s)) {
        const XmlNode taskId = step.selectSingleNode(u"taskid"_s);
        // A `taskid` overrides the step's own id as the item to show. Without one, the step id is
        // itself the item id. EditionTasks resolves steps in the same way, but against items and
        // pages.
        const QString shown = taskId.isNull() ? step.attribute(u"id"_s) : taskId.text();
        EXPECT_TRUE(instructed.contains(shown))
            << "task " << step.attribute(u"id"_s).toStdString() << " falls back to the program's default instruction";
    }
}

TEST(EditionInstructions, ReachThePackedResourceByItemPath)
{
    WXN8_AppData::AppData store;
    store.setPath(kStaged);
    const auto instructions = store.Resources(u"instructions"_s);
    ASSERT_NE(instructions, nullptr);
    // The extension shows that the store found the packed form, so the lookup below also proves
    // that packed content can be read.
    EXPECT_TRUE(instructions->Filename().endsWith(u".xmlc"_s));
    // The path joins the element name and the `id` with a dot, as hasExample does for its entries.
    const XmlNode summary = instructions->Item(u"instruction.10000000000000000000000000000100"_s);
    ASSERT_FALSE(summary.isNull());
    EXPECT_TRUE(summary.selectSingleNode(u"html"_s).text().contains(u"Executive Summary"_s));
}

TEST(EditionExamples, EveryTopicHasAtLeastOne)
{
    const XmlDocument plan = editionDocument(u"default.xml"_s);
    const auto topics = plan.documentElement().selectNodes(u"topics/topicitem"_s);
    // The topics come from the seed plan and the examples from the staged folder, so this test
    // needs both. The lower bound keeps a short or empty topic list from passing.
    ASSERT_GE(topics.size(), 25);
    for (const XmlNode& topic : topics)
        EXPECT_TRUE(hasExample(topic.attribute(u"id"_s))) << topic.attribute(u"id"_s).toStdString();
}

// ---------------------------------------------------------------------------------------------------------------
// Events, tasks, How-do-I lists, row help and the help map.

TEST(EditionEvents, BelongToOutlineItemsAndCarryAnAction)
{
    const QSet<QString> items = outlineItemIds();
    const auto entries = editionDocument(u"events.xml"_s).documentElement().selectNodes(u"item"_s);
    ASSERT_FALSE(entries.isEmpty());
    for (const XmlNode& item : entries) {
        EXPECT_TRUE(items.contains(item.attribute(u"id"_s))) << item.attribute(u"id"_s).toStdString();
        for (const XmlNode& event : item.selectNodes(u"event"_s)) {
            const QString id = event.attribute(u"id"_s);
            // Only these two event names are accepted, in lower case as written.
            EXPECT_TRUE(id == u"onexit"_s || id == u"onfirstfocus"_s) << id.toStdString();
            EXPECT_FALSE(event.selectSingleNode(u"action"_s).isNull());
        }
    }
}

TEST(EditionTasks, OneTreePerOutlineGroupWhoseTasksShowSomething)
{
    const XmlDocument plan = editionDocument(u"default.xml"_s);
    QSet<QString> groups;
    for (const XmlNode& group : plan.documentElement().selectNodes(u"relationshipGroups/relationships"_s))
        groups.insert(group.attribute(u"id"_s));
    const QSet<QString> items = outlineItemIds();
    const QSet<QString> pages = workspacePageIds();
    const auto wizards = editionDocument(u"taskwizard.xml"_s).documentElement().selectNodes(u"wizard"_s);
    // Checking each wizard's id against the groups would not show a group that has no wizard, so
    // the counts are compared as well.
    ASSERT_EQ(wizards.size(), groups.size());
    for (const XmlNode& wizard : wizards) {
        EXPECT_TRUE(groups.contains(wizard.attribute(u"id"_s)));
        // Step ids have to be unique within one tree. The same id may appear in another.
        QSet<QString> stepIds;
        for (const XmlNode& step : wizard.selectNodes(u".//step"_s)) {
            const QString id = step.attribute(u"id"_s);
            EXPECT_FALSE(stepIds.contains(id)) << "step id used twice: " << id.toStdString();
            stepIds.insert(id);
            const XmlNode taskId = step.selectSingleNode(u"taskid"_s);
            const QString shown = taskId.isNull() ? id : taskId.text();
            // Either an outline item or a workspace page will do, as for a showitem action.
            EXPECT_TRUE(items.contains(shown) || pages.contains(shown))
                << "task " << id.toStdString() << " shows nothing: " << shown.toStdString();
            EXPECT_FALSE(step.selectSingleNode(u"caption"_s).text().isEmpty()) << id.toStdString();
        }
    }
}

TEST(EditionHowDoI, ListsHaveCaptionsAndKnownHelpIds)
{
    const QSet<QString> help = helpContextIds();
    const XmlNode root = editionDocument(u"howdoi.xml"_s).documentElement();
    EXPECT_FALSE(root.selectSingleNode(u"search"_s).text().isEmpty());
    for (const QString& section :
         {u"main"_s, u"topics"_s, u"tables"_s, u"charts"_s, u"orgcharts"_s, u"strategypyramids"_s}) {
        const auto items = root.selectNodes(section + u"/item"_s);
        // Each of the six sections needs at least one entry, so an empty or renamed section fails
        // here and not silently in the loop.
        EXPECT_FALSE(items.isEmpty()) << section.toStdString();
        for (const XmlNode& item : items) {
            EXPECT_FALSE(item.selectSingleNode(u"caption"_s).text().isEmpty());
            // The help id is the text of a child element here, whereas the wizard files hold it in
            // an attribute of the root.
            EXPECT_TRUE(help.contains(item.selectSingleNode(u"helpid"_s).text())) << section.toStdString();
        }
    }
}

TEST(EditionRowHelp, HasTheFallbacksAndNormalisedRowIds)
{
    // Row ids may have lower-case letters, digits, underscores and hyphens: "gross_margin_percent"
    // matches, "Gross Margin" does not. The plus sign also rejects an empty or missing id.
    static const QRegularExpression normalised(QStringLiteral("^[a-z0-9_\\-]+$"));
    WXN8_AppData::AppData store;
    store.setPath(kStaged);
    const auto rows = store.Resources(u"rowbyrow"_s);
    ASSERT_NE(rows, nullptr);
    // These two entries are looked up by fixed ids, so renaming them in the resource breaks the
    // test even if the new ids are well formed.
    EXPECT_FALSE(rows->Item(u"behavior.user_added_table"_s).isNull());
    EXPECT_FALSE(rows->Item(u"behavior.not_available"_s).isNull());
    // The marker has to be in the text literally, with both number signs and this capitalization.
    EXPECT_TRUE(rows->Item(u"behavior.gross_margin_percent"_s).text().contains(u"#RowLabel#"_s));
    // Item fetches one entry at a time, so the whole document is taken to check the ids of all
    // rows.
    for (const XmlNode& row : rows->DomDocument().documentElement().selectNodes(u"behavior"_s))
        EXPECT_TRUE(normalised.match(row.attribute(u"id"_s)).hasMatch()) << row.attribute(u"id"_s).toStdString();
    EXPECT_TRUE(QFileInfo::exists(kStaged + u"/rowbyrow.htm"_s));
}

TEST(EditionHelp, EveryContextOpensAWellFormedPage)
{
    const auto contexts = editionDocument(u"help/contextmap.xml"_s).documentElement().selectNodes(u"context"_s);
    ASSERT_GE(contexts.size(), 20);
    for (const XmlNode& context : contexts) {
        XmlDocument page;
        // The `page` value is joined to the folder unchanged, so it has to be a plain file path.
        // An anchor such as "page.htm#top" would be taken as part of the file name and fail to
        // load.
        const QString file = kSource + u"/help/"_s + context.attribute(u"page"_s);
        EXPECT_TRUE(page.load(file)) << context.attribute(u"id"_s).toStdString() << ": " << file.toStdString();
    }
}

} // namespace

namespace {

// Guidance that depends on the set-up answers names a plan setting of the seed plan and a value it can take.
TEST(EditionInstructions, ConditionsNameSeedSettingsAndValuesTheyCanTake)
{
    // Maps each plan setting of the seed plan to the text of its `type`, which later decides what
    // values a condition may compare it with.
    QHash<QString, QString> types;
    for (const XmlNode& setting :
         editionDocument(u"default.xml"_s).documentElement().selectNodes(u"plansettings/setting"_s))
        types.insert(setting.attribute(u"id"_s), setting.selectSingleNode(u"type"_s).text());
    // Maps the id of each dropdown input to the ids of its options. Inputs that share an id on
    // several pages add to one set, so a value offered by any of them is accepted.
    QHash<QString, QSet<QString>> options;
    for (const XmlNode& input : editionDocument(u"workspace.xml"_s)
                                    .documentElement()
                                    .selectNodes(u"//html[@type='inputdropdown']/userinput"_s)) {
        for (const XmlNode& option : input.selectNodes(u"options/option"_s))
            options[input.attribute(u"id"_s)].insert(option.attribute(u"id"_s));
    }

    int conditions = 0;
    for (const XmlNode& part :
         editionDocument(u"instructions.xml"_s).documentElement().selectNodes(u"//*[@setting1]"_s)) {
        // Conditions are numbered attribute pairs, setting1 with value1, setting2 with value2 and
        // so on. Counting stops at the first missing number, so the numbers have to run without a
        // gap: after setting1 and setting2, a setting4 is not reached.
        for (int n = 1; part.hasAttribute(u"setting"_s + QString::number(n)); ++n) {
            ++conditions;
            const QString setting = part.attribute(u"setting"_s + QString::number(n));
            const QString value = part.attribute(u"value"_s + QString::number(n));
            // An unknown setting ends the whole test, since there is no type to judge its value
            // by.
            ASSERT_TRUE(types.contains(setting)) << setting.toStdString();
            // Settings of this type compare with "True" or "False", capitalized. Others are
            // checked against a dropdown's options if there is one, and a setting with neither has
            // only its existence checked.
            if (types.value(setting) == u"11"_s) {
                EXPECT_TRUE(value == u"True"_s || value == u"False"_s) << setting.toStdString();
            } else if (options.contains(setting)) {
                EXPECT_TRUE(options.value(setting).contains(value))
                    << setting.toStdString() << "=" << value.toStdString();
            }
        }
    }
    EXPECT_GT(conditions, 5);
}

} // namespace

namespace {

// The staged edition is what the program registers: every source file is there, plain or packed.
TEST(EditionStaging, HoldsEveryFileOfTheEditionPlainOrPacked)
{
    const QStringList files = filesUnder(kSource, {QString()});
    ASSERT_FALSE(files.isEmpty());
    for (const QString& file : files) {
        const bool plain = QFileInfo::exists(kStaged + u'/' + file);
        // A packed file has a "c" added to its name, so events.xml becomes events.xmlc. Only .xml
        // files can count as packed, and files of other kinds have to be there under their own
        // name.
        const bool packed = file.endsWith(u".xml"_s) && QFileInfo::exists(kStaged + u'/' + file + u'c');
        // The inequality acts as an exclusive or: a file missing in both forms fails, and so does
        // one that is present in both.
        EXPECT_TRUE(plain != packed) << file.toStdString();
    }
}

} // namespace

namespace {

TEST(EditionReview, PagesHaveTitlesAndChecksNameTablesOfThePlan)
{
    const QSet<QString> items = outlineItemIds();
    const auto groups = editionDocument(u"review.xml"_s).documentElement().selectNodes(u"group"_s);
    ASSERT_FALSE(groups.isEmpty());
    int checks = 0;
    for (const XmlNode& group : groups) {
        EXPECT_FALSE(group.selectSingleNode(u"title"_s).text().isEmpty());
        for (const XmlNode& page : group.selectNodes(u"review"_s)) {
            EXPECT_FALSE(page.selectSingleNode(u"title"_s).text().isEmpty());
            // An info page only shows text, so it needs none of the parts of a check and is not
            // counted as one.
            if (page.attribute(u"type"_s) == u"info"_s) {
                EXPECT_FALSE(page.selectSingleNode(u"text"_s).text().isEmpty());
                continue;
            }
            ++checks;
            // A check needs its expression and a text for either outcome, so that each result has
            // something to show.
            for (const QString& part : {u"expression"_s, u"successtext"_s, u"failuretext"_s})
                EXPECT_FALSE(page.selectSingleNode(part).text().isEmpty()) << part.toStdString();
            // The table list may be absent, but an id that is listed has to stand in the outline.
            for (const XmlNode& id : page.selectNodes(u"tables/id"_s))
                EXPECT_TRUE(items.contains(id.text())) << id.text().toStdString();
        }
    }
    EXPECT_GT(checks, 0);
}

} // namespace

namespace {

TEST(EditionReports, ReportsAreTitledAndPrintItemsOfThePlan)
{
    const QSet<QString> items = outlineItemIds();
    // Print jobs with one of these types name a generated set of items, so the file does not list
    // items for them.
    const QSet<QString> generated = {u"outline"_s,
                                     u"appendixtables"_s,
                                     u"outlinetables"_s,
                                     u"outlineappendixtables"_s,
                                     u"alltables"_s,
                                     u"outlinecharts"_s};
    const auto reports = editionDocument(u"reports.xml"_s).documentElement().selectNodes(u"group/report"_s);
    ASSERT_FALSE(reports.isEmpty());
    for (const XmlNode& report : reports) {
        const QString id = report.attribute(u"id"_s);
        EXPECT_FALSE(report.selectSingleNode(u"title"_s).text().isEmpty()) << id.toStdString();
        EXPECT_FALSE(report.selectSingleNode(u"description"_s).text().isEmpty()) << id.toStdString();
        const XmlNode job = report.selectSingleNode(u"printjob"_s);
        // The checks below read from the job, so a report without one ends the test here.
        ASSERT_FALSE(job.isNull()) << id.toStdString();
        if (job.hasAttribute(u"type"_s)) {
            EXPECT_TRUE(generated.contains(job.attribute(u"type"_s))) << id.toStdString();
            // A typed job has no list to verify, and going on would fail it for having no items.
            continue;
        }
        // The path starts at the job, itself a `printjob`, so the items sit in a second `printjob`
        // nested inside it. A job without a type has to list at least one item.
        const auto listed = job.selectNodes(u"printjob/body/item"_s);
        EXPECT_FALSE(listed.isEmpty()) << id.toStdString();
        for (const XmlNode& item : listed)
            EXPECT_TRUE(items.contains(item.attribute(u"id"_s))) << id.toStdString();
    }
}

} // namespace
