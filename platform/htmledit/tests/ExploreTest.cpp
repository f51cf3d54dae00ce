/*
 * Prints what list commands, typed keys, undo, redo, Backspace and Shift with the arrows make of
 * short texts, to be read by eye; it makes no assertions of its own. Each step works on the text
 * the one before it left, until load() sets a new one, so the order of the calls matters. After
 * keys, settle() gives the page time to act before anything is printed.
 */
#include "SurfaceFixture.h"
#include <QtTest/QTest>
#include <cstdio>
using namespace surfacetest;
namespace {
class Explore : public SurfaceTest {};
// Line breaks are printed as visible \r\n, so each result stays on one line.
#define SHOW(label) printf("%-28s %s\n", label, qPrintable(stored().replace("\r\n", "\\r\\n")))
TEST_F(Explore, Run)
{
    load("<P>one</P><P>two</P>"); { auto r = doc->bodyRange(); r->select(); } doc->execCommand("InsertOrderedList"); SHOW("ol");
    doc->execCommand("InsertUnorderedList"); SHOW("ol->ul");
    load("<OL><LI>a</LI><LI>b</LI><LI>c</LI></OL>"); caret("b"); doc->execCommand("InsertUnorderedList"); SHOW("middle ol->ul");
    doc->execCommand("InsertUnorderedList"); SHOW("middle off");
    load("<P>abc</P>");
    QWidget* w = surface().editorWidget();
    // Keys are sent to the editor only once the window is active and has the focus.
    surface().activateWindow(); surface().setFocus(); settle(100);
    caret("abc", true);
    int downs = 0, presses = 0, sels = 0;
    // Sets the code of X to 0, so the printed text shows whether the x of "hx" was dropped.
    auto c1 = QObject::connect(&surface(), &platform::htmledit::EditSurface::keyDown, [&](platform::htmledit::EditEvent& e) { ++downs; if (e.keyCode == 'X') e.keyCode = 0; });
    auto c2 = QObject::connect(&surface(), &platform::htmledit::EditSurface::keyPress, [&](platform::htmledit::EditEvent&) { ++presses; });
    auto c3 = QObject::connect(&surface(), &platform::htmledit::EditSurface::selectionChange, [&]() { ++sels; });
    QTest::keyClicks(w, "de"); QTest::keyClick(w, Qt::Key_Return); QTest::keyClicks(w, "fg"); QTest::keyClick(w, Qt::Key_Return, Qt::ShiftModifier); QTest::keyClicks(w, "hx");
    settle(200); SHOW("typed");
    printf("downs=%d presses=%d sels=%d\n", downs, presses, sels);
    QTest::keyClick(w, Qt::Key_Z, Qt::ControlModifier); settle(100); SHOW("undo1");
    QTest::keyClick(w, Qt::Key_Z, Qt::ControlModifier); settle(100); SHOW("undo2");
    QTest::keyClick(w, Qt::Key_Z, Qt::ControlModifier); settle(100); SHOW("undo3");
    QTest::keyClick(w, Qt::Key_Y, Qt::ControlModifier); settle(100); SHOW("redo");
    doc->execCommand("Redo"); SHOW("redo api");
    load("<P>abc</P><P>def</P>"); caret("def"); QTest::keyClick(w, Qt::Key_Backspace); settle(100); SHOW("backspace across");
    QTest::keyClick(w, Qt::Key_Right, Qt::ShiftModifier); QTest::keyClick(w, Qt::Key_Right, Qt::ShiftModifier); settle(100);
    printf("shift sel=[%s] type=%s\n", qPrintable(doc->selectionRange()->text()), qPrintable(doc->selectionType()));
    // The handlers refer to the local counters and must not outlive them.
    QObject::disconnect(c1); QObject::disconnect(c2); QObject::disconnect(c3);
}
}
