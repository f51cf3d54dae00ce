#include "platform/html/SyncWait.h"

#include "testsupport/EventLoop.h"

#include <gtest/gtest.h>

#include <QtCore/QCoreApplication>
#include <QtCore/QPointer>
#include <QtCore/QStringList>
#include <QtCore/QTimer>
#include <QtTest/QTest>
#include <QtWidgets/QDialog>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QWidget>

using platform::html::SyncWait;

namespace {

TEST(SyncWait, TimersSeeTheWaitAndTheWaitEndsWhenDone)
{
    bool done = false;
    bool sawWait = false;
    QTimer::singleShot(10, [&] {
        sawWait = SyncWait::isWaiting();
        done = true;
    });
    EXPECT_TRUE(SyncWait::waitUntil([&] { return done; }, 5000));
    EXPECT_TRUE(sawWait);
    EXPECT_FALSE(SyncWait::isWaiting());
}

TEST(SyncWait, GivesUpAtItsBound)
{
    EXPECT_FALSE(SyncWait::waitUntil([] { return false; }, 30));
    EXPECT_FALSE(SyncWait::isWaiting());
}

// Code below a wait may still use what an event handler lets go meanwhile: it goes once the last wait has ended.
TEST(SyncWait, WhatIsLetGoDuringAWaitGoesAfterTheLastWait)
{
    QPointer<QObject> letGo = new QObject;
    QPointer<QObject> child = new QObject(letGo);
    bool keptDuringInnerWait = false;
    bool outerDone = false;
    QTimer::singleShot(0, [&] {
        // Code that uses the object and waits; meanwhile a handler lets the object go.
        QTimer::singleShot(0, [&] { letGo->deleteLater(); });
        SyncWait::waitUntil([] { return false; }, 50);
        keptDuringInnerWait = !letGo.isNull();
        outerDone = true;
    });
    EXPECT_TRUE(SyncWait::waitUntil([&] { return outerDone; }, 5000));
    EXPECT_TRUE(keptDuringInnerWait);
    EXPECT_FALSE(letGo.isNull()) << "not deleted inside the outer wait";
    // Outside every wait, as the event loop would.
    for (int i = 0; i < 100 && !letGo.isNull(); ++i) {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    EXPECT_TRUE(letGo.isNull());
    EXPECT_TRUE(child.isNull());
}

// What the user does while a wait runs reaches, once the wait is over, the widgets it was aimed at: each click where it
// was made, press and release alike, with the focus a click gives, and each key into the box that click chose.
TEST(SyncWait, ClicksAndKeysHeldDuringAWaitReachTheWidgetsTheyWereAimedAt)
{
    QWidget window;
    auto* layout = new QHBoxLayout(&window);
    auto* button = new QPushButton(QStringLiteral("Go"));
    auto* first = new QLineEdit;
    auto* second = new QLineEdit;
    for (QWidget* widget : QList<QWidget*>{button, first, second})
        layout->addWidget(widget);
    window.resize(500, 60);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    second->setFocus();
    int pushed = 0;
    QObject::connect(button, &QPushButton::clicked, [&] { ++pushed; });
    QWindow* handle = window.windowHandle();
    const auto click = [&](QWidget* widget) {
        // As a hand does: the pointer moves onto the widget, then clicks.
        const QPoint at = widget->mapTo(&window, widget->rect().center());
        QTest::mouseMove(handle, at);
        QTest::mouseClick(handle, Qt::LeftButton, {}, at);
    };
    const auto type = [&](const char* text) {
        for (const char* key = text; *key; ++key)
            QTest::keyClick(handle, *key);
    };
    bool held = false;
    QTimer::singleShot(0, [&] {
        held = SyncWait::isWaiting();
        click(button);
        click(first);
        type("ab");
        click(second);
        type("cd");
        click(button);
        click(second);
        type("ef");
    });
    SyncWait::waitUntil([] { return false; }, 100);
    EXPECT_TRUE(held);
    EXPECT_EQ(pushed, 0) << "nothing arrives inside the wait";
    EXPECT_TRUE(first->text().isEmpty() && second->text().isEmpty()) << "nothing arrives inside the wait";
    ASSERT_TRUE(testsupport::loopUntil([&] { return first->text().size() + second->text().size() == 6; }, 5000))
        << first->text().toStdString() << " | " << second->text().toStdString();
    EXPECT_EQ(first->text(), QStringLiteral("ab"));
    EXPECT_EQ(second->text(), QStringLiteral("cdef"));
    EXPECT_EQ(pushed, 2);
    EXPECT_TRUE(second->hasFocus());
}

// Code that disables what the user aimed at and lets events run (a switch) holds input back: what a wait held goes
// once the hold is over, not from the events the code lets run.
TEST(SyncWait, InputHeldByAWaitGoesWhenTheHoldIsOver)
{
    QLineEdit box;
    box.show();
    box.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&box));
    {
        const SyncWait::InputHold hold;
        QTimer::singleShot(0, [&] { QTest::keyClick(box.windowHandle(), 'a'); });
        SyncWait::waitUntil([] { return false; }, 50);
        for (int i = 0; i < 20; ++i)
            QCoreApplication::processEvents();
        EXPECT_TRUE(box.text().isEmpty()) << "nothing goes while the hold lasts";
    }
    EXPECT_TRUE(testsupport::loopUntil([&] { return box.text() == QStringLiteral("a"); }, 5000))
        << box.text().toStdString();
}

