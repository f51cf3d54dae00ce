// The topic binding and the topic host on a real plan and a real topic editor.
#include "WXN8_App/PageView/EditTextWrapper.h"
#include "WXN8_App/PageView/TopicWrap.h"
#include "WXN8_EditText/EditText.h"
#include "WXN8_EditText/ParagraphTag.h"
#include "WXN8_PlanData/interfaces/IData.h"
#include "WXN8_PlanData/interfaces/IcolBlobs.h"
#include "WXN8_PlanData/interfaces/IcolOtherSettings.h"
#include "WXN8_PlanData/items/BlobItem.h"
#include "WXN8_PlanData/items/PlanStringItem.h"
#include "WXN8_PlanData/items/TopicItem.h"
#include "WXN8_PlanData/items/ValueItem.h"
#include "WXN8_PlanData/outline/OutlineNodeItem.h"
#include "WXN8_PlanData/outline/OutlineNodes.h"
#include "WXN8_PlanData/outline/PlanOutline.h"
#include "WXN8_PlanData/plan/PlanData.h"

#include "platform/com/Variant.h"
#include "platform/html/WebEngineSetup.h"
#include "platform/xml/XmlDocument.h"
#include "testsupport/CaseNames.h"
#include "testsupport/Fixtures.h"
#include "testsupport/PrintQt.h"

#include <QtCore/QTemporaryDir>
#include <QtGui/QFont>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using WXN8_App::PageView::EditTextWrapper;
using WXN8_App::PageView::TopicWrap;

namespace {

using testsupport::PrintTo;

// Runs prepareWebEngine while the globals are initialised, before main starts. The comma drops the
// call's result and yields true, which SetUp checks.
const bool kTopicHostEnginePrepared = (platform::html::prepareWebEngine(), true);

// These ids have to match the ones in topics-plan.xml. The picture's id is also the name of its
// file in the editor's temporary folder.
const QString kTopicHostSummary = u"A1A1A1A1A1A1A1A1A1A1A1A1A1A1A1A1"_s;
const QString kRisks = u"A2A2A2A2A2A2A2A2A2A2A2A2A2A2A2A2"_s;
const QString kTopicHostCover = u"C0C0C0C0C0C0C0C0C0C0C0C0C0C0C0C0"_s;
const QString kPicture = u"0F0E0D0C0B0A09080706050403020100"_s;

/** The topic host over a copy of a plan with a cover page, two topics and a table between them. */
class TopicHostTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The tests store into the plan, so they work on a copy in a folder of their own. The copy
        // takes over the permissions of its source, which may be read-only, so writing is allowed
        // explicitly before the plan is opened.
        ASSERT_TRUE(kTopicHostEnginePrepared);
        const QString file = folder.filePath(u"plan.xml"_s);
        ASSERT_TRUE(QFile::copy(testsupport::fixture(u"topics-plan.xml"_s), file));
        QFile::setPermissions(file, QFile::ReadOwner | QFile::WriteOwner);
        ASSERT_TRUE(plan->OpenPlan(file));
        // The outline is filled before Init binds the plan to the editor, so the binding starts
        // with the nodes in place.
        plan->Outline()->Refresh();
        host.resize(600, 400);
        binding()->Init(plan.get(), editor());
        // Stands in for the message box: the title is recorded and answer decides, so a test can
        // decline first and agree later.
        binding()->setQuestion([this](const QString& title, const QString&) {
            questions << title;
            return answer;
        });
    }

    EditTextWrapper* binding() { return host.EditTextWrap(); }
    WXN8_EditText::EditText* editor() { return host.TopicEditor(); }
    std::shared_ptr<QObject> item(const QString& id) { return plan->Data()->Item(id, WXN8_PlanData::nodePlansetting); }
    QString storedText(const QString& id)
    {
        // fetched keeps the item alive while the cast pointers are used. A topic gives its text
        // and the cover page its value; an item of another kind, or a missing one, gives the
        // marker.
        auto fetched = item(id);
        if (auto* topic = qobject_cast<WXN8_PlanData::TopicItem*>(fetched.get()))
            return topic->Text();
        auto* page = qobject_cast<WXN8_PlanData::PlanStringItem*>(fetched.get());
        return page ? page->Value() : u"(none)"_s;
    }
    QString setting(WXN8_PlanData::PreferencesEnum group, const QString& key)
    {
        const auto value = plan->Data()->OtherSettings()->Item(group, key);
        // The marker tells a missing setting from one that is stored but empty.
        return value ? com::CStr(value->Value()) : u"(none)"_s;
    }
    void show(const QString& id) { host.ShowItem(com::fromObject(item(id))); }
    /** Types over the shown text as the user would: the editor's text replaced, the editor dirty. */
    void edit(const QString& html)
    {
        editor()->setText(html);
        // The flag is set after the text, so that setting the text cannot leave it cleared.
        // Without it Save would store nothing.
        editor()->setIsDirty(true);
    }

    // Members are destroyed in reverse order, so the host and the plan are gone before the folder
    // with the plan file is removed.
    QTemporaryDir folder;
    std::shared_ptr<WXN8_PlanData::PlanData> plan = std::make_shared<WXN8_PlanData::PlanData>();
    TopicWrap host;
    QStringList questions;
    bool answer = true;
};

