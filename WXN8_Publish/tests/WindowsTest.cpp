/*
 * Works the preview and wait windows as a user would, with clicks, keys and buttons, and checks
 * what the engine makes of it. ShowModal() blocks, so the BuildDocument handler, and the step for
 * whenRunning() where a test has one, are set up before it. The engine then raises the build, the
 * step acts on the open window, and the expectations check what was collected once ShowModal()
 * returns. Two preview tests run no modal loop and send their events straight to the view.
 * SlowHolder supplies a build long enough to be interrupted.
 */
#include "PublishTestSupport.h"

#include "WXN8_Publish/engine/VSPrintExport.h"
#include "WXN8_Publish/windows/ctlVSPrintExport.h"
#include "WXN8_Publish/windows/frmPrintExport.h"
#include "WXN8_Publish/windows/frmWait.h"

#include "testsupport/ComErrors.h"
#include "testsupport/Fixtures.h"
#include "testsupport/PrintQt.h"

#include "platform/print/PreviewView.h"
#include "platform/print/PrintControl.h"

#include <QtCore/QElapsedTimer>
#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>
#include <QtCore/QTimer>
#include <QtGui/QAction>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QToolBar>

#include <functional>

#include <gtest/gtest.h>

using namespace publishtest;
using WXN8_Publish::VSPrintExport;

namespace {

/** Runs a step once the event loop of a modal window runs, and again every few milliseconds until it says done. */
void whenRunning(const std::function<bool()>& step)
{
    // The timer is on the heap because this function returns before the modal loop starts. The
    // step is called from that loop, so what it refers to must live until it has returned true. A
    // step that never gets that far leaves its window open and the test waiting.
    auto* timer = new QTimer;
    timer->setInterval(20);
    QObject::connect(timer, &QTimer::timeout, [timer, step] {
        if (step()) {
            timer->stop();
            timer->deleteLater();
        }
    });
    timer->start();
}

/** Eight body pages of six headings, contents in a large font, then a cover and a legal page. */
void buildPlan(VSPrintExport& engine)
{
    // The 48 headings in size 20 fill two contents pages. With the cover and the legal page, four
    // pages end up in front of the body, so built page 7 is shown as page 11.
    for (int page = 1; page <= 8; ++page) {
        if (page > 1)
            engine.NewPage();
        for (int heading = 1; heading <= 6; ++heading) {
            const QString title = QStringLiteral("Heading %1.%2").arg(page).arg(heading);
            engine.StartTag(QStringLiteral("%1.%2 |").arg(page).arg(heading) + title);
            engine.PrintParagraph(title);
            engine.EndTag();
            engine.PrintParagraph(words(40));
        }
    }
    engine.setFont(font(QStringLiteral("Times New Roman"), 20));
    engine.CreateTOC();
    engine.NewPage();
    engine.PrintParagraph(QStringLiteral("Cover page"));
    engine.NewPage();
    engine.PrintParagraph(QStringLiteral("Legal page"));
    engine.EndDoc();
}

/** A holder that builds slowly, letting window messages run, until the engine reports an error. */
struct SlowHolder
{
    // Both handlers capture this, so the holder must stay in place while the engine can still
    // raise events. An Error arrives during processEvents() or qWait() in build() and sets
    // stopped, which the loop reads before the next paragraph.
    explicit SlowHolder(VSPrintExport& engine) : engine(engine)
    {
        QObject::connect(&engine, &VSPrintExport::Error, [this](const QVariant&) { stopped = true; });
        QObject::connect(&engine, &VSPrintExport::BuildDocument, [this] { build(); });
    }
    void build()
    {
        ++builds;
        try {
            // The bound ends the build even if nothing stops it; the waits give the step of
            // whenRunning() time to run in between.
            for (int i = 0; i < 2000 && !stopped; ++i) {
                this->engine.PrintParagraph(QStringLiteral("Paragraph %1").arg(i));
                QApplication::processEvents();
                QTest::qWait(2);
            }
            // After a stop the surface is gone and EndDoc() would throw, whereas CancelDoc() still
            // works.
            if (stopped) {
                this->engine.CancelDoc();
                return;
            }
            this->engine.EndDoc();
        } catch (const std::exception&) {
            // Stays false as long as no printing call is made after the stop.
            failedAfterStop = true;
        }
    }
    VSPrintExport& engine;
    int builds = 0;
    bool stopped = false;
    bool failedAfterStop = false;
};

} // namespace

