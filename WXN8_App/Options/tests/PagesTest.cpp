/*
 * Tests the option pages for the desktop, tables, topics, charts, tree charts and printing. The
 * usual path is to hand a page its plan with setData, call Init to load it and add missing
 * defaults, change controls, call Save and read back what was stored. The desktop page has no plan
 * and uses the user settings, which are redirected to a temporary folder. Several tests check when
 * a question is asked, since a page may ask on a tab change as well as on Save. Screenshots are
 * taken one tab at a time, because the fit check looks at the window as it is laid out at that
 * moment.
 */
#include "OptionsFixture.h"

#include "testsupport/CaseNames.h"
#include "testsupport/EventLoop.h"

#include "WXN8_App/Helper/AppTexts.h"
#include "WXN8_App/Library/LibraryWidgets.h"
#include "WXN8_App/Options/CellFormatPage.h"
#include "WXN8_App/Options/OptionDialog.h"
#include "WXN8_App/Options/ParagraphPage.h"
#include "WXN8_App/Options/PropsCharts.h"
#include "WXN8_App/Options/PropsDesktop.h"
#include "WXN8_App/Options/PropsPrinting.h"
#include "WXN8_App/Options/PropsTables.h"
#include "WXN8_App/Options/PropsTopics.h"
#include "WXN8_App/Shell/ShellPrompts.h"
#include "common/AppGlobal.h"
#include "common/ResourcesGlobal.h"

#include <QtGui/QImage>
#include <QtTest/QTest>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QRadioButton>
#include <QtWidgets/QTabBar>
#include <QtWidgets/QTabWidget>
#include <QtWidgets/QTextBrowser>

#include <algorithm>

using namespace Qt::Literals::StringLiterals;
using namespace WXN8_App::Options;
using namespace optionstest;
using WXN8_PlanData::prefCharts;
using WXN8_PlanData::prefOrgCharts;
using WXN8_PlanData::prefPrinting;
using WXN8_PlanData::prefStrategyPyramids;
using WXN8_PlanData::prefTables;
using WXN8_PlanData::prefTopics;

namespace {

/** Clicks a tab as the user does: the page's checks run before the tab changes. */
void clickTab(QTabWidget* tabs, int index)
{
    // setCurrentIndex does not emit tabBarClicked, so the signal is sent by hand. It has to come
    // first, while the old tab is still the current one.
    emit tabs->tabBarClicked(index);
    tabs->setCurrentIndex(index);
}

// Program options -------------------------------------------------------------------------------------------

class ProgramOptions : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The settings folder is given by this environment variable, which is shared by the whole
        // process; the old value is kept for TearDown to put back.
        saved = qgetenv("WXN8_USER_SETTINGS");
        qputenv("WXN8_USER_SETTINGS", folder.path().toUtf8());
    }
    void TearDown() override { qputenv("WXN8_USER_SETTINGS", saved); }
    QString value(const QString& name) const
    {
        // The fallback "(none)" tells a setting that was not written from one stored as empty
        // text.
        return common::AppGlobal::GetSetting(true, QString(), name, u"(none)"_s);
    }

    QTemporaryDir folder;
    QByteArray saved;
};

// The default font as the instructions draw it: Verdana where the system has it, else the family in its place.
QString defaultFont()
{
    return WXN8_App::Library::InstalledFontFamily(u"Verdana"_s);
}

TEST_F(ProgramOptions, OpensWithTheDefaultsAndWritesNothingUntilChanged)
{
    PropsDesktop page;
    page.Init(nullptr);
    EXPECT_TRUE(page.findChild<QCheckBox*>(u"chkAutoSave"_s)->isChecked());
    EXPECT_EQ(page.findChild<QLineEdit*>(u"txtInterval"_s)->text(), u"10"_s);
    EXPECT_EQ(page.findChild<FontPage*>()->description(), defaultFont() + u", Normal, 10pt"_s);
    EXPECT_FALSE(page.Dirty());
    page.Save();
    // The defaults are just shown here. Unlike the pages that work on a plan, this one does not
    // store them on Init, and Save on an unchanged page writes nothing.
    EXPECT_EQ(value(u"AutoSave"_s), u"(none)"_s);
    EXPECT_EQ(value(u"FontName"_s), u"(none)"_s);
}

