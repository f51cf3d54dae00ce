/*
 * Exercises the wizard's step bodies as widgets under the host of StepBodyTest: their layout, the
 * steps they log, the choices kept in the plan and the errors they raise. The options, list and
 * text fixtures create their body as a child of host; the tests set its properties as a page would
 * and check the widgets, the log and actions lists or the plan. setPID chooses the key a choice is
 * kept under, and a second body shows that it is taken up again. Tests that click or set the focus
 * show host first. The last suite creates bodies by their registered names.
 */
#include "StepBodyFixture.h"

#include "Wxn8_TableWizard2/commonInstruction.h"
#include "Wxn8_TableWizard2/commonList.h"
#include "Wxn8_TableWizard2/commonOptions.h"
#include "Wxn8_TableWizard2/commonTextSetting.h"

#include "WXN8_HTMLViewer/HTMLViewer.h"
#include "WXN8_HTMLViewer/HTMLViewerBasic.h"
#include "WXN8_PlanData/interfaces/IData.h"
#include "WXN8_PlanData/interfaces/IcolOtherSettings.h"
#include "WXN8_PlanData/items/ValueItem.h"
#include "WXN8_PlanData/plan/PlanData.h"
#include "platform/com/ClassRegistry.h"
#include "platform/com/ComError.h"
#include "platform/com/Variant.h"
#include "platform/com/VariantArray.h"
#include "platform/html/HtmlObject.h"
#include "platform/xml/XmlDocument.h"
#include "testsupport/CaseNames.h"
#include "testsupport/ComErrors.h"

#include <QtTest/QTest>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QRadioButton>
#include <QtWidgets/QScrollBar>

using namespace stepbodytest;
using namespace Wxn8_TableWizard2;
using platform::xml::XmlNode;

namespace {

/** An option array as a page builds it: elements 1 to n are the answers, element 0 is not shown. */
QVariant answers(const QStringList& texts)
{
    // The bounds run from 0 to n, so three texts make elements 0 to 3 and element 0 keeps its
    // default.
    com::VariantArray array({{0, qint32(texts.size())}}, 8);
    for (qsizetype i = 0; i < texts.size(); ++i)
        array.at(qint32(i + 1)) = texts.at(i);
    return QVariant::fromValue(array);
}

const QStringList kThree = {
    QStringLiteral("A sole proprietorship"), QStringLiteral("A partnership"), QStringLiteral("A limited company")};

// Texts numbered from 1: a count of 2 with the stem Choice gives Choice 1 and Choice 2.
QStringList lines(int count, const QString& stem)
{
    QStringList texts;
    for (int i = 1; i <= count; ++i)
        texts.append(stem + u' ' + QString::number(i));
    return texts;
}

// Starts each test with an options body of 480 by 300. Showing the body has no effect on screen
// until host is shown, so layout can be checked without a window.
class OptionsBody : public StepBodyTest
{
protected:
    OptionsBody()
    {
        body = new commonOptions(&host);
        body->setGeometry(0, 0, 480, 300);
        body->show();
    }

    // The value kept in the plan under `key`, or an empty QVariant when there is no item.
    QVariant remembered(const QString& key) const
    {
        const auto item = document->Plandata()->Data()->OtherSettings()->Item(WXN8_PlanData::prefPlan, key);
        return item ? item->Value() : QVariant();
    }

