/*
 * The tests run a TreeChartWrapper between a real plan and a real TreeChart editor, then read the
 * outcome back from the plan's settings, the stored chart, the editor or picture files. A new
 * Bound is built for each table row, so nothing set in one case reaches the next. Settings and the
 * picture folder are put in place before Init hands the plan and the editor to the binding, and
 * charts are chosen after it. Questions, messages and dialogs go to handlers that record them, so
 * the spelling test runs without a user.
 */
#include "WXN8_App/PageView/TreeChartWrapper.h"

#include "WXN8_EditText/EditText.h"
#include "WXN8_EditText/Spelling.h"
#include "WXN8_PlanData/interfaces/IData.h"
#include "WXN8_PlanData/interfaces/IcolOtherSettings.h"
#include "WXN8_PlanData/items/TreechartItem.h"
#include "WXN8_PlanData/items/ValueItem.h"
#include "WXN8_PlanData/outline/PlanOutline.h"
#include "WXN8_PlanData/plan/PlanData.h"
#include "WXN8_PlanData/plan/PlanDataEnums.h"
#include "WXN8_Treechart/TreeChartXML.h"
#include "WXN8_Treechart/control/ChartTreeView.h"
#include "WXN8_Treechart/control/NodeTextEditor.h"
#include "WXN8_Treechart/control/TreeChart.h"
#include "platform/htmledit/EditDocument.h"
#include "platform/htmledit/TextRange.h"
#include "testsupport/Fixtures.h"

#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QTabWidget>
#include <QtWidgets/QTreeWidget>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using WXN8_App::PageView::TreeChartWrapper;
using WXN8_PlanData::TreechartItem;

namespace {

const QString kOrgChart = u"50000000000000000000000000000100"_s;

/** The sample edition's new plan, opened from a copy, with a chart editor and a binding of one kind. */
struct Bound
{
    // The mode is given to the binding here, before a test calls Init. A plan that cannot be
    // opened is reported with EXPECT because ASSERT returns from the function, which a constructor
    // does not permit.
    explicit Bound(qint32 mode = WXN8_App::PageView::modeOrgChart)
    {
        const QString plan = folder.filePath(u"plan.xml"_s);
        QFile::copy(testsupport::fixture(u"../../../../templates/SmallBusinessPlan/default.xml"_s), plan);
        // QFile::copy carries the source's permissions over, so a read-only template would
        // otherwise leave a plan that cannot be written.
        QFile::setPermissions(plan, QFile::ReadOwner | QFile::WriteOwner);
        EXPECT_TRUE(data.OpenPlan(plan));
        binding.setMode(mode);
    }
    void setting(WXN8_PlanData::PreferencesEnum group, const QString& key, const QString& value)
    {
        data.Data()->OtherSettings()->Add(group, key, value);
    }
    QString setting(WXN8_PlanData::PreferencesEnum group, const QString& key)
    {
        const auto item = data.Data()->OtherSettings()->Item(group, key);
        // The marker "(none)" tells a setting that is absent from one that is stored with an empty
        // text.
        return item ? item->Value().toString() : u"(none)"_s;
    }
    std::shared_ptr<TreechartItem> chart(const QString& id = kOrgChart)
    {
        // The cast gives null when the id is unknown or names an item of another class, so callers
        // test the result before using it where that matters.
        return std::dynamic_pointer_cast<TreechartItem>(data.Data()->Item(id, WXN8_PlanData::nodeOrgChart));
    }

    // Members are destroyed in reverse order: the binding goes first, while the editor and the
    // plan it was given by pointer still exist, and the folder with the plan's copy goes last.
    QTemporaryDir folder;
    WXN8_PlanData::PlanData data;
    WXN8_Treechart::TreeChart editor;
    TreeChartWrapper binding;
};

} // namespace