TEST(PreviewWindow, BuildsOnFirstActivationAndContentsLinesGoToTheirHeadings)
{
    VSPrintExport engine;
    EngineEvents events(engine);
    startKept(engine);
    int builds = 0;
    bool built = false;
    QObject::connect(&engine, &VSPrintExport::BuildDocument, [&] {
        ++builds;
        if (builds == 1)
            buildPlan(engine);
        built = true;
    });
    WXN8_Publish::frmPrintExport* window = engine.previewWindow();
    platform::print::PreviewView* view = window->host()->preview();
    qint32 shownAfterClick = 0;
    QRect shownArea;
    whenRunning([&] {
        if (!built || !window->isVisible())
            return false;
        platform::print::PrintControl& control = *window->host()->vsPrinterObject();
        window->resize(900, 700);
        // The contents line of the heading built on page 7: the pages before the first heading moved in front.
        const qint32 page = control.findTag(QStringLiteral("TOC|7|"));
        // findTag() leaves the place of its find in x1 to y2, so the rectangle is taken before the
        // next search overwrites it.
        const QRect line(QPoint(control.x1(), control.y1()), QPoint(control.x2(), control.y2()));
        // The page has to be the shown one before fromPage() turns the line's centre into a point
        // to click.
        control.setPreviewPage(page);
        QApplication::processEvents();
        window->grab().save(testsupport::built(QStringLiteral("WXN8_Publish/tests/preview-window.png")));
        QTest::mouseClick(view->pageWidget(), Qt::LeftButton, Qt::NoModifier, view->fromPage(line.center()));
        shownAfterClick = control.previewPage();
        control.findTag(QStringLiteral("H1|"));
        QTest::keyClick(window, Qt::Key_F1);
        window->show(); // activated again: no second build
        QApplication::processEvents();
        window->closeButton()->click();
        return true;
    });
    engine.ShowModal();

    EXPECT_EQ(builds, 1);
    EXPECT_EQ(shownAfterClick, 11);
    EXPECT_EQ(events.notified, QStringList{QStringLiteral("help_preview")});
    EXPECT_TRUE(events.errors.isEmpty()); // closing a finished preview reports nothing
    EXPECT_FALSE(engine.hasPrinter());    // and the job is over
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Print Preview"));
    EXPECT_EQ(window->closeButton()->text(), QStringLiteral("&Close"));
    EXPECT_EQ(view->toolBar()->findChild<QAction*>(QStringLiteral("previewNext"))->toolTip(),
              QStringLiteral("Next page"));
}

// The preview covers the program's window, the one it is given or the active one, whatever the desktop lets the user
// resize.
TEST(PreviewWindow, CoversTheProgramWindowItOpensOver)
{
    for (const bool owned : {true, false}) {
        SCOPED_TRACE(owned ? "owner given" : "active window");
        QWidget program;
        program.setGeometry(40, 30, 1000, 720);
        program.show();
        program.activateWindow();
        // Without an owner the engine takes the active window, so this one must be active before
        // the engine starts.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&program));
        VSPrintExport engine;
        if (owned)
            engine.setOwnerForm(&program);
        startKept(engine);
        QObject::connect(&engine, &VSPrintExport::BuildDocument, [&] {
            engine.PrintParagraph(QStringLiteral("Page"));
            engine.EndDoc();
        });
        QRect shown;
        whenRunning([&] {
            WXN8_Publish::frmPrintExport* window = engine.previewWindow();
            if (!window->isVisible())
                return false;
            shown = window->geometry();
            window->closeButton()->click();
            return true;
        });
        engine.ShowModal();
        EXPECT_EQ(shown, program.geometry());
    }
}

