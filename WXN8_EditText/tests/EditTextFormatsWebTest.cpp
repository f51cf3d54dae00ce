// Styles, the font and colour dialogs, the style dialog and paragraph spacing on the real editing surface.
#include "WXN8_EditText/EditText.h"
#include "WXN8_EditText/FormatParagraph.h"
#include "WXN8_EditText/StyleDialog.h"

#include "common/widgets/PropsFont.h"
#include "platform/commandbar/CommandBar.h"
#include "platform/commandbar/Item.h"
#include "platform/draw/FontFamilies.h"
#include "platform/html/WebEngineSetup.h"
#include "platform/htmledit/EditDocument.h"
#include "platform/htmledit/TextRange.h"
#include "platform/xml/XmlDocument.h"
#include "platform/xml/XmlNodeList.h"

#include "testsupport/CaseNames.h"
#include "testsupport/PrintQt.h"

#include <QtCore/QDir>
#include <QtCore/QTemporaryDir>
#include <QtGui/QFontInfo>
#include <QtTest/QTest>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QPushButton>

#include <gtest/gtest.h>

using namespace WXN8_EditText;
using platform::xml::XmlNode;
using testsupport::PrintTo;

namespace {

// Namespace-scope constants are initialised before main runs, so the web engine is prepared before
// main can create an application object. The comma operator drops whatever the call gives and
// yields true, so the constant only tells that the call has returned.
const bool kEditTextFormatsWebEnginePrepared = (platform::html::prepareWebEngine(), true);

// Each style leaves one attribute out: H1 says nothing of italic, Quiet nothing of bold. Both
// carry titles, which the style dialog needs before it opens. Tests count on these exact values,
// for instance Georgia at 20 points being stored as size 5, so a change here means changing the
// expected texts too.
const QString kSheet = QStringLiteral(
    "<styles><style id=\"H1\"><title>Big</title><fontformat name=\"Georgia\" ptsize=\"20\" bold=\"True\"/></style>"
    "<style id=\"Quiet\"><title>Quiet</title><fontformat name=\"Verdana\" ptsize=\"9\" italic=\"True\"/></style>"
    "</styles>");

QString editTextFormatsWebShotPath(const char* name)
{
    // mkpath also succeeds when the folder is already there. Its result is not looked at; a folder
    // that could not be made shows up as a failed save in the test that takes the picture.
    QDir().mkpath(QStringLiteral(WXN8_BINARY_DIR "/screenshots"));
    return QStringLiteral(WXN8_BINARY_DIR "/screenshots/") + QLatin1String(name);
}

/** An editor on the real surface whose host answers GetData "styles" with `sheet` and counts the asks. */
struct Editor
{
    // Declared before the editor and so destroyed after it: the folder still exists while the
    // editor is being torn down.
    QTemporaryDir pictures;
    EditText editor;
    // Read at the moment the host is asked, so a test can swap the sheet between two actions on
    // the same editor.
    QString sheet;
    int asks = 0;
    // One entry for each SaveData "styles", in the order they came; an empty list means nothing
    // was saved.
    QList<QVariant> saved;

