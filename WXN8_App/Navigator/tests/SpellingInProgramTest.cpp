// The spelling check of the running program on the sample edition: the dictionary it checks with follows the user's
// language, falls back to the edition's, and is the plan's own once chosen in Tools, Options; what the spelling dialog
// offers to do with a word. Dictionaries and the thesaurus are small fixtures, the user's locale set by the test.
#include "ProgramInProcess.h"
#include "TopicEditorInProgram.h"
#include "TreeChartInProgram.h"

#include "WXN8_App/MenuBar/MenuBar.h"
#include "WXN8_App/Options/OptionDialog.h"
#include "WXN8_App/Options/PropsTopics.h"
#include "WXN8_App/PageView/EditTextWrapper.h"
#include "WXN8_App/PageView/TreeChartWrapper.h"
#include "WXN8_EditText/Dictionaries.h"
#include "WXN8_EditText/Spelling.h"
#include "WXN8_Treechart/control/NodeTextEditor.h"
#include "platform/commandbar/CommandBar.h"
#include "platform/commandbar/widgets/MenuBarView.h"
#include "platform/html/WebEngineSetup.h"
#include "platform/xml/XmlDocument.h"
#include "platform/xml/XmlNodeList.h"
#include "testsupport/CaseNames.h"
#include "testsupport/Fixtures.h"

#include <QtCore/QFileInfo>
#include <QtCore/QLocale>
#include <QtCore/QScopeGuard>
#include <QtWidgets/QApplication>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

const bool kSpellingInProgramEnginePrepared = (platform::html::prepareWebEngine(), true);
const QString kBritishText = u"<P>The colour of our organisation: a licenced centre</P>"_s;
const QStringList kBritishWords{u"colour"_s, u"organisation"_s, u"licenced"_s, u"centre"_s};

/** The user's locale and the fixture dictionaries for one test. */
struct SpellingMachine
{
    SpellingMachine(const char* locale)
    {
        QLocale::setDefault(QLocale(QString::fromLatin1(locale)));
        WXN8_EditText::Dictionaries::setFolders({testsupport::fixture(u"dictionaries"_s)},
                                                {testsupport::fixture(u"dictionaries"_s)});
        machine.registerEdition(u"SBP"_s, machine.sampleEdition());
    }
    ~SpellingMachine()
    {
        WXN8_EditText::Dictionaries::setFolders({}, {});
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    }
    shelltest::ShellMachine machine;
};

/** The id of the plan file's topic whose text holds the words. */
QString topicWithWords(const QString& plan, const QString& words)
{
    platform::xml::XmlDocument document;
    EXPECT_TRUE(document.load(plan));
    for (const auto& topic : document.documentElement().selectNodes(u"//topicitem"_s)) {
        if (topic.selectSingleNode(u"./text"_s).text().contains(words))
            return topic.attribute(u"id"_s);
    }
    return QString();
}

/** What the spelling dialog asked about a word, and what it offered. */
struct Asked
{
    QString word;
    QString changeTo;
    QString defaultButton;
};

/**
 * Tools, Spellcheck on the topic shown, every word the dialog asks about answered Ignore; what it asked. The question
 * whether to check the whole plan is answered No.
 */
QList<Asked> checkShownTopic(programtest::ProgramInProcess& program)
{
    auto* binding = programtest::topicHost(program)->EditTextWrap();
    binding->setQuestion([](const QString&, const QString&) { return false; });
    binding->setInformation([](const QString&, const QString&) {});
    auto* editor = programtest::topicEditor(program);
    editor->setMessageHandler([](const QString&, const QString&) {});
    QList<Asked> asked;
    editor->setDialogRunner([&](QDialog* dialog) {
        auto& spelling = *static_cast<WXN8_EditText::SpellDialog*>(dialog);
        Asked one{spelling.findChild<QLineEdit*>(u"notFound"_s)->text(), spelling.changeTo()->text(), QString()};
        for (QPushButton* button : spelling.findChildren<QPushButton*>()) {
            if (button->isDefault())
                one.defaultButton = button->text().remove(u'&');
        }
        asked << one;
        spelling.press(WXN8_EditText::SpellDialog::Ignore);
        return spelling.result();
    });
    auto* bar = qobject_cast<WXN8_App::MenuBar::MenuBar*>(program.window()->MenuBar());
    EXPECT_NE(bar, nullptr);
    if (bar)
        bar->menuStripView()->actionOf(u"Tools_Spellcheck"_s)->trigger();
    QApplication::processEvents();
    return asked;
}

QStringList wordsOf(const QList<Asked>& asked)
{
    QStringList words;
    for (const Asked& one : asked)
        words << one.word;
    return words;
}

struct LanguageCase
{
    const char* name;
    const char* locale;
    QStringList asked;
    QString dictionary;
};