/** Records the program's messages by id and text. */
class RecordedPrompts : public WXN8_App::ShellPrompts
{
public:
    void Message(const QString& id, const QString& text, Icon) override { said << id + u": "_s + text; }
    // Every question is answered Yes and not recorded, so said holds messages alone.
    bool Question(const QString&, const QString&) override { return true; }
    WXN8_App::FirstRunAnswers FirstRun(bool, bool) override { return {}; }

    QStringList said;
};

// A negative backup interval is refused with a word when the box is left, and the interval stays as it was.
TEST_F(ProgramOptions, ANegativeIntervalIsRefusedWithAMessageAndTheOldOneKept)
{
    WXN8_App::appResources().setLibraryFolder(testsupport::built(u"WXN8_App"_s));
    RecordedPrompts prompts;
    WXN8_App::ShellPrompts::install(&prompts);
    PropsDesktop page;
    page.Init(nullptr);
    auto* box = page.findChild<QLineEdit*>(u"txtInterval"_s);
    box->selectAll();
    QTest::keyClicks(box, u"-5"_s);
    QTest::keyClick(box, Qt::Key_Return);
    // Return puts the old interval back at once, but the message waits for the event loop. Saying
    // it during the key event would open a message while the box is still handling the key.
    EXPECT_TRUE(prompts.said.isEmpty()) << "said once the key that ended the edit is over";
    EXPECT_EQ(box->text(), u"10"_s);
    ASSERT_TRUE(testsupport::loopUntil([&] { return !prompts.said.isEmpty(); }));
    // Leaving the box for the message says nothing more.
    QLineEdit other(&page);
    // The second box lives on the stack with page as its parent. It is declared after page and so
    // destroyed first, otherwise page would delete it as a child.
    other.setFocus();
    testsupport::turnEventLoop();
    // The installed pointer refers to a local object, so it is taken out before the test ends; the
    // recorded texts stay readable.
    WXN8_App::ShellPrompts::install(nullptr);
    ASSERT_EQ(prompts.said.size(), 1);
    EXPECT_TRUE(prompts.said.first().startsWith(
        u"prompt_negativeinterval: Type the backup interval as a number of minutes, 0 or more"_s))
        << prompts.said.first().toStdString();
    page.Save();
    // The setting now reads 10 and not "(none)", so Save did write: the refused edit still counts
    // as a change, but with the old value.
    EXPECT_EQ(value(u"AutoSaveInterval"_s), u"10"_s);
}

// Typed and saved without leaving the box, a negative interval is not written either.
TEST_F(ProgramOptions, ANegativeIntervalSavedWithoutLeavingTheBoxKeepsTheOldOne)
{
    common::AppGlobal::SaveSetting(true, QString(), u"AutoSaveInterval"_s, u"25"_s);
    PropsDesktop page;
    page.Init(nullptr);
    auto* box = page.findChild<QLineEdit*>(u"txtInterval"_s);
    box->selectAll();
    QTest::keyClicks(box, u"-5"_s);
    // No Return and no change of focus came before this, so the check made on leaving the box has
    // not run and Save has to turn the value down itself. The stored 25 differs from the default
    // of 10, which shows that the old value was kept and not the default put in.
    page.Save();
    EXPECT_EQ(value(u"AutoSaveInterval"_s), u"25"_s);
}

TEST_F(ProgramOptions, ClearingTheBoxDisablesTheIntervalAndOkStoresItOff)
{
    common::AppGlobal::SaveSetting(true, QString(), u"AutoSaveInterval"_s, u"25"_s);
    common::AppGlobal::SaveSetting(true, QString(), u"FontSize"_s, u"10.5"_s);
    PropsDesktop page;
    page.Init(nullptr);
    // A stored 10.5 points opens as 10: halves go to the even neighbour.
    EXPECT_EQ(page.findChild<FontPage*>()->description(), defaultFont() + u", Normal, 10pt"_s);
    // One click must give one signal, although it both changes the setting and disables the
    // interval box.
    int events = 0;
    QObject::connect(&page, &PropsDesktop::DirtyChanged, [&] { ++events; });
    page.findChild<QCheckBox*>(u"chkAutoSave"_s)->click();
    EXPECT_FALSE(page.findChild<QLineEdit*>(u"txtInterval"_s)->isEnabled());
    EXPECT_EQ(events, 1);
    page.Save();
    EXPECT_EQ(value(u"AutoSave"_s), u"0"_s);
    // Switching the backup off keeps its interval, so 25 is there again when it is switched on.
    // The font size is written as the page shows it, so the stored 10.5 becomes 10.
    EXPECT_EQ(value(u"AutoSaveInterval"_s), u"25"_s);
    EXPECT_EQ(value(u"FontName"_s), defaultFont());
    EXPECT_EQ(value(u"FontSize"_s), u"10"_s);
    EXPECT_FALSE(page.Dirty());
}

