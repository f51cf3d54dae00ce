#pragma once

#include "RecordingPrintExport.h"

#include "WXN8_App/Publish/PublishInstall.h"
#include "WXN8_App/Publish/PublishWrapper.h"
#include "WXN8_App/Publish/TreeChartControl.h"
#include "WXN8_App/Shell/Application.h"
#include "WXN8_App/Shell/ShellPrompts.h"
#include "WXN8_App/Shell/tests/ShellMachine.h"

#include "WXN8_Document/Document.h"
#include "WXN8_Document/WorkbookWrapper.h"
#include "WXN8_PlanData/interfaces/IData.h"
#include "WXN8_PlanData/interfaces/IcolOtherSettings.h"
#include "WXN8_PlanData/items/ValueItem.h"
#include "WXN8_PlanData/outline/PlanOutline.h"
#include "WXN8_PlanData/plan/PlanData.h"

#include "WXN8_Workbook/chart/Chart.h"
#include "WXN8_Workbook/editor/EditorHooks.h"
#include "WXN8_Workbook/editor/Spreadsheet.h"

#include "testsupport/PrintQt.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QTemporaryDir>

#include <gtest/gtest.h>

#include <utility>

namespace publishtest {

inline const QString kTemplateFolder = QStringLiteral(WXN8_SOURCE_DIR "/templates/SmallBusinessPlan");
inline const QString kSamplePlan = kTemplateFolder + QStringLiteral("/Samples/HarbourStreetBakery.sbp");
inline const QString kSeedWorkbook = kTemplateFolder + QStringLiteral("/default.xlsx");
inline const QString kSampleWorkbook = kTemplateFolder + QStringLiteral("/Samples/HarbourStreetBakery.xlsx");
inline const QString kFixtures = QStringLiteral(WXN8_SOURCE_DIR "/WXN8_App/Publish/tests/fixtures");

/** A writable copy of `source` in `dir` under `name`. */
inline QString copyInto(const QTemporaryDir& dir, const QString& source, const QString& name)
{
    const QString path = dir.filePath(name);
    QFile::remove(path);
    EXPECT_TRUE(QFile::copy(source, path)) << source.toStdString();
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
    return path;
}

/** Messages the job shows, by id. */
class RecordedPrompts : public WXN8_App::ShellPrompts
{
public:
    RecordedPrompts() { m_previous = install(this); }
    ~RecordedPrompts() override { install(m_previous); }
    void Message(const QString& id, const QString& text, Icon) override
    {
        messages << id;
        texts << text;
    }
    void ShowDialog(const QString& id, QDialog& dialog) override
    {
        messages << id;
        if (onDialog)
            onDialog(dialog);
    }
    std::function<void(QDialog&)> onDialog;
    bool Question(const QString&, const QString&) override { return false; }
    WXN8_App::FirstRunAnswers FirstRun(bool, bool) override { return {}; }

    QStringList messages;
    /** The text of each message, in the same order. */
    QStringList texts;

private:
    ShellPrompts* m_previous = nullptr;
};

/** A plan opened from a copy of a plan file, its outline built. */
struct OpenedPlan
{
    explicit OpenedPlan(const QString& planFile = kSamplePlan)
    {
        // A plan's own workbook lies beside it under its name; a plan without one starts from the seed.
        const QFileInfo file(planFile);
        const QString beside = file.path() + u'/' + file.completeBaseName() + QStringLiteral(".xlsx");
        workbookSource = QFileInfo(beside).isFile() ? beside : kSeedWorkbook;
        path = copyInto(dir, planFile, QStringLiteral("plan.sbp"));
        opened = plan.OpenPlan(path);
        if (opened)
            plan.Outline()->Refresh();
    }
    QVariant printSetting(const QString& key, WXN8_PlanData::PreferencesEnum group = WXN8_PlanData::prefPrinting)
    {
        const auto setting = plan.Data()->OtherSettings()->Item(group, key);
        return setting ? setting->Value() : QVariant(QStringLiteral("<none>"));
    }
    void setPrintSetting(const QString& key,
                         const QVariant& value,
                         WXN8_PlanData::PreferencesEnum group = WXN8_PlanData::prefPrinting)
    {
        plan.Data()->OtherSettings()->Add(group, key, value);
    }

    QTemporaryDir dir;
    QString path;
    QString workbookSource;
    WXN8_PlanData::PlanData plan;
    bool opened = false;
};

/** A job on an opened plan whose print engine records what the job asks of it. */
struct RecordedJob
{
    explicit RecordedJob(const QString& planFile = kSamplePlan) : plan(planFile)
    {
        WXN8_App::Publish::PublishWrapper::setPrintExportFactory([this] {
            auto made = std::make_shared<RecordingPrintExport>();
            engines.push_back(made);
            return made;
        });
        job.Init(nullptr, nullptr, &plan.plan, nullptr);
        QObject::connect(&job, &WXN8_App::IPublisher::ProgressBarChange, [this](qint16 percent, const QString&) {
            progress << percent;
        });
    }
    ~RecordedJob() { WXN8_App::Publish::PublishWrapper::setPrintExportFactory(nullptr); }

    /** What the last engine was asked. */
    QStringList calls() const { return engines.empty() ? QStringList() : engines.back()->calls; }