const LanguageCase kLanguageCases[] = {
    {"TheBritishUsersDictionary", "en_GB", {}, u"en_GB.dic"_s},
    {"TheAmericanUsersDictionary", "en_US", kBritishWords, u"en_US.dic"_s},
    {"TheEditionsDictionaryForALanguageWithoutOne", "de_DE", kBritishWords, u"en_US.dic"_s},
    {"TheEditionsDictionaryWithoutALanguage", "C", kBritishWords, u"en_US.dic"_s},
};

class SpellingLanguage : public testing::TestWithParam<LanguageCase>
{
};

// "The colour of our organisation: a licenced centre" in a topic, Tools, Spellcheck: a British user's plan is
// checked in British English; where the user's language has no dictionary, in the edition's. The thesaurus, of
// which only the edition's language is installed, is the edition's for all.
TEST_P(SpellingLanguage, ChecksInTheUsersLanguageOrTheEditions)
{
    ASSERT_TRUE(kSpellingInProgramEnginePrepared);
    const LanguageCase& c = GetParam();
    SpellingMachine spelling(c.locale);
    const QString plan = programtest::planWithTexts(spelling.machine, u"british.sbp"_s, {kBritishText});
    programtest::ProgramInProcess program(spelling.machine);
    ASSERT_TRUE(program.open(plan));
    program.click(topicWithWords(plan, u"colour"_s));
    EXPECT_EQ(wordsOf(checkShownTopic(program)), c.asked);
    auto* editor = programtest::topicEditor(program);
    EXPECT_EQ(QFileInfo(editor->MainDictFile()).fileName(), c.dictionary);
    EXPECT_EQ(QFileInfo(editor->MainThesFile()).fileName(), u"th_en_US_v2.dat"_s);
}

INSTANTIATE_TEST_SUITE_P(SpellingInTheProgram,
                         SpellingLanguage,
                         testing::ValuesIn(kLanguageCases),
                         testsupport::CaseName{});

// A postcode in a topic is no misspelt word; a word the dictionary cannot place leaves Ignore the default, so that
// Return does not change it into another word; a slip of the keys keeps Change the default.
TEST(SpellingInTheProgram, APostcodeIsLeftAndOnlyASureSuggestionIsTheDefault)
{
    ASSERT_TRUE(kSpellingInProgramEnginePrepared);
    SpellingMachine spelling("en_US");
    const QString plan = programtest::planWithTexts(
        spelling.machine, u"postcode.sbp"_s, {u"<P>Our shop at LS2 7DJ in Kirkstall: the colour</P>"_s});
    programtest::ProgramInProcess program(spelling.machine);
    ASSERT_TRUE(program.open(plan));
    program.click(topicWithWords(plan, u"Kirkstall"_s));
    const QList<Asked> asked = checkShownTopic(program);
    ASSERT_EQ(wordsOf(asked), (QStringList{u"Kirkstall"_s, u"colour"_s}));
    EXPECT_EQ(asked[0].defaultButton, u"Ignore"_s);
    EXPECT_EQ(asked[1].defaultButton, u"Change"_s);
    EXPECT_EQ(asked[1].changeTo, u"color"_s);
}