TEST_F(ProgramOptions, ScreenshotOfTheDialog)
{
    OptionDialog dialog(new PropsDesktop);
    dialog.setWindowTitle(u"Desktop Options"_s);
    static_cast<PropsDesktop*>(dialog.page())->Init(nullptr);
    screenshot(dialog, u"frmPropsDesktop"_s);
    static_cast<QTabWidget*>(dialog.page()->findChild<QTabWidget*>())->setCurrentIndex(1);
    screenshot(dialog, u"frmPropsDesktop-other"_s);
}

// Table options ---------------------------------------------------------------------------------------------

class TableOptions : public PlanFixture
{
};

TEST_F(TableOptions, InitStoresTheMissingDefaultsAndOkWithoutChangesWritesNothing)
{
    // With the whole group gone, each option read below must have been added by Init.
    removeGroup(prefTables);
    PropsTables page;
    page.setData(data());
    page.Init();
    EXPECT_EQ(option(prefTables, u"showrowheading"_s), u"True"_s);
    EXPECT_EQ(option(prefTables, u"currencysymbol"_s), u"$"_s);
    EXPECT_EQ(option(prefTables, u"tablefont"_s), u"Verdana"_s);
    // Without a workbook the default data-entry format is empty text.
    EXPECT_EQ(option(prefTables, u"entrycellformat2"_s), QString());
    EXPECT_FALSE(page.Dirty());
    page.Save();
    EXPECT_TRUE(questions.isEmpty());
    EXPECT_EQ(option(prefTables, u"lockcolumnheaders"_s), u"True"_s);
}

struct CurrencyCase
{
    const char* name;
    const char* stored;
    const char* system;
    int count;         // entries offered
    const char* last;  // the last entry
    const char* shown; // the entry selected
};

// The fixed list has eight symbols and ends with R. A stored or system symbol that is not among
// them adds a ninth entry at the end, as CHF does; DM is left out, so the count stays 8. In the
// last row the stored £ is one of the fixed symbols, so it is selected without being added.
const CurrencyCase kCurrencies[] = {
    {"StoredSymbolIsAddedAndSelected", "CHF", "$", 9, "CHF", "CHF"},
    {"RetiredSystemSymbolIsNotOffered", "$", "DM", 8, "R", "$"},
    {"OtherSystemSymbolIsOffered", "£", "CHF", 9, "CHF", "£"},
};

class CurrencyList : public TableOptions, public ::testing::WithParamInterface<CurrencyCase>
{
};

TEST_P(CurrencyList, OffersTheFixedSymbolsThenTheSystemsThenTheStoredOne)
{
    PropsTables::setSystemCurrencySymbol(QString::fromUtf8(GetParam().system));
    setOption(prefTables, u"currencysymbol"_s, QString::fromUtf8(GetParam().stored));
    PropsTables page;
    page.setData(data());
    page.Init();
    // The system symbol is static and would carry over into later tests. It is put back once Init
    // has built the list, and before the checks.
    PropsTables::setSystemCurrencySymbol(u"$"_s);
    EXPECT_EQ(page.currencyList()->count(), GetParam().count);
    EXPECT_EQ(page.currencyList()->itemText(page.currencyList()->count() - 1), QString::fromUtf8(GetParam().last));
    EXPECT_EQ(page.currencyList()->currentText(), QString::fromUtf8(GetParam().shown));
}

INSTANTIATE_TEST_SUITE_P(TableOptions, CurrencyList, ::testing::ValuesIn(kCurrencies), testsupport::CaseName{});

