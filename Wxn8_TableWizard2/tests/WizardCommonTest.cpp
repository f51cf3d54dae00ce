/*
 * Checks the WizardCommon helpers that read numbers, size labels, shorten text and scroll a panel.
 * Tables of cases feed the parameterised tests; the other tests build their own data. The scroll
 * tests share one arrangement: an outer frame acts as the window, an inner panel holds the
 * content, and SetupScroll lays out both with a bar. Where movement is tested, the bar's
 * valueChanged signal calls ScrollInner, which places the inner panel at minus the bar's value.
 * Widgets are created throughout, so a QApplication must exist before the tests run.
 */
#include "Wxn8_TableWizard2/WizardCommon.h"

#include "testsupport/CaseNames.h"

#include <QtGui/QFontMetrics>
#include <QtGui/QWheelEvent>
#include <QtWidgets/QApplication>
#include <QtWidgets/QFrame>
#include <QtWidgets/QLabel>
#include <QtWidgets/QScrollBar>

#include <gtest/gtest.h>

using namespace Wxn8_TableWizard2::WizardCommon;

namespace {

struct NumberCase
{
    const char* name;
    QVariant value;
    double expected;
};

using testsupport::PrintTo;

// Text without a number and a null string both expect 0, so a caller cannot tell them from a typed
// zero. The last case holds a double already, not text.
const NumberCase kNumbers[] = {
    {"Whole", QStringLiteral("42"), 42},
    {"Decimal", QStringLiteral("2.5"), 2.5},
    {"ThousandsSeparator", QStringLiteral("1,500"), 1500},
    {"Negative", QStringLiteral("-12"), -12},
    {"Text", QStringLiteral("abc"), 0},
    {"Empty", QString(), 0},
    {"Number", QVariant(7.25), 7.25},
};

class NumericValueOf : public ::testing::TestWithParam<NumberCase>
{
};

TEST_P(NumericValueOf, ReadsTheUsersNumberOrGivesZero)
{
    EXPECT_DOUBLE_EQ(NumericValue(GetParam().value), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Values, NumericValueOf, ::testing::ValuesIn(kNumbers), testsupport::CaseName{});

// The shown forms of a cell that a typed number may take; words and stray signs are no number.
struct TypedNumberCase
{
    const char* name;
    const char* text;
    bool read;
    double expected;
    bool percentCell = true; // false: the cell holds per cent figures as they read
};

// A percent sign divides by 100 only in a per cent cell: "25%" gives 0.25 there, while "40%" in a
// figure cell stays 40. A number without the sign is not scaled in either kind of cell. Blank text
// counts as read and gives 0, but a lone "$" or "%" is refused.
const TypedNumberCase kTypedNumbers[] = {
    {"Plain", "4500", true, 4500},
    {"Currency", "$4,500", true, 4500},
    {"Percent", "25%", true, 0.25},
    {"Bracketed", "(1,200)", true, -1200},
    {"Empty", "  ", true, 0},
    {"Word", "thirty", false, 0},
    {"DigitsAndWord", "30 days", false, 0},
    {"SignOnly", "$", false, 0},
    {"PercentOnly", "%", false, 0},
    {"PercentForAFigureCell", "40%", true, 40, false},
    {"NegativePercentForAFigureCell", "-5%", true, -5, false},
    {"PlainForAFigureCell", "40", true, 40, false},
};

class TypedNumberOf : public ::testing::TestWithParam<TypedNumberCase>
{
};

TEST_P(TypedNumberOf, IsReadInItsShownFormOrRefused)
{
    const TypedNumberCase& c = GetParam();
    // No case expects -99, so finding it afterwards proves that a refused text left the output
    // argument untouched.
    double value = -99;
    EXPECT_EQ(ReadTypedNumber(QString::fromUtf8(c.text), value, c.percentCell), c.read);
    EXPECT_DOUBLE_EQ(value, c.read ? c.expected : -99);
}

INSTANTIATE_TEST_SUITE_P(Texts, TypedNumberOf, ::testing::ValuesIn(kTypedNumbers), testsupport::CaseName{});

TEST(WizardCommon, LargerOfKeepsTheFirstWhenEqual)
{
    EXPECT_EQ(LargerOf(3, 9), 9);
    EXPECT_EQ(LargerOf(9, 3), 9);
    EXPECT_EQ(LargerOf(-2, -2), -2);
}

TEST(WizardCommon, FitLabelWrapsToTheWidthOrKeepsALongWordWhole)
{
    // The host is declared before its children so that they are destroyed first; otherwise the
    // host would delete objects that live on the stack.
    QWidget host;
    QLabel label(&host);
    FitLabel(&label, 120, QStringLiteral("Choose the answer that fits your business best"));
    EXPECT_EQ(label.width(), 120);
    const int lineHeight = QFontMetrics(label.font()).height();
    EXPECT_GT(label.height(), lineHeight) << "wrapped onto several lines";

    const int wrapped = label.height();
    // The keep marker refits the label with the text it already has, so the same width must give
    // the same height again.
    FitLabel(&label, 120, kKeepCaption);
    EXPECT_EQ(label.text(), QStringLiteral("Choose the answer that fits your business best"));
    EXPECT_EQ(label.height(), wrapped);

    // A single word has no place to wrap, so the label grows past the 40 asked for to the full
    // advance of the word.
    const QString word = QStringLiteral("Unincorporatedpartnerships");
    FitLabel(&label, 40, word);
    EXPECT_EQ(label.width(), QFontMetrics(label.font()).horizontalAdvance(word));
    label.hide();
    FitLabel(&label, 40, kKeepCaption);
    EXPECT_TRUE(label.isHidden()) << "a hidden label stays hidden";
}

// Content is the height in pixels of the inner panel, set against a window 100 high.
struct ScrollCase
{
    const char* name;
    int content;
    bool barShown;
    QFrame::Shape frame;
};

const ScrollCase kScrolls[] = {
    {"ContentFits", 80, false, QFrame::NoFrame},
    {"ContentOverflows", 400, true, QFrame::Box},
};

class ScrolledPanel : public ::testing::TestWithParam<ScrollCase>
{
};

TEST_P(ScrolledPanel, ShowsTheBarOnlyForOverflowingContent)
{
    QWidget host;
    QFrame outer(&host);
    outer.setGeometry(0, 0, 200, 100);
    QWidget inner(&outer);
    QScrollBar bar(Qt::Vertical, &outer);
    bar.resize(17, 10);
    // A child widget reports isVisible() only while its ancestors are shown, so without this the
    // bar would count as hidden in the overflowing case too.
    host.show();
    SetupScroll(&bar, &inner, &outer, GetParam().content);
    EXPECT_EQ(bar.isVisible(), GetParam().barShown);
    EXPECT_EQ(bar.isEnabled(), GetParam().barShown);
    EXPECT_EQ(outer.frameShape(), GetParam().frame);
    // The width is 200 - 17 = 183 even when the bar is hidden, so the content does not change
    // width between the two cases.
    EXPECT_EQ(inner.geometry(), QRect(0, 0, 183, GetParam().content)) << "room left for the bar either way";
    EXPECT_EQ(bar.geometry(), QRect(183, 0, 17, 100));
    if (GetParam().barShown) {
        // The range ends where the last line of content meets the lower edge: 400 - 100 = 300. A
        // page is the window height.
        EXPECT_EQ(bar.maximum(), 300);
        EXPECT_EQ(bar.singleStep(), 17);
        EXPECT_EQ(bar.pageStep(), 100);
    }
}

INSTANTIATE_TEST_SUITE_P(Content, ScrolledPanel, ::testing::ValuesIn(kScrolls), testsupport::CaseName{});

struct VisibleCase
{
    const char* name;
    int top;
    int start;
    int expected;
};

// Content of 400 in a window of 100 lets the bar run from 0 to 300. A control at 40 with height 19
// ends at 59 and is in view, so nothing moves. One at 150 is brought to the top. One at 380 would
// need 380, but the bar stops at 300 and the control shows at 80.
const VisibleCase kVisible[] = {
    {"AlreadyInView", 40, 0, 0},
    {"BelowTheWindow", 150, 0, 150},
    {"AboveTheWindow", 20, 100, 20},
    {"InTheLastWindow", 380, 0, 300},
};

class EnsureVisibleOf : public ::testing::TestWithParam<VisibleCase>
{
};

TEST_P(EnsureVisibleOf, ScrollsTheControlToTheTopOrTheEnd)
{
    QWidget host;
    QFrame outer(&host);
    outer.setGeometry(0, 0, 200, 100);
    QWidget inner(&outer);
    QScrollBar bar(Qt::Vertical, &outer);
    bar.resize(17, 10);
    // EnsureVisible gets the control and the bar but not the inner panel; this connection moves
    // the panel whenever the bar's value changes.
    QObject::connect(&bar, &QScrollBar::valueChanged, [&] { ScrollInner(&bar, &inner); });
    QWidget control(&inner);
    control.setGeometry(0, GetParam().top, 50, 19);
    host.show();
    SetupScroll(&bar, &inner, &outer, 400);
    bar.setValue(GetParam().start);
    EnsureVisible(&control, &bar);
    EXPECT_EQ(bar.value(), GetParam().expected);
    EXPECT_EQ(inner.y(), -GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Controls, EnsureVisibleOf, ::testing::ValuesIn(kVisible), testsupport::CaseName{});

// Setting the bars in turn, 60, 17, then 30, would expose a scroll position shared between panels.
// All three values lie within the range of 500 - 100 = 400, so none is clamped.
TEST(WizardCommon, TwoScrolledPanelsKeepTheirOwnPlace)
{
    QWidget host;
    QFrame first(&host);
    QFrame second(&host);
    QFrame* outers[2] = {&first, &second};
    QWidget* inners[2];
    QScrollBar* bars[2];
    for (int i = 0; i < 2; ++i) {
        outers[i]->setGeometry(0, 120 * i, 200, 100);
        inners[i] = new QWidget(outers[i]);
        bars[i] = new QScrollBar(Qt::Vertical, outers[i]);
        // Capturing by value gives each connection its own index and pointers; a reference to i
        // would dangle once the loop has ended.
        QObject::connect(bars[i], &QScrollBar::valueChanged, [=] { ScrollInner(bars[i], inners[i]); });
        SetupScroll(bars[i], inners[i], outers[i], 500);
    }
    bars[0]->setValue(60);
    bars[1]->setValue(17);
    bars[0]->setValue(30);
    EXPECT_EQ(inners[0]->y(), -30);
    EXPECT_EQ(inners[1]->y(), -17);
}

TEST(WizardCommon, TheWheelOverAScrolledPanelMovesItsBar)
{
    for (const int content : {400, 80}) {
        QWidget host;
        QFrame outer(&host);
        outer.setGeometry(0, 0, 200, 100);
        QWidget inner(&outer);
        QLabel line(QStringLiteral("An answer"), &inner);
        QScrollBar bar(Qt::Vertical, &outer);
        QObject::connect(&bar, &QScrollBar::valueChanged, [&] { ScrollInner(&bar, &inner); });
        host.show();
        SetupScroll(&bar, &inner, &outer, content);
        // The second call must not make the wheel count twice: one notch still has to give 51, not
        // 102.
        SetupScroll(&bar, &inner, &outer, content); // laid out again, as a resize does
        // What the labels of the panel do not take reaches the panel.
        const QPointF at = line.mapTo(&outer, QPointF(5, 5));
        // An angle delta of -120 is one notch downwards.
        QWheelEvent down(at,
                         outer.mapToGlobal(at),
                         QPoint(),
                         QPoint(0, -120),
                         Qt::NoButton,
                         Qt::NoModifier,
                         Qt::NoScrollPhase,
                         false);
        // The event goes to the frame, not the bar, and sendEvent returns only after it is
        // handled, so the values can be checked at once.
        QApplication::sendEvent(&outer, &down);
        if (content > 100) {
            EXPECT_EQ(bar.value(), 3 * 17) << "three small steps for one notch";
            EXPECT_EQ(inner.y(), -51);
        } else {
            EXPECT_EQ(bar.value(), 0) << "content that fits does not move";
            EXPECT_EQ(inner.y(), 0);
        }
    }
}

TEST(WizardCommon, ShortenToWidthCutsALongTextWithFullStops)
{
    const QFont font;
    const QFontMetrics metrics(font);
    const QString text = QStringLiteral("Salaries and wages of the production staff");
    // Text exactly as wide as the limit is returned whole.
    EXPECT_EQ(ShortenToWidth(text, metrics.horizontalAdvance(text), font), text);

    const QString shortened = ShortenToWidth(text, 100, font);
    // The next check removes three characters as the dots, so it makes sense only if they are
    // there.
    ASSERT_TRUE(shortened.endsWith(QStringLiteral("...")));
    EXPECT_TRUE(text.startsWith(shortened.chopped(3)));
    EXPECT_LT(metrics.horizontalAdvance(shortened), 100);
    // The dots remain even when they are wider than the limit themselves.
    EXPECT_EQ(ShortenToWidth(text, 2, font), QStringLiteral("...")) << "nothing of the text fits";
}

} // namespace