// A check of the whole plan shows each text with a word the dictionary does not know, and passes over the others
// without showing them; every text counts as checked.
TEST(SpellingInTheProgram, TheWholePlanShowsOnlyTheTextsWithAWordToAskAbout)
{
    ASSERT_TRUE(kSpellingInProgramEnginePrepared);
    SpellingMachine spelling("en_US");
    const QString plan = programtest::planWithTexts(
        spelling.machine,
        u"whole.sbp"_s,
        {u"<P>Our shop repairs bicycles</P>"_s, u"<P></P>"_s, kBritishText, u"<P>Our shop at Leeds</P>"_s});
    programtest::ProgramInProcess program(spelling.machine);
    ASSERT_TRUE(program.open(plan));
    const QString first = topicWithWords(plan, u"bicycles"_s);
    program.click(first);
    auto* binding = programtest::topicHost(program)->EditTextWrap();
    binding->setQuestion([](const QString&, const QString&) { return true; });
    binding->setInformation([](const QString&, const QString&) {});
    QStringList asked;
    programtest::topicEditor(program)->setDialogRunner([&](QDialog* dialog) {
        auto& spelling = *static_cast<WXN8_EditText::SpellDialog*>(dialog);
        asked << spelling.findChild<QLineEdit*>(u"notFound"_s)->text();
        spelling.press(WXN8_EditText::SpellDialog::IgnoreAll);
        return spelling.result();
    });
    QStringList shown;
    int checked = 0;
    QObject::connect(binding, &WXN8_App::PageView::EditTextWrapper::SelectedItemChange, [&](const QVariant& id) {
        shown << id.toString();
    });
    QObject::connect(binding, &WXN8_App::PageView::EditTextWrapper::SpellCheckFinished, [&] { ++checked; });
    auto* bar = qobject_cast<WXN8_App::MenuBar::MenuBar*>(program.window()->MenuBar());
    ASSERT_NE(bar, nullptr);
    bar->menuStripView()->actionOf(u"Tools_Spellcheck"_s)->trigger();
    QApplication::processEvents();

    EXPECT_EQ(checked, qsizetype(binding->titleList().size())) << "every text item is checked once";
    const QStringList britishWords = asked.mid(asked.indexOf(kBritishWords.first()), kBritishWords.size());
    EXPECT_EQ(britishWords, kBritishWords) << asked.join(u',').toStdString();
    EXPECT_TRUE(shown.contains(topicWithWords(plan, u"colour"_s)));
    // The texts whose words are all known, and the empty one, are not shown; the cover and legal pages hold words
    // the small dictionary does not know.
    platform::xml::XmlDocument document;
    ASSERT_TRUE(document.load(plan));
    for (const auto& topic : document.documentElement().selectNodes(u"//topicitem"_s)) {
        const QString text = topic.selectSingleNode(u"./text"_s).text();
        const QString id = topic.attribute(u"id"_s);
        if (id != first && (text.isEmpty() || text == u"<P></P>" || text.contains(u"Leeds"_s))) {
            EXPECT_FALSE(shown.contains(id)) << id.toStdString();
        }
    }
}

struct WholePlanQuestionCase
{
    const char* name;
    bool orgChart; // the organisation chart shown, else a topic
    const char* question;
};

const WholePlanQuestionCase kWholePlanQuestions[] = {
    {"OverATopic", false, "Do you want to check the spelling for all of the topics in this plan?"},
    {"OverTheOrganisationChart", true, "Do you want to check spelling for your entire plan document?"},
};

class WholePlanQuestion : public testing::TestWithParam<WholePlanQuestionCase>
{
};

// Tools, Spellcheck over a topic, or the spell-check button of the organisation chart's description, asks in the
// program's own box titled "Spellcheck" with a question icon whether to check the whole plan, with Yes and No, Yes the
// default; No checks the text shown alone.
TEST_P(WholePlanQuestion, IsAskedWithYesAndNo)
{
    ASSERT_TRUE(kSpellingInProgramEnginePrepared);
    const WholePlanQuestionCase& c = GetParam();
    SpellingMachine spelling("en_US");
    const QString plan = programtest::planWithTexts(spelling.machine, u"question.sbp"_s, {kBritishText});
    programtest::TreeChartProgram program(spelling.machine);
    WXN8_EditText::EditText* editor = nullptr;
    if (c.orgChart) {
        ASSERT_TRUE(program.showChart(plan));
        editor = program.editor()->EditText()->editor();
    } else {
        ASSERT_TRUE(program.open(plan));
        program.click(topicWithWords(plan, u"colour"_s));
        editor = programtest::topicEditor(program);
    }
    editor->setMessageHandler([](const QString&, const QString&) {});
    editor->setDialogRunner([](QDialog* dialog) {
        auto& words = *static_cast<WXN8_EditText::SpellDialog*>(dialog);
        words.press(WXN8_EditText::SpellDialog::IgnoreAll);
        return words.result();
    });
    int shownElsewhere = 0;
    if (c.orgChart)
        QObject::connect(program.host()->binding(),
                         &WXN8_App::PageView::TreeChartWrapper::SelectedItemChange,
                         [&] { ++shownElsewhere; });
    else
        QObject::connect(programtest::topicHost(program)->EditTextWrap(),
                         &WXN8_App::PageView::EditTextWrapper::SelectedItemChange,
                         [&] { ++shownElsewhere; });
    auto* bar = qobject_cast<WXN8_App::MenuBar::MenuBar*>(program.window()->MenuBar());
    ASSERT_NE(bar, nullptr);
    const programtest::ProgramsBox box = programtest::answeredNo(program, [&] {
        // The chart's check starts at the spell-check button of its description's tool bar.
        if (c.orgChart)
            editor->DoAction(u"Spellcheck"_s);
        else
            bar->menuStripView()->actionOf(u"Tools_Spellcheck"_s)->trigger();
    });
    ASSERT_TRUE(box.shown);
    EXPECT_EQ(box.title, u"Spellcheck"_s);
    EXPECT_EQ(box.text, QString::fromLatin1(c.question));
    EXPECT_EQ(box.buttons, QMessageBox::Yes | QMessageBox::No);
    EXPECT_EQ(box.byDefault, QMessageBox::Yes);
    EXPECT_EQ(box.icon, QMessageBox::Question);
    EXPECT_EQ(shownElsewhere, 0) << "No checks the text shown alone";
}