TEST_F(TopicHostTest, ShowingATopicLoadsItsTextPicturesTitleAndIdCleanly)
{
    show(kTopicHostSummary);
    EXPECT_EQ(editor()->CurrentID(), kTopicHostSummary);
    EXPECT_EQ(editor()->Title(), u"Executive Summary"_s);
    EXPECT_TRUE(editor()->Text().startsWith(u"<P>We bake bread. <IMG"_s)) << editor()->Text().toStdString();
    ASSERT_EQ(editor()->Blobs()->Count(), 1);
    // The collection counts from 1, so this is the first and sole picture.
    EXPECT_EQ(editor()->Blobs()->ItemByIndex(1)->ID, kPicture);
    EXPECT_TRUE(QFile::exists(editor()->TempPath() + kPicture + u".png"_s)) << "the picture is written for the page";
    // Loading is not an edit: a dirty flag here would make the next move store a topic that nobody
    // touched.
    EXPECT_FALSE(editor()->IsDirty());
    EXPECT_FALSE(host.HasChanged());
}

TEST_F(TopicHostTest, TheCoverPageLoadsItsValue)
{
    show(kTopicHostCover);
    EXPECT_EQ(editor()->Text(), u"<P>Acme Bakery</P>"_s);
    EXPECT_EQ(editor()->CurrentID(), kTopicHostCover);
    // The cover page is a plan string without pictures, so none may remain in the editor.
    EXPECT_EQ(editor()->Blobs()->Count(), 0);
}

TEST_F(TopicHostTest, MovingToAnotherItemStoresTheEditedTextAndPictures)
{
    show(kTopicHostSummary);
    // The new text has no image element. Moving on stores the text and drops the picture that it
    // no longer names, which takes the count from 1 to 0.
    edit(u"<P>We bake <B>rye</B> bread.</P>"_s);
    show(kRisks);
    EXPECT_EQ(storedText(kTopicHostSummary), u"<P>We bake <B>rye</B> bread.</P>"_s);
    auto* summary = qobject_cast<WXN8_PlanData::TopicItem*>(item(kTopicHostSummary).get());
    ASSERT_NE(summary, nullptr);
    EXPECT_EQ(summary->Blobs()->Count(), 0) << "the deleted picture leaves the topic";
    EXPECT_NE(summary->LastModified().days(), 0);
    EXPECT_EQ(storedText(kRisks), u"<P>Flour costs may rise.</P>"_s);
    EXPECT_EQ(editor()->Text(), u"<P>Flour costs may rise.</P>"_s);
}

TEST_F(TopicHostTest, APictureKeptInTheTextIsStoredAgainWithItsBytes)
{
    show(kTopicHostSummary);
    // Changes words but keeps the image element, so saving has to find the picture again by its id
    // and store it with the topic.
    edit(editor()->Text().replace(u"We bake"_s, u"We still bake"_s));
    binding()->Save();
    EXPECT_TRUE(storedText(kTopicHostSummary).startsWith(u"<P>We still bake bread. <IMG"_s));
    auto* summary = qobject_cast<WXN8_PlanData::TopicItem*>(item(kTopicHostSummary).get());
    ASSERT_NE(summary, nullptr);
    ASSERT_EQ(summary->Blobs()->Count(), 1);
    EXPECT_EQ(summary->Blobs()->ItemByIndex(1)->property("ID").toString(), kPicture);
}

