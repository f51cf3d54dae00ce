// File, Import of plan-component files, of a product list through the edition's style sheets and of a mini-plan:
// the wizard on the sample edition, driven page by page, with the plan checked afterwards.

#include "SamplePlanInProgram.h"

#include "WXN8_App/Helper/HelpLib.h"
#include "WXN8_App/Helper/frmHelp.h"
#include "WXN8_App/Shell/Application.h"
#include "WXN8_App/Shell/DesktopPanes.h"
#include "WXN8_App/Shell/ShellPrompts.h"

#include "WXN8_Document/Document.h"
#include "WXN8_Document/DocumentHooks.h"
#include "WXN8_PlanData/interfaces/IData.h"
#include "WXN8_PlanData/interfaces/IcolTopics.h"
#include "WXN8_PlanData/items/TopicItem.h"
#include "WXN8_PlanData/plan/PlanData.h"
#include "WXN8_Wizard/frmWizard.h"
#include "Wxn8_ImportWizard/Steps.h"
#include "Wxn8_ImportWizard/sequences/ImportSequence.h"
#include "Wxn8_Port/PortLibrary.h"
#include "Wxn8_Port/dialogs/OverwritePrompt.h"
#include "Wxn8_Port/dialogs/WebBrowserForm.h"
#include "Wxn8_Port/document/PlanItems.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDir>
#include <QtCore/QDirIterator>
#include <QtCore/QFile>
#include <QtCore/QRegularExpression>
#include <QtCore/QTimer>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QDialog>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTextBrowser>

#include "testsupport/CaseNames.h"

#include <gtest/gtest.h>

using namespace shelltest;
using namespace Qt::StringLiterals;
using WXN8_App::Application;
using Wxn8_ImportWizard::FinishMapStep;
using Wxn8_ImportWizard::GetFileStep;
using Wxn8_ImportWizard::ImportTypeStep;

namespace {

// The first two are topics and the third is a table. Their ids reappear as the targets in
// kComponent, which is how an import meets items the plan already holds.
const QString kSummary = u"10000000000000000000000000000100"_s;
const QString kMission = u"10000000000000000000000000000120"_s;
const QString kStartup = u"20000000000000000000000000000100"_s;

// The rows of the sample edition's import list.
enum Row { PlanRow, SheetRow, UnitSalesRow, ComponentRow, ProductRow, MiniplanRow };

/** File, Import on the sample plan, with the user's folders in the work folder; the script drives the window. */
class ImportSequences : public SamplePlanInProgram
{
protected:
    // The environment is redirected before the base SetUp runs, so that whatever it starts already
    // sees the work folder as the user's home. The hooks follow once the base is ready.
    void SetUp() override
    {
        home = machine.path("home");
        // qgetenv gives a null array for an unset variable and an empty one for a variable set to
        // nothing; TearDown relies on that difference.
        for (const char* name : {"HOME", "XDG_DATA_HOME", "XDG_CONFIG_HOME", "XDG_DOCUMENTS_DIR"})
            saved.append({name, qgetenv(name)});
        qputenv("HOME", home.toUtf8());
        qputenv("XDG_DATA_HOME", (home + u"/.local/share"_s).toUtf8());
        qputenv("XDG_CONFIG_HOME", (home + u"/.config"_s).toUtf8());
        // Removed rather than redirected, so that an inherited value cannot point outside the
        // test's home.
        qunsetenv("XDG_DOCUMENTS_DIR");
        QDir().mkpath(home + u"/Documents"_s);

        SamplePlanInProgram::SetUp();
        // Records a message instead of showing it, so no box waits for a user. Both lists grow
        // together: entries with the same index belong to the same message.
        Wxn8_Port::PortLibrary::setMessageHook([this](const QString& prompt, qint32 style, const QString&) {
            boxes << prompt;
            styles << style;
        });
        // Answers the overwrite prompt with Yes to All without showing it. Other dialogs get no
        // answer here; a test that needs more installs its own runner.
        Wxn8_Port::PortLibrary::setModalRunner([this](QDialog& dialog) {
            if (auto* prompt = qobject_cast<Wxn8_Port::OverwritePrompt*>(&dialog)) {
                ++prompts;
                prompt->button("btnYestoAll")->click();
            }
        });
    }
    // The base is torn down while the environment still points at the work folder. The hooks from
    // SetUp capture this, so they have to be cleared before the fixture goes away.
    void TearDown() override
    {
        SamplePlanInProgram::TearDown();
        Wxn8_Port::PortLibrary::setMessageHook({});
        Wxn8_Port::PortLibrary::setModalRunner({});
        for (const auto& [name, value] : saved) {
            // Null means the variable did not exist before the test, so it is removed instead of
            // being set to an empty value.
            if (value.isNull())
                qunsetenv(name);
            else
                qputenv(name, value);
        }
    }
    // The whole plan as text, for comparing before and after a refused import. Save ids are left
    // out so that the comparison rests on the plan's content.
    QString planText() { return withoutSaveIds(plan().Data()->Serialize()); }
    // Creates the missing folders, replaces an existing file and returns the path, or a null
    // string if the file cannot be opened. The file is closed when the function returns, so the
    // wizard can read it straight afterwards.
    QString write(const QString& path, const QByteArray& content)
    {
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly))
            return {};
        file.write(content);
        return path;
    }
    QString work(const char* name) { return machine.path("work") + u'/' + QLatin1StringView(name); }
    // The product list and the mini-plan have no file page in the wizard; a test offers one by
    // writing it at these paths under the redirected home.
    QString productList() const { return home + u"/Documents/Product list.xml"_s; }
    QString miniplan() const
    {
        return home + u"/.local/share/Quendral Software Inc/Varnolt/4.0/Miniplan/YRL2002.xml"_s;
    }

    // Needs the import type page to be showing. The row is picked by position, so the order of Row
    // has to match the order of the edition's import list.
    static void choose(QDialog& window, Row row)
    {
        shown<ImportTypeStep>(window)->Listbox()->setCurrentRow(row);
        next(window);
    }

    QString home;
    // The names are string literals, so keeping bare pointers to them is fine for the life of the
    // fixture.
    QList<std::pair<const char*, QByteArray>> saved;
    QStringList boxes;
    QList<qint32> styles;
    // Counts overwrite prompts, not replaced items: one Yes to All covers the items that follow.
    int prompts = 0;
};