INSTANTIATE_TEST_SUITE_P(SpellingInTheProgram,
                         WholePlanQuestion,
                         testing::ValuesIn(kWholePlanQuestions),
                         testsupport::CaseName{});

/** Tools, Options, Text Options with the dialog handed to `use`. */
void textOptions(programtest::ProgramInProcess& program,
                 const std::function<void(WXN8_App::Options::OptionDialog&)>& use)
{
    programtest::DialogPrompts options;
    options.use = [&](QDialog& dialog) { use(static_cast<WXN8_App::Options::OptionDialog&>(dialog)); };
    WXN8_App::ShellPrompts::install(&options);
    auto* bar = qobject_cast<WXN8_App::MenuBar::MenuBar*>(program.window()->MenuBar());
    ASSERT_NE(bar, nullptr);
    bar->OnMenuOpen(&bar->menuStrip().item(u"Desktop_Tools"_s));
    bar->OnCommand(&bar->menuStrip().item(u"Options_Topics"_s), true);
    WXN8_App::ShellPrompts::install(&program.prompts);
    EXPECT_EQ(options.asked, QStringList{u"frmPropsTopics"_s});
}

// A British user chooses American English for the plan in Tools, Options: the plan is checked in it at once, and
// again once saved and opened anew, and the options show it.
TEST(SpellingInTheProgram, ADictionaryChosenInTheOptionsIsKeptWithThePlan)
{
    ASSERT_TRUE(kSpellingInProgramEnginePrepared);
    SpellingMachine spelling("en_GB");
    const QString plan = programtest::planWithTexts(spelling.machine, u"chosen.sbp"_s, {kBritishText});
    {
        programtest::ProgramInProcess program(spelling.machine);
        ASSERT_TRUE(program.open(plan));
        program.click(topicWithWords(plan, u"colour"_s));
        ASSERT_EQ(wordsOf(checkShownTopic(program)), QStringList());
        QStringList offered;
        textOptions(program, [&](WXN8_App::Options::OptionDialog& dialog) {
            auto* page = qobject_cast<WXN8_App::Options::PropsTopics*>(dialog.page());
            ASSERT_NE(page, nullptr);
            QComboBox* list = page->findChild<QComboBox*>(u"cboDictionary"_s);
            ASSERT_NE(list, nullptr);
            for (int i = 0; i < list->count(); ++i)
                offered << list->itemText(i);
            EXPECT_EQ(list->currentText(), u"British English"_s) << "the dictionary in use";
            list->setCurrentIndex(list->findText(u"American English"_s));
            dialog.okButton()->click();
        });
        EXPECT_EQ(offered, (QStringList{u"British English"_s, u"American English"_s}));
        EXPECT_EQ(wordsOf(checkShownTopic(program)), kBritishWords);
        ASSERT_TRUE(program.app->SavePlan(QString(), true));
    }
    programtest::ProgramInProcess program(spelling.machine);
    ASSERT_TRUE(program.open(plan));
    program.click(topicWithWords(plan, u"colour"_s));
    EXPECT_EQ(wordsOf(checkShownTopic(program)), kBritishWords);
    QString shown;
    textOptions(program, [&](WXN8_App::Options::OptionDialog& dialog) {
        shown = dialog.page()->findChild<QComboBox*>(u"cboDictionary"_s)->currentText();
        dialog.cancelButton()->click();
    });
    EXPECT_EQ(shown, u"American English"_s);
}

// The descriptions of an organisation chart's boxes are checked with the plan's dictionary as well: the user's
// language's, then the one chosen in Tools, Options.
TEST(SpellingInTheProgram, TheOrganisationChartFollowsThePlansDictionary)
{
    ASSERT_TRUE(kSpellingInProgramEnginePrepared);
    SpellingMachine spelling("en_GB");
    const QString plan = programtest::planWithTexts(spelling.machine, u"chart.sbp"_s, {kBritishText});
    programtest::TreeChartProgram program(spelling.machine);
    ASSERT_TRUE(program.showChart(plan));
    WXN8_EditText::EditText* description = program.editor()->EditText()->editor();
    EXPECT_EQ(QFileInfo(description->MainDictFile()).fileName(), u"en_GB.dic"_s);
    textOptions(program, [&](WXN8_App::Options::OptionDialog& dialog) {
        auto* list = dialog.page()->findChild<QComboBox*>(u"cboDictionary"_s);
        list->setCurrentIndex(list->findText(u"American English"_s));
        dialog.okButton()->click();
    });
    EXPECT_EQ(QFileInfo(description->MainDictFile()).fileName(), u"en_US.dic"_s);
}

} // namespace
