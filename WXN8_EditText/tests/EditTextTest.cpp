/*
 * Drives the editor over a recording surface in place of a browser page, so the tests can read
 * what was written to it from a log and can make it refuse a property. Texts go in through
 * setText, setTextEmbedded or the raw HTML box and are read back through Text, which shows what
 * the editor changes on the way. Commands go through DoAction, which raises ButtonClicked before
 * the surface sees them. Tests that expect a refusal or a changed flag must set up the failure or
 * clear the flag just before the step they look at. The later groups cover paragraph formats
 * applied to plain strings, and the captions and messages read from resources.
 */
#include "WXN8_EditText/EditText.h"

#include "platform/commandbar/CommandBar.h"
#include "platform/commandbar/Item.h"
#include "platform/htmledit/RecordingEditSurface.h"
#include "platform/xml/XmlDocument.h"

#include <QtCore/QTemporaryDir>
#include <QtTest/QTest>
#include <QtWidgets/QPlainTextEdit>

#include "testsupport/CaseNames.h"
#include "testsupport/PrintQt.h"

#include <gtest/gtest.h>

using namespace WXN8_EditText;
using platform::htmledit::RecordingEditSurface;
using testsupport::PrintTo;

namespace {

// Gives each test a new editor, surface, folder and message list. The surface is handed to the
// editor, and the plain pointer is kept to read the log and to set failures; the fixture does not
// delete it.
class EditTextTest : public ::testing::Test
{
protected:
    EditTextTest()
    {
        surface = new RecordingEditSurface;
        editor = std::make_unique<EditText>(nullptr, surface);
        editor->setTempPath(dir.path());
        // Takes the place of a message box. The title is dropped, so tests compare the text alone.
        editor->setMessageHandler([this](const QString&, const QString& text) { messages << text; });
    }

