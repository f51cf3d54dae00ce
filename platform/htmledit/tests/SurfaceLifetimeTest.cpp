// A surface whose window goes while the surface, or a handler of its reports, waits for its page.
#include "SurfaceFixture.h"

#include "platform/com/ComError.h"

#include <QtCore/QPointer>
#include <QtCore/QTimer>
#include <QtGui/QImage>
#include <QtWidgets/QVBoxLayout>

using namespace surfacetest;
using namespace Qt::StringLiterals;
using platform::htmledit::EditSurface;
using platform::htmledit::WebEditSurface;

namespace {

/** A window with a surface of its own, showing a topic with a picture of its picture folder. */
struct LifetimeWindow
{
    LifetimeWindow()
    {
        window = new QWidget;
        surface = new WebEditSurface(window);
        auto* layout = new QVBoxLayout(window);
        layout->addWidget(surface);
        window->resize(400, 300);
        window->show();
        surface->setPictureFolder(folder.path());
        QImage image(16, 16, QImage::Format_RGB32);
        image.fill(Qt::darkGreen);
        image.save(folder.path() + u"/green.png"_s, "PNG");
        doc = surface->document();
        doc->body()->setInnerHTML(u"<P>Market <B>size</B></P><P><IMG src=\""_s +
                                  QUrl::fromLocalFile(folder.path() + u"/green.png"_s).toString() +
                                  u"\" width=16 height=16></P>"_s);
    }
    ~LifetimeWindow() { delete window.data(); }

    QTemporaryDir folder;
    QPointer<QWidget> window;
    QPointer<WebEditSurface> surface;
    std::shared_ptr<platform::htmledit::EditDocument> doc;
};

// The program ends with its window let go while a selection report is still on its way; the report's handler, an
// editor asking its page about the selection, runs in a wait of the surface, where the engine may delete what
// was let go.
TEST(SurfaceLifetime, AWindowLetGoWhileAHandlerWaitsOnThePageGoesOnlyWhenTheWaitsAreOver)
{
    LifetimeWindow shown;
    int handled = 0;
    QString seen;
    bool failed = false;
    bool windowStayed = false;
    QObject::connect(shown.surface, &EditSurface::selectionChange, shown.surface, [&] {
        if (++handled > 1)
            return;
        try {
            shown.doc->queryCommandState(u"Bold"_s);
            seen = shown.doc->body()->innerHTML();
        } catch (const com::ComError&) {
            failed = true;
        }
        windowStayed = !shown.window.isNull();
    });
    shown.window->deleteLater();
    auto range = shown.doc->bodyRange();
    ASSERT_TRUE(range->findText(u"size"_s));
    range->select();
    EXPECT_TRUE(waitFor([&] { return handled > 0 || shown.window.isNull(); }));
    EXPECT_TRUE(eventually([&] { return shown.window.isNull(); }));
    EXPECT_EQ(handled, 1);
    EXPECT_FALSE(failed);
    EXPECT_TRUE(windowStayed) << "the window stays until the handler has its answers";
    EXPECT_TRUE(seen.contains(u"green.png"_s)) << seen.toStdString();
}

// A window deleted outright while the surface waits for its page: the call fails, the surface's objects answer
// "gone" from then on, and nothing touches what went with it.
TEST(SurfaceLifetime, ASurfaceDeletedDuringACallFailsTheCallAndItsObjectsAfterward)
{
    LifetimeWindow shown;
    auto body = shown.doc->body();
    QTimer::singleShot(0, shown.window, [&] { delete shown.window.data(); });
    qint32 number = 0;
    try {
        // Enough calls that one of them is waiting when the window goes.
        for (int i = 0; i < 1000 && shown.window; ++i)
            body->innerHTML();
    } catch (const com::ComError& error) {
        number = error.number();
    }
    EXPECT_TRUE(shown.window.isNull());
    EXPECT_TRUE(shown.surface.isNull());
    EXPECT_NE(number, 0) << "the call that was waiting when the surface went fails";
    EXPECT_THROW((void)body->innerHTML(), com::ComError);
    EXPECT_THROW((void)shown.doc->body(), com::ComError);
}

} // namespace
