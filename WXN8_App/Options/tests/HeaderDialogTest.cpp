/*
 * Checks the dialog that edits a plan's header and footer texts: how it treats bracketed fields
 * such as [DATE], what it stores on OK and what it leaves alone otherwise. The caret rule is
 * tested by a static call without a dialog, the rest on a dialog opened over a copy of the sample
 * plan. Plan options must be prepared before open(), which loads them, and open() must run before
 * type(), because a box has to be visible to take the focus. Stored results are read back from the
 * plan's printing options, while the key tests look at the text of the box.
 */
#include "OptionsFixture.h"

#include "testsupport/CaseNames.h"

#include "WXN8_App/Options/frmHeader.h"
#include "WXN8_PlanData/interfaces/IcolPlanSettings.h"

#include <QtTest/QTest>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QRadioButton>

using namespace Qt::Literals::StringLiterals;
using namespace WXN8_App::Options;
using namespace optionstest;
using WXN8_PlanData::prefPrinting;

namespace {

struct FieldCase
{
    const char* name;
    const char* text;
    // Number of characters before the caret, so 2 in "ab[TIME]" is the place between the b and the
    // bracket.
    int caret;
    bool inside;
};

// In "ab[PAGE#]cd" the field ends after nine characters, so caret 9 still counts as inside, while
// caret 2 in "ab[TIME]" does not. Caret 0 before a leading field does count, yet kKeyCases expects
// a letter typed there to be accepted, so the key handling cannot rest on this result alone.
const FieldCase kFieldCases[] = {
    {"BetweenTheBrackets", "ab[DATE]cd", 5, true},
    {"DirectlyAfterTheField", "ab[PAGE#]cd", 9, true},
    {"DirectlyBeforeTheField", "ab[TIME]", 2, false},
    {"StartOfATextThatBeginsWithAField", "[DATE] x", 0, true},
    {"SmallLettersAreNoField", "a[date]b", 4, false},
    {"ABracketedWordIsNoField", "a[NAME]b", 4, false},
    {"TotalPagesIsAField", "[TOTALPAGES]", 5, true},
    {"EmptyText", "", 0, false},
};

class InsideField : public ::testing::TestWithParam<FieldCase>
{
};

TEST_P(InsideField, FindsTheCaretBetweenTheBracketsOrRightAfterThem)
{
    EXPECT_EQ(frmHeader::InsideField(QString::fromUtf8(GetParam().text), GetParam().caret), GetParam().inside);
}

INSTANTIATE_TEST_SUITE_P(HeadersAndFooters, InsideField, ::testing::ValuesIn(kFieldCases), testsupport::CaseName{});

class HeadersAndFooters : public PlanFixture
{
protected:
    void open()
    {
        dialog.Init(data());
        dialog.show();
        dialog.customChoice()->click();
    }
    /** Puts the caret at `caret` of the left box, with the focus there, and types `keys`. */
    QString type(const QString& text, int caret, const std::function<void(QLineEdit*)>& keys)
    {
        QLineEdit* box = dialog.part(0);
        // The focus change is processed before the text goes in. setText moves the caret to the
        // end, so the position has to be set after it.
        box->setFocus();
        QApplication::processEvents();
        box->setText(text);
        box->setCursorPosition(caret);
        keys(box);
        return box->text();
    }