// Closing reports error 0 a single time; the holder sees it, leaves its loop and calls
// CancelDoc(). BuildDocument is not raised again, and a later printing call fails with 91.
TEST(PreviewWindow, ClosingItDuringTheBuildStopsTheBuildOnce)
{
    VSPrintExport engine;
    EngineEvents events(engine);
    startKept(engine);
    SlowHolder holder(engine);
    // Waits for a first page, so the close falls into the build and not before it.
    whenRunning([&] {
        if (engine.PageCount() < 1 || !engine.previewWindow()->isVisible())
            return false;
        engine.previewWindow()->close();
        return true;
    });
    engine.ShowModal();
    EXPECT_EQ(holder.builds, 1);
    EXPECT_TRUE(holder.stopped);
    EXPECT_FALSE(holder.failedAfterStop);
    EXPECT_EQ(events.errors, QList<int>{0});
    EXPECT_TRUE(engine.state().CancelRequested);
    EXPECT_EQ(testsupport::errorOf([&] { engine.PrintParagraph(QStringLiteral("late")); }), 91);
}

// Without contents or front pages EndDoc() leaves the order as built, so page 1 still holds its
// own text until Ctrl+M moves page 9 there. The key press with Shift in between must change
// nothing.
TEST(PreviewWindow, CtrlMMovesTheShownPageToTheFront)
{
    VSPrintExport engine;
    startKept(engine);
    for (int page = 1; page <= 9; ++page) {
        if (page > 1)
            engine.NewPage();
        engine.PrintParagraph(QStringLiteral("Page %1").arg(page));
    }
    engine.EndDoc();
    platform::print::PrintControl& control = engine.printer();
    platform::print::PreviewView* view = engine.previewWindow()->host()->preview();
    control.setPreviewPage(9);
    QTest::keyClick(view, Qt::Key_M, Qt::ShiftModifier);
    EXPECT_EQ(textsOn(control, 1).front().text, QStringLiteral("Page 1"));
    QTest::keyClick(view, Qt::Key_M, Qt::ControlModifier);
    EXPECT_EQ(textsOn(control, 1).front().text, QStringLiteral("Page 9"));
}

// The contents come out as page 1, within the first pages on which the pointer is tracked. In
// mouse mode 1 neither moving nor clicking has an effect.
TEST(PreviewWindow, PointerShowsLinksOnTheFirstPagesUnlessTagsAreIgnored)
{
    VSPrintExport engine;
    startKept(engine);
    engine.StartTag(QStringLiteral("1.0 |Summary"));
    engine.PrintParagraph(QStringLiteral("Summary"));
    engine.EndTag();
    engine.CreateTOC();
    engine.EndDoc();
    platform::print::PrintControl& control = engine.printer();
    WXN8_Publish::frmPrintExport* window = engine.previewWindow();
    platform::print::PreviewView* view = window->host()->preview();
    window->resize(800, 900);
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    // Besides checking the page, the search sets x1 to y2 for the point worked out next, so it
    // cannot be left out.
    ASSERT_EQ(control.findTag(QStringLiteral("TOC|")), 1);
    const QPoint link =
        view->fromPage(QRect(QPoint(control.x1(), control.y1()), QPoint(control.x2(), control.y2())).center());
    control.setPreviewPage(1);
    QTest::mouseMove(view->pageWidget(), link);
    EXPECT_EQ(control.mousePointer(), platform::print::PrintControl::PointerLink);
    // This move also puts the pointer back to 0 for the check in mouse mode 1: there a move leaves
    // the pointer as it is and would not clear the link pointer.
    QTest::mouseMove(view->pageWidget(), QPoint(5, 5));
    EXPECT_EQ(control.mousePointer(), 0);
    control.setMouseMode(1);
    QTest::mouseMove(view->pageWidget(), link);
    EXPECT_EQ(control.mousePointer(), 0);
    QTest::mouseClick(view->pageWidget(), Qt::LeftButton, Qt::NoModifier, link);
    // In another mode the click would leave page 1 for the page of the heading.
    EXPECT_EQ(control.previewPage(), 1);
    window->close();
}

