/*
 * Checks the member tables against the real classes, so that a renamed member or a changed
 * argument count fails here and not at run time in a call by name. kCases pairs each table with
 * the meta-object of its class, and one parameterised test runs once for each pair. Two plain
 * tests cover what those pairs cannot: the signals of the wizard runner, and the application
 * members that must still be absent. The checks read static meta-objects only, so the test creates
 * none of the real objects.
 */
#include "WXN8_App/ByName/MemberTables.h"

#include "WXN8_App/Desktop/frmMain.h"
#include "WXN8_App/Helper/Helper.h"
#include "WXN8_App/MenuBar/MenuBar.h"
#include "WXN8_App/Navigator/Navigator.h"
#include "WXN8_App/Navigator/Navigator_Outline.h"
#include "WXN8_App/Navigator/Navigator_Wizard.h"
#include "WXN8_App/Navigator/OutlineMembers.h"
#include "WXN8_App/PageView/EditTextWrapper.h"
#include "WXN8_App/PageView/MiscWrap.h"
#include "WXN8_App/PageView/PageView.h"
#include "WXN8_App/PageView/TopicWrap.h"
#include "WXN8_App/PageView/Workspace.h"
#include "WXN8_App/Publish/PrintPlanDialog.h"
#include "WXN8_App/Publish/PublishWrapper.h"
#include "WXN8_App/Publish/frmPrintPlanDialog.h"
#include "WXN8_App/Shell/Application.h"
#include "WXN8_App/Shell/SessionValues.h"
#include "WXN8_AppData/ResourceCollection.h"
#include "WXN8_Document/Document.h"
#include "WXN8_Document/WorkbookWrapper.h"
#include "WXN8_EditText/EditText.h"
#include "WXN8_PlanData/items/PlanStringItem.h"
#include "WXN8_PlanData/items/TableItem.h"
#include "WXN8_PlanData/items/TopicItem.h"
#include "WXN8_PlanData/items/TreechartItem.h"
#include "WXN8_PlanData/items/ValueItem.h"
#include "WXN8_PlanData/outline/OutlineNodes.h"
#include "WXN8_PlanData/outline/PlanOutline.h"
#include "WXN8_PlanData/plan/PlanData.h"
#include "WXN8_PlanData/plan/PlanScriptObjects.h"
#include "WXN8_TaskWizard/WizardOutline.h"
#include "WXN8_Template/Template.h"
#include "WXN8_Workbook/master/BookviewMaster.h"
#include "WXN8_XMLWizard/Activator.h"
#include "platform/sheet/View.h"

#include <gtest/gtest.h>