TEST(TreeChartWrapper, TheDrawingAreaIsALetterPageLessThePrintMargins)
{
    struct Case
    {
        QStringList margins; // top, bottom, left, right, indent; empty: none set
        qint32 height;
        qint32 width;
    };
    // The first row adds no margins and so shows the defaults. Setting all four margins to 1 takes
    // the height from 14040 to 13320 and the width from 9720 to 9360.
    const Case cases[] = {
        {{}, 14040, 9720},
        {{u"1"_s, u"1"_s, u"1"_s, u"1"_s, u"0.25"_s}, 13320, 9360},
    };
    for (const Case& c : cases) {
        Bound bound;
        const QStringList keys{u"margintop"_s, u"marginbottom"_s, u"marginleft"_s, u"marginright"_s, u"marginindent"_s};
        // Margins pair with keys by position. An empty list skips the loop, which leaves the
        // settings absent instead of storing empty texts.
        for (qsizetype i = 0; i < c.margins.size(); ++i)
            bound.setting(WXN8_PlanData::prefPrinting, keys.at(i), c.margins.at(i));
        bound.binding.Init(&bound.data, &bound.editor);
        bound.binding.InitHeightandWidth();
        EXPECT_EQ(bound.editor.MaxHeight(), c.height) << c.margins.join(u' ').toStdString();
        EXPECT_EQ(bound.editor.MaxWidth(), c.width) << c.margins.join(u' ').toStdString();
        // The indent must be in the plan afterwards even for the row that added none, so a missing
        // margin is written back as well as assumed.
        EXPECT_NE(bound.setting(WXN8_PlanData::prefPrinting, u"marginindent"_s), u"(none)"_s);
    }
}

TEST(TreeChartWrapper, TheEditorTakesTheChartFontSetting)
{
    struct Case
    {
        const char* name;
        QString font; // empty: no setting
        QString family;
        qint16 size;
        bool bold;
    };
    // An unreadable setting must end in the same font as a missing one. The size 13.5 lies halfway
    // between 13 and 14 and becomes 14, the even neighbour.
    const Case cases[] = {
        {"Missing", QString(), u"Times New Roman"_s, 10, false},
        {"ArialBold", u"<fontformat name=\"Arial\" ptsize=\"12\" bold=\"True\"/>"_s, u"Arial"_s, 12, true},
        {"HalfPointRoundsToEven", u"<fontformat name=\"Arial\" ptsize=\"13.5\"/>"_s, u"Arial"_s, 14, false},
        {"Unreadable", u"not a font"_s, u"Times New Roman"_s, 10, false},
    };
    for (const Case& c : cases) {
        Bound bound;
        // An empty font means that no setting is added at all, which is a different case from a
        // stored text that cannot be read.
        if (!c.font.isEmpty())
            bound.setting(WXN8_PlanData::prefOrgCharts, u"defaultFontOrgchart"_s, c.font);
        bound.binding.Init(&bound.data, &bound.editor);
        EXPECT_EQ(bound.editor.FontName(), c.family) << c.name;
        EXPECT_EQ(bound.editor.FontSize(), c.size) << c.name;
        EXPECT_EQ(bound.editor.FontBold(), c.bold) << c.name;
        EXPECT_FALSE(bound.editor.FontItalic()) << c.name;
        // With no setting to start from, the default font text must also have been stored in the
        // plan, not merely applied to the editor.
        if (c.font.isEmpty()) {
            EXPECT_EQ(bound.setting(WXN8_PlanData::prefOrgCharts, u"defaultFontOrgchart"_s),
                      TreeChartWrapper::DefaultFontText);
        }
    }
}

// The first half follows an edit from the tree into the stored chart. The second half gives an
// organization chart to a binding for strategy pyramids and checks that the editor keeps what it
// had.
TEST(TreeChartWrapper, AnEditedChartIsStoredAndAChartOfTheOtherKindIsNotShown)
{
    Bound bound;
    bound.binding.Init(&bound.data, &bound.editor);
    bound.binding.setItem(bound.chart());
    ASSERT_EQ(bound.editor.TreeView1()->topLevelItem(0)->text(0), u"Managing Director"_s);
    EXPECT_EQ(bound.editor.Title(), u"Organizational Chart"_s);

    auto* tree = bound.editor.TreeView1();
    // The move acts on the selected node, so the first child is made current beforehand. Moving it
    // down places "Production" after "Sales and Service".
    tree->setCurrentItem(tree->topLevelItem(0)->child(0));
    bound.editor.MoveSelectedNode(WXN8_Treechart::MoveDown);
    QStringList saved;
    // Connected just before saving, so the list holds what this Save announces and must contain
    // the chart's id exactly once.
    QObject::connect(
        &bound.binding, &TreeChartWrapper::BeforeSaveItem, [&](auto& item, bool&) { saved << item->ID(); });
    bound.binding.Save();
    EXPECT_EQ(saved, QStringList{kOrgChart});
    const QString stored = bound.chart()->Value();
    EXPECT_LT(stored.indexOf(u"Sales and Service"_s), stored.indexOf(u"Production"_s)) << "the moved node is stored";
    // A completed save also resets the editor's changed mark.
    EXPECT_FALSE(bound.editor.IsDirty().toBool());

    Bound pyramids(WXN8_App::PageView::modeStrategyPyramid);
    pyramids.binding.Init(&pyramids.data, &pyramids.editor);
    pyramids.editor.setMode(WXN8_Treechart::modeStrategy);
    // The editor gets a recognisable state of its own: an empty text yields a tree with the root
    // "Strategy", and the changed mark is set after that. If the organization chart were loaded,
    // the root text would give it away.
    pyramids.editor.setTreeXML(QString());
    pyramids.editor.setIsDirty(true);
    pyramids.binding.setItem(pyramids.chart());
    // The binding still takes the item as its current one; it is the display that stays as it was.
    ASSERT_TRUE(pyramids.binding.item());
    EXPECT_EQ(pyramids.binding.item()->ID(), kOrgChart);
    EXPECT_EQ(pyramids.editor.TreeView1()->topLevelItem(0)->text(0), u"Strategy"_s);
    EXPECT_TRUE(pyramids.editor.IsDirty().toBool());
}

