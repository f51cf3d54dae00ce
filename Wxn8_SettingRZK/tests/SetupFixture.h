#pragma once

#include "Wxn8_SettingRZK/context/PlanValues.h"
#include "Wxn8_SettingRZK/context/SettingSteps.h"

#include "WXN8_Document/Document.h"
#include "WXN8_Template/Template.h"
#include "platform/html/SyncWait.h"
#include "platform/html/WebEngineSetup.h"
#include "testsupport/Fixtures.h"
#include "testsupport/Screenshot.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>
#include <QtWidgets/QWidget>

#include <gtest/gtest.h>

namespace setuptest {

// Page viewers need the browser engine set up before the application object exists.
inline const bool kEnginePrepared = (platform::html::prepareWebEngine(), true);

inline const QString kEdition = QStringLiteral(WXN8_SOURCE_DIR "/templates/SmallBusinessPlan");

/**
 * The sample edition's seed plan opened in a plan document that the setup wizard's context holds, with the
 * run-log lines and the actions it hands to its holder recorded.
 */
class SetupTest : public ::testing::Test
{
protected:
    SetupTest()
    {
        EXPECT_TRUE(kEnginePrepared);
        const QString plan = m_dir.filePath(QStringLiteral("plan.sbp"));
        QFile::copy(kEdition + QStringLiteral("/default.xml"), plan);
        QFile::setPermissions(plan, QFile::ReadOwner | QFile::WriteOwner);
        edition = std::make_shared<WXN8_Template::Template>();
        EXPECT_TRUE(edition->Init(QStringLiteral("SBP"), kEdition));
        document->setTemplate(edition);
        EXPECT_TRUE(document->OpenPlan(plan, false, true));
        QObject::connect(
            document.get(), &WXN8_Document::Document::LogEntry, [this](const QString& line) { log.append(line); });
        QObject::connect(document.get(),
                         &WXN8_Document::Document::DoActionEvent,
                         [this](const QString& id, const QVariant& request, QVariant& response) {
                             actions.append(id);
                             requests.append(request);
                             response = request;
                         });
        Wxn8_SettingRZK::SettingSteps::setPSettingStepsDocument(document);
        Wxn8_SettingRZK::SettingSteps::refreshResourceContext();
    }

    ~SetupTest() override
    {
        Wxn8_SettingRZK::SettingSteps::release();
        document->ClosePlan();
    }

    /** Reads the resources of a fixture folder (a template of its own with the same plan). */
    void useFixtureEdition(const QString& folder, const QString& locale = QStringLiteral("en-us"))
    {
        auto fixtureEdition = std::make_shared<WXN8_Template::Template>();
        EXPECT_TRUE(fixtureEdition->Init(QStringLiteral("SBP"), testsupport::fixture(folder)));
        fixtureEdition->setLocale(locale);
        document->setTemplate(fixtureEdition);
        Wxn8_SettingRZK::SettingSteps::refreshResourceContext();
    }

    /** Reads the wizard's texts from `resources` instead, in a copy of the edition's description. */
    void useEditionWith(const QString& resources)
    {
        const QString folder = m_editionDir.path();
        QFile::copy(kEdition + QStringLiteral("/appdata.xml"), folder + QStringLiteral("/appdata.xml"));
        QFile file(folder + QStringLiteral("/SettingRZK.xml"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(resources.toUtf8());
        file.close();
        auto copy = std::make_shared<WXN8_Template::Template>();
        ASSERT_TRUE(copy->Init(QStringLiteral("SBP"), folder));
        document->setTemplate(copy);
        Wxn8_SettingRZK::SettingSteps::refreshResourceContext();
    }

    void set(const QString& name, const QVariant& value) { Wxn8_SettingRZK::PlanValues::setSetting(name, value); }
    QVariant setting(const QString& name) { return Wxn8_SettingRZK::PlanValues::setting(name); }

    /** Saves a picture of the widget into the build folder. */
    static void screenshot(QWidget* widget, const QString& name)
    {
        testsupport::saveScreenshot(*widget, QStringLiteral("setup/") + name);
    }

    QTemporaryDir m_dir;
    QTemporaryDir m_editionDir;
    std::shared_ptr<WXN8_Template::Template> edition;
    std::shared_ptr<WXN8_Document::Document> document = std::make_shared<WXN8_Document::Document>();
    QStringList log;
    QStringList actions;
    QVariantList requests;
};

} // namespace setuptest