namespace {

namespace ByName = WXN8_App::ByName;

// One table and the class that has to answer it.
struct Case
{
    // Becomes the last part of the test's name, so it must be unique in kCases and hold only
    // letters, digits or underscores, as googletest requires.
    const char* name;
    // A pointer to the function and not to the table, so that a table is built when its test runs
    // and not while the program's statics are set up.
    const com::MemberContract& (*table)();
    const QMetaObject* real;
};

// A new table needs a row here, or nothing compares it with its class. A class may stand in
// several rows: TopicWrap is checked against topicHost and also against workspaceHost, because it
// has to answer callers of either interface.
const Case kCases[] = {
    {"Application", &ByName::application, &WXN8_App::Application::staticMetaObject},
    {"Helper", &ByName::helper, &WXN8_App::Helper::staticMetaObject},
    {"Session", &ByName::session, &WXN8_App::SessionValues::staticMetaObject},
    {"Publisher", &ByName::publisher, &WXN8_App::Publish::PublishWrapper::staticMetaObject},
    {"PrintDialog", &ByName::printDialog, &WXN8_App::Publish::frmPrintPlanDialog::staticMetaObject},
    {"PrintDialogChoices", &ByName::printDialogControl, &WXN8_App::Publish::PrintPlanDialog::staticMetaObject},
    {"Document", &ByName::document, &WXN8_Document::Document::staticMetaObject},
    {"WorkbookWrapper", &ByName::workbookWrapper, &WXN8_Document::WorkbookWrapper::staticMetaObject},
    {"BookviewMaster", &ByName::bookviewMaster, &WXN8_Workbook::BookviewMaster::staticMetaObject},
    {"BookView", &ByName::bookView, &platform::sheet::View::staticMetaObject},
    {"Template", &ByName::templ, &WXN8_Template::Template::staticMetaObject},
    {"ResourceCollection", &ByName::resourceCollection, &WXN8_AppData::ResourceCollection::staticMetaObject},
    {"PlanData", &ByName::planData, &WXN8_PlanData::PlanData::staticMetaObject},
    {"Data", &ByName::data, &WXN8_PlanData::DataScriptObject::staticMetaObject},
    {"PlanSettings", &ByName::planSettings, &WXN8_PlanData::PlanSettingsScriptObject::staticMetaObject},
    {"OtherSettings", &ByName::otherSettings, &WXN8_PlanData::OtherSettingsScriptObject::staticMetaObject},
    {"ValueItem", &ByName::valueItem, &WXN8_PlanData::ValueItem::staticMetaObject},
    {"PlanOutline", &ByName::planOutline, &WXN8_PlanData::PlanOutline::staticMetaObject},
    {"OutlineNodes", &ByName::outlineNodes, &WXN8_PlanData::OutlineNodes::staticMetaObject},
    {"TopicItem", &ByName::topicItem, &WXN8_PlanData::TopicItem::staticMetaObject},
    {"PlanStringItem", &ByName::planStringItem, &WXN8_PlanData::PlanStringItem::staticMetaObject},
    {"TableItem", &ByName::tableItem, &WXN8_PlanData::TableItem::staticMetaObject},
    {"TreechartItem", &ByName::treechartItem, &WXN8_PlanData::TreechartItem::staticMetaObject},
    {"XmlWizard", &ByName::xmlWizard, &WXN8_XMLWizard::Activator::staticMetaObject},
    {"Desktop", &ByName::desktop, &WXN8_App::Desktop::frmMain::staticMetaObject},
    {"MenuBar", &ByName::menuBar, &WXN8_App::MenuBar::MenuBar::staticMetaObject},
    {"Navigator", &ByName::navigator, &WXN8_App::Navigator::Navigator::staticMetaObject},
    {"OutlinePage", &ByName::outlinePage, &WXN8_App::Navigator::Navigator_Outline::staticMetaObject},
    {"OutlineControl", &ByName::outlineControl, &WXN8_App::Navigator::OutlineMembers::staticMetaObject},
    {"InnerOutline", &ByName::innerOutline, &WXN8_App::Navigator::InnerOutlineMembers::staticMetaObject},
    {"TaskPage", &ByName::taskPage, &WXN8_App::Navigator::Navigator_Wizard::staticMetaObject},
    {"TaskOutline", &ByName::taskOutline, &WXN8_TaskWizard::WizardOutline::staticMetaObject},
    {"Task", &ByName::task, &WXN8_TaskWizard::OutlineEntry::staticMetaObject},
    {"PageView", &ByName::pageView, &WXN8_App::PageView::PageView::staticMetaObject},
    {"Workspace", &ByName::workspace, &WXN8_App::PageView::Workspace::staticMetaObject},
    {"WorkspaceHost", &ByName::workspaceHost, &WXN8_App::PageView::MiscWrap::staticMetaObject},
    {"TopicHostAsWorkspaceHost", &ByName::workspaceHost, &WXN8_App::PageView::TopicWrap::staticMetaObject},
    {"TopicHost", &ByName::topicHost, &WXN8_App::PageView::TopicWrap::staticMetaObject},
    {"TopicBinding", &ByName::topicBinding, &WXN8_App::PageView::EditTextWrapper::staticMetaObject},
    {"TopicEditor", &ByName::topicEditor, &WXN8_EditText::EditText::staticMetaObject},
};

// googletest finds this function through the namespace of Case and prints the name in failure
// messages; without it the raw bytes of the struct would be printed.
void PrintTo(const Case& c, std::ostream* out)
{
    *out << c.name;
}

// Carries the parameter and nothing else. The plain tests below share its name but do not use this
// class.
class MemberTables : public testing::TestWithParam<Case>
{
};

TEST_P(MemberTables, TheRealClassAnswersEveryMemberAsCallersCallIt)
{
    // The whole list of missing members is gathered before the check, so one failure names them
    // all.
    const QStringList missing = GetParam().table().missingFrom(*GetParam().real);
    EXPECT_TRUE(missing.isEmpty()) << GetParam().real->className() << " lacks " << missing.join(u", ").toStdString();
}

// The last argument names each test after its case, giving for example
// Interfaces/MemberTables.TheRealClassAnswersEveryMemberAsCallersCallIt/Helper in place of a bare
// index.
INSTANTIATE_TEST_SUITE_P(Interfaces, MemberTables, testing::ValuesIn(kCases), [](const auto& info) {
    return std::string(info.param.name);
});

// The helper connects to these by signature and goes on without them: a changed signature would pass unnoticed.
TEST(MemberTables, TheXmlWizardRaisesTheEventsTheHelperListensTo)
{
    const QMetaObject& runner = WXN8_XMLWizard::Activator::staticMetaObject;
    // indexOfSignal returns -1 when nothing matches, and 0 is a valid index, hence the comparison
    // with 0. It expects Qt's normalised form: no space after the comma, and a const reference
    // written as the plain type. The & on the second argument therefore stands for a non-const
    // reference, through which a slot can hand a node back.
    EXPECT_GE(runner.indexOfSignal("Execute(platform::xml::XmlNode,platform::xml::XmlNode&)"), 0);
    EXPECT_GE(runner.indexOfSignal("ShowHelp(int)"), 0);
}

TEST(MemberTables, MembersStillToComeAreNotOfferedYet)
{
    const com::MemberContract toCome = ByName::applicationToCome();
    // Passes only while every listed member is missing. With three members to come, three must be
    // missing; once the class gains one, the sizes are 2 and 3 and the test fails. An empty list
    // passes as 0 and 0.
    EXPECT_EQ(toCome.missingFrom(WXN8_App::Application::staticMetaObject).size(), toCome.members().size())
        << "an application member still to come exists now: move it to the application's table";
}

} // namespace
