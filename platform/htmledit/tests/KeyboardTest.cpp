/*
 * Sends keys and mouse clicks to the editor and checks the stored text, the events that handlers
 * see, and the fate of input that arrives during a SyncWait. The page acts on input in its own
 * time, so results are mostly polled with storedBecomes() or eventually(). Handlers may change or
 * drop an event by writing to it before the page gets it. The tests about waiting set a timer for
 * the input and then call waitUntil with a condition that never holds, so the wait runs its full
 * time and the input falls inside it.
 */
#include "SurfaceFixture.h"

#include "platform/com/ComError.h"

#include <QtCore/QTimer>
#include <QtGui/QShortcut>
#include <QtGui/QWindow>
#include <QtWebEngineWidgets/QWebEngineView>
#include <QtWidgets/QDialog>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QMenu>

using namespace surfacetest;
using platform::htmledit::EditEvent;
using platform::htmledit::EditSurface;

namespace {

class KeyboardTest : public SurfaceTest
{
public:
    // The base fixture has to have set up the surface first; the window is then made active and
    // focused, and settle() lets that take effect before a test sends keys.
    void SetUp() override
    {
        SurfaceTest::SetUp();
        surface().activateWindow();
        surface().setFocus();
        settle();
    }
    // The handlers capture locals of the test body, which are gone by now, so a late event must
    // not reach them.
    void TearDown() override
    {
        for (const auto& connection : connections)
            QObject::disconnect(connection);
    }
    QWidget* keys() { return surface().editorWidget(); }
    void type(const QString& text) { QTest::keyClicks(keys(), text); }
    void key(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) { QTest::keyClick(keys(), key, modifiers); }

