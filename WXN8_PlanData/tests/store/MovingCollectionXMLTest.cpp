/*
 * Runs MovingCollectionXML against small in-memory XML documents and checks both the objects it
 * hands out and the elements it leaves behind. A test calls load, which parses the XML, connects
 * the signals that create items and decide on stamping, and then binds the collection to the
 * section. From there the test reads, saves, adds or removes through the collection, or edits the
 * nodes directly. The document is the shared state: results are judged by walking the section with
 * ids() or by reading an item again. The last two groups are table-driven and cover how a unique
 * title is chosen.
 */
#include "WXN8_PlanData/store/MovingCollectionXML.h"
#include "WXN8_PlanData/interfaces/IXMLObjectLoad.h"

#include "platform/com/ComError.h"
#include "platform/com/FakeClock.h"
#include "platform/xml/XmlDocument.h"
#include "testsupport/CaseNames.h"

#include <QtCore/QObject>
#include <QtCore/QRegularExpression>

#include <functional>

#include <gtest/gtest.h>

using namespace WXN8_PlanData;
using platform::xml::XmlDocument;
using platform::xml::XmlNode;

namespace {

/** An item that writes `<entry id=".."><title/><lastmodified/></entry>`, as the item classes do. */
class TestItem : public QObject, public IXMLObjectLoad, public std::enable_shared_from_this<TestItem>
{
    Q_OBJECT
    Q_PROPERTY(QString Title READ Title WRITE setTitle)
    Q_PROPERTY(QString Stamp READ stamp)
public:
    void Deserialize(const QVariant& vXML) override
    {
        // The node is kept as well as its values, so that a test can ask whether the item was
        // given an element of the live document or a copy.
        node = vXML.value<XmlNode>();
        m_id = node.attribute("id");
        m_title = node.selectSingleNode("title").text();
        m_stamp = node.selectSingleNode("lastmodified").text();
    }
    QString Serialize() override
    {
        // A test that fills rawText decides exactly what Save receives, including XML that does
        // not parse.
        if (!rawText.isEmpty())
            return rawText;
        // Id and title go in without escaping, so an item that is to be saved needs values free of
        // markup characters, unless a parse error is what the test wants.
        return "<entry id=\"" + m_id + "\"><title>" + m_title + "</title><lastmodified>" + m_stamp +
               "</lastmodified></entry>";
    }
    // shared_from_this needs an owning shared_ptr, which is why the factories here build items
    // with make_shared.
    std::shared_ptr<QObject> Myself() override { return shared_from_this(); }
    QString Title() const override { return m_title; }
    void setTitle(const QString& value) override { m_title = value; }
    QString ID() const override { return m_id; }
    void setID(const QString& value) override { m_id = value; }
    QString Basename() const override { return "entry"; }
    void setBasename(const QString&) override {}
    QString Body() const override { return QString(); }
    void setBody(const QString&) override {}
    void setBlobs(const std::shared_ptr<IcolBlobs>&) override {}
    std::shared_ptr<IcolBlobs> Blobs() override { return nullptr; }
    QString stamp() const { return m_stamp; }