// A window disabled for a while, whose events run meanwhile (the main window during a progress), is held: the keys the
// window system hands it then go once the code that held it is over, in the order typed, held by a wait or not;
// another window (the Cancel beside the progress) takes its clicks meanwhile.
TEST(SyncWait, AHeldWindowTakesItsKeysAfterTheHoldAndAnotherWindowItsClicksMeanwhile)
{
    QWidget window;
    auto* layout = new QHBoxLayout(&window);
    auto* box = new QLineEdit;
    layout->addWidget(box);
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    box->setFocus();
    QPushButton cancel(QStringLiteral("Cancel"));
    cancel.setWindowFlags(Qt::Tool | Qt::WindowDoesNotAcceptFocus);
    cancel.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&cancel));
    int pushed = 0;
    QObject::connect(&cancel, &QPushButton::clicked, [&] { ++pushed; });
    const auto type = [&](char key) { QTest::keyClick(window.windowHandle(), key); };
    const auto pushCancel = [&] {
        QTest::mouseClick(cancel.windowHandle(), Qt::LeftButton, {}, cancel.rect().center());
    };
    {
        const SyncWait::InputHold hold(box);
        window.setEnabled(false);
        type('a');
        QTimer::singleShot(0, [&] {
            type('b');
            pushCancel();
        });
        SyncWait::waitUntil([] { return false; }, 50);
        type('c');
        pushCancel();
        for (int i = 0; i < 20; ++i)
            QCoreApplication::processEvents();
        EXPECT_EQ(pushed, 2) << "the other window takes its clicks during the hold";
        EXPECT_TRUE(box->text().isEmpty()) << "nothing reaches the held window";
        window.setEnabled(true);
        box->setFocus();
    }
    // The code that held the window goes on after the hold (it saves, say): the keys wait for it to be over.
    for (int i = 0; i < 20; ++i)
        QCoreApplication::processEvents();
    EXPECT_TRUE(box->text().isEmpty()) << "nothing goes inside the code that held the window";
    EXPECT_TRUE(testsupport::loopUntil([&] { return box->text() == QStringLiteral("abc"); }, 5000))
        << box->text().toStdString();
    EXPECT_EQ(pushed, 2);
}

