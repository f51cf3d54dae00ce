/*
 * Exercises how an Application hands out its print object: how a new one is configured, whose
 * progress signal reaches the desktop, and what a read does when no publisher factory is
 * installed. The fixture installs static factories for the publisher and the desktop, so both ends
 * of the path are recorders that note calls as strings. The tests then compare those strings, in
 * exact order, with what is expected.
 */
#include "ProgressDesktop.h"
#include "ShellMachine.h"

#include "WXN8_App/Shell/Application.h"
#include "WXN8_App/Shell/DesktopPanes.h"
#include "WXN8_App/Shell/IDesktop.h"
#include "WXN8_App/Shell/IPublisher.h"

#include "platform/com/ComError.h"
#include "platform/com/Dispatch.h"
#include "platform/com/Variant.h"

#include <gtest/gtest.h>

using namespace shelltest;
using namespace Qt::StringLiterals;
using WXN8_App::Application;
using WXN8_App::IPublisher;

namespace {

// The publishing pipeline's object as far as the application sees it: it records how it was configured.
class RecordedPublisher : public IPublisher
{
public:
    void setApplication(QObject* application) override { calls << (application ? u"Application"_s : u"-"_s); }
    void DeserializeResources(const platform::xml::XmlNode& resources) override
    {
        calls << u"Resources "_s + resources.attribute(u"id"_s);
    }
    // Only the third argument leaves a trace: the entry is "Init plan" when plan data is passed
    // and plain "Init" when it is null.
    void Init(QObject*, QObject*, QObject* plandata, QWidget*) override
    {
        calls << (plandata ? u"Init plan"_s : u"Init"_s);
    }
    void LoadPrintSettings() override { calls << u"LoadPrintSettings"_s; }
    // Records nothing, so the exact list compared below neither requires nor forbids this call.
    // The same holds for setUseOutlineNumbers.
    void setEditTextWrapperObject(QObject*) override {}
    void setHelpfile(const QString&) override { calls << u"Helpfile"_s; }
    void setLocaleID(const QString& localeID) override { calls << u"Locale "_s + localeID; }
    void setUseOutlineNumbers(bool) override {}

    QStringList calls;
};

class PrintObject : public ::testing::Test
{
protected:
    void SetUp() override
    {
        machine.registerEdition(u"SBP"_s, machine.sampleEdition());
        // The counter is raised before use, so the first object made in a test is "publisher1" and
        // the next "publisher2".
        IPublisher::install([this] {
            auto made = std::make_shared<RecordedPublisher>();
            made->setObjectName(u"publisher%1"_s.arg(++count));
            return made;
        });
        WXN8_App::DesktopPanes::installDesktop([this] { return std::make_shared<ProgressDesktop>(progress); });
        app = std::make_unique<Application>();
        app->Init(u"SBP"_s);
        app->ShowDesktop();
    }
    void TearDown() override
    {
        // The application goes first, while both factories are still in place. They capture this
        // fixture, so they must be cleared before it dies, or a later test could call into a
        // destroyed object.
        app.reset();
        IPublisher::install(nullptr);
        WXN8_App::DesktopPanes::installDesktop(nullptr);
    }

    ShellMachine machine;
    RecordedProgress progress;
    int count = 0;
    // Declared last, so it is destroyed before the members above even if TearDown has not reset
    // it.
    std::unique_ptr<Application> app;
};

TEST_F(PrintObject, EachReadIsANewConfiguredObjectAndOnlyTheLastOneIsHeard)
{
    const auto first = app->PrintObject();
    const auto second = app->PrintObject();
    ASSERT_NE(first, second);
    EXPECT_EQ(static_cast<RecordedPublisher*>(second.get())->calls,
              QStringList({u"Application"_s,
                           u"Resources publish"_s,
                           u"Init"_s,
                           u"LoadPrintSettings"_s,
                           u"Helpfile"_s,
                           u"Locale en-us"_s}));
    // The test still holds the first object, so it can emit; silence here shows that the second
    // read cut its link to the application.
    emit first->ProgressBarChange(10, u"old"_s);
    EXPECT_TRUE(progress.calls.isEmpty());

    struct Step
    {
        qint16 percent;
        QStringList calls;
    };
    // The first report opens the display with "start", later ones only update it. A percent of -1
    // ends the run: it is still passed on with its status, and "finish" follows.
    for (const Step& step : {Step{10, {u"start"_s, u"percent 10"_s, u"status Pages"_s}},
                             Step{50, {u"percent 50"_s, u"status Pages"_s}},
                             Step{-1, {u"percent -1"_s, u"status Pages"_s, u"finish"_s}}}) {
        // Cleared on each pass, so a step is compared with its own events only.
        progress.calls.clear();
        emit second->ProgressBarChange(step.percent, u"Pages"_s);
        EXPECT_EQ(progress.calls, step.calls) << step.percent;
    }

    // Written as nothing by name, the object is let go: its events no longer reach the application.
    QVariantList nothing{com::Nothing()};
    com::Dispatch::invoke(app.get(), u"PrintObject"_s, com::Dispatch::PropertyPut, nothing);
    progress.calls.clear();
    emit second->ProgressBarChange(20, u"late"_s);
    EXPECT_TRUE(progress.calls.isEmpty());
}

TEST_F(PrintObject, ByNameReadersHoldTheObjectTheyWereGiven)
{
    const QVariant held = com::Dispatch::get(app.get(), u"PrintObject"_s);
    QObject* object = com::objectOf(held);
    ASSERT_NE(object, nullptr);
    EXPECT_EQ(object->objectName(), u"publisher1"_s);
    // This read makes a second publisher, yet the variant must still yield the first.
    app->PrintObject();
    EXPECT_EQ(com::objectOf(held), object);
}

TEST_F(PrintObject, WithoutThePublishingPipelineReadingRaisesAClearError)
{
    // Removes the factory after SetUp has created the application, so the error has to come from
    // the read itself.
    IPublisher::install(nullptr);
    try {
        app->PrintObject();
        FAIL() << "no error";
    } catch (const com::ComError& error) {
        EXPECT_TRUE(error.description().contains(u"not available"_s)) << error.description().toStdString();
    }
}

} // namespace
