// A plan saved as a template of the user's own, and the plans started from it, in the running program.
#include "ShellMachine.h"
#include "WXN8_App/Shell/Application.h"
#include "WXN8_App/Shell/ShellPrompts.h"
#include "WXN8_Document/Document.h"
#include "WXN8_Document/DocumentHooks.h"
#include "WXN8_Document/WorkbookWrapper.h"
#include "WXN8_PlanData/interfaces/IData.h"
#include "WXN8_PlanData/interfaces/IcolOtherSettings.h"
#include "WXN8_PlanData/interfaces/IcolPlanSettings.h"
#include "WXN8_PlanData/items/ValueItem.h"
#include "WXN8_PlanData/plan/PlanData.h"
#include "WXN8_PlanData/plan/PlanDataEnums.h"
#include "WXN8_SamplePlans/Browser.h"
#include "WXN8_SamplePlans/frmSamplePlanBrowser.h"
#include "WXN8_Template/Template.h"
#include "platform/com/Variant.h"
#include "platform/com/VariantArray.h"
#include "testsupport/Screenshot.h"

#include <QtCore/QDir>
#include <QtGui/QAction>
#include <QtWidgets/QDialog>
#include <QtWidgets/QTreeWidget>

#include <gtest/gtest.h>

using namespace shelltest;
using namespace Qt::StringLiterals;

namespace {

/** Says OK to the template dialog and yes to every question; messages are recorded by their id. */
class TemplatePrompts : public WXN8_App::ShellPrompts
{
public:
    void Message(const QString& id, const QString&, Icon) override { asked << id; }
    bool Question(const QString& id, const QString&) override
    {
        asked << id;
        return true;
    }
    void ShowDialog(const QString& id, QDialog& dialog) override
    {
        asked << id;
        QMetaObject::invokeMethod(&dialog, "applyAnswer", Q_ARG(QString, answer));
    }
    WXN8_App::FirstRunAnswers FirstRun(bool, bool) override { return {}; }

    QString answer = u"title=Ridgeway Landscaping;ok"_s;
    QStringList asked;
};

class UserTemplate : public ::testing::Test
{
protected:
    void SetUp() override
    {
        machine.registerEdition(u"SBP"_s, machine.sampleEdition());
        WXN8_App::ShellPrompts::install(&prompts);
        WXN8_Document::DocumentHooks::current().message = [this](const WXN8_Document::MessageRequest& request) {
            prompts.asked << request.id;
            return WXN8_Document::MessageAnswer::Ok;
        };
        app = std::make_unique<WXN8_App::Application>();
        app->Init(u"SBP"_s);
    }
    void TearDown() override
    {
        if (app->SamplesBrowser())
            app->SamplesBrowser()->Shutdown();
        app.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        WXN8_Document::DocumentHooks::reset();
        WXN8_App::ShellPrompts::install(nullptr);
    }

    WXN8_Document::WorkbookWrapper& workbook() { return *app->Document()->Workbook(); }
    QVariant cell(const QString& range, int row = 1, int column = 1)
    {
        return workbook().GetRangeValues(range, row, column);
    }
    void setSetting(const QString& name, const QVariant& value)
    {
        app->Document()->Plandata()->Data()->PlanSettings()->Add(name, value);
    }

