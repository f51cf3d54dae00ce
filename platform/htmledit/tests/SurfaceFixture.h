#pragma once

#include "platform/htmledit/EditDocument.h"
#include "platform/htmledit/EditElement.h"
#include "platform/htmledit/TextRange.h"
#include "platform/htmledit/WebEditSurface.h"

#include "platform/html/SyncWait.h"
#include "platform/html/WebEngineSetup.h"

#include "testsupport/Fixtures.h"
#include "testsupport/PrintQt.h"

#include <gtest/gtest.h>

#include <QtCore/QDir>
#include <QtCore/QMimeData>
#include <QtCore/QTemporaryDir>
#include <QtGui/QClipboard>
#include <QtGui/QGuiApplication>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>

#include <functional>
#include <memory>

namespace surfacetest {

// The browser engine needs its setup before the application object exists.
inline const bool kEnginePrepared = (platform::html::prepareWebEngine(), true);

inline bool waitFor(const std::function<bool()>& done, int timeoutMs = 30000)
{
    return platform::html::SyncWait::waitUntil(done, timeoutMs);
}

/** Lets the page and the surface deliver what is pending, as the program's own event loop would. */
inline void settle(int ms = 50)
{
    QTest::qWait(ms);
}

/** Lets the page (another process) work until `done` answers true, for at most 30 s. */
inline bool eventually(const std::function<bool()>& done)
{
    return QTest::qWaitFor(done, 30000);
}

/** One surface, shown, for every test of the program: the engine starts once. */
class SurfaceTest : public ::testing::Test
{
public:
    static void SetUpTestSuite()
    {
        if (!s_surface) {
            s_folder = new QTemporaryDir();
            s_surface = new platform::htmledit::WebEditSurface();
            s_surface->resize(640, 420);
            s_surface->show();
            s_surface->setPictureFolder(s_folder->path());
            s_surface->waitWhileBusy();
        }
    }
    void SetUp() override
    {
        doc = s_surface->document();
        body = doc->body();
        load(QString());
    }

    platform::htmledit::WebEditSurface& surface() { return *s_surface; }
    QString folder() const { return s_folder->path(); }

    void load(const QString& html) { body->setInnerHTML(html); }
    QString stored() const { return body->innerHTML(); }
    /** Whether the stored text comes to `expected` once the page has taken what was typed or dropped. */
    ::testing::AssertionResult storedBecomes(const QString& expected) const
    {
        if (eventually([&] { return stored() == expected; }))
            return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure()
               << "stored " << stored().toStdString() << "\n  expected " << expected.toStdString();
    }
    /** Selects the first occurrence of `text`. */
    std::shared_ptr<platform::htmledit::TextRange> select(const QString& text)
    {
        auto range = doc->bodyRange();
        EXPECT_TRUE(range->findText(text)) << text.toStdString();
        range->select();
        return range;
    }
    /** Puts the caret before the first occurrence of `text` (or after it). */
    void caret(const QString& text, bool after = false)
    {
        auto range = doc->bodyRange();
        EXPECT_TRUE(range->findText(text)) << text.toStdString();
        range->collapse(!after);
        range->select();
    }

    void selectAll() { doc->bodyRange()->select(); }
    static void putClipboard(const char* format, const QByteArray& bytes, const QString& text = QString())
    {
        auto* data = new QMimeData;
        data->setData(QString::fromLatin1(format), bytes);
        if (!text.isEmpty())
            data->setText(text);
        QGuiApplication::clipboard()->setMimeData(data);
    }

    std::shared_ptr<platform::htmledit::EditDocument> doc;
    std::shared_ptr<platform::htmledit::EditElement> body;

    static platform::htmledit::WebEditSurface* s_surface;
    static QTemporaryDir* s_folder;
};

inline platform::htmledit::WebEditSurface* SurfaceTest::s_surface = nullptr;
inline QTemporaryDir* SurfaceTest::s_folder = nullptr;

// The surface goes before the engine does.
class SurfaceEnvironment : public ::testing::Environment
{
public:
    void TearDown() override
    {
        delete SurfaceTest::s_surface;
        SurfaceTest::s_surface = nullptr;
        delete SurfaceTest::s_folder;
        SurfaceTest::s_folder = nullptr;
    }
};
inline ::testing::Environment* const kSurfaceEnvironment = ::testing::AddGlobalTestEnvironment(new SurfaceEnvironment);

} // namespace surfacetest
