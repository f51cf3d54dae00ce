#include "WXN8_App/PageView/TreeChartWrapper.h"

#include "WXN8_PlanData/interfaces/IData.h"
#include "WXN8_PlanData/interfaces/IcolOtherSettings.h"
#include "WXN8_PlanData/items/TreechartItem.h"
#include "WXN8_PlanData/items/ValueItem.h"
#include "WXN8_PlanData/plan/PlanData.h"
#include "WXN8_PlanData/plan/PlanDataEnums.h"
#include "WXN8_Treechart/TreeChartXML.h"
#include "WXN8_Treechart/control/ChartTreeView.h"
#include "WXN8_Treechart/control/TreeChart.h"
#include "testsupport/Fixtures.h"

#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>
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
    explicit Bound(qint32 mode = WXN8_App::PageView::modeOrgChart)
    {
        const QString plan = folder.filePath(u"plan.xml"_s);
        QFile::copy(testsupport::fixture(u"../../../../templates/SmallBusinessPlan/default.xml"_s), plan);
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
        return item ? item->Value().toString() : u"(none)"_s;
    }
    std::shared_ptr<TreechartItem> chart(const QString& id = kOrgChart)
    {
        return std::dynamic_pointer_cast<TreechartItem>(data.Data()->Item(id, WXN8_PlanData::nodeOrgChart));
    }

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
    const Case cases[] = {
        {{}, 14040, 9720},
        {{u"1"_s, u"1"_s, u"1"_s, u"1"_s, u"0.25"_s}, 13320, 9360},
    };
    for (const Case& c : cases) {
        Bound bound;
        const QStringList keys{u"margintop"_s, u"marginbottom"_s, u"marginleft"_s, u"marginright"_s, u"marginindent"_s};
        for (qsizetype i = 0; i < c.margins.size(); ++i)
            bound.setting(WXN8_PlanData::prefPrinting, keys.at(i), c.margins.at(i));
        bound.binding.Init(&bound.data, &bound.editor);
        bound.binding.InitHeightandWidth();
        EXPECT_EQ(bound.editor.MaxHeight(), c.height) << c.margins.join(u' ').toStdString();
        EXPECT_EQ(bound.editor.MaxWidth(), c.width) << c.margins.join(u' ').toStdString();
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
    const Case cases[] = {
        {"Missing", QString(), u"Times New Roman"_s, 10, false},
        {"ArialBold", u"<fontformat name=\"Arial\" ptsize=\"12\" bold=\"True\"/>"_s, u"Arial"_s, 12, true},
        {"HalfPointRoundsToEven", u"<fontformat name=\"Arial\" ptsize=\"13.5\"/>"_s, u"Arial"_s, 14, false},
        {"Unreadable", u"not a font"_s, u"Times New Roman"_s, 10, false},
    };
    for (const Case& c : cases) {
        Bound bound;
        if (!c.font.isEmpty())
            bound.setting(WXN8_PlanData::prefOrgCharts, u"defaultFontOrgchart"_s, c.font);
        bound.binding.Init(&bound.data, &bound.editor);
        EXPECT_EQ(bound.editor.FontName(), c.family) << c.name;
        EXPECT_EQ(bound.editor.FontSize(), c.size) << c.name;
        EXPECT_EQ(bound.editor.FontBold(), c.bold) << c.name;
        EXPECT_FALSE(bound.editor.FontItalic()) << c.name;
        if (c.font.isEmpty()) {
            EXPECT_EQ(bound.setting(WXN8_PlanData::prefOrgCharts, u"defaultFontOrgchart"_s),
                      TreeChartWrapper::DefaultFontText);
        }
    }
}

TEST(TreeChartWrapper, AnEditedChartIsStoredAndAChartOfTheOtherKindIsNotShown)
{
    Bound bound;
    bound.binding.Init(&bound.data, &bound.editor);
    bound.binding.setItem(bound.chart());
    ASSERT_EQ(bound.editor.TreeView1()->topLevelItem(0)->text(0), u"Managing Director"_s);
    EXPECT_EQ(bound.editor.Title(), u"Organizational Chart"_s);

    auto* tree = bound.editor.TreeView1();
    tree->setCurrentItem(tree->topLevelItem(0)->child(0));
    bound.editor.MoveSelectedNode(WXN8_Treechart::MoveDown);
    QStringList saved;
    QObject::connect(
        &bound.binding, &TreeChartWrapper::BeforeSaveItem, [&](auto& item, bool&) { saved << item->ID(); });
    bound.binding.Save();
    EXPECT_EQ(saved, QStringList{kOrgChart});
    const QString stored = bound.chart()->Value();
    EXPECT_LT(stored.indexOf(u"Sales and Service"_s), stored.indexOf(u"Production"_s)) << "the moved node is stored";
    EXPECT_FALSE(bound.editor.IsDirty().toBool());

    Bound pyramids(WXN8_App::PageView::modeStrategyPyramid);
    pyramids.binding.Init(&pyramids.data, &pyramids.editor);
    pyramids.editor.setMode(WXN8_Treechart::modeStrategy);
    pyramids.editor.setTreeXML(QString());
    pyramids.editor.setIsDirty(true);
    pyramids.binding.setItem(pyramids.chart());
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
    const Case cases[] = {
        {"Metafile", kOrgChart, WXN8_PlanData::sxmlImagesAsWMF, u"SerChart.wmf"_s},
        {"Jpeg", kOrgChart, 0, u"SerChart.jpg"_s},
        {"UnknownChart", u"nosuchchart"_s, 0, QString()},
    };
    for (const Case& c : cases) {
        Bound bound;
        bound.editor.setTempPath(bound.folder.path());
        bound.binding.Init(&bound.data, &bound.editor);
        QString path = u"left over"_s;
        emit bound.data.serializePublishTreeChart(c.id, path, c.options);
        EXPECT_EQ(path.isEmpty(), c.file.isEmpty()) << c.name;
        if (!c.file.isEmpty()) {
            EXPECT_TRUE(path.endsWith(c.file)) << c.name << " " << path.toStdString();
            EXPECT_TRUE(QFile::exists(path)) << c.name;
        }
    }
}