// A box that code run inside a wait opens (a command a timer clicks) waits there for its answer: it takes the user's
// click, so that the box and then the wait end.
TEST(SyncWait, ABoxOpenedInsideAWaitTakesItsOwnInput)
{
    bool answered = false;
    bool byTheUser = false;
    QTimer::singleShot(0, [&] {
        QDialog box;
        auto* layout = new QHBoxLayout(&box);
        auto* ok = new QPushButton(QStringLiteral("OK"));
        layout->addWidget(ok);
        QObject::connect(ok, &QPushButton::clicked, &box, &QDialog::accept);
        QTimer::singleShot(0, &box, [&] {
            const QPoint at = ok->mapTo(&box, ok->rect().center());
            QTest::mouseMove(box.windowHandle(), at);
            QTest::mouseClick(box.windowHandle(), Qt::LeftButton, {}, at);
        });
        // Should the click be held, the box is closed from here, so that the test ends.
        QTimer::singleShot(3000, &box, &QDialog::reject);
        byTheUser = box.exec() == QDialog::Accepted;
        answered = true;
    });
    EXPECT_TRUE(SyncWait::waitUntil([&] { return answered; }, 10000));
    EXPECT_TRUE(byTheUser) << "the box took the click made on it";
    EXPECT_FALSE(SyncWait::isWaiting());
}

// What answers the user with a window of its own runs at once outside a wait, and after the last wait otherwise,
// behind the input held meanwhile; a call whose object is gone by then does not run.
TEST(SyncWait, ACallForTheUserWaitsForTheLastWaitToEnd)
{
    QObject context;
    QStringList ran;
    SyncWait::whenNoWait(&context, [&] { ran << QStringLiteral("outside"); });
    EXPECT_EQ(ran, QStringList{QStringLiteral("outside")});

    auto* gone = new QObject;
    bool inWait = true;
    QTimer::singleShot(0, [&] {
        SyncWait::whenNoWait(&context, [&] {
            inWait = SyncWait::isWaiting();
            ran << QStringLiteral("after");
        });
        SyncWait::whenNoWait(gone, [&] { ran << QStringLiteral("gone"); });
        delete gone;
    });
    SyncWait::waitUntil([] { return false; }, 50);
    EXPECT_EQ(ran.size(), 1) << "nothing runs inside the wait";
    for (int i = 0; i < 100 && ran.size() < 2; ++i)
        QCoreApplication::sendPostedEvents();
    EXPECT_EQ(ran, (QStringList{QStringLiteral("outside"), QStringLiteral("after")}));
    EXPECT_FALSE(inWait);
}

// A message about what an event did comes from the event loop itself once that event is over: not from a handler
// that lets events run, not inside a wait, not between a click's press and release, and not for an object gone.
TEST(SyncWait, ACallAfterTheEventRunsFromTheEventLoopOutsideWaitsAndClicks)
{
    QWidget window;
    window.resize(200, 100);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    QStringList ran;
    SyncWait::afterEvent(&window, [&] { ran << QStringLiteral("plain"); });
    for (int i = 0; i < 10; ++i)
        QCoreApplication::processEvents();
    EXPECT_TRUE(ran.isEmpty()) << "a handler that lets events run is still under way";
    testsupport::turnEventLoop();
    EXPECT_EQ(ran, QStringList{QStringLiteral("plain")});

    bool inWait = true;
    QTimer::singleShot(0, [&] {
        SyncWait::afterEvent(&window, [&] {
            inWait = SyncWait::isWaiting();
            ran << QStringLiteral("waited");
        });
    });
    SyncWait::waitUntil([] { return false; }, 50);
    EXPECT_EQ(ran.size(), 1) << "nothing runs inside the wait";
    ASSERT_TRUE(testsupport::loopUntil([&] { return ran.size() == 2; }));
    EXPECT_FALSE(inWait);

    bool released = false;
    QTest::mousePress(&window, Qt::LeftButton, {}, QPoint(20, 20));
    SyncWait::afterEvent(&window, [&] {
        released = QGuiApplication::mouseButtons() == Qt::NoButton;
        ran << QStringLiteral("clicked");
    });
    testsupport::turnEventLoop();
    EXPECT_EQ(ran.size(), 2) << "the button is still down";
    QTest::mouseRelease(&window, Qt::LeftButton, {}, QPoint(20, 20));
    ASSERT_TRUE(testsupport::loopUntil([&] { return ran.size() == 3; }));
    EXPECT_TRUE(released);

    auto* gone = new QObject;
    SyncWait::afterEvent(gone, [&] { ran << QStringLiteral("gone"); });
    delete gone;
    testsupport::turnEventLoop();
    EXPECT_EQ(ran.size(), 3) << "nothing runs for an object gone";
}

} // namespace
