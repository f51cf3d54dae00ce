// The item property dialogs, alone and run by the topic binding on a real plan.
#include "WXN8_App/PageView/EditTextWrapper.h"
#include "WXN8_App/PageView/TopicWrap.h"
#include "WXN8_App/PageView/frmPropsItem.h"
#include "WXN8_EditText/EditText.h"
#include "WXN8_PlanData/interfaces/IData.h"
#include "WXN8_PlanData/items/PlanStringItem.h"
#include "WXN8_PlanData/items/TopicItem.h"
#include "WXN8_PlanData/outline/OutlineNodeItem.h"
#include "WXN8_PlanData/outline/OutlineNodes.h"
#include "WXN8_PlanData/outline/PlanOutline.h"
#include "WXN8_PlanData/plan/PlanData.h"
#include "platform/com/Variant.h"
#include "platform/commandbar/CommandBar.h"
#include "platform/commandbar/Item.h"
#include "platform/html/WebEngineSetup.h"
#include "testsupport/CaseNames.h"
#include "testsupport/Fixtures.h"
#include "testsupport/Screenshot.h"

#include <QtCore/QDir>
#include <QtCore/QTemporaryDir>
#include <QtTest/QTest>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QTabWidget>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using WXN8_App::PageView::frmPropsItem;