    frmHeader dialog;
};

TEST_F(HeadersAndFooters, APlanWithoutHeaderOptionsGetsTheDefaultsOnOpening)
{
    removeGroup(prefPrinting);
    data()->PlanSettings()->Add(u"PlanTitle"_s, u"Smith & Sons Bakery"_s);
    open();
    EXPECT_EQ(option(prefPrinting, u"planheaderstring"_s), u"|Smith & Sons Bakery|"_s);
    EXPECT_EQ(option(prefPrinting, u"planfooterstring"_s), u"||page [PAGE#]"_s);
    EXPECT_EQ(option(prefPrinting, u"appendixheaderstring"_s), u"|Appendix|"_s);
    EXPECT_EQ(option(prefPrinting, u"planheaderdefault"_s), u"True"_s);
    // An empty text here means that the option exists and is empty; a missing one would read
    // "(none)".
    EXPECT_EQ(option(prefPrinting, u"appendixfooterfont"_s), QString());
    EXPECT_EQ(dialog.description()->text(), u"Arial, Normal, 14pt"_s);
    EXPECT_EQ(dialog.part(1)->text(), u"Smith & Sons Bakery"_s);
    screenshot(dialog, u"frmHeader"_s);
}

struct KeyCase
{
    const char* name;
    const char* text;
    int caret;
    Qt::Key key;
    const char* expected;
};

// A field goes as a whole: Backspace at caret 4 in "ab[DATE]cd" leaves "abcd". In "a[date]b" the
// small letters make no field, so the same key takes just the character before the caret and
// leaves "a[dte]b".
const KeyCase kKeyCases[] = {
    {"LetterBetweenTheBracketsIsSwallowed", "ab[DATE]", 4, Qt::Key_X, "ab[DATE]"},
    {"BackspaceBetweenTheBracketsRemovesTheField", "ab[DATE]cd", 4, Qt::Key_Backspace, "abcd"},
    {"LetterAfterTheFieldIsTyped", "[PAGE#]", 7, Qt::Key_X, "[PAGE#]x"},
    {"BackspaceAfterTheFieldRemovesIt", "p [PAGE#]", 9, Qt::Key_Backspace, "p "},
    {"DeleteBeforeTheFieldRemovesIt", "at [TIME]", 3, Qt::Key_Delete, "at "},
    {"LetterAtTheStartIsTyped", "[DATE]", 0, Qt::Key_X, "x[DATE]"},
    {"DeleteAtTheStartRemovesTheField", "[DATE] on", 0, Qt::Key_Delete, " on"},
    {"OrdinaryTextTakesEveryKey", "a[date]b", 4, Qt::Key_Backspace, "a[dte]b"},
};

// The fixture is already a gtest Test, so the parameter comes from WithParamInterface;
// TestWithParam would bring in a second Test base.
class HeaderKeys : public HeadersAndFooters, public ::testing::WithParamInterface<KeyCase>
{
};

TEST_P(HeaderKeys, TreatFieldsAsOneCharacter)
{
    open();
    const QString result = type(QString::fromUtf8(GetParam().text), GetParam().caret, [](QLineEdit* box) {
        QTest::keyClick(box, GetParam().key);
    });
    EXPECT_EQ(result, QString::fromUtf8(GetParam().expected));
}

INSTANTIATE_TEST_SUITE_P(HeadersAndFooters, HeaderKeys, ::testing::ValuesIn(kKeyCases), testsupport::CaseName{});

TEST_F(HeadersAndFooters, InsertDateGoesToTheCaretAndNotIntoAField)
{
    open();
    QPushButton* date = dialog.findChild<QPushButton*>(u"cmdHeader14"_s);
    // click() does not move the focus, so the left box still has it and its caret decides where
    // the field goes. At caret 4 of "a[TIME]" the caret is inside a field and the text must stay
    // as it was.
    EXPECT_EQ(type(u"Printed "_s, 8, [&](QLineEdit*) { date->click(); }), u"Printed [DATE]"_s);
    EXPECT_EQ(type(u"a[TIME]"_s, 4, [&](QLineEdit*) { date->click(); }), u"a[TIME]"_s);
    EXPECT_EQ(type(QString(), 0, [&](QLineEdit*) { date->click(); }), u"[DATE]"_s);
}

TEST_F(HeadersAndFooters, TextsOfEveryTabAreWrittenByOkWithBarsMadeSlashes)
{
    open();
    dialog.part(0)->setText(u"Smith & Sons | Bakers"_s);
    // part() gives the boxes of the current tab, so the tab has to be changed before its texts are
    // set. What is typed on tab 2 ends up in planfooterstring.
    dialog.setCurrentIndex(2);
    dialog.customChoice()->click();
    dialog.part(2)->setText(u"[PAGE#] of [TOTALPAGES]"_s);
    dialog.setCurrentIndex(3);
    dialog.defaultChoice()->click();
    dialog.ok();
    // The three parts are stored in one string joined by bars, so a bar typed by the user would
    // split a part in two. It is turned into a slash, and section() picks out the left part alone.
    EXPECT_EQ(option(prefPrinting, u"planheaderstring"_s).section(u'|', 0, 0), u"Smith & Sons / Bakers"_s);
    EXPECT_EQ(option(prefPrinting, u"planheaderdefault"_s), u"False"_s);
    EXPECT_EQ(option(prefPrinting, u"planfooterstring"_s), u"||[PAGE#] of [TOTALPAGES]"_s);
    EXPECT_EQ(option(prefPrinting, u"appendixheaderdefault"_s), u"True"_s);
    EXPECT_EQ(option(prefPrinting, u"planheaderfont"_s),
              u"<fontformat name=\"Arial\" ptsize=\"14\" bold=\"False\" italic=\"False\"/>"_s);
}

TEST_F(HeadersAndFooters, CancelWritesNothingAndAnUnreadableFontIsLeftAlone)
{
    // The font element is cut off in the middle, so it cannot be parsed. It is stored before the
    // dialog loads the options, and the OK at the end must not replace it with a default.
    setOption(prefPrinting, u"planheaderfont"_s, u"<fontformat name="_s);
    setOption(prefPrinting, u"planheaderstring"_s, u"|Kept|"_s);
    open();
    dialog.part(1)->setText(u"Changed"_s);
    dialog.reject();
    EXPECT_EQ(option(prefPrinting, u"planheaderstring"_s), u"|Kept|"_s);
    frmHeader again;
    again.Init(data());
    again.ok();
    EXPECT_EQ(option(prefPrinting, u"planheaderfont"_s), u"<fontformat name="_s);
}

} // namespace