TEST_F(TopicHostTest, SavingACleanEditorChangesNothing)
{
    show(kRisks);
    binding()->Save();
    auto* risks = qobject_cast<WXN8_PlanData::TopicItem*>(item(kRisks).get());
    ASSERT_NE(risks, nullptr);
    // Zero days is the mark of a topic that was not stored since loading; a stored one has another
    // value.
    EXPECT_EQ(risks->LastModified().days(), 0);
}

TEST_F(TopicHostTest, ASaveCancelledBeforeStoringLeavesThePlanAndKeepsTheEditorDirty)
{
    show(kRisks);
    edit(u"<P>Cancelled</P>"_s);
    // The listener refuses the save before the item is written. The editor has to stay dirty, or a
    // later save would skip the edit.
    QObject::connect(
        binding(), &EditTextWrapper::BeforeSaveItem, [](std::shared_ptr<QObject>&, bool& cancel) { cancel = true; });
    binding()->Save();
    EXPECT_EQ(storedText(kRisks), u"<P>Flour costs may rise.</P>"_s);
    EXPECT_TRUE(editor()->IsDirty());
}

TEST_F(TopicHostTest, TheTitleListHoldsTheTextItemsInOutlineOrder)
{
    // The plan has four outline nodes; the table is left out of the list.
    const QList<QPair<QString, QString>> expected = {
        {kTopicHostCover, u"Cover Page"_s}, {kTopicHostSummary, u"Executive Summary"_s}, {kRisks, u"Risks"_s}};
    EXPECT_EQ(binding()->titleList(), expected);
    // The map is ordered by its keys, so it says nothing about the outline's order. The test
    // checks its size and looks entries up by id.
    const QVariantMap items = host.AvailableItems();
    EXPECT_EQ(items.size(), 3);
    EXPECT_EQ(items.value(kTopicHostCover).toString(), u"Cover Page"_s);
    EXPECT_EQ(items.value(kRisks).toString(), u"Risks"_s);
}

TEST_F(TopicHostTest, ATitleTypedInTheEditorRenamesTheItemItsNodeAndTheList)
{
    show(kRisks);
    QStringList changes;
    QObject::connect(binding(),
                     &EditTextWrapper::ItemChanged,
                     [&](const QVariant& key, const QString& property, const QVariant& value) {
                         changes << key.toString() + u' ' + property + u' ' + value.toString();
                     });
    editor()->setIsDirty(true);
    // Emits what the editor sends for a typed title. The key is empty, so the binding has to apply
    // the title to the item being shown, and the signal it passes on carries that item's real id.
    emit editor()->ItemChanged(QString(), u"title"_s, u"Risks and Costs"_s);
    EXPECT_EQ(qobject_cast<WXN8_PlanData::TopicItem*>(item(kRisks).get())->Title(), u"Risks and Costs"_s);
    EXPECT_EQ(plan->Outline()->Nodes()->itemByKey(kRisks)->Title(), u"Risks and Costs"_s);
    EXPECT_EQ(binding()->titleList().last().second, u"Risks and Costs"_s);
    EXPECT_EQ(changes, QStringList{kRisks + u" title Risks and Costs"_s});

    // The capital letter makes this another property name. The list of changes must stay at one
    // entry.
    emit editor()->ItemChanged(QString(), u"Title"_s, u"Ignored"_s);
    EXPECT_EQ(changes.size(), 1) << "only the exact property name renames";
}

