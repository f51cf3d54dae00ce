// Calls by name on the real application, document, workbook and template, as the sample edition's plan is opened.
#include "ShellMachine.h"

#include "WXN8_App/Helper/FileDialogs.h"
#include "WXN8_App/Helper/Helper.h"
#include "WXN8_App/Navigator/Navigator_Outline.h"
#include "WXN8_App/PageView/Behaviors.h"
#include "WXN8_App/Shell/Application.h"
#include "WXN8_App/Shell/ShellPrompts.h"
#include "WXN8_Document/Document.h"
#include "WXN8_Document/DocumentHooks.h"
#include "WXN8_Document/WorkbookWrapper.h"
#include "WXN8_Outline/Outline.h"
#include "WXN8_Outline/SuperOutline.h"
#include "WXN8_PlanData/interfaces/IData.h"
#include "WXN8_PlanData/interfaces/IcolOtherSettings.h"
#include "WXN8_PlanData/interfaces/IcolPlanSettings.h"
#include "WXN8_PlanData/items/ValueItem.h"
#include "WXN8_PlanData/outline/PlanOutline.h"
#include "WXN8_PlanData/plan/PlanData.h"
#include "WXN8_Template/Template.h"
#include "platform/com/ClassRegistry.h"
#include "platform/com/Dispatch.h"
#include "platform/com/Variant.h"
#include "platform/xml/XmlDocument.h"

#include <gtest/gtest.h>

#include <QtTest/QTest>

using namespace shelltest;
using namespace Qt::StringLiterals;
using platform::xml::XmlDocument;
using platform::xml::XmlNode;

namespace {

// Ids of two tables in the sample plan. The export test picks both, and the serialize and mail
// tests use only the first.
const QString kByNameSales = u"20000000000000000000000000000400"_s;
const QString kPersonnel = u"20000000000000000000000000000500"_s;

/** The item chooser, which is not built yet: it answers with the items a test picked. */
class PickedItems : public QObject
{
    Q_OBJECT
    Q_PROPERTY(int Count READ Count)
public:
    int Count() const { return int(ids.size()); }
    // Scripts count from one while the list counts from zero, so Item(1) reads ids[0]. An index
    // outside the list yields an empty string, not a failure.
    Q_INVOKABLE QString Item(int index) const { return ids.value(index - 1); }
    QStringList ids;
};

// Stands in for the chooser under its registered name. Q_OBJECT in a .cpp file needs the moc
// include at the end of the file, otherwise the properties and invokable methods do not link.
class ItemChooser : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString Caption MEMBER caption)
    Q_PROPERTY(QVariant SelectedItems READ SelectedItems WRITE setSelectedItems)
    Q_PROPERTY(bool OK READ OK)
public:
    // Init and Show do nothing, so no window opens and nothing waits for input; the answer is
    // already in chosen() before the call.
    Q_INVOKABLE void Init(QObject*) {}
    Q_INVOKABLE void Show(int) {}
    // Each read copies the current picks into a new object, so a later change to chosen() does not
    // reach a list already handed out.
    QVariant SelectedItems() const
    {
        auto picked = std::make_shared<PickedItems>();
        picked->ids = chosen();
        return com::fromObject(picked);
    }
    // A selection written by the caller is dropped, which keeps the test's own picks in force.
    void setSelectedItems(const QVariant&) {}
    // An empty pick reads as a cancelled chooser; one id or more reads as confirmed.
    bool OK() const { return !chosen().isEmpty(); }
    // Static because the object is created by name and the test never holds it. The list keeps its
    // content until it is assigned again.
    static QStringList& chosen()
    {
        static QStringList ids;
        return ids;
    }
    QString caption;
};

WXN8_REGISTER_CLASS("WXN8_App.frmOutlineSelect", ItemChooser);