    QList<QMetaObject::Connection> connections;
};

TEST_F(KeyboardTest, TypingEnterAndShiftEnter)
{
    load("<P>Our</P>");
    // With true the caret goes behind the text found, without it in front.
    caret("Our", true);
    type(" plan");
    key(Qt::Key_Return);
    type("Goals");
    key(Qt::Key_Return, Qt::ShiftModifier);
    type("Growth");
    EXPECT_TRUE(storedBecomes("<P>Our plan</P>\r\n<P>Goals<BR>Growth</P>"));
}

TEST_F(KeyboardTest, BackspaceJoinsParagraphs)
{
    load("<P>one</P><P><B>two</B></P>");
    caret("two");
    key(Qt::Key_Backspace);
    EXPECT_TRUE(storedBecomes("<P>one<B>two</B></P>"));
    // The joining left the caret between "one" and "two", so Delete takes the t.
    key(Qt::Key_Delete);
    EXPECT_TRUE(storedBecomes("<P>one<B>wo</B></P>"));
}

TEST_F(KeyboardTest, UndoAndRedoOfTyping)
{
    load("<P>a</P>");
    caret("a", true);
    type("bc");
    key(Qt::Key_Return);
    type("d");
    EXPECT_TRUE(storedBecomes("<P>abc</P>\r\n<P>d</P>"));
    // Typing "bc", the Return and typing "d" make three steps, undone one by one from the last.
    key(Qt::Key_Z, Qt::ControlModifier);
    // A paragraph left empty is stored with a non-breaking space.
    EXPECT_TRUE(storedBecomes("<P>abc</P>\r\n<P>&nbsp;</P>"));
    key(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_TRUE(storedBecomes("<P>abc</P>"));
    key(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_TRUE(storedBecomes("<P>a</P>"));
    key(Qt::Key_Y, Qt::ControlModifier);
    EXPECT_TRUE(storedBecomes("<P>abc</P>"));
    // Ctrl+Shift+Z redoes, just as Ctrl+Y does.
    key(Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_TRUE(storedBecomes("<P>abc</P>\r\n<P>&nbsp;</P>"));
    // Commands and typing share one history.
    select("abc");
    doc->execCommand("Bold");
    // Takes back the Bold alone, although that came from execCommand and the steps before it from
    // keys.
    key(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_TRUE(storedBecomes("<P>abc</P>\r\n<P>&nbsp;</P>"));
}

TEST_F(KeyboardTest, AZeroedKeyCodeDropsTheKey)
{
    load("<P>ab</P>");
    caret("ab", true);
    QList<int> seen;
    // keyDown gives the code of the key, not the character, so a typed c arrives as 'C'. Setting
    // the code to 0 keeps the key from the page.
    connections.append(QObject::connect(&surface(), &EditSurface::keyDown, [&](EditEvent& event) {
        seen.append(event.keyCode);
        if (event.keyCode == 'X' || event.keyCode == 13)
            event.keyCode = 0;
    }));
    type("cxd");
    key(Qt::Key_Return);
    type("e"); // after a Return that reached the page, it would start a paragraph of its own
    EXPECT_TRUE(storedBecomes("<P>abcde</P>"));
    // Dropped keys are reported as well, once each and in the order typed.
    EXPECT_EQ(seen, QList<int>({'C', 'X', 'D', 13, 'E'}));
}

TEST_F(KeyboardTest, TabIndentsThroughTheHandler)
{
    load("<P>one</P><P>two</P>");
    caret("two");
    // The handler changes the document itself and then zeroes the code, so the Tab does not act a
    // second time in the page.
    connections.append(QObject::connect(&surface(), &EditSurface::keyDown, [&](EditEvent& event) {
        if (event.keyCode == 9) {
            doc->execCommand(event.shiftKey ? "Outdent" : "Indent");
            event.keyCode = 0;
        }
    }));
    key(Qt::Key_Tab);
    EXPECT_TRUE(storedBecomes("<P>one</P>\r\n<BLOCKQUOTE style=\"MARGIN: 0 0 0 40px; BORDER: none; PADDING: 0px\">\r\n"
                              "<P>two</P></BLOCKQUOTE>"));
    // Qt gives Shift+Tab a key of its own, Key_Backtab; the handler still has to see code 9 with
    // shiftKey set, or nothing would be outdented.
    key(Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_TRUE(storedBecomes("<P>one</P>\r\n<P>two</P>"));
}

TEST_F(KeyboardTest, AChangedKeyIsTakenInstead)
{
    load("<P>a</P>");
    caret("a", true);
    // A change in keyDown swaps the key: Q becomes K, and without Shift the letter comes out as a
    // small k.
    connections.append(QObject::connect(&surface(), &EditSurface::keyDown, [&](EditEvent& event) {
        if (event.keyCode == 'Q')
            event.keyCode = 'K';
    }));
    // keyPress carries the character, so here the hyphen is replaced by the code of the en dash
    // itself.
    connections.append(QObject::connect(&surface(), &EditSurface::keyPress, [&](EditEvent& event) {
        if (event.keyCode == '-')
            event.keyCode = 0x2013;
    }));
    type("q-");
    EXPECT_TRUE(storedBecomes(QString::fromUtf16(u"<P>ak\u2013</P>")));
}

TEST_F(KeyboardTest, ShiftArrowsSelectAndReport)
{
    load("<P>Market size</P>");
    caret("size");
    int changes = 0;
    int selects = 0;
    connections.append(QObject::connect(&surface(), &EditSurface::selectionChange, [&] { ++changes; }));
    connections.append(QObject::connect(&surface(), &EditSurface::select, [&] { ++selects; }));
    // Four steps to the right cover the four letters of "size"; the single step to the left later
    // gives one back, leaving "siz".
    for (int i = 0; i < 4; ++i)
        key(Qt::Key_Right, Qt::ShiftModifier);
    EXPECT_TRUE(eventually([&] { return doc->selectionRange()->text() == "size"; }));
    EXPECT_EQ(doc->selectionType(), "Text");
    // How many reports come for four keys is left open; what counts is that both signals arrive.
    EXPECT_TRUE(eventually([&] { return changes > 0 && selects > 0; })) << changes << " " << selects;
    key(Qt::Key_Left, Qt::ShiftModifier);
    EXPECT_TRUE(eventually([&] { return doc->selectionRange()->text() == "siz"; }));
}

TEST_F(KeyboardTest, ContextMenuAndMouseUpReachTheHandlers)
{
    load("<P>Click here</P>");
    EditEvent menu;
    EditEvent up;
    connections.append(QObject::connect(&surface(), &EditSurface::contextMenu, [&](EditEvent& event) {
        menu = event;
        // Tells the surface not to open its own menu, which is checked below.
        event.returnValue = false;
    }));
    connections.append(QObject::connect(&surface(), &EditSurface::mouseUp, [&](EditEvent& event) { up = event; }));
    QTest::mouseClick(keys(), Qt::RightButton, Qt::NoModifier, QPoint(30, 16));
    EXPECT_TRUE(eventually([&] { return menu.button == 2; }));
    EXPECT_EQ(menu.clientX, 30);
    EXPECT_EQ(menu.clientY, 16);
    // Suppressed: the surface shows no menu of its own.
    EXPECT_EQ(qobject_cast<QMenu*>(QApplication::activePopupWidget()), nullptr);
    QTest::mouseClick(keys(), Qt::LeftButton, Qt::ShiftModifier, QPoint(40, 16));
    // The right click may report a mouse-up too, so the test waits for the left button at x 40
    // before it looks at the rest.
    EXPECT_TRUE(eventually([&] { return up.button == 1 && up.clientX == 40; }));
    EXPECT_EQ(up.button, 1);
    EXPECT_EQ(up.clientX, 40);
    EXPECT_TRUE(up.shiftKey);
}

// A handler of the right click reads the page, as a menu built from the selection does: its calls are answered.
TEST_F(KeyboardTest, AContextMenuHandlerCanReadTheSelectionFromThePage)
{
    load("<P>Market size</P>");
    select("Market size");
    QString selected;
    QString failure;
    bool asked = false;
    connections.append(QObject::connect(&surface(), &EditSurface::contextMenu, [&](EditEvent& event) {
        asked = true;
        event.returnValue = false;
        // Caught inside the handler because an exception must not pass through Qt's signal
        // delivery; the text is checked afterwards.
        try {
            selected = doc->selectionRange()->text();
        } catch (const com::ComError& error) {
            failure = error.description();
        }
    }));
    QTest::mouseClick(keys(), Qt::RightButton, Qt::NoModifier, QPoint(30, 16));
    ASSERT_TRUE(eventually([&] { return asked; }));
    EXPECT_EQ(failure, QString());
    EXPECT_EQ(selected, "Market size") << "a right click inside the selection keeps it";
}

// The engine asks for the menu while the program waits on a call to the page: the handlers, which open a menu that
// needs the user's clicks and keys, run once the wait is over, since a wait holds that input back.
TEST_F(KeyboardTest, AMenuAskedForDuringAWaitIsHandledAfterIt)
{
    load("<P>Click here</P>");
    auto* view = surface().findChild<QWebEngineView*>();
    ASSERT_TRUE(view);
    bool asked = false;
    // Starts as true, so the last check can pass only if the handler ran and found no wait going
    // on.
    bool askedInAWait = true;
    connections.append(QObject::connect(&surface(), &EditSurface::contextMenu, [&](EditEvent& event) {
        asked = true;
        askedInAWait = platform::html::SyncWait::isWaiting();
        event.returnValue = false;
    }));
    // Emits the view's own request for a menu 5 ms from now, well inside the 200 ms of the wait
    // below.
    QTimer::singleShot(5, view, [view] { emit view->customContextMenuRequested(QPoint(30, 16)); });
    platform::html::SyncWait::waitUntil([] { return false; }, 200);
    ASSERT_TRUE(eventually([&] { return asked; }));
    EXPECT_FALSE(askedInAWait);
}

// A shortcut pressed while the surface waits for its page runs its command once the wait is over: run inside it, a
// command that opens a dialog would leave the wait, and the input it holds back, under the dialog.
TEST_F(KeyboardTest, AShortcutPressedDuringAWaitRunsAfterIt)
{
    load("<P>a</P>");
    QWindow* window = surface().window()->windowHandle();
    ASSERT_TRUE(window);
    auto* shortcut = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_J), surface().window());
    bool ran = false;
    // Starts at the value that would fail, so only a run outside the wait can clear it.
    bool ranInAWait = true;
    QObject::connect(shortcut, &QShortcut::activated, [&] {
        ran = true;
        ranInAWait = platform::html::SyncWait::isWaiting();
    });
    QTimer::singleShot(5, [window] {
        EXPECT_TRUE(platform::html::SyncWait::isWaiting());
        // Sent to the window and not to the editor widget, so the key takes the way of a user's
        // key, through the shortcuts.
        QTest::keyClick(window, Qt::Key_J, Qt::ControlModifier);
    });
    platform::html::SyncWait::waitUntil([] { return false; }, 100);
    ASSERT_TRUE(eventually([&] { return ran; }));
    EXPECT_FALSE(ranInAWait);
    // Its handler refers to locals of this test, while its parent, the window, lives on beyond
    // them.
    delete shortcut;
}

// A shortcut held through a wait does not run under a modal window that came up meanwhile, where its command would
// work on what that window holds open.
TEST_F(KeyboardTest, AShortcutHeldThroughAWaitDoesNotRunUnderAModalWindowThatCameUpMeanwhile)
{
    load("<P>a</P>");
    QWindow* window = surface().window()->windowHandle();
    ASSERT_TRUE(window);
    auto* shortcut = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_J), surface().window());
    bool ran = false;
    QObject::connect(shortcut, &QShortcut::activated, [&] { ran = true; });
    QDialog modal;
    modal.setModal(true);
    QTimer::singleShot(5, [&] {
        QTest::keyClick(window, Qt::Key_J, Qt::ControlModifier);
        // The window comes up after the key was pressed and while the wait still holds it. show()
        // returns at once, where exec() would keep the timer's callback from ending.
        modal.show();
    });
    platform::html::SyncWait::waitUntil([] { return false; }, 100);
    ASSERT_TRUE(eventually([&] { return !platform::html::SyncWait::isWaiting() && modal.isVisible(); }));
    // That something does not happen cannot be polled for, so a held shortcut gets 50 ms more in
    // which it could still run.
    QTest::qWait(50);
    EXPECT_FALSE(ran);
    modal.close();
    delete shortcut;
}

// Keys the user types while the surface waits for its page are held and handed on, not lost.
TEST_F(KeyboardTest, KeysTypedDuringAWaitArriveAfterIt)
{
    load("<P>a</P>");
    caret("a", true);
    QWindow* window = surface().window()->windowHandle();
    ASSERT_TRUE(window);
    QTimer::singleShot(5, [window] {
        EXPECT_TRUE(platform::html::SyncWait::isWaiting());
        QTest::keyClick(window, Qt::Key_B);
        QTest::keyClick(window, Qt::Key_C);
    });
    platform::html::SyncWait::waitUntil([] { return false; }, 100);
    // Read once and not polled: right after the wait the keys must not have reached the text yet.
    EXPECT_EQ(stored(), "<P>a</P>") << "held during the wait";
    EXPECT_TRUE(storedBecomes("<P>abc</P>"));
}

// A key that comes in after a wait, before the keys held in it have gone on, follows them.
TEST_F(KeyboardTest, AKeyAfterAWaitFollowsTheKeysHeldInIt)
{
    load("<P>a</P>");
    caret("a", true);
    QWindow* window = surface().window()->windowHandle();
    ASSERT_TRUE(window);
    QTimer::singleShot(5, [window] {
        QTest::keyClick(window, Qt::Key_B);
        QTest::keyClick(window, Qt::Key_C);
    });
    platform::html::SyncWait::waitUntil([] { return false; }, 100);
    // Sent straight after the wait, while B and C have yet to be handed on. Going directly to the
    // page, it would come out ahead of them.
    QTest::keyClick(window, Qt::Key_D);
    EXPECT_TRUE(storedBecomes("<P>abcd</P>"));
}

// Moves the focus to a line edit in the same window and back, so the signals come from a change
// between widgets and not from the window losing activation.
TEST_F(KeyboardTest, FocusComesAndGoes)
{
    int in = 0;
    int out = 0;
    connections.append(QObject::connect(&surface(), &EditSurface::focusIn, [&] { ++in; }));
    connections.append(QObject::connect(&surface(), &EditSurface::focusOut, [&] { ++out; }));
    QLineEdit other(surface().window());
    other.show();
    other.setFocus();
    EXPECT_TRUE(eventually([&] { return out == 1; }));
    surface().setFocus();
    EXPECT_TRUE(eventually([&] { return in == 1; }));
    // Checked again once the focus is back: each move may be reported only once, and the return
    // must not count as another loss.
    EXPECT_EQ(out, 1);
    EXPECT_EQ(in, 1);
}

} // namespace