    commonOptions* body;
};

TEST_F(OptionsBody, ShowsTheAnswersFromElementOneAndLogsAClickedChoice)
{
    body->setPHeader(QStringLiteral("How is the business owned?"));
    body->setPStringArray(answers(kThree));
    ASSERT_NE(body->option(3), nullptr);
    EXPECT_EQ(body->option(4), nullptr);
    EXPECT_EQ(body->optionLabel(1)->text(), kThree.at(0));
    EXPECT_EQ(body->optionLabel(3)->text(), kThree.at(2));
    host.show();
    // The point 8, 8 is the middle of the 17 pixel button.
    QTest::mouseClick(body->option(3), Qt::LeftButton, {}, QPoint(8, 8));
    EXPECT_EQ(body->pOptionIndex(), 3);
    EXPECT_EQ(log, QStringList({QStringLiteral("Step.Options.Click\t(3)")}));
    // The label click goes through the body's event filter into setPOptionIndex, which logs the
    // second step.
    QTest::mouseClick(body->optionLabel(1), Qt::LeftButton);
    EXPECT_EQ(body->pOptionIndex(), 1);
    EXPECT_TRUE(body->option(1)->isChecked());
    body->setPOptionIndex(1);
    EXPECT_EQ(log.size(), 2) << "the option already chosen logs nothing";
    screenshot(QStringLiteral("step-body-options"));
}

TEST_F(OptionsBody, NewAnswersReplaceTheOptionsBelowTheHeader)
{
    body->setPHeader(QStringLiteral("How is the business owned?"));
    body->setPStringArray(answers(lines(5, QStringLiteral("Answer"))));
    body->setPStringArray(answers(lines(2, QStringLiteral("Choice"))));
    // findChildren also sees buttons dropped from the body's list but not yet destroyed, so this
    // holds only when old rows are deleted at once.
    EXPECT_EQ(body->findChildren<QRadioButton*>().size(), 2);
    EXPECT_EQ(body->optionLabel(2)->text(), QStringLiteral("Choice 2"));
    body->setPStringArray(answers(lines(4, QStringLiteral("Choice"))));
    EXPECT_EQ(body->findChildren<QRadioButton*>().size(), 4);
    // Starts at 2 because each row is measured from the one above: 4 pixels between labels, and
    // each button 2 below the top of its label.
    for (int i = 2; i <= 4; ++i) {
        EXPECT_EQ(body->optionLabel(i)->y(), body->optionLabel(i - 1)->y() + body->optionLabel(i - 1)->height() + 4);
        EXPECT_EQ(body->option(i)->y(), body->optionLabel(i)->y() + 2);
    }
}

// A help text and whether the link should show. An empty text must leave the link hidden and the
// panel directly under the header.
struct HelpCase
{
    const char* name;
    const char* help;
    bool linkShown;
};

const HelpCase kHelpCases[] = {
    {"WithHelp", "What do these forms of business mean?", true},
    {"EmptyHelp", "", false},
};

using testsupport::PrintTo;

// Builds on OptionsBody, so each help text meets a new body whose link is still hidden.
class OptionsHelp : public OptionsBody, public ::testing::WithParamInterface<HelpCase>
{
};

TEST_P(OptionsHelp, PlacesTheOptionsUnderTheHeaderOrTheHelpLink)
{
    body->setPHeader(QStringLiteral("How is the business owned?"));
    body->setPHelp(QString::fromUtf8(GetParam().help));
    body->setPHelpID(1024);
    body->setPStringArray(answers(kThree));
    auto* header = body->findChild<QLabel*>(QStringLiteral("lblHeader"));
    auto* link = body->findChild<QLabel*>(QStringLiteral("lblHelp"));
    // isVisible would be false while host is hidden; isVisibleTo looks only at the widgets below
    // the body.
    EXPECT_EQ(link->isVisibleTo(body), GetParam().linkShown);
    if (GetParam().linkShown) {
        EXPECT_EQ(link->y(), header->height() + 10);
        EXPECT_EQ(body->outerPanel()->y(), link->y() + link->height() + 10);
        host.show();
        QTest::mouseClick(link, Qt::LeftButton);
        EXPECT_EQ(actions, QStringList({QStringLiteral("showhelp")}));
    } else {
        EXPECT_EQ(body->outerPanel()->y(), header->height() + 10);
    }
    // With or without the link, the panel takes all the height that is left.
    EXPECT_EQ(body->outerPanel()->height(), body->height() - body->outerPanel()->y());
}

INSTANTIATE_TEST_SUITE_P(Links, OptionsHelp, ::testing::ValuesIn(kHelpCases), testsupport::CaseName{});

TEST_F(OptionsBody, AChoiceIsRememberedUnderThePagesKeyAndTakenUpByTheNextBody)
{
    TableWizard::setPID(QStringLiteral("LegalForm"));
    body->setPStringArray(answers(kThree));
    body->setPOptionIndex(2);
    // The choice reaches the plan only when texts are set on a body that already has one, so the
    // same answers are given again.
    body->setPStringArray(answers(kThree));
    EXPECT_EQ(com::CInt(remembered(QStringLiteral("LegalForm"))), 2);

    // A new body has no choice, so setting its texts reads the plan under the same key.
    commonOptions next(&host);
    next.setPStringArray(answers(kThree));
    EXPECT_EQ(next.pOptionIndex(), 2);

    // Without a key nothing is kept or taken up.
    TableWizard::setPID(QString());
    commonOptions unkeyed(&host);
    unkeyed.setPStringArray(answers(kThree));
    EXPECT_EQ(unkeyed.pOptionIndex(), 0);
}

TEST_F(OptionsBody, ARememberedPositionTheAnswersCannotShowIsLeftUnchosen)
{
    TableWizard::setPID(QStringLiteral("LegalForm"));
    // Put in the plan directly, since a body with three answers cannot choose 7. Without the range
    // check in setPStringArray, setPOptionIndex would raise error 9 here.
    document->Plandata()->Data()->OtherSettings()->Add(
        WXN8_PlanData::prefPlan, QStringLiteral("LegalForm"), QVariant::fromValue(qint16(7)));
    body->setPStringArray(answers(kThree));
    EXPECT_EQ(body->pOptionIndex(), 0);
}

TEST_F(OptionsBody, WrongTextsAndPositionsAreRefused)
{
    body->setPStringArray(answers(kThree));
    // The number is refused before any row is removed, so the third label must still be there.
    EXPECT_EQ(testsupport::errorOf([&] { body->setPStringArray(QVariant(5)); }), com::ComError::TypeMismatch);
    EXPECT_EQ(body->optionLabel(3)->text(), kThree.at(2)) << "nothing changed";
    EXPECT_EQ(testsupport::errorOf([&] { body->setPOptionIndex(4); }), com::ComError::SubscriptOutOfRange);
    // The range is checked before the position is stored, so the failed call leaves no choice
    // behind.
    EXPECT_EQ(body->pOptionIndex(), 0);
}

TEST_F(OptionsBody, ManyAnswersScrollAndAFocusedOptionComesIntoView)
{
    // Small enough that twelve rows do not fit, so the bar has to appear.
    body->resize(300, 160);
    body->setPHeader(QStringLiteral("Which months are your busiest?"));
    body->setPStringArray(answers(lines(12, QStringLiteral("Month"))));
    host.show();
    QScrollBar* bar = body->scrollBar();
    ASSERT_TRUE(bar->isVisible());
    EXPECT_EQ(bar->singleStep(), 17);
    body->option(9)->setFocus();
    QApplication::processEvents();
    // The focused row goes to the top of the view unless the end of the bar stops it short.
    EXPECT_EQ(bar->value(), std::min(body->option(9)->y(), bar->maximum()));
    EXPECT_EQ(body->innerPanel()->y(), -bar->value());
    screenshot(QStringLiteral("step-body-options-scrolled"));
}

// Starts each test with a list body, whose positions count from 0 where those of the options count
// from 1.
class ListBody : public StepBodyTest
{
protected:
    ListBody()
    {
        body = new commonList(&host);
        body->setGeometry(0, 0, 480, 300);
        body->show();
    }
    commonList* body;
};

TEST_F(ListBody, LogsTheChosenPositionAndRemembersOnlyPositionsAfterTheFirst)
{
    TableWizard::setPID(QStringLiteral("VatRate"));
    body->setPHeader(QStringLiteral("Which rate of sales tax do you charge on most sales?"));
    body->setPStringArray(answers(kThree));
    EXPECT_EQ(body->list()->count(), 3);
    EXPECT_EQ(body->list()->y(), body->findChild<QLabel*>(QStringLiteral("lblHeader"))->height() + 1);
    // Position 0 is already current in a newly filled list, yet it is logged: unlike the options,
    // the list has no early return for the same choice.
    body->setPOptionIndex(0);
    EXPECT_EQ(log, QStringList({QStringLiteral("Step.List.Click\t(0)")}));
    // At position 0 the body looks for a remembered choice instead of saving its own, so the plan
    // still has no item.
    body->setPStringArray(answers(kThree));
    EXPECT_FALSE(
        document->Plandata()->Data()->OtherSettings()->Item(WXN8_PlanData::prefPlan, QStringLiteral("VatRate")))
        << "the first item counts as no choice";
    body->setPOptionIndex(2);
    // The choice is now 2, so this call saves it and the next body can take it up.
    body->setPStringArray(answers(kThree));
    commonList next(&host);
    next.setPStringArray(answers(kThree));
    EXPECT_EQ(next.pOptionIndex(), 2);
    EXPECT_EQ(next.list()->currentIndex(), 2);
    // Three items give positions 0 to 2, so 3 is the first one refused.
    EXPECT_EQ(testsupport::errorOf([&] { body->setPOptionIndex(3); }), com::ComError::SubscriptOutOfRange);
    screenshot(QStringLiteral("step-body-list"));
}

// Starts each test with a text body 480 wide, which puts the middle the label is laid out against
// at 240.
class TextSettingBody : public StepBodyTest
{
protected:
    TextSettingBody()
    {
        body = new commonTextSetting(&host);
        body->setGeometry(0, 0, 480, 300);
        body->show();
    }

