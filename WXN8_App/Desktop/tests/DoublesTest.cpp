// The stand-ins of the main window's tests offer only members that the program's callers use on the real objects.
#include "DesktopDoubles.h"

#include "WXN8_App/ByName/DoubleCase.h"

#include <gtest/gtest.h>

namespace {

using WXN8_App::ByName::DoubleCase;
namespace ByName = WXN8_App::ByName;

// Each row pairs a double's meta object with the ByName description of the real object. A double
// is checked here only if it has a row.
const DoubleCase kCases[] = {
    {"Application", &desktoptest::TestApplication::staticMetaObject, ByName::application()},
    {"Document", &desktoptest::TestDocument::staticMetaObject, ByName::document()},
    {"Helper", &desktoptest::TestHelper::staticMetaObject, ByName::helper()},
    {"Template",
     &desktoptest::TestTemplate::staticMetaObject,
     ByName::templ(),
     &WXN8_Template::Template::staticMetaObject},
    {"Navigator",
     &desktoptest::TestNavigator::staticMetaObject,
     ByName::navigator(),
     &WXN8_App::INavigator::staticMetaObject},
    {"MenuBar", &desktoptest::TestMenuBar::staticMetaObject, ByName::menuBar(), &WXN8_App::IMenuBar::staticMetaObject},
};

class DesktopDoubles : public testing::TestWithParam<DoubleCase>
{
};

TEST_P(DesktopDoubles, OfferOnlyWhatTheRealObjectsOffer)
{
    // beyond() has to come back empty; otherwise the message names the double's class and lists
    // the surplus members.
    EXPECT_TRUE(GetParam().beyond().isEmpty())
        << GetParam().fake->className() << " offers " << GetParam().beyond().join(u", ").toStdString();
}

// The row's name becomes the test's suffix, as in OfferOnlyWhatTheRealObjectsOffer/MenuBar, so it
// must be unique and made of characters googletest accepts.
INSTANTIATE_TEST_SUITE_P(Doubles, DesktopDoubles, testing::ValuesIn(kCases), [](const auto& info) {
    return std::string(info.param.name);
});

} // namespace
