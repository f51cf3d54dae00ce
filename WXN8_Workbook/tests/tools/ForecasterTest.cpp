/*
 * Drives the Forecaster control as a user and as its owner would. Months go in as an array, as XML
 * or as stored properties, and the tests then type, click and drag on the child widgets and
 * compare month values, boxes, total and axis labels. Child widgets are found by object name and
 * Index. Tests that need focus, the mouse or the allocation question use the Shown fixture, which
 * shows the control in a window and answers through the process-wide ToolHooks. Positions are
 * twips in the control and pixels in Qt, at 15 twips to a pixel.
 */
#include "WXN8_Workbook/tools/Forecaster.h"
#include "WXN8_Workbook/tools/ToolHooks.h"

#include "platform/com/ComError.h"
#include "platform/com/VariantArray.h"
#include "platform/xml/XmlDocument.h"
#include "testsupport/CaseNames.h"
#include "testsupport/EventLoop.h"

#include <QtTest/QTest>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using WXN8_Workbook::Forecaster;
using WXN8_Workbook::ToolAnswer;
using WXN8_Workbook::ToolHooks;
using WXN8_Workbook::ToolMessage;

namespace {

// Packs the values into an array whose lower bound is 1, so that array index, month number and
// column number agree throughout the tests.
QVariant months(std::initializer_list<QVariant> values)
{
    com::VariantArray array({{1, qint32(values.size())}});
    qint32 i = 1;
    for (const QVariant& value : values)
        array.at(i++) = value;
    return QVariant::fromValue(array);
}

/** A member of a control array by its index. */
template <typename T> T* element(const Forecaster& control, const QString& name, int index)
{
    // The members of a control array share one object name, and only their Index property tells
    // them apart.
    for (T* child : control.findChildren<T*>(name)) {
        if (child->property("Index").toInt() == index)
            return child;
    }
    // A missing member is a valid answer, and the month label test relies on it. Callers that
    // dereference the result directly need a column that exists.
    return nullptr;
}

QString boxText(const Forecaster& control, int index)
{
    // A missing box yields a marker text, so a comparison fails with a readable message and no
    // null pointer is followed.
    auto* box = element<QLineEdit>(control, u"txtData"_s, index);
    return box ? box->text() : u"<none>"_s;
}

/** The forecaster shown in a window, with the answers its questions get. */
struct Shown
{
    // Waits until the window is exposed, because the typing and clicking in these tests depend on
    // focus and visible widgets.
    Shown()
    {
        control.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&control));
        // The hook captures this and belongs to the whole process, so a Shown must stay where it
        // was built, and a second one takes over the questions of the first. The title is recorded
        // before the answer is returned.
        ToolHooks::current().message = [this](const ToolMessage& message) {
            asked << message.title;
            return answer;
        };
    }
    // The body of a destructor runs before the members are destroyed, so the hook is gone before
    // the answer and the list it refers to.
    ~Shown() { ToolHooks::reset(); }

    QLineEdit* edit(const QString& name) { return control.findChild<QLineEdit*>(name); }
    /** Types into a box and leaves it for the next one. */
    void type(QLineEdit* box, const QString& text)
    {
        // The order matters: the focus change is processed first, then the old text is selected so
        // that the keys replace it. Tab leaves the box, which is when the entry is taken over, and
        // the final turn of the event loop lets work run that was put off until after the focus
        // change, such as the allocation question.
        box->setFocus();
        QApplication::processEvents();
        box->selectAll();
        QTest::keyClicks(box, text);
        QTest::keyClick(box, Qt::Key_Tab);
        testsupport::turnEventLoop();
    }
    /** The value of a column's point as the user placed it. */
    QPoint pointCentre(int index)
    {
        auto* point = element<QWidget>(control, u"picPoint"_s, index);
        return point->geometry().center();
    }

    Forecaster control;
    // Read each time a question comes, so a test can change it between two questions.
    ToolAnswer answer = ToolAnswer::Yes;
    QStringList asked;
};