    XmlNode node;
    QString rawText;
    QString m_id;
    QString m_title;
    // Serialized for an item that was not loaded from XML; Deserialize overwrites it with the
    // element's own value.
    QString m_stamp = "as written";
};

/** A plan document with the entries in a section that is not a child of the root. */
class MovingCollection : public ::testing::Test
{
protected:
    void load(const QString& entries)
    {
        // The section lies two levels below the root, so a search of the root's direct children
        // would miss it. The tail element gives tests a place outside the section. A failed ASSERT
        // here leaves only load, and the calling test goes on.
        ASSERT_TRUE(document.loadXML("<plandata><group><section>" + entries + "</section></group><tail/></plandata>"));
        // The handler answers by filling the reference it is given, so it has to be connected
        // before the first call that needs an item.
        QObject::connect(
            &collection, &MovingCollectionXML::GetNewObject, [this](std::shared_ptr<IXMLObjectLoad>& item) {
                ++created;
                item = std::make_shared<TestItem>();
            });
        // The flag is read at each signal, not when connecting, so a test can switch stamping on
        // after load.
        QObject::connect(
            &collection, &MovingCollectionXML::UseAutoLastModified, [this](bool& stampIt) { stampIt = stamping; });
        collection.InitCollection(document.documentElement(), "//section", "entry", nullptr, "section");
    }
    // Lists the section's children in document order, with "#" for a node that is not an element.
    // One comparison thus checks order, number and stray nodes together.
    QString ids() const
    {
        QStringList list;
        for (XmlNode child = collection.XML().firstChild(); !child.isNull(); child = child.nextSibling())
            list << (child.isElement() ? child.attribute("id") : "#");
        return list.join(',');
    }
    // Writes no lastmodified element and escapes nothing; a caller with quotes or markup in a
    // title has to escape it first.
    static QString entry(const QString& id, const QString& title)
    {
        return "<entry id=\"" + id + "\"><title>" + title + "</title></entry>";
    }
    // Gives null both for a null item and for one of another class, so callers assert the result
    // before using it.
    std::shared_ptr<TestItem> asTest(const std::shared_ptr<IXMLObjectLoad>& item)
    {
        return std::dynamic_pointer_cast<TestItem>(item);
    }