/** Every question and box recorded; file dialogs answered with one path. */
class Prompts : public WXN8_App::ShellPrompts
{
public:
    // Records the text beside the id, as "id: text", so that a failing check on asked shows what
    // the program said. The other overrides record the id alone.
    void Message(const QString& id, const QString& text, Icon) override { asked << id + u": "_s + text; }
    bool Question(const QString& id, const QString&) override
    {
        asked << id;
        return true;
    }
    Reply YesNoCancel(const QString& id, const QString&) override
    {
        asked << id;
        return Reply::No;
    }
    // Records the dialog without running it, since a modal loop would stop the test.
    void ShowDialog(const QString& id, QDialog&) override { asked << id; }
    WXN8_App::FirstRunAnswers FirstRun(bool, bool) override { return {}; }
    QStringList asked;
};

/** The sample edition's seed plan opened in the program's application, with its workbook. */
class ByName : public ::testing::Test
{
protected:
    // The hooks go in before Init and OpenPlan so that prompts raised while opening are recorded
    // too. A failed ASSERT here makes googletest skip the test body, yet TearDown still runs.
    void SetUp() override
    {
        machine.registerEdition(u"SBP"_s, machine.sampleEdition());
        WXN8_App::ShellPrompts::install(&prompts);
        // Document messages land in the same list as the shell's prompts, so one isEmpty check
        // covers both.
        WXN8_Document::DocumentHooks::current().message = [this](const WXN8_Document::MessageRequest& request) {
            prompts.asked << request.id;
            return WXN8_Document::MessageAnswer::Ok;
        };
        // The path is read when a dialog opens, not now, so a test can set saveAs after SetUp. The
        // optional holds a value even while saveAs is empty.
        WXN8_App::FileDialogs::setHook(
            [this](const WXN8_App::FileDialogs::Request&) { return std::optional<QString>(saveAs); });
        app = std::make_unique<WXN8_App::Application>();
        ASSERT_TRUE(app->Init(u"SBP"_s));
        const QString plan = machine.copySamplePlan(u"plan.sbp"_s);
        ASSERT_TRUE(
            app->OpenPlan(plan, true, false, std::shared_ptr<WXN8_Template::Template>(), WXN8_App::Open_Normal));
        WXN8_App::PageView::registerBehaviors(app->Dispatcher());
    }
    void TearDown() override
    {
        // The application goes first, while the hooks still stand, so that whatever it asks on the
        // way out is still answered. The hooks must then be removed because they point into this
        // fixture, which is about to be destroyed.
        app.reset();
        WXN8_App::FileDialogs::setHook({});
        WXN8_Document::DocumentHooks::reset();
        WXN8_App::ShellPrompts::install(nullptr);
    }

    // Runs one action given as XML text. Each parsed document is kept until the test ends, because
    // DoAction works on a node of it and the caller goes on reading the node that comes back.
    XmlNode run(const QString& xml)
    {
        XmlDocument document;
        // EXPECT rather than ASSERT, because googletest's fatal checks return without a value and
        // this function has to return a node.
        EXPECT_TRUE(document.loadXML(xml)) << xml.toStdString();
        documents.append(document);
        return app->DoAction(document.documentElement());
    }
    WXN8_Document::WorkbookWrapper& workbook() const { return *app->Document()->Workbook(); }
    QString planSetting(const QString& name) const
    {
        const auto item = app->Document()->Plandata()->Data()->PlanSettings()->Item(name);
        return item ? com::CStr(item->Value()) : u"(none)"_s;
    }

    // Members are destroyed in reverse order, so the application declared below goes before the
    // prompts and the machine it runs on.
    ShellMachine machine;
    Prompts prompts;
    std::unique_ptr<WXN8_App::Application> app;
    QList<XmlDocument> documents;
    QString saveAs;
};

