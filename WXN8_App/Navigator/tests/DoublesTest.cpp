// The stand-ins of the navigator's tests offer only members that the program's callers use on the real objects.
#include "NavigatorDoubles.h"

#include "WXN8_App/ByName/DoubleCase.h"

#include <gtest/gtest.h>

namespace {

using WXN8_App::ByName::DoubleCase;
namespace ByName = WXN8_App::ByName;

// Each row sets a double's meta object against the list of names for the real object; a new double
// needs a row here to be checked.
const DoubleCase kCases[] = {
    {"Application", &navigatortest::FakeApplication::staticMetaObject, ByName::application()},
    {"Document", &navigatortest::FakeDocument::staticMetaObject, ByName::document()},
    {"Workbook", &navigatortest::FakeWorkbook::staticMetaObject, ByName::workbookWrapper()},
    {"Desktop", &navigatortest::FakeDesktop::staticMetaObject, ByName::desktop(), &QWidget::staticMetaObject},
    {"PageView", &navigatortest::FakePageView::staticMetaObject, ByName::pageView()},
    {"Workspace", &navigatortest::FakeWorkspace::staticMetaObject, ByName::workspace()},
};

class NavigatorDoubles : public testing::TestWithParam<DoubleCase>
{
};

TEST_P(NavigatorDoubles, OfferOnlyWhatTheRealObjectsOffer)
{
    // The case passes when beyond() is empty; otherwise the failure names the double's class and
    // the members in question.
    EXPECT_TRUE(GetParam().beyond().isEmpty())
        << GetParam().fake->className() << " offers " << GetParam().beyond().join(u", ").toStdString();
}

// The name becomes the end of the test's name, as in OfferOnlyWhatTheRealObjectsOffer/PageView, so
// names must be unique and hold no spaces.
INSTANTIATE_TEST_SUITE_P(Doubles, NavigatorDoubles, testing::ValuesIn(kCases), [](const auto& info) {
    return std::string(info.param.name);
});

} // namespace