// One topic and one table, both aimed at ids already in the sample plan, so that the import has to
// ask before replacing. The sentence in the topic and the figure 18000 in the table are what the
// tests look for afterwards.
const QByteArray kComponent = R"(<importitems EditionID="SBP8" Version="8">
<importitem sourceid="10000000000000000000000000000100" targetid="10000000000000000000000000000100" addasnew="0" allowmap="0" allowadd="-1" import="-1" nodetype="12">
<planitem id="10000000000000000000000000000100"><title><![CDATA[Executive Summary]]></title><text><![CDATA[<P>Sent by Ann.</P>]]></text></planitem></importitem>
<importitem sourceid="20000000000000000000000000000100" targetid="20000000000000000000000000000100" addasnew="0" allowmap="0" allowadd="-1" import="-1" nodetype="13">
<tableitem id="20000000000000000000000000000100"><title><![CDATA[Start-up]]></title><tableblocks><columns><w>12</w></columns><block id="StartupRange"><r><c>Oven</c><c>18000</c></r></block></tableblocks></tableitem></importitem>
<editions><edition id="SBP"/></editions></importitems>)";

TEST_F(ImportSequences, AComponentFileIsAskedAboutWithItsPreviewAndItsTopicsAndTablesComeIn)
{
    const QString path = write(work("from-ann.pdc"), kComponent);
    QString previewed;
    // Replaces the runner from SetUp. It is entered twice, one call inside the other: clicking
    // btnSourcePreview runs the preview dialog through this same function, and only when that call
    // returns is Yes to All pressed.
    Wxn8_Port::PortLibrary::setModalRunner([&](QDialog& dialog) {
        dialog.show();
        if (auto* preview = qobject_cast<Wxn8_Port::WebBrowserForm*>(&dialog)) {
            snap(dialog, u"component-3-preview"_s);
            // Read before the dialog is closed, while the browser is certain to exist.
            previewed = preview->browser()->toPlainText();
            dialog.close();
        } else if (auto* prompt = qobject_cast<Wxn8_Port::OverwritePrompt*>(&dialog)) {
            ++prompts;
            snap(dialog, u"component-2-prompt"_s);
            prompt->button("btnSourcePreview")->click();
            prompt->button("btnYestoAll")->click();
        }
    });
    // The script runs while the wizard is open. A failed ASSERT inside it returns from the script
    // alone, so the checks after runImportWizard still run.
    runImportWizard([&](QDialog& window) {
        choose(window, ComponentRow);
        auto* file = shown<GetFileStep>(window);
        ASSERT_NE(file, nullptr);
        EXPECT_EQ(file->Filter(), u"Plan components (*.pdc;*.pdp)|*.pdc;*.pdp|All files (*.*)|*.*"_s);
        // Back and Next again: the page starts empty, so Finish asks for a file first.
        file->Text()->setText(path);
        back(window);
        next(window);
        // Fetched again because the page has been left and re-entered, and the old pointer need
        // not be the page now showing.
        file = shown<GetFileStep>(window);
        ASSERT_NE(file, nullptr);
        EXPECT_TRUE(file->Text()->text().isEmpty());
        next(window);
        ASSERT_EQ(boxes.size(), 1);
        EXPECT_TRUE(boxes.first().contains(u"click Browse"_s)) << boxes.first().toStdString();
        file->Text()->setText(path);
        snap(window, u"component-1-file"_s);
        next(window);
        // A hidden window is the sign that the import finished; after a refusal the wizard stays
        // open.
        EXPECT_FALSE(window.isVisible());
    });
    EXPECT_EQ(prompts, 1); // Yes to All answers the table too
    EXPECT_TRUE(previewed.contains(u"Sent by Ann."_s)) << previewed.toStdString();
    EXPECT_TRUE(itemXml(kSummary).contains(u"Sent by Ann."_s));
    EXPECT_TRUE(itemXml(kStartup).contains(u"18000"_s));
    // Still the one message from the empty page, so the import itself reported nothing.
    EXPECT_EQ(boxes.size(), 1);
}