    /** A new plan with three named sales groups, 40 % of sales on credit collected in 45 days, saved as a template. */
    QString templateOfAnsweredPlan()
    {
        EXPECT_TRUE(app->NewPlan(u"SBP"_s, false));
        setSetting(u"SalesBreakdown1"_s, u"Design"_s);
        setSetting(u"SalesBreakdown2"_s, u"Planting"_s);
        setSetting(u"SalesBreakdown3"_s, u"Maintenance"_s);
        setSetting(u"SalesBreakdown"_s, true);
        setSetting(u"SalesBreakdownKind"_s, QVariant::fromValue(qint16(3)));
        workbook().Refresh();
        workbook().SetRangeValues(40, u"CP_CreditShare_Variable1"_s, 1, 1);
        workbook().SetRangeValues(45, u"CP_CollectionDays_Variable1"_s, 1, 1);
        workbook().SetRangeValues(12, u"db_sales_units"_s, 3, 3);
        planGroups = salesGroups();
        QStringList named = planGroups;
        named.sort();
        EXPECT_EQ(named, QStringList({u"Design"_s, u"Maintenance"_s, u"Planting"_s}));
        const auto id = app->Document()->Plandata()->Data()->OtherSettings()->Item(WXN8_PlanData::prefPlan,
                                                                                     u"PlanID"_s);
        EXPECT_NE(id, nullptr);
        app->SaveAsTemplate();
        EXPECT_TRUE(prompts.asked.contains(u"prompt_templatecreated"_s)) << prompts.asked.join(u' ').toStdString();
        return id ? id->Value().toString() : QString();
    }

    /** The labels of the Sales Forecast's units, one per sales group. */
    QStringList salesGroups()
    {
        QStringList labels;
        const auto values = cell(u"db_sales_units"_s, -1, 1).value<com::VariantArray>();
        for (qint32 row = 1; row <= values.ubound(1); ++row) {
            const qint32 index[2] = {row, 1};
            labels << com::CStr(values.at(index, 2));
        }
        return labels;
    }

