/*
 * Exercises the keyed template collection, its single items and the dialog that picks one of them.
 * Collection tests add items by id and then check order, lookup, removal and the XML text, while
 * item tests feed XML in and read it back through the same object. The parameterized reading cases
 * and the round trip compare what Deserialize stored by ids and titles. The dialog tests fill a
 * Builder with numbered templates, hand it to the dialog and record what the ButtonClicked signal
 * reports.
 */
#include "WXN8_Workbook/definitions/TableTemplates.h"
#include "WXN8_Workbook/definitions/Builder.h"
#include "WXN8_Workbook/dialogs/frmSelectTemplate.h"

#include "platform/com/Variant.h"
#include "platform/xml/XmlDocument.h"
#include "testsupport/CaseNames.h"

#include <QtTest/QTest>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QPushButton>

#include <gtest/gtest.h>

using namespace WXN8_Workbook;

namespace {

// Collects the ids in the order NewEnum yields them, so one comparison checks both membership and
// order.
QStringList ids(const TableTemplates& templates)
{
    QStringList out;
    for (const auto& item : templates.NewEnum())
        out << item->ID().toString();
    return out;
}

TEST(TableTemplates, AddOfAStoredIdReturnsItUntouched)
{
    TableTemplates templates;
    auto first = templates.Add(QStringLiteral("T1"));
    first->setTitle(QStringLiteral("Monthly"));
    first->setTableBlocks(QStringLiteral("<tableblocks><block/></tableblocks>"));
    // Ids match regardless of letter case, so "t1" finds the item stored as "T1". Add hands back
    // that stored item instead of a fresh one, which is why the title and blocks set above survive
    // and the count stays 1.
    auto again = templates.Add(QStringLiteral("t1"));
    EXPECT_EQ(again, first);
    EXPECT_EQ(again->Title(), QStringLiteral("Monthly"));
    EXPECT_EQ(again->TableBlocks().xml(), QStringLiteral("<tableblocks><block/></tableblocks>"));
    EXPECT_EQ(templates.Count(), 1);
}

TEST(TableTemplates, SaveMovesTheTemplateToTheEnd)
{
    TableTemplates templates;
    for (const char* id : {"A", "B", "C"})
        templates.Add(QString::fromLatin1(id));
    auto renamed = templates.Item(QStringLiteral("a"));
    renamed->setTitle(QStringLiteral("Renamed"));
    // Saving A out of A, B, C leaves B, C, A, so the positions of the items behind it each drop by
    // one.
    templates.Save(renamed);
    EXPECT_EQ(ids(templates), (QStringList{"B", "C", "A"}));
    EXPECT_EQ(templates.ItemByIndex(templates.Count())->Title(), QStringLiteral("Renamed"));
}

TEST(TableTemplates, LookupsAndRemovalsOutsideTheCollectionAnswerNothing)
{
    TableTemplates templates;
    templates.Add(QStringLiteral("A"));
    templates.Add(QStringLiteral("B"));
    EXPECT_FALSE(templates.Item(QStringLiteral("missing")));
    // Positions run from 1 to Count(). With two items stored, both 0 and 3 lie outside and give a
    // null item instead of an error.
    EXPECT_FALSE(templates.ItemByIndex(0));
    EXPECT_FALSE(templates.ItemByIndex(3));
    templates.Remove(QStringLiteral("missing"));
    // Remove takes an id or a position. Neither an unknown id nor a position past the end raises,
    // and the count stays 2.
    templates.Remove(7);
    EXPECT_EQ(templates.Count(), 2);
    templates.Remove(1);
    EXPECT_EQ(ids(templates), QStringList{"B"});
    templates.Remove(QStringLiteral("b"));
    EXPECT_EQ(templates.Count(), 0);
}

TEST(TableTemplateItem, FreshTemplateSerializedAtLevelZero)
{
    TableTemplates templates;
    auto item = templates.Add(QStringLiteral("T1"));
    // The element inside a fresh item has an all lower case name, while Serialize writes the tag
    // in mixed case. Code that compares names exactly has to know which of the two it is looking
    // at.
    EXPECT_EQ(item->XMLObject().nodeName(), QStringLiteral("tabletemplateitem"));
    // At level 0 the item's tags have no indent and its children get one tab. Lines are parted by
    // CR LF with none after the last, and the title gets a CDATA section even when empty.
    EXPECT_EQ(item->Serialize(0, 0),
              QStringLiteral("<tableTemplateItem id=\"T1\">\r\n"
                             "\t<title><![CDATA[]]></title><tableblocks/>\r\n"
                             "</tableTemplateItem>"));
    // Five lines are the collection's opening tag, the item's three lines and the closing tag.
    EXPECT_EQ(templates.Serialize(0, 0).split(QStringLiteral("\r\n")).size(), 5);
    // The second argument is the indent level, so 1 puts one tab before both tags. An empty
    // collection still writes its opening and closing tag on separate lines.
    EXPECT_EQ(TableTemplates().Serialize(0, 1), QStringLiteral("\t<tableTemplates>\r\n\t</tableTemplates>"));
}

TEST(TableTemplateItem, BlocksOfAnotherNameLeaveNoBlocks)
{
    TableTemplateItem item;
    // The text is well-formed, but its root is not a tableblocks element, so none is kept. The
    // item's own XML is looked at first; TableBlocks() then still answers with an empty element.
    item.setTableBlocks(QStringLiteral("<block/>"));
    EXPECT_EQ(item.XMLObject().xml().count(QStringLiteral("tableblocks")), 0);
    EXPECT_EQ(item.TableBlocks().xml(), QStringLiteral("<tableblocks/>"));
}

TEST(TableTemplateItem, ReadElementStaysSharedWithItsDocument)
{
    platform::xml::XmlDocument document;
    ASSERT_TRUE(document.loadXML(QStringLiteral(
        "<tableTemplates><tableTemplateItem id=\"T1\"><title>One</title><tableblocks><block id=\"x\"/></tableblocks>"
        "</tableTemplateItem></tableTemplates>")));
    TableTemplateItem item;
    // Deserialize also takes a node wrapped in a QVariant. The item then works on that very
    // element and not on a copy, so the attribute set through the item shows up in the document's
    // text.
    item.Deserialize(QVariant::fromValue(document.documentElement().firstChild()));
    item.TableBlocks().firstChild().setAttribute(QStringLiteral("id"), QStringLiteral("template_T1"));
    EXPECT_TRUE(document.xml().contains(QStringLiteral("<block id=\"template_T1\"/>")));
}

TEST(TableTemplateItem, ElementOfAnotherLetterCaseLeavesNoElement)
{
    TableTemplateItem item;
    // The element name has to match in letter case, so the item is left without an element. Id and
    // title then read as null and empty, but TableBlocks() throws, and Serialize writes the frame
    // without a tableblocks tag.
    item.Deserialize(QStringLiteral("<tabletemplateitem id=\"T1\"><title>x</title></tabletemplateitem>"));
    EXPECT_TRUE(com::isNull(item.ID()));
    EXPECT_TRUE(item.Title().isEmpty());
    EXPECT_ANY_THROW(item.TableBlocks());
    EXPECT_EQ(item.Serialize(0, 0),
              QStringLiteral("<tableTemplateItem id=\"\">\r\n\t<title><![CDATA[]]></title>\r\n"
                             "</tableTemplateItem>"));
}

struct ReadCase
{
    const char* name;
    QString text;
    QStringList ids;
    QString firstTitle;
};

class TableTemplatesDeserialize : public testing::TestWithParam<ReadCase>
{
};

TEST_P(TableTemplatesDeserialize, StoresTheTemplatesItFinds)
{
    const ReadCase& c = GetParam();
    TableTemplates templates;
    templates.Deserialize(c.text);
    EXPECT_EQ(ids(templates), c.ids);
    // With nothing stored, ItemByIndex(1) gives a null item that must not be dereferenced, so
    // firstTitle counts only when ids are expected.
    if (!c.ids.isEmpty()) {
        EXPECT_EQ(templates.ItemByIndex(1)->Title(), c.firstTitle);
    }
}

// A lone item as root is accepted as well as a whole collection. Of two items with id T1 one
// remains, titled "Two". A root in other letter case, an item without id and text that does not
// parse store nothing and raise nothing.
const ReadCase kReadCases[] = {
    {"SingleTemplate",
     QStringLiteral("<tableTemplateItem id=\"T1\"><title>One</title><tableblocks/></tableTemplateItem>"),
     {"T1"},
     QStringLiteral("One")},
    {"SameIdTwiceKeepsTheLater",
     QStringLiteral("<tableTemplates><tableTemplateItem id=\"T1\"><title>One</title></tableTemplateItem>"
                    "<tableTemplateItem id=\"T1\"><title>Two</title></tableTemplateItem></tableTemplates>"),
     {"T1"},
     QStringLiteral("Two")},
    {"LowerCaseRootStoresNothing",
     QStringLiteral("<tabletemplateitem id=\"T1\"><title>One</title></tabletemplateitem>"),
     {},
     QString()},
    {"WithoutIdNotStored",
     QStringLiteral("<tableTemplates><tableTemplateItem><title>One</title></tableTemplateItem></tableTemplates>"),
     {},
     QString()},
    {"NoXml", QStringLiteral("<tableTemplates>"), {}, QString()},
};

using testsupport::PrintTo;
INSTANTIATE_TEST_SUITE_P(Cases, TableTemplatesDeserialize, testing::ValuesIn(kReadCases), testsupport::CaseName{});

TEST(TableTemplates, SerializedCollectionReadsBackInOrder)
{
    TableTemplates templates;
    for (const char* id : {"B", "A"}) {
        auto item = templates.Add(QString::fromLatin1(id));
        // The title carries "]]>", which would end a CDATA section early if written as it stands,
        // plus quotes and a tag. The ids go in as B, A, so a reader that sorted them would be
        // noticed.
        item->setTitle(u"Title \"" + QString::fromLatin1(id) + u"\" ]]> <x>");
        item->setTableBlocks(QString(u"<tableblocks><block id=\"" + QString::fromLatin1(id) + u"\"/></tableblocks>"));
    }
    TableTemplates back;
    back.Deserialize(templates.Serialize());
    EXPECT_EQ(ids(back), (QStringList{"B", "A"}));
    EXPECT_EQ(back.Item(QStringLiteral("A"))->Title(), templates.Item(QStringLiteral("A"))->Title());
    EXPECT_EQ(back.Serialize(), templates.Serialize());
}

/** The template dialog over a builder holding templates of these titles, in this order. */
struct SelectDialog
{
    explicit SelectDialog(const QStringList& titles)
    {
        int n = 0;
        for (const QString& title : titles) {
            // The pre-increment numbers the ids T1, T2 and so on by position, which lets a test
            // tell templates of equal title apart.
            auto item = builder.tableTemplates()->Add(u"T" + QString::number(++n));
            item->setTitle(title);
        }
        dialog.Init(&builder, QStringLiteral("worksheet"));
        // TemplateID is read inside the slot, at the moment the button is reported. The lambda
        // holds the address of this object, so a SelectDialog must not be copied or moved.
        QObject::connect(&dialog, &frmSelectTemplate::ButtonClicked, &dialog, [this](const QString& tag, bool&) {
            tags << tag;
            chosen = dialog.TemplateID();
        });
    }

