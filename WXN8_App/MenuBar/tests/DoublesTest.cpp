// The stand-ins of the menu bar's tests offer only members that the program's callers use on the real objects.
#include "MenuDoubles.h"

#include "WXN8_App/ByName/DoubleCase.h"

#include <gtest/gtest.h>

namespace {

using WXN8_App::ByName::DoubleCase;
namespace ByName = WXN8_App::ByName;

// Each row sets the meta-object of a double against the list of member names allowed for the real
// object. The application's row joins two lists. A new double is checked only once it has a row
// here.
const DoubleCase kCases[] = {
    {"Application",
     &menutest::RecordingApplication::staticMetaObject,
     ByName::application().with(ByName::applicationToCome())},
    {"Helper", &menutest::RecordingHelper::staticMetaObject, ByName::helper()},
    {"Document", &menutest::FakeDocument::staticMetaObject, ByName::document()},
    {"Navigator", &menutest::FakeNavigator::staticMetaObject, ByName::navigator()},
    {"OutlinePage", &menutest::FakeOutlineNavigator::staticMetaObject, ByName::outlinePage()},
    {"OutlineControl", &menutest::FakeSuperOutline::staticMetaObject, ByName::outlineControl()},
    {"InnerOutline", &menutest::FakeInnerOutline::staticMetaObject, ByName::innerOutline()},
};

class MenuDoubles : public testing::TestWithParam<DoubleCase>
{
};

TEST_P(MenuDoubles, OfferOnlyWhatTheRealObjectsOffer)
{
    // beyond() yields the members a double has in excess of its list, and the failure message
    // names them.
    EXPECT_TRUE(GetParam().beyond().isEmpty())
        << GetParam().fake->className() << " offers " << GetParam().beyond().join(u", ").toStdString();
}

// The row's name becomes part of the test name, so it must be unique and use only letters and
// digits, as GoogleTest requires.
INSTANTIATE_TEST_SUITE_P(Doubles, MenuDoubles, testing::ValuesIn(kCases), [](const auto& info) {
    return std::string(info.param.name);
});

} // namespace