TEST_F(TableOptions, ANewCurrencyIsAskedForOnTheTabChangeAndAgainAtOk)
{
    PropsTables::setSystemCurrencySymbol(u"$"_s);
    setOption(prefTables, u"currencysymbol"_s, u"$"_s);
    PropsTables page;
    page.setData(data());
    page.Init();
    const int euro = page.currencyList()->findText(u"€"_s);
    page.currencyList()->setCurrentIndex(euro);
    // QComboBox emits activated when the user picks an entry but not on setCurrentIndex, so the
    // signal is sent by hand.
    emit page.currencyList()->activated(euro);
    // No does not hold up the tab change, but the plan keeps its old symbol. The new one stays
    // selected on the page, so Save asks again under another title, and Yes then stores it.
    answers = {false};
    clickTab(page.tabs(), 3);
    ASSERT_EQ(questions.size(), 1);
    EXPECT_EQ(questions.first(),
              u"Your Currency Format has changed: Do you want to apply the currency format to all your charts and "
              u"tables?"_s);
    EXPECT_EQ(page.tabs()->currentIndex(), 3);
    EXPECT_EQ(option(prefTables, u"currencysymbol"_s), u"$"_s);

    answers = {true};
    page.Save();
    ASSERT_EQ(questions.size(), 2);
    EXPECT_TRUE(questions.last().startsWith(u"Apply Currency Format: "_s));
    EXPECT_EQ(option(prefTables, u"currencysymbol"_s), u"€"_s);

    // Picking the symbol the page loaded asks nothing.
    const int dollar = page.currencyList()->findText(u"$"_s);
    page.currencyList()->setCurrentIndex(dollar);
    emit page.currencyList()->activated(dollar);
    clickTab(page.tabs(), 0);
    EXPECT_EQ(questions.size(), 2);
}

TEST_F(TableOptions, ScreenshotsOfTheFourTabs)
{
    OptionDialog dialog(new PropsTables);
    dialog.setWindowTitle(u"Table Options"_s);
    auto* page = static_cast<PropsTables*>(dialog.page());
    page->setData(data());
    page->Init();
    for (int tab = 0; tab < 4; ++tab) {
        page->tabs()->setCurrentIndex(tab);
        screenshot(dialog, u"frmPropsTables-"_s + QString::number(tab));
    }
}

/** The red pixels of the picture and the longest unbroken row of them. */
struct RedInk
{
    int pixels = 0;
    int longestRow = 0;
};

RedInk redInk(const QImage& image)
{
    RedInk ink;
    for (int y = 0; y < image.height(); ++y) {
        int run = 0;
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            // The limits let slightly blended pixels count as red: (200, 100, 100) does, (255,
            // 128, 128) does not. Any other pixel sets the run back to 0, so a row of two red, one
            // white and one red pixel adds 3 to pixels and gives a longest run of 2.
            run = c.red() > 150 && c.green() < 110 && c.blue() < 110 ? run + 1 : 0;
            ink.pixels += run > 0 ? 1 : 0;
            ink.longestRow = std::max(ink.longestRow, run);
        }
    }
    return ink;
}

struct EffectCase
{
    const char* name;
    bool strike;
};

const EffectCase kEffects[] = {{"ColourOnly", false}, {"ColourAndStrikeThrough", true}};

// TableOptions already derives from Test, so the parameter is mixed in through WithParamInterface.
class DataEntryFontEffects : public TableOptions, public ::testing::WithParamInterface<EffectCase>
{
};