    QListWidget* list() { return dialog.findChild<QListWidget*>(QStringLiteral("List1")); }
    QPushButton* button(const char* name) { return dialog.findChild<QPushButton*>(QString::fromLatin1(name)); }
    void pick(const QString& title)
    {
        // Several rows can share a title, and the last of them is taken. The title must be in the
        // list, because last() may not be called on an empty result.
        const auto found = list()->findItems(title, Qt::MatchExactly);
        list()->setCurrentItem(found.last());
    }

    // Declared before the dialog so that it is destroyed after it; the dialog was given its
    // address in Init.
    Builder builder;
    frmSelectTemplate dialog;
    QStringList tags;
    QString chosen;
};

TEST(frmSelectTemplate, ListsTitlesSortedAndAnswersTheLastOfATitle)
{
    SelectDialog d({QStringLiteral("Monthly"), QStringLiteral("Annual"), QStringLiteral("Monthly")});
    QStringList shown;
    for (int i = 0; i < d.list()->count(); ++i)
        shown << d.list()->item(i)->text();
    EXPECT_EQ(shown, (QStringList{"Annual", "Monthly", "Monthly"}));
    EXPECT_FALSE(d.button("cmdOK")->isEnabled());
    d.pick(QStringLiteral("Monthly"));
    EXPECT_TRUE(d.button("cmdOK")->isEnabled());
    d.dialog.grab().save(QStringLiteral(WXN8_BINARY_DIR "/frmSelectTemplate.png"));
    QTest::mouseClick(d.button("cmdOK"), Qt::LeftButton);
    EXPECT_EQ(d.tags, QStringList{"ok"});
    // T1 and T3 are both titled "Monthly", and the later one is the answer.
    EXPECT_EQ(d.chosen, QStringLiteral("T3"));
    EXPECT_EQ(d.dialog.result(), QDialog::Accepted);
}

TEST(frmSelectTemplate, NoAndAnEmptyTitleChooseNothing)
{
    SelectDialog d({QString(), QStringLiteral("Annual")});
    // The row with the empty title can be selected, but although T1 stands behind it the dialog
    // reports no template id.
    d.pick(QString());
    EXPECT_TRUE(d.dialog.TemplateID().isEmpty());
    QTest::mouseClick(d.button("cmdCancel"), Qt::LeftButton);
    EXPECT_EQ(d.tags, QStringList{"cancel"});
    EXPECT_TRUE(d.button("cmdCancel")->isDefault());
}

} // namespace