TEST(TreeChartWrapper, ThePublishFormGetsAChartPictureInTheEditorsFolder)
{
    struct Case
    {
        const char* name;
        QString id;
        qint32 options;
        QString file;
    };
    // The metafile bit decides between the two file types, and an id that the plan does not know
    // must give no path.
    const Case cases[] = {
        {"Metafile", kOrgChart, WXN8_PlanData::sxmlImagesAsWMF, u"SerChart.wmf"_s},
        {"Jpeg", kOrgChart, 0, u"SerChart.jpg"_s},
        {"UnknownChart", u"nosuchchart"_s, 0, QString()},
    };
    for (const Case& c : cases) {
        Bound bound;
        bound.editor.setTempPath(bound.folder.path());
        bound.binding.Init(&bound.data, &bound.editor);
        // Starting with a text shows that the binding really assigns the path: for the unknown
        // chart it has to be emptied, and for the others it has to be replaced.
        QString path = u"left over"_s;
        // The test raises the plan's own signal. The binding, connected by Init, answers through
        // the reference argument, so the path is ready when emit returns.
        emit bound.data.serializePublishTreeChart(c.id, path, c.options);
        EXPECT_EQ(path.isEmpty(), c.file.isEmpty()) << c.name;
        if (!c.file.isEmpty()) {
            EXPECT_TRUE(path.endsWith(c.file)) << c.name << " " << path.toStdString();
            EXPECT_TRUE(QFile::exists(path)) << c.name;
        }
    }
}