    // Declared before the collection, so it is built first and destroyed after it.
    XmlDocument document;
    MovingCollectionXML collection;
    int created = 0;
    bool stamping = false;
};

TEST_F(MovingCollection, ItemLoadsTheLiveElementIntoAFreshObjectEachTime)
{
    load(entry("A", "Plan") + entry("B", "Budget"));
    const auto first = asTest(collection.Item("B"));
    ASSERT_TRUE(first);
    EXPECT_EQ(first->Title(), "Budget");
    // The node must hang in the document under the section itself, which a detached copy would
    // fail.
    EXPECT_TRUE(first->node.isInDocumentTree());
    EXPECT_EQ(first->node.parentNode(), collection.XML());
    const auto second = collection.Item("B");
    // Two reads of one key give two objects and exactly two creation signals. A change to one
    // object therefore does not show in the other until it has been saved and read again.
    EXPECT_NE(second, first);
    EXPECT_EQ(created, 2);
}

TEST_F(MovingCollection, MissingContainerIsAppendedLastToTheRoot)
{
    // load is bypassed because it would supply a section. No creation handler is connected either,
    // which is enough as long as no item is read.
    ASSERT_TRUE(document.loadXML("<plandata><first/></plandata>"));
    collection.InitCollection(document.documentElement(), "//section", "entry", nullptr, "section");
    // The new container comes after the existing child, not before it.
    EXPECT_EQ(document.documentElement().lastChild(), collection.XML());
    EXPECT_EQ(collection.Count(), 0);
}

TEST_F(MovingCollection, KeysAreMatchedExactlyAndNeverReadAsXPath)
{
    // The second id is built to break out of a quoted XPath string. Pasted between the quotes of
    // entry[@id="..."] it would read entry[@id="x"]|//entry[@id="A"] and find A with the title
    // "Plan". Getting "Trap" shows that the whole key was compared as text.
    load(entry("A", "Plan") + "<entry id='x\"]|//entry[@id=\"A'><title>Trap</title></entry>");
    EXPECT_EQ(collection.Item("a"), nullptr);
    // Pasted into a predicate, this key would give a condition that is true for each entry, so a
    // null result shows it was not evaluated.
    EXPECT_EQ(collection.Item("A\" or \"1\"=\"1"), nullptr);
    const auto quoted = asTest(collection.Item("x\"]|//entry[@id=\"A"));
    ASSERT_TRUE(quoted);
    EXPECT_EQ(quoted->Title(), "Trap");
}

TEST_F(MovingCollection, AKeyFindsOnlyAnItemOfTheSectionAsItStandsNow)
{
    // The section's children are A, the other element D, B and F, in that order; C sits inside F
    // and is not a child of the section.
    load(entry("A", "Plan") + "<other id=\"D\"/>" + entry("B", "Budget") +
         "<entry id=\"F\"><title>Outer</title><entry id=\"C\"><title>Nested</title></entry></entry>");
    XmlNode tail = document.documentElement().lastChild();
    XmlNode elsewhere = document.createElement("entry");
    elsewhere.setAttribute("id", "E");
    tail.appendChild(elsewhere);
    EXPECT_EQ(collection.Item("C"), nullptr) << "an element inside an item is no item";
    EXPECT_EQ(collection.Item("D"), nullptr) << "another element name is no item";
    EXPECT_EQ(collection.Item("E"), nullptr) << "an element outside the section is no item";

    // Edits made around the collection count at once.
    XmlNode section = collection.XML();
    // childAt counts from 0, unlike ItemByIndex, so 2 is B: A is 0 and D is 1.
    section.removeChild(section.childAt(2));
    EXPECT_EQ(collection.Item("B"), nullptr);
    // removeChild returns the detached node, which moves E from the tail into the section. The key
    // that gave nothing a few lines earlier must now be found.
    section.appendChild(tail.removeChild(elsewhere));
    ASSERT_TRUE(collection.Item("E"));
    // Renaming the id in the XML has to retire the old key and make the new one work, without a
    // call that tells the collection about it.
    section.firstChild().setAttribute("id", "A2");
    EXPECT_EQ(collection.Item("A"), nullptr);
    ASSERT_TRUE(asTest(collection.Item("A2")));
    EXPECT_EQ(asTest(collection.Item("A2"))->Title(), "Plan");
}

TEST_F(MovingCollection, ItemByIndexCountsEveryChildNode)
{
    // The comment node takes position 2. The count is therefore 3, B is at 3 and not at 2, and
    // position 2 exists but yields no item.
    load(entry("A", "Plan") + "<!-- note -->" + entry("B", "Budget"));
    EXPECT_EQ(collection.Count(), 3);
    // Positions run from 1 to Count(); 0 and Count() + 1 give null and do not raise.
    EXPECT_EQ(collection.ItemByIndex(0), nullptr);
    EXPECT_EQ(collection.ItemByIndex(2), nullptr);
    EXPECT_EQ(collection.ItemByIndex(4), nullptr);
    ASSERT_TRUE(collection.ItemByIndex(3));
    EXPECT_EQ(collection.ItemByIndex(3)->ID(), "B");
}

TEST_F(MovingCollection, ItemByIndexFollowsTheSectionAsItStandsBetweenWalks)
{
    load(entry("A", "Plan") + entry("B", "Budget") + entry("C", "Cash"));
    // Reads each position twice when it holds an item, so repeating an index has to give the same
    // item as well as moving on to the next.
    const auto walk = [this] {
        QStringList found;
        for (qint32 i = 1; i <= collection.Count(); ++i)
            found << (collection.ItemByIndex(i) ? collection.ItemByIndex(i)->ID() : "#");
        return found.join(',');
    };
    EXPECT_EQ(walk(), "A,B,C");
    // Makes position 2, item B, the last one read. Inserting Z in front then shifts A to position
    // 2, so a position remembered from before the edit would give the wrong item.
    ASSERT_TRUE(collection.ItemByIndex(2));
    // Edits before, at and after the position last read.
    XmlNode section = collection.XML();
    // Z is parsed in a document of its own, and insertBefore takes its root element into the
    // section.
    XmlDocument added;
    ASSERT_TRUE(added.loadXML(entry("Z", "Zero")));
    section.insertBefore(added.documentElement(), section.firstChild());
    EXPECT_EQ(collection.ItemByIndex(2)->ID(), "A");
    EXPECT_EQ(walk(), "Z,A,B,C");
    collection.RemoveItem("B");
    EXPECT_EQ(walk(), "Z,A,C");
    EXPECT_EQ(collection.ItemByIndex(1)->ID(), "Z") << "a walk back starts again from the first";
    EXPECT_EQ(collection.ItemByIndex(4), nullptr);
}

TEST_F(MovingCollection, ItemByPropertyValueComparesTrimmedValueWithCase)
{
    // A differs in case and is passed over. B matches once its outer spaces are trimmed, and C
    // matches too, but B comes first in document order and wins.
    load(entry("A", "sales") + entry("B", "  Sales  ") + entry("C", "Sales"));
    // The name is given as "title" although the property is declared as "Title", so the case of
    // the name does not matter while the case of the value does.
    const auto found = collection.ItemByPropertyValue("title", "Sales");
    ASSERT_TRUE(found);
    EXPECT_EQ(found->ID(), "B");
    EXPECT_EQ(collection.ItemByPropertyValue("Title", "SALES"), nullptr);
    // An unknown property name raises an error, whereas a value that is not found gives null.
    EXPECT_THROW(collection.ItemByPropertyValue("NoSuchProperty", "x"), com::ComError);
}

TEST_F(MovingCollection, SaveReplacesInPlaceOrAppends)
{
    load(entry("A", "Plan") + entry("B", "Budget") + entry("C", "Cash"));
    auto item = asTest(collection.Item("B"));
    // Changes only the object; the element keeps "Budget" until Save.
    item->setTitle("Budget 2");
    collection.Save("B", item);
    EXPECT_EQ(ids(), "A,B,C");
    EXPECT_EQ(asTest(collection.Item("B"))->Title(), "Budget 2");

    auto fresh = std::make_shared<TestItem>();
    fresh->setID("D");
    // No element has the key D, so the same call that replaced B in its place now appends at the
    // end.
    collection.Save("D", fresh);
    EXPECT_EQ(ids(), "A,B,C,D");
}

TEST_F(MovingCollection, SaveOfTextThatDoesNotParseRaisesAndKeepsTheElement)
{
    load(entry("A", "Plan"));
    auto broken = std::make_shared<TestItem>();
    // The title is closed by the entry's end tag, so parsing fails. The stored element may be
    // given up only after the new text has parsed, or A would be lost with the error.
    broken->rawText = "<entry id=\"A\"><title>Broken</entry>";
    EXPECT_THROW(collection.Save("A", broken), com::ComError);
    EXPECT_EQ(asTest(collection.Item("A"))->Title(), "Plan");
    EXPECT_EQ(ids(), "A");
}

TEST_F(MovingCollection, SaveStampsLastModifiedOnlyWhenTheOwnerAsks)
{
    load("<entry id=\"A\"><title>Plan</title><lastmodified>as written</lastmodified></entry>");
    // Fixes the time at 13:05:06 on 4 March 2026. The expected stamp shows the format: month
    // before day, no leading zeros in month, day or hour, and a 12-hour clock.
    com::FakeClock clock(2026, 3, 4, 13, 5, 6);
    auto item = asTest(collection.Item("A"));
    collection.Save("A", item);
    EXPECT_EQ(asTest(collection.Item("A"))->stamp(), "as written");
    stamping = true;
    collection.Save("A", item);
    EXPECT_EQ(asTest(collection.Item("A"))->stamp(), "3/4/2026 1:05:06 PM");
    // The stamp goes into the stored element only; the object passed to Save keeps its old value,
    // and a caller that wants the stamp has to read the item again.
    EXPECT_EQ(item->stamp(), "as written");
}

TEST_F(MovingCollection, SaveRemovesOnlyThePublishFragmentOfTheReplacedElement)
{
    // Both entries hold a publishitem, but only A is in the section. TestItem writes none, so
    // saving A drops A's fragment, and the one left must be that of C. A removal that searched the
    // whole document would take both.
    ASSERT_TRUE(document.loadXML("<plandata><charts><entry id=\"C\"><publishitem id=\"C\"/></entry></charts>"
                                 "<section><entry id=\"A\"><title>Plan</title><publishitem id=\"A\"/></entry></section>"
                                 "</plandata>"));
    QObject::connect(&collection, &MovingCollectionXML::GetNewObject, [](std::shared_ptr<IXMLObjectLoad>& item) {
        item = std::make_shared<TestItem>();
    });
    collection.InitCollection(document.documentElement(), "//section", "entry", nullptr, "section");
    auto item = asTest(collection.Item("A"));
    collection.Save("A", item);
    EXPECT_EQ(document.selectNodes("//publishitem").size(), 1);
    EXPECT_EQ(document.selectSingleNode("//publishitem").attribute("id"), "C");
}

TEST_F(MovingCollection, AddNewWithStoredKeyReturnsTheStoredItem)
{
    load(entry("A", "Plan"));
    const QString before = document.xml();
    const auto item = collection.AddNew("A");
    ASSERT_TRUE(item);
    EXPECT_EQ(item->Title(), "Plan");
    // The full document text is compared, so a stored key must cause no new element, no renaming
    // and no stamp.
    EXPECT_EQ(document.xml(), before);
}

TEST_F(MovingCollection, AddNewWithoutKeyAppendsANewIdAndAUniqueTitle)
{
    load(entry("A", "Untitled"));
    // Without this, the handler from load would also run for each signal and both would assign the
    // item.
    QObject::disconnect(&collection, &MovingCollectionXML::GetNewObject, nullptr, nullptr);
    QObject::connect(&collection, &MovingCollectionXML::GetNewObject, [](std::shared_ptr<IXMLObjectLoad>& item) {
        auto fresh = std::make_shared<TestItem>();
        fresh->setTitle("Untitled");
        item = fresh;
    });
    const auto item = collection.AddNew();
    ASSERT_TRUE(item);
    // A generated id is 32 uppercase hexadecimal digits with no braces or hyphens.
    EXPECT_TRUE(QRegularExpression("^[0-9A-F]{32}$").match(item->ID()).hasMatch());
    EXPECT_EQ(item->Title(), "Untitled-2");
    // The returned object and the appended element must carry the same id, or later calls with
    // that id would miss the element.
    EXPECT_EQ(collection.XML().lastChild().attribute("id"), item->ID());
}

TEST_F(MovingCollection, RemoveItemOfAMissingKeyChangesNothing)
{
    load(entry("A", "Plan") + entry("B", "Budget"));
    // A missing key is accepted silently and does not raise.
    collection.RemoveItem("Z");
    EXPECT_EQ(ids(), "A,B");
    collection.RemoveItem("A");
    EXPECT_EQ(ids(), "B");
}

// Declared ahead because the case struct takes the fixture in its edit function, while the fixture
// needs the complete struct as its parameter type.
class TitlesAfterEdits;

struct TitlesEditCase
{
    const char* name;
    std::function<void(TitlesAfterEdits&)> edit;
    /** The title that the next "Plan" gets. */
    const char* next;
};

class TitlesAfterEdits : public MovingCollection, public ::testing::WithParamInterface<TitlesEditCase>
{
public:
    // The edit functions in the table are outside the class and cannot reach the protected
    // members, so the fixture offers them here.
    MovingCollectionXML& items() { return collection; }
    XmlNode section() { return collection.XML(); }

