#pragma once

// The sample bakery plan with its workbook beside it, on a machine whose program publishes: the set-up of the
// tests that preview, print or export in the running program.
#include "../../Shell/tests/ShellMachine.h"

#include "WXN8_App/Publish/PublishInstall.h"
#include "WXN8_App/Shell/IPublisher.h"
#include "platform/html/WebEngineSetup.h"

#include <gtest/gtest.h>

namespace programtest {

// The browser engine needs its setup before the application object exists.
inline const bool kPublishingEnginePrepared = (platform::html::prepareWebEngine(), true);

class BakeryWithPublishing : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(kPublishingEnginePrepared);
        WXN8_App::Publish::install();
        machine.registerEdition(QStringLiteral("SBP"), machine.sampleEdition());
        plan = machine.copySamplePlan(QStringLiteral("bakery.sbp"));
        ASSERT_TRUE(machine.copyBakeryWorkbookBeside(plan));
    }
    void TearDown() override { WXN8_App::IPublisher::install(nullptr); }

    shelltest::ShellMachine machine;
    QString plan;
};

} // namespace programtest