namespace {

// The comma expression calls the set-up for its effect and then yields true. As an initialiser at
// namespace scope it runs ahead of the tests, because Qt WebEngine has to be prepared before the
// application object exists.
const bool kEnginePrepared = (platform::html::prepareWebEngine(), true);
// Id of the Executive Summary topic in topics-plan.xml. The plan's data and the outline node share
// it.
const QString kSummary = u"A1A1A1A1A1A1A1A1A1A1A1A1A1A1A1A1"_s;
const QString kCover = u"C0C0C0C0C0C0C0C0C0C0C0C0C0C0C0C0"_s;

/** Saves a picture of the dialog as laid out now, and checks that every control and caption fits in it. */
void screenshot(QWidget& window, const QString& name)
{
    // Not a fatal check, so the layout is still examined when the picture cannot be saved.
    EXPECT_TRUE(testsupport::saveScreenshot(window, name));
    EXPECT_TRUE(testsupport::fitsItsContents(window)) << name.toStdString();
}

// One note in both forms. The stored form is escaped once more than the editor's, so an entity in
// the editor's text is escaped twice in the plan.
struct NotesCase
{
    const char* name;
    const char* stored; // as the plan keeps the notes
    const char* plain;  // as the editor gets them
};

// Smith &amp; Sons in the editor becomes Smith &amp;amp; Sons in the plan. Going back must take
// off exactly one level: the first row has to end as &lt;b&gt;, since a second pass would turn the
// user's text into a real tag.
const NotesCase kNotes[] = {
    {"TagTypedByTheUser", "&amp;lt;b&amp;gt; stays text", "&lt;b&gt; stays text"},
    {"Markup", "&lt;P&gt;Smith &amp;amp; Sons&lt;/P&gt;", "<P>Smith &amp; Sons</P>"},
    {"BareNumber", "42", "42"},
    {"Empty", "", ""},
};

class NotesEncoding : public ::testing::TestWithParam<NotesCase>
{
};

// Checks both directions, so that notes do not gain or lose a level of escaping each time they are
// opened and saved.
TEST_P(NotesEncoding, RoundTripsExactly)
{
    const QString stored = QString::fromUtf8(GetParam().stored);
    const QString plain = QString::fromUtf8(GetParam().plain);
    EXPECT_EQ(frmPropsItem::UnescapeNotes(stored), plain);
    EXPECT_EQ(frmPropsItem::EscapeNotes(plain), stored);
}

INSTANTIATE_TEST_SUITE_P(ItemProperties, NotesEncoding, ::testing::ValuesIn(kNotes), testsupport::CaseName{});

TEST(ItemProperties, TheNotesToolBarLosesNavigationAndLeadingSeparators)
{
    ASSERT_TRUE(kEnginePrepared);
    frmPropsItem dialog(frmPropsItem::Kind::Topic);
    const auto bars = dialog.notesEditor()->Toolbars();
    ASSERT_FALSE(bars.isEmpty());
    const auto& items = bars.first()->items();
    QStringList shown;
    // Hidden items stay in the bar's list, so the keys are gathered from the shown ones alone.
    for (qsizetype slot = 0; slot < items.count(); ++slot) {
        if (items.at(slot)->isShown())
            shown << items.at(slot)->key();
    }
    // With the navigation items gone, sep2 would stand at the front of the bar, so it is hidden as
    // well. A separator further in, sep3, remains.
    for (const QString& key : {u"Previous"_s, u"Next"_s, u"properties"_s, u"Title"_s, u"howdoi"_s, u"sep2"_s})
        EXPECT_FALSE(shown.contains(key)) << key.toStdString();
    ASSERT_FALSE(shown.isEmpty());
    EXPECT_EQ(shown.first(), u"Cut"_s);
    EXPECT_TRUE(shown.contains(u"sep3"_s));
}

TEST(ItemProperties, TreeChartCaptionsFollowTheModeAndTheTopicCaptionStays)
{
    ASSERT_TRUE(kEnginePrepared);
    frmPropsItem chart(frmPropsItem::Kind::TreeChart);
    EXPECT_EQ(chart.windowTitle(), u"Organizational Chart Properties"_s);
    chart.setMode(16);
    EXPECT_EQ(chart.windowTitle(), u"Stategy Pyramid Properties"_s);
    // The caption after mode 3 equals the one after mode 16; it does not fall back to the
    // organizational chart caption the dialog opened with.
    chart.setMode(3);
    EXPECT_EQ(chart.windowTitle(), u"Stategy Pyramid Properties"_s);
    frmPropsItem topic(frmPropsItem::Kind::Topic);
    topic.setMode(9);
    EXPECT_EQ(topic.windowTitle(), u"Topic Properties and Notes"_s);
    // Setting the title from code marks the dialog changed, so the binding clears the flag afterwards.
    topic.setTitle(u"Executive Summary"_s);
    EXPECT_TRUE(topic.IsDirty());
}

/** The topic binding over a copy of a plan with a cover page and topics; the dialog answered by `answer`. */
class TopicProperties : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A fatal failure in SetUp keeps gtest from running the test body, so the tests can rely
        // on an open plan.
        ASSERT_TRUE(kEnginePrepared);
        const QString file = folder.filePath(u"plan.xml"_s);
        ASSERT_TRUE(QFile::copy(testsupport::fixture(u"topics-plan.xml"_s), file));
        // QFile::copy carries the permissions over, so a copy of a read-only fixture would be
        // read-only too.
        QFile::setPermissions(file, QFile::ReadOwner | QFile::WriteOwner);
        ASSERT_TRUE(plan->OpenPlan(file));
        plan->Outline()->Refresh();
        host.resize(600, 400);
        host.EditTextWrap()->Init(plan.get(), host.TopicEditor());
        // Takes the place of the modal loop, which would otherwise wait for a user. It records
        // what the dialog shows, lets the test look at or change it, and then applies the scripted
        // answer.
        frmPropsItem::setModalRunner([this](const QString&, QDialog& shown) {
            auto& dialog = static_cast<frmPropsItem&>(shown);
            // Asks whether the box would show once the dialog does, so a dialog that is not on
            // screen still gives a useful result.
            pageBreakShown = dialog.findChild<QCheckBox*>(u"ckPagebreak"_s)->isVisibleTo(&dialog);
            notesTabShown = dialog.tabs()->isTabVisible(1);
            dialogTitle = dialog.Title();
            // Runs before the answer, so edits made here are part of what ok saves or cancel
            // drops.
            if (inspect)
                inspect(dialog);
            // The answer is a list of steps parted by semicolons: field values such as title=Front
            // Page, then ok or cancel.
            dialog.applyAnswer(answer);
        });
    }
    // The runner is shared by all dialogs and holds a pointer to this fixture, so it must be
    // removed before the fixture goes away.
    void TearDown() override { frmPropsItem::setModalRunner(nullptr); }

    std::shared_ptr<QObject> item(const QString& id) { return plan->Data()->Item(id, WXN8_PlanData::nodePlansetting); }
    // Gives null for an item of another class, such as the cover page, which is a PlanStringItem.
    WXN8_PlanData::TopicItem* topic(const std::shared_ptr<QObject>& object)
    {
        return qobject_cast<WXN8_PlanData::TopicItem*>(object.get());
    }
    QString nodeTitle(const QString& id)
    {
        for (const auto& node : plan->Outline()->Nodes()->items())
            if (node && node->ID() == id)
                return node->Title();
        return u"(none)"_s;
    }

    // Declared first and so destroyed last: the host goes before the plan it points to, and the
    // plan before its folder is deleted.
    QTemporaryDir folder;
    std::shared_ptr<WXN8_PlanData::PlanData> plan = std::make_shared<WXN8_PlanData::PlanData>();
    WXN8_App::PageView::TopicWrap host;
    // Read when the dialog opens, not when the runner is set, so a test can change it between two
    // calls of EditProperties.
    QString answer;
    std::function<void(frmPropsItem&)> inspect;
    bool pageBreakShown = false;
    bool notesTabShown = false;
    QString dialogTitle;
};