    // Holds the item from the first AddNew, so that an edit can save that very item under another
    // title.
    std::shared_ptr<IXMLObjectLoad> added;
};

// Each edit starts from an item A titled "Plan" and an added one titled "Plan-2". With no edit,
// the next is "Plan-3". Once "Plan" itself is free it is used without a number, even though
// "Plan-2" still stands; when only "Plan-2" is freed, that number is used again.
const TitlesEditCase kTitlesEditCases[] = {
    {"NothingBetweenCountsOn", [](TitlesAfterEdits&) {}, "Plan-3"},
    {"TitleTextChangedInTheXml",
     [](TitlesAfterEdits& t) { t.section().firstChild().firstChild().setText("Budget"); },
     "Plan"},
    {"ItemRemovedFromTheXml", [](TitlesAfterEdits& t) { t.section().removeChild(t.section().firstChild()); }, "Plan"},
    {"ItemAppendedToTheXml",
     [](TitlesAfterEdits& t) {
         // "PLAN-3" blocks "Plan-3" because letter case is ignored, so counting goes on to 4.
         XmlDocument text;
         ASSERT_TRUE(text.loadXML("<entry id=\"C\"><title>PLAN-3</title></entry>"));
         t.section().appendChild(text.documentElement());
     },
     "Plan-4"},
    {"ItemSavedUnderAnotherTitle",
     [](TitlesAfterEdits& t) {
         // Leaves "Plan" and "Other" in the section, which frees number 2.
         t.added->setTitle("Other");
         t.items().Save(t.added->ID(), t.added);
     },
     "Plan-2"},
    {"ItemRemovedThroughTheCollection", [](TitlesAfterEdits& t) { t.items().RemoveItem("A"); }, "Plan"},
};

/** "Plan" is added to an item "Plan" and becomes "Plan-2"; an edit; another "Plan" is added. */
TEST_P(TitlesAfterEdits, FollowTheXmlAsItStands)
{
    load(entry("A", "Plan"));
    QObject::disconnect(&collection, &MovingCollectionXML::GetNewObject, nullptr, nullptr);
    QObject::connect(&collection, &MovingCollectionXML::GetNewObject, [](std::shared_ptr<IXMLObjectLoad>& item) {
        auto fresh = std::make_shared<TestItem>();
        fresh->setTitle("Plan");
        item = fresh;
    });
    // The first addition comes before the edit on purpose: whatever the collection might remember
    // about titles is then out of date when the second one is made.
    added = collection.AddNew();
    ASSERT_TRUE(added);
    ASSERT_EQ(added->Title(), "Plan-2");
    GetParam().edit(*this);
    const auto next = collection.AddNew();
    ASSERT_TRUE(next);
    EXPECT_EQ(next->Title(), QString::fromUtf8(GetParam().next));
}

INSTANTIATE_TEST_SUITE_P(Table, TitlesAfterEdits, ::testing::ValuesIn(kTitlesEditCases), testsupport::CaseName{});

struct TitleCase
{
    const char* name;
    // Only the first equals sign of a pair divides it, so a title may contain more of them but no
    // semicolon.
    const char* entries; // id=title pairs separated by ';' (empty title allowed)
    const char* proposed;
    const char* id;
    const char* expected;
};

// Comparison ignores case for A to Z only, so "PLAN" clashes with "Plan" and "PLAN-2" with
// "plan-2", giving "PLAN-3" in the proposal's own case. An item's own title is no clash. If
// another item has the proposed title, a stored item keeps its present title; one with no title,
// or not stored, takes the next free number. An accented capital and its small letter count as
// different, but identical text still clashes.
const TitleCase kTitleCases[] = {
    {"ClashWithCaseFoldedTitlesCountsOn", "A=Plan;B=plan-2", "PLAN", "", "PLAN-3"},
    {"OwnTitleIsKept", "X=plan", "Plan", "X", "Plan"},
    {"RenameOntoATakenTitleKeepsThePresentOne", "X=Budget;Y=Plan", "Plan", "X", "Budget"},
    {"NoStoredTitleTakesTheNextNumber", "X=;Y=Plan", "Plan", "X", "Plan-2"},
    {"UnstoredItemTakesTheNextNumber", "B=Plan;C=plan-2", "Plan", "A", "Plan-3"},
    {"EmptyProposalGivesEmpty", "A=Plan", "", "A", ""},
    {"LettersOutsideAToZAreNotFolded", "A=\xc3\xa9t\xc3\xa9", "\xc3\x89t\xc3\xa9", "", "\xc3\x89t\xc3\xa9"},
    {"IdenticalTitleAlwaysClashes", "A=Caf\xc3\xa9", "Caf\xc3\xa9", "", "Caf\xc3\xa9-2"},
    {"QuoteInTitleIsComparedLikeAnyText", "A=Say \"Hi\"", "say \"hi\"", "", "say \"hi\"-2"},
};

class UniqueTitle : public MovingCollection, public ::testing::WithParamInterface<TitleCase>
{
};

TEST_P(UniqueTitle, FollowsTheTitleRule)
{
    const TitleCase& c = GetParam();
    QString entries;
    for (const QString& pair : QString::fromUtf8(c.entries).split(';')) {
        const QString id = pair.section('=', 0, 0);
        const QString title = pair.section('=', 1);
        // An empty title leaves out the title element altogether. Other titles are escaped, so the
        // quotes in Say "Hi" pass through the attribute-free text and come back unchanged after
        // parsing.
        entries += title.isEmpty() ? "<entry id=\"" + id + "\"/>" : entry(id, title.toHtmlEscaped());
    }
    load(entries);
    EXPECT_EQ(collection.GetUniqueTitle(QString::fromUtf8(c.proposed), QString::fromUtf8(c.id)),
              QString::fromUtf8(c.expected));
}

using testsupport::PrintTo;
INSTANTIATE_TEST_SUITE_P(Examples, UniqueTitle, ::testing::ValuesIn(kTitleCases), testsupport::CaseName{});

} // namespace

#include "MovingCollectionXMLTest.moc"