    QTemporaryDir dir;
    RecordingEditSurface* surface;
    std::unique_ptr<EditText> editor;
    QStringList messages;
};

TEST_F(EditTextTest, EmptyTextLoadsTheDefaultParagraphAndMarksDirty)
{
    // Cleared first, so the flag expected below comes from setText: putting the default paragraph
    // in place of nothing counts as a change.
    editor->setIsDirty(false);
    editor->setText(QString());
    EXPECT_EQ(editor->Text(), u"<P><BR></P>");
    EXPECT_TRUE(editor->IsDirty());
}

TEST_F(EditTextTest, RefusedMarkupFallsBackToPlainTextWithOneMessage)
{
    // Has to be set before the text is loaded, since it is that write to the body which must fail.
    surface->setFailure(QStringLiteral("body.innerHTML"));
    editor->setIsDirty(false);
    editor->setText(QStringLiteral("<P>bad<x</P>"));
    // The paragraph tag has become a line break, and "<x</P>" is gone as one tag, from its "<" to
    // the next ">", which leaves "bad".
    EXPECT_TRUE(surface->log().contains(QStringLiteral("body.innerHTML=\r\nbad")));
    EXPECT_EQ(
        messages,
        QStringList{QStringLiteral("Some of the formatting for the current text had to be removed because it "
                                   "was invalid.  You may have to review and reapply formatting for this text.")});
    EXPECT_TRUE(editor->IsDirty());
}

TEST_F(EditTextTest, TextDropsTheBaselineAndThePicturesFolder)
{
    editor->setBaselineURL(QStringLiteral("c:\\plans\\"));
    EXPECT_EQ(editor->BaselineURL(), u"file:///c:/plans/");
    // The folder is new in each run, so its address is asked of the editor and not written out.
    // The link says "C:" and the baseline "c:", so the match must ignore case.
    const QString folder = editor->TempPathURL();
    editor->setText(u"<P><A href=\"file:///C:/plans/x.htm\">x</A><IMG src=\"" + folder + u"A.png\"></P>");
    EXPECT_EQ(editor->Text(), u"<P><A href=\"x.htm\">x</A><IMG src=\"A.png\"></P>");
}

TEST_F(EditTextTest, EmbeddedTextOfAnotherRootLeavesAnEmptyText)
{
    // The name of the root differs from the expected one only in its first letter. XML names are
    // case-sensitive, so the text inside is not taken and the default paragraph stands there.
    editor->setTextEmbedded(QStringLiteral("<TextEmbedded><text><![CDATA[<P>x</P>]]></text></TextEmbedded>"));
    EXPECT_EQ(editor->Text(), u"<P><BR></P>");
    EXPECT_EQ(editor->Blobs()->Count(), 0);
}

TEST_F(EditTextTest, EmbeddedTextInTheHostsLayoutLoads)
{
    editor->setTextEmbedded(QStringLiteral("<textEmbedded>\r\n\t<text><![CDATA[<P>Mission</P>]]></text>\r\n"
                                           "</textEmbedded>"));
    EXPECT_EQ(editor->Text(), u"<P>Mission</P>");
    const QString out = editor->TextEmbedded();
    // Only the beginning is compared. The line break after the root is written out again, while
    // the blobs follow the text on the same line.
    EXPECT_TRUE(
        out.startsWith(QStringLiteral("<textEmbedded>\r\n\t<text><![CDATA[<P>Mission</P>]]></text>\t\t<blobs>")))
        << out.toStdString();
}

TEST_F(EditTextTest, DefaultFontSizesAreCorrected)
{
    // The size is corrected in the caller's own font object, which is why the test reads it back
    // from `font`. 1000 becomes 10; 5000 would be 50 by the same factor and is held at 36, as is
    // 40, while 36 itself stays.
    for (const auto& [given, kept] : {std::pair{1000.0, 10.0}, {5000.0, 36.0}, {40.0, 36.0}, {36.0, 36.0}}) {
        auto font = std::make_shared<QFont>(QStringLiteral("Arial"));
        font->setPointSizeF(given);
        editor->setDefaultFont(font);
        EXPECT_DOUBLE_EQ(font->pointSizeF(), kept) << given;
    }
    EXPECT_TRUE(surface->log().join(u'\n').contains(QStringLiteral("body.styleProperty(font-size)=36pt")))
        << surface->log().join(u'\n').toStdString();
}

TEST_F(EditTextTest, TitleAtTheEndsOfTheListDisablesPreviousOrNext)
{
    // A single title is the first and the last at once, so there is nowhere to go in either
    // direction. The title set next differs from the listed one in case.
    editor->LoadTitles({{QStringLiteral("1"), QStringLiteral("Mission")}});
    editor->setTitle(QStringLiteral("MISSION"));
    auto* bar = editor->Toolbars().at(0);
    EXPECT_FALSE(bar->item(QStringLiteral("Previous")).isEnabled());
    EXPECT_FALSE(bar->item(QStringLiteral("Next")).isEnabled());
}

TEST_F(EditTextTest, NextMovesAlongTheSortedTitles)
{
    // Given in the wrong order on purpose of the check: sorted by title, Alpha with key "a" comes
    // before Zeta with key "b", so Next leads from "a" to "b". In the order given, Alpha would be
    // last and have no next.
    editor->LoadTitles({{QStringLiteral("b"), QStringLiteral("Zeta")}, {QStringLiteral("a"), QStringLiteral("Alpha")}});
    editor->setText(QStringLiteral("<P>x</P>"));
    editor->Execute(QStringLiteral("id"), {QStringLiteral("a")});
    editor->setTitle(QStringLiteral("Alpha"));
    QVariant moved;
    QObject::connect(editor.get(), &EditText::SelectedItemChange, [&](const QVariant& key) { moved = key; });
    editor->DoAction(QStringLiteral("Next"));
    EXPECT_EQ(moved.toString(), u"b");
}

TEST_F(EditTextTest, ButtonClickedMayCancelACommand)
{
    // The handler compares with the exact key, so "Bold" is cancelled and "italic" goes through.
    QObject::connect(
        editor.get(), &EditText::ButtonClicked, [](const QString& tag, bool& cancel) { cancel = tag == u"Bold"; });
    // Drops what building the editor has written, so the log holds just the two commands.
    surface->clearLog();
    editor->DoAction(QStringLiteral("Bold"));
    editor->DoAction(QStringLiteral("italic"));
    const QString log = surface->log().join(u'\n');
    EXPECT_FALSE(log.contains(QStringLiteral("execCommand(Bold")));
    EXPECT_TRUE(log.contains(QStringLiteral("execCommand(italic,false,)"))) << "the key goes on as received";
}

TEST_F(EditTextTest, RawViewShowsTheStoredHtmlAndCtrlPPastes)
{
    editor->setText(QStringLiteral("<P>x</P>"));
    editor->setIsDirty(false);
    editor->ShowHTML(true);
    // The second call must change nothing: showing the view while it is already shown neither
    // leaves it nor marks the text as changed.
    editor->ShowHTML(true);
    EXPECT_EQ(editor->rawHtmlBox()->toPlainText(), u"<P>x</P>");
    EXPECT_FALSE(editor->IsDirty());
    QStringList tags;
    QObject::connect(editor.get(), &EditText::ButtonClicked, [&](const QString& tag, bool&) { tags << tag; });
    // The key press reaches the editor as the command "paste", with the same event as a button,
    // and it marks the text as changed.
    QTest::keyClick(editor->rawHtmlBox(), Qt::Key_P, Qt::ControlModifier);
    EXPECT_EQ(tags, QStringList{QStringLiteral("paste")});
    EXPECT_TRUE(editor->IsDirty());
}

TEST_F(EditTextTest, RawViewNamesPicturesWithoutThePicturesFolder)
{
    const QString id = QStringLiteral("0D011F02147C4BE482AE95C916AD8FB4");
    editor->setText(u"<P>x<IMG id=\"WXN://" + id + u"\" src=\"" + editor->TempPathURL() + id + u".png\"></P>");
    editor->ShowHTML(true);
    EXPECT_EQ(editor->rawHtmlBox()->toPlainText(), u"<P>x<IMG id=\"WXN://" + id + u"\" src=\"" + id + u".png\"></P>");
}

TEST_F(EditTextTest, LeavingTheRawViewLoadsItsText)
{
    editor->setText(QStringLiteral("<P>x</P>"));
    editor->DoAction(QStringLiteral("html"));
    editor->rawHtmlBox()->setPlainText(QStringLiteral("<P>y</P>"));
    // The same command opens the view and leaves it, whatever the case of the key; on leaving, the
    // text in the box replaces the one on the surface.
    editor->DoAction(QStringLiteral("HTML"));
    EXPECT_FALSE(editor->rawViewShown());
    EXPECT_EQ(editor->Text(), u"<P>y</P>");
}

TEST_F(EditTextTest, RawMarkupTheSurfaceRefusesKeepsTheLastGoodText)
{
    editor->setText(QStringLiteral("<P>good</P>"));
    editor->DoAction(QStringLiteral("html"));
    editor->rawHtmlBox()->setPlainText(QStringLiteral("<P>bad"));
    // Set only now, after the good text has been loaded, so the refusal meets the markup from the
    // box.
    surface->setFailure(QStringLiteral("body.innerHTML"));
    editor->DoAction(QStringLiteral("html"));
    EXPECT_FALSE(editor->rawViewShown());
    EXPECT_EQ(messages.size(), 1);
    // The refused markup must not appear as a write to the body, and the single message above
    // tells the user about it.
    EXPECT_FALSE(surface->log().contains(QStringLiteral("body.innerHTML=<P>bad")));
}

} // namespace