// The name becomes part of the test's name, where gtest allows only letters, digits and
// underscores.
struct DamagedCase
{
    const char* name;
    QByteArray content;
    const char* reason; // words of the engine's reason
};

// Each case gets a fresh fixture, so boxes and prompts start empty and the plan is unchanged.
class DamagedComponent : public ImportSequences, public testing::WithParamInterface<DamagedCase>
{
};

// A refused file must not use up the wizard: the same window then takes a good file and finishes.
// The good one is named .pdp, which also covers the second extension of the file filter.
TEST_P(DamagedComponent, IsRefusedWithTheReasonOnTheFilePageAndAnotherFileThenWorks)
{
    const QString bad = write(work("bad.pdc"), GetParam().content);
    const QString good = write(work("good.pdp"), kComponent);
    const QString before = planText();
    runImportWizard([&](QDialog& window) {
        choose(window, ComponentRow);
        shown<GetFileStep>(window)->Text()->setText(bad);
        next(window);
        ASSERT_NE(shown<GetFileStep>(window), nullptr);
        ASSERT_EQ(boxes.size(), 1);
        // Checked before the good file goes in, since that one does change the plan.
        EXPECT_EQ(planText(), before);
        shown<GetFileStep>(window)->Text()->setText(good);
        next(window);
        EXPECT_FALSE(window.isVisible());
    });
    // The count is still one, so the good file added no message of its own.
    ASSERT_EQ(boxes.size(), 1);
    EXPECT_TRUE(boxes.first().contains(QLatin1StringView(GetParam().reason))) << boxes.first().toStdString();
    EXPECT_TRUE(itemXml(kSummary).contains(u"Sent by Ann."_s));
}

// Has to stay below kComponent, because objects in one source file are initialised in order and
// the first case cuts from it. Its 200 characters end inside the opening tag of the first
// importitem. The Newer case differs from an accepted file by stating version 9 where kComponent
// has 8.
const DamagedCase kDamaged[] = {
    {"Truncated", kComponent.left(200), "not a plan component"},
    {"Empty", QByteArray(), "not a plan component"},
    {"PlainText", QByteArray("Dear Ann, here are the figures."), "not a plan component"},
    {"Newer",
     R"(<importitems EditionID="SBP9" Version="9"><editions><edition id="SBP"/></editions></importitems>)",
     "newer version"},
    {"OtherEdition",
     R"(<importitems EditionID="XYZ8" Version="8"><editions><edition id="XYZ"/></editions></importitems>)",
     "edition"},
    {"SharedByOlderVersion", R"(<items filter="collab"/>)", "older version"},
};
INSTANTIATE_TEST_SUITE_P(Cases, DamagedComponent, testing::ValuesIn(kDamaged), testsupport::CaseName{});