TEST_F(TopicHostTest, ATitlePickedInTheEditorLoadsThatItemAndIsPassedOn)
{
    show(kTopicHostSummary);
    edit(u"<P>Left behind</P>"_s);
    QVariantList moves;
    QObject::connect(binding(), &EditTextWrapper::SelectedItemChange, [&](const QVariant& key) { moves << key; });
    // Emits what picking a title sends. The edited summary is stored before Risks replaces it in
    // the editor, and the chosen key is passed on once.
    emit editor()->SelectedItemChange(kRisks);
    EXPECT_EQ(editor()->CurrentID(), kRisks);
    EXPECT_EQ(storedText(kTopicHostSummary), u"<P>Left behind</P>"_s);
    EXPECT_EQ(moves, QVariantList{kRisks});
}

TEST_F(TopicHostTest, AnOutlineRefreshReloadsTheShownItemOnlyWhileTheHostIsVisible)
{
    show(kRisks);
    int refreshes = 0;
    QObject::connect(binding(), &EditTextWrapper::AutoRefresh, [&](bool&) { ++refreshes; });
    // The host has not been shown yet, so this refresh finds it hidden: the signal is sent once,
    // but the reload is left pending.
    plan->Outline()->Refresh();
    EXPECT_EQ(refreshes, 1);
    EXPECT_TRUE(binding()->isStale()) << "a hidden host postpones the reload";

    host.show();
    show(kRisks);
    EXPECT_FALSE(binding()->isStale()) << "showing the item again performs the reload";
    EXPECT_EQ(editor()->Text(), u"<P>Flour costs may rise.</P>"_s);
}

TEST_F(TopicHostTest, TheFirstFontSetUpAddsTheDefaultFontSetting)
{
    // The test takes no step of its own, because Init in SetUp already wrote the setting and gave
    // the editor the font.
    EXPECT_EQ(setting(WXN8_PlanData::prefTopics, u"defaultfont"_s),
              u"<fontformat name=\"Times New Roman\" ptsize=\"10\"/>"_s);
    ASSERT_TRUE(editor()->DefaultFont());
    EXPECT_EQ(editor()->DefaultFont()->family(), u"Times New Roman"_s);
    EXPECT_EQ(editor()->DefaultFont()->pointSizeF(), 10.0);
    EXPECT_FALSE(editor()->DefaultFont()->bold());
}

TEST_F(TopicHostTest, ANewDefaultFontReloadsTheShownItemWithItsSavedEdits)
{
    show(kRisks);
    edit(u"<P>Edited before the font changed</P>"_s);
    // Replaces the setting that Init stored. InitDefaultFont then has to save the pending edit
    // before it reloads the item; in the other order the plan's old text would come back.
    plan->Data()->OtherSettings()->Add(
        WXN8_PlanData::prefTopics, u"defaultfont"_s, EditTextWrapper::FontFormatXML(u"Georgia"_s, 12));
    binding()->InitDefaultFont();
    EXPECT_EQ(editor()->DefaultFont()->family(), u"Georgia"_s);
    EXPECT_EQ(editor()->Text(), u"<P>Edited before the font changed</P>"_s);
    EXPECT_FALSE(editor()->IsDirty());
}

TEST_F(TopicHostTest, StylesLiveInTheTopicSettings)
{
    // The value goes in by reference and stays as it was when there is nothing to give, so the
    // caller's own value acts as the default.
    QVariant value = u"untouched"_s;
    emit editor()->GetData(u"styles"_s, value);
    EXPECT_EQ(value.toString(), u"untouched"_s) << "no styles yet";
    // The name is matched without regard to case here: what is saved as Styles is read as STYLES.
    // A name other than styles leaves the value alone.
    emit editor()->SaveData(u"Styles"_s, u"<styles><style name=\"Quote\"/></styles>"_s);
    emit editor()->GetData(u"STYLES"_s, value);
    EXPECT_EQ(value.toString(), u"<styles><style name=\"Quote\"/></styles>"_s);
    QVariant other = u"kept"_s;
    emit editor()->GetData(u"colors"_s, other);
    EXPECT_EQ(other.toString(), u"kept"_s);
}