    RecordedPrompts prompts;
    OpenedPlan plan;
    WXN8_App::Publish::PublishWrapper job;
    std::vector<std::shared_ptr<RecordingPrintExport>> engines;
    QList<qint16> progress;
};

/** The plan's workbook with the table editor and the chart view bound to it, as the program's hosts bind them. */
struct BoundWorkbook
{
    explicit BoundWorkbook(OpenedPlan& plan)
    {
        WXN8_Workbook::EditorHooks::current().message = [](const WXN8_Workbook::EditorMessage&) {
            return WXN8_Workbook::EditorAnswer::Ok;
        };
        const QString book = copyInto(plan.dir, plan.workbookSource, QStringLiteral("plan.xlsx"));
        bound = workbook.InitBookviewMaster(book, &plan.plan);
        editor.resize(800, 400);
        workbook.InitSpreadsheet(&editor);
        QDir().mkpath(plan.dir.filePath(QStringLiteral("charts")));
        chart.setTempPath(plan.dir.filePath(QStringLiteral("charts")) + u'/');
        workbook.InitChart(&chart);
    }
    ~BoundWorkbook() { WXN8_Workbook::EditorHooks::reset(); }

    WXN8_Document::WorkbookWrapper workbook;
    WXN8_Workbook::Spreadsheet editor;
    WXN8_Workbook::Chart chart;
    bool bound = false;
};

/**
 * The tree chart editor's publishing face until the editor joins the program: records the pictures asked for and
 * writes a small metafile-named picture file for each.
 */
class RecordingTreeChart : public WXN8_App::Publish::TreeChartControl
{
public:
    QString CreatePublishChart(const QString& TreeChartXML,
                               const QString& ChartFileName,
                               const QString& FontName,
                               qint16 FontSize,
                               qint32*) override
    {
        calls << QStringLiteral("CreatePublishChart %1 %2 %3 %4")
                     .arg(ChartFileName.section(u'/', -1), FontName)
                     .arg(FontSize)
                     .arg(TreeChartXML.isEmpty() ? QStringLiteral("empty") : QStringLiteral("xml"));
        const QString name = ChartFileName.section(u'/', -1);
        const QString path = folder + (name.contains(u'.') ? name : name + QStringLiteral(".wmf"));
        QFile file(path);
        if (file.open(QIODevice::WriteOnly))
            file.write("picture");
        return path;
    }
    QVariant Execute(const QString& Action, const QVariant& Args) override
    {
        calls << QStringLiteral("Execute %1 %2").arg(Action, com::CStr(Args)).trimmed();
        if (Action.compare(QStringLiteral("getorgcharttitle"), Qt::CaseInsensitive) == 0)
            return QStringLiteral("Organizational Chart");
        if (Action.compare(QStringLiteral("getseedxml"), Qt::CaseInsensitive) == 0)
            return QStringLiteral("<treechart><nodes><node id=\"1\"><title><![CDATA[Owner]]></title>"
                                  "<subtitle><![CDATA[]]></subtitle><text><![CDATA[<P>Runs it.</P>]]></text>"
                                  "<nodes/></node></nodes></treechart>");
        return QVariant();
    }
    qint32 PublishChartHeight() const override { return 2880; }
    qint32 PublishChartWidth() const override { return 4320; }
    QString PublishError() const override { return QString(); }

    QString folder;
    QStringList calls;
};

/** Copies the bakery sample plan to `plan` with its own workbook beside it, both writable. */
inline void copySamplePlan(const QString& edition, const QString& plan)
{
    const QString book = plan.left(plan.lastIndexOf(u'.')) + QStringLiteral(".xlsx");
    for (const auto& [from, to] : {std::pair{QStringLiteral("/Samples/HarbourStreetBakery.sbp"), plan},
                                   std::pair{QStringLiteral("/Samples/HarbourStreetBakery.xlsx"), book}}) {
        QFile::remove(to);
        EXPECT_TRUE(QFile::copy(edition + from, to)) << from.toStdString();
        QFile::setPermissions(to, QFile::ReadOwner | QFile::WriteOwner);
    }
}

/** A table editor and a chart view bound to the open plan's workbook of a program, as its page views bind them. */
struct ProgramViews
{
    explicit ProgramViews(WXN8_App::Application& app)
    {
        WXN8_Document::WorkbookWrapper* workbook = app.Document() ? app.Document()->Workbook() : nullptr;
        if (!workbook)
            return;
        editor.resize(800, 400);
        workbook->InitSpreadsheet(&editor);
        chart.setTempPath(charts.path() + u'/');
        workbook->InitChart(&chart);
        bound = true;
    }

    QTemporaryDir charts;
    WXN8_Workbook::Spreadsheet editor;
    WXN8_Workbook::Chart chart;
    bool bound = false;
};

/**
 * The program with its publishing object, started on the sample edition with a copy of the sample plan open (in the
 * machine's work folder); null when either step failed.
 */
inline std::unique_ptr<WXN8_App::Application> programOnSamplePlan(shelltest::ShellMachine& machine)
{
    WXN8_App::Publish::install();
    auto app = std::make_unique<WXN8_App::Application>();
    if (!app->Init(QStringLiteral("SBP")))
        return nullptr;
    const QString plan = machine.path("work") + QStringLiteral("/plan.sbp");
    copySamplePlan(machine.sampleEdition(), plan);
    if (!app->OpenPlan(plan, true, false, std::shared_ptr<WXN8_Template::Template>(), WXN8_App::Open_Normal))
        return nullptr;
    return app;
}

} // namespace publishtest