// Deliberately out of alphabetical order, so that sorting shows. The second product gives its
// values as attributes instead of child elements and has an escaped ampersand in its name, so both
// ways of writing a product are covered.
const QByteArray kProducts = R"(<?xml version="1.0" encoding="UTF-8"?>
<productlist>
  <product><name>Sourdough loaf</name><description>Long-fermented, baked every morning</description><price>6.50</price></product>
  <product name="Bread &amp; butter pudding" description="Made from yesterday's loaves" price="4.20"/>
  <product><name>Almond croissant</name><description>Twice-baked</description><price>3.80</price></product>
</productlist>)";

// This row leads straight to the ready page, as the document has a fixed place. The product list
// is added beside the existing topics, so the count goes up by one and no overwrite prompt
// appears.
TEST_F(ImportSequences, TheProductListBecomesANewTopicThroughTheEditionsStyleSheets)
{
    write(productList(), kProducts);
    const qint32 topics = plan().Data()->Topics()->Count();
    runImportWizard([&](QDialog& window) {
        choose(window, ProductRow);
        auto* ready = shown<FinishMapStep>(window);
        ASSERT_NE(ready, nullptr);
        EXPECT_TRUE(nextButton(window)->isEnabled());
        snap(window, u"products-1-ready"_s);
        next(window);
        EXPECT_FALSE(window.isVisible());
    });
    EXPECT_TRUE(boxes.isEmpty()) << boxes.join(u'\n').toStdString();
    EXPECT_EQ(prompts, 0); // an added topic replaces nothing
    ASSERT_EQ(plan().Data()->Topics()->Count(), topics + 1);
    const auto added = plan().Data()->Topics()->ItemByPropertyValue(u"title"_s, u"Product List"_s);
    ASSERT_NE(added, nullptr);
    const QString text = Wxn8_Port::PlanItems::serialize(added.get());
    // Sorted by name, the markup of a name kept as text.
    const qsizetype almond = text.indexOf(u"Almond croissant"_s);
    // indexOf gives -1 for a missing text, and -1 would pass the order check below, so presence is
    // tested first.
    EXPECT_GE(almond, 0);
    EXPECT_LT(almond, text.indexOf(u"Sourdough loaf"_s));
    // The ampersand may be escaped once or twice, depending on how the topic's text is stored
    // inside the XML; both forms keep the name intact.
    EXPECT_TRUE(text.contains(u"Bread &amp;amp; butter pudding"_s) || text.contains(u"Bread &amp; butter pudding"_s))
        << text.toStdString();
}

struct UnreadableCase
{
    const char* name;
    QByteArray content; // empty: no file at all
    const char* words;  // of the message
};

class UnreadableProductList : public ImportSequences, public testing::WithParamInterface<UnreadableCase>
{
};

// Unlike a missing mini-plan, a missing product list is only noticed on Finish. The message leaves
// the wizard on the ready page and the plan as it was.
TEST_P(UnreadableProductList, IsReportedOnTheReadyPageAndChangesNothing)
{
    if (!GetParam().content.isEmpty())
        write(productList(), GetParam().content);
    const QString before = planText();
    runImportWizard([&](QDialog& window) {
        choose(window, ProductRow);
        ASSERT_NE(shown<FinishMapStep>(window), nullptr);
        next(window);
        EXPECT_TRUE(window.isVisible());
        EXPECT_NE(shown<FinishMapStep>(window), nullptr);
    });
    ASSERT_EQ(boxes.size(), 1);
    EXPECT_TRUE(boxes.first().contains(QLatin1StringView(GetParam().words))) << boxes.first().toStdString();
    EXPECT_EQ(planText(), before);
}

// A missing file and a broken one give the same words. The third case is well-formed XML without a
// product in it, which is reported as holding nothing.
const UnreadableCase kUnreadable[] = {
    {"Missing", QByteArray(), "could not be read"},
    {"Damaged", QByteArray("<productlist><product><name>Loaf"), "could not be read"},
    {"AnotherList", QByteArray("<contacts><contact>Ann</contact></contacts>"), "holds nothing"},
};
INSTANTIATE_TEST_SUITE_P(Cases, UnreadableProductList, testing::ValuesIn(kUnreadable), testsupport::CaseName{});