TEST_P(DataEntryFontEffects, TheFontDialogsChoiceReachesTheCellFormatAndTheSample)
{
    OptionDialog dialog(new PropsTables);
    auto* page = static_cast<PropsTables*>(dialog.page());
    page->setData(data());
    page->Init();
    clickTab(page->tabs(), 2);
    dialog.show();
    CellFormatPage* cells = page->cellFormatPage();
    auto* sample = cells->findChild<QWidget*>(u"F1Book1"_s);
    ASSERT_NE(sample, nullptr);
    // The sample must start without red, or the red counted later would prove nothing about the
    // chosen colour.
    EXPECT_EQ(redInk(sample->grab().toImage()).pixels, 0);

    // The click does not return until the font dialog is closed, so the second function works the
    // dialog while the click is still waiting.
    const bool answered = answerModal([&] { cells->findChild<QPushButton*>(u"cmdModifyFont"_s)->click(); },
                                      [&](QDialog& font) {
                                          auto* strike = font.findChild<QCheckBox*>(u"chkStrikeout"_s);
                                          auto* color = font.findChild<QComboBox*>(u"cboFontColor"_s);
                                          if (!strike || !color) {
                                              ADD_FAILURE() << "the font dialog offers no effects";
                                              // The dialog has to be closed on this path too,
                                              // otherwise the click that opened it would not
                                              // return.
                                              font.reject();
                                              return;
                                          }
                                          EXPECT_FALSE(strike->isHidden());
                                          EXPECT_FALSE(color->isHidden());
                                          strike->setChecked(GetParam().strike);
                                          // Red sits in the lowest byte of these colour numbers,
                                          // so 0x0000FF is pure red. The same number is stored as
                                          // decimal 255, which the last check looks for.
                                          color->setCurrentIndex(color->findData(0x0000FFu));
                                          font.findChild<QPushButton*>(u"cmdOK"_s)->click();
                                      });
    ASSERT_TRUE(answered);

    const auto format = cells->CellFormatObject();
    EXPECT_EQ(format.values().fontColor, 0x0000FFu);
    EXPECT_EQ(format.values().strikeout, GetParam().strike);
    EXPECT_TRUE(page->Dirty());
    // The sample is drawn in red; struck through, one red line runs across the whole text.
    const QImage shown = sample->grab().toImage();
    testsupport::saveScreenshot(*sample, u"PropsFont_DataEntry-"_s + QString::fromUtf8(GetParam().name));
    const RedInk ink = redInk(shown);
    EXPECT_GT(ink.pixels, 30);
    // Letters alone give short red runs, under 15 pixels, while the line through the text gives
    // one of at least 30. The gap between the two limits leaves room for differences between
    // fonts.
    if (GetParam().strike)
        EXPECT_GE(ink.longestRow, 30);
    else
        EXPECT_LT(ink.longestRow, 15);
    // The colour is kept with the table options; strike-through is not part of the stored element.
    page->Save();
    EXPECT_TRUE(option(prefTables, u"entrycellformat2"_s).contains(u" color=\"255\""_s))
        << option(prefTables, u"entrycellformat2"_s).toStdString();
}

INSTANTIATE_TEST_SUITE_P(TableOptions, DataEntryFontEffects, ::testing::ValuesIn(kEffects), testsupport::CaseName{});

// Topic text options ----------------------------------------------------------------------------------------

class TopicOptions : public PlanFixture
{
};

TEST_F(TopicOptions, InitStoresBothDefaultsAndOkWithoutChangesAsksNothing)
{
    removeGroup(prefTopics);
    PropsTopics page;
    page.setData(data());
    page.Init();
    EXPECT_EQ(option(prefTopics, u"formatParagraph"_s), ParagraphPage().Serialize());
    // The default font is stored as empty text, while the paragraph default is the full text that
    // an untouched ParagraphPage produces.
    EXPECT_EQ(option(prefTopics, u"defaultfont"_s), QString());
    page.Save();
    EXPECT_TRUE(questions.isEmpty());
}

TEST_F(TopicOptions, AChangedFontIsWrittenAndAskedForOnce)
{
    PropsTopics page;
    page.setData(data());
    page.Init();
    QFont georgia(u"Georgia"_s);
    georgia.setPointSizeF(11);
    nextFont = georgia;
    // modifyFont gets its font from the fixture's chooser, so nextFont has to be set before this
    // call.
    page.fontPage()->modifyFont();
    answers = {false};
    page.Save();
    EXPECT_EQ(questions,
              QStringList{u"Your Font Settings have changed: Do you want to apply the new font formatting to every "
                          u"topic in your plan?"_s});
    // The answer was No, yet the font is stored: the question is about applying it to the existing
    // topics, not about keeping it as the default.
    EXPECT_TRUE(option(prefTopics, u"defaultfont"_s).startsWith(u"<fontformat name=\"Georgia\" ptsize=\"11\""_s));
    EXPECT_EQ(option(prefTopics, u"formatParagraph"_s), page.paragraphPage()->Serialize());
}