TEST_F(TopicHostTest, CommandsReachTheEditorUnderItsOwnNames)
{
    show(kRisks);
    QStringList seen;
    QObject::connect(editor(), &WXN8_EditText::EditText::ButtonClicked, [&](const QString& tag, bool& cancel) {
        seen << tag;
        // Cancelling keeps the editor from carrying out the command, so the test sees the names
        // without changing the text.
        cancel = true;
    });
    // Format_Bullets is translated. The lower case edit_cut is not a key of the map and passes
    // unchanged, as does the unknown ModifyStyles.
    host.DoAction(u"Format_Bullets"_s);
    host.DoAction(u"edit_cut"_s);
    host.DoAction(u"ModifyStyles"_s);
    EXPECT_EQ(seen, QStringList({u"InsertUnorderedlist"_s, u"edit_cut"_s, u"ModifyStyles"_s}));

    edit(u"<P>Saved by name</P>"_s);
    // The host handles save itself, in capitals too, so the text is stored and no fourth name
    // reaches the editor.
    EXPECT_EQ(host.DoAction(u"SAVE"_s), QVariant(true));
    EXPECT_EQ(storedText(kRisks), u"<P>Saved by name</P>"_s);
    EXPECT_TRUE(seen.size() == 3) << "save is the host's own";
}

TEST_F(TopicHostTest, LeavingTheTopicStoresNothingButShowingAnItemAnswersTrue)
{
    show(kRisks);
    edit(u"<P>Still in the editor</P>"_s);
    // An empty variant means leaving. The host agrees but keeps the edit in the editor, still
    // marked as changed; storing happens on moving to another item or on Save.
    EXPECT_TRUE(host.ShowItem(QVariant()));
    EXPECT_EQ(storedText(kRisks), u"<P>Flour costs may rise.</P>"_s);
    EXPECT_TRUE(host.HasChanged());
}

TEST_F(TopicHostTest, ItemsWithoutHelpOrInstructionsOfTheirOwnGiveTheTopicDefaults)
{
    show(kTopicHostCover);
    // Neither the cover page nor the topic brings a help id, so both fall back to the same
    // constant.
    EXPECT_EQ(host.HelpID(), TopicWrap::kDefaultHelpID);
    EXPECT_TRUE(host.CustomBehavior().isNull());
    show(kRisks);
    EXPECT_EQ(host.HelpID(), TopicWrap::kDefaultHelpID);
}

TEST_F(TopicHostTest, AnInsertReplacesTheSelectionAndSaves)
{
    show(kRisks);
    // With everything selected the insert replaces the whole text. Insert stores at once, and the
    // host still reports a change afterwards.
    editor()->DoAction(u"SelectAll"_s);
    host.Insert(u"<P>An example paragraph.</P>"_s);
    EXPECT_EQ(storedText(kRisks), u"<P>An example paragraph.</P>"_s);
    EXPECT_TRUE(host.HasChanged());
}

TEST_F(TopicHostTest, TheDefaultFontGoesIntoEveryTextItemAfterTheUserAgrees)
{
    plan->Data()->OtherSettings()->Add(
        WXN8_PlanData::prefTopics, u"defaultfont"_s, EditTextWrapper::FontFormatXML(u"Georgia"_s, 14));
    binding()->InitDefaultFont();
    show(kRisks);
    // The recorder is connected before the declined run, so the exact list at the end also proves
    // that declining reported no progress.
    QList<qint16> progress;
    QObject::connect(
        binding(), &EditTextWrapper::ProgressBarChange, [&](qint16 percent, const QString&) { progress << percent; });
    // Declining asks the question but must leave the stored text as it was.
    answer = false;
    binding()->ApplyDefaultFontToAllText();
    EXPECT_EQ(questions, QStringList{u"Re-Apply Default Font"_s});
    EXPECT_EQ(storedText(kRisks), u"<P>Flour costs may rise.</P>"_s);

    answer = true;
    binding()->ApplyDefaultFontToAllText();
    for (const QString& id : {kTopicHostCover, kTopicHostSummary, kRisks}) {
        const QString html = storedText(id);
        EXPECT_TRUE(html.contains(u"Georgia"_s, Qt::CaseInsensitive)) << html.toStdString();
        // HTML sizes are steps, not points: 14 points falls into the step that 13 points has,
        // which is 4.
        EXPECT_TRUE(html.contains(u"size=\"4\""_s, Qt::CaseInsensitive)) << html.toStdString();
    }
    EXPECT_TRUE(storedText(kRisks).contains(u"Flour costs may rise."_s));
    // Four outline nodes, three of them text items.
    EXPECT_EQ(progress, (QList<qint16>{25, 50, 75, -1}));
    EXPECT_TRUE(editor()->Text().contains(u"Georgia"_s, Qt::CaseInsensitive)) << "the editor shows the stored text";
    EXPECT_FALSE(editor()->IsDirty());
}