    ShellMachine machine;
    TemplatePrompts prompts;
    /** The sales groups of the plan saved as a template, in the order its tables list them. */
    QStringList planGroups;
    std::unique_ptr<WXN8_App::Application> app;
};

// The figures and sales groups of the plan reach the plans started from its template, and stay after a save.
TEST_F(UserTemplate, ANewPlanFromItHasThePlansFiguresAndSalesGroups)
{
    const QString id = templateOfAnsweredPlan();
    ASSERT_FALSE(id.isEmpty());
    ASSERT_TRUE(app->NewPlan(id, false));
    const QString saved = machine.path("work") + u"/from-template.sbp"_s;
    for (int pass = 0; pass < 2; ++pass) {
        SCOPED_TRACE(pass == 0 ? "new from the template" : "saved and opened again");
        EXPECT_EQ(com::CDbl(cell(u"CP_CreditShare_Variable1"_s)), 40);
        EXPECT_EQ(com::CDbl(cell(u"CP_CollectionDays_Variable1"_s)), 45);
        EXPECT_EQ(salesGroups(), planGroups);
        EXPECT_EQ(com::CDbl(cell(u"db_sales_units"_s, 3, 3)), 12);
        if (pass == 1)
            break;
        ASSERT_TRUE(app->SavePlan(saved, true));
        ASSERT_TRUE(app->OpenPlan(saved, true, false, std::shared_ptr<WXN8_Template::Template>(), WXN8_App::Open_Normal));
    }
}

QStringList g_templateLog;

// Saving the template and starting a plan from it read every template whole: no step is skipped over an error.
TEST_F(UserTemplate, SavingItAndStartingAPlanFromItSkipNothing)
{
    g_templateLog.clear();
    const QtMessageHandler previous = qInstallMessageHandler(
        [](QtMsgType, const QMessageLogContext&, const QString& text) { g_templateLog << text; });
    const QString id = templateOfAnsweredPlan();
    const bool made = !id.isEmpty() && app->NewPlan(id, false);
    qInstallMessageHandler(previous);
    ASSERT_TRUE(made);
    for (const QString& line : g_templateLog)
        EXPECT_FALSE(line.contains(u"went on after error"_s)) << line.toStdString();
    ASSERT_EQ(app->Template()->ID(), id);
    EXPECT_EQ(app->Template()->Title(), u"Ridgeway Landscaping"_s);
    EXPECT_TRUE(app->Template()->IsUserTemplate());
    EXPECT_EQ(salesGroups(), planGroups);
}

// A cancel in the template dialog leaves no registration and no folder; the template saved later is registered.
TEST_F(UserTemplate, ACancelledSaveLeavesNothingAndALaterSaveRegistersTheTemplate)
{
    ASSERT_TRUE(app->NewPlan(u"SBP"_s, false));
    const auto idItem =
        app->Document()->Plandata()->Data()->OtherSettings()->Item(WXN8_PlanData::prefPlan, u"PlanID"_s);
    ASSERT_NE(idItem, nullptr);
    const QString id = idItem->Value().toString();
    const QString folder = WXN8_Template::Template::userTemplatesFolder() + u'/' + id;
    const QString entry = u"UserTemplates\\"_s + id;

    prompts.answer = u"title=Ridgeway Landscaping;cancel"_s;
    app->SaveAsTemplate();
    ASSERT_TRUE(prompts.asked.contains(u"frmSaveTemplate"_s));
    EXPECT_FALSE(prompts.asked.contains(u"prompt_templatecreated"_s));
    EXPECT_EQ(machine.value(Hive::User, QString(), entry), u"<none>"_s);
    EXPECT_FALSE(QFileInfo::exists(folder));

    prompts.answer = u"title=Ridgeway Landscaping;ok"_s;
    app->SaveAsTemplate();
    EXPECT_TRUE(prompts.asked.contains(u"prompt_templatecreated"_s));
    EXPECT_EQ(machine.value(Hive::User, QString(), entry), folder);
    EXPECT_TRUE(QFileInfo::exists(folder + u"/default.xml"_s));
}

// Left out of the template, the table data and figures come from the edition's seed workbook.
TEST_F(UserTemplate, WithoutItsTableDataANewPlanStartsFromTheEditionsWorkbook)
{
    prompts.answer = u"title=Ridgeway Landscaping;tabledata=1;ok"_s;
    const QString id = templateOfAnsweredPlan();
    ASSERT_FALSE(id.isEmpty());
    EXPECT_FALSE(QFileInfo::exists(machine.path("home") + u"/.local/share/Quendral Software/8.0/Templates/"_s + id +
                                   u"/default.xlsx"_s));
    ASSERT_TRUE(app->NewPlan(id, false));
    EXPECT_EQ(com::CDbl(cell(u"CP_CreditShare_Variable1"_s)), 100);
    EXPECT_EQ(com::CDbl(cell(u"CP_CollectionDays_Variable1"_s)), 30);
}

// While a plan from the user's template is open, the browser lists the samples of the edition it was made from.
TEST_F(UserTemplate, TheSampleBrowserListsTheEditionsSamplesForAPlanFromIt)
{
    const QString id = templateOfAnsweredPlan();
    ASSERT_FALSE(id.isEmpty());
    ASSERT_TRUE(app->NewPlan(id, false));
    ASSERT_EQ(app->Template()->ID(), id);
    app->OpenSamplesBrowser(QString());
    ASSERT_NE(app->SamplesBrowser(), nullptr);
    WXN8_SamplePlans::frmSamplePlanBrowser* form = app->SamplesBrowser()->window();
    ASSERT_NE(form, nullptr);
    auto* list = form->findChild<QTreeWidget*>(u"lstFiles"_s);
    ASSERT_NE(list, nullptr);
    QStringList names;
    for (int i = 0; i < list->topLevelItemCount(); ++i)
        names << list->topLevelItem(i)->text(0);
    EXPECT_EQ(names, QStringList({u"Harbour Street Bakery"_s, u"Green Lane Garden Services"_s}));
    form->selectKey(u"GreenLaneGardenServices"_s);
    EXPECT_TRUE(form->findChild<QAction*>(u"open"_s)->isEnabled());
    EXPECT_TRUE(form->findChild<QAction*>(u"import"_s)->isEnabled()) << "a plan is open";
    form->resize(900, 620);
    testsupport::saveScreenshot(*form, u"sample-browser-user-template"_s);
}

} // namespace