TEST_F(TopicOptions, AParagraphChangeIsAskedForWithItsTabInViewWhenTheTabChanges)
{
    PropsTopics page;
    page.setData(data());
    page.Init();
    page.paragraphPage()->findChild<QComboBox*>(u"cboLineSpacing"_s)->setCurrentIndex(2);
    int tabAsked = -1;
    // Replaces the fixture's hook in order to note which tab is in front when the question comes.
    // It refers to locals of this test; TearDown removes it, and nothing may ask a question
    // between the two.
    setOptionQuestion([&](const QString& title, const QString&) {
        questions << title;
        tabAsked = page.tabs()->currentIndex();
        return false;
    });
    clickTab(page.tabs(), 1);
    EXPECT_EQ(questions, QStringList{u"Your General formatting has changed"_s});
    // The question comes while tab 0 is still in front, so the user sees the settings it is about;
    // the tab changes after the answer.
    EXPECT_EQ(tabAsked, 0);
    EXPECT_EQ(page.tabs()->currentIndex(), 1);
    page.Save();
    // Save does not repeat a question already answered on the tab change, unlike the currency
    // question of the table options. The paragraph format is stored despite the No.
    EXPECT_EQ(questions.size(), 1);
    EXPECT_TRUE(option(prefTopics, u"formatParagraph"_s).contains(u"LINE-HEIGHT: 200%"_s));
}

TEST_F(TopicOptions, ScreenshotsOfBothTabs)
{
    OptionDialog dialog(new PropsTopics);
    dialog.setWindowTitle(u"Text Options"_s);
    auto* page = static_cast<PropsTopics*>(dialog.page());
    page->setData(data());
    page->Init();
    screenshot(dialog, u"frmPropsTopics-0"_s);
    page->tabs()->setCurrentIndex(1);
    screenshot(dialog, u"frmPropsTopics-1"_s);
}

// Chart and tree chart options -------------------------------------------------------------------------------

class ChartOptions : public PlanFixture
{
};

TEST_F(ChartOptions, DefaultsAreStoredAndADirtyPageWritesAllFive)
{
    removeGroup(prefCharts);
    PropsCharts page;
    page.setData(data());
    page.Init();
    EXPECT_EQ(option(prefCharts, u"charts3D"_s), u"True"_s);
    EXPECT_EQ(option(prefCharts, u"fontchartlegend"_s), FontPage::GetInitFontXML(u"Arial"_s, 9));
    // Choosing the other option and then the first one again ends with the value the page started
    // from. The page is dirty all the same, because a change counts even when it is undone.
    page.findChild<QRadioButton*>(u"optDimensions0"_s)->click();
    page.findChild<QRadioButton*>(u"optDimensions1"_s)->click();
    EXPECT_TRUE(page.Dirty());
    page.Save();
    EXPECT_EQ(option(prefCharts, u"charts3D"_s), u"True"_s);
    // The attribute is matched as it is spelled in the stored element, so changing the spelling on
    // one side alone breaks this check.
    for (const char16_t* key : {u"fontcharttitle", u"fontchartlegend", u"fontchartxlabels", u"fontchartylabels"})
        EXPECT_TRUE(option(prefCharts, QString::fromUtf16(key)).contains(u"strickthru="_s))
            << QString::fromUtf16(key).toStdString();
    OptionDialog dialog(new PropsCharts);
    static_cast<PropsCharts*>(dialog.page())->setData(data());
    static_cast<PropsCharts*>(dialog.page())->Init();
    dialog.setWindowTitle(u"Chart Options"_s);
    screenshot(dialog, u"frmPropsCharts-0"_s);
    dialog.page()->findChild<QTabWidget*>(u"SSTab1"_s)->setCurrentIndex(1);
    screenshot(dialog, u"frmPropsCharts-1"_s);
}

struct TreeCase
{
    const char* name;
    int mode;
    WXN8_PlanData::PreferencesEnum group;
    const char* key; // empty: nothing written
};

// The mode decides which group gets the font. For any other mode nothing is stored, and the group
// in that row is not looked at.
const TreeCase kTreeCases[] = {{"OrganisationCharts", 15, prefOrgCharts, "defaultFontOrgchart"},
                               {"StrategyPyramids", 16, prefStrategyPyramids, "defaultFontPyramid"},
                               {"AnyOtherMode", 12, prefOrgCharts, ""}};

class TreeChartOptions : public PlanFixture, public ::testing::WithParamInterface<TreeCase>
{
};

TEST_P(TreeChartOptions, WritesOnlyTheFontOfItsKind)
{
    removeGroup(prefOrgCharts);
    removeGroup(prefStrategyPyramids);
    PropsTreechart page;
    page.setData(data());
    page.Init(GetParam().mode);
    nextFont = QFont(u"Georgia"_s, 14);
    page.fontPage()->modifyFont();
    page.Save();
    const QString key = QString::fromUtf8(GetParam().key);
    // Both groups were emptied at the start, so the sum shows a font written to the wrong group as
    // well as one written twice. It also shows that Init adds no defaults for these pages.
    const int stored =
        data()->OtherSettings()->Count(prefOrgCharts) + data()->OtherSettings()->Count(prefStrategyPyramids);
    if (key.isEmpty()) {
        EXPECT_EQ(stored, 0);
    } else {
        EXPECT_EQ(stored, 1);
        EXPECT_TRUE(option(GetParam().group, key).contains(u"Georgia"_s));
    }
}