TEST(TreeChartWrapper, TheSpellCheckButtonChecksTheNodeTextsOfThePlansCharts)
{
    struct Case
    {
        const char* name;
        bool wholePlan; // the answer to the question
        QStringList said;
    };
    // Expected messages have the form "title: body". The prefix "binding" or "editor" tells which
    // of the two reported the end of the check.
    const QString question = u"Spellcheck: Do you want to check spelling for your entire plan document?"_s;
    const QString complete = u"Spellcheck: The spelling check is complete"_s;
    const Case cases[] = {
        // Yes: the binding walks the charts; the editor does not check by itself.
        {"WholePlan", true, {question, u"binding "_s + complete}},
        // No: the editor checks the text shown, as it does without a host.
        {"ShownText", false, {question, u"editor "_s + complete}},
    };
    for (const Case& c : cases) {
        Bound bound;
        // The plan's outline lists its charts, as after opening in the program.
        bound.data.Outline()->Refresh();
        bound.binding.Init(&bound.data, &bound.editor);
        bound.binding.setItem(bound.chart());
        WXN8_EditText::EditText* text = bound.editor.EditText()->editor();
        text->setMainDictFile(u"/usr/share/hunspell/en_US.dic"_s);
        // The custom dictionary lies in the case's own folder, so words kept there cannot affect
        // another run.
        text->setCustomDictFile(bound.folder.filePath(u"custom.dic"_s));
        // The first node's description gets a misspelt word, typed as the user does.
        QTreeWidget* tree = bound.editor.TreeView1();
        ASSERT_GT(tree->topLevelItemCount(), 0);
        bound.editor.SSTab1()->setCurrentIndex(1);
        tree->setCurrentItem(tree->topLevelItem(0));
        // The range is collapsed to its end before it is selected, so the sentence is appended and
        // the existing description is not replaced.
        auto end = text->Document()->bodyRange();
        end->collapse(false);
        end->select();
        text->setSelText(u" Our bakry opens at six."_s);
        // Page 0 is shown again before the check starts; the whole-plan case later expects to find
        // it back.
        bound.editor.SSTab1()->setCurrentIndex(0);

        QStringList said;
        // Question and messages share one list, so the comparison covers their order as well as
        // their wording.
        bound.binding.setQuestion([&](const QString& title, const QString& body) {
            said << title + u": "_s + body;
            return c.wholePlan;
        });
        bound.binding.setInformation(
            [&](const QString& title, const QString& body) { said << u"binding "_s + title + u": "_s + body; });
        text->setMessageHandler(
            [&](const QString& title, const QString& body) { said << u"editor "_s + title + u": "_s + body; });
        QStringList asked;
        // Takes the place of running the dialog modally. Spelling dialogs are answered with
        // Ignore, and another kind of dialog is turned down so that the test cannot hang.
        text->setDialogRunner([&](QDialog* dialog) {
            auto* spelling = qobject_cast<WXN8_EditText::SpellDialog*>(dialog);
            if (!spelling)
                return int(QDialog::Rejected);
            // The word is read before the button is pressed, while the dialog still shows it.
            asked << spelling->findChild<QLineEdit*>(u"notFound"_s)->text();
            spelling->press(WXN8_EditText::SpellDialog::Ignore);
            return spelling->result();
        });
        QStringList announced;
        QObject::connect(
            &bound.binding, &TreeChartWrapper::SelectedItemChange, [&](const QString& key) { announced << key; });
        if (!c.wholePlan) {
            // The editor checks the node on the description page.
            bound.editor.SSTab1()->setCurrentIndex(1);
            tree->setCurrentItem(tree->topLevelItem(0));
        }

        text->DoAction(u"SpellCheck"_s);

        EXPECT_EQ(said, c.said) << c.name;
        // Looks for the misspelt word among those asked about, since the charts may hold further
        // words that the dictionary lacks.
        EXPECT_TRUE(asked.contains(u"bakry"_s)) << c.name << " " << asked.join(u',').toStdString();
        if (c.wholePlan) {
            // Walking the plan's charts has to announce the chart it goes to, so that the program
            // can follow the selection.
            EXPECT_TRUE(announced.contains(kOrgChart)) << c.name;
            EXPECT_EQ(bound.editor.SSTab1()->currentIndex(), 0) << "the page shown before comes back";
        }
    }
}

TEST(TreeChartWrapper, APublishedTreeChartCarriesThePictureTheBindingDrew)
{
    struct Case
    {
        const char* name;
        qint32 options;
        QString extension;
    };
    // Without the metafile bit the picture is a JPEG, and it is embedded even though the second
    // row sets the bit for excluding binary chart images.
    const Case cases[] = {
        {"Metafile", WXN8_PlanData::sxmlIncludePublishXML | WXN8_PlanData::sxmlImagesAsWMF, u"wmf"_s},
        {"JpegWithoutTheMetafileBit",
         WXN8_PlanData::sxmlIncludePublishXML | WXN8_PlanData::sxmlExcludeChartBinaryImage,
         u"jpg"_s},
    };
    for (const Case& c : cases) {
        Bound bound;
        bound.editor.setTempPath(bound.folder.path());
        bound.binding.Init(&bound.data, &bound.editor);
        const auto chart = bound.chart();
        ASSERT_TRUE(chart) << c.name;
        // Serializing makes the plan ask for a picture, which the binding draws into the folder
        // set above. The file read next is therefore the one whose bytes went into the text.
        const QString text = chart->Serialize(c.options, 1);
        QFile picture(bound.folder.filePath(u"SerChart."_s + c.extension));
        ASSERT_TRUE(picture.open(QIODevice::ReadOnly)) << c.name;
        const QByteArray drawn = picture.readAll().toBase64();
        // An empty file would let an empty image element pass as a match.
        ASSERT_FALSE(drawn.isEmpty()) << c.name;
        // The four values go into one arg call, which fills the places in a single pass, so a
        // percent sign with a digit in the chart's title is not taken for a place.
        const QString expected = u"\r\n\t<publishitem type=\"orgchart\" id=\"%1\">"
                                 "\r\n\t\t<title class=\"header1\"><![CDATA[%2]]></title>"
                                 "\r\n\t\t<image xmlns:dt=\"urn:schemas-microsoft-com:datatypes\" "
                                 "extension=\"%3\" dt:dt=\"bin.base64\">%4</image>"
                                 "\r\n\t</publishitem>   \r\n\t</treechartitem>"_s
                                     .arg(kOrgChart, chart->Title(), c.extension, QString::fromLatin1(drawn));
        EXPECT_TRUE(text.contains(expected)) << c.name << " " << text.toStdString();
    }
}