TEST_F(TopicHostTest, TheParagraphFormatGoesIntoEveryTextItem)
{
    plan->Data()->OtherSettings()->Add(
        WXN8_PlanData::prefTopics,
        u"formatParagraph"_s,
        u"<formatParagraph><alignment>justifycenter</alignment><spacing>margin: 6pt 0in 12pt</spacing></formatParagraph>"_s);
    show(kRisks);
    binding()->ApplyParagraphFormattingToAllText();
    // The expected start tag is built from the stored setting with the editor's own paragraph
    // class, so the test does not repeat the exact HTML. The tag takes the place of the plain one
    // before the text.
    WXN8_EditText::ParagraphTag tag;
    tag.Deserialize(setting(WXN8_PlanData::prefTopics, u"formatParagraph"_s));
    const QString start = tag.Serialize(WXN8_EditText::sptHTMLStartTag);
    EXPECT_EQ(storedText(kRisks), start + u"Flour costs may rise.</P>"_s);
    EXPECT_EQ(storedText(kTopicHostCover), start + u"Acme Bakery</P>"_s);
    EXPECT_TRUE(editor()->Text().contains(u"center"_s)) << "the editor shows the stored text";
    EXPECT_FALSE(editor()->IsDirty());
}

// Text and pictures as they would be stored, and the exact XML expected from them.
struct EmbeddedCase
{
    const char* name;
    QString text;
    QString blobs;
    QString expected;
};

// A part that is absent leaves out its element, but the outer element stays even with neither. The
// text goes into a CDATA section so that its tags remain text, and line ends and tabs are compared
// exactly.
const EmbeddedCase kEmbeddedCases[] = {
    {"TextAndPictures",
     u"<P>a</P>"_s,
     u"<blobs/>"_s,
     u"<textEmbedded>\r\n\t<text><![CDATA[<P>a</P>]]></text>\r\n\t<blobs/>\r\n</textEmbedded>"_s},
    {"TextOnly",
     u"<P>a</P>"_s,
     QString(),
     u"<textEmbedded>\r\n\t<text><![CDATA[<P>a</P>]]></text>\r\n</textEmbedded>"_s},
    {"PicturesOnly", QString(), u"<blobs/>"_s, u"<textEmbedded>\r\n\t<blobs/>\r\n</textEmbedded>"_s},
    {"Neither", QString(), QString(), u"<textEmbedded>\r\n</textEmbedded>"_s},
};

class EmbeddedText : public ::testing::TestWithParam<EmbeddedCase>
{
};

