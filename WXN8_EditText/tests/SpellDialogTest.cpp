/*
 * Opens the spelling dialog on a word with its suggestions, without showing it, and checks which
 * button Return would press and what the replacement field holds. The cases range from one slip to
 * words with no likely match.
 */
#include "WXN8_EditText/Spelling.h"

#include "testsupport/CaseNames.h"

#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>

#include <gtest/gtest.h>

using WXN8_EditText::SpellDialog;
using namespace Qt::StringLiterals;

namespace {

struct DefaultCase
{
    const char* name;
    QString word;
    QStringList suggestions;
    QString defaultButton;
};

// Only the first suggestion counts: "Kick" is one letter from "Kirk", but "Kirby" stands first and
// is two edits away. Two edits are accepted for the seven letters of "pastrys".
const DefaultCase kDefaultCases[] = {
    {"ALetterChanged", u"colour"_s, {u"color"_s, u"colon"_s}, u"Change"_s},
    {"ALetterMissing", u"bakry"_s, {u"bakery"_s}, u"Change"_s},
    {"TwoLettersSwapped", u"recieve"_s, {u"receive"_s}, u"Change"_s},
    {"TwoSlipsInALongWord", u"pastrys"_s, {u"pastries"_s}, u"Change"_s},
    {"TwoSlipsInAShortWord", u"Kirk"_s, {u"Kirby"_s, u"Kick"_s}, u"Ignore"_s},
    {"ANameNothingLike", u"Kirkstall"_s, {u"Kirkcaldy"_s}, u"Ignore"_s},
    {"NothingSuggested", u"Headingley"_s, {}, u"Ignore"_s},
};

class SpellDialogDefault : public testing::TestWithParam<DefaultCase>
{
};

// Return changes the word only where the first suggestion is surely the word meant; otherwise it leaves the word.
TEST_P(SpellDialogDefault, IsChangeOnlyForASuggestionOneSlipAway)
{
    const DefaultCase& c = GetParam();
    SpellDialog dialog(c.word, c.suggestions);
    QString shown;
    for (QPushButton* button : dialog.findChildren<QPushButton*>()) {
        // The mnemonic sign is part of a button's text and has to go before comparing. With no
        // default button the text stays empty, which no case expects.
        if (button->isDefault())
            shown = button->text().remove(u'&');
    }
    EXPECT_EQ(shown, c.defaultButton);
    // Without suggestions the field is expected to hold the word itself, as for "Headingley".
    EXPECT_EQ(dialog.changeTo()->text(), c.suggestions.value(0, c.word)) << "the suggestion stays at hand";
}

INSTANTIATE_TEST_SUITE_P(SpellDialog, SpellDialogDefault, testing::ValuesIn(kDefaultCases), testsupport::CaseName{});

} // namespace