INSTANTIATE_TEST_SUITE_P(TreeChartOptions, TreeChartOptions, ::testing::ValuesIn(kTreeCases), testsupport::CaseName{});

// Print options ---------------------------------------------------------------------------------------------

class PrintOptions : public PlanFixture
{
};

TEST_F(PrintOptions, APlanWithoutPrintOptionsGetsEveryDefaultAndOkWritesNothingMore)
{
    removeGroup(prefPrinting);
    PropsPrinting page;
    page.setData(data());
    page.Init();
    EXPECT_EQ(option(prefPrinting, u"includetoc"_s), u"True"_s);
    EXPECT_EQ(option(prefPrinting, u"includequarters"_s), u"False"_s);
    // The default is stored as 1.0 but shown as 1.00 with an inch mark. The last check reads 1.0
    // again, so showing the value neither marks the page as changed nor writes the shown form
    // back.
    EXPECT_EQ(option(prefPrinting, u"margintop"_s), u"1.0"_s);
    EXPECT_EQ(option(prefPrinting, u"defaultTableStyle"_s), QString());
    EXPECT_EQ(page.margin(0)->text(), u"1.00\""_s);
    EXPECT_EQ(option(prefPrinting, u"fonttoc"_s), FontPage::GetInitFontXML(u"Times New Roman"_s, 10));
    const int stored = data()->OtherSettings()->Count(prefPrinting);
    page.Save();
    EXPECT_EQ(data()->OtherSettings()->Count(prefPrinting), stored);
    EXPECT_EQ(option(prefPrinting, u"margintop"_s), u"1.0"_s);
}

TEST_F(PrintOptions, QuartersWithoutYearsShowMonthsOnlyAndAreWrittenSo)
{
    // Quarters without years is a pair the list cannot show, so it opens as months only. Saving
    // then stores what is shown, and includequarters turns from True to False.
    setOption(prefPrinting, u"includeyears"_s, false);
    setOption(prefPrinting, u"includequarters"_s, true);
    setOption(prefPrinting, u"includetoc"_s, false);
    PropsPrinting page;
    page.setData(data());
    page.Init();
    EXPECT_EQ(page.appendixOptions()->currentText(), u"Print Months Only"_s);
    // The box for tables and charts in the contents depends on the contents box, so it is disabled
    // while includetoc is off and comes back with the click.
    EXPECT_FALSE(page.box(u"chkTOCTablesCharts"_s)->isEnabled());
    page.box(u"chkTOC"_s)->click();
    EXPECT_TRUE(page.box(u"chkTOCTablesCharts"_s)->isEnabled());
    page.margin(1)->setText(u"2.5"_s);
    page.Save();
    EXPECT_EQ(option(prefPrinting, u"includeyears"_s), u"False"_s);
    EXPECT_EQ(option(prefPrinting, u"includequarters"_s), u"False"_s);
    // The text 2.5 was set without pressing Enter, and it is still stored with two decimals and
    // the inch mark.
    EXPECT_EQ(option(prefPrinting, u"marginbottom"_s), u"2.50\""_s);
    EXPECT_EQ(option(prefPrinting, u"includetoc"_s), u"True"_s);
}

TEST_F(PrintOptions, MarginBoxesLetThroughOnlyNumbersAndEnterMovesOn)
{
    PropsPrinting page;
    page.setData(data());
    page.Init();
    page.show();
    // The margin boxes are on this tab, and a box on a hidden tab cannot take the focus.
    page.tabs()->setCurrentIndex(3);
    QLineEdit* top = page.margin(0);
    top->setFocus();
    top->clear();
    // The x is dropped while the other keys go through, so "2x.5" arrives as 2.5. Return then
    // brings it into the shown form.
    QTest::keyClicks(top, u"2x.5"_s);
    EXPECT_EQ(top->text(), u"2.5"_s);
    EXPECT_TRUE(page.Dirty());
    QTest::keyClick(top, Qt::Key_Return);
    EXPECT_EQ(top->text(), u"2.50\""_s);
}