TEST_P(EmbeddedText, IsBuiltFromTheStoredTextAndPictures)
{
    EXPECT_EQ(EditTextWrapper::CreateTextEmbeddedXML(GetParam().text, GetParam().blobs), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(TopicBinding, EmbeddedText, ::testing::ValuesIn(kEmbeddedCases), testsupport::CaseName{});

// A menu key and the command name that the editor must receive for it.
struct CommandCase
{
    const char* name;
    QString key;
    QString command;
};

// Keys are looked up by exact case, so edit_cut is not translated while Edit_Clear is. A key
// without an entry is handed on as it is.
const CommandCase kCommandCases[] = {
    {"Style", u"Format_Style"_s, u"applystyle"_s},
    {"Font", u"Format_Font"_s, u"Font"_s},
    {"Clear", u"Edit_Clear"_s, u"Delete"_s},
    {"Picture", u"Insert_Image"_s, u"InsertImage"_s},
    {"Bullets", u"Format_Bullets"_s, u"InsertUnorderedlist"_s},
    {"Search", u"Help_Search"_s, u"Search"_s},
    {"OtherCaseIsNotMapped", u"edit_cut"_s, u"edit_cut"_s},
    {"UnknownKeyPasses", u"ModifyStyles"_s, u"ModifyStyles"_s},
};

class MenuKeys : public ::testing::TestWithParam<CommandCase>
{
};

TEST_P(MenuKeys, BecomeTheEditorsCommands)
{
    EXPECT_EQ(TopicWrap::MapEditorCommand(GetParam().key), GetParam().command);
}

INSTANTIATE_TEST_SUITE_P(TopicHost, MenuKeys, ::testing::ValuesIn(kCommandCases), testsupport::CaseName{});

struct FontSizeCase
{
    const char* name;
    qint32 points;
    QString size;
};

// The values sit at the edges of the steps: 8 gives 1 and 9 gives 2, 12 gives 3 and 13 gives 4, 28
// gives 6 and 29 gives 7. HTML knows no size above 7, so 70 points stays there.
const FontSizeCase kFontSizeCases[] = {
    {"Eight", 8, u"1"_s},
    {"Nine", 9, u"2"_s},
    {"Twelve", 12, u"3"_s},
    {"Thirteen", 13, u"4"_s},
    {"Twenty", 20, u"5"_s},
    {"TwentyEight", 28, u"6"_s},
    {"TwentyNine", 29, u"7"_s},
    {"Seventy", 70, u"7"_s},
};

class HtmlFontSizes : public ::testing::TestWithParam<FontSizeCase>
{
};

TEST_P(HtmlFontSizes, FollowThePointSize)
{
    EXPECT_EQ(EditTextWrapper::HTMLFontSize(GetParam().points), GetParam().size);
}

INSTANTIATE_TEST_SUITE_P(TopicBinding, HtmlFontSizes, ::testing::ValuesIn(kFontSizeCases), testsupport::CaseName{});

TEST(TopicBinding, FontsReadTheirFourAttributesAndKeepDefaultsForTheRest)
{
    // True and -1 are both read as a set flag.
    const auto font =
        EditTextWrapper::FontFromXML(u"<fontformat name=\"Verdana\" ptsize=\"11\" bold=\"True\" italic=\"-1\"/>"_s);
    EXPECT_EQ(font->family(), u"Verdana"_s);
    EXPECT_EQ(font->pointSizeF(), 11.0);
    EXPECT_TRUE(font->bold());
    EXPECT_TRUE(font->italic());
    // A size that is not a number keeps the default size, and text that is not XML still gives a
    // usable default font, not a null pointer.
    const auto fallback = EditTextWrapper::FontFromXML(u"<fontformat ptsize=\"big\"/>"_s);
    EXPECT_EQ(fallback->pointSizeF(), QFont().pointSizeF());
    EXPECT_FALSE(fallback->bold());
    EXPECT_EQ(EditTextWrapper::FontFromXML(u"not xml"_s)->family(), QFont().family());
}

TEST(TopicBinding, TheTemporaryFolderLeavesPictureSources)
{
    EXPECT_EQ(EditTextWrapper::StripImgSRCTempPath(u"<IMG src=\"file:///C:/T/a.jpg\"><IMG src=\"C:/T/b.jpg\">"_s,
                                                   u"C:\\T\\"_s),
              u"<IMG src=\"a.jpg\"><IMG src=\"b.jpg\">"_s);
}

TEST(TopicBinding, ResourcesKeepTheTopicPropertiesDialogsItem)
{
    platform::xml::XmlDocument document;
    // The wanted item lies inside a group and behind an item of another type, so it has to be
    // found by its type at a deeper level.
    ASSERT_TRUE(document.loadXML(u"<resource><item type=\"frmOther\"/><group><item type=\"frmPropsTopicItem\">"
                                 u"<caption>Topic Properties</caption></item></group></resource>"_s));
    EditTextWrapper binding;
    binding.DeserializeResources(document.documentElement());
    EXPECT_EQ(binding.dialogResources().selectSingleNode(u"caption"_s).text(), u"Topic Properties"_s);
    // A null node must clear what was kept before, so that no item of the earlier resources
    // remains.
    binding.DeserializeResources(platform::xml::XmlNode());
    EXPECT_TRUE(binding.dialogResources().isNull());
}

} // namespace
