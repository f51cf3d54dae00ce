// The table editor's texts: the locale's file beside the library, resources from the host, and message lookup.
#include "EditorTestSupport.h"

#include "WXN8_Workbook/helper/WorkbookResources.h"

#include "common/ResourcesGlobal.h"
#include "platform/commandbar/CommandBar.h"
#include "platform/commandbar/Item.h"
#include "testsupport/Fixtures.h"

#include <gtest/gtest.h>

using namespace editortest;
using namespace Qt::StringLiterals;

namespace {

// Checks where an editor's tab captions, tool tips and messages come from: a new locale or a
// resource document goes in, and the texts are read back through the tab strip, the toolbar and
// LookupMessage. The library folder is global state, so the fixture records it while it is
// constructed and TearDown puts it back, whatever a test switched to. Each editor is built on the
// original folder and has its English texts before a test body runs; useFixtureFolder therefore
// affects only later locale changes.
class EditorResources : public testing::Test
{
protected:
    void TearDown() override { WXN8_Workbook::resourcesGlobal().setLibraryFolder(m_folder); }

    /** Later locale files come from the fixture folder. */
    void useFixtureFolder()
    {
        WXN8_Workbook::resourcesGlobal().setLibraryFolder(testsupport::fixture(u"editorlocale"_s));
    }
    QString title(const QString& id)
    {
        // LookupMessage leaves the title alone when it knows no such id, so this starting value
        // coming back means "not found".
        QString title = u"unchanged"_s;
        QString prompt;
        e.editor.LookupMessage(id, title, prompt);
        return title;
    }

    QString m_folder = WXN8_Workbook::resourcesGlobal().LibraryFolder();
    SeedEditor e;
};

TEST_F(EditorResources, TheEnglishFileIsAppliedWhenTheEditorIsMade)
{
    EXPECT_EQ(e.editor.LocaleID(), u"en-us"_s);
    EXPECT_EQ(title(u"ERR_PROTECTEDCELLS"_s), u"Table command not allowed"_s) << "ids ignore letter case";
    EXPECT_EQ(title(u"forecaster_selectrow"_s), u"Forecaster Information"_s);
    EXPECT_EQ(title(u"no_such_message"_s), u"unchanged"_s);
    EXPECT_EQ(e.editor.tabStrip()->tabText(WXN8_Workbook::tc1stYearplanned), u"1st Year Planned"_s);
    EXPECT_EQ(e.editor.Toolbars()->item(u"Previous"_s).toolTip(), u"Previous Table"_s);
}

TEST_F(EditorResources, AnotherLocalesFileReplacesTextsAndMessages)
{
    useFixtureFolder();
    e.editor.setLocaleID(u"fr-ca"_s);
    EXPECT_EQ(e.editor.tabStrip()->tabText(WXN8_Workbook::tcPlanned), u"Prévu"_s);
    EXPECT_EQ(e.editor.tabStrip()->tabText(WXN8_Workbook::tcVariance), u"Variance"_s) << "a text the file lacks stays";
    EXPECT_EQ(e.editor.Toolbars()->item(u"Previous"_s).toolTip(), u"Tableau précédent"_s);
    EXPECT_EQ(title(u"err_protectedcells"_s), u"Commande refusée"_s) << "the first of two entries counts";
    EXPECT_EQ(title(u"forecaster_selectrow"_s), u"unchanged"_s) << "the messages are replaced as a whole";
    EXPECT_TRUE(e.editor.typeResources().contains(u"frmForecaster"_s));

    // The editor's own messages follow.
    e.editor.Display(kSales);
    e.show();
    // Row 7 is the total of the unit sales, so Delete meets a protected cell there and the refusal
    // is told in the new locale's words.
    e.select(7, 3);
    QTest::keyClick(e.grid(), Qt::Key_Delete);
    EXPECT_EQ(e.messages.prompts(), QStringList{u"La sélection contient des cellules protégées."_s});
}

TEST_F(EditorResources, ALocaleWithoutAFileKeepsTheTextsInForce)
{
    useFixtureFolder();
    // The second value is a relative path leading back into the fixture folder. It counts as a
    // locale without a file, yet LocaleID() still returns it exactly as given.
    for (const QString& locale : {u"de-de"_s, u"../editorlocale/Workbook-fr-ca"_s}) {
        e.editor.setLocaleID(locale);
        EXPECT_EQ(e.editor.LocaleID(), locale);
        EXPECT_EQ(title(u"err_protectedcells"_s), u"Table command not allowed"_s) << locale.toStdString();
    }
}

TEST_F(EditorResources, HostResourcesWithoutMessagesLeaveEveryMessageToItsEnglishText)
{
    platform::xml::XmlDocument document;
    // One tab caption and no messages: the caption is applied, and the message table becomes empty
    // instead of keeping its former entries.
    ASSERT_TRUE(document.loadXML(u"<resources><control id=\"SSTab1\"><item id=\"TabCaption\"><tab id=\"3\">"
                                 u"<value>Budget</value></tab></item></control></resources>"_s));
    e.editor.DeserializeResources(document.documentElement());
    EXPECT_EQ(e.editor.tabStrip()->tabText(WXN8_Workbook::tc1stYearplanned), u"Budget"_s);
    EXPECT_EQ(title(u"err_protectedcells"_s), u"unchanged"_s);
    e.editor.setLocaleID(u"en-us"_s); // the same locale is not read again
    EXPECT_EQ(title(u"err_protectedcells"_s), u"unchanged"_s);
    // An empty id is ignored, so the locale in force stays.
    e.editor.setLocaleID(QString());
    EXPECT_EQ(e.editor.LocaleID(), u"en-us"_s);
}

} // namespace