namespace {

// Defined ahead of the table below, whose entries copy it: constants of one file are initialised
// in the order of their definitions, so in the other order the copies would be empty.
const QString kDefaultFormat = QStringLiteral("<formatParagraph><alignment>justifyleft</alignment>"
                                              "<spacing>margin: 0pt 0in 12pt</spacing></formatParagraph>");

struct FormatCase
{
    const char* name;
    QString text;
    QString format;
    QString expected;
};

// A format is either this XML or a ready start tag. The default XML comes out as a bare "<P>"
// around plain text, but a list item without a paragraph gets the margin as its own style. Start
// tags are replaced whole, old attributes included, while a closing "</p>" stays as written and a
// closing DIV becomes "</P>". In "<P>a<B" no ">" follows the last "<", so the rest is kept as it
// is.
const FormatCase kFormatCases[] = {
    {"PlainTextIsWrapped", QStringLiteral("a"), kDefaultFormat, QStringLiteral("<P>a</P>")},
    {"DivisionsBecomeParagraphs",
     QStringLiteral("<DIV align=right>a</DIV>"),
     QStringLiteral("<P align=\"center\">"),
     QStringLiteral("<P align=\"center\">a</P>")},
    {"OldAttributesGoAndOtherTagsStay",
     QStringLiteral("<p style=\"x\">a <B>b</B></p>"),
     QStringLiteral("<P align=\"right\">"),
     QStringLiteral("<P align=\"right\">a <B>b</B></p>")},
    {"ListItemsWithoutParagraphsLoseTheSpacingAfter",
     QStringLiteral("<UL><LI>a</LI></UL>"),
     kDefaultFormat,
     QStringLiteral("<UL><LI  style=\"MARGIN: 0in 0in 12pt\">a</LI></UL>")},
    {"AnUnclosedTagEndsTheScan", QStringLiteral("<P>a<B"), QStringLiteral("<P>"), QStringLiteral("<P>a<B")},
};

class ParagraphFormatToString : public ::testing::TestWithParam<FormatCase>
{
};

TEST_P(ParagraphFormatToString, ReplacesEveryParagraphStartTag)
{
    // The text is passed in and returned as a string, so nothing has to be loaded into the editor
    // first.
    EditText editor(nullptr, new RecordingEditSurface);
    EXPECT_EQ(editor.ApplyParagraphFormatToString(GetParam().text, GetParam().format), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, ParagraphFormatToString, ::testing::ValuesIn(kFormatCases), testsupport::CaseName{});

} // namespace

namespace {

TEST(EditTextTexts, ToolBarsAndMessagesTakeTheTextsBesideTheLibrary)
{
    EditText editor(nullptr, new RecordingEditSurface);
    // No call loads the texts: they are in place as soon as the editor is built.
    const auto bars = editor.Toolbars();
    EXPECT_EQ(bars[0]->item(QStringLiteral("Previous")).toolTip(), u"Previous Topic");
    EXPECT_EQ(bars[1]->item(QStringLiteral("Bold")).caption(), u"Bold");
    EXPECT_EQ(bars[1]->item(QStringLiteral("AlignL")).toolTip(), u"Align Left");
    QString title;
    QString prompt;
    // Returns whether the id is known and fills the title and the prompt through its arguments, so
    // the result is asserted before they are compared.
    ASSERT_TRUE(editor.message(QStringLiteral("imageintable"), title, prompt));
    EXPECT_EQ(title, u"Insert Image Cancelled");
    EXPECT_EQ(prompt, u"Sorry, you can't insert an image into a table.");
}

TEST(EditTextTexts, AnotherResourceElementReplacesThem)
{
    EditText editor(nullptr, new RecordingEditSurface);
    platform::xml::XmlDocument document;
    ASSERT_TRUE(document.loadXML(QStringLiteral(
        "<resources><section type=\"toolbar\"><item id=\"Bold\"><caption>F</caption><ToolTipText>Fett</ToolTipText>"
        "</item></section><messages type=\"msgbox\"><message id=\"imageintable\"><title>Bild</title>"
        "<prompt>Kein Bild in einer Tabelle.</prompt></message></messages></resources>")));
    // Bars that already exist take the new caption and tooltip, matched by the item's id.
    editor.DeserializeResources(document.documentElement());
    EXPECT_EQ(editor.Toolbars()[1]->item(QStringLiteral("Bold")).caption(), u"F");
    EXPECT_EQ(editor.Toolbars()[1]->item(QStringLiteral("Bold")).toolTip(), u"Fett");
    QString title;
    QString prompt;
    ASSERT_TRUE(editor.message(QStringLiteral("imageintable"), title, prompt));
    EXPECT_EQ(prompt, u"Kein Bild in einer Tabelle.");
    // The messages are replaced as a whole and not merged, so an id missing from the new element
    // is no longer found.
    EXPECT_FALSE(editor.message(QStringLiteral("invalidformatting"), title, prompt)) << "the new element holds none";
}

} // namespace
