// The stand-ins of the engines' tests offer only members that the program's callers use on the real objects.
#include "ActionDoubles.h"

#include "WXN8_App/ByName/DoubleCase.h"

#include <gtest/gtest.h>

namespace {

using namespace WXN8_App::Actions::tests;
namespace ByName = WXN8_App::ByName;

using ByName::DoubleCase;

const DoubleCase kCases[] = {
    {"Application", &FakeApplication::staticMetaObject, ByName::application().with(ByName::applicationToCome())},
    {"Document", &FakeDocument::staticMetaObject, ByName::document()},
    {"Workbook", &FakeWorkbook::staticMetaObject, ByName::workbookWrapper()},
    {"BookviewMaster", &FakeBookViewMaster::staticMetaObject, ByName::bookviewMaster()},
    {"BookView", &FakeBookView::staticMetaObject, ByName::bookView()},
    {"Template", &FakeTemplate::staticMetaObject, ByName::templ()},
    {"ResourceCollection", &FakeResourceCollection::staticMetaObject, ByName::resourceCollection()},
    {"PlanData", &FakePlanData::staticMetaObject, ByName::planData()},
    {"Data", &FakeData::staticMetaObject, ByName::data()},
    {"PlanSettings", &FakePlanSettings::staticMetaObject, ByName::planSettings()},
    {"OtherSettings", &FakeOtherSettings::staticMetaObject, ByName::otherSettings()},
    {"ValueItem", &FakeValueItem::staticMetaObject, ByName::valueItem()},
    {"Outline", &FakeOutline::staticMetaObject, ByName::planOutline()},
    {"Nodes", &FakeNodes::staticMetaObject, ByName::outlineNodes()},
    {"TopicItem", &TopicItem::staticMetaObject, ByName::topicItem()},
    {"PlanStringItem", &PlanStringItem::staticMetaObject, ByName::planStringItem()},
    {"TableItem", &TableItem::staticMetaObject, ByName::tableItem()},
    {"Helper", &FakeHelper::staticMetaObject, ByName::helper()},
    {"Desktop", &FakeDesktop::staticMetaObject, ByName::desktop()},
    {"MenuBar", &FakeMenuBar::staticMetaObject, ByName::menuBar()},
    {"Progress", &FakeProgress::staticMetaObject, ByName::menuBar()},
    {"Navigator", &FakeNavigator::staticMetaObject, ByName::navigator()},
    {"Session", &FakeSession::staticMetaObject, ByName::session()},
};

class ActionDoubles : public testing::TestWithParam<DoubleCase>
{
};

TEST_P(ActionDoubles, OfferOnlyWhatTheRealObjectsOffer)
{
    EXPECT_TRUE(GetParam().beyond().isEmpty())
        << GetParam().fake->className() << " offers " << GetParam().beyond().join(u", ").toStdString();
}

// The row's name becomes part of the test name, so gtest needs it to be unique in the table and
// made of letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Doubles, ActionDoubles, testing::ValuesIn(kCases), [](const auto& info) {
    return std::string(info.param.name);
});

} // namespace
