/*
 * Drives a PreviewView through its actions, keys and mouse, and compares the outcome with the
 * PrintControl it shows. Each test finishes a three-page document first, then opens the view and
 * waits until the window is exposed, because the checks rely on widgets that are laid out.
 * Influence runs both ways: the view changes the control's preview page, and calls on the control
 * scroll the view or change its pointer. Actions and child widgets are looked up by object name,
 * so renaming one breaks the tests.
 */
#include "PrintTestSupport.h"

#include "testsupport/Fixtures.h"

#include "platform/print/PreviewView.h"
#include "platform/print/PrintControl.h"

#include <QtGui/QAction>
#include <QtTest/QTest>
#include <QtWidgets/QLabel>
#include <QtWidgets/QScrollArea>
#include <QtWidgets/QScrollBar>
#include <QtWidgets/QToolBar>

#include <gtest/gtest.h>

using namespace printtest;
using platform::print::PreviewView;
using platform::print::PrintControl;

namespace {

// Builds three pages, each with a tagged heading in bold 16 point, twelve paragraphs and a table
// row. The font is set back to plain 10 point after the heading, or the body text would take the
// heading's look.
void buildDocument(PrintControl& control)
{
    control.setHeader(QStringLiteral("|Preview Sample|"));
    control.setFooter(QStringLiteral("||Page %d"));
    control.setPageBorder(3);
    control.startDoc();
    for (int page = 1; page <= 3; ++page) {
        if (page > 1)
            control.newPage();
        control.setFontSize(16);
        control.setFontBold(true);
        // arg replaces both %1 markers, so page 2 is tagged "H1|2|Chapter 2".
        control.startTag(QStringLiteral("H1|%1|Chapter %1").arg(page));
        control.addParagraph(QStringLiteral("Chapter %1").arg(page));
        control.endTag();
        control.setFontSize(10);
        control.setFontBold(false);
        for (int i = 0; i < 12; ++i)
            control.addParagraph(words(25));
        control.addTable(QStringLiteral("<3000|>2000|>2000"), QString(), QStringLiteral("Sales|12,000|14,500"));
    }
    control.endDoc();
}

} // namespace

TEST(PreviewView, ShowsThePreviewPageAndGoesThroughThePages)
{
    PrintControl control;
    buildDocument(control);
    PreviewView view(&control);
    view.resize(700, 800);
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    auto* label = view.findChild<QLabel*>(QStringLiteral("previewPageNumber"));
    ASSERT_TRUE(label);
    EXPECT_EQ(label->text(), QStringLiteral("1 / 3"));
    // The picture is only for looking at; a failed save does not fail the test.
    view.grab().save(testsupport::built(QStringLiteral("platform/print/tests/preview-view.png")));

    view.findChild<QAction*>(QStringLiteral("previewNext"))->trigger();
    EXPECT_EQ(control.previewPage(), 2);
    view.findChild<QAction*>(QStringLiteral("previewLast"))->trigger();
    EXPECT_EQ(control.previewPage(), 3);
    // On the last page there is nowhere further to go, so the action must be disabled.
    EXPECT_FALSE(view.findChild<QAction*>(QStringLiteral("previewNext"))->isEnabled());
    view.findChild<QAction*>(QStringLiteral("previewFirst"))->trigger();
    EXPECT_EQ(label->text(), QStringLiteral("1 / 3"));
    // The previous step went back to page 1, so one Page Down lands on page 2.
    QTest::keyClick(&view, Qt::Key_PageDown);
    EXPECT_EQ(control.previewPage(), 2);
}

TEST(PreviewView, ReportsMouseAndKeysInTwipsOfTheShownPage)
{
    PrintControl control;
    buildDocument(control);
    PreviewView view(&control);
    view.resize(700, 800);
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    const auto heading = textItem(control, 1, QStringLiteral("Chapter 1"));
    QPoint pressed;
    QObject::connect(&view,
                     &PreviewView::previewMouseDown,
                     [&](Qt::MouseButton, Qt::KeyboardModifiers, qint32 x, qint32 y) { pressed = QPoint(x, y); });
    int key = 0;
    Qt::KeyboardModifiers modifiers;
    QObject::connect(&view, &PreviewView::previewKeyDown, [&](int k, Qt::KeyboardModifiers m) {
        key = k;
        modifiers = m;
    });
    // A point a little inside the heading, so that the press also falls within its tag.
    const QPoint target(heading.x1 + 200, heading.y1 + 100);
    QTest::mouseClick(view.pageWidget(), Qt::LeftButton, Qt::NoModifier, view.fromPage(target));
    // The click lands on a whole screen pixel, which covers several twips, so the position comes
    // back only roughly. At 96 dots per inch and full size a pixel is 1440 / 96 = 15 twips.
    EXPECT_NEAR(pressed.x(), target.x(), 30);
    EXPECT_NEAR(pressed.y(), target.y(), 30);
    EXPECT_EQ(control.tagAtPreview(pressed.x(), pressed.y()), QStringLiteral("H1|1|Chapter 1"));
    QTest::keyClick(&view, Qt::Key_M, Qt::ControlModifier);
    // The handler keeps just the latest key, so M has to be the last one reported.
    EXPECT_EQ(key, int(Qt::Key_M));
    EXPECT_EQ(modifiers, Qt::ControlModifier);
}

TEST(PreviewView, BringsAnAreaIntoViewAndShowsTheLinkPointer)
{
    PrintControl control;
    buildDocument(control);
    PreviewView view(&control);
    view.resize(500, 400);
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    // The small window and the enlarged page together leave the page taller than the view, so
    // there is something to scroll.
    view.setZoom(150);
    auto* scroll = view.findChild<QScrollArea*>(QStringLiteral("previewScroll"));
    ASSERT_TRUE(scroll);
    EXPECT_EQ(scroll->verticalScrollBar()->value(), 0);
    // The area lies 12000 twips down a page of 15840, outside what the view shows while its scroll
    // bar stands at 0.
    control.showPreviewArea(0, 12000, 300, 12400);
    EXPECT_GT(scroll->verticalScrollBar()->value(), 0);
    control.setMousePointer(PrintControl::PointerLink);
    EXPECT_EQ(view.pageWidget()->cursor().shape(), Qt::PointingHandCursor);
    // 0 brings the ordinary arrow back.
    control.setMousePointer(0);
    EXPECT_EQ(view.pageWidget()->cursor().shape(), Qt::ArrowCursor);
}