// Two sections have answers and one, market, is left empty, as in a mini-plan that was not
// completed. The escaped ampersand checks that markup characters do not break the import.
const QByteArray kMiniplan = R"(<?xml version="1.0" encoding="UTF-8"?>
<miniplan>
  <company>Corner Bakery</company>
  <section key="summary"><p>Corner Bakery bakes bread &amp; pastries for the street.</p></section>
  <section key="mission"><p>Good bread, every morning, at a fair price.</p></section>
  <section key="market"/>
</miniplan>)";

TEST_F(ImportSequences, TheMiniplansAnswersReplaceTheirTopicsAfterAsking)
{
    write(miniplan(), kMiniplan);
    runImportWizard([&](QDialog& window) {
        choose(window, MiniplanRow);
        ASSERT_NE(shown<FinishMapStep>(window), nullptr);
        snap(window, u"miniplan-1-ready"_s);
        next(window);
        EXPECT_FALSE(window.isVisible());
    });
    EXPECT_TRUE(boxes.isEmpty()) << boxes.join(u'\n').toStdString();
    // Two topics are replaced but only one prompt appears, because Yes to All also answers for the
    // second.
    EXPECT_EQ(prompts, 1);
    EXPECT_TRUE(itemXml(kSummary).contains(u"bakes bread"_s));
    EXPECT_TRUE(itemXml(kSummary).contains(u"Executive Summary"_s)); // the topic keeps its title
    EXPECT_TRUE(itemXml(kMission).contains(u"Good bread"_s));
}

// No mini-plan is written, so the ready page blocks Next itself instead of failing on Finish with
// a message. Going back has to enable Next again, or the user could not choose another kind of
// import.
TEST_F(ImportSequences, WithoutAMiniplanThePageSaysSoAndOnlyBackLeadsOn)
{
    runImportWizard([&](QDialog& window) {
        choose(window, MiniplanRow);
        auto* page = shown<FinishMapStep>(window);
        ASSERT_NE(page, nullptr);
        EXPECT_FALSE(nextButton(window)->isEnabled());
        EXPECT_TRUE(page->Instruction()->text().contains(u"None was found"_s));
        snap(window, u"miniplan-2-none"_s);
        back(window);
        EXPECT_TRUE(nextButton(window)->isEnabled());
        ASSERT_NE(shown<ImportTypeStep>(window), nullptr);
    });
    EXPECT_TRUE(boxes.isEmpty());
}

struct BadMiniplanCase
{
    const char* name;
    QByteArray content; // written before Finish; empty: removed before Finish
    const char* words;
};

class BadMiniplan : public ImportSequences, public testing::WithParamInterface<BadMiniplanCase>
{
};

// A good mini-plan has to exist when the ready page opens, otherwise Next is disabled and Finish
// cannot be reached. The file is removed or replaced only after that, which shows that Finish
// reads it afresh.
TEST_P(BadMiniplan, IsReportedOnTheReadyPageAndChangesNothing)
{
    write(miniplan(), kMiniplan);
    const QString before = planText();
    runImportWizard([&](QDialog& window) {
        choose(window, MiniplanRow);
        ASSERT_NE(shown<FinishMapStep>(window), nullptr);
        if (GetParam().content.isEmpty())
            QFile::remove(miniplan());
        else
            write(miniplan(), GetParam().content);
        next(window);
        EXPECT_TRUE(window.isVisible());
    });
    ASSERT_EQ(boxes.size(), 1);
    EXPECT_TRUE(boxes.first().contains(QLatin1StringView(GetParam().words))) << boxes.first().toStdString();
    EXPECT_EQ(planText(), before);
}

// The last case parses without error but its only section is empty, so there is nothing to import.
const BadMiniplanCase kBadMiniplans[] = {
    {"RemovedBeforeFinish", QByteArray(), "no longer there"},
    {"Damaged", QByteArray("<miniplan><section key="), "could not be read"},
    {"NothingAnswered", QByteArray("<miniplan><section key=\"summary\"/></miniplan>"), "holds nothing"},
};
INSTANTIATE_TEST_SUITE_P(Cases, BadMiniplan, testing::ValuesIn(kBadMiniplans), testsupport::CaseName{});

