#include "platform/html/SyncWait.h"

#include <gtest/gtest.h>

#include <QtCore/QCoreApplication>
#include <QtCore/QPointer>
#include <QtCore/QTimer>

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

} // namespace