struct LayoutCase
{
    const char* name;
    bool toc, tables, appendix, orgCharts;
    // Expected grid rows, counted from 0, of ChkLegal and ChkOrgCharts.
    int legalRow, orgChartRow;
    bool tableTab;
};

// ChkLegal is in row 2 with contents and tables on, in row 1 without the tables and in row 0
// without the contents, even with tables on. ChkOrgCharts moves from row 2 to row 0 when the
// appendix is left out.
const LayoutCase kLayouts[] = {
    {"Everything", true, true, true, true, 2, 2, true},
    {"ContentsWithoutTables", true, false, true, true, 1, 2, false},
    {"NoContents", false, true, true, true, 0, 2, true},
    {"NoAppendix", true, true, false, true, 2, 0, true},
};

class PrintLayout : public PlanFixture, public ::testing::WithParamInterface<LayoutCase>
{
};

TEST_P(PrintLayout, HiddenBoxesGiveUpTheirRows)
{
    const LayoutCase& c = GetParam();
    PropsPrinting page;
    // Repainting is off while the four switches are set, so the layout is worked out for the final
    // combination and not for each step on the way.
    page.setRepaint(false);
    page.setInclude(PropsPrinting::IncludeTOC, c.toc);
    page.setInclude(PropsPrinting::IncludeTables, c.tables);
    page.setInclude(PropsPrinting::IncludeAppendix, c.appendix);
    page.setInclude(PropsPrinting::IncludeOrgCharts, c.orgCharts);
    page.setRepaint(true);
    page.Refresh();
    EXPECT_EQ(page.rowOf(u"ChkLegal"_s), c.legalRow);
    EXPECT_EQ(page.rowOf(u"ChkOrgCharts"_s), c.orgChartRow);
    // rowOf gives a negative number for a box that is not laid out. This one needs both contents
    // and tables.
    EXPECT_EQ(page.rowOf(u"chkTOCTablesCharts"_s) >= 0, c.toc && c.tables);
    EXPECT_EQ(page.tabs()->isTabVisible(4), c.tableTab);
    EXPECT_EQ(page.fontTabs()->isTabVisible(2), c.tables);
    EXPECT_FALSE(page.tabs()->isTabVisible(5));
}

INSTANTIATE_TEST_SUITE_P(PrintOptions, PrintLayout, ::testing::ValuesIn(kLayouts), testsupport::CaseName{});

TEST_F(PrintOptions, SetViewOpensTheTableSettingsOnlyForItsName)
{
    PropsPrinting page;
    // The name has to match: "tables" leaves the first tab in front, and "Table Settings" brings
    // up tab 4.
    page.SetView(u"tables"_s);
    EXPECT_EQ(page.tabs()->currentIndex(), 0);
    page.SetView(u"Table Settings"_s);
    EXPECT_EQ(page.tabs()->currentIndex(), 4);
}

TEST_F(PrintOptions, TheProgramsStylesFillTheListWithTheirPreviewsAndTheScreenshotsAreSaved)
{
    WXN8_App::appResources().setLibraryFolder(testsupport::built(u"WXN8_App"_s));
    OptionDialog dialog(new PropsPrinting);
    dialog.setWindowTitle(u"Printing Options"_s);
    auto* page = static_cast<PropsPrinting*>(dialog.page());
    // The list of styles must be filled before Init, which selects the entry whose data equals the
    // stored style number.
    page->DeserializeResources(resourceElement(u"options_printing"_s, u"resources"_s));
    ASSERT_EQ(page->tableStyles()->count(), 6);
    EXPECT_EQ(page->tableStyles()->itemData(5).toString(), u"600"_s);
    setOption(prefPrinting, u"defaultTableStyle"_s, u"400"_s);
    page->setData(data());
    page->Init();
    EXPECT_EQ(page->tableStyles()->currentText(), u"Row bands"_s);
    EXPECT_TRUE(page->findChild<QTextBrowser*>()->toPlainText().contains(u"Gross margin"_s));
    // Tab 5 is left out, as it is hidden in each of the layouts tested above.
    for (int tab = 0; tab < 5; ++tab) {
        page->tabs()->setCurrentIndex(tab);
        screenshot(dialog, u"frmPropsPrinting-"_s + QString::number(tab));
    }
}

} // namespace