TEST_F(ByName, GetSettingReadsAWorkbookValueAndAFormula)
{
    EXPECT_EQ(run(u"<a type='getsetting' datasource='workbook'>PS_StartingYear</a>"_s).text(),
              com::CStr(workbook().GetRangeValues(u"PS_StartingYear"_s, 1, 1)));
    // With formula='-1' the same action returns the formula text of the cell instead of its
    // result.
    EXPECT_EQ(run(u"<a type='getsetting' datasource='workbook' formula='-1'>profit_payroll</a>"_s).text(),
              u"=Personnel!C8"_s);
    EXPECT_TRUE(prompts.asked.isEmpty()) << prompts.asked.join(u'\n').toStdString();
}

TEST_F(ByName, UpdateSettingWritesTheWorkbook)
{
    // With percentage='-1' the value is taken as a percentage: 30 is stored as 30 / 100 = 0.3.
    run(u"<a type='updatesetting' datasource='workbook' datatype='5' id='PS_TaxRate' percentage='-1' value='30'/>"_s);
    EXPECT_DOUBLE_EQ(com::CDbl(workbook().GetRangeValues(u"PS_TaxRate"_s, 1, 1)), 0.3);
    EXPECT_TRUE(prompts.asked.isEmpty()) << prompts.asked.join(u'\n').toStdString();
}

TEST_F(ByName, ASetupPageShowsTheWorkbooksValue)
{
    // The opposite direction of the percentage rule: 0.28 in the workbook has to appear as 28 in
    // the input field. The page comes back as HTML text, so the check looks for the attribute as
    // written.
    workbook().SetRangeValues(0.28, u"PS_TaxRate"_s, 1, 1);
    const XmlNode page = run(u"<html type='inputtext'><text>Taxes</text><userinput id='PS_TaxRate' "
                             "datasource='workbook' percentage='-1' datatype='5'><label>Tax rate on profit</label>"
                             "</userinput></html>"_s);
    EXPECT_TRUE(page.text().contains(u"value=\"28\""_s)) << page.text().toStdString();
    EXPECT_TRUE(prompts.asked.isEmpty()) << prompts.asked.join(u'\n').toStdString();
}

TEST_F(ByName, TheTemplateEngineFindsAnElementOfTheDescription)
{
    const XmlNode title = run(u"<a type='template'>title</a>"_s);
    EXPECT_EQ(title.nodeName(), u"title"_s);
    EXPECT_EQ(title.text(), app->Document()->Template()->Title());
}

TEST_F(ByName, AfterTheOutlineSwitchesSettingChangesStillReachTheWorkbook)
{
    // No datasource is named here, so both changes are addressed to the plan and not to the
    // workbook. The second one reaches IS_CompanyName only if the link from plan to workbook
    // outlives the switch of outline, hence the ASSERT that the switch took place.
    run(u"<a type='updatesetting' datatype='8' id='OutlineType' value='brief'/>"_s);
    ASSERT_EQ(app->Document()->Plandata()->Outline()->ID(), u"brief"_s);
    run(u"<a type='updatesetting' datatype='8' id='CompanyName' value='Brief Bakers'/>"_s);
    EXPECT_EQ(com::CStr(workbook().GetRangeValues(u"IS_CompanyName"_s, 1, 1)), u"Brief Bakers"_s);
}

TEST_F(ByName, SerializeAllWritesATableItemWithItsTaskStatus)
{
    XmlDocument document;
    XmlNode into = document.appendChild(document.createElement(u"items"_s));
    // The target node travels inside a QVariant because the call is made by name with a plain
    // argument list. Nothing is read from a return value; the result is the item written below
    // this node.
    QVariantList args{kByNameSales, QVariant::fromValue(into), false, 0, false};
    com::Dispatch::call(app->Helper().get(), u"SerializeAll"_s, args);
    const XmlNode item = into.selectSingleNode(u"item"_s);
    EXPECT_EQ(item.attribute(u"id"_s), kByNameSales);
    EXPECT_EQ(item.selectSingleNode(u"tableitem/@id"_s).text(), kByNameSales) << into.xml().toStdString();
    EXPECT_FALSE(item.selectSingleNode(u"taskstatus"_s).isNull());
}