    QString footerText() const
    {
        QString text;
        // The page may not be ready when ShowHTML returns, so its text is polled until it is not
        // empty. If the limit passes first, the result is empty and the caller's comparison fails
        // instead of the test hanging.
        platform::html::SyncWait::waitUntil(
            [&] {
                const auto page = body->footer()->view()->document()->object(QStringLiteral("body"));
                text = page ? com::CStr(page->get(QStringLiteral("innerText"))).simplified() : QString();
                return !text.isEmpty();
            },
            5000);
        return text;
    }

    commonTextSetting* body;
};

TEST_F(TextSettingBody, ShowsAPlainFooterAndLaysTheLabelOutBesideItsTextBox)
{
    body->setPHeader(QStringLiteral("What is the name of your plan?"));
    body->setPFooter(QStringLiteral("<p>The title appears on the cover page.</p>"));
    body->setPLabel(QStringLiteral("Plan title"));
    body->setPSetting(QStringLiteral("Harbour Street Bakery"));
    EXPECT_EQ(footerText(), QStringLiteral("The title appears on the cover page."));
    EXPECT_EQ(body->pFooter(), QVariant(QString()));
    auto* header = body->findChild<QLabel*>(QStringLiteral("lblHeader"));
    EXPECT_EQ(body->label()->y(), header->height() + 10);
    EXPECT_EQ(body->label()->x() + body->label()->width(), 240) << "the label ends at the middle";
    // The label's right edge at 240 plus the gap of 10.
    EXPECT_EQ(body->textBox()->x(), 250);
    EXPECT_EQ(body->footer()->y(), body->label()->y() + body->label()->height() + 10);
    // Runs the layout again, which must leave the typed text alone.
    body->resize(400, 260);
    EXPECT_EQ(body->pSetting(), QStringLiteral("Harbour Street Bakery"));
    screenshot(QStringLiteral("step-body-text-setting"));
}

TEST_F(TextSettingBody, ALabelWiderThanHalfStartsAtTheLeftAndPushesTheTextBoxRight)
{
    const QString label = QStringLiteral("The name under which the business trades with its customers");
    body->setPLabel(label);
    // 240 less the label's width is below 0 here, so the left edge is held at 0 and the box
    // follows the label's right edge.
    EXPECT_EQ(body->label()->x(), 0);
    EXPECT_EQ(body->textBox()->x(), body->label()->width() + 10);
    EXPECT_EQ(body->label()->toolTip(), label);
}

TEST_F(TextSettingBody, FocusIsLoggedAndFooterLinksRunTheHostsAction)
{
    host.show();
    body->textBox()->setFocus();
    QApplication::processEvents();
    EXPECT_EQ(log, QStringList({QStringLiteral("Step.TextSetting.GotFocus")}));

    platform::xml::XmlDocument answerPage;
    answerPage.loadXML(QStringLiteral("<html>Answered by the host</html>"));
    // Plays the host: a request for an html node gets the element of another page, and anything
    // else an empty value.
    answer = [&](const QVariant& request) {
        return request.value<XmlNode>().nodeName() == u"html" ? QVariant::fromValue(answerPage.documentElement())
                                                              : QVariant();
    };
    platform::xml::XmlDocument page;
    page.loadXML(QStringLiteral("<page><html>As written</html></page>"));
    body->setPFooter(QVariant::fromValue(page.documentElement()));
    // The answer replaces the page's own text, which proves that the result travels back through
    // RunAction.
    EXPECT_EQ(footerText(), QStringLiteral("Answered by the host"));
    EXPECT_EQ(actions, QStringList({QStringLiteral("doaction")}));
    EXPECT_EQ(testsupport::errorOf([&] { body->setPFooter(QVariant(3)); }), com::ComError::TypeMismatch);
}

class InstructionBody : public StepBodyTest
{
};

TEST_F(InstructionBody, WrapsItsTextToTheWidthAndFillsTheHeightOnResize)
{
    auto* body = new commonInstruction(&host);
    body->show();
    EXPECT_EQ(body->pHeader(), QStringLiteral("Label1"));
    body->setPHeader(QStringLiteral("Enter one row for each product line. The totals and the chart follow your "
                                    "figures, and you can change them at any time."));
    // Once its text is set the label is only as high as the wrapped lines; the resize below then
    // stretches it over the whole body.
    const int textHeight = body->label()->height();
    EXPECT_LT(textHeight, body->height());
    body->resize(300, 200);
    EXPECT_EQ(body->label()->width(), 300);
    EXPECT_EQ(body->label()->height(), 200);
    EXPECT_TRUE(body->pHeader().startsWith(QStringLiteral("Enter one row")));
    body->setGeometry(0, 0, 480, 300);
    screenshot(QStringLiteral("step-body-instruction"));
}

// The name is both the class part of the registered name and the object name the widget must give
// itself.
struct ClassCase
{
    const char* name;
};

const ClassCase kClasses[] = {{"commonOptions"},
                              {"commonList"},
                              {"commonTextSetting"},
                              {"commonInstruction"},
                              {"commonEditColumn"},
                              {"commonLabelEdit"},
                              {"commonForecaster"}};

class StepBodyClass : public StepBodyTest, public ::testing::WithParamInterface<ClassCase>
{
};

TEST_P(StepBodyClass, IsCreatedByNameAsAWidget)
{
    // Succeeds only when the class is registered under exactly this text, as WXN8_REGISTER_CLASS
    // does in each body's source.
    const auto object =
        com::ClassRegistry::create(QStringLiteral("Wxn8_TableWizard2.") + QString::fromUtf8(GetParam().name));
    // A null pointer here means that the created object is no widget, so the next check stops the
    // test before its name is read.
    auto* widget = dynamic_cast<QWidget*>(object.get());
    ASSERT_NE(widget, nullptr);
    EXPECT_EQ(widget->objectName(), QString::fromUtf8(GetParam().name));
}

INSTANTIATE_TEST_SUITE_P(Bodies, StepBodyClass, ::testing::ValuesIn(kClasses), testsupport::CaseName{});

} // namespace
