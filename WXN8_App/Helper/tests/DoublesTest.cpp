// The stand-ins of the helper's tests offer only members that the program's callers use on the real objects.
#include "HelperFakes.h"

#include "WXN8_App/ByName/DoubleCase.h"

#include <gtest/gtest.h>

namespace {

using WXN8_App::ByName::DoubleCase;
namespace ByName = WXN8_App::ByName;

const DoubleCase kCases[] = {
    {"Application", &helpertest::FakeApplication::staticMetaObject, ByName::application()},
    {"Document", &helpertest::FakeDocument::staticMetaObject, ByName::document()},
    {"Desktop", &helpertest::FakeDesktop::staticMetaObject, ByName::desktop(), &QWidget::staticMetaObject},
    {"PageView", &helpertest::FakePageView::staticMetaObject, ByName::pageView()},
    {"Workspace", &helpertest::FakeWorkspace::staticMetaObject, ByName::workspace()},
    {"Navigator", &helpertest::FakeNavigator::staticMetaObject, ByName::navigator()},
    {"TaskPage", &helpertest::FakeTaskPane::staticMetaObject, ByName::taskPage()},
    {"TaskOutline", &helpertest::FakeOutline::staticMetaObject, ByName::taskOutline()},
    {"Task", &helpertest::FakeTask::staticMetaObject, ByName::task()},
};

class HelperDoubles : public testing::TestWithParam<DoubleCase>
{
};

TEST_P(HelperDoubles, OfferOnlyWhatTheRealObjectsOffer)
{
    // An empty beyond() passes. Otherwise its entries are joined into the message, so one failure
    // names the class and the surplus members together.
    EXPECT_TRUE(GetParam().beyond().isEmpty())
        << GetParam().fake->className() << " offers " << GetParam().beyond().join(u", ").toStdString();
}

// GoogleTest builds the test name from this string, so a row's name must be unique and free of
// blanks and punctuation.
INSTANTIATE_TEST_SUITE_P(Doubles, HelperDoubles, testing::ValuesIn(kCases), [](const auto& info) {
    return std::string(info.param.name);
});

} // namespace