// Cancel acts like closing a preview during its build: error 0 once, and the holder ends with
// CancelDoc(). EndDoc() is not reached, so no file appears.
TEST(WaitWindow, CancelStopsTheExportOnceAndWritesNothing)
{
    QTemporaryDir dir;
    const QString target = dir.filePath(QStringLiteral("plan.pdf"));
    Messages messages;
    VSPrintExport engine;
    EngineEvents events(engine);
    startKept(engine, target, WXN8_Publish::docPDF);
    SlowHolder holder(engine);
    QString label;
    whenRunning([&] {
        // There may be no wait window yet, so the pointer is checked before use; the page count
        // makes sure the build is under way.
        WXN8_Publish::frmWait* wait = engine.waitWindow();
        if (!wait || engine.PageCount() < 1)
            return false;
        label = wait->findChild<QLabel*>(QStringLiteral("Label1"))->text();
        wait->grab().save(testsupport::built(QStringLiteral("WXN8_Publish/tests/wait-window.png")));
        wait->findChild<QPushButton*>(QStringLiteral("CancelButton"))->click();
        return true;
    });
    engine.ShowModal();
    EXPECT_EQ(label, QStringLiteral("Please wait..."));
    EXPECT_EQ(holder.builds, 1);
    EXPECT_TRUE(holder.stopped);
    EXPECT_EQ(events.errors, QList<int>{0});
    EXPECT_FALSE(QFile::exists(target));
    EXPECT_TRUE(messages.shown.isEmpty()); // a cancel is no failure
}

// No step closes the window: EndDoc() in the handler must be enough to end ShowModal(), or the
// test would hang.
TEST(WaitWindow, ACompletedBuildClosesItWithoutAnError)
{
    QTemporaryDir dir;
    const QString target = dir.filePath(QStringLiteral("plan.pdf"));
    VSPrintExport engine;
    EngineEvents events(engine);
    startKept(engine, target, WXN8_Publish::docPDF);
    int builds = 0;
    QString caption;
    QObject::connect(&engine, &VSPrintExport::BuildDocument, [&] {
        ++builds;
        caption = engine.waitWindow()->windowTitle();
        engine.PrintParagraph(QStringLiteral("Quick"));
        engine.EndDoc();
    });
    engine.ShowModal();
    EXPECT_EQ(builds, 1);
    EXPECT_EQ(caption, QStringLiteral("Exporting"));
    EXPECT_TRUE(events.errors.isEmpty());
    EXPECT_TRUE(QFile::exists(target));
}

TEST(WaitWindow, ARangeBuildSaysItIsBuilding)
{
    VSPrintExport engine;
    // The options are set before the document starts. The range of 1 to 1 makes the second page
    // the one that must go.
    engine.Execute(QStringLiteral("prepassandprint"), true);
    engine.Execute(QStringLiteral("setuseprintrange"), true);
    engine.Execute(QStringLiteral("setprintrangefrom"), 1);
    engine.Execute(QStringLiteral("setprintrangeto"), 1);
    startKept(engine);
    QTemporaryDir dir;
    engine.setTempPath(dir.path());
    // Sends the printed output to a file, so that the test can check for it without a printer.
    engine.printer().setPrintFile(dir.filePath(QStringLiteral("printed.pdf")));
    QString caption;
    QObject::connect(&engine, &VSPrintExport::BuildDocument, [&] {
        caption = engine.waitWindow()->windowTitle();
        engine.PrintParagraph(QStringLiteral("One"));
        engine.NewPage();
        engine.PrintParagraph(QStringLiteral("Two"));
        engine.EndDoc();
    });
    engine.ShowModal();
    EXPECT_EQ(caption, QStringLiteral("Building Document"));
    EXPECT_EQ(engine.PageCount(), 1); // the range was cut out and printed
    EXPECT_TRUE(QFile::exists(dir.filePath(QStringLiteral("printed.pdf"))));
}