/** Options of a transform over a copy of the sample edition: its source and style sheets as the case gives them. */
struct TransformCase
{
    const char* name;
    const char* transform; // the option's transform element
    // A value starting with "topic:" means the import succeeds and the rest must occur in the new
    // topic; other values are words of a refusal.
    const char* expected;  // words of the message, or of the topic added when empty of a message
    // When set, the refusal already stands on the ready page with Next disabled, and no message
    // box appears.
    bool noSourcePage = false;
};

class TransformOptions : public ImportSequences, public testing::WithParamInterface<TransformCase>
{
protected:
    // Builds a writable copy of the sample edition, so a case can change its import list without
    // touching the original. It uses home, which SetUp fills in before it calls the base SetUp.
    QString edition() override
    {
        const QString from = machine.sampleEdition();
        const QString to = machine.path("edition");
        QDirIterator files(from, QDir::Files, QDirIterator::Subdirectories);
        while (files.hasNext()) {
            const QString file = files.next();
            // Keeps the part after the edition folder, with its leading slash: for a source folder
            // /s/ed, the file /s/ed/Import/a.xsl becomes /Import/a.xsl below the copy.
            const QString copy = to + file.mid(from.size());
            QDir().mkpath(QFileInfo(copy).absolutePath());
            QFile::copy(file, copy);
        }
        write(to + u"/Import/products.xml"_s, kProducts);
        // Turns names into capitals. It reads rows/row and writes the same shape, so it only works
        // between the sheet that makes the rows and the one that builds the topic.
        write(to + u"/Import/shout.xsl"_s,
              R"(<xsl:stylesheet version="1.0" xmlns:xsl="http://www.w3.org/1999/XSL/Transform">
<xsl:template match="/"><rows><xsl:for-each select="rows/row"><row name="{translate(@name, 'abcdefghijklmnopqrstuvwxyz', 'ABCDEFGHIJKLMNOPQRSTUVWXYZ')}" price="{@price}"/></xsl:for-each></rows></xsl:template>
</xsl:stylesheet>)");
        // Has the same file name as the edition's sheet but lies in the user's Documents and is no
        // style sheet at all; the StyleSheetOfTheUsers case points to it.
        write(home + u"/Documents/shout.xsl"_s, "<never-read/>");
        // A style sheet that tries to write a file beside the user's documents and to read from the network.
        write(
            to + u"/Import/writer.xsl"_s,
            R"(<xsl:stylesheet version="1.0" xmlns:xsl="http://www.w3.org/1999/XSL/Transform" xmlns:exsl="http://exslt.org/common" extension-element-prefixes="exsl">
<xsl:template match="/"><exsl:document href=")" +
                (home + u"/written.txt"_s).toUtf8() +
                R"X(" method="text">written</exsl:document><xsl:copy-of select="document('http://127.0.0.1:9/x.xml')"/><xsl:copy-of select="."/></xsl:template>
</xsl:stylesheet>)X");
        // QFile::copy carries over the permissions, so a copy of a read-only file could not be
        // opened for writing. Removing it first lets write() create a new one.
        QFile::remove(to + u"/ImportWizard.xml"_s);
        // The list holds a single option, which is why the test can press Next without choosing a
        // row.
        write(to + u"/ImportWizard.xml"_s,
              "<options><option><transform>" + QByteArray(GetParam().transform) +
                  "</transform><caption>Products</caption></option></options>");
        return to;
    }
};