TEST_F(ByName, ExportComponentWritesTheChosenTables)
{
    ItemChooser::chosen() = {kByNameSales, kPersonnel};
    saveAs = machine.path("work") + u"/parts.pdp"_s;
    // Answers every overwrite question at once so the export runs through. It is set after SetUp,
    // and TearDown's reset removes it.
    WXN8_Document::DocumentHooks::current().askSeries = [](const QString&, const QString&) {
        return WXN8_Document::Overwrite_YesToAll;
    };
    app->Helper()->ExportComponent();
    // Loading from saveAs also shows that the export used the path given by the file dialog hook.
    XmlDocument written;
    ASSERT_TRUE(written.load(saveAs));
    EXPECT_EQ(written.documentElement().selectNodes(u"item/tableitem"_s).length(), 2) << written.xml().toStdString();
}

TEST_F(ByName, SendToMailsTheSelectedTableAsASharedDataFile)
{
    const QByteArray path = qgetenv("PATH");
    // Puts the fixture folder in front of the search path so that its programs are found before
    // installed ones. The old value is restored only after the wait below, when the mail program
    // has already been started.
    qputenv("PATH", QByteArray(WXN8_FIXTURES_DIR "/bin:") + path);
    const QString capture = machine.path("work") + u"/mail-arguments"_s;
    qputenv("WXN8_CAPTURE", capture.toUtf8());
    WXN8_App::Navigator::Navigator_Outline page;
    page.Init(app.get());
    page.superOutline()->SelectItem(kByNameSales);
    page.SendTo(u"ann@example.org"_s);
    // Waits up to 10 seconds, 500 looks 20 ms apart. qWait keeps the event loop running meanwhile,
    // which a plain sleep would not.
    for (int i = 0; i < 500 && !QFile::exists(capture); ++i)
        QTest::qWait(20);
    qputenv("PATH", path);

    QFile file(capture);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // The arguments are separated by null characters, so a path with blanks stays in one piece.
    const QStringList arguments = QString::fromUtf8(file.readAll()).split(QChar(0), Qt::SkipEmptyParts);
    const qsizetype attach = arguments.indexOf(u"--attach"_s);
    // Must stop the test on failure: a missing switch gives -1, and at(attach + 1) would then read
    // the first argument as the file.
    ASSERT_GE(attach, 0) << arguments.join(u' ').toStdString();
    EXPECT_EQ(arguments.last(), u"ann@example.org"_s);
    XmlDocument sent;
    ASSERT_TRUE(sent.load(arguments.at(attach + 1)));
    // The plan-component form that a receiving plan imports.
    EXPECT_EQ(sent.documentElement().nodeName(), u"importitems"_s);
    EXPECT_EQ(sent.documentElement().selectSingleNode(u"importitem/tableitem/@id"_s).text(), kByNameSales)
        << sent.xml().toStdString();
    EXPECT_EQ(sent.documentElement().selectSingleNode(u"editions/edition/@id"_s).text(), u"SBP"_s);
}

TEST_F(ByName, TableOptionsReachThePlanWhileNoTableIsShown)
{
    const QString options = u"<tablesettings><setting id='currencysymbol'><type>8</type><value>€</value></setting>"
                            "<setting id='entrycellformat'><type>8</type><value/></setting></tablesettings>"_s;
    // No table has been shown in this test, so the options cannot pass through an open one and
    // have to be found in the plan's own settings.
    app->Helper()->ApplyTableOptions(options);
    const auto symbol =
        app->Document()->Plandata()->Data()->OtherSettings()->Item(WXN8_PlanData::prefTables, u"currencysymbol"_s);
    ASSERT_NE(symbol, nullptr);
    EXPECT_EQ(com::CStr(symbol->Value()), u"€"_s);
}

} // namespace

#include "ByNameTest.moc"