TEST_F(TopicProperties, OkRenamesTheTopicItsNodeAndStoresNotesAndPageBreak)
{
    host.ShowItem(com::fromObject(item(kSummary)));
    QStringList changes;
    QObject::connect(host.EditTextWrap(),
                     &WXN8_App::PageView::EditTextWrapper::ItemChanged,
                     [&](const QVariant& key, const QString& name, const QVariant& value) {
                         changes << key.toString() + u' ' + name + u' ' + value.toString();
                     });
    // The user types a tag name between angle brackets into the notes.
    inspect = [](frmPropsItem& dialog) {
        dialog.notesEditor()->setText(u"<P>Ask &lt;b&gt; Smith &amp; Sons</P>"_s);
        // The text was set from code, so the editor is marked as changed by hand, as it would be
        // after typing.
        dialog.notesEditor()->setIsDirty(true);
    };
    answer = u"title=Our Bakery in Brief;pagebreak=1;ok"_s;
    host.EditProperties();
    EXPECT_EQ(dialogTitle, u"Executive Summary"_s);
    EXPECT_TRUE(pageBreakShown);
    EXPECT_TRUE(notesTabShown);
    // Fetched again from the plan, so the checks see what was stored and not an object kept from
    // before the dialog.
    const auto stored = item(kSummary);
    ASSERT_NE(topic(stored), nullptr);
    EXPECT_EQ(topic(stored)->Title(), u"Our Bakery in Brief"_s);
    EXPECT_TRUE(topic(stored)->IsCustomTitle());
    EXPECT_TRUE(topic(stored)->PrintPageBreak());
    EXPECT_TRUE(topic(stored)->Notes().startsWith(u"&lt;textEmbedded"_s)) << topic(stored)->Notes().toStdString();
    EXPECT_TRUE(topic(stored)->Notes().contains(u"Smith &amp;amp; Sons"_s)) << topic(stored)->Notes().toStdString();
    EXPECT_EQ(nodeTitle(kSummary), u"Our Bakery in Brief"_s);
    // Title, page break and notes all changed, but the signal is expected once, for the title.
    EXPECT_EQ(changes, QStringList{kSummary + u" title Our Bakery in Brief"_s});

    // Opened again, the notes come back as the editor's text, the user's entity still an entity.
    QString notes;
    inspect = [&](frmPropsItem& dialog) { notes = dialog.notesEditor()->Text(); };
    answer = u"cancel"_s;
    host.EditProperties();
    EXPECT_TRUE(notes.contains(u"&lt;b&gt;"_s)) << notes.toStdString();
}

TEST_F(TopicProperties, CancelAndAnUnchangedOkWriteNothing)
{
    host.ShowItem(com::fromObject(item(kSummary)));
    // Taken before both dialogs. If either a cancelled change or an ok without changes wrote to
    // the topic, the time could move even though the title looks the same.
    const auto before = topic(item(kSummary))->LastModified();
    answer = u"title=Changed;cancel"_s;
    host.EditProperties();
    answer = u"ok"_s;
    host.EditProperties();
    EXPECT_EQ(topic(item(kSummary))->Title(), u"Executive Summary"_s);
    EXPECT_EQ(topic(item(kSummary))->LastModified(), before);
}

TEST_F(TopicProperties, TheCoverPageShowsNeitherPageBreakNorNotes)
{
    host.ShowItem(com::fromObject(item(kCover)));
    inspect = [](frmPropsItem& dialog) { screenshot(dialog, u"frmPropsTopicItem-cover"_s); };
    answer = u"title=Front Page;ok"_s;
    host.EditProperties();
    EXPECT_FALSE(pageBreakShown);
    EXPECT_FALSE(notesTabShown);
    // The cover page is not a TopicItem, yet the same dialog renames it, so the title is read
    // through its own class.
    auto* page = qobject_cast<WXN8_PlanData::PlanStringItem*>(item(kCover).get());
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->Title(), u"Front Page"_s);
}

TEST_F(TopicProperties, BothTabsFitTheDialogAndTheNotesTabShowsTheNotes)
{
    host.ShowItem(com::fromObject(item(kSummary)));
    inspect = [](frmPropsItem& dialog) {
        dialog.notesEditor()->setText(u"<P>Ask the bank about the <B>overdraft</B> before March.</P>"_s);
        screenshot(dialog, u"frmPropsTopicItem-0"_s);
        // The notes editor lies on the second tab and is not visible until that tab is current, so
        // the switch comes before the second picture and the visibility check.
        dialog.tabs()->setCurrentIndex(1);
        screenshot(dialog, u"frmPropsTopicItem-1"_s);
        EXPECT_TRUE(dialog.notesEditor()->isVisible());
        EXPECT_TRUE(dialog.notesEditor()->Text().contains(u"overdraft"_s))
            << dialog.notesEditor()->Text().toStdString();
    };
    answer = u"cancel"_s;
    host.EditProperties();
}

} // namespace