TEST(Forecaster, TwelveZeroMonthsShowAnAxisFromMinusFiveHundredWithTheZeroLineAThirdUp)
{
    Shown shown;
    auto& control = shown.control;
    control.setInitArray(months({0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(control.Columns(), 12);
    EXPECT_EQ(control.axisMaximum(), 1000);
    EXPECT_EQ(control.axisMinimum(), -500);
    // Measured downwards from the top: the part above zero is 1000 of 1500, and 2500 * 1000 / 1500
    // rounds to 1667.
    EXPECT_EQ(control.zeroLine(), 1667) << "2500 twips high, a third of it under zero";
    EXPECT_EQ(control.pointTop(1), 1667 - 65) << "the point's centre sits on the zero line";
    shown.control.findChild<QPushButton*>(u"Command1"_s)->click();
    EXPECT_EQ(control.month(5), 0) << "no month to grow from";
    EXPECT_EQ(shown.edit(u"txtTotal"_s)->text(), u"0"_s);
    EXPECT_EQ(boxText(control, 1), u"0"_s);
    // Axis labels count from the bottom, so 1 shows the minimum and 6 the maximum.
    EXPECT_EQ(element<QLabel>(control, u"lblYAxisLabel"_s, 1)->text(), u"$-500"_s);
    EXPECT_EQ(element<QLabel>(control, u"lblYAxisLabel"_s, 6)->text(), u"$1,000"_s);
}

// Expected texts for one set of months under the three display switches: the first month's box,
// the total, and the label at the top of the axis.
struct FormatCase
{
    const char* name;
    QVariant values;
    bool percent;
    bool decimal;
    bool currency;
    const char* firstBox;
    const char* total;
    const char* topLabel;
};

// Whole numbers round a half up here: 1234.5 shows as 1,235. A small scale gets two decimals
// without being asked, and no zero before the point. In the percent row the box and the axis are
// multiplied by a hundred, the total stays at .75, and the axis shows a percent sign although
// currency is on.
const FormatCase kFormats[] = {
    {"LargeScaleWholeNumbers", months({1234.5, 980}), false, false, true, "1,235", "2,215", "$2,000"},
    {"SmallScaleTwoDecimals", months({0.5, 2}), false, false, true, ".50", "2.50", "$2.50"},
    {"DecimalsAlways", months({1234.5, 980}), false, true, false, "1,234.50", "2,214.50", "2,000.00"},
    {"PercentTimesAHundred", months({0.25, 0.5}), true, false, true, "25.00", ".75", "150%"},
};

class ForecasterFormats : public testing::TestWithParam<FormatCase>
{
};

TEST_P(ForecasterFormats, BoxesTotalAndAxisFollowTheScaleAndSwitches)
{
    const auto& c = GetParam();
    Forecaster control;
    control.setShowPercent(c.percent);
    control.setShowDecimal(c.decimal);
    control.setShowCurrency(c.currency);
    control.setInitArray(c.values);
    EXPECT_EQ(boxText(control, 1), QString::fromUtf8(c.firstBox));
    EXPECT_EQ(control.findChild<QLineEdit*>(u"txtTotal"_s)->text(), QString::fromUtf8(c.total));
    EXPECT_EQ(element<QLabel>(control, u"lblYAxisLabel"_s, 6)->text(), QString::fromUtf8(c.topLabel));
}

INSTANTIATE_TEST_SUITE_P(Cases, ForecasterFormats, testing::ValuesIn(kFormats), testsupport::CaseName{});

TEST(Forecaster, MonthLabelsStartAtTheStartMonthWithNamesOrNumbers)
{
    Forecaster control;
    control.setStartMonth(4);
    QStringList labels;
    for (int i = 1; i <= 12; ++i)
        labels << element<QLabel>(control, u"lblMonth"_s, i)->text();
    // Month numbers wrap after twelve: column 10 is 4 + 9 = 13, which shows as month 1.
    EXPECT_EQ(labels.join(u' '), u"Apr May Jun Jul Aug Sep Oct Nov Dec Jan Feb Mar"_s);
    control.setUseMonthNames(false);
    EXPECT_EQ(element<QLabel>(control, u"lblMonth"_s, 1)->text(), u"4"_s);
    EXPECT_EQ(element<QLabel>(control, u"lblMonth"_s, 10)->text(), u"1"_s);
    control.setColumns(3);
    // No event loop turn lies between setting the columns and this lookup, so the surplus label
    // has to leave the control's children at once.
    EXPECT_EQ(element<QLabel>(control, u"lblMonth"_s, 4), nullptr) << "columns beyond the count are removed";
    EXPECT_EQ(element<QLabel>(control, u"lblMonth"_s, 3)->text(), u"6"_s);
}

TEST(Forecaster, DraggingAPointStoresTheValueWhereItIsLetGo)
{
    Shown shown;
    auto& control = shown.control;
    control.setInitArray(months({900, 950, 980, 1000}));
    auto* march = element<QWidget>(control, u"picPoint"_s, 3);
    ASSERT_NE(march, nullptr);
    // Grabbing the centre makes the movement of the pointer equal to the movement of the point's
    // centre.
    const QPoint grab(march->width() / 2, march->height() / 2);
    QTest::mousePress(march, Qt::LeftButton, {}, grab);
    EXPECT_TRUE(control.findChild<QWidget*>(u"picPointMove"_s)->isVisible()) << "marks where the point was";
    // Up by 30 pixels: 450 twips of a 2500-twip plot whose axis runs from -750 to 1500.
    const QPoint up = grab - QPoint(0, 30);
    // Built by hand so that the event carries the left button as held down, which is what makes
    // the movement a drag.
    QMouseEvent move(QEvent::MouseMove, up, march->mapToGlobal(up), Qt::NoButton, Qt::LeftButton, {});
    QApplication::sendEvent(march, &move);
    QTest::mouseRelease(march, Qt::LeftButton, {}, up);
    EXPECT_FALSE(control.findChild<QWidget*>(u"picPointMove"_s)->isVisible());
    // 450 twips are worth 405 on this axis, so about 1385 is expected. One pixel is worth 13.5,
    // and the tolerance of 15 therefore allows for roughly one pixel of rounding.
    EXPECT_NEAR(control.month(3), 980 + 450 * (1500 + 750) / 2500.0, 15) << "follows the pointer";
    EXPECT_EQ(control.month(2), 950) << "the others stay";
    // The comma goes after the first digit, which is right only because the dragged value has four
    // digits.
    EXPECT_EQ(boxText(control, 3), QString::number(qRound(control.month(3))).insert(1, u','));
}

TEST(Forecaster, ClickingAColumnOrTheHintStoresTheValueOfThatHeight)
{
    Shown shown;
    auto& control = shown.control;
    control.setInitArray(months({100, 100, 100, 100, 100, 100}));
    const int zero = control.zeroLine();
    ASSERT_GT(zero, 0);
    // A click on the zero line of the fifth column's bar stores 0 there.
    auto* bar = element<QLabel>(control, u"picBar"_s, 5);
    // The zero line is in twips and the click position in pixels, hence the division by 15.
    // Rounding to a whole pixel is why the stored value may miss 0 slightly.
    QTest::mouseClick(bar, Qt::LeftButton, {}, QPoint(bar->width() / 2, qRound(zero / 15.0)));
    EXPECT_NEAR(control.month(5), 0, 5);
    // The hint label covers the middle of the plot: its x gives the column.
    auto* hint = control.findChild<QLabel*>(u"lblClickOnChart"_s);
    const int y = hint->height() / 2;
    // Taken before the click, so that it comes from the same axis the click meets. The label's own
    // offset is added because the click position counts from the label's top, while valueAt
    // expects a height in the plot.
    const double expected = control.valueAt(qRound((hint->y() + y) * 15.0));
    // Two bar widths and 5 pixels from the left is inside the third column.
    QTest::mouseClick(hint, Qt::LeftButton, {}, QPoint(bar->width() * 2 + 5, y));
    EXPECT_NEAR(control.month(3), expected, 20);
    EXPECT_EQ(control.month(1), 100);
}

TEST(Forecaster, TypingIntoAMonthBoxStoresItAndRefusesLetters)
{
    Shown shown;
    auto& control = shown.control;
    control.setInitArray(months({900, 950, 980}));
    // The letters are refused key by key while the digits around them stay, which leaves 1500.
    shown.type(element<QLineEdit>(control, u"txtData"_s, 2), u"1x,5a00"_s);
    EXPECT_EQ(control.month(2), 1500);
    EXPECT_EQ(boxText(control, 2), u"1,500"_s);
    EXPECT_EQ(shown.edit(u"txtTotal"_s)->text(), u"3,380"_s);
    shown.type(element<QLineEdit>(control, u"txtData"_s, 1), u"-"_s);
    EXPECT_EQ(control.month(1), 900) << "text that is no number leaves the month";
    EXPECT_EQ(boxText(control, 1), u"900"_s);

    Shown percent;
    percent.control.setShowPercent(true);
    percent.control.setInitArray(months({0.25, 0.5}));
    percent.type(element<QLineEdit>(percent.control, u"txtData"_s, 1), u"30"_s);
    // In percent mode the box shows a hundred times the month, so a typed 30 is stored as 0.3.
    EXPECT_DOUBLE_EQ(percent.control.month(1), 0.3);
}

TEST(Forecaster, AGrowthRateAboveAThousandIsCutAndApplied)
{
    Shown shown;
    auto& control = shown.control;
    control.setInitArray(months({0, 0, 100, 0, 0}));
    shown.type(shown.edit(u"Text1"_s), u"1500"_s);
    EXPECT_EQ(shown.edit(u"Text1"_s)->text(), u"1000"_s);
    control.findChild<QPushButton*>(u"Command1"_s)->click();
    EXPECT_EQ(control.month(2), 0);
    EXPECT_EQ(control.month(3), 100);
    // The cut rate of 1000 means a factor of 11, so 100 becomes 1,100 and then 12,100.
    EXPECT_EQ(control.month(4), 1100);
    EXPECT_EQ(control.month(5), 12100);
    // The second argument becomes the first month, replacing the 0 there, and the rate applies
    // from the second month on.
    control.ApplyGrowthRate(-100, 7);
    EXPECT_EQ(control.month(1), 7);
    EXPECT_EQ(control.month(2), 0) << "growth -100 empties every later month";
}

TEST(Forecaster, ATypedTotalIsSpreadOverTheMonthsWhenTheUserAgrees)
{
    Shown shown;
    auto& control = shown.control;
    control.setInitArray(months({1, 2, 3, 4, 5, 6}));
    // The rate has to be in its box before the total is typed, because the spreading uses it.
    shown.type(shown.edit(u"Text1"_s), u"10"_s);
    auto* total = shown.edit(u"txtTotal"_s);
    QTest::mouseClick(total, Qt::LeftButton);
    shown.type(total, u"$12,000"_s);
    EXPECT_EQ(shown.asked, QStringList{u"Allocate Forecast Total amount?"_s});
    double sum = 0;
    for (int i = 1; i <= 6; ++i)
        sum += control.month(i);
    EXPECT_NEAR(sum, 12000, 1e-6) << "the months add up to the total typed";
    // Both months are rounded, so the ratio is not exact. 12000 / 7.71561 is about 1555.29 and is
    // held as 1555. The next month, about 1710.82, is held as 1711, while 1555 * 1.1 is 1710.5.
    EXPECT_NEAR(control.month(2), control.month(1) * 1.1, 0.5) << "grown by the rate, to the whole number shown";

    shown.answer = ToolAnswer::No;
    QTest::mouseClick(total, Qt::LeftButton);
    shown.type(total, u"5"_s);
    EXPECT_EQ(shown.asked.size(), 2);
    EXPECT_EQ(total->text(), u"12,000"_s) << "No shows the months' sum again";
    // Only an edit leads to the question. Here the box gets the focus and loses it again with its
    // text unchanged, so the count stays at 2.
    QTest::mouseClick(total, Qt::LeftButton);
    QTest::keyClick(total, Qt::Key_Tab);
    EXPECT_EQ(shown.asked.size(), 2) << "leaving without typing asks nothing";
}

// The question comes once the focus has left the total: asked inside the focus change, its box would run its own
// event loop under the box being left.
TEST(Forecaster, TheAllocationQuestionComesAfterTheFocusChange)
{
    Shown shown;
    shown.control.setInitArray(months({1, 2, 3, 4, 5, 6}));
    auto* total = shown.edit(u"txtTotal"_s);
    QTest::mouseClick(total, Qt::LeftButton);
    total->selectAll();
    QTest::keyClicks(total, u"900"_s);
    // The focus is moved directly, without the event loop turn that type() makes. A question asked
    // during the focus change would therefore already be in the list on the next line.
    shown.edit(u"Text1"_s)->setFocus();
    EXPECT_TRUE(shown.asked.isEmpty());
    ASSERT_TRUE(testsupport::loopUntil([&] { return !shown.asked.isEmpty(); }));
    // One more turn, so that a second question still waiting would show up in the exact comparison
    // that follows.
    testsupport::turnEventLoop();
    EXPECT_EQ(shown.asked, QStringList{u"Allocate Forecast Total amount?"_s});
    double sum = 0;
    for (int i = 1; i <= 6; ++i)
        sum += shown.control.month(i);
    EXPECT_NEAR(sum, 900, 1e-6);
}

// One way of filling the months, either by a typed total or by the growth button, with the total
// that must be shown afterwards.
struct ShownSumCase
{
    const char* name;
    QVariant start;
    const char* growth;
    const char* typedTotal; // empty: the growth is applied with its button
    const char* total;      // the total shown afterwards
};

// Rounding each month by itself would miss the total: 637 / 12 rounds to 53, and twelve of those
// make 636. In hundredths, 10 / 12 rounds to 0.83, which makes 9.96. In the growth row the
// unrounded months add up to about 1788.85, shown as 1,789.
const ShownSumCase kShownSums[] = {
    {"TotalSpreadEvenlyInWholeNumbers", months({0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}), "0", "637", "637"},
    {"TotalSpreadWithGrowth", months({1, 2, 3, 4, 5, 6}), "10", "$12,000", "12,000"},
    {"TotalSpreadInHundredths", months({0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}), "0", "10", "10.00"},
    {"GrowthApplied", months({100, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}), "7", "", "1,789"},
};

class ForecasterShownSums : public testing::TestWithParam<ShownSumCase>
{
};

// The months hold what their boxes show, and the total is what the boxes add up to.
TEST_P(ForecasterShownSums, TheMonthsAsShownAddUpToTheTotal)
{
    const auto& c = GetParam();
    Shown shown;
    auto& control = shown.control;
    control.setInitArray(c.start);
    shown.type(shown.edit(u"Text1"_s), QString::fromLatin1(c.growth));
    auto* total = shown.edit(u"txtTotal"_s);
    if (*c.typedTotal) {
        QTest::mouseClick(total, Qt::LeftButton);
        shown.type(total, QString::fromLatin1(c.typedTotal));
    } else {
        control.findChild<QPushButton*>(u"Command1"_s)->click();
    }
    EXPECT_EQ(total->text(), QString::fromLatin1(c.total));
    double boxes = 0;
    for (int i = 1; i <= control.Columns(); ++i) {
        const double box = boxText(control, i).remove(u',').toDouble();
        // Compares the stored month with the rounded text, so a month that kept hidden decimals
        // behind its box would fail.
        EXPECT_DOUBLE_EQ(control.month(i), box) << "month " << i << " holds what it shows";
        boxes += box;
    }
    EXPECT_NEAR(boxes, QString(total->text()).remove(u',').toDouble(), 1e-9);
}

INSTANTIATE_TEST_SUITE_P(Cases, ForecasterShownSums, testing::ValuesIn(kShownSums), testsupport::CaseName{});

TEST(Forecaster, DataXmlTextRoundTripsAndTurnsAutomaticUpdateOff)
{
    Forecaster control;
    EXPECT_TRUE(control.UseAutoUpdate());
    control.setDataXML(u"<r><c>1</c><c>2</c></r>"_s);
    EXPECT_EQ(control.Columns(), 2);
    // Giving the control XML switches automatic update off as a side effect, without the property
    // being set.
    EXPECT_FALSE(control.UseAutoUpdate());
    EXPECT_EQ(control.DataXML().toString(), u"<r><c>1</c><c>2</c></r>"_s);
    control.StoreNewValue(2, 2.5);
    EXPECT_EQ(control.DataXML().toString(), u"<r><c>1</c><c>2.5</c></r>"_s);
    // The row may lie deeper in the text, and only the row itself comes back. Cells that hold no
    // number keep their text, escaped again on output.
    control.setDataXML(u"<data><r><c>a &amp; b</c><c>&lt;3</c></r></data>"_s);
    EXPECT_EQ(control.DataXML().toString(), u"<r><c>a &amp; b</c><c>&lt;3</c></r>"_s) << "texts stay as read";
    control.setDataXML(u"<r><c>1</c>"_s);
    EXPECT_EQ(control.Columns(), 2) << "text that does not parse changes nothing";
    control.setDataXML(u"<r/>"_s);
    EXPECT_EQ(control.Columns(), 2) << "an empty row loads nothing";
}

TEST(Forecaster, ABoundNodeIsWrittenInPlaceAndReturned)
{
    platform::xml::XmlDocument document;
    QString text = u"<forecast><title>Loaves</title><r>"_s;
    for (int i = 1; i <= 12; ++i)
        text += u"<c>"_s + QString::number(i * 100) + u"</c>"_s;
    ASSERT_TRUE(document.loadXML(text + u"</r></forecast>"_s));
    // The bound node is deliberately not the row: the title is its sibling, so the control has to
    // search the whole document for the data.
    const auto title = document.documentElement().firstChild();
    Forecaster control;
    control.setDataXML(QVariant::fromValue(title));
    EXPECT_EQ(control.Columns(), 12) << "the first r of the node's document";
    EXPECT_EQ(control.month(12), 1200);
    control.StoreNewValue(3, 4321);
    const QVariant back = control.DataXML();
    ASSERT_EQ(back.typeId(), qMetaTypeId<platform::xml::XmlNode>());
    EXPECT_EQ(back.value<platform::xml::XmlNode>(), title);
    // XPath positions start at 1, as columns do, so c[3] is the month just stored. The check of
    // c[4] shows that its neighbour was left alone.
    EXPECT_EQ(document.documentElement().selectSingleNode(u"r/c[3]"_s).text(), u"4321"_s);
    EXPECT_EQ(document.documentElement().selectSingleNode(u"r/c[4]"_s).text(), u"400"_s);
}

TEST(Forecaster, StoringIntoAColumnThatIsNotThereRaisesAndChangesNothing)
{
    Forecaster control;
    control.setInitArray(months({5, 6}));
    // Valid columns run from 1 to the column count. With two months, 3 is just past the end and 0
    // just before the start, and the checks below show that neither call grew or altered the
    // array.
    EXPECT_THROW(control.StoreNewValue(3, 1), com::ComError);
    EXPECT_THROW(control.StoreNewValue(0, 1), com::ComError);
    const auto array = control.InitArray().value<com::VariantArray>();
    EXPECT_EQ(array.ubound(), 2);
    EXPECT_EQ(array.at(1).toDouble(), 5);
    EXPECT_EQ(array.at(2).toDouble(), 6);
    EXPECT_FALSE(control.Execute(u"anything"_s).isValid());
}

TEST(Forecaster, StoredPropertiesRoundTripAndResourcesSetCaptions)
{
    Forecaster control;
    control.ReadProperties({{u"Columns"_s, 6}, {u"StartMonth"_s, 7}, {u"NumberTicks"_s, 4}});
    EXPECT_EQ(control.Columns(), 6);
    // The stored NumberTicks property is what valueLineCount reports.
    EXPECT_EQ(control.valueLineCount(), 4);
    const QVariantMap stored = control.WriteProperties();
    EXPECT_EQ(stored.value(u"Columns"_s).toInt(), 6);
    EXPECT_EQ(stored.value(u"StartMonth"_s).toInt(), 7);
    EXPECT_EQ(stored.value(u"NumberTicks"_s).toInt(), 4);
    EXPECT_EQ(element<QLabel>(control, u"lblMonth"_s, 1)->text(), u"Jul"_s);

    platform::xml::XmlDocument resources;
    ASSERT_TRUE(
        resources.loadXML(u"<resources><control id=\"Label1\"><caption>Wachstum %:</caption></control>"
                          u"<control id=\"Command1\"><caption>&amp;Anwenden</caption></control></resources>"_s));
    // Captions are matched to child widgets by the control id. The XML entity is decoded to a
    // plain ampersand, which Qt reads as the marker of the shortcut letter.
    control.DeserializeResources(resources.documentElement());
    EXPECT_EQ(control.findChild<QLabel*>(u"Label1"_s)->text(), u"Wachstum %:"_s);
    EXPECT_EQ(control.findChild<QPushButton*>(u"Command1"_s)->text(), u"&Anwenden"_s);
    EXPECT_EQ(control.LocaleID(), u"en-us"_s);
}

} // namespace