TEST_P(TransformOptions, ImportOrSayWhyNot)
{
    const QString before = planText();
    // True for the cases that are refused, whether on the page or by a message box.
    const bool message = GetParam().noSourcePage || !QByteArray(GetParam().expected).startsWith("topic:");
    runImportWizard([&](QDialog& window) {
        next(window);
        auto* page = shown<FinishMapStep>(window);
        ASSERT_NE(page, nullptr);
        if (GetParam().noSourcePage) {
            EXPECT_FALSE(nextButton(window)->isEnabled());
            EXPECT_TRUE(page->Instruction()->text().contains(QLatin1StringView(GetParam().expected)));
            snap(window, u"transform-none"_s);
            // Leaves the script only; the checks after the wizard still run for this case.
            return;
        }
        next(window);
        // The window stays open exactly when a refusal is expected.
        EXPECT_EQ(window.isVisible(), message);
    });
    if (GetParam().noSourcePage) {
        EXPECT_TRUE(boxes.isEmpty());
    } else if (message) {
        ASSERT_EQ(boxes.size(), 1);
        EXPECT_TRUE(boxes.first().contains(QLatin1StringView(GetParam().expected))) << boxes.first().toStdString();
    } else {
        EXPECT_TRUE(boxes.isEmpty()) << boxes.join(u'\n').toStdString();
        const auto added = plan().Data()->Topics()->ItemByPropertyValue(u"title"_s, u"Product List"_s);
        ASSERT_NE(added, nullptr);
        const QString text = Wxn8_Port::PlanItems::serialize(added.get());
        // Skips the six characters of "topic:", so for the first case the text looked for is
        // ALMOND CROISSANT.
        EXPECT_TRUE(text.contains(QLatin1StringView(GetParam().expected).mid(6))) << text.toStdString();
        // A successful import has changed the plan, so the comparison below is for refused cases
        // only.
        return;
    }
    EXPECT_EQ(planText(), before);
    // This is the file that writer.xsl names as its output; it must not appear even though the
    // sheet was offered to the engine.
    EXPECT_FALSE(QFile::exists(home + u"/written.txt"_s));
}

// The first case passes only if the three sheets run in the order listed, since the capitals come
// from the middle one. A template source that is missing or lies outside the edition is refused on
// the page, whereas the source in the last case is refused only on Finish. Without a style sheet
// the product list goes to the engine unchanged and gets the same "older version" answer as the
// items file in kDamaged.
const TransformCase kTransforms[] = {
    {"FromTheTemplateInOrder",
     R"(<source path="Import\products.xml"/><trans path="Import\productlist-rows.xsl"/><trans path="Import\shout.xsl"/><trans path="Import\productlist-topic.xsl"/>)",
     "topic:ALMOND CROISSANT"},
    {"MissingTemplateSource",
     R"(<source path="Import\nothing.xml"/><trans path="Import\productlist-topic.xsl"/>)",
     "does not hold the document",
     true},
    {"SourceOutsideTheTemplate", R"(<source path="..\..\..\etc\hostname.xml"/>)", "does not hold the document", true},
    {"StyleSheetOfTheUsers",
     R"(<source path="Import\products.xml"/><trans specialfolder="5" path="\shout.xsl"/>)",
     "conversion for that document is missing"},
    {"StyleSheetThatWritesAFile",
     R"(<source path="Import\products.xml"/><trans path="Import\writer.xsl"/>)",
     "conversion for that document is missing or does not work"},
    {"MissingStyleSheet",
     R"(<source path="Import\products.xml"/><trans path="Import\none.xsl"/>)",
     "conversion for that document is missing"},
    // What the engine says of a document that is not a plan component.
    {"NoStyleSheetNoComponent", R"(<source path="Import\products.xml"/>)", "older version"},
    {"SourceClimbingOutOfDocuments", R"(<source specialfolder="5" path="\..\.config\x.xml"/>)", "could not be read"},
};
INSTANTIATE_TEST_SUITE_P(Cases, TransformOptions, testing::ValuesIn(kTransforms), testsupport::CaseName{});

// The help window is looked for while the wizard is still open. If none is visible, page stays
// empty and the comparison after the script fails.
TEST_F(ImportSequences, HelpOpensTheImportTopicInTheProgramsHelpWindow)
{
    QString page;
    runImportWizard([&](QDialog& window) {
        window.findChild<QPushButton*>(u"cmdHelp"_s)->click();
        for (QWidget* top : QApplication::topLevelWidgets()) {
            if (auto* help = qobject_cast<WXN8_App::frmHelp*>(top); help && help->isVisible()) {
                page = help->currentPage();
                snap(*help, u"help"_s);
            }
        }
    });
    EXPECT_EQ(page, u"importing.htm"_s);
    // The wizard closes the help windows it leaves behind.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // Windows queued with deleteLater are destroyed by the call above, without waiting for an
    // event loop. A help window that still exists is accepted as long as it is hidden.
    for (QWidget* top : QApplication::topLevelWidgets())
        EXPECT_FALSE(qobject_cast<WXN8_App::frmHelp*>(top) && top->isVisible());
}

} // namespace