    // Both handlers hold `this`, so an Editor has to stay where it was built. The connections end
    // with the editor member that sends the signals, so neither handler can outlive the fields it
    // writes to.
    Editor()
    {
        editor.setTempPath(pictures.path());
        QObject::connect(&editor, &EditText::GetData, [this](const QString& name, QVariant& value) {
            // The answer goes back through the reference. A request under another name is neither
            // counted nor answered: the value stays as it came in.
            if (name == u"styles") {
                ++asks;
                value = sheet;
            }
        });
        QObject::connect(&editor, &EditText::SaveData, [this](const QString& name, const QVariant& value) {
            if (name == u"styles")
                saved << value;
        });
    }
    // Loads the text and selects the first match of the word. ASSERT_TRUE leaves this helper
    // alone, not the calling test: when the word is missing the failure is recorded and the test
    // carries on without the selection.
    void select(const QString& text, const QString& word)
    {
        editor.setText(text);
        auto range = editor.Document()->bodyRange();
        ASSERT_TRUE(range->findText(word));
        range->select();
    }
};

struct StyleCase
{
    const char* name;
    const char* hostSheet; // nullptr: the kSheet, "" the host keeps none
    const char* value;
    const char* expected; // the stored text after applying the style to "plan"
    // How often the host must be asked for its sheet: 1 when the value is a style id that has to
    // be looked up, 0 when the value is itself the markup of a format.
    int asks;
};

class ApplyStyleCases : public testing::TestWithParam<StyleCase>
{
};

// Applies one style to the word "plan" and checks three things together: the stored text, the
// dirty flag and the number of times the host was asked for its sheet.
TEST_P(ApplyStyleCases, FormatsTheSelectionAsTheStyleSays)
{
    ASSERT_TRUE(kEditTextFormatsWebEnginePrepared);
    Editor e;
    // A null pointer and an empty string mean different things here: null gives the host kSheet,
    // while "" makes it answer with an empty sheet, on which the editor falls back to its default
    // one.
    e.sheet = GetParam().hostSheet ? QString::fromUtf8(GetParam().hostSheet) : kSheet;
    e.select(QStringLiteral("<P>Our plan works.</P>"), QStringLiteral("plan"));
    // Cleared after the text and selection are in place, so the flag checked below can only come
    // from the action. It is expected even in rows whose text stays the same, such as the unknown
    // id H9.
    e.editor.setIsDirty(false);
    e.editor.DoAction(QStringLiteral("applystyle"), QString::fromUtf8(GetParam().value));
    EXPECT_TRUE(e.editor.IsDirty());
    EXPECT_EQ(e.editor.Text(), QString::fromUtf8(GetParam().expected));
    EXPECT_EQ(e.asks, GetParam().asks);
}

// The value decides the path. "H1" is an id, so the sheet is fetched once and Georgia at 20 points
// becomes face Georgia, size 5, bold. A value that is markup is applied directly with no asking,
// and its fcolor "#FF0000" is stored in lower case. The last id would pick Quiet as well if it
// were read as part of an XPath expression; it has to count as one plain id, which no style has.
const StyleCase kStyleCases[] = {
    {"HeadingFromTheHost", nullptr, "H1", "<P>Our <FONT face=\"Georgia\" size=\"5\"><B>plan</B></FONT> works.</P>", 1},
    {"HeadingFromTheDefaultSheet", "", "H2", "<P>Our <FONT face=\"Arial\" size=\"4\"><B>plan</B></FONT> works.</P>", 1},
    {"ThirdHeadingFromTheDefaultSheet",
     "",
     "H3",
     // Size 3 is the text's own size: the surface writes none.
     "<P>Our <FONT face=\"Arial\"><B><I>plan</I></B></FONT> works.</P>",
     1},
    {"AFontFormatAsksNoHost",
     nullptr,
     "<fontformat name=\"Verdana\" underline=\"True\" fcolor=\"#FF0000\"/>",
     "<P>Our <FONT face=\"Verdana\" color=\"#ff0000\"><U>plan</U></FONT> works.</P>",
     0},
    {"AStyleElementItself", nullptr, "<style><fontformat italic=\"1\"/></style>", "<P>Our <I>plan</I> works.</P>", 0},
    // The surface takes no face name that is not one: no markup gets in through it.
    {"AFontNameWithMarkupInjectsNothing",
     nullptr,
     "<fontformat name=\"Say &quot;Hi&quot; &lt;b&gt;\"/>",
     "<P>Our plan works.</P>",
     0},
    {"AnUnknownIdChangesNothing", nullptr, "H9", "<P>Our plan works.</P>", 1},
    {"AnIdWithQuotesFindsNothing", nullptr, "H1\"] | //style[@id=\"Quiet", "<P>Our plan works.</P>", 1},
};
INSTANTIATE_TEST_SUITE_P(Cases, ApplyStyleCases, testing::ValuesIn(kStyleCases), testsupport::CaseName{});

struct CaretStyleCase
{
    const char* name;
    const char* text;
    const char* before;   // the caret stands right after these words, nothing selected
    const char* expected; // the stored text with "|" typed at the caret after the style
};

class CaretStyleCases : public testing::TestWithParam<CaretStyleCase>
{
};

// With nothing selected the style goes to the whole block around the caret. The bar typed
// afterwards shows that the caret kept its place in the text while the block was being wrapped.
TEST_P(CaretStyleCases, AStylePickedWithoutASelectionFormatsTheCaretsParagraph)
{
    Editor e;
    e.sheet = kSheet;
    e.editor.setText(QString::fromUtf8(GetParam().text));
    auto range = e.editor.Document()->bodyRange();
    ASSERT_TRUE(range->findText(QString::fromUtf8(GetParam().before)));
    // False collapses to the end of the match, so after finding "Our pl" the caret stands between
    // "pl" and "an".
    range->collapse(false);
    range->select();
    e.editor.DoAction(QStringLiteral("applystyle"), QStringLiteral("H1"));
    // Typed through the current selection, not through `range`, because the question is where the
    // editor itself left the caret.
    e.editor.Document()->selectionRange()->setText(QStringLiteral("|"));
    EXPECT_EQ(e.editor.Text(), QString::fromUtf8(GetParam().expected));
}

// Each row has a neighbour that must stay unstyled: the paragraphs on both sides, the other list
// item, the other cell. The style takes in the text before and after the caret, so "Edg|ing" ends
// up inside a single FONT element. The line breaks and the TBODY are added by the surface when it
// writes the text out.
const CaretStyleCase kCaretStyleCases[] = {
    {"TheSecondParagraph",
     "<P>Lawns.</P><P>Our plan works.</P><P>Hedges.</P>",
     "Our pl",
     "<P>Lawns.</P>\r\n<P><FONT face=\"Georgia\" size=\"5\"><B>Our pl|an works.</B></FONT></P>\r\n<P>Hedges.</P>"},
    {"AListItem",
     "<UL><LI>Mowing</LI><LI>Edging</LI></UL>",
     "Edg",
     "<UL>\r\n<LI>Mowing</LI>\r\n<LI><FONT face=\"Georgia\" size=\"5\"><B>Edg|ing</B></FONT></LI></UL>"},
    {"ATableCell",
     "<TABLE><TR><TD>Mowing</TD><TD>25.00</TD></TR></TABLE>",
     "Mow",
     "<TABLE>\r\n<TBODY>\r\n<TR>\r\n<TD><FONT face=\"Georgia\" size=\"5\"><B>Mow|ing</B></FONT></TD>\r\n"
     "<TD>25.00</TD></TR></TBODY></TABLE>"},
};
INSTANTIATE_TEST_SUITE_P(Cases, CaretStyleCases, testing::ValuesIn(kCaretStyleCases), testsupport::CaseName{});

struct BoldCase
{
    const char* name;
    const char* text;
    // The value of the bold attribute, "True" or "False", put into a fontformat that says nothing
    // else.
    const char* bold;
    const char* expected;
};

class StyleBoldCases : public testing::TestWithParam<BoldCase>
{
};

// A style sets bold to a given state; it does not switch it over. That matters where the selection
// is already bold or only partly so.
TEST_P(StyleBoldCases, EndsAsTheStyleSaysWhateverTheSelectionWas)
{
    Editor e;
    e.select(QString::fromUtf8(GetParam().text), QStringLiteral("our plan"));
    // The value is markup, so it is applied without a sheet and the test can leave the host's one
    // empty.
    e.editor.DoAction(QStringLiteral("applystyle"),
                      QStringLiteral("<fontformat bold=\"%1\"/>").arg(QString::fromUtf8(GetParam().bold)));
    EXPECT_EQ(e.editor.Text(), QString::fromUtf8(GetParam().expected));
}

// In the second row the selection is bold already and the style says True: a command that merely
// toggled would make it plain. In the first row only "plan" is bold and False has to clear it
// without making "our" bold on the way.
const BoldCase kBoldCases[] = {
    {"PartlyBoldMadePlain", "<P>So our <B>plan</B> holds.</P>", "False", "<P>So our plan holds.</P>"},
    {"AllBoldStaysBold", "<P>So <B>our plan</B> holds.</P>", "True", "<P>So <B>our plan</B> holds.</P>"},
    {"PlainMadeBold", "<P>So our plan holds.</P>", "True", "<P>So <B>our plan</B> holds.</P>"},
};
INSTANTIATE_TEST_SUITE_P(Cases, StyleBoldCases, testing::ValuesIn(kBoldCases), testsupport::CaseName{});

// Changes two styles in one visit to the dialog, in the reverse of their order, and then reads
// both from the one sheet that is saved. This shows that changes are kept per style while the list
// moves between rows.
TEST(StyleDialogTest, ChangedFontsOfTwoStylesComeBackThroughSaveData)
{
    Editor e;
    e.sheet = kSheet;
    e.editor.setText(QStringLiteral("<P>x</P>"));
    e.editor.setIsDirty(false);
    // The runner takes the place of showing the dialog and waiting for the user; what it returns
    // is the dialog's result. It uses EXPECT checks because ASSERT would need a function returning
    // void, and this one returns a number.
    e.editor.setDialogRunner([](QDialog* dialog) {
        auto* styles = qobject_cast<StyleDialog*>(dialog);
        EXPECT_NE(styles, nullptr);
        EXPECT_EQ(styles->styleList()->count(), 2);
        EXPECT_EQ(styles->styleList()->item(1)->text(), QStringLiteral("Quiet"));
        // No row has been picked yet, so this also checks that the page opens on the first style.
        EXPECT_EQ(styles->fontPage()->description(), QStringLiteral("Georgia, Bold, 20pt"));
        // The second style gets a new font, then the first, then OK.
        styles->styleList()->setCurrentRow(1);
        // The style says nothing of bold: the page keeps what it showed.
        EXPECT_EQ(styles->fontPage()->description(), QStringLiteral("Verdana, BoldItalic, 9pt"));
        // The chooser stands in for the font dialog, and true means OK. It changes family and size
        // and leaves the rest of the choice alone. ModifyFont calls it, so it has to be set first.
        styles->fontPage()->setFontChooser([](common::FontChoice& choice, bool) {
            choice.font.setFamily(QStringLiteral("Courier New"));
            choice.font.setPointSizeF(11);
            return true;
        });
        styles->fontPage()->ModifyFont();
        // Going back to the first row must bring back Georgia. The next chooser touches bold
        // alone, so if Courier New were still on the page it would be saved under H1 and the name
        // check below would fail.
        styles->styleList()->setCurrentRow(0);
        styles->fontPage()->setFontChooser([](common::FontChoice& choice, bool) {
            choice.font.setBold(false);
            return true;
        });
        styles->fontPage()->ModifyFont();
        styles->show();
        EXPECT_TRUE(styles->grab().save(editTextFormatsWebShotPath("style-dialog.png")));
        // The button is found by its object name. The click closes the dialog, which sets the
        // result returned on the next line.
        styles->findChild<QPushButton*>(QStringLiteral("cmdOK"))->click();
        return dialog->result();
    });
    e.editor.DoAction(QStringLiteral("modifystyles"));
    // Stops the test here when nothing was saved, because first() must not be called on an empty
    // list.
    ASSERT_EQ(e.saved.size(), 1);
    const XmlNode sheet = e.saved.first().value<XmlNode>();
    ASSERT_FALSE(sheet.isNull());
    const XmlNode first = sheet.selectSingleNode(QStringLiteral("style[@id='H1']/fontformat"));
    const XmlNode second = sheet.selectSingleNode(QStringLiteral("style[@id='Quiet']/fontformat"));
    EXPECT_EQ(first.attribute(QStringLiteral("name")), QStringLiteral("Georgia"));
    EXPECT_EQ(first.attribute(QStringLiteral("bold")), QStringLiteral("False"));
    EXPECT_EQ(second.attribute(QStringLiteral("name")), QStringLiteral("Courier New"));
    EXPECT_EQ(second.attribute(QStringLiteral("ptsize")), QStringLiteral("11"));
    EXPECT_EQ(sheet.selectSingleNode(QStringLiteral("style[@id='Quiet']/title")).text(), QStringLiteral("Quiet"));
    EXPECT_FALSE(e.editor.IsDirty()) << "changing the styles changes no text";
}

// Two ways to end with nothing saved: the dialog is cancelled after a change, or it does not open
// at all because the sheet gives it no titled styles to list.
TEST(StyleDialogTest, CancelOrASheetWithoutTitlesSavesNothing)
{
    Editor e;
    e.sheet = kSheet;
    e.editor.setText(QStringLiteral("<P>x</P>"));
    int shown = 0;
    e.editor.setDialogRunner([&](QDialog* dialog) {
        ++shown;
        auto* styles = static_cast<StyleDialog*>(dialog);
        styles->fontPage()->setFontChooser([](common::FontChoice& choice, bool) {
            choice.font.setFamily(QStringLiteral("Courier New"));
            return true;
        });
        // A real change is made before Cancel is clicked; without it an empty list of saves would
        // prove nothing about changes being dropped.
        styles->fontPage()->ModifyFont();
        styles->findChild<QPushButton*>(QStringLiteral("cmdCancel"))->click();
        return dialog->result();
    });
    e.editor.DoAction(QStringLiteral("modifystyles"));
    EXPECT_EQ(shown, 1);
    // First a sheet whose one style has a format but no title, then a sheet with no styles at all.
    // Neither may open the dialog, so the counter stays at 1.
    e.sheet = QStringLiteral("<styles><style id=\"H1\"><fontformat name=\"Arial\"/></style></styles>");
    e.editor.DoAction(QStringLiteral("modifystyles"));
    e.sheet = QStringLiteral("<styles/>");
    e.editor.DoAction(QStringLiteral("modifystyles"));
    EXPECT_EQ(shown, 1) << "the dialog opens only on a sheet whose styles all have titles";
    EXPECT_TRUE(e.saved.isEmpty());
}

// Runs the same action twice on the same selection, first cancelled and then accepted, so the
// second half also depends on the first leaving text and selection alone.
TEST(FontDialogTest, TheChosenFontGoesOntoTheSelectionAndCancelChangesNothing)
{
    Editor e;
    e.select(QStringLiteral("<P>Our <B>plan</B> works.</P>"), QStringLiteral("plan"));
    common::FontChoice preset;
    e.editor.setFontChooser([&](common::FontChoice& choice, bool effects) {
        EXPECT_TRUE(effects);
        // Copied out because the reference belongs to the call; false then tells the editor that
        // the user cancelled.
        preset = choice;
        return false;
    });
    e.editor.setIsDirty(false);
    e.editor.DoAction(QStringLiteral("font"));
    EXPECT_TRUE(preset.font.bold()) << "the dialog starts from the selection's formats";
    EXPECT_FALSE(e.editor.IsDirty());
    EXPECT_EQ(e.editor.Text(), QStringLiteral("<P>Our <B>plan</B> works.</P>"));

    e.editor.setFontChooser([&](common::FontChoice& choice, bool) {
        QFont font(QStringLiteral("Verdana"));
        font.setPointSizeF(14);
        font.setItalic(true);
        font.setUnderline(true);
        choice.font = font;
        // Colours here keep red in the lowest byte, so 0x0000FF is stored as "#ff0000", the
        // reverse of the order in the markup. The 14 points set above become size 4.
        choice.colour = 0x0000FF; // red
        return true;
    });
    e.editor.DoAction(QStringLiteral("font"));
    EXPECT_TRUE(e.editor.IsDirty());
    EXPECT_EQ(e.editor.Text(),
              QStringLiteral(
                  "<P>Our <FONT face=\"Verdana\" size=\"4\" color=\"#ff0000\"><I><U>plan</U></I></FONT> works.</P>"));
}

struct FontPresetCase
{
    const char* name;
    const char* face; // the face of the text
};

class FontPresetCases : public testing::TestWithParam<FontPresetCase>
{
};

// The dialog can offer only families that are installed, while the text may name one that is not.
// OK without a change must therefore leave the text's own face in place and not write the
// substitute the dialog showed.
TEST_P(FontPresetCases, TheDialogOpensOnTheTextsFontAndOKWithoutAChangeKeepsIt)
{
    Editor e;
    const QString face = QString::fromUtf8(GetParam().face);
    // A face this machine lacks shows as the family that draws it here.
    const QString shown = platform::draw::plainFamily(QFontInfo(QFont(face)).family());
    e.select(QStringLiteral("<P>Our <FONT face=\"%1\">plan</FONT> works.</P>").arg(face), QStringLiteral("plan"));
    // The format bar follows the selection.
    auto& fontName = e.editor.Toolbars().at(1)->item(QStringLiteral("FontName"));
    // Waits up to ten seconds, running the event loop, because the bar may catch up with the
    // selection later. The bar must show the face as the text names it, "Nowhere Grotesk"
    // included, while the dialog opens on the installed substitute.
    ASSERT_TRUE(QTest::qWaitFor([&] { return fontName.value().toString() == face; }, 10000));
    QString opened;
    // Returns true with the choice untouched, which is a user pressing OK straight away.
    e.editor.setFontChooser([&](common::FontChoice& choice, bool) {
        opened = choice.font.family();
        return true;
    });
    e.editor.DoAction(QStringLiteral("font"));
    EXPECT_EQ(opened, shown);
    EXPECT_TRUE(platform::draw::installedFamilies().contains(opened)) << "the dialog lists what it opens on";
    EXPECT_TRUE(e.editor.Text().contains(QStringLiteral("face=\"%1\"").arg(face))) << e.editor.Text().toStdString();

    // Another family picked in the dialog goes onto the text, by its own name where the dialog adds the foundry.
    const QString other = QStringLiteral("DejaVu Sans Mono");
    e.editor.setFontChooser([&](common::FontChoice& choice, bool) {
        // The family comes back as "DejaVu Sans Mono [foundry]", and the text must receive the
        // part before the bracket.
        choice.font.setFamily(other + QStringLiteral(" [foundry]"));
        return true;
    });
    e.editor.DoAction(QStringLiteral("font"));
    EXPECT_TRUE(e.editor.Text().contains(QStringLiteral("face=\"%1\"").arg(other))) << e.editor.Text().toStdString();
}

const FontPresetCase kFontPresetCases[] = {
    {"AnInstalledFace", "DejaVu Serif"},
    {"AFaceThisMachineLacks", "Nowhere Grotesk"},
};
INSTANTIATE_TEST_SUITE_P(Cases, FontPresetCases, testing::ValuesIn(kFontPresetCases), testsupport::CaseName{});

TEST(FontDialogTest, TheColourPickerColoursTheSelection)
{
    Editor e;
    e.select(QStringLiteral("<P>Our plan works.</P>"), QStringLiteral("plan"));
    e.editor.setColourChooser([](quint32& colour) {
        // Blue sits in the third byte from the right, so 0xFF0000 is stored as "#0000ff".
        colour = 0xFF0000; // blue
        return true;
    });
    e.editor.DoAction(QStringLiteral("forecolor"));
    EXPECT_EQ(e.editor.Text(), QStringLiteral("<P>Our <FONT color=\"#0000ff\">plan</FONT> works.</P>"));
}

struct SpacingCase
{
    const char* name;
    const char* text;
    const char* word; // the caret goes before it, or the selection starts with it
    int extend;       // characters the selection reaches past the word; a paragraph break counts one
    const char* command;
    const char* expected;
};

class SpacingCases : public testing::TestWithParam<SpacingCase>
{
};

// Double spacing turns DIV blocks into P, single spacing turns P into DIV. Only blocks that the
// caret or the selection touches change, and their attributes come along.
TEST_P(SpacingCases, RenamesTheSelectedBlocksOnly)
{
    Editor e;
    e.editor.setText(QString::fromUtf8(GetParam().text));
    auto range = e.editor.Document()->bodyRange();
    ASSERT_TRUE(range->findText(QString::fromUtf8(GetParam().word)));
    // With an extend of 0 the range shrinks to a caret before the word; otherwise its end moves on
    // from the end of the word.
    if (GetParam().extend > 0)
        range->moveEnd(QStringLiteral("character"), GetParam().extend);
    else
        range->collapse(true);
    range->select();
    e.editor.DoAction(QString::fromUtf8(GetParam().command));
    EXPECT_EQ(e.editor.Text(), QString::fromUtf8(GetParam().expected));
}

// In the last row the selection starts at "ne" inside "one" and runs 8 characters further: a
// break, "two", a break and "thr", which is 1 + 3 + 1 + 3. It touches three paragraphs, the outer
// two only in part, and all three change while "four" stays a P. In the row before it the DIV
// belongs to a list item and is left alone.
const SpacingCase kSpacingCases[] = {
    {"DoubleTurnsTheCaretsDivIntoAParagraph",
     "<DIV>one</DIV><DIV>two</DIV><DIV>three</DIV>",
     "two",
     0,
     "paradoublespace",
     "<DIV>one</DIV>\r\n<P>two</P>\r\n<DIV>three</DIV>"},
    {"ADivInAListStays",
     "<UL><LI><DIV>item</DIV></LI></UL><DIV>after</DIV>",
     "item",
     0,
     "paradoublespace",
     "<UL>\r\n<LI>\r\n<DIV>item</DIV></LI></UL>\r\n<DIV>after</DIV>"},
    {"SingleTurnsThreeParagraphsIntoDivsWithTheirAttributes",
     "<P align=center>one</P><P style=\"MARGIN: 0in\">two</P><P>three</P><P>four</P>",
     "ne",
     8,
     "parasinglespace",
     "<DIV align=\"center\">one</DIV>\r\n<DIV style=\"MARGIN: 0in\">two</DIV>\r\n<DIV>three</DIV>\r\n<P>four</P>"},
};
INSTANTIATE_TEST_SUITE_P(Cases, SpacingCases, testing::ValuesIn(kSpacingCases), testsupport::CaseName{});

// Follows one paragraph through the dialog: its format must appear in the boxes, and the new one
// must be merged into the old style instead of replacing it.
TEST(ParagraphDialogTest, ReadsTheCaretsParagraphAndGivesItTheNewFormat)
{
    Editor e;
    e.editor.setText(QStringLiteral("<P>Intro&nbsp;text.</P><P align=center style=\"MARGIN: 0in 0in 6pt\">Our "
                                    "goal&nbsp;is clear.</P><P>&nbsp;</P><P>Last.</P>"));
    auto range = e.editor.Document()->bodyRange();
    ASSERT_TRUE(range->findText(QStringLiteral("goal")));
    range->collapse(true);
    range->select();
    e.editor.setIsDirty(false);
    QString shown;
    e.editor.setDialogRunner([&](QDialog* dialog) {
        auto& paragraph = *static_cast<ParagraphDialog*>(dialog);
        // The margin "0in 0in 6pt" reads as top, sides, bottom, which gives 0 pt before and 6 pt
        // after. The values are gathered before the changes below overwrite the boxes.
        shown = QStringList{paragraph.page()->alignmentBox()->currentText(),
                            paragraph.page()->beforeBox()->currentText(),
                            paragraph.page()->afterBox()->currentText()}
                    .join(u'/');
        paragraph.page()->setAlignment(paraAlignRight);
        paragraph.page()->setLineSpacing(paraLineSpacingDouble);
        // Entry 2 of this box is 12 pt, as the top margin in the expected style shows. The box for
        // the space after is left alone, so its 6pt must survive.
        paragraph.page()->beforeBox()->setCurrentIndex(2);
        paragraph.ok();
        return dialog->result();
    });
    e.editor.DoAction(QStringLiteral("format_paragraph"));
    EXPECT_EQ(shown, QStringLiteral("Center/0 pt/6 pt"));
    EXPECT_TRUE(e.editor.IsDirty());
    const QString text = e.editor.Text();
    EXPECT_TRUE(text.contains(QStringLiteral("<P align=\"right\" style=\"MARGIN: 12pt 0in 6pt; LINE-HEIGHT: 200%\">Our "
                                             "goal&nbsp;is clear.</P>")))
        << text.toStdString();
    EXPECT_TRUE(text.startsWith(QStringLiteral("<P>Intro&nbsp;text.</P>"))) << "a fixed blank between words stays";
    // The paragraph holding nothing but a fixed blank is removed although the caret was in another
    // one, while the fixed blanks between words stay.
    EXPECT_FALSE(text.contains(QStringLiteral("<P>&nbsp;</P>"))) << "the empty paragraph goes: " << text.toStdString();
    EXPECT_TRUE(text.endsWith(QStringLiteral("<P>Last.</P>"))) << text.toStdString();
}

// The dirty flag goes up even when the dialog is turned down, unlike the font action, where a
// cancel leaves it clear. The action name also differs from the test above: both "paragraph" and
// "format_paragraph" are accepted.
TEST(ParagraphDialogTest, CancelLeavesTheTextButMarksItChanged)
{
    Editor e;
    const QString html = QStringLiteral("<P>One.</P>");
    e.editor.setText(html);
    e.editor.setIsDirty(false);
    e.editor.setDialogRunner([](QDialog* dialog) {
        dialog->reject();
        return dialog->result();
    });
    e.editor.DoAction(QStringLiteral("paragraph"));
    EXPECT_EQ(e.editor.Text(), html);
    EXPECT_TRUE(e.editor.IsDirty());
}

} // namespace
